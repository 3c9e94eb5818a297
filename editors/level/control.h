// The level editor's editable objects. CLayerObject is a named, counted object shown by a node of the
// object tree (layers, selections and controls). CControl is an object on the canvas: placement, size,
// angle and colour, key-frame animated (its key states are CControlState), optionally following a path
// of the level. CGenericControl keeps the level record the control was built from current through its
// setters, so writing back is a copy plus the animation block.
//
//   boost::intrusive_ptr<CBrickControl> brick(new CBrickControl(node, record, paths));
//   brick->SetPos(100, 40);
//   brick->WriteRecord(record);
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <memory>
#include <string>
#include <vector>

#include "editors/common/path_editor_control.h"
#include "engine/base/color.h"
#include "engine/base/matrix.h"
#include "engine/base/poly.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"
#include "engine/gui/tree_widget.h"
#include "engine/misc/ref_counted_obj.h"
#include "game/level_data/control_state.h"
#include "game/level_data/level_object.h"
#include "game/world/animated_object.h"

namespace brio::graphics {
class CImage;
class CRenderer;
}  // namespace brio::graphics

namespace tarn {
class CDirectionalLight;
}

namespace tarn::le {

using TreeNode = brio::gui::CTreeWidget::CNode;

/// Whether bricks draw their marker icons; the main window sets it from "brick_icons".
extern bool g_ShowBrickIcons;

/// The editor picture of that texture id, one for the run and shared by every control; it follows the
/// resource manager's texture of that id (no texture while there is none).
const brio::graphics::CImage& EditorIcon(const std::wstring& textureId);

/// A named object of the object tree; the node (owned by the tree) points back to it by its datum.
class CLayerObject : public brio::misc::CRefCountedObj {
public:
    explicit CLayerObject(TreeNode* node = nullptr) : m_Node(node) {}
    CLayerObject(const CLayerObject& other) = default;
    CLayerObject& operator=(const CLayerObject& other) = default;
    ~CLayerObject() override = default;

    virtual void SetName(const std::wstring& name) { m_Name = name; }
    const std::wstring& GetName() const { return m_Name; }
    TreeNode* GetNode() const { return m_Node; }
    void SetNode(TreeNode* node) { m_Node = node; }

private:
    std::wstring m_Name;
    TreeNode* m_Node;
};

class CControl;
class CGroupControl;
class CLightControl;
using ControlPtr = boost::intrusive_ptr<CControl>;
/// The level's light controls, which light the images drawn.
using LightControls = std::vector<CLightControl*>;

class CControl : public CLayerObject, public CAnimatedObject {
public:
    /// At (0, 0), size 0, angle 0, opaque white; no path, no group.
    explicit CControl(TreeNode* node = nullptr);
    /// Member by member with a copy of the key states; the count starts at 0.
    CControl(const CControl& other);
    /// Member by member; the count stays.
    CControl& operator=(const CControl& other);
    /// Detaches its path positions from its path editor and releases it.
    ~CControl() override;

    /// Snapping: a control on a path stays on it, moving to the nearest path point when (x, y) lies
    /// more than 0.01 from its own one.
    virtual void SetPos(float x, float y);
    /// Where an object on its path stands, for the canvas, the save and play alike: the position and
    /// every key state's path position move along the course by the same distance, so that the key
    /// states (what the game and a reopened level play from) hold the new place at the time shown.
    /// Nothing without a path.
    void PlaceOnPath(const PathPosition& position);
    virtual void SetSize(float width, float height);
    /// The point of the local frame (0, 0)..(width, height) that the position places.
    virtual Vector<float> GetPivot() const;
    /// Radians.
    virtual void SetAngle(float angle);
    /// Stored clamped to 0..255 per channel.
    virtual void SetColor(const brio::graphics::Color& color);
    /// The transform frame hides four of its resize handles.
    virtual bool IsProportional() const { return false; }
    /// Takes part in its layer's key frames, and its key states are written back.
    virtual bool HasAnimation() const { return true; }
    virtual bool IsResizable() const { return true; }
    /// Against the unrotated rectangle; rectangles that only touch do not intersect.
    virtual bool IsIntersects(const brio::misc::Rect<float>& rect) const;
    /// The corners of the local frame mapped into the level.
    virtual brio::misc::Poly<4> GetPoly() const;
    /// The plain control applies its transform and colour only.
    virtual void Draw(brio::graphics::CRenderer& renderer, const LightControls& lights,
                      const CDirectionalLight& directional);
    virtual void Update() {}
    /// A copy shown by node, in no group, with key states of its own; the node's datum becomes it.
    virtual ControlPtr Clone(TreeNode* node) const;

    /// Without a state kind (the plain control): false.
    bool AddKeyState(float time) override;
    /// Detaches the state's path position first.
    bool RemoveKeyState(CAnimatedObjectState* state) override;
    void CaptureState(CAnimatedObjectState* state) override;
    std::unique_ptr<CAnimatedObjectState> CreateState() override { return nullptr; }
    bool ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k) override;
    /// Detaches every key state from the path editor, then drops them.
    void ClearKeyStates();

    /// Rotation about the pivot, then translation of the pivot onto the position.
    brio::misc::Matrix<float> GetTransform() const;
    const boost::intrusive_ptr<CPathEditor>& GetPathEditor() const { return m_PathEditor; }
    /// True when the followed path changed; positions move from the old editor to the new one.
    bool SetPathEditor(const boost::intrusive_ptr<CPathEditor>& editor);
    /// The directional light, then every light control, on an image just drawn; worldToImage maps
    /// the level into the image.
    void ApplyLights(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image,
                     const LightControls& lights, const CDirectionalLight& directional,
                     const brio::misc::Matrix<float>& worldToImage, float k) const;
    /// The key state at that place, or null.
    CControlState* GetKeyState(std::size_t index) const;

    const Vector<float>& GetPos() const { return m_Pos; }
    const Vector<float>& GetSize() const { return m_Size; }
    float GetAngle() const { return m_Angle; }
    const brio::graphics::Color& GetColor() const { return m_Color; }
    bool IsSelected() const { return m_Selected; }
    void SetSelected(bool selected) { m_Selected = selected; }
    CGroupControl* GetParentGroup() const { return m_ParentGroup; }
    void SetParentGroup(CGroupControl* group) { m_ParentGroup = group; }

protected:
    /// Every key state's path position and the own one, for Attach and Detach.
    std::vector<PathPosition*> PathPositions();
    /// Copies what the animated part holds (key states, behaviour, snap, path, path position).
    void CopyAnimation(const CControl& other);

    Vector<float> m_Pos;
    Vector<float> m_Size;
    float m_Angle = 0.0f;
    brio::graphics::Color m_Color{255, 255, 255, 255};

private:
    bool m_Selected = false;
    boost::intrusive_ptr<CPathEditor> m_PathEditor;
    CGroupControl* m_ParentGroup = nullptr;
};

/// Fills the block from a control's animated part: behaviour, snap, path name, path position and a
/// copy of every key state.
void FillAnimationBlock(AnimationData& block, const CAnimatedObject& object, const CAnimation& animation);

/// A control built from one record of kind Data, which its setters keep current.
template <class Control, class Data>
class CGenericControl : public CControl {
public:
    CGenericControl(TreeNode* node, const Data& record) : CControl(node), m_Data(record) {}

    void SetName(const std::wstring& name) override {
        m_Data.Id = name;
        CControl::SetName(name);
    }
    void SetPos(float x, float y) override {
        CControl::SetPos(x, y);
        m_Data.Pos = m_Pos;
    }
    void SetSize(float width, float height) override {
        CControl::SetSize(width, height);
        m_Data.Size = m_Size;
    }
    void SetAngle(float angle) override {
        CControl::SetAngle(angle);
        m_Data.Angle = m_Angle;
    }
    void SetColor(const brio::graphics::Color& color) override {
        CControl::SetColor(color);
        m_Data.Color = m_Color;
    }
    std::unique_ptr<CAnimatedObjectState> CreateState() override { return std::make_unique<CControlState>(); }
    ControlPtr Clone(TreeNode* node) const override {
        boost::intrusive_ptr<Control> copy(new Control(static_cast<const Control&>(*this)));
        copy->SetNode(node);
        copy->SetParentGroup(nullptr);
        if (node) node->SetUserData(reinterpret_cast<std::intptr_t>(static_cast<CControl*>(copy.get())));
        return copy;
    }

    /// Position, size, angle, colour and name from the record, through the setters.
    virtual void ApplyData() {
        SetPos(m_Data.Pos.x, m_Data.Pos.y);
        SetSize(m_Data.Size.x, m_Data.Size.y);
        SetAngle(m_Data.Angle);
        SetColor(m_Data.Color);
        SetName(m_Data.Id);
    }
    /// Completes a control whose record is in place: ApplyData, then the animation block, the key
    /// states and the path that the record names (none when paths is null or has no such path).
    void InitFromRecord(const CPathEditorControl* paths) {
        ApplyData();
        SetAnimationBehavior(m_Data.Animation.Behavior);
        SetSnap(m_Data.Animation.IsSnap);
        SetPathPosition(m_Data.Animation.PathPos);
        m_Data.FillAnimation(GetAnimation());
        SetPathEditor(paths ? paths->FindPath(m_Data.Animation.Path) : nullptr);
    }

    const Data& GetData() const { return m_Data; }
    /// The control written into a new record at the end of the list, numbered counter (which then
    /// counts on): the commit's step for one node.
    template <class Record>
    void AppendRecord(std::vector<Record>& list, int& counter) const {
        list.emplace_back();
        static_cast<const Control*>(this)->WriteRecord(list.back());
        list.back().Layer = counter++;
    }

protected:
    /// The record's key states replaced by the control's animation block when it has one.
    void WriteAnimation(LevelObjectRecord& record) const {
        record.Animation.States.clear();
        if (HasAnimation()) FillAnimationBlock(record.Animation, *this, GetAnimation());
    }

    Data m_Data;
};

}  // namespace tarn::le

// The background editor's objects: editor versions of the game's background objects with a name and a
// description, the key state and animation segment the editor works on, the path they follow as an
// editable tarn::CPathEditor, drag and time-line helpers, a white selection outline, and their element
// of "properties/backgrounds.xml". CBackgroundImageObjectControl and
// CBackgroundParticleSystemObjectControl take their visual from the game's kinds; a plain
// CBackgroundObjectControl holds none (the main window keeps one as its animation clipboard).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <vector>

#include "editors/common/path_editor.h"
#include "game/world/background_image_object.h"
#include "game/world/background_object.h"
#include "game/world/background_particle_object.h"

namespace tarn::bge {

class CTimeLineWidget;

class CBackgroundObjectControl : public CBackgroundObject {
public:
    using Ptr = boost::intrusive_ptr<CBackgroundObjectControl>;
    using PathPtr = boost::intrusive_ptr<CPathEditor>;

    /// The animation runs on a new child timer of parent (of the root timer when null).
    explicit CBackgroundObjectControl(const std::wstring& resId, brio::core::CTimer* parent = nullptr);
    /// Detaches every key state's and the object's own path position from the path.
    ~CBackgroundObjectControl() override;

    /// Detaches the state's path position from the path first.
    bool RemoveKeyState(CAnimatedObjectState* state) override;
    /// The game's keys, then "name", "description", "layer", "maintain_ratio", "no_drag" and
    /// "begin_time"; numbers that are no numbers read as 0, logged by the settings reader.
    void Load(const brio::core::CSettingsGroup& group) override;
    /// A new key state whose path position is attached to the path, when there is one.
    std::unique_ptr<CAnimatedObjectState> CreateState() override;
    /// A new object of the same kind with the same resource id only.
    CBackgroundObject::Ptr Clone() const override;
    /// Stores the time; particle systems are run ahead by it.
    virtual void SetBeginTime(float seconds) { m_BeginTime = seconds; }
    /// The object's element, indented by that many tabs, lines ending in "\n". The two kinds write
    /// "image" and "particle_system" whatever element they are given.
    virtual void Write(std::string& file, int indent, const char* element) const;

    /// On a path with snap, the widget is centred on the path's point at the object's path position;
    /// then the animation runs.
    void DoUpdate() override;
    /// The game's drawing (flips around the visual), then the outline, unmirrored.
    void DoDraw(brio::graphics::CRenderer* renderer) override;

    // Selection.
    /// The key state within 0.001 of the time, or null.
    void SelectKeyStateAt(float time);
    /// The segment holding the time.
    void SelectAnimationAt(float time);
    CAnimatedObjectState* GetSelectedKeyState() const { return m_SelectedKeyState; }
    /// Null as well once key states were added or removed since the selection.
    const SimpleAnimation* GetSelectedAnimation() const;
    void ClearSelectedKeyState() { m_SelectedKeyState = nullptr; }
    void ClearSelectedAnimation() { m_SelectedAnimation = nullptr; }

    // Time line.
    /// A key point for every key state; the bars of interpolated segments marked as assigned.
    void FillTimeLine(CTimeLineWidget& timeLine) const;
    void StoreTimeLineScale(const CTimeLineWidget& timeLine);
    void RestoreTimeLineScale(CTimeLineWidget& timeLine) const;
    /// While the animation plays, the time line's current time becomes the key time it shows.
    void FollowOnTimeLine(CTimeLineWidget& timeLine);

    // Key states.
    /// Adds a key state at the time, or, when one is there already, captures the object into it; that
    /// key state and the one before it get begin_anim = interpolate.
    void AddKeyStateAt(float time, bool interpolate);
    /// Only the first key state is left, and selected.
    void KeepFirstKeyStateOnly();
    void RememberKeyStatePositions();
    /// Each key state at its remembered position plus the offset.
    void MoveKeyStates(const Vector<float>& offset);
    /// Pastes the source's animation relative to this object's first key state: sizes and colours by
    /// the source's ratios, angles by its differences. A source first key state of width, height or a
    /// colour channel 0 keeps this object's value for that field.
    void CopyAnimationFrom(const CBackgroundObjectControl& source);

    // Path.
    const PathPtr& GetPath() const { return m_Path; }
    /// Moves the key states' and the object's path positions from the old path to the new one; false
    /// when the path is the present one.
    bool SetPath(const PathPtr& path);

    /// White lines between the centres of consecutive key states (the canvas's coordinates); nothing
    /// for a snapped object on a path.
    void DrawKeyStateTrail(brio::graphics::CRenderer& renderer) const;

    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    const std::wstring& GetDescription() const { return m_Description; }
    void SetDescription(const std::wstring& description) { m_Description = description; }
    bool IsMaintainRatio() const { return m_MaintainRatio; }
    void SetMaintainRatio(bool maintain) { m_MaintainRatio = maintain; }
    bool IsNoDrag() const { return m_NoDrag; }
    void SetNoDrag(bool noDrag) { m_NoDrag = noDrag; }
    float GetBeginTime() const { return m_BeginTime; }
    /// The key states in time order.
    const CAnimation::KeyStates& GetKeyStates() const { return GetAnimation().GetKeyStates(); }
    bool CanTile() const { return m_CanTile; }
    bool CanResize() const { return m_CanResize; }
    bool HasEmitter() const { return m_HasEmitter; }
    bool IsOutline() const { return m_Outline; }
    void SetOutline(bool outline) { m_Outline = outline; }

protected:
    /// Particle systems neither tile nor resize and have an emitter.
    void MarkEmitter() { m_CanTile = m_CanResize = false, m_HasEmitter = true; }
    /// Whether the object follows its path (snap and a path with points).
    bool IsOnPath() const;

private:
    void AttachAll(CPathEditor& path);
    void DetachAll(CPathEditor& path);

    std::wstring m_Name;
    std::wstring m_Description;
    bool m_MaintainRatio = false;
    bool m_NoDrag = false;
    float m_BeginTime = 0.0f;
    CAnimatedObjectState* m_SelectedKeyState = nullptr;
    const SimpleAnimation* m_SelectedAnimation = nullptr;
    PathPtr m_Path;
    bool m_Outline = false;
    bool m_CanTile = true;
    bool m_CanResize = true;
    bool m_HasEmitter = false;
    float m_TimeLineScale = 1.0f;
    std::vector<Vector<float>> m_RememberedPositions;
};

/// An image of the texture resource, at its own size.
class CBackgroundImageObjectControl : public CBackgroundImageObjectT<CBackgroundObjectControl> {
public:
    explicit CBackgroundImageObjectControl(const std::wstring& resId, brio::core::CTimer* parent = nullptr);

    CBackgroundObject::Ptr Clone() const override;
    void Write(std::string& file, int indent, const char* element) const override;
};

/// A particle system of the "Particles" description, 20 by 20 when it is found.
class CBackgroundParticleSystemObjectControl : public CBackgroundParticleObjectT<CBackgroundObjectControl> {
public:
    explicit CBackgroundParticleSystemObjectControl(const std::wstring& resId,
                                                    brio::core::CTimer* parent = nullptr);

    /// The control's keys; "begin_time" runs the system ahead once.
    void Load(const brio::core::CSettingsGroup& group) override;
    CBackgroundObject::Ptr Clone() const override;
    /// Stores the time, restarts the system and runs it ahead by the time (nothing for 0 or less).
    void SetBeginTime(float seconds) override;
    void Write(std::string& file, int indent, const char* element) const override;
    float GetBeginTime() const { return CBackgroundObjectControl::GetBeginTime(); }
};

}  // namespace tarn::bge

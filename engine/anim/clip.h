// The runtime container of one clip: builds its objects from a clip element of the clip library,
// places the clip on screen (the view rectangle's centre at the position, scaled to the size, mirrored
// by the flips, turned by the angle) and draws and steps its objects. Every live clip is known to the
// library, which rebuilds it when its clip file changes on disk.
//
//   CClip clip;
//   clip.Load("sparkle", true);
//   clip.SetPos(misc::Vector<float>(400, 300));
//   ... each frame: clip.Update(); clip.Draw(renderer);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/anim/clip_object.h"
#include "engine/anim/path_object.h"
#include "engine/base/matrix.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::graphics {
class CRenderer;
}

namespace brio::misc::anim {

class CClip {
public:
    using ObjectList = std::vector<std::unique_ptr<CClipObject>>;
    using PathList = std::vector<CPathObject>;

    /// Empty, white, registered with the library.
    CClip();
    /// Clones the objects (their path links follow the copy's own path objects), copies the paths and
    /// the placement, and registers under the source's id so a reload rebuilds the copy as well.
    CClip(const CClip& other);
    CClip& operator=(const CClip&) = delete;
    ~CClip();

    /// Rebuilds the objects from a clip element; with reset the placement is set to fit the view.
    void Load(const core::CSettingsGroup& group, bool reset);
    /// Load(FindClip(id), reset).
    void Load(const std::string& id, bool reset);
    void Draw(graphics::CRenderer* renderer) const;
    /// Reloads changed clip files first, then steps every object and its key states.
    void Update();
    /// Reloads every object's resource.
    void Reload();

    void SetPos(const Vector<float>& pos) { m_Pos = pos; }
    const Vector<float>& GetPos() const { return m_Pos; }
    void SetSize(const Vector<float>& size) { m_Size = size; }
    const Vector<float>& GetSize() const { return m_Size; }
    /// Width and height of the view rectangle.
    Vector<float> GetViewSize() const { return Vector<float>(m_View.width, m_View.height); }
    const Rect<float>& GetViewRect() const { return m_View; }
    void SetAngle(float angle) { m_Angle = angle; }
    float GetAngle() const { return m_Angle; }
    void SetColor(const graphics::Color& color) { m_Color = color; }
    const graphics::Color& GetColor() const { return m_Color; }
    void SetAdditiveBlend(bool additive) { m_Additive = additive; }
    bool IsAdditiveBlend() const { return m_Additive; }
    void SetFlipFlags(int flags) { m_FlipFlags = flags; }
    int GetFlipFlags() const { return m_FlipFlags; }

    /// From the clip's own coordinates to its parent's (scale 0 along an axis whose view size is 0).
    Matrix<float> GetTransform() const;
    const ObjectList& GetObjects() const { return m_Objects; }
    PathList& GetPaths() { return m_Paths; }
    const PathList& GetPaths() const { return m_Paths; }

private:
    ObjectList m_Objects;
    PathList m_Paths;
    Rect<float> m_View;
    Vector<float> m_Pos;
    Vector<float> m_Size;
    float m_Angle = 0.0f;
    graphics::Color m_Color;
    bool m_Additive = false;
    int m_FlipFlags = 0;
};

}  // namespace brio::misc::anim

// The clip object that holds a path other objects can follow. Its position, quadrilateral and angle
// are the path's location; colour, blending and flips do nothing.
#pragma once

#include <vector>

#include "engine/anim/clip_object.h"
#include "engine/anim/path.h"
#include "engine/base/tracked_object.h"

namespace brio::misc::anim {

/// Tracked: the objects that follow a path tell when it is gone.
class CPathObject : public CClipObject, public CTrackedObject {
public:
    /// An empty path.
    CPathObject() = default;
    explicit CPathObject(const CPath& path) : m_Path(path) {}
    CPathObject(const CPathObject& other) = default;

    void Draw(graphics::CRenderer* renderer) const override;
    Vector<float> GetPos() const override { return m_Path.GetLocation().Pos; }
    void SetPoly(const Poly<4>& poly) override;
    Poly<4> GetPoly() const override { return m_Path.GetLocation().Contour; }
    void ResetPoly() override {}
    void SetAngle(float angle) override;
    float GetAngle() const override { return m_Path.GetLocation().Angle; }
    void SetColor(const graphics::Color&) override {}
    graphics::Color GetColor() const override { return graphics::Color(255, 255, 255, 255); }
    void SetAdditiveBlend(bool) override {}
    bool IsAdditiveBlend() const override { return false; }
    int GetFlipFlags() const override { return 0; }
    void SetFlipFlags(int) override {}
    Location GetLocation() const override { return m_Path.GetLocation(); }
    /// Within 3 units of the curve.
    bool IsContains(const Vector<float>& point) const override;
    void Load(const core::CSettingsGroup& group, const LoadPathHelper& paths) override;
    void Save(CXmlElement& parent) const override;
    const char* GetType() const override { return "path"; }
    std::unique_ptr<CClipObject> Clone() const override;
    void SetPosition(const Vector<float>& pos) override;

    CPath& GetPathData() { return m_Path; }
    const CPath& GetPathData() const { return m_Path; }
    void SetClosed(bool closed) { m_Path.SetClosed(closed); }
    bool IsClosed() const { return m_Path.IsClosed(); }

private:
    CPath m_Path;
};

/// Resolves path ids over the path objects of one clip: the first whose id equals the id.
class CPathArrayHelper : public CClipObject::LoadPathHelper {
public:
    explicit CPathArrayHelper(std::vector<CPathObject>& paths) : m_Paths(paths) {}
    CPathObject* FindPath(const std::string& id) const override;

private:
    std::vector<CPathObject>& m_Paths;
};

}  // namespace brio::misc::anim

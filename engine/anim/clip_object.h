// Base of everything a clip is made of: an id, a place, a quadrilateral, an angle, a colour, blending
// and flips, optionally following a path of the same clip, animated by key states and read from and
// written to its element of a clip file. The kinds (image, particle, clip view, path) fill the slots.
#pragma once

#include <memory>
#include <string>

#include "engine/base/color.h"
#include "engine/anim/animated_object.h"
#include "engine/anim/clip_object_state.h"
#include "engine/base/location.h"
#include "engine/base/poly.h"
#include "engine/base/tracked_object.h"
#include "engine/base/vector.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::graphics {
class CRenderer;
}
namespace brio::misc {
class CXmlElement;
}

namespace brio::misc::anim {

class CPathObject;

class CClipObject : public CAnimatedObject<CClipObjectState> {
public:
    /// Resolves the `path` attribute of an object element while its clip loads.
    class LoadPathHelper {
    public:
        virtual ~LoadPathHelper() = default;
        /// Null for an empty or unknown id.
        virtual CPathObject* FindPath(const std::string& id) const = 0;
    };

    /// The animation clock runs under the root timer.
    CClipObject();
    CClipObject(const CClipObject& other);
    ~CClipObject() override = default;

    void InterpolateState(float coef, CClipObjectState& out) override;
    void ApplyState(const CClipObjectState& state) override;

    virtual void Draw(graphics::CRenderer* renderer) const = 0;
    virtual void Update() {}
    virtual void SetId(const std::string& id) { m_Id = id; }
    /// The id of the resource the kind shows; empty for the base.
    virtual std::string GetResourceId() const { return std::string(); }
    virtual Vector<float> GetPos() const = 0;
    /// Corners relative to the position.
    virtual void SetPoly(const Poly<4>& poly) = 0;
    virtual Poly<4> GetPoly() const = 0;
    virtual void ResetPoly() = 0;
    virtual void SetAngle(float angle) = 0;
    virtual float GetAngle() const = 0;
    virtual void SetColor(const graphics::Color& color) = 0;
    virtual graphics::Color GetColor() const = 0;
    virtual void SetAdditiveBlend(bool additive) = 0;
    virtual bool IsAdditiveBlend() const = 0;
    virtual int GetFlipFlags() const = 0;
    virtual void SetFlipFlags(int flags) = 0;
    virtual void AddFlipFlags(int flags) { SetFlipFlags(GetFlipFlags() | flags); }
    virtual void RemFlipFlags(int flags) { SetFlipFlags(GetFlipFlags() & ~flags); }
    /// On a change (with a path set) every key's coefficient follows its position.
    virtual void SnapToPath(bool snap);
    /// Not owned: a path object of the same clip, followed only while it lives (GetPath is null once it
    /// is gone). On a change the key coefficients follow.
    virtual void SetPath(CPathObject* path);
    virtual Location GetLocation() const;
    virtual bool IsContains(const Vector<float>& point) const;
    virtual void Reload() {}
    virtual void Load(const core::CSettingsGroup& group, const LoadPathHelper& paths);
    /// Appends this object's element (named GetType) to parent.
    virtual void Save(CXmlElement& parent) const;
    virtual const char* GetType() const = 0;
    virtual std::unique_ptr<CClipObject> Clone() const = 0;
    /// Places the object exactly at the point.
    virtual void SetPosition(const Vector<float>& pos) = 0;
    virtual void SaveAttributes(CXmlElement& element) const;

    /// Snapped to a path, the point is first moved onto the path.
    void SetPos(const Vector<float>& pos);
    CClipObjectState GetState() const;
    const std::string& GetId() const { return m_Id; }
    void SetUserFlags(int flags) { m_UserFlags = flags; }
    int GetUserFlags() const { return m_UserFlags; }
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsVisible() const { return m_Visible; }
    bool IsSnapToPath() const { return m_Snap; }
    CPathObject* GetPath() const { return m_PathAlive ? m_Path : nullptr; }

protected:
    /// Reads the `kp` children into a fresh key list.
    void LoadKeyStates(const core::CSettingsGroup& group);
    void SaveKeyStates(CXmlElement& element) const;
    /// The quadrilateral turned by the angle and moved to the position.
    Poly<4> GetAbsPoly() const;

private:
    void UpdateKeyCoefs();

    std::string m_Id;
    bool m_Snap = false;
    CPathObject* m_Path = nullptr;
    CWeakRef m_PathAlive;  ///< m_Path is read only while this holds
    int m_UserFlags = 0;
    bool m_Visible = true;
};

}  // namespace brio::misc::anim

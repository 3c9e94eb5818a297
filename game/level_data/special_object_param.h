// The parameters a level's special object carries, by the kind of its template: a black hole has a
// radius, a mass and a direction of spin, an entrance portal names its exit portal, the others have
// none. Each kind reads itself from and writes itself as attributes of the object's element, and
// clones itself when the record is copied.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/misc/ref_counted_obj.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::gui {
class CWindow;
}
namespace brio::misc {
class CXmlElement;
}

namespace tarn::le {

class CSpecialObjectParam;
using SpecialObjectParamPtr = boost::intrusive_ptr<CSpecialObjectParam>;
using EditDialogPtr = boost::intrusive_ptr<brio::gui::CWindow>;

class CSpecialObjectParam : public brio::misc::CRefCountedObj {
public:
    CSpecialObjectParam() = default;
    ~CSpecialObjectParam() override = default;

    /// Reads the parameters from the object's element; the base has none.
    virtual void Load(const brio::core::CSettingsGroup& /*element*/) {}
    /// Writes the parameters as attributes of the object's open element.
    virtual void Write(brio::misc::CXmlElement& /*element*/) const {}
    /// The editor's property dialog of the selected special objects (sameTemplate: every one has
    /// this object's template; the black-hole and portal kinds then open their own). Null until the
    /// level editor's dialogs exist.
    virtual EditDialogPtr CreateEditDialog(int first, int second, int third, void* selection,
                                           bool sameTemplate);
    /// A new object of the same kind with the same values.
    virtual SpecialObjectParamPtr Clone() const;
};

class CBlackHoleParam : public CSpecialObjectParam {
public:
    /// radius and mass when present (empty is 0), clockwise when present (true exactly for "true").
    void Load(const brio::core::CSettingsGroup& element) override;
    /// radius, mass, clockwise.
    void Write(brio::misc::CXmlElement& element) const override;
    SpecialObjectParamPtr Clone() const override;

    float GetRadius() const { return m_Radius; }
    /// A negative radius is stored as 0.
    void SetRadius(float radius) { m_Radius = radius < 0.0f ? 0.0f : radius; }
    float GetMass() const { return m_Mass; }
    /// A negative mass is stored as 0.
    void SetMass(float mass) { m_Mass = mass < 0.0f ? 0.0f : mass; }
    bool IsClockwise() const { return m_Clockwise; }
    void SetClockwise(bool clockwise) { m_Clockwise = clockwise; }

private:
    float m_Radius = 0.0f;
    float m_Mass = 0.0f;
    bool m_Clockwise = false;
};

class CPortalParam : public CSpecialObjectParam {
public:
    /// exit_portal when present.
    void Load(const brio::core::CSettingsGroup& element) override;
    void Write(brio::misc::CXmlElement& element) const override;
    SpecialObjectParamPtr Clone() const override;

    /// The id of the exit portal object of the same level.
    const std::wstring& GetExitPortal() const { return m_ExitPortal; }
    void SetExitPortal(const std::wstring& id) { m_ExitPortal = id; }

private:
    std::wstring m_ExitPortal;
};

}  // namespace tarn::le

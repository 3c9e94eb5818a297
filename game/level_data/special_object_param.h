// The parameters a level's special object carries, by the kind of its template: a black hole has a
// radius, a mass and a direction of spin, an entrance portal names its exit portal, the others have
// none. Each kind reads itself from and writes itself as attributes of the object's element, and
// clones itself when the record is copied.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <functional>
#include <string>
#include <vector>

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
namespace tarn {
class CPathEditorControl;
}

namespace tarn::le {

// The level editor's types the property dialogs take; the game only passes them on.
class CLevelEditorMainWindow;
class CSpecialObjectControl;
class LayerList;

class CSpecialObjectParam;
using SpecialObjectParamPtr = boost::intrusive_ptr<CSpecialObjectParam>;
using EditDialogPtr = boost::intrusive_ptr<brio::gui::CWindow>;
/// The selected special-object controls, in selection order; not owned.
using SpecialObjectControls = std::vector<CSpecialObjectControl*>;

/// The property dialogs a parameter block can open.
enum class EditDialogKind { Generic, BlackHole, Portal };
/// Makes and loads the dialog of that kind for the selection; the level editor installs it at
/// start-up (the game itself has no dialogs).
using EditDialogMaker = std::function<EditDialogPtr(EditDialogKind kind, CLevelEditorMainWindow* owner,
                                                    const SpecialObjectControls& controls, LayerList* layers,
                                                    const boost::intrusive_ptr<CPathEditorControl>& paths)>;
/// Installs the maker and returns the one it replaces; with none CreateEditDialog returns null.
EditDialogMaker SetEditDialogMaker(EditDialogMaker maker);

class CSpecialObjectParam : public brio::misc::CRefCountedObj {
public:
    CSpecialObjectParam() = default;
    ~CSpecialObjectParam() override = default;

    /// Reads the parameters from the object's element; the base has none.
    virtual void Load(const brio::core::CSettingsGroup& /*element*/) {}
    /// Writes the parameters as attributes of the object's open element.
    virtual void Write(brio::misc::CXmlElement& /*element*/) const {}
    /// The editor's property dialog of the selected special objects, loaded but not filled or shown:
    /// the generic one here. sameTemplate: every selected object has this object's template; the
    /// black-hole and portal kinds then open their own. Null while no maker is installed.
    virtual EditDialogPtr CreateEditDialog(CLevelEditorMainWindow* owner,
                                           const SpecialObjectControls& controls, LayerList* layers,
                                           const boost::intrusive_ptr<CPathEditorControl>& paths,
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
    /// The black-hole dialog when sameTemplate, else the generic one.
    EditDialogPtr CreateEditDialog(CLevelEditorMainWindow* owner, const SpecialObjectControls& controls,
                                   LayerList* layers, const boost::intrusive_ptr<CPathEditorControl>& paths,
                                   bool sameTemplate) override;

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
    /// The portal dialog when sameTemplate, else the generic one.
    EditDialogPtr CreateEditDialog(CLevelEditorMainWindow* owner, const SpecialObjectControls& controls,
                                   LayerList* layers, const boost::intrusive_ptr<CPathEditorControl>& paths,
                                   bool sameTemplate) override;

    /// The id of the exit portal object of the same level.
    const std::wstring& GetExitPortal() const { return m_ExitPortal; }
    void SetExitPortal(const std::wstring& id) { m_ExitPortal = id; }

private:
    std::wstring m_ExitPortal;
};

}  // namespace tarn::le

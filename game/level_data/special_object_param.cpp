#include "game/level_data/special_object_param.h"

#include <utility>

#include "engine/core/settings_group.h"
#include "engine/core/settings_value.h"
#include "engine/gui/window.h"
#include "engine/misc/xml_writer.h"

namespace tarn::le {

namespace {

EditDialogMaker& InstalledMaker() {
    static EditDialogMaker maker;
    return maker;
}

EditDialogPtr MakeDialog(EditDialogKind kind, CLevelEditorMainWindow* owner,
                         const SpecialObjectControls& controls, LayerList* layers,
                         const boost::intrusive_ptr<CPathEditorControl>& paths) {
    const EditDialogMaker& maker = InstalledMaker();
    return maker ? maker(kind, owner, controls, layers, paths) : nullptr;
}

}  // namespace

EditDialogMaker SetEditDialogMaker(EditDialogMaker maker) {
    std::swap(InstalledMaker(), maker);
    return maker;
}

EditDialogPtr CSpecialObjectParam::CreateEditDialog(CLevelEditorMainWindow* owner,
                                                    const SpecialObjectControls& controls, LayerList* layers,
                                                    const boost::intrusive_ptr<CPathEditorControl>& paths,
                                                    bool) {
    return MakeDialog(EditDialogKind::Generic, owner, controls, layers, paths);
}

SpecialObjectParamPtr CSpecialObjectParam::Clone() const {
    return SpecialObjectParamPtr(new CSpecialObjectParam);
}

void CBlackHoleParam::Load(const brio::core::CSettingsGroup& element) {
    element.ReadValue(L"radius", m_Radius);
    element.ReadValue(L"mass", m_Mass);
    if (element.IsValue(L"clockwise")) m_Clockwise = element.GetValue(L"clockwise") == L"true";
}

void CBlackHoleParam::Write(brio::misc::CXmlElement& element) const {
    element.Attr("radius", brio::core::FloatToString(m_Radius));
    element.Attr("mass", brio::core::FloatToString(m_Mass));
    element.Attr("clockwise", brio::core::BoolToString(m_Clockwise));
}

SpecialObjectParamPtr CBlackHoleParam::Clone() const {
    return SpecialObjectParamPtr(new CBlackHoleParam(*this));
}

EditDialogPtr CBlackHoleParam::CreateEditDialog(CLevelEditorMainWindow* owner,
                                                const SpecialObjectControls& controls, LayerList* layers,
                                                const boost::intrusive_ptr<CPathEditorControl>& paths,
                                                bool sameTemplate) {
    if (!sameTemplate) return CSpecialObjectParam::CreateEditDialog(owner, controls, layers, paths, false);
    return MakeDialog(EditDialogKind::BlackHole, owner, controls, layers, paths);
}

void CPortalParam::Load(const brio::core::CSettingsGroup& element) {
    element.ReadValue(L"exit_portal", m_ExitPortal);
}

void CPortalParam::Write(brio::misc::CXmlElement& element) const {
    element.Attr("exit_portal", m_ExitPortal);
}

SpecialObjectParamPtr CPortalParam::Clone() const {
    return SpecialObjectParamPtr(new CPortalParam(*this));
}

EditDialogPtr CPortalParam::CreateEditDialog(CLevelEditorMainWindow* owner,
                                             const SpecialObjectControls& controls, LayerList* layers,
                                             const boost::intrusive_ptr<CPathEditorControl>& paths,
                                             bool sameTemplate) {
    if (!sameTemplate) return CSpecialObjectParam::CreateEditDialog(owner, controls, layers, paths, false);
    return MakeDialog(EditDialogKind::Portal, owner, controls, layers, paths);
}

}  // namespace tarn::le

#include "game/level_data/special_object_param.h"

#include "engine/core/settings_group.h"
#include "engine/core/settings_value.h"
#include "engine/gui/window.h"
#include "engine/misc/xml_writer.h"

namespace tarn::le {

EditDialogPtr CSpecialObjectParam::CreateEditDialog(int, int, int, void*, bool) {
    return nullptr;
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

void CPortalParam::Load(const brio::core::CSettingsGroup& element) {
    element.ReadValue(L"exit_portal", m_ExitPortal);
}

void CPortalParam::Write(brio::misc::CXmlElement& element) const {
    element.Attr("exit_portal", m_ExitPortal);
}

SpecialObjectParamPtr CPortalParam::Clone() const {
    return SpecialObjectParamPtr(new CPortalParam(*this));
}

}  // namespace tarn::le

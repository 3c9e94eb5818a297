#include "game/level_data/selection.h"

#include "engine/core/settings_group.h"
#include "engine/misc/xml_writer.h"

namespace tarn::le {

void Selection::Load(const brio::core::CSettingsGroup& element) {
    element.ReadValue(L"id", Name);
    for (const auto& child : element.GetChildren()) Ids.push_back(child->GetValue(L"id"));
}

void Selection::Write(brio::misc::CXmlElement& parent) const {
    brio::misc::CXmlElement element(parent, "selection");
    element.Attr("id", Name);
    for (const std::wstring& id : Ids) {
        brio::misc::CXmlElement child(element, "o");
        child.Attr("id", id);
    }
}

}  // namespace tarn::le

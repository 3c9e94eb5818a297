#include "game/level_data/brick_template_sets.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "engine/misc/system_utils.h"
#include "engine/misc/xml_writer.h"

namespace tarn {

CBrickTemplateSets& CBrickTemplateSets::Instance() {
    static CBrickTemplateSets* sets = new CBrickTemplateSets;  // never destroyed: bricks outlive exit order
    return *sets;
}

bool CBrickTemplateSets::LoadFile(const std::wstring& fileName, const std::wstring& groupName, bool user) {
    brio::core::CApplication* application = brio::core::GetApplication();
    if (!application) return false;
    brio::core::CSettings& settings = application->GetSettings();
    if (const brio::core::CSettingsGroup* old = settings.GetChildRef(groupName)) settings.RemoveChild(*old);
    // Most players have no sets of their own; only a file that is there and cannot be read is an error.
    if (user && !brio::misc::CheckExistPath(fileName)) {
        brio::core::GetLog().LogString(brio::core::Info, L"No user brick sets (" + fileName + L")");
        return false;
    }
    settings.LoadXml(fileName);
    const brio::core::CSettingsGroup* group = settings.GetChildRef(groupName);
    if (!group) return false;
    for (const brio::core::CSettingsGroup* element = group->GetChildRef(L"setting"); element;
         element = element->GetNextSiblingRef()) {
        GameSetting set;
        set.id = element->GetValue(L"id");
        set.user = user;
        for (const brio::core::CSettingsGroup::Ptr& child :
             element->GetChild(L"BrickTemplates").GetChildren()) {
            const auto inserted = set.templates.emplace(child->GetValue(L"id"), BrickTemplatePtr());
            if (inserted.second) inserted.first->second = new CBrickTemplate(*child);
            inserted.first->second->SetSetting(set.id);
        }
        m_Settings.push_back(std::move(set));
    }
    return true;
}

void CBrickTemplateSets::Load() {
    Clear();
    LoadFile(L"properties/settings.xml", L"TarnSettings", false);
    LoadFile(L"properties/usersettings.xml", L"UserTarnSettings", true);
}

bool CBrickTemplateSets::Save(std::vector<std::wstring>* failed) const {
    bool saved = true;
    const struct {
        const wchar_t* file;
        const char* root;
        bool user;
    } files[] = {{L"properties/settings.xml", "TarnSettings", false},
                 {L"properties/usersettings.xml", "UserTarnSettings", true}};
    for (const auto& file : files) {
        if (SaveFile(file.file, file.root, file.user)) continue;
        saved = false;
        if (failed) failed->push_back(file.file);
    }
    return saved;
}

bool CBrickTemplateSets::SaveFile(const std::wstring& fileName, const char* rootName, bool user) const {
    brio::misc::CXmlWriter writer(true);
    {
        brio::misc::CXmlElement root(writer, rootName);
        for (const GameSetting& set : m_Settings) {
            if (set.user != user) continue;
            brio::misc::CXmlElement setting(root, "setting");
            setting.Attr("id", set.id);
            brio::misc::CXmlElement templates(setting, "BrickTemplates");
            for (const auto& [id, brickTemplate] : set.templates) brickTemplate->Save(templates);
        }
    }
    return writer.SaveToFile(fileName);
}

BrickTemplatePtr CBrickTemplateSets::FindTemplate(const std::wstring& id) const {
    for (const GameSetting& set : m_Settings) {
        auto it = set.templates.find(id);
        if (it != set.templates.end()) return it->second;
    }
    return nullptr;
}

CBrickTemplateSets::SettingList::iterator CBrickTemplateSets::FindSetting(const std::wstring& id) {
    for (auto it = m_Settings.begin(); it != m_Settings.end(); ++it)
        if (it->id == id) return it;
    return m_Settings.end();
}

const std::wstring& CBrickTemplateSets::GetDefaultSettingId() const {
    static const std::wstring none;
    return m_Settings.empty() ? none : m_Settings.front().id;
}

CBrickTemplateSets& GetSettingIdList() {
    return CBrickTemplateSets::Instance();
}

CBrickTemplateSets& CreateSettingIdList() {
    return CBrickTemplateSets::Instance();
}

}  // namespace tarn

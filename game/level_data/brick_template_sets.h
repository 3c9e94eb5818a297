// The brick-template sets: every template of the game and of the user, grouped in named sets, in one
// process-wide list. A set file holds one "setting" element per set:
//
//   <TarnSettings><setting id="classic"><BrickTemplates>
//       <brick_template id="red" .../>
//   </BrickTemplates></setting></TarnSettings>
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "game/level_data/brick_template.h"

namespace tarn {

/// One set of templates.
struct GameSetting {
    std::wstring id;
    std::vector<std::wstring> firstList;
    /// By template id, ascending by character code; the set holds one reference to each.
    std::map<std::wstring, BrickTemplatePtr> templates;
    std::vector<std::wstring> secondList;
    /// The set comes from the user's file.
    bool user = false;
};

class CBrickTemplateSets {
public:
    using SettingList = std::list<GameSetting>;

    /// The process's list, made empty on first use.
    static CBrickTemplateSets& Instance();
    /// An empty list of its own (for tools and tests); the game uses Instance.
    CBrickTemplateSets() = default;
    CBrickTemplateSets(const CBrickTemplateSets&) = delete;
    CBrickTemplateSets& operator=(const CBrickTemplateSets&) = delete;

    /// Replaces the application's settings group groupName by the file's content and appends one
    /// set per "setting" element (and every sibling after the first). Within a set the first
    /// template of an id stays. False (the settings loader logs why) when the file gave no group.
    bool LoadFile(const std::wstring& fileName, const std::wstring& groupName, bool user);

    /// Empties the list, then loads "properties/settings.xml" (group "TarnSettings") and the user's
    /// "properties/usersettings.xml" (group "UserTarnSettings").
    void Load();
    /// Writes the game's sets to "properties/settings.xml" and the user's to
    /// "properties/usersettings.xml"; false when either could not be written (its name is added to
    /// failed when given).
    bool Save(std::vector<std::wstring>* failed = nullptr) const;
    /// Writes the sets whose user flag is `user` under the root element, each set's templates in
    /// ascending id order; false (logged) when the file cannot be written.
    bool SaveFile(const std::wstring& fileName, const char* rootName, bool user) const;
    /// Frees every set.
    void Clear() { m_Settings.clear(); }

    /// The template of that id from the first set, in list order, that has one; null when none has.
    BrickTemplatePtr FindTemplate(const std::wstring& id) const;
    /// The first set of that id; end() when there is none.
    SettingList::iterator FindSetting(const std::wstring& id);
    /// The first set's id, which new templates take; empty without sets.
    const std::wstring& GetDefaultSettingId() const;

    SettingList& GetSettings() { return m_Settings; }
    const SettingList& GetSettings() const { return m_Settings; }
    SettingList::iterator begin() { return m_Settings.begin(); }
    SettingList::iterator end() { return m_Settings.end(); }

private:
    SettingList m_Settings;
};

/// The process's template sets (CBrickTemplateSets::Instance).
CBrickTemplateSets& GetSettingIdList();
/// The same list; it is made on first use.
CBrickTemplateSets& CreateSettingIdList();

}  // namespace tarn

// All player profiles of the installation and the current one, kept in "saves\saves.xml", and the
// help bubbles the game knows (Constants/bubble_help/actions). One manager per process; main thread.
#pragma once

#include <list>
#include <set>
#include <string>

#include "engine/core/settings.h"
#include "game/player/profile.h"

namespace tarn {

class CPlayer;

class CProfileManager {
public:
    /// The one manager, empty until Load; never destroyed.
    static CProfileManager& Instance();

    CProfileManager() = default;
    CProfileManager(const CProfileManager&) = delete;
    CProfileManager& operator=(const CProfileManager&) = delete;

    /// Base folder of "saves\saves.xml", made with its parents when missing.
    void SetFolder(const std::wstring& folder);
    std::wstring GetFilePath() const;
    /// Reads the profiles, the current one and the known actions.
    void Load();
    /// Writes the file; false (logged, old file kept) when it cannot.
    bool Save() const;

    /// Appends a profile; with makeCurrent it becomes current. The manager keeps it.
    CProfile* CreateProfile(const std::wstring& name, bool makeCurrent);
    /// Removes the first profile of that name; the current profile goes with any profile of its name.
    void DeleteProfile(const std::wstring& name);
    /// The first profile of that name (or at that index) becomes current and the game options follow
    /// its GUID; nothing changes when none matches.
    void SetCurrentProfile(const std::wstring& name);
    void SetCurrentProfile(unsigned int index);
    CProfile* GetCurrentProfile() const { return m_Current; }
    const CProfile* GetProfile(unsigned int index) const;
    const CProfile* GetProfile(const std::wstring& name) const;
    /// Empties the list (the saves stay).
    void Clear() {
        m_Current = nullptr;
        m_Profiles.clear();
    }
    unsigned int EnumProfiles() const { return static_cast<unsigned int>(m_Profiles.size()); }
    bool HasAction(const std::wstring& name) const { return m_KnownActions.count(name) != 0; }

    /// The game window's saving of progress after a level, at the end of a game and when the lives
    /// run out: stores the player's numbers into the current profile and saves. Nothing in test play
    /// or without a current profile. gameComplete: the game ended with its last level complete.
    void SaveProgress(const CPlayer& player, bool gameComplete);

private:
    CProfile* FindProfile(const std::wstring& name) const;
    void MakeCurrent(CProfile* profile);

    brio::core::CSettings m_Saves;
    std::list<CProfile> m_Profiles;
    CProfile* m_Current = nullptr;
    std::set<std::wstring> m_KnownActions;
    std::wstring m_Folder;
};

}  // namespace tarn

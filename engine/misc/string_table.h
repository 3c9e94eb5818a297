// Localized strings: a text may refer to string n of the strings file as "$n" ("$$" writes one "$").
// CStringTable::Instance() holds the strings of the game's file by number and resolves references;
// every living CLocalString registers with it, so loading the strings again re-resolves them all.
// Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/misc/file_watcher.h"

namespace brio::misc {

class CLocalString;

class CStringTable {
public:
    /// The strings file is examined for changes at most this often (polling watcher).
    static constexpr std::uint32_t WatchInterval = 10000;

    /// An empty, independent table; local strings follow only the shared one.
    CStringTable();
    ~CStringTable() = default;

    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;

    /// The process-wide table, created on first use. Creating any table switches TinyXML's
    /// white-space condensing off for the whole process.
    static CStringTable& Instance();

    /// Loads the file (a missing or malformed file keeps the strings there were), watches it, and
    /// re-resolves every registered local string.
    void SetFileName(const std::wstring& fileName);
    /// Reloads the file when its watcher has seen a change, then re-resolves every local string.
    void CheckChanges();
    /// The string with that id, valid until the next load; for a missing id a not-found message in
    /// one shared string that the next miss overwrites.
    const std::wstring& GetString(int id) const;
    /// The text with every "$n" replaced by string n (nothing when missing) and "$$" by "$".
    std::wstring FormatByStringsID(const std::wstring& text) const;

private:
    friend class CLocalString;

    bool Load(const std::wstring& fileName);
    void ResolveLocalStrings();

    std::unordered_map<int, std::wstring> m_Strings;
    std::wstring m_FileName;
    std::set<CLocalString*> m_LocalStrings;
    CFileWatcher m_Watcher;
};

/// A text as written and its form with string references resolved through the shared table.
class CLocalString {
public:
    CLocalString();
    CLocalString(const std::wstring& source);
    CLocalString(const CLocalString& other);
    ~CLocalString();

    CLocalString& operator=(const std::wstring& source);
    CLocalString& operator=(const CLocalString& other);

    /// The resolved text.
    const wchar_t* c_str() const { return m_Resolved.c_str(); }
    const std::wstring& GetResolved() const { return m_Resolved; }
    const std::wstring& GetSource() const { return m_Source; }
    /// Set each time the table re-resolves this string after a load.
    bool IsChanged() const { return m_Changed; }

private:
    friend class CStringTable;

    std::wstring m_Source;
    std::wstring m_Resolved;
    bool m_Changed = false;
};

}  // namespace brio::misc

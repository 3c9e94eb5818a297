// Pooled strings of the settings tree. CSettingsConstString is a handle to a name interned for the
// whole run (never freed); CSettingsRefCountedConstString is a handle to a reference-counted value
// that the pool collects once enough unreferenced text has piled up. Both pools are guarded by
// mutexes, so the loader thread and the main thread may build trees at the same time; a
// CSettingsValueBatch takes the value pool's mutex once for many handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brio::core {

/// Handle to an interned name: one pointer; copies share it; equal texts give equal handles.
class CSettingsConstString {
public:
    /// The empty string.
    CSettingsConstString();
    CSettingsConstString(const std::wstring& text);
    CSettingsConstString(const wchar_t* text);
    CSettingsConstString(const wchar_t* text, std::size_t length);

    /// The pooled string equal to the text, inserted first when absent; the reference lives until exit.
    static const std::wstring& FindOrInsert(const std::wstring& text);
    static const std::wstring& FindOrInsert(const wchar_t* text, std::size_t length);

    const std::wstring& Get() const { return *m_String; }
    operator const std::wstring&() const { return *m_String; }

private:
    const std::wstring* m_String;
};

/// Holds the value pool's lock on this thread for a run of value handle operations (a parse, a
/// tree's destruction): one lock for the run instead of one per handle. A batch inside another is
/// none. Pause lets other threads in between two steps of a long run.
class CSettingsValueBatch {
public:
    CSettingsValueBatch();
    ~CSettingsValueBatch();
    CSettingsValueBatch(const CSettingsValueBatch&) = delete;
    CSettingsValueBatch& operator=(const CSettingsValueBatch&) = delete;

    void Pause();

private:
    bool m_Owner;
};

/// Handle to a pooled value string; every handle holds one reference to its entry.
class CSettingsRefCountedConstString {
public:
    /// Values of 0 to 15 characters have a partition each; longer ones share the last.
    static constexpr unsigned int PartitionCount = 17;
    /// Collection runs when more than this many characters (length + 1 each) are pooled...
    static constexpr std::uint32_t CollectThreshold = 4096;
    /// ...and more than this percentage of them are unreferenced.
    static constexpr std::uint32_t CollectPercent = 10;

    /// The empty string.
    CSettingsRefCountedConstString();
    CSettingsRefCountedConstString(const std::wstring& text);
    CSettingsRefCountedConstString(const wchar_t* text, std::size_t length);
    CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other);
    CSettingsRefCountedConstString(CSettingsRefCountedConstString&& other) noexcept;
    ~CSettingsRefCountedConstString() {
        if (m_Entry) ReleaseEntry(m_Entry);
    }

    /// Takes the new text before giving up the old one, so assigning the held text is safe.
    CSettingsRefCountedConstString& operator=(const std::wstring& text);
    CSettingsRefCountedConstString& operator=(const CSettingsRefCountedConstString& other);
    CSettingsRefCountedConstString& operator=(CSettingsRefCountedConstString&& other) noexcept;

    const std::wstring& Get() const;
    operator const std::wstring&() const { return Get(); }
    /// References held on this handle's entry (this handle included).
    std::uint32_t GetRefCount() const;

    /// Pool figures, counted in characters with length + 1 per string: all pooled strings, and the
    /// referenced ones.
    static std::uint32_t GetTotalCharacters();
    static std::uint32_t GetLiveCharacters();
    /// Number of entries (referenced or not) in a partition; 0 for an index beyond the last.
    static std::size_t GetPartitionEntryCount(unsigned int partition);

    struct Entry;

private:
    friend class CSettingsGroup;

    static void ReleaseEntry(Entry* entry);
    /// Gives up the references of count handles lying stride bytes apart from first (the values of
    /// a list of records) under one hold of the pool, and leaves them empty.
    static void ReleaseEach(CSettingsRefCountedConstString* first, std::size_t count, std::size_t stride);

    Entry* m_Entry;
};

}  // namespace brio::core

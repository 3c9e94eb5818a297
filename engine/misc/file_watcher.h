// Watches files for changes of their last-write time so that scripts, strings, clips and settings can be
// reloaded while the program runs. Owners ask IsFilesChanged, take GetChangedFiles, reload, then call
// ResetChanges, which resets only the changes those two saw: a change found after them is reported at
// the next check. Watching is off for the whole process until SetDisabled(false) is called.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace brio::misc {

class CFileWatcher {
public:
    /// Time between two reads of a file's time by a watch thread (threaded mode).
    static constexpr std::uint32_t ThreadInterval = 1000;

    /// threaded: one thread per watched file, reading its time every ThreadInterval ms.
    /// Otherwise the times are read by IsFilesChanged, each file no earlier than `interval` ms after
    /// it was added. `interval` has no use in threaded mode.
    CFileWatcher(bool threaded, std::uint32_t interval);
    ~CFileWatcher();

    CFileWatcher(const CFileWatcher&) = delete;
    CFileWatcher& operator=(const CFileWatcher&) = delete;

    /// False while watching is disabled, and in polling mode when the file cannot be read (the entry
    /// stays and is never read). True when the path (exact comparison) is already watched. In threaded
    /// mode a file that cannot be read is accepted but never reported. A new entry starts with its
    /// changed flag set to `changed`.
    bool WatchFile(const std::wstring& path, bool changed);
    /// Polling mode reads the files' times here; true when any entry is marked changed.
    bool IsFilesChanged();
    /// Paths of the changed entries, in the order they were added.
    std::vector<std::wstring> GetChangedFiles() const;
    /// Resets the changes the last IsFilesChanged or GetChangedFiles saw, entry by entry.
    void ResetChanges();
    /// Changes found so far for the path (0 when it is not watched), without marking them seen: lets a
    /// caller wait until a watch thread has read a file again.
    std::uint32_t GetChangeCount(const std::wstring& path) const;
    /// Stops every watch. Without `remove` a threaded watcher keeps its entries (stopped for good, so
    /// WatchFile still finds them); otherwise the entries are removed once their threads have ended.
    void ClearWatches(bool remove);

    /// The process-wide switch; watching starts disabled.
    static void SetDisabled(bool disabled);

private:
    struct Entry;

    std::list<std::unique_ptr<Entry>> m_Entries;
    bool m_Threaded;
    std::uint32_t m_Interval;
};

}  // namespace brio::misc

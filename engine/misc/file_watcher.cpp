#include "engine/misc/file_watcher.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "platform/path.h"

namespace brio::misc {

namespace {

std::atomic<bool> g_Disabled{true};

struct FileTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    bool operator!=(const FileTime& other) const {
        return seconds != other.seconds || nanoseconds != other.nanoseconds;
    }
};

// The path is looked up on every read, so a file replaced by a rename is still seen.
bool ReadWriteTime(const std::string& nativePath, FileTime& time) {
    struct stat info {};
    if (::stat(nativePath.c_str(), &info) != 0) return false;
    time.seconds = info.st_mtim.tv_sec;
    time.nanoseconds = info.st_mtim.tv_nsec;
    return true;
}

}  // namespace

struct CFileWatcher::Entry {
    std::wstring path;
    std::string nativePath;
    std::atomic<bool> running{false};
    std::atomic<bool> stop{false};
    // Changes found by the watch thread or the poll; the owner's side counts those it has seen and
    // those it has reset, so that a change found between a check and its reset is kept for the next.
    std::atomic<std::uint32_t> changes{0};
    std::uint32_t seen = 0;
    std::uint32_t reset = 0;
    // Polling mode: the file could be read when it was added.
    bool readable = false;
    FileTime lastWriteTime;
    std::chrono::steady_clock::time_point timeAdded;
    std::thread thread;
    // Lets a stop request cut a watch thread's sleep short.
    std::mutex mutex;
    std::condition_variable wake;

    /// Takes the count of changes for the owner; true when some are not reset yet.
    bool See() {
        seen = changes.load();
        return seen != reset;
    }

    void RequestStop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
    }

    void Watch() {
        FileTime last = lastWriteTime;
        std::unique_lock<std::mutex> lock(mutex);
        while (
            !wake.wait_for(lock, std::chrono::milliseconds(ThreadInterval), [this] { return stop.load(); })) {
            FileTime now;
            if (ReadWriteTime(nativePath, now) && now != last) {
                last = now;
                ++changes;
            }
        }
        running = false;
    }
};

CFileWatcher::CFileWatcher(bool threaded, std::uint32_t interval)
    : m_Threaded(threaded), m_Interval(interval) {}

CFileWatcher::~CFileWatcher() {
    ClearWatches(true);
}

void CFileWatcher::SetDisabled(bool disabled) {
    g_Disabled = disabled;
}

bool CFileWatcher::WatchFile(const std::wstring& path, bool changed) {
    if (g_Disabled) return false;
    for (const auto& entry : m_Entries) {
        if (entry->path == path) return true;
    }

    m_Entries.push_back(std::make_unique<Entry>());
    Entry& entry = *m_Entries.back();
    entry.path = path;
    entry.nativePath = platform::NativePath(path);
    entry.changes = changed ? 1 : 0;

    // The first time is taken here, so a change right after WatchFile returns is not missed.
    const bool readable = ReadWriteTime(entry.nativePath, entry.lastWriteTime);
    if (!readable) {
        GetLog().LogFormat(core::Warning, L"File watcher can't read \"%ls\"", path.c_str());
    }
    if (m_Threaded) {
        if (readable) {
            entry.running = true;
            entry.thread = std::thread([&entry] { entry.Watch(); });
        }
        return true;
    }
    if (!readable) return false;
    entry.readable = true;
    entry.timeAdded = std::chrono::steady_clock::now();
    return true;
}

bool CFileWatcher::IsFilesChanged() {
    if (!m_Threaded) {
        const auto now = std::chrono::steady_clock::now();
        const auto interval = std::chrono::milliseconds(m_Interval);
        for (const auto& entry : m_Entries) {
            if (!entry->readable || entry->changes != entry->reset || now - entry->timeAdded < interval)
                continue;
            FileTime time;
            if (ReadWriteTime(entry->nativePath, time) && time != entry->lastWriteTime) {
                entry->lastWriteTime = time;
                ++entry->changes;
            }
        }
    }
    bool changed = false;
    for (const auto& entry : m_Entries) changed = entry->See() || changed;  // every entry takes its count
    return changed;
}

std::vector<std::wstring> CFileWatcher::GetChangedFiles() const {
    std::vector<std::wstring> files;
    files.reserve(10);
    for (const auto& entry : m_Entries) {
        if (entry->See()) files.push_back(entry->path);
    }
    return files;
}

std::uint32_t CFileWatcher::GetChangeCount(const std::wstring& path) const {
    for (const auto& entry : m_Entries)
        if (entry->path == path) return entry->changes.load();
    return 0;
}

void CFileWatcher::ResetChanges() {
    for (const auto& entry : m_Entries) entry->reset = entry->seen;
}

void CFileWatcher::ClearWatches(bool remove) {
    for (const auto& entry : m_Entries) entry->RequestStop();
    if (!remove && m_Threaded) return;
    for (const auto& entry : m_Entries) {
        if (entry->thread.joinable()) entry->thread.join();
    }
    m_Entries.clear();
}

}  // namespace brio::misc

#include "engine/core/settings_string.h"

#include <deque>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "engine/core/log.h"

namespace brio::core {

namespace {

constexpr std::size_t InitialBuckets = 100;

// Names: the strings live in a deque (elements never move), the map indexes views of them.
struct InternPool {
    InternPool() : index(InitialBuckets) { index.max_load_factor(1.0f); }
    std::mutex mutex;
    std::deque<std::wstring> strings;
    std::unordered_map<std::wstring_view, const std::wstring*> index;
};

// Never destroyed: groups in static storage may release their strings during exit.
InternPool& GetInternPool() {
    static InternPool* pool = new InternPool;
    return *pool;
}

}  // namespace

struct CSettingsRefCountedConstString::Entry {
    std::wstring text;
    std::uint32_t count = 0;
};

namespace {

using Entry = CSettingsRefCountedConstString::Entry;

struct CountedPool {
    CountedPool() {
        for (auto& partition : partitions) partition.rehash(InitialBuckets);
    }
    std::mutex mutex;
    std::unordered_map<std::wstring_view, Entry*> partitions[CSettingsRefCountedConstString::PartitionCount];
    std::uint32_t total = 0;
    std::uint32_t live = 0;
};

CountedPool& GetCountedPool() {
    static CountedPool* pool = new CountedPool;
    return *pool;
}

unsigned int PartitionOf(std::size_t length) {
    constexpr unsigned int last = CSettingsRefCountedConstString::PartitionCount - 1;
    return length < last ? static_cast<unsigned int>(length) : last;
}

std::uint32_t Weight(const std::wstring& text) { return static_cast<std::uint32_t>(text.size() + 1); }

Entry* Acquire(std::wstring_view text) {
    CountedPool& pool = GetCountedPool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    auto& partition = pool.partitions[PartitionOf(text.size())];
    auto it = partition.find(text);
    Entry* entry;
    if (it == partition.end()) {
        entry = new Entry{std::wstring(text), 0};
        partition.emplace(std::wstring_view(entry->text), entry);
        pool.total += Weight(entry->text);
    } else {
        entry = it->second;
    }
    if (entry->count == 0) pool.live += Weight(entry->text);
    ++entry->count;
    return entry;
}

void AddReference(Entry* entry) {
    if (!entry) return;
    std::lock_guard<std::mutex> lock(GetCountedPool().mutex);
    ++entry->count;
}

void Collect(CountedPool& pool) {
    GetLog().LogFormat(Trace, "CSettingsRefCountedConstString strings gc start. bytes: %u", pool.total);
    for (auto& partition : pool.partitions) {
        for (auto it = partition.begin(); it != partition.end();) {
            Entry* entry = it->second;
            if (entry->count == 0) {
                pool.total -= Weight(entry->text);
                it = partition.erase(it);
                delete entry;
            } else {
                ++it;
            }
        }
    }
    GetLog().LogFormat(Trace, "CSettingsRefCountedConstString strings gc end. bytes: %u", pool.total);
}

void Release(Entry* entry) {
    if (!entry) return;
    CountedPool& pool = GetCountedPool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (--entry->count == 0) pool.live -= Weight(entry->text);
    const std::uint32_t total = pool.total;
    if (total > CSettingsRefCountedConstString::CollectThreshold &&
        (total - pool.live) * 100u / total > CSettingsRefCountedConstString::CollectPercent)
        Collect(pool);
}

const std::wstring& EmptyString() {
    static const std::wstring* empty = new std::wstring;
    return *empty;
}

}  // namespace

// --- CSettingsConstString ---

namespace {

const std::wstring& Intern(std::wstring_view text) {
    InternPool& pool = GetInternPool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    auto it = pool.index.find(text);
    if (it != pool.index.end()) return *it->second;
    pool.strings.emplace_back(text);
    const std::wstring& stored = pool.strings.back();
    pool.index.emplace(std::wstring_view(stored), &stored);
    return stored;
}

const std::wstring& InternedEmpty() {
    static const std::wstring* empty = &Intern(std::wstring_view());
    return *empty;
}

}  // namespace

CSettingsConstString::CSettingsConstString() : m_String(&InternedEmpty()) {}
CSettingsConstString::CSettingsConstString(const std::wstring& text) : m_String(&Intern(text)) {}
CSettingsConstString::CSettingsConstString(const wchar_t* text)
    : m_String(text ? &Intern(std::wstring_view(text)) : &InternedEmpty()) {}
CSettingsConstString::CSettingsConstString(const wchar_t* text, std::size_t length)
    : m_String(&Intern(std::wstring_view(text, length))) {}

const std::wstring& CSettingsConstString::FindOrInsert(const std::wstring& text) { return Intern(text); }

const std::wstring& CSettingsConstString::FindOrInsert(const wchar_t* text, std::size_t length) {
    return Intern(std::wstring_view(text, length));
}

// --- CSettingsRefCountedConstString ---

CSettingsRefCountedConstString::CSettingsRefCountedConstString() : m_Entry(Acquire(std::wstring_view())) {}
CSettingsRefCountedConstString::CSettingsRefCountedConstString(const std::wstring& text)
    : m_Entry(Acquire(text)) {}
CSettingsRefCountedConstString::CSettingsRefCountedConstString(const wchar_t* text, std::size_t length)
    : m_Entry(Acquire(std::wstring_view(text, length))) {}
CSettingsRefCountedConstString::CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other)
    : m_Entry(other.m_Entry) {
    AddReference(m_Entry);
}
CSettingsRefCountedConstString::CSettingsRefCountedConstString(CSettingsRefCountedConstString&& other) noexcept
    : m_Entry(other.m_Entry) {
    other.m_Entry = nullptr;
}
CSettingsRefCountedConstString::~CSettingsRefCountedConstString() { Release(m_Entry); }

CSettingsRefCountedConstString& CSettingsRefCountedConstString::operator=(const std::wstring& text) {
    Entry* acquired = Acquire(text);
    Release(m_Entry);
    m_Entry = acquired;
    return *this;
}

CSettingsRefCountedConstString& CSettingsRefCountedConstString::operator=(
    const CSettingsRefCountedConstString& other) {
    if (m_Entry == other.m_Entry) return *this;
    AddReference(other.m_Entry);
    Release(m_Entry);
    m_Entry = other.m_Entry;
    return *this;
}

CSettingsRefCountedConstString& CSettingsRefCountedConstString::operator=(
    CSettingsRefCountedConstString&& other) noexcept {
    if (this != &other) {
        Release(m_Entry);
        m_Entry = other.m_Entry;
        other.m_Entry = nullptr;
    }
    return *this;
}

const std::wstring& CSettingsRefCountedConstString::Get() const {
    return m_Entry ? m_Entry->text : EmptyString();
}

std::uint32_t CSettingsRefCountedConstString::GetRefCount() const {
    if (!m_Entry) return 0;
    std::lock_guard<std::mutex> lock(GetCountedPool().mutex);
    return m_Entry->count;
}

std::uint32_t CSettingsRefCountedConstString::GetTotalCharacters() {
    std::lock_guard<std::mutex> lock(GetCountedPool().mutex);
    return GetCountedPool().total;
}

std::uint32_t CSettingsRefCountedConstString::GetLiveCharacters() {
    std::lock_guard<std::mutex> lock(GetCountedPool().mutex);
    return GetCountedPool().live;
}

std::size_t CSettingsRefCountedConstString::GetPartitionEntryCount(unsigned int partition) {
    if (partition >= PartitionCount) return 0;
    std::lock_guard<std::mutex> lock(GetCountedPool().mutex);
    return GetCountedPool().partitions[partition].size();
}

}  // namespace brio::core

#include "engine/core/settings_string.h"

#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/word_hash.h"

namespace brio::core {

struct CSettingsRefCountedConstString::Entry {
    std::wstring text;
    std::uint32_t count = 0;
    bool queued = false;  // in the pool's list of entries that fell to zero
    std::size_t hash = 0;
};

namespace {

using Entry = CSettingsRefCountedConstString::Entry;

const std::wstring& TextOf(const std::wstring* text) {
    return *text;
}
const std::wstring& TextOf(const Entry* entry) {
    return entry->text;
}

// A multiplicative hash taking two characters a step, inline; the low bits (the index's) are folded
// from the high ones, which every bit of the text reaches.
std::size_t HashOf(std::wstring_view text) {
    static_assert(sizeof(wchar_t) * 2 == sizeof(std::uint64_t), "two characters make a step");
    std::uint64_t hash = text.size();
    const wchar_t* p = text.data();
    std::size_t left = text.size();
    for (; left >= 2; p += 2, left -= 2) {
        std::uint64_t pair;
        std::memcpy(&pair, p, sizeof(pair));
        hash = detail::MixWord(hash, pair);
    }
    if (left) hash = detail::MixWord(hash, static_cast<std::uint32_t>(*p));
    return static_cast<std::size_t>(hash);
}

// Open-addressing index (linear probing) of pooled strings, owned elsewhere, by their text; used
// slots stay under half the capacity. A removal moves later slots of its run back into the gap, so
// no run is broken and no slot is left as a marker: lookups stop at the first free slot.
template <typename Item>
class StringIndex {
public:
    explicit StringIndex(std::size_t capacity = 128) : m_Slots(capacity) {}

    Item* Find(std::wstring_view text, std::size_t hash) const {
        const std::size_t mask = m_Slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_Slots[i];
            if (!slot.item) return nullptr;
            if (slot.hash == hash && TextOf(slot.item) == text) return slot.item;
        }
    }

    /// The text must not be in the index yet.
    void Insert(Item* item, std::size_t hash) {
        if ((m_Count + 1) * 2 > m_Slots.size()) Grow();
        Place(item, hash);
        ++m_Count;
    }

    /// Removes the item (the caller frees it).
    void Remove(Item* item, std::size_t hash) {
        const std::size_t mask = m_Slots.size() - 1;
        std::size_t gap = hash & mask;
        while (m_Slots[gap].item != item) {
            if (!m_Slots[gap].item) return;
            gap = (gap + 1) & mask;
        }
        --m_Count;
        // A later slot of the run moves into the gap unless its home lies after the gap (cyclically,
        // up to the slot itself); the slot it left is the next gap.
        for (std::size_t i = (gap + 1) & mask;; i = (i + 1) & mask) {
            if (!m_Slots[i].item) break;
            const std::size_t home = m_Slots[i].hash & mask;
            const bool stays = gap <= i ? (gap < home && home <= i) : (gap < home || home <= i);
            if (stays) continue;
            m_Slots[gap] = m_Slots[i];
            gap = i;
        }
        m_Slots[gap] = Slot{};
    }

    std::size_t Size() const { return m_Count; }

private:
    struct Slot {
        std::size_t hash = 0;
        Item* item = nullptr;
    };

    void Grow() {
        std::vector<Slot> old(m_Slots.size() * 2);
        old.swap(m_Slots);
        for (const Slot& slot : old)
            if (slot.item) Place(slot.item, slot.hash);
    }

    void Place(Item* item, std::size_t hash) {
        const std::size_t mask = m_Slots.size() - 1;
        std::size_t i = hash & mask;
        while (m_Slots[i].item) i = (i + 1) & mask;
        m_Slots[i] = Slot{hash, item};
    }

    std::vector<Slot> m_Slots;
    std::size_t m_Count = 0;
};

// Names: the strings live in a deque (elements never move), the index points at them.
struct InternPool {
    std::mutex mutex;
    std::deque<std::wstring> strings;
    StringIndex<const std::wstring> index;
};

// Never destroyed: groups in static storage may release their strings during exit.
InternPool& GetInternPool() {
    static InternPool* pool = new InternPool;
    return *pool;
}

// Entries come from blocks that are never given back: freed entries wait on a list for reuse. Used
// only under the pool's lock.
class EntryStore {
public:
    Entry* Make(std::wstring_view text, std::size_t hash) {
        if (m_Free.empty()) {
            m_Blocks.emplace_back(new Slot[BlockSize]);
            for (std::size_t i = BlockSize; i-- > 0;) m_Free.push_back(&m_Blocks.back()[i]);
        }
        Slot* slot = m_Free.back();
        m_Free.pop_back();
        return new (slot->bytes) Entry{std::wstring(text), 0, false, hash};
    }
    void Free(Entry* entry) {
        entry->~Entry();
        m_Free.push_back(reinterpret_cast<Slot*>(entry));
    }

private:
    static constexpr std::size_t BlockSize = 256;
    struct Slot {
        alignas(Entry) unsigned char bytes[sizeof(Entry)];
    };
    std::vector<std::unique_ptr<Slot[]>> m_Blocks;
    std::vector<Slot*> m_Free;
};

struct CountedPool {
    std::mutex mutex;
    EntryStore entries;
    StringIndex<Entry> partitions[CSettingsRefCountedConstString::PartitionCount];
    /// Every entry whose count is zero is listed here (once); others may be too.
    std::vector<Entry*> unreferenced;
    std::uint32_t total = 0;
    std::uint32_t live = 0;
};

CountedPool& GetCountedPool() {
    static CountedPool* pool = new CountedPool;
    return *pool;
}

// Set while this thread holds the counted pool's mutex through a CSettingsValueBatch.
thread_local bool t_PoolHeld = false;

// The counted pool's lock, unless this thread's batch holds it already.
class PoolLock {
public:
    explicit PoolLock(std::mutex& mutex) : m_Mutex(t_PoolHeld ? nullptr : &mutex) {
        if (m_Mutex) m_Mutex->lock();
    }
    ~PoolLock() {
        if (m_Mutex) m_Mutex->unlock();
    }
    PoolLock(const PoolLock&) = delete;
    PoolLock& operator=(const PoolLock&) = delete;

private:
    std::mutex* m_Mutex;
};

unsigned int PartitionOf(std::size_t length) {
    constexpr unsigned int last = CSettingsRefCountedConstString::PartitionCount - 1;
    return length < last ? static_cast<unsigned int>(length) : last;
}

std::uint32_t Weight(const std::wstring& text) {
    return static_cast<std::uint32_t>(text.size() + 1);
}

Entry* Acquire(std::wstring_view text) {
    CountedPool& pool = GetCountedPool();
    PoolLock lock(pool.mutex);
    const std::size_t hash = HashOf(text);
    auto& partition = pool.partitions[PartitionOf(text.size())];
    Entry* entry = partition.Find(text, hash);
    if (!entry) {
        entry = pool.entries.Make(text, hash);
        partition.Insert(entry, hash);
        pool.total += Weight(entry->text);
    }
    if (entry->count == 0) pool.live += Weight(entry->text);
    ++entry->count;
    return entry;
}

void AddReference(Entry* entry) {
    if (!entry) return;
    PoolLock lock(GetCountedPool().mutex);
    ++entry->count;
}

void Collect(CountedPool& pool) {
    GetLog().LogFormat(Trace, "CSettingsRefCountedConstString strings gc start. bytes: %u", pool.total);
    for (Entry* entry : pool.unreferenced) {
        entry->queued = false;
        if (entry->count != 0) continue;
        pool.total -= Weight(entry->text);
        pool.partitions[PartitionOf(entry->text.size())].Remove(entry, entry->hash);
        pool.entries.Free(entry);
    }
    pool.unreferenced.clear();
    GetLog().LogFormat(Trace, "CSettingsRefCountedConstString strings gc end. bytes: %u", pool.total);
}

// Under the pool's lock.
void ReleaseHeld(CountedPool& pool, Entry* entry) {
    if (--entry->count != 0) return;
    pool.live -= Weight(entry->text);
    if (!entry->queued) {
        entry->queued = true;
        pool.unreferenced.push_back(entry);
    }
    // More than CollectPercent percent unreferenced, in whole percent, without a division. Only a
    // reference given up to zero raises that share (a collection leaves none), so it is tested here.
    const std::uint64_t total = pool.total;
    if (total > CSettingsRefCountedConstString::CollectThreshold &&
        (total - pool.live) * 100u >= (CSettingsRefCountedConstString::CollectPercent + 1u) * total)
        Collect(pool);
}

void Release(Entry* entry) {
    if (!entry) return;
    CountedPool& pool = GetCountedPool();
    PoolLock lock(pool.mutex);
    ReleaseHeld(pool, entry);
}

const std::wstring& EmptyString() {
    static const std::wstring* empty = new std::wstring;
    return *empty;
}

}  // namespace

// --- CSettingsValueBatch ---

CSettingsValueBatch::CSettingsValueBatch() : m_Owner(!t_PoolHeld) {
    if (!m_Owner) return;
    GetCountedPool().mutex.lock();
    t_PoolHeld = true;
}

CSettingsValueBatch::~CSettingsValueBatch() {
    if (!m_Owner) return;
    t_PoolHeld = false;
    GetCountedPool().mutex.unlock();
}

void CSettingsValueBatch::Pause() {
    if (!m_Owner) return;
    std::mutex& mutex = GetCountedPool().mutex;
    t_PoolHeld = false;
    mutex.unlock();
    mutex.lock();
    t_PoolHeld = true;
}

// --- CSettingsConstString ---

namespace {

const std::wstring& Intern(std::wstring_view text) {
    InternPool& pool = GetInternPool();
    std::lock_guard<std::mutex> internLock(pool.mutex);
    const std::size_t hash = HashOf(text);
    if (const std::wstring* found = pool.index.Find(text, hash)) return *found;
    pool.strings.emplace_back(text);
    const std::wstring& stored = pool.strings.back();
    pool.index.Insert(&stored, hash);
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

const std::wstring& CSettingsConstString::FindOrInsert(const std::wstring& text) {
    return Intern(text);
}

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
CSettingsRefCountedConstString::CSettingsRefCountedConstString(
    CSettingsRefCountedConstString&& other) noexcept
    : m_Entry(other.m_Entry) {
    other.m_Entry = nullptr;
}
void CSettingsRefCountedConstString::ReleaseEntry(Entry* entry) {
    Release(entry);
}

void CSettingsRefCountedConstString::ReleaseEach(CSettingsRefCountedConstString* first, std::size_t count,
                                                 std::size_t stride) {
    if (count == 0) return;
    CountedPool& pool = GetCountedPool();
    PoolLock lock(pool.mutex);
    char* at = reinterpret_cast<char*>(first);
    for (std::size_t i = 0; i < count; ++i, at += stride) {
        auto* handle = reinterpret_cast<CSettingsRefCountedConstString*>(at);
        if (Entry* entry = handle->m_Entry) {
            handle->m_Entry = nullptr;
            ReleaseHeld(pool, entry);
        }
    }
}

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
    PoolLock lock(GetCountedPool().mutex);
    return m_Entry->count;
}

std::uint32_t CSettingsRefCountedConstString::GetTotalCharacters() {
    PoolLock lock(GetCountedPool().mutex);
    return GetCountedPool().total;
}

std::uint32_t CSettingsRefCountedConstString::GetLiveCharacters() {
    PoolLock lock(GetCountedPool().mutex);
    return GetCountedPool().live;
}

std::size_t CSettingsRefCountedConstString::GetPartitionEntryCount(unsigned int partition) {
    if (partition >= PartitionCount) return 0;
    PoolLock lock(GetCountedPool().mutex);
    return GetCountedPool().partitions[partition].Size();
}

}  // namespace brio::core

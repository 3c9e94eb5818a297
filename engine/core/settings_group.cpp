#include "engine/core/settings_group.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TARN_ARENA_POISON(memory, bytes) ASAN_POISON_MEMORY_REGION(memory, bytes)
#define TARN_ARENA_UNPOISON(memory, bytes) ASAN_UNPOISON_MEMORY_REGION(memory, bytes)
#else
#define TARN_ARENA_POISON(memory, bytes) ((void)(memory), (void)(bytes))
#define TARN_ARENA_UNPOISON(memory, bytes) ((void)(memory), (void)(bytes))
#endif

#include "engine/base/geometry.h"
#include "engine/base/number_text.h"
#include "engine/base/rect.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/base/color.h"

namespace brio::core {

namespace {

// Room a group's child list gets with its first child from the XML reader (a parent often has a few).
constexpr std::size_t FirstChildRoom = 4;

// Bytes from the start of the next group to go fetched ahead while a tree is destroyed.
constexpr std::size_t PrefetchedGroupBytes = 512;
constexpr std::size_t CacheLineBytes = 64;

// Groups destroyed between two pauses of a destruction's hold on the value pool.
constexpr std::size_t GroupsPerBatchPause = 1024;

const std::wstring& EmptyText() {
    static const std::wstring* empty = new std::wstring;
    return *empty;
}

bool SameText(const std::wstring& a, std::uint32_t aLength, const std::wstring& b) {
    return aLength == b.size() && a == b;
}

// Converts the whole text, or reports false (no blanks, no trailing characters, no nan or inf);
// numbers beyond the type's range saturate.
template <typename T>
bool ParseNumber(const std::wstring& text, T& out) {
    return misc::ParseWholeNumber(text, out);
}

}  // namespace

namespace detail {

// Memory is handed out by bumping a pointer and never reused; the blocks go together with the last
// count. Only the parse's thread takes memory, and only until the parse ends; from then on the
// block list is fixed, so any thread may ask whether a list's memory lies in it. Freed pieces are
// poisoned in sanitizer builds, so a use after destruction is still reported.
class CSettingsArena {
public:
    CSettingsArena() = default;
    CSettingsArena(const CSettingsArena&) = delete;
    CSettingsArena& operator=(const CSettingsArena&) = delete;
    ~CSettingsArena() {
        for (const Block& block : m_Blocks) {
            TARN_ARENA_UNPOISON(block.begin, block.size);
            ::operator delete(block.begin);
        }
    }

    bool IsOpen() const { return m_Open; }

    void* Take(std::size_t bytes) {
        bytes = (bytes + Alignment - 1) & ~(Alignment - 1);
        if (bytes > static_cast<std::size_t>(m_End - m_Next)) Grow(bytes);
        char* memory = m_Next;
        m_Next += bytes;
        TARN_ARENA_UNPOISON(memory, bytes);
        return memory;
    }

    /// Newest blocks first: they are the largest, and a tree is destroyed from its last children on.
    bool Owns(const void* memory) const {
        const auto at = reinterpret_cast<std::uintptr_t>(memory);
        for (auto block = m_Blocks.rbegin(); block != m_Blocks.rend(); ++block) {
            const auto begin = reinterpret_cast<std::uintptr_t>(block->begin);
            if (at >= begin && at - begin < block->size) return true;
        }
        return false;
    }

    void Give(void* memory, std::size_t bytes) {
        TARN_ARENA_POISON(memory, (bytes + Alignment - 1) & ~(Alignment - 1));
    }

    /// Counts the parse's groups without atomic steps; the total joins the shared count at the end.
    void Close() {
        m_Users.fetch_add(m_ParseUsers, std::memory_order_relaxed);
        m_ParseUsers = 0;
        m_Open = false;
        Leave();
    }
    void Enter() { ++m_ParseUsers; }
    void Leave() {
        if (m_Open)
            --m_ParseUsers;  // only the parse's thread reaches its groups before the parse ends
        else if (m_Users.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    static constexpr std::size_t Alignment = alignof(std::max_align_t);
    static constexpr std::size_t FirstBlockBytes = 64 * 1024;
    static constexpr std::size_t LargestBlockBytes = 4 * 1024 * 1024;

    struct Block {
        char* begin;
        std::size_t size;
    };

    void Grow(std::size_t bytes) {
        const std::size_t size = std::max(m_NextBlockBytes, bytes);
        m_NextBlockBytes = std::min(m_NextBlockBytes * 2, LargestBlockBytes);
        m_Blocks.reserve(m_Blocks.size() + 1);
        char* begin = static_cast<char*>(::operator new(size));
        TARN_ARENA_POISON(begin, size);
        m_Blocks.push_back(Block{begin, size});
        m_Next = begin;
        m_End = begin + size;
    }

    std::atomic<std::size_t> m_Users{1};
    std::size_t m_ParseUsers = 0;
    bool m_Open = true;
    std::vector<Block> m_Blocks;
    std::size_t m_NextBlockBytes = FirstBlockBytes;
    char* m_Next = nullptr;
    char* m_End = nullptr;
};

void* ArenaAllocate(CSettingsArena* arena, std::size_t bytes) {
    if (arena && arena->IsOpen()) return arena->Take(bytes);
    return ::operator new(bytes);
}

void ArenaDeallocate(CSettingsArena* arena, void* memory, std::size_t bytes) {
    if (arena && arena->Owns(memory))
        arena->Give(memory, bytes);
    else
        ::operator delete(memory);
}

CSettingsArena* OpenArena() {
    return new CSettingsArena;
}

void CloseArena(CSettingsArena* arena) {
    arena->Close();
}

namespace {

// Allocator of a group's shared count: each one holds a count on the arena.
template <typename T>
class GroupAllocator {
public:
    using value_type = T;

    explicit GroupAllocator(CSettingsArena* arena) : m_Arena(arena) {}
    template <typename U>
    GroupAllocator(const GroupAllocator<U>& other) : m_Arena(other.GetArena()) {}

    T* allocate(std::size_t n) {
        void* memory = m_Arena->Take(n * sizeof(T));
        m_Arena->Enter();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t n) {
        m_Arena->Give(memory, n * sizeof(T));
        m_Arena->Leave();
    }
    CSettingsArena* GetArena() const { return m_Arena; }

    template <typename U>
    bool operator==(const GroupAllocator<U>& other) const {
        return m_Arena == other.GetArena();
    }
    template <typename U>
    bool operator!=(const GroupAllocator<U>& other) const {
        return m_Arena != other.GetArena();
    }

private:
    CSettingsArena* m_Arena;
};

// Destroys a group in place; its memory goes with the arena.
struct ArenaGroupDeleter {
    CSettingsArena* arena;
    void operator()(CSettingsGroup* group) const {
        group->~CSettingsGroup();
        arena->Give(group, sizeof(CSettingsGroup));
    }
};

}  // namespace

boost::shared_ptr<CSettingsGroup> MakeArenaGroup(const CSettingsConstString& name, CSettingsArena* arena) {
    // Not allocate_shared: its result is a copy of a first pointer, two atomic steps more per group.
    auto* group = new (arena->Take(sizeof(CSettingsGroup))) CSettingsGroup(name, arena);
    return boost::shared_ptr<CSettingsGroup>(group, ArenaGroupDeleter{arena}, GroupAllocator<char>(arena));
}

}  // namespace detail

// Trees built by scripts may be chains of any depth: no walk over a tree recurses, so none can
// overflow the stack. Searches keep their own stack of positions; destruction and copying keep lists.

CSettingsGroup::~CSettingsGroup() {
    ReleaseValues();
    if (m_Children.empty() && m_NamedIndex.empty()) return;
    // Children held elsewhere outlive this group: they must not point back at it. Children this group
    // holds the last references to are emptied before they go, one level at a time. A child waits
    // with the group that listed it, and its back pointer is looked at only when it turns out to stay:
    // the groups that go are touched once each.
    struct Pending {
        Ptr child;
        const CSettingsGroup* parent;  // null for a named-index reference
    };
    std::vector<Pending> pending;
    auto take = [&pending](CSettingsGroup& group) {
        for (Ptr& child : group.m_Children) pending.push_back(Pending{std::move(child), &group});
        for (NamedEntry& entry : group.m_NamedIndex)
            pending.push_back(Pending{std::move(entry.ref), nullptr});
        group.m_Children.clear();
        group.m_NamedIndex.clear();
    };
    // The values of the groups going release their references under one hold of the pool.
    CSettingsValueBatch batch;
    pending.reserve(m_Children.size() + m_NamedIndex.size() + FirstChildRoom);
    take(*this);
    for (std::size_t released = 1; !pending.empty(); ++released) {
        Pending last = std::move(pending.back());
        pending.pop_back();
        // The next group to go, while this one goes: in a parse's arena its count and its lists
        // follow it.
        if (!pending.empty()) {
            const char* next = reinterpret_cast<const char*>(pending.back().child.get());
            for (std::size_t line = 0; line < PrefetchedGroupBytes; line += CacheLineBytes)
                __builtin_prefetch(next + line);
        }
        if (last.child) {
            if (last.child.use_count() == 1)
                take(*last.child);
            else if (last.parent && last.child->m_Parent == last.parent)
                last.child->m_Parent = nullptr;
        }
        if (released % GroupsPerBatchPause == 0) batch.Pause();
    }
}

void CSettingsGroup::ReleaseValues() {
    if (!m_Attributes.empty())
        CSettingsRefCountedConstString::ReleaseEach(&m_Attributes.front().value, m_Attributes.size(),
                                                    sizeof(Attribute));
}

const CSettingsGroup& CSettingsGroup::GetEmptyGroup() {
    static const CSettingsGroup* empty = new CSettingsGroup;
    return *empty;
}

const CSettingsGroup::Attribute* CSettingsGroup::FindAttribute(const std::wstring& name) const {
    for (const Attribute& attribute : m_Attributes)
        if (SameText(attribute.name.Get(), attribute.length, name)) return &attribute;
    return nullptr;
}

const std::wstring& CSettingsGroup::GetAttribute(unsigned int index) const {
    return index < m_Attributes.size() ? m_Attributes[index].name.Get() : EmptyText();
}

const std::wstring& CSettingsGroup::GetValue(const std::wstring& name) const {
    const Attribute* attribute = FindAttribute(name);
    return attribute ? attribute->value.Get() : EmptyText();
}

unsigned int CSettingsGroup::EnumChildren(const std::wstring& name) const {
    if (name.empty()) return static_cast<unsigned int>(m_Children.size());
    unsigned int count = 0;
    for (const Ptr& child : m_Children)
        if (child->GetId() == name) ++count;
    return count;
}

CSettingsGroup* CSettingsGroup::GetFirstChildRef() const {
    return m_Children.empty() ? nullptr : m_Children.front().get();
}

const CSettingsGroup& CSettingsGroup::GetFirstChild() const {
    const CSettingsGroup* child = GetFirstChildRef();
    return child ? *child : GetEmptyGroup();
}

CSettingsGroup* CSettingsGroup::GetNextSiblingRef() const {
    if (GetId().empty() || !m_Parent) return nullptr;
    const ChildList& siblings = m_Parent->m_Children;
    std::size_t index = m_IndexHint;
    if (index >= siblings.size() || siblings[index].get() != this) {
        index = 0;
        while (index < siblings.size() && siblings[index].get() != this) ++index;
        if (index == siblings.size()) return nullptr;
        m_IndexHint = index;
    }
    if (index + 1 >= siblings.size()) return nullptr;
    CSettingsGroup* next = siblings[index + 1].get();
    next->m_IndexHint = index + 1;
    return next;
}

const CSettingsGroup& CSettingsGroup::GetNextSibling() const {
    const CSettingsGroup* next = GetNextSiblingRef();
    return next ? *next : GetEmptyGroup();
}

namespace {

// Pre-order search: a child is tested before its own subtree, which is searched before the next
// child. The stack holds a position in each list on the way down.
template <typename Matches>
CSettingsGroup* SearchChildren(const CSettingsGroup& top, bool recursive, Matches matches) {
    std::vector<std::pair<const CSettingsGroup::ChildList*, std::size_t>> stack{{&top.GetChildren(), 0}};
    while (!stack.empty()) {
        auto& [children, index] = stack.back();
        if (index == children->size()) {
            stack.pop_back();
            continue;
        }
        CSettingsGroup* child = (*children)[index++].get();
        if (matches(*child)) return child;
        if (recursive && !child->GetChildren().empty()) stack.push_back({&child->GetChildren(), 0});
    }
    return nullptr;
}

}  // namespace

CSettingsGroup* CSettingsGroup::GetChildRef(const std::wstring& name, bool recursive) const {
    return SearchChildren(*this, recursive,
                          [&name](const CSettingsGroup& child) { return child.GetId() == name; });
}

const CSettingsGroup& CSettingsGroup::GetChild(const std::wstring& name, bool recursive) const {
    const CSettingsGroup* child = GetChildRef(name, recursive);
    return child ? *child : GetEmptyGroup();
}

CSettingsGroup* CSettingsGroup::GetChildByAttributeRef(const std::wstring& name,
                                                       const std::wstring& attributeName,
                                                       const std::wstring& attributeValue,
                                                       bool recursive) const {
    return SearchChildren(*this, recursive, [&](const CSettingsGroup& child) {
        if (child.GetId() != name) return false;
        const Attribute* attribute = child.FindAttribute(attributeName);
        return attribute && attribute->value.Get() == attributeValue;
    });
}

const CSettingsGroup& CSettingsGroup::GetChildByAttribute(const std::wstring& name,
                                                          const std::wstring& attributeName,
                                                          const std::wstring& attributeValue,
                                                          bool recursive) const {
    const CSettingsGroup* child = GetChildByAttributeRef(name, attributeName, attributeValue, recursive);
    return child ? *child : GetEmptyGroup();
}

CSettingsGroup* CSettingsGroup::GetNamedChildRef(const std::wstring& indexName, bool recursive) const {
    // Pre-order over the named indexes, as the child search.
    std::vector<std::pair<const std::vector<NamedEntry>*, std::size_t>> stack{{&m_NamedIndex, 0}};
    while (!stack.empty()) {
        auto& [entries, index] = stack.back();
        if (index == entries->size()) {
            stack.pop_back();
            continue;
        }
        const NamedEntry& entry = (*entries)[index++];
        if (SameText(entry.name.Get(), entry.length, indexName)) return entry.child;
        if (recursive && !entry.child->m_Children.empty()) stack.push_back({&entry.child->m_NamedIndex, 0});
    }
    return nullptr;
}

const CSettingsGroup& CSettingsGroup::GetNamedChild(const std::wstring& indexName, bool recursive) const {
    const CSettingsGroup* child = GetNamedChildRef(indexName, recursive);
    return child ? *child : GetEmptyGroup();
}

void CSettingsGroup::AddChild(const Ptr& child, const std::wstring& indexName) {
    if (!child || child.get() == this) return;
    child->m_Parent = this;
    child->m_IndexHint = m_Children.size();
    m_Children.push_back(child);
    if (!indexName.empty()) {
        CSettingsConstString name(indexName);
        m_NamedIndex.push_back(
            NamedEntry{name, static_cast<std::uint32_t>(indexName.size()), child.get(), child});
    }
}

void CSettingsGroup::AppendChild(Ptr&& child) {
    if (!child || child.get() == this) return;
    child->m_Parent = this;
    child->m_IndexHint = m_Children.size();
    if (m_Children.empty()) m_Children.reserve(FirstChildRoom);
    m_Children.push_back(std::move(child));
}

void CSettingsGroup::RemoveChild(const CSettingsGroup& child) {
    auto it = m_Children.begin();
    while (it != m_Children.end() && it->get() != &child) ++it;
    if (it == m_Children.end()) return;
    for (auto named = m_NamedIndex.begin(); named != m_NamedIndex.end(); ++named) {
        if (named->child == &child) {
            m_NamedIndex.erase(named);
            break;
        }
    }
    Ptr keep = *it;  // the list may hold the last reference
    keep->m_Parent = nullptr;
    m_Children.erase(it);
}

void CSettingsGroup::AddAttribute(std::wstring_view name, std::wstring_view value) {
    m_Attributes.push_back(Attribute{CSettingsConstString(name.data(), name.size()),
                                     static_cast<std::uint32_t>(name.size()),
                                     CSettingsRefCountedConstString(value.data(), value.size())});
}

void CSettingsGroup::AddAttribute(const CSettingsConstString& name, std::wstring_view value) {
    m_Attributes.push_back(Attribute{name, static_cast<std::uint32_t>(name.Get().size()),
                                     CSettingsRefCountedConstString(value.data(), value.size())});
}

void CSettingsGroup::AddAttribute(const CSettingsConstString& name,
                                  const CSettingsRefCountedConstString& value) {
    m_Attributes.push_back(Attribute{name, static_cast<std::uint32_t>(name.Get().size()), value});
}

void CSettingsGroup::AddAttribute(const CSettingsConstString& name, CSettingsRefCountedConstString&& value) {
    m_Attributes.push_back(Attribute{name, static_cast<std::uint32_t>(name.Get().size()), std::move(value)});
}

void CSettingsGroup::AddAttribute(const std::wstring& name, const std::wstring& value) {
    AddAttribute(std::wstring_view(name), std::wstring_view(value));
}

void CSettingsGroup::AddAttribute(const wchar_t* name, const wchar_t* value) {
    AddAttribute(name ? std::wstring_view(name) : std::wstring_view(),
                 value ? std::wstring_view(value) : std::wstring_view());
}

void CSettingsGroup::CopyTo(CSettingsGroup& target) const {
    if (&target == this) return;
    // The whole copy is built in detached groups first and attached at the end, so a target inside
    // the source's subtree is copied as it was; a list of pending pairs takes the place of recursion.
    // The index name of a child: that of its first named-index entry in the group, else empty.
    auto indexNameOf = [](const CSettingsGroup& group, const CSettingsGroup* child) {
        for (const NamedEntry& entry : group.m_NamedIndex)
            if (entry.child == child) return entry.name.Get();
        return std::wstring();
    };
    CSettingsGroup staging;
    std::vector<std::pair<const CSettingsGroup*, CSettingsGroup*>> pending{{this, &staging}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        for (const Ptr& child : from->m_Children) {
            Ptr copy(new CSettingsGroup(child->m_Name));
            copy->m_Attributes = child->m_Attributes;
            to->AddChild(copy, indexNameOf(*from, child.get()));
            pending.push_back({child.get(), copy.get()});
        }
    }
    target.m_Name = m_Name;
    for (const Ptr& child : staging.m_Children) target.AddChild(child, indexNameOf(staging, child.get()));
    target.m_Attributes = m_Attributes;
}

void CSettingsGroup::LogBadNumber(const std::wstring& name, const std::wstring& value) const {
    GetLog().LogFormat(Warning, "CSettingsGroup: value \"%s\" of attribute %s in group %s is not a number",
                       misc::ToNarrowString(value).c_str(), misc::ToNarrowString(name).c_str(),
                       misc::ToNarrowString(GetId()).c_str());
}

float CSettingsGroup::GetFloatValue(const std::wstring& name) const {
    float result = 0.0f;
    ReadValue(name, result);
    return result;
}

int CSettingsGroup::GetIntValue(const std::wstring& name) const {
    int result = 0;
    ReadValue(name, result);
    return result;
}

std::string CSettingsGroup::GetNarrowValue(const std::wstring& name) const {
    const Attribute* attribute = FindAttribute(name);
    return attribute ? misc::ToNarrowString(attribute->value.Get()) : std::string();
}

void CSettingsGroup::ReadNarrowValue(const std::wstring& name, std::string& out) const {
    if (const Attribute* attribute = FindAttribute(name)) out = misc::ToNarrowString(attribute->value.Get());
}

template <>
void CSettingsGroup::ReadValue<std::wstring>(const std::wstring& name, std::wstring& out) const {
    if (const Attribute* attribute = FindAttribute(name)) out = attribute->value.Get();
}

namespace {

template <typename T>
bool ReadNumber(const std::wstring& text, T& out) {
    if (text.empty()) {
        out = 0;
        return true;
    }
    T value;
    if (!ParseNumber(text, value)) return false;
    out = value;
    return true;
}

}  // namespace

template <>
void CSettingsGroup::ReadValue<float>(const std::wstring& name, float& out) const {
    if (const Attribute* attribute = FindAttribute(name))
        if (!ReadNumber(attribute->value.Get(), out)) LogBadNumber(name, attribute->value.Get());
}

template <>
void CSettingsGroup::ReadValue<int>(const std::wstring& name, int& out) const {
    if (const Attribute* attribute = FindAttribute(name))
        if (!ReadNumber(attribute->value.Get(), out)) LogBadNumber(name, attribute->value.Get());
}

template <>
void CSettingsGroup::ReadValue<unsigned int>(const std::wstring& name, unsigned int& out) const {
    if (const Attribute* attribute = FindAttribute(name))
        if (!ReadNumber(attribute->value.Get(), out)) LogBadNumber(name, attribute->value.Get());
}

template <>
void CSettingsGroup::ReadValue<bool>(const std::wstring& name, bool& out) const {
    if (const Attribute* attribute = FindAttribute(name)) out = attribute->value.Get() == L"true";
}

template <>
void CSettingsGroup::ReadValue<graphics::Color>(const std::wstring& name, graphics::Color& out) const {
    if (const Attribute* attribute = FindAttribute(name))
        out = graphics::StringToColor(attribute->value.Get());
}

template <>
void CSettingsGroup::ReadValue<misc::Rect<int>>(const std::wstring& name, misc::Rect<int>& out) const {
    if (const Attribute* attribute = FindAttribute(name)) out = misc::StringToIntRect(attribute->value.Get());
}

}  // namespace brio::core

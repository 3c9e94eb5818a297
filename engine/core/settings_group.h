// Node of the settings tree that every configuration, property, save and level file is read into:
// an interned name, an ordered list of named string attributes (names may repeat) and an ordered list
// of child groups, some of them also indexed under a second name. Lookups never fail loudly: a miss
// gives the shared empty group (null for the ...Ref forms) or an empty string.
#pragma once

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/tracked_object.h"
#include "engine/core/settings_string.h"

namespace brio::graphics {
struct Color;
}
namespace brio::misc {
template <typename T>
class Rect;
}

namespace brio::core {

namespace detail {

/// Blocks a parse takes its groups and their lists from, released at once when the last of its
/// groups is gone (each group allocated there holds a count, the parse one until it ends).
class CSettingsArena;
void* ArenaAllocate(CSettingsArena* arena, std::size_t bytes);
void ArenaDeallocate(CSettingsArena* arena, void* memory, std::size_t bytes);
/// A new arena, open for its parse (holding the parse's count).
CSettingsArena* OpenArena();
/// Ends the parse: later list growth goes to the heap, and the parse's count is given up.
void CloseArena(CSettingsArena* arena);

/// Allocator of a group's lists: the arena's blocks while its parse runs, else the heap. Copies of a
/// list are the heap's; a list keeps its own allocator when assigned or swapped.
template <typename T>
class SettingsListAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::false_type;
    using propagate_on_container_swap = std::false_type;
    using is_always_equal = std::false_type;

    SettingsListAllocator() = default;
    explicit SettingsListAllocator(CSettingsArena* arena) : m_Arena(arena) {}
    template <typename U>
    SettingsListAllocator(const SettingsListAllocator<U>& other) : m_Arena(other.GetArena()) {}

    T* allocate(std::size_t n) { return static_cast<T*>(ArenaAllocate(m_Arena, n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) { ArenaDeallocate(m_Arena, memory, n * sizeof(T)); }
    SettingsListAllocator select_on_container_copy_construction() const { return SettingsListAllocator(); }
    CSettingsArena* GetArena() const { return m_Arena; }

    template <typename U>
    bool operator==(const SettingsListAllocator<U>& other) const {
        return m_Arena == other.GetArena();
    }
    template <typename U>
    bool operator!=(const SettingsListAllocator<U>& other) const {
        return m_Arena != other.GetArena();
    }

private:
    CSettingsArena* m_Arena = nullptr;
};

}  // namespace detail

class CSettingsGroup;
namespace detail {
/// A group and its count in the open arena; its lists start there too.
boost::shared_ptr<CSettingsGroup> MakeArenaGroup(const CSettingsConstString& name, CSettingsArena* arena);
}  // namespace detail

/// Tracked: handles to a group learn that it was destroyed with its tree or its parent.
class CSettingsGroup : public misc::CTrackedObject, private boost::noncopyable {
public:
    using Ptr = boost::shared_ptr<CSettingsGroup>;
    using ChildList = std::vector<Ptr, detail::SettingsListAllocator<Ptr>>;

    CSettingsGroup() = default;
    explicit CSettingsGroup(const CSettingsConstString& name) : m_Name(name) {}
    explicit CSettingsGroup(const std::wstring& name) : m_Name(name) {}
    explicit CSettingsGroup(const wchar_t* name) : m_Name(name) {}
    /// For the XML reader: a group whose lists start in its parse's arena.
    CSettingsGroup(const CSettingsConstString& name, detail::CSettingsArena* arena)
        : m_Name(name),
          m_Children(ChildList::allocator_type(arena)),
          m_Attributes(AttributeList::allocator_type(arena)) {}
    ~CSettingsGroup();

    /// The shared empty group every reference-returning lookup gives on a miss; never modify it.
    static const CSettingsGroup& GetEmptyGroup();

    // Inspection.
    const std::wstring& GetId() const { return m_Name.Get(); }
    /// Number of attribute entries, duplicates counted.
    unsigned int EnumAttributes() const { return static_cast<unsigned int>(m_Attributes.size()); }
    /// Name of the attribute entry at index in insertion order; empty when the index is out of range.
    const std::wstring& GetAttribute(unsigned int index) const;
    bool IsValue(const std::wstring& name) const { return FindAttribute(name) != nullptr; }
    /// Value of the first entry of that name; empty when there is none.
    const std::wstring& GetValue(const std::wstring& name) const;
    /// All direct children for an empty name, else the direct children of that name.
    unsigned int EnumChildren(const std::wstring& name = std::wstring()) const;
    const ChildList& GetChildren() const { return m_Children; }
    CSettingsGroup* GetParent() const { return m_Parent; }

    CSettingsGroup* GetFirstChildRef() const;
    const CSettingsGroup& GetFirstChild() const;
    /// Null for the last child, for a group without parent and for a group with an empty name.
    CSettingsGroup* GetNextSiblingRef() const;
    const CSettingsGroup& GetNextSibling() const;
    /// First child of that name; with recursive set, searched depth-first in pre-order.
    CSettingsGroup* GetChildRef(const std::wstring& name, bool recursive = false) const;
    const CSettingsGroup& GetChild(const std::wstring& name, bool recursive = false) const;
    /// First child of that name whose first attribute attributeName has exactly attributeValue.
    CSettingsGroup* GetChildByAttributeRef(const std::wstring& name, const std::wstring& attributeName,
                                           const std::wstring& attributeValue, bool recursive = false) const;
    const CSettingsGroup& GetChildByAttribute(const std::wstring& name, const std::wstring& attributeName,
                                              const std::wstring& attributeValue,
                                              bool recursive = false) const;
    /// First child registered under that index name (by AddChild or a named_object element).
    CSettingsGroup* GetNamedChildRef(const std::wstring& indexName, bool recursive = false) const;
    const CSettingsGroup& GetNamedChild(const std::wstring& indexName, bool recursive = false) const;

    // Changes.
    /// Makes this group the child's parent; a non-empty index name also registers it for GetNamedChild.
    void AddChild(const Ptr& child, const std::wstring& indexName = std::wstring());
    /// Removes this very group from the children (by identity); nothing happens when it is not one.
    void RemoveChild(const CSettingsGroup& child);
    /// Appends an entry; an earlier entry of the same name stays the one lookups find.
    void AddAttribute(const std::wstring& name, const std::wstring& value);
    void AddAttribute(const wchar_t* name, const wchar_t* value);
    void AddAttribute(std::wstring_view name, std::wstring_view value);
    /// Deep copy into target: its name becomes this name, copies of the children are appended to its
    /// own, and its attributes are replaced by this group's.
    void CopyTo(CSettingsGroup& target) const;

    // Value readers. A text that is not entirely a number is logged on the "core" channel and read
    // as 0 by the Get forms; the ReadValue forms then leave the output unchanged.
    std::wstring GetValueCopy(const std::wstring& name) const { return GetValue(name); }
    float GetFloatValue(const std::wstring& name) const;
    int GetIntValue(const std::wstring& name) const;
    /// The value in the ANSI code page.
    std::string GetNarrowValue(const std::wstring& name) const;
    /// Missing attribute: out unchanged. Empty value: out = 0 / false / empty / all zero. Otherwise
    /// the value converted (bool: exactly "true"; Color: the colour text form; Rect<int>: "%i %i %i %i").
    template <typename T>
    void ReadValue(const std::wstring& name, T& out) const;
    void ReadNarrowValue(const std::wstring& name, std::string& out) const;

private:
    friend class CSettings;

    struct Attribute {
        CSettingsConstString name;
        std::uint32_t length;
        CSettingsRefCountedConstString value;
    };
    struct NamedEntry {
        CSettingsConstString name;
        std::uint32_t length;
        CSettingsGroup* child;
        Ptr ref;
    };

    using AttributeList = std::vector<Attribute, detail::SettingsListAllocator<Attribute>>;

    const Attribute* FindAttribute(const std::wstring& name) const;
    /// For the XML reader, which interns each distinct name once per document.
    void AddAttribute(const CSettingsConstString& name, std::wstring_view value);
    void AddAttribute(const CSettingsConstString& name, const CSettingsRefCountedConstString& value);
    void AddAttribute(const CSettingsConstString& name, CSettingsRefCountedConstString&& value);
    void ReserveAttributes(std::size_t count) { m_Attributes.reserve(count); }
    /// AddChild without an index name, taking the reference over.
    void AppendChild(Ptr&& child);
    void LogBadNumber(const std::wstring& name, const std::wstring& value) const;
    /// Gives up the attributes' values at once (the entries stay, empty).
    void ReleaseValues();

    CSettingsConstString m_Name;
    CSettingsGroup* m_Parent = nullptr;
    ChildList m_Children;
    std::vector<NamedEntry> m_NamedIndex;
    AttributeList m_Attributes;
    /// Position in the parent's child list when last seen there; checked before use.
    mutable std::size_t m_IndexHint = 0;
};

template <>
void CSettingsGroup::ReadValue<std::wstring>(const std::wstring& name, std::wstring& out) const;
template <>
void CSettingsGroup::ReadValue<float>(const std::wstring& name, float& out) const;
template <>
void CSettingsGroup::ReadValue<int>(const std::wstring& name, int& out) const;
template <>
void CSettingsGroup::ReadValue<unsigned int>(const std::wstring& name, unsigned int& out) const;
template <>
void CSettingsGroup::ReadValue<bool>(const std::wstring& name, bool& out) const;
template <>
void CSettingsGroup::ReadValue<graphics::Color>(const std::wstring& name, graphics::Color& out) const;
template <>
void CSettingsGroup::ReadValue<misc::Rect<int>>(const std::wstring& name, misc::Rect<int>& out) const;

}  // namespace brio::core

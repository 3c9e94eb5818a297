// Forward cursors over an engine list for scripts, which walk it with IsEnd, Get and Next:
//     for (auto it = widget.GetWidgets(); !it.IsEnd(); it.Next()) Use(it.Get());
// CGenericIterator gives the elements for change, CConstGenericIterator read-only. An iterator made
// from no list is at its end at once, and so is one whose element an edit of the list removed.
#pragma once

#include <iterator>

namespace brio::misc {

namespace detail {

/// The cursor both iterators share; ListT may be a const list.
template <class ListT, class Position>
class CListCursor {
public:
    using Element = typename std::iterator_traits<Position>::value_type;

    CListCursor() = default;
    explicit CListCursor(ListT& list) : m_List(&list), m_Current(list.begin()) {}

    /// True without a list, past the last element, or once an edit of the list took the position
    /// away (the cursor then has no list).
    bool IsEnd() const { return !Placed() || m_Current == m_List->end(); }
    /// Moves to the next element; at the end it moves to the first one again (a list is a ring through
    /// its end). Nothing without a list.
    void Next() {
        if (!Placed()) return;
        if (m_Current == m_List->end())
            m_Current = m_List->begin();
        else
            ++m_Current;
    }

protected:
    /// An empty element for a Get at the end; cleared before every such Get.
    static Element& EmptyElement() {
        static Element empty;
        empty = Element();
        return empty;
    }

    /// True while the position is still one of the list's (its end included); a position that an
    /// edit freed or moved is only compared, never followed, and the cursor drops its list.
    bool Placed() const {
        if (!m_List) return false;
        for (auto p = m_List->begin();; ++p) {
            if (p == m_Current) return true;
            if (p == m_List->end()) break;
        }
        m_List = nullptr;
        return false;
    }

    mutable ListT* m_List = nullptr;
    Position m_Current{};
};

}  // namespace detail

template <class List>
class CGenericIterator : public detail::CListCursor<List, typename List::iterator> {
    using Base = detail::CListCursor<List, typename List::iterator>;

public:
    using Element = typename List::value_type;

    CGenericIterator() = default;
    explicit CGenericIterator(List& list) : Base(list) {}

    /// The current element; an empty element at the end.
    Element& Get() { return this->IsEnd() ? Base::EmptyElement() : *this->m_Current; }
    const Element& Get() const { return this->IsEnd() ? Base::EmptyElement() : *this->m_Current; }
};

template <class List>
class CConstGenericIterator : public detail::CListCursor<const List, typename List::const_iterator> {
    using Base = detail::CListCursor<const List, typename List::const_iterator>;

public:
    using Element = typename List::value_type;

    CConstGenericIterator() = default;
    explicit CConstGenericIterator(const List& list) : Base(list) {}

    /// The current element; an empty element at the end.
    const Element& Get() const { return this->IsEnd() ? Base::EmptyElement() : *this->m_Current; }
};

}  // namespace brio::misc

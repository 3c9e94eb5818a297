// Script classes for standard sequences and their iterators. A binding that exposes a container C
// declares the four iterator classes ("iterator", "const_iterator", "reverse_iterator",
// "const_reverse_iterator") in a namespace named like the container, the container class itself with
// DeclareContainerClass, and puts both into a root namespace:
//   auto* iterators = corvid::Namespace("SafeBrickVectorT")
//       ->AddClass(DeclareIteratorClass<ContainerIterators<C>::Iterator>("iterator")) ...;
//   auto* cls = DeclareContainerClass<C>("SafeBrickVectorT");
// DeclareValueProperty adds the element property "value" to an iterator class. Iterator objects hold
// a position and the container it belongs to; the class is dependent, so an iterator keeps a
// script-owned container alive. Every step, offset and element access first checks that the position
// lies in its container (a position that an edit invalidated, or one past the end, is refused with an
// out_of_range exception, reported as the call's failure). An element reaches a script as a copy (a
// plain value or a handle) or as a reference that answers "the object is gone" after the container's
// next edit through the binding.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "binding/corvid/corvid.h"
#include "engine/base/tracked_object.h"

namespace corvid::impl {

template <class C>
struct ContainerIterators;

/// The most elements (or characters) one count from a script may ask for, for every bound container
/// and string: past it the call is refused, nothing allocated.
constexpr unsigned int MaxScriptCount = 1u << 20;

/// n, refused (length_error) past MaxScriptCount.
inline unsigned int ScriptCount(unsigned int n) {
    if (n > MaxScriptCount) throw std::length_error("count from a script too large");
    return n;
}

/// The first and the past-the-end position of the kind It in c.
template <class It, class C>
It FirstOf(const C& c) {
    return ContainerIterators<C>::template Edge<It>(c, true);
}
template <class It, class C>
It LastOf(const C& c) {
    return ContainerIterators<C>::template Edge<It>(c, false);
}

/// One iterator It over elements V of a container C, bound as a class without script constructors.
template <class It, class V, class C>
struct STLIteratorHolder {
    using Iterator = It;
    using Value = V;
    using Container = C;

    It it;
    const C* container = nullptr;  ///< not owned; null: a position of no container, never usable

    /// The position, once checked to designate an element (or, with endAllowed, the end) of the container.
    const It& Checked(bool endAllowed) const {
        if (!container || !ContainerIterators<C>::Contains(*container, it, endAllowed))
            throw std::out_of_range("iterator outside its container");
        return it;
    }
    void Inc() { it = std::next(Checked(false)); }
    void Dec() {
        if (!container || Checked(true) == FirstOf<It>(*container))
            throw std::out_of_range("iterator outside its container");
        --it;
    }

    friend bool operator==(const STLIteratorHolder& a, const STLIteratorHolder& b) { return a.it == b.it; }
    friend bool operator<(const STLIteratorHolder& a, const STLIteratorHolder& b) { return a.it < b.it; }
    friend bool operator<=(const STLIteratorHolder& a, const STLIteratorHolder& b) { return a.it <= b.it; }
    friend STLIteratorHolder operator+(const STLIteratorHolder& a, int n) { return a.Offset(n); }
    friend STLIteratorHolder operator-(const STLIteratorHolder& a, int n) {
        return a.Offset(n == std::numeric_limits<int>::min() ? n : -n);
    }

private:
    /// The position n steps further, refused when it would leave [begin, end].
    STLIteratorHolder Offset(int n) const {
        const It& from = Checked(true);
        const It first = FirstOf<It>(*container);
        const It last = LastOf<It>(*container);
        const long long at = static_cast<long long>(from - first) + n;
        if (at < 0 || at > static_cast<long long>(last - first))
            throw std::out_of_range("iterator outside its container");
        return STLIteratorHolder{first + static_cast<std::ptrdiff_t>(at), container};
    }
};

namespace container_detail {

/// The address a character position stands for (a reverse position designates the one before).
template <class It>
auto BaseOf(const It& it) {
    if constexpr (std::is_pointer_v<It>)
        return it;
    else
        return it.base();
}

template <class It>
constexpr bool IsReverse = !std::is_pointer_v<It>;

}  // namespace container_detail

/// Positions of a container as the script classes hold them, and the edits made through them.
template <class C>
struct ContainerIterators {
    using Value = typename C::value_type;
    using RawIterator = typename C::iterator;
    using RawConstIterator = typename C::const_iterator;
    using Iterator = STLIteratorHolder<RawIterator, Value, C>;
    using ConstIterator = STLIteratorHolder<RawConstIterator, Value, C>;
    using ReverseIterator = STLIteratorHolder<std::reverse_iterator<RawIterator>, Value, C>;
    using ConstReverseIterator = STLIteratorHolder<std::reverse_iterator<RawConstIterator>, Value, C>;

    /// The first (or the past-the-end) position of the kind It.
    template <class It>
    static It Edge(const C& c, bool first) {
        C& m = const_cast<C&>(c);
        if constexpr (std::is_same_v<It, RawIterator>)
            return first ? m.begin() : m.end();
        else if constexpr (std::is_same_v<It, RawConstIterator>)
            return first ? c.begin() : c.end();
        else if constexpr (std::is_same_v<It, std::reverse_iterator<RawIterator>>)
            return It(first ? m.end() : m.begin());
        else
            return It(first ? c.end() : c.begin());
    }
    /// True when it designates an element of c (or, with endAllowed, its end). Positions are only
    /// compared, never followed.
    template <class It>
    static bool Contains(const C& c, const It& it, bool endAllowed) {
        const It last = LastOf<It>(c);
        for (It p = FirstOf<It>(c);; ++p) {
            if (p == it) return endAllowed || p != last;
            if (p == last) return false;
        }
    }
    /// True when last is reached from first (both positions of c).
    template <class It>
    static bool Ordered(const C& c, It first, const It& last) {
        const It end = LastOf<It>(c);
        for (; first != last; ++first)
            if (first == end) return false;
        return true;
    }

    static RawIterator Begin(C& c) { return c.begin(); }
    static RawIterator End(C& c) { return c.end(); }
    static RawConstIterator Begin(const C& c) { return c.begin(); }
    static RawConstIterator End(const C& c) { return c.end(); }
    static RawIterator Erase(C& c, RawIterator pos) { return c.erase(pos); }
    static RawIterator Erase(C& c, RawIterator first, RawIterator last) { return c.erase(first, last); }
    template <class In>
    static void Insert(C& c, RawIterator pos, In first, In last) {
        const C copy(first, last);  // the range may lie inside c itself
        c.insert(pos, copy.begin(), copy.end());
    }
};

/// Strings are walked through plain character pointers.
template <class Ch>
struct ContainerIterators<std::basic_string<Ch>> {
    using C = std::basic_string<Ch>;
    using Value = Ch;
    using RawIterator = Ch*;
    using RawConstIterator = const Ch*;
    using Iterator = STLIteratorHolder<RawIterator, Value, C>;
    using ConstIterator = STLIteratorHolder<RawConstIterator, Value, C>;
    using ReverseIterator = STLIteratorHolder<std::reverse_iterator<RawIterator>, Value, C>;
    using ConstReverseIterator = STLIteratorHolder<std::reverse_iterator<RawConstIterator>, Value, C>;

    template <class It>
    static It Edge(const C& c, bool first) {
        Ch* data = const_cast<Ch*>(c.data());
        Ch* end = data + c.size();
        if constexpr (container_detail::IsReverse<It>)
            return It(first ? end : data);
        else
            return first ? data : end;
    }
    /// Character positions are addresses: compared with the string's bounds, which stays defined for
    /// positions of a buffer the string has since left.
    template <class It>
    static bool Contains(const C& c, const It& it, bool endAllowed) {
        const std::less<const Ch*> less;
        const Ch* base = container_detail::BaseOf(it);
        const Ch* first = c.data();
        const Ch* last = c.data() + c.size();
        if (less(base, first) || less(last, base)) return false;
        if (endAllowed) return true;
        return container_detail::IsReverse<It> ? base != first : base != last;
    }
    template <class It>
    static bool Ordered(const C&, const It& first, const It& last) {
        return !(last < first);
    }

    static RawIterator Begin(C& c) { return c.data(); }
    static RawIterator End(C& c) { return c.data() + c.size(); }
    static RawConstIterator Begin(const C& c) { return c.data(); }
    static RawConstIterator End(const C& c) { return c.data() + c.size(); }
    /// Index of a position of c; a position outside c (or past its end) is refused.
    static typename C::size_type Index(const C& c, const Ch* p) {
        if (std::less<const Ch*>()(p, c.data()) || std::less<const Ch*>()(c.data() + c.size(), p))
            throw std::out_of_range("iterator outside the string");
        return static_cast<typename C::size_type>(p - c.data());
    }
    static RawIterator Erase(C& c, RawIterator pos) {
        const auto at = Index(c, pos);
        if (at == c.size()) throw std::out_of_range("iterator outside the string");
        c.erase(at, 1);
        return c.data() + at;
    }
    static RawIterator Erase(C& c, RawIterator first, RawIterator last) {
        const auto at = Index(c, first);
        const auto end = Index(c, last);
        if (end < at) throw std::out_of_range("iterator range reversed");
        c.erase(at, end - at);
        return c.data() + at;
    }
    template <class In>
    static void Insert(C& c, RawIterator pos, In first, In last) {
        const auto at = Index(c, pos);
        if (last < first) throw std::out_of_range("iterator range reversed");
        const C copy(first, last);  // the range may lie inside c itself
        c.insert(at, copy);
    }
};

/// The check every element passes on its way to a script: a binding whose elements may name objects
/// that are gone specialises it to refuse those (throwing out_of_range). Elements pass by default.
template <class V>
struct ElementCheck {
    template <class R>
    static R&& Pass(R&& element) {
        return std::forward<R>(element);
    }
};

/// Element types that are handles themselves (counted or weak pointers, brick handles): a script gets
/// a copy of the element, a handle of its own. A binding specialises it for its handle types.
template <class V, class = void>
struct ElementsAreHandles : std::false_type {};
template <class V>
struct ElementsAreHandles<V, std::void_t<typename V::element_type>> : std::true_type {};

/// The edition of a container's elements: every element reference a script got carries the weak
/// reference of its container's current edition, which each edit that may free or move elements ends
/// (NewEdition); the references then answer "the object is gone". The call that took the element
/// makes the edition lie within the weak reference of what the container was reached by (see
/// GenericClass::KeepOwnerAlive), so the references also go with the container's owner.
brio::misc::CLifetimeToken* EditionToken(const void* container);
void NewEdition(const void* container);
/// The containers that have an edition now. An edition ends with its container's release when Lua
/// owns the container; one that went with its container's owner, or that no element reference holds
/// any more, ends at a later sweep (each time the count has doubled) or when its address is reused.
std::size_t EditionCount();

/// A reference to an element of a container, pushed with the container's edition.
template <class V>
struct ElementRef {
    V* element;
    const void* container;
};

template <class V>
struct ResultPusher<ElementRef<V>> {
    static int Push(lua_State* L, CHost* host, ElementRef<V>&& ref) {
        if (!ref.element) {
            lua_pushnil(L);
            return 1;
        }
        const int pushed = ResultPusher<V&>::Push(L, host, *ref.element);
        if (pushed == 1)
            if (UserdataRecord* record = ToRecord(L, -1); record && !record->token) {
                record->token = EditionToken(ref.container);
                record->extras |= RecordElement;
            }
        return pushed;
    }
};

template <class V>
struct ResultShapeOf<ElementRef<V>> {
    static ResultShape Get() { return {ResultShape::Element, &typeid(CustomClass<std::remove_const_t<V>>)}; }
};

namespace container_detail {

/// What a script gets for an element: a copy of a plain value or of a handle, else a reference
/// carrying the container's edition (const for the constant kinds).
template <class V, bool Const>
using ElementResult = std::conditional_t<!std::is_class_v<V> || ElementsAreHandles<V>::value, V,
                                         ElementRef<std::conditional_t<Const, const V, V>>>;

template <class R, class V, class C>
R ElementOf(V& element, const C& container) {
    if constexpr (std::is_same_v<R, std::remove_const_t<V>>)
        return element;
    else
        return R{&element, &container};
}

/// The element designated (see ElementResult).
template <class H>
auto GetValue(H& holder) {
    using Ref = typename std::iterator_traits<typename H::Iterator>::reference;
    using R = ElementResult<typename H::Value, std::is_const_v<std::remove_reference_t<Ref>>>;
    return ElementOf<R>(ElementCheck<typename H::Value>::Pass(*holder.Checked(false)), *holder.container);
}
template <class H>
using SetterArgument =
    std::conditional_t<std::is_class_v<typename H::Value>, const typename H::Value&, typename H::Value>;
template <class H>
void SetValue(H& holder, SetterArgument<H> value) {
    *holder.Checked(false) = value;
}

/// The raw position of holder, checked to belong to c (the end included).
template <class H, class C>
const typename H::Iterator& PositionIn(const C& c, const H& holder) {
    if (holder.container != &c) throw std::out_of_range("iterator of another container");
    return holder.Checked(true);
}

/// The raw positions of a range, checked to lie in one container in order.
template <class H>
std::pair<typename H::Iterator, typename H::Iterator> RangeOf(const H& first, const H& last) {
    using P = ContainerIterators<typename H::Container>;
    if (!first.container) throw std::out_of_range("iterator outside its container");
    const auto& from = PositionIn(*first.container, first);
    const auto& to = PositionIn(*first.container, last);
    if (!P::Ordered(*first.container, from, to)) throw std::out_of_range("iterator range reversed");
    return {from, to};
}

template <class C>
struct Members {
    using P = ContainerIterators<C>;
    using It = typename P::Iterator;
    using ConstIt = typename P::ConstIterator;
    using RevIt = typename P::ReverseIterator;
    using ConstRevIt = typename P::ConstReverseIterator;

    static It Begin(C& c) { return It{P::Begin(c), &c}; }
    static ConstIt ConstBegin(const C& c) { return ConstIt{P::Begin(c), &c}; }
    static It End(C& c) { return It{P::End(c), &c}; }
    static ConstIt ConstEnd(const C& c) { return ConstIt{P::End(c), &c}; }
    static RevIt RBegin(C& c) { return RevIt{std::reverse_iterator(P::End(c)), &c}; }
    static ConstRevIt ConstRBegin(const C& c) { return ConstRevIt{std::reverse_iterator(P::End(c)), &c}; }
    static RevIt REnd(C& c) { return RevIt{std::reverse_iterator(P::Begin(c)), &c}; }
    static ConstRevIt ConstREnd(const C& c) { return ConstRevIt{std::reverse_iterator(P::Begin(c)), &c}; }
    static void Clear(C& c) {
        NewEdition(&c);
        c.clear();
    }
    static bool Empty(const C& c) { return c.empty(); }
    static unsigned Size(const C& c) { return static_cast<unsigned>(c.size()); }
    static void Swap(C& c, ExistingRef<C> other) {
        NewEdition(&c);
        NewEdition(&other.object);
        c.swap(other.object);
    }
    static It Erase(C& c, const It& pos) {
        const auto& at = PositionIn(c, pos);
        if (at == P::End(c)) throw std::out_of_range("iterator at the end");
        NewEdition(&c);
        return It{P::Erase(c, at), &c};
    }
    static It EraseRange(C& c, const It& first, const It& last) {
        PositionIn(c, first);
        const auto range = RangeOf(first, last);
        NewEdition(&c);
        return It{P::Erase(c, range.first, range.second), &c};
    }
    template <class X>
    static void InsertRange(C& c, const It& pos, const X& first, const X& last) {
        const auto& at = PositionIn(c, pos);
        const auto range = RangeOf(first, last);
        NewEdition(&c);
        P::Insert(c, at, range.first, last.it);
    }
};

/// The element operations of a double-ended sequence beyond those every bound sequence shares, as
/// free functions taking the container first. Element access on an empty sequence and popping from
/// it are refused with out_of_range instead of reaching undefined behaviour, counts past
/// MaxScriptCount with length_error; `max_size` is the 32-bit maximum scripts see.
template <class C>
struct SequenceWrappers {
    using V = typename C::value_type;
    using P = ContainerIterators<C>;
    using Param = std::conditional_t<std::is_class_v<V>, const V&, V>;

    static void RequireElements(const C& c) {
        if (c.empty()) throw std::out_of_range("the list is empty");
    }
    static C* NewSized(unsigned int n) { return new C(ScriptCount(n)); }
    static C* NewFilled(unsigned int n, Param value) { return new C(ScriptCount(n), value); }
    static void AssignCopies(C& c, unsigned int n, Param value) {
        const V copy(value);  // the value may be an element of c
        NewEdition(&c);
        c.assign(ScriptCount(n), copy);
    }
    static ElementResult<V, false> Back(C& c) {
        RequireElements(c);
        return ElementOf<ElementResult<V, false>>(ElementCheck<V>::Pass(c.back()), c);
    }
    static ElementResult<V, true> ConstBack(const C& c) {
        RequireElements(c);
        return ElementOf<ElementResult<V, true>>(ElementCheck<V>::Pass(c.back()), c);
    }
    static ElementResult<V, false> Front(C& c) {
        RequireElements(c);
        return ElementOf<ElementResult<V, false>>(ElementCheck<V>::Pass(c.front()), c);
    }
    static ElementResult<V, true> ConstFront(const C& c) {
        RequireElements(c);
        return ElementOf<ElementResult<V, true>>(ElementCheck<V>::Pass(c.front()), c);
    }
    /// The element at n, refused past the end.
    static ElementResult<V, false> At(C& c, unsigned int n) {
        return ElementOf<ElementResult<V, false>>(ElementCheck<V>::Pass(c.at(n)), c);
    }
    static ElementResult<V, true> ConstAt(const C& c, unsigned int n) {
        return ElementOf<ElementResult<V, true>>(ElementCheck<V>::Pass(c.at(n)), c);
    }
    static unsigned int MaxSize(const C&) { return 4294967295u; }
    static void PopBack(C& c) {
        RequireElements(c);
        NewEdition(&c);
        c.pop_back();
    }
    static void PopFront(C& c) {
        RequireElements(c);
        NewEdition(&c);
        c.pop_front();
    }
    static void PushBack(C& c, Param value) {
        const V copy(value);
        NewEdition(&c);
        c.push_back(copy);
    }
    static void PushFront(C& c, Param value) {
        const V copy(value);
        NewEdition(&c);
        c.push_front(copy);
    }
    static void ResizeWith(C& c, unsigned int n, V value) {
        ScriptCount(n);
        NewEdition(&c);
        c.resize(n, value);
    }
    static void Resize(C& c, unsigned int n) {
        ScriptCount(n);
        NewEdition(&c);
        c.resize(n);
    }
    template <class H>
    static void AssignRange(C& c, const H& first, const H& last) {
        const auto range = RangeOf(first, last);
        C copy(range.first, range.second);  // the range may lie inside the container itself
        NewEdition(&c);
        c = std::move(copy);
    }
    static void InsertCopies(C& c, const typename P::Iterator& pos, unsigned int n, Param value) {
        const auto& at = PositionIn(c, pos);
        const V copy(value);
        ScriptCount(n);
        NewEdition(&c);
        c.insert(at, n, copy);
    }
    static typename P::Iterator InsertOne(C& c, const typename P::Iterator& pos, Param value) {
        const auto& at = PositionIn(c, pos);
        const V copy(value);
        NewEdition(&c);
        return typename P::Iterator{c.insert(at, copy), &c};
    }
};

}  // namespace container_detail

/// The work of the container calls: a count from a script is refused past the binding's bound
/// (ScriptCount) and the elements are counted as the state's memory (the footprint).
constexpr const char* ContainerCall =
    "a count bounded by the binding, elements counted as the state's memory";
constexpr const char* IteratorCall = "one step of a position, or the element at it";

/// The iterator class of holder H: "__eq", "inc" and "dec".
template <class H>
CustomClass<H>* DeclareIteratorClass(const char* name) {
    auto* cls = new CustomClass<H>(name);
    cls->DeclareDependent()
        .template DeclareOperator<OpEq, 1, 1, ConstSelfTypeTag>()
        .Work(CallWork::Bounded, IteratorCall)
        .DeclareMethod("inc", &H::Inc)
        .Work(CallWork::Bounded, IteratorCall)
        .DeclareMethod("dec", &H::Dec)
        .Work(CallWork::Bounded, IteratorCall);
    return cls;
}

/// The property "value" of an iterator class: the designated element (see ElementResult); written
/// (the element replaced in place) only when Writable.
template <class H, bool Writable>
CustomClass<H>& DeclareValueProperty(CustomClass<H>& cls) {
    if constexpr (Writable)
        return cls
            .DeclareFreeProperty("value", &container_detail::GetValue<H>, &container_detail::SetValue<H>)
            .Work(CallWork::Bounded, IteratorCall);
    else
        return cls.DeclareFreeProperty("value", &container_detail::GetValue<H>)
            .Work(CallWork::Bounded, IteratorCall);
}

/// A random-access iterator class: ordering, offsets and the property "value" (written only through
/// the non-constant kinds).
template <class H, bool Writable>
CustomClass<H>* DeclareRandomIteratorClass(const char* name) {
    CustomClass<H>* cls = DeclareIteratorClass<H>(name);
    cls->template DeclareOperator<OpLt, 1, 1, ConstSelfTypeTag>()
        .Work(CallWork::Bounded, IteratorCall)
        .template DeclareOperator<OpLe, 1, 1, ConstSelfTypeTag>()
        .Work(CallWork::Bounded, IteratorCall)
        .template DeclareOperator<OpAdd, 1, 1, int>()
        .Work(CallWork::Bounded, IteratorCall)
        .template DeclareOperator<OpSub, 1, 1, int>()
        .Work(CallWork::Bounded, IteratorCall);
    DeclareValueProperty<H, Writable>(*cls);
    return cls;
}

template <class C, class = void>
struct HasCapacity : std::false_type {};
template <class C>
struct HasCapacity<C, std::void_t<decltype(std::declval<const C&>().capacity())>> : std::true_type {};

/// The heap bytes of a sequence's elements: its storage (none for a short string kept inside the
/// object), or for a linked sequence its nodes.
template <class C>
std::size_t ContainerFootprint(const C& c) {
    using V = typename C::value_type;
    if constexpr (HasCapacity<C>::value) {
        const auto data = reinterpret_cast<std::uintptr_t>(c.data());
        const auto self = reinterpret_cast<std::uintptr_t>(&c);
        if (data >= self && data < self + sizeof(C)) return 0;
        return (c.capacity() + 1) * sizeof(V);
    } else {
        return c.size() * (sizeof(V) + 2 * sizeof(void*));
    }
}

/// The container class: default and copy constructors and the members every sequence shares.
template <class C>
CustomClass<C>* DeclareContainerClass(const char* name) {
    using M = container_detail::Members<C>;
    auto* cls = new CustomClass<C>(name);
    cls->template DeclareFootprint<&ContainerFootprint<C>>();
    // A container Lua owns ends its elements' edition as it goes: one made later at its address is
    // another container.
    if constexpr (!std::is_same_v<container_detail::ElementResult<typename C::value_type, false>,
                                  typename C::value_type>)
        cls->SetBeforeRelease([](void* container) { NewEdition(container); });
    cls->template DeclareConstructor<>()
        .Work(CallWork::Bounded, ContainerCall)
        .template DeclareExplicitConstructor<const C&>()
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("begin", &M::Begin)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("begin", &M::ConstBegin)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("clear", &M::Clear)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("empty", &M::Empty)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("_end", &M::End)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("_end", &M::ConstEnd)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("erase", &M::Erase)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("erase", &M::EraseRange)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("insert", &M::template InsertRange<typename M::It>)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("insert", &M::template InsertRange<typename M::ConstIt>)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("insert", &M::template InsertRange<typename M::RevIt>)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("insert", &M::template InsertRange<typename M::ConstRevIt>)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("rbegin", &M::RBegin)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("rbegin", &M::ConstRBegin)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("rend", &M::REnd)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("rend", &M::ConstREnd)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("size", &M::Size)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("swap", &M::Swap)
        .Work(CallWork::Bounded, ContainerCall);
    return cls;
}

/// The sized constructors (n elements; n copies of a value) and the five `assign` forms (n copies,
/// then a range of each iterator kind) of a double-ended sequence, in that order.
template <class C>
CustomClass<C>& DeclareSizedConstructorsAndAssign(CustomClass<C>& cls) {
    using W = container_detail::SequenceWrappers<C>;
    using P = ContainerIterators<C>;
    return cls.template DeclareFactoryConstructor<&W::NewSized>()
        .Work(CallWork::Bounded, ContainerCall)
        .template DeclareFactoryConstructor<&W::NewFilled>()
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("assign", &W::AssignCopies)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("assign", &W::template AssignRange<typename P::Iterator>)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("assign", &W::template AssignRange<typename P::ConstIterator>)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("assign", &W::template AssignRange<typename P::ReverseIterator>)
        .Work(CallWork::Bounded, ContainerCall)
        .DeclareMethod("assign", &W::template AssignRange<typename P::ConstReverseIterator>)
        .Work(CallWork::Bounded, ContainerCall);
}

}  // namespace corvid::impl

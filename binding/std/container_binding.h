// Script classes for standard sequences and their iterators. A binding that exposes a container C
// declares the four iterator classes ("iterator", "const_iterator", "reverse_iterator",
// "const_reverse_iterator") in a namespace named like the container, the container class itself with
// DeclareContainerClass, and puts both into a root namespace:
//   auto* iterators = corvid::Namespace("SafeBrickVectorT")
//       ->AddClass(DeclareIteratorClass<ContainerIterators<C>::Iterator>("iterator")) ...;
//   auto* cls = DeclareContainerClass<C>("SafeBrickVectorT");
// DeclareValueProperty adds the element property "value" to an iterator class. Iterator objects hold
// a plain position and do not track their container.
#pragma once

#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "binding/corvid/corvid.h"

namespace corvid::impl {

/// One iterator It over elements V, bound as a class without script constructors.
template <class It, class V>
struct STLIteratorHolder {
    using Iterator = It;
    using Value = V;

    It it;

    void Inc() { ++it; }
    void Dec() { --it; }

    friend bool operator==(const STLIteratorHolder& a, const STLIteratorHolder& b) { return a.it == b.it; }
    friend bool operator<(const STLIteratorHolder& a, const STLIteratorHolder& b) { return a.it < b.it; }
    friend bool operator<=(const STLIteratorHolder& a, const STLIteratorHolder& b) { return a.it <= b.it; }
    friend STLIteratorHolder operator+(const STLIteratorHolder& a, int n) {
        return STLIteratorHolder{a.it + n};
    }
    friend STLIteratorHolder operator-(const STLIteratorHolder& a, int n) {
        return STLIteratorHolder{a.it - n};
    }
};

/// Positions of a container as the script classes hold them, and the edits made through them.
template <class C>
struct ContainerIterators {
    using Value = typename C::value_type;
    using RawIterator = typename C::iterator;
    using RawConstIterator = typename C::const_iterator;
    using Iterator = STLIteratorHolder<RawIterator, Value>;
    using ConstIterator = STLIteratorHolder<RawConstIterator, Value>;
    using ReverseIterator = STLIteratorHolder<std::reverse_iterator<RawIterator>, Value>;
    using ConstReverseIterator = STLIteratorHolder<std::reverse_iterator<RawConstIterator>, Value>;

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
    using Iterator = STLIteratorHolder<RawIterator, Value>;
    using ConstIterator = STLIteratorHolder<RawConstIterator, Value>;
    using ReverseIterator = STLIteratorHolder<std::reverse_iterator<RawIterator>, Value>;
    using ConstReverseIterator = STLIteratorHolder<std::reverse_iterator<RawConstIterator>, Value>;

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

namespace container_detail {

/// The element designated: a reference into the container (const for the constant kinds).
template <class H>
typename std::iterator_traits<typename H::Iterator>::reference GetValue(H& holder) {
    return *holder.it;
}
template <class H>
using SetterArgument =
    std::conditional_t<std::is_class_v<typename H::Value>, const typename H::Value&, typename H::Value>;
template <class H>
void SetValue(H& holder, SetterArgument<H> value) {
    *holder.it = value;
}

template <class C>
struct Members {
    using P = ContainerIterators<C>;
    using It = typename P::Iterator;
    using ConstIt = typename P::ConstIterator;
    using RevIt = typename P::ReverseIterator;
    using ConstRevIt = typename P::ConstReverseIterator;

    static It Begin(C& c) { return It{P::Begin(c)}; }
    static ConstIt ConstBegin(const C& c) { return ConstIt{P::Begin(c)}; }
    static It End(C& c) { return It{P::End(c)}; }
    static ConstIt ConstEnd(const C& c) { return ConstIt{P::End(c)}; }
    static RevIt RBegin(C& c) { return RevIt{std::reverse_iterator(P::End(c))}; }
    static ConstRevIt ConstRBegin(const C& c) { return ConstRevIt{std::reverse_iterator(P::End(c))}; }
    static RevIt REnd(C& c) { return RevIt{std::reverse_iterator(P::Begin(c))}; }
    static ConstRevIt ConstREnd(const C& c) { return ConstRevIt{std::reverse_iterator(P::Begin(c))}; }
    static void Clear(C& c) { c.clear(); }
    static bool Empty(const C& c) { return c.empty(); }
    static unsigned Size(const C& c) { return static_cast<unsigned>(c.size()); }
    static void Swap(C& c, ExistingRef<C> other) { c.swap(other.object); }
    static It Erase(C& c, const It& pos) { return It{P::Erase(c, pos.it)}; }
    static It EraseRange(C& c, const It& first, const It& last) { return It{P::Erase(c, first.it, last.it)}; }
    template <class X>
    static void InsertRange(C& c, const It& pos, const X& first, const X& last) {
        P::Insert(c, pos.it, first.it, last.it);
    }
};

}  // namespace container_detail

/// The iterator class of holder H: "__eq", "inc" and "dec".
template <class H>
CustomClass<H>* DeclareIteratorClass(const char* name) {
    auto* cls = new CustomClass<H>(name);
    cls->template DeclareOperator<OpEq, 1, 1, ConstSelfTypeTag>()
        .DeclareMethod("inc", &H::Inc)
        .DeclareMethod("dec", &H::Dec);
    return cls;
}

/// The property "value" of an iterator class: the designated element (a reference into the container
/// for class elements, const for the constant kinds); writable only when Writable.
template <class H, bool Writable>
CustomClass<H>& DeclareValueProperty(CustomClass<H>& cls) {
    if constexpr (Writable)
        return cls.DeclareFreeProperty("value", &container_detail::GetValue<H>,
                                       &container_detail::SetValue<H>);
    else
        return cls.DeclareFreeProperty("value", &container_detail::GetValue<H>);
}

/// A random-access character iterator class: ordering, offsets and the property "value" (writable
/// only through the non-constant kinds).
template <class H, bool Writable>
CustomClass<H>* DeclareStringIteratorClass(const char* name) {
    CustomClass<H>* cls = DeclareIteratorClass<H>(name);
    cls->template DeclareOperator<OpLt, 1, 1, ConstSelfTypeTag>()
        .template DeclareOperator<OpLe, 1, 1, ConstSelfTypeTag>()
        .template DeclareOperator<OpAdd, 1, 1, int>()
        .template DeclareOperator<OpSub, 1, 1, int>();
    DeclareValueProperty<H, Writable>(*cls);
    return cls;
}

/// The container class: default and copy constructors and the members every sequence shares.
template <class C>
CustomClass<C>* DeclareContainerClass(const char* name) {
    using M = container_detail::Members<C>;
    auto* cls = new CustomClass<C>(name);
    cls->template DeclareConstructor<>()
        .template DeclareExplicitConstructor<const C&>()
        .DeclareMethod("begin", &M::Begin)
        .DeclareMethod("begin", &M::ConstBegin)
        .DeclareMethod("clear", &M::Clear)
        .DeclareMethod("empty", &M::Empty)
        .DeclareMethod("_end", &M::End)
        .DeclareMethod("_end", &M::ConstEnd)
        .DeclareMethod("erase", &M::Erase)
        .DeclareMethod("erase", &M::EraseRange)
        .DeclareMethod("insert", &M::template InsertRange<typename M::It>)
        .DeclareMethod("insert", &M::template InsertRange<typename M::ConstIt>)
        .DeclareMethod("insert", &M::template InsertRange<typename M::RevIt>)
        .DeclareMethod("insert", &M::template InsertRange<typename M::ConstRevIt>)
        .DeclareMethod("rbegin", &M::RBegin)
        .DeclareMethod("rbegin", &M::ConstRBegin)
        .DeclareMethod("rend", &M::REnd)
        .DeclareMethod("rend", &M::ConstREnd)
        .DeclareMethod("size", &M::Size)
        .DeclareMethod("swap", &M::Swap);
    return cls;
}

}  // namespace corvid::impl

// The members of a bound std::list beyond those every bound sequence shares (container_binding.h):
// sized constructors, assign, front and back, insert of copies, max_size, merge, pop and push at both
// ends, remove, reverse and resize:
//   auto* cls = ci::DeclareContainerClass<Bricks>("SafeBrickVectorT");
//   ci::DeclareListMembers<Bricks, &RemoveSameBrick>(*cls);
// Element access on an empty list and popping from it are refused, and counts beyond MaxListElements
// too, instead of reaching undefined behaviour or exhausting the memory; each refusal is an
// out_of_range or length_error exception that the dispatcher reports as the call's failure.
#pragma once

#include <cstddef>
#include <stdexcept>

#include "binding/std/container_binding.h"

namespace corvid::impl {

/// The most elements a script may ask for at once.
constexpr unsigned int MaxListElements = 1u << 20;

namespace list_detail {

template <class C>
struct ListMembers {
    using V = typename C::value_type;
    using P = ContainerIterators<C>;
    using It = typename P::Iterator;

    static void RequireElements(const C& list) {
        if (list.empty()) throw std::out_of_range("the list is empty");
    }
    static unsigned int Count(unsigned int n) {
        if (n > MaxListElements) throw std::length_error("too many list elements");
        return n;
    }
    static C* NewSized(unsigned int n) { return new C(Count(n)); }
    static C* NewFilled(unsigned int n, const V& value) { return new C(Count(n), value); }
    static void AssignCopies(C& list, unsigned int n, const V& value) { list.assign(Count(n), value); }
    template <class H>
    static void AssignRange(C& list, const H& first, const H& last) {
        const auto range = container_detail::RangeOf(first, last);
        list = C(range.first, range.second);  // the range may lie inside the list itself
    }
    static V& Back(C& list) {
        RequireElements(list);
        return list.back();
    }
    static const V& ConstBack(const C& list) {
        RequireElements(list);
        return list.back();
    }
    static V& Front(C& list) {
        RequireElements(list);
        return list.front();
    }
    static const V& ConstFront(const C& list) {
        RequireElements(list);
        return list.front();
    }
    static void InsertCopies(C& list, const It& pos, unsigned int n, const V& value) {
        list.insert(container_detail::PositionIn(list, pos), Count(n), value);
    }
    static It InsertOne(C& list, const It& pos, const V& value) {
        return It{list.insert(container_detail::PositionIn(list, pos), value), &list};
    }
    static unsigned int MaxSize(const C&) { return 4294967295u; }
    /// Appends the other list's elements in their order; the other list is left empty.
    static void Merge(C& list, ExistingRef<C> other) {
        if (&other.object != &list) list.splice(list.end(), other.object);
    }
    static void PopBack(C& list) {
        RequireElements(list);
        list.pop_back();
    }
    static void PopFront(C& list) {
        RequireElements(list);
        list.pop_front();
    }
    static void PushBack(C& list, const V& value) { list.push_back(value); }
    static void PushFront(C& list, const V& value) { list.push_front(value); }
    static void Reverse(C& list) { list.reverse(); }
    static void ResizeWith(C& list, unsigned int n, V value) { list.resize(Count(n), value); }
    static void Resize(C& list, unsigned int n) { list.resize(Count(n)); }
};

}  // namespace list_detail

/// Adds the list members to the class of C; Remove (list, value) is the member "remove".
template <class C, void (*Remove)(C&, const typename C::value_type&)>
CustomClass<C>& DeclareListMembers(CustomClass<C>& cls) {
    using M = list_detail::ListMembers<C>;
    using P = ContainerIterators<C>;
    return cls.template DeclareFactoryConstructor<&M::NewSized>()
        .template DeclareFactoryConstructor<&M::NewFilled>()
        .DeclareMethod("assign", &M::AssignCopies)
        .DeclareMethod("assign", &M::template AssignRange<typename P::Iterator>)
        .DeclareMethod("assign", &M::template AssignRange<typename P::ConstIterator>)
        .DeclareMethod("assign", &M::template AssignRange<typename P::ReverseIterator>)
        .DeclareMethod("assign", &M::template AssignRange<typename P::ConstReverseIterator>)
        .DeclareMethod("back", &M::Back)
        .DeclareMethod("back", &M::ConstBack)
        .DeclareMethod("front", &M::Front)
        .DeclareMethod("front", &M::ConstFront)
        .DeclareMethod("insert", &M::InsertCopies)
        .DeclareMethod("insert", &M::InsertOne)
        .DeclareMethod("max_size", &M::MaxSize)
        .DeclareMethod("merge", &M::Merge)
        .DeclareMethod("pop_back", &M::PopBack)
        .DeclareMethod("pop_front", &M::PopFront)
        .DeclareMethod("push_back", &M::PushBack)
        .DeclareMethod("push_front", &M::PushFront)
        .DeclareMethod("remove", Remove)
        .DeclareMethod("reverse", &M::Reverse)
        .DeclareMethod("resize", &M::ResizeWith)
        .DeclareMethod("resize", &M::Resize);
}

/// The four iterator classes of C ("iterator", "const_iterator", "reverse_iterator",
/// "const_reverse_iterator", with their property "value") in a namespace of that name.
template <class C>
DeclaratedNamespace* DeclareIteratorNamespace(const char* name) {
    using P = ContainerIterators<C>;
    auto* iterators = corvid::Namespace(name);
    auto* it = DeclareIteratorClass<typename P::Iterator>("iterator");
    DeclareValueProperty<typename P::Iterator, true>(*it);
    auto* cit = DeclareIteratorClass<typename P::ConstIterator>("const_iterator");
    DeclareValueProperty<typename P::ConstIterator, false>(*cit);
    auto* rit = DeclareIteratorClass<typename P::ReverseIterator>("reverse_iterator");
    DeclareValueProperty<typename P::ReverseIterator, true>(*rit);
    auto* crit = DeclareIteratorClass<typename P::ConstReverseIterator>("const_reverse_iterator");
    DeclareValueProperty<typename P::ConstReverseIterator, false>(*crit);
    iterators->AddClass(it)->AddClass(cit)->AddClass(rit)->AddClass(crit);
    return iterators;
}

}  // namespace corvid::impl

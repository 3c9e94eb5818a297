// The guarded brick handles as scripts see them: CSafeBrick and CSafeBrickIterator, both usable
// wherever a CBrick is (each use runs the brick check), and the handle list SafeBrickVectorT.
#include <stdexcept>

#include "binding/std/container_binding.h"
#include "binding/tarn/level_classes.h"
#include "binding/tarn/safe_bricks.h"
#include "game/world/brick.h"

/// An element of the handle list is a brick handle: scripts get copies of their own.
template <>
struct corvid::impl::ElementsAreHandles<tarn::CSafeBrick> : std::true_type {};

namespace tarn::binding {

namespace {

CBrick* HandleBrick(CSafeBrick& handle) { return &handle.Get(); }
CBrick* IteratorBrick(CSafeBrickIterator& iterator) { return &iterator.Get(); }

using W = ci::container_detail::SequenceWrappers<SafeBricks>;
using Positions = ci::ContainerIterators<SafeBricks>;

/// Appends the other list's elements in their order (handles have no ordering); the other is left empty.
void Merge(SafeBricks& list, ci::ExistingRef<SafeBricks> other) {
    if (&other.object != &list) list.splice(list.end(), other.object);
}
/// The work of taking one handle out of a list: its element and its id's text freed.
constexpr std::uint64_t ReleasedHandleWork = 64;
/// Every element of the same brick address goes, whatever its level and id.
void RemoveSameBrick(SafeBricks& list, const CSafeBrick& value) {
    PriceLevelCall(static_cast<std::uint64_t>(list.size()) * ReleasedHandleWork, "remove");
    const CBrick* brick = value.GetBrickPointer();
    list.remove_if([brick](const CSafeBrick& element) { return element.GetBrickPointer() == brick; });
}
void Reverse(SafeBricks& list) {
    PriceLevelCall(static_cast<std::uint64_t>(list.size()) * 2, "reverse");  // each element relinked
    list.reverse();
}

constexpr const char* ListWalk = "a walk of the list: its length";
constexpr const char* BrickStep = "a step along the level's bricks";

template <class H, bool Writable>
ci::GenericClass* DeclareIterator(const char* name) {
    auto* cls = ci::DeclareIteratorClass<H>(name);
    ci::DeclareValueProperty<H, Writable>(*cls);
    return cls;
}

}  // namespace

void DeclareSafeBrickList(ci::DeclaratedNamespace& level) {
    auto* cls = ci::DeclareContainerClass<SafeBricks>("SafeBrickVectorT");
    cls->DeclareFactoryConstructor<&W::NewSized>()
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareFactoryConstructor<&W::NewFilled>()
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("assign", &W::AssignCopies)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("assign", &W::AssignRange<Positions::Iterator>)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("assign", &W::AssignRange<Positions::ConstIterator>)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("assign", &W::AssignRange<Positions::ReverseIterator>)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("assign", &W::AssignRange<Positions::ConstReverseIterator>)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("back", &W::Back)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("back", &W::ConstBack)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("front", &W::Front)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("front", &W::ConstFront)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("insert", &W::InsertCopies)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("insert", &W::InsertOne)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("max_size", &W::MaxSize)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("merge", &Merge)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("pop_back", &W::PopBack)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("pop_front", &W::PopFront)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("push_back", &W::PushBack)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("push_front", &W::PushFront)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("remove", &RemoveSameBrick)
        .Work(CallWork::Priced, ListWalk)
        .DeclareMethod("reverse", &Reverse)
        .Work(CallWork::Priced, ListWalk)
        .DeclareMethod("resize", &W::ResizeWith)
        .Work(CallWork::Bounded, ci::ContainerCall)
        .DeclareMethod("resize", &W::Resize)
        .Work(CallWork::Bounded, ci::ContainerCall);
    auto* iterators = corvid::Namespace("SafeBrickVectorT");
    iterators->AddClass(DeclareIterator<Positions::Iterator, true>("iterator"))
        ->AddClass(DeclareIterator<Positions::ConstIterator, false>("const_iterator"))
        ->AddClass(DeclareIterator<Positions::ReverseIterator, true>("reverse_iterator"))
        ->AddClass(DeclareIterator<Positions::ConstReverseIterator, false>("const_reverse_iterator"));
    level.AddNamespace(corvid::Namespace("")->AddClass(cls)->AddNamespace(iterators));
}

void DeclareSafeBrick(ci::DeclaratedNamespace& level) {
    auto* cls = new ci::CustomClass<CSafeBrick>("CSafeBrick");
    cls->DeclareMethod("IsExists", &CSafeBrick::IsExists)
        .Work(CallWork::Bounded, "a look at the handle's brick")
        .DeclareUpCast<CBrick>(&HandleBrick);
    level.AddClass(cls);
}

void DeclareSafeBrickIterator(ci::DeclaratedNamespace& level) {
    using I = CSafeBrickIterator;
    auto* cls = new ci::CustomClass<I>("CSafeBrickIterator");
    cls->DeclareMethod("Next", &I::Next)
        .Work(CallWork::Bounded, BrickStep)
        .DeclareMethod("IsEnd", &I::IsEnd)
        .Work(CallWork::Bounded, BrickStep)
        .DeclareOperator<ci::OpAdd, 1, 1, int>()
        .Work(CallWork::Priced, "a step of n bricks")
        .DeclareUpCast<CBrick>(&IteratorBrick);
    level.AddClass(cls);
}

}  // namespace tarn::binding

#include "binding/gui/time_line.h"

#include "binding/gui/gui_classes.h"
#include "engine/gui/time_line_widget.h"
#include "engine/gui/transformation_widget.h"

namespace brio::gui::binding {

namespace {

using T = CTimeLineWidget;
using Bar = T::CAnimationBarWidget;
using KeyPoint = T::CKeyPointWidget;
using Animation = T::CAnimationWidget;
using Pair = T::AnimationBarPair;

// The wrappers take the object first and forward to the widget.
Bar* AddAnimationBar(T& timeLine, const std::wstring& name, int userData) {
    return timeLine.AddAnimationBar(name, userData);
}
Bar* GetBarByUserData(T& timeLine, int userData) {
    return timeLine.GetAnimationBarByUserData(userData);
}
const Bar* GetConstBarByUserData(const T& timeLine, int userData) {
    return timeLine.GetAnimationBarByUserData(userData);
}
// The identifier is taken as a (non-const) std.wstring, which a script string reaches through a
// temporary; the signature lists it as "std.wstring".
CTransformationWidget* NewTransformationWidget(std::wstring id) {
    return new CTransformationWidget(id);
}
KeyPoint* InsertKeyPoint(Bar& bar, int frame, bool interpolate, int tag) {
    return bar.InsertKeyPoint(frame, interpolate, tag);
}
int GetBarUserData(Bar& bar) {
    return bar.GetUserData();
}

ci::GenericClass* DeclareTransformation() {
    using W = CTransformationWidget;
    auto* cls = new ci::CustomClass<W>("CTransformationWidget");
    cls->DeclareBase<CWidget>()
        .AddEnumConstant("FlagCanResize", W::FlagCanResize)
        .AddEnumConstant("FlagCanRotate", W::FlagCanRotate)
        .AddEnumConstant("FlagCanDistort", W::FlagCanDistort)
        .AddEnumConstant("FlagMaintainRatio", W::FlagMaintainRatio)
        .AddEnumConstant("NoDrag", W::NoDrag)
        .AddEnumConstant("DragResizePoint", W::DragResizePoint)
        .AddEnumConstant("DragRotatePoint", W::DragRotatePoint)
        .AddEnumConstant("DragPivotPoint", W::DragPivotPoint)
        .AddEnumConstant("DragAll", W::DragAll)
        .DeclareConstructor<>()
        .DeclareFactoryConstructor<&NewTransformationWidget>()
        .DeclareMethod("SetLocation", &W::SetLocation)
        .DeclareMethod("GetLocation", &W::GetLocation)
        .DeclareMethod("AdaptTransformingLocations", &W::AdaptTransformingLocations)
        .DeclareMethod("FitLocation", &W::FitLocation)
        .DeclareMethod("SetPivot", &W::SetPivot)
        .DeclareMethod("GetPivot", &W::GetPivot)
        .DeclareMethod("PivotToCenter", &W::PivotToCenter)
        .DeclareMethod("SetTransformFlags", &W::SetTransformFlags)
        .DeclareMethod("GetTransformFlags", &W::GetTransformFlags)
        .DeclareMethod("BeginMoving", &W::BeginMoving)
        .DeclareMethod("EndMoving", &W::EndMoving)
        .DeclareMethod("Move", &W::Move)
        .DeclareMethod("ResetTransformingLocations", &W::ResetTransformingLocations)
        .DeclareMethod("AddTransformingLocation", &W::AddTransformingLocation)
        .DeclareMethod("GetFirstTransformingLocation", &W::GetFirstTransformingLocation)
        .DeclareMethod("GetNextTransformingLocation", &W::GetNextTransformingLocation)
        .DeclareMethod("GetDragType", &W::GetDragType);
    return cls;
}

ci::GenericClass* DeclareTimeLineClass() {
    auto* cls = new ci::CustomClass<T>("CTimeLineWidget");
    cls->DeclareBase<CWidget>()
        .DeclareMethod("GetCurrentFrame", &T::GetCurrentFrame)
        .DeclareMethod("SetCurrentFrame", &T::SetCurrentFrame)
        .DeclareMethod("GetFramesPerSecond", &T::GetFramesPerSecond)
        .DeclareMethod("GetTotalFrames", &T::GetTotalFrames)
        .DeclareMethod("IsDraggable", &T::IsDraggable)
        .DeclareMethod("SetDraggable", &T::SetDraggable)
        .DeclareMethod("FrameToTime", &T::FrameToTime)
        .DeclareMethod("TimeToFrame", &T::TimeToFrame)
        .DeclareMethod("GetFrameByPos", &T::GetFrameByPos)
        .DeclareMethod("GetPosByFrame", &T::GetPosByFrame)
        .DeclareMethod("EnumAnimationBars", &T::EnumAnimationBars)
        .DeclareMethod("AddAnimationBar", &AddAnimationBar)
        .DeclareMethod("GetAnimationBarByUserData", &GetBarByUserData)
        .DeclareMethod("GetAnimationBarByUserData", &GetConstBarByUserData)
        .DeclareMethod("GetSelectedKeyPoint", &T::GetSelectedKeyPoint)
        .DeclareMethod("GetSelectedAnimation", &T::GetSelectedAnimation)
        .DeclareMethod("RemoveAnimationBar", &T::RemoveAnimationBar)
        .DeclareMethod("Clear", &T::Clear)
        .DeclareMethod("GetAnimationBars",
                       &OwnedWalk<static_cast<T::AnimationBarIteratorT (T::*)()>(&T::GetAnimationBars), T>)
        .DeclareMethod(
            "GetAnimationBars",
            &OwnedConstWalk<static_cast<T::ConstAnimationBarIteratorT (T::*)() const>(&T::GetAnimationBars),
                            T>);
    return cls;
}

ci::GenericClass* DeclareBar() {
    auto* cls = new ci::CustomClass<Bar>("CAnimationBarWidget");
    using FrameLookup = KeyPoint* (Bar::*)(int);
    using ConstFrameLookup = const KeyPoint* (Bar::*)(int) const;
    cls->DeclareMethod("EnumKeyPoints", &Bar::EnumKeyPoints)
        .DeclareMethod("InsertKeyPoint", &InsertKeyPoint)
        .DeclareMethod("RemoveKeyPoint", &Bar::RemoveKeyPoint)
        .DeclareMethod("GetKeyPoints",
                       &OwnedWalk<static_cast<T::KeyPointIteratorT (Bar::*)()>(&Bar::GetKeyPoints), Bar>)
        .DeclareMethod(
            "GetKeyPoints",
            &OwnedConstWalk<static_cast<T::ConstKeyPointIteratorT (Bar::*)() const>(&Bar::GetKeyPoints), Bar>)
        .DeclareMethod("GetKeyPointByFrame", static_cast<FrameLookup>(&Bar::GetKeyPointByFrame))
        .DeclareMethod("GetKeyPointByFrame", static_cast<ConstFrameLookup>(&Bar::GetKeyPointByFrame))
        .DeclareMethod("GetNearestKeyPointByFrame", static_cast<FrameLookup>(&Bar::GetNearestKeyPointByFrame))
        .DeclareMethod("GetNearestKeyPointByFrame",
                       static_cast<ConstFrameLookup>(&Bar::GetNearestKeyPointByFrame))
        .DeclareMethod("IsKeyPointSelected", &Bar::IsKeyPointSelected)
        .DeclareMethod("GetAnimations",
                       &OwnedWalk<static_cast<T::AnimationIteratorT (Bar::*)()>(&Bar::GetAnimations), Bar>)
        .DeclareMethod(
            "GetAnimations",
            &OwnedConstWalk<static_cast<T::ConstAnimationIteratorT (Bar::*)() const>(&Bar::GetAnimations),
                            Bar>)
        .DeclareMethod("Clear", &Bar::Clear)
        .DeclareMethod("GetSelectedKeyPoint", &Bar::GetSelectedKeyPoint)
        .DeclareMethod("GetSelectedAnimation", &Bar::GetSelectedAnimation)
        .DeclareMethod("GetUserData", &GetBarUserData);
    return cls;
}

ci::GenericClass* DeclareAnimation() {
    auto* cls = new ci::CustomClass<Animation>("CAnimationWidget");
    cls->DeclareMethod("SetAssigned", &Animation::SetAssigned)
        .DeclareMethod("GetLeft", &Animation::GetLeft)
        .DeclareMethod("GetRight", &Animation::GetRight);
    return cls;
}

ci::GenericClass* DeclareKeyPoint() {
    auto* cls = new ci::CustomClass<KeyPoint>("CKeyPointWidget");
    cls->DeclareMethod("SetInterpolate", &KeyPoint::SetInterpolate)
        .DeclareMethod("IsInterpolate", &KeyPoint::IsInterpolate)
        .DeclareMethod("SetFrame", &KeyPoint::SetFrame)
        .DeclareMethod("GetFrame", &KeyPoint::GetFrame)
        .DeclareMethod("SetLock", &KeyPoint::SetLock)
        .DeclareMethod("IsLock", &KeyPoint::IsLock)
        .DeclareMethod("IsSelected", &KeyPoint::IsSelected);
    return cls;
}

// The element of the time line's bar list, under the empty name.
ci::GenericClass* DeclarePair() {
    auto* cls = new ci::CustomClass<Pair>("");
    cls->DeclareConstructor<>().DeclareMember("first", &Pair::first).DeclareMember("second", &Pair::second);
    return cls;
}

}  // namespace

void DeclareTimeLine(ci::DeclaratedNamespace& gui) {
    gui.AddClass(DeclareTransformation())->AddClass(DeclareTimeLineClass());
    gui.AddNamespace(
        corvid::Namespace("CTimeLineWidget")
            ->AddClass(DeclareBar())
            ->AddClass(DeclareAnimation())
            ->AddClass(DeclareKeyPoint())
            ->AddClass(DeclarePair())
            ->AddClass(DeclarePtrClass<Bar>("CAnimationBarWidget"))
            ->AddClass(DeclarePtrClass<KeyPoint>("CKeyPointWidget"))
            ->AddClass(DeclarePtrClass<Animation>("CAnimationWidget"))
            ->AddClass(DeclareListIterator<COwnedListCursor<T::KeyPointIteratorT>>("KeyPointIteratorT"))
            ->AddClass(
                DeclareListIterator<COwnedListCursor<T::ConstKeyPointIteratorT>>("ConstKeyPointIteratorT"))
            ->AddClass(DeclareListIterator<COwnedListCursor<T::AnimationIteratorT>>("AnimationIteratorT"))
            ->AddClass(
                DeclareListIterator<COwnedListCursor<T::ConstAnimationIteratorT>>("ConstAnimationIteratorT"))
            ->AddClass(
                DeclareListIterator<COwnedListCursor<T::AnimationBarIteratorT>>("AnimationBarIteratorT"))
            ->AddClass(DeclareListIterator<COwnedListCursor<T::ConstAnimationBarIteratorT>>(
                "ConstAnimationBarIteratorT")));
}

}  // namespace brio::gui::binding

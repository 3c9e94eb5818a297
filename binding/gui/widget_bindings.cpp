#include "binding/gui/widget_bindings.h"

#include <stdexcept>

#include "binding/gui/gui_classes.h"
#include "engine/core/settings_group.h"
#include "engine/gui/widget.h"

namespace brio::gui::binding {

namespace {

using WidgetPtr = CBaseWidget::WidgetPtr;

/// The direct children only.
WidgetPtr GetChild(CBaseWidget& widget, const std::wstring& id) {
    return widget.GetWidget(id, false);
}
WidgetPtr GetConstChild(const CBaseWidget& widget, const std::wstring& id) {
    return widget.GetWidget(id, false);
}
/// A widget that would become its own child or ancestor is refused, reported to the script.
void AddWidget(CBaseWidget& widget, const WidgetPtr& child) {
    if (child && !widget.CanTakeChild(child.get()))
        throw std::invalid_argument("a widget cannot become its own child or ancestor");
    widget.AddWidget(child);
}
bool RemoveCounted(CBaseWidget& widget, WidgetPtr child) {
    return widget.RemoveWidget(child);
}

using Lookup = WidgetPtr (CBaseWidget::*)(const std::wstring&, bool);
using ConstLookup = const WidgetPtr (CBaseWidget::*)(const std::wstring&, bool) const;
using Iterators = CBaseWidget::WidgetIteratorT (CBaseWidget::*)();
using ConstIterators = CBaseWidget::ConstWidgetIteratorT (CBaseWidget::*)() const;

ci::CustomClass<CBaseWidget>* DeclareBaseWidget() {
    using B = CBaseWidget;
    auto* cls = new ci::CustomClass<B>("CBaseWidget");
    cls->DeclareBase<misc::CRefCountedObj>()
        .AddEnumConstant("FlagHidden", FlagHidden)
        .AddEnumConstant("FlagDisabled", FlagDisabled)
        .AddEnumConstant("FlagClipDraw", FlagClipDraw)
        .AddEnumConstant("FlagDead", FlagDead)
        .AddEnumConstant("FlagDrawFloatRect", FlagDrawFloatRect)
        .AddEnumConstant("LeftButton", B::LeftButton)
        .AddEnumConstant("RightButton", B::RightButton)
        .AddEnumConstant("MiddleButton", B::MiddleButton)
        .AddEnumConstant("ShiftPressed", ShiftPressed)
        .AddEnumConstant("ControlPressed", ControlPressed)
        .AddEnumConstant("AltPressed", AltPressed)
        .DeclareMethod("UpdateLayout", &B::UpdateLayout)
        .DeclareMethod("UpdateLayoutOffsets", &B::UpdateLayoutOffsets)
        .DeclareMethod("SetOffset", &B::SetOffset)
        .DeclareMethod("GetOffset", &B::GetOffset)
        .DeclareMethod("SetSize", &B::SetSize)
        .DeclareMethod("GetSize", &B::GetSize)
        .DeclareMethod("GetPreferredSize", &B::GetPreferredSize)
        .DeclareMethod("SetInsets", &B::SetInsets)
        .DeclareMethod("GetInsets", &B::GetInsets)
        .DeclareMethod("SetRotation", &B::SetRotation)
        .DeclareMethod("GetRotation", &B::GetRotation)
        .DeclareMethod("GetPoly", &B::GetPoly)
        .DeclareMethod("SetColor", &B::SetColor)
        .DeclareMethod("GetColor", &B::GetColor)
        .DeclareMethod("SetChildFocused", &B::SetChildFocused)
        .DeclareMethod("AddWidget", &AddWidget)
        .DeclareMethod("RemoveWidget", static_cast<bool (B::*)(CWidget*)>(&B::RemoveWidget))
        .DeclareMethod("RemoveWidget", &RemoveCounted)
        .DeclareMethod("RemoveAllWidgets", &B::RemoveAllWidgets)
        .DeclareMethod("GetWidget", static_cast<Lookup>(&B::GetWidget))
        .DeclareMethod("GetWidget", static_cast<ConstLookup>(&B::GetWidget))
        .DeclareMethod("GetWidget", &GetChild)
        .DeclareMethod("GetWidget", &GetConstChild)
        .DeclareMethod("GetWidgets", &OwnedWalk<static_cast<Iterators>(&B::GetWidgets), B>)
        .DeclareMethod("GetWidgets", &OwnedConstWalk<static_cast<ConstIterators>(&B::GetWidgets), B>)
        .DeclareMethod("AddEffect", &B::AddEffect)
        .DeclareMethod("RemoveAllEffects", &B::RemoveAllEffects)
        .DeclareMethod("GetId", &B::GetId)
        .DeclareMethod("GetFlags", &B::GetFlags)
        .DeclareMethod("AddFlags", &B::AddFlags)
        .DeclareMethod("RemFlags", &B::RemFlags)
        .DeclareMethod("SetFlags", &B::SetFlags)
        .DeclareMethod("AdaptPos", &B::AdaptPos)
        .DeclareMethod("OnChildAction", &B::OnChildAction)
        .DeclareMethod("Load", &B::Load);
    return cls;
}

ci::CustomClass<CWidget>* DeclareWidget() {
    auto* cls = new ci::CustomClass<CWidget>("CWidget");
    cls->DeclareBase<CBaseWidget>()
        .AddEnumConstant("BroadcastOnChar", BroadcastOnChar)
        .AddEnumConstant("BroadcastOnKeyDown", BroadcastOnKeyDown)
        .AddEnumConstant("BroadcastOnKeyUp", BroadcastOnKeyUp)
        .AddEnumConstant("BroadcastOnMouseMove", BroadcastOnMouseMove)
        .AddEnumConstant("BroadcastOnMouseDrag", BroadcastOnMouseDrag)
        .AddEnumConstant("BroadcastOnMouseDown", BroadcastOnMouseDown)
        .AddEnumConstant("BroadcastOnMouseUp", BroadcastOnMouseUp)
        .AddEnumConstant("BroadcastOnDoubleClick", BroadcastOnDoubleClick)
        .AddEnumConstant("BroadcastOnMouseWheel", BroadcastOnMouseWheel)
        .AddEnumConstant("AnchorLeft", AnchorLeft)
        .AddEnumConstant("AnchorRight", AnchorRight)
        .AddEnumConstant("AnchorTop", AnchorTop)
        .AddEnumConstant("AnchorBottom", AnchorBottom)
        .AddEnumConstant("LayerTop", LayerTop)
        .AddEnumConstant("LayerAlwaysOnTop", LayerAlwaysOnTop)  // the unsigned value: no layer is negative
        .DeclareConstructor<const std::wstring&, unsigned int, int>()
        .DeclareMethod("SetAnchors", &CWidget::SetAnchors)
        .DeclareMethod("GetAnchors", &CWidget::GetAnchors)
        .DeclareMethod("GetBroadcastMask", &CWidget::GetBroadcastMask)
        .DeclareMethod("GetChildrenBroadcastMask", &CWidget::GetChildrenBroadcastMask)
        .DeclareMethod("GetLayer", &CWidget::GetLayer)
        .DeclareMethod("IsFocused", &CWidget::IsFocused)
        .DeclareMethod("SetLayer", &CWidget::SetLayer);
    return cls;
}

}  // namespace

void DeclareWidgetBases(ci::DeclaratedNamespace& gui) {
    DeclareWithPtr(gui, DeclareBaseWidget());
    DeclareWithPtr(gui, DeclareWidget());
    gui.AddNamespace(
        corvid::Namespace("CBaseWidget")
            ->AddClass(DeclareListIterator<COwnedListCursor<CBaseWidget::WidgetIteratorT>>("WidgetIteratorT"))
            ->AddClass(DeclareListIterator<COwnedListCursor<CBaseWidget::ConstWidgetIteratorT>>(
                "ConstWidgetIteratorT")));
}

}  // namespace brio::gui::binding

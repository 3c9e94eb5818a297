#include "binding/gui/standard_widgets.h"

#include "binding/gui/gui_classes.h"
#include "engine/graphics/font.h"
#include "engine/graphics/image.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"

namespace brio::gui::binding {

namespace {

int GetButtonStateInt(CButtonWidget& button) {
    return static_cast<int>(button.GetButtonState());
}

}  // namespace

void DeclareImageWidget(ci::DeclaratedNamespace& gui) {
    using W = CImageWidget;
    auto* cls = new ci::CustomClass<W>("CImageWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<const std::wstring&, const std::wstring&, unsigned int, int>()
        .DeclareConstructor<const graphics::CImage&, const std::wstring&, unsigned int, int>()
        .DeclareMethod("SetImage", static_cast<void (W::*)(const std::wstring&)>(&W::SetImage))
        .DeclareMethod("SetImage", static_cast<void (W::*)(const graphics::CImage&)>(&W::SetImage))
        .DeclareMethod("GetImage", static_cast<const graphics::CImage& (W::*)() const>(&W::GetImage))
        .DeclareMethod("GetImage", static_cast<graphics::CImage& (W::*)()>(&W::GetImage));
    DeclareWithPtr(gui, cls);
}

void DeclareLabelWidget(ci::DeclaratedNamespace& gui) {
    using W = CLabelWidget;
    auto* cls = new ci::CustomClass<W>("CLabelWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<>()
        .DeclareConstructor<const graphics::CFont*, const std::wstring&, const std::wstring&, unsigned int,
                            int>()
        .DeclareMethod("ResizeToFitText", &W::ResizeToFitText)
        .DeclareMethod("SetText", &W::SetText)
        .DeclareMethod("GetText", &W::GetText)
        .DeclareMethod("SetJustifications", &W::SetJustifications)
        .DeclareMethod("SetFontScale", &W::SetFontScale);
    DeclareWithPtr(gui, cls);
}

void DeclareButtonWidget(ci::DeclaratedNamespace& gui) {
    using W = CButtonWidget;
    auto* cls = new ci::CustomClass<W>("CButtonWidget");
    cls->DeclareBase<CWidget>()
        .AddEnumConstant("StateNormal", W::StateNormal)
        .AddEnumConstant("StateOver", W::StateOver)
        .AddEnumConstant("StatePressed", W::StatePressed)
        .AddEnumConstant("StateDisabled", W::StateDisabled)
        .DeclareConstructor<const graphics::CImage&, W::LabelPtr, const std::wstring&, unsigned int, int>()
        .DeclareMethod("SetText", &W::SetText)
        .DeclareMethod("SetLabelColor", &W::SetLabelColor)
        .DeclareMethod("GetButtonState", &W::GetButtonState)
        .DeclareMethod("GetButtonStateInt", &GetButtonStateInt)
        .DeclareMethod("DisableButton", &W::DisableButton)
        .DeclareMethod("OnButtonPressed", &W::OnButtonPressed);
    DeclareWithPtr(gui, cls);
}

// The check box, edit, scroll, slider, progress bar, toolbar and Lua widget classes join here when the
// toolkit has them.
void DeclareCheckboxWidget(ci::DeclaratedNamespace&) {}
void DeclareEditWidget(ci::DeclaratedNamespace&) {}
void DeclareScrollWidget(ci::DeclaratedNamespace&) {}
void DeclareSliderWidget(ci::DeclaratedNamespace&) {}
void DeclareProgressBarWidget(ci::DeclaratedNamespace&) {}
void DeclareToolbarWidget(ci::DeclaratedNamespace&) {}
void DeclareLuaWidget(ci::DeclaratedNamespace&) {}

}  // namespace brio::gui::binding

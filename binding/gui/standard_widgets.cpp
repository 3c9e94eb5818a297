#include "binding/gui/standard_widgets.h"

#include "binding/gui/gui_classes.h"
#include "engine/graphics/font.h"
#include "engine/graphics/image.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/lua_widget.h"
#include "engine/gui/progress_bar_widget.h"
#include "engine/gui/scroll_widget.h"
#include "engine/gui/slider_widget.h"
#include "engine/gui/toolbar_widget.h"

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

void DeclareCheckboxWidget(ci::DeclaratedNamespace& gui) {
    using W = CCheckboxWidget;
    auto* cls = new ci::CustomClass<W>("CCheckboxWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<const graphics::CImage&, const graphics::CImage&, const graphics::CFont*,
                            const std::wstring&, const std::wstring&, unsigned int, int>()
        .DeclareMethod("Check", &W::Check)
        .DeclareMethod("IsChecked", &W::IsChecked)
        .DeclareMethod("SetUnspecifiedState", &W::SetUnspecifiedState)
        .DeclareMethod("OnCheckChanged", &W::OnCheckChanged);
    DeclareWithPtr(gui, cls);
}

void DeclareEditWidget(ci::DeclaratedNamespace& gui) {
    using W = CEditWidget;
    auto* cls = new ci::CustomClass<W>("CEditWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<const graphics::CImage&, const graphics::CImage&, const std::wstring&,
                            const graphics::CFont*, const Insets<float>&, const std::wstring&, unsigned int,
                            int>()
        .DeclareMethod("SetEditColors", &W::SetEditColors)
        .DeclareMethod("SelectText", &W::SelectText)
        .DeclareMethod("SetText", &W::SetText)
        .DeclareMethod("GetText", &W::GetText)
        .DeclareMethod("SetTextJustification", &W::SetTextJustification)
        .DeclareMethod("SetMaxChars", &W::SetMaxChars)
        .DeclareMethod("OnTextChanged", &W::OnTextChanged);
    DeclareWithPtr(gui, cls);
}

void DeclareScrollWidget(ci::DeclaratedNamespace& gui) {
    using W = CScrollWidget;
    using I = const graphics::CImage&;
    auto* cls = new ci::CustomClass<W>("CScrollWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<I, I, I, I, bool, const std::wstring&, unsigned int, int>()
        .DeclareMethod("SetValue", &W::SetValue)
        .DeclareMethod("GetValue", &W::GetValue)
        .DeclareMethod("SetMaxValue", &W::SetMaxValue)
        .DeclareMethod("GetMaxValue", &W::GetMaxValue)
        .DeclareMethod("SetPageSize", &W::SetPageSize)
        .DeclareMethod("GetPageSize", &W::GetPageSize)
        .DeclareMethod("OnValueChanged", &W::OnValueChanged);
    DeclareWithPtr(gui, cls);
}

void DeclareSliderWidget(ci::DeclaratedNamespace& gui) {
    using W = CSliderWidget;
    auto* cls = new ci::CustomClass<W>("CSliderWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<const graphics::CImage&, const graphics::CImage&, const std::wstring&,
                            unsigned int, int>()
        .DeclareMethod("SetValue", &W::SetValue)
        .DeclareMethod("GetValue", &W::GetValue)
        .DeclareMethod("OnValueChanged", &W::OnValueChanged);
    DeclareWithPtr(gui, cls);
}

void DeclareProgressBarWidget(ci::DeclaratedNamespace& gui) {
    using W = CProgressBarWidget;
    auto* cls = new ci::CustomClass<W>("CProgressBarWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<>()
        .DeclareConstructor<const std::wstring&, unsigned int, int>()
        .DeclareMethod("SetImages", &W::SetImages)
        .DeclareMethod("SetValue", &W::SetValue);
    DeclareWithPtr(gui, cls);
}

void DeclareToolbarWidget(ci::DeclaratedNamespace& gui) {
    auto* cls = new ci::CustomClass<CToolbarWidget>("CToolbarWidget");
    cls->DeclareBase<CWidget>();
    gui.AddClass(cls);
}

void DeclareLuaWidget(ci::DeclaratedNamespace& gui) {
    using W = CLuaWidget;
    auto* cls = new ci::CustomClass<W>("CLuaWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<const std::wstring&, unsigned int, int>()
        .DeclareMethod("SetLua", &W::SetLua)
        .DeclareMethod("SetOverloadTable", &W::SetOverloadTable)
        .DeclareMethod("GetOverloadTable", &W::GetOverloadTable);
    gui.AddClass(cls);
}

}  // namespace brio::gui::binding

#include "binding/gui/list_widgets.h"

#include "binding/gui/gui_classes.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/font.h"
#include "engine/graphics/image.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/radio_group_widget.h"
#include "engine/gui/scroll_widget.h"
#include "engine/gui/tab_widget.h"
#include "engine/gui/table_widget.h"

namespace brio::gui::binding {

namespace {

float CalcHeightToFitLines(CListWidget& list, unsigned int count) {
    return list.CalcHeightToFitLines(count);
}
int GetChecked(CRadioButtonGroupWidget& group) {
    return group.GetChecked();
}

/// The line operations the list and the combo box share, in their order.
template <class W>
ci::CustomClass<W>& DeclareLineMethods(ci::CustomClass<W>& cls) {
    return cls.DeclareMethod("AddLine", &W::AddLine)
        .DeclareMethod("GetLine", &W::GetLine)
        .DeclareMethod("FindLine", &W::FindLine)
        .DeclareMethod("SetLine", &W::SetLine)
        .DeclareMethod("RemoveLine", &W::RemoveLine)
        .DeclareMethod("SelectLine", &W::SelectLine)
        .DeclareMethod("GetSelectedLine", &W::GetSelectedLine);
}

}  // namespace

void DeclareComboBoxWidget(ci::DeclaratedNamespace& gui) {
    using W = CComboBoxWidget;
    auto* cls = new ci::CustomClass<W>("CComboBoxWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<const std::wstring&, unsigned int, int>()
        .DeclareMethod("ClearLines", &W::ClearLines)
        .DeclareMethod("EnumLines", &W::EnumLines);
    DeclareLineMethods(*cls).DeclareMethod("ShowList", &W::ShowList);
    DeclareWithPtr(gui, cls);
}

void DeclareListWidget(ci::DeclaratedNamespace& gui) {
    using W = CListWidget;
    auto* cls = new ci::CustomClass<W>("CListWidget");
    cls->DeclareBase<CWidget>()
        .AddEnumConstant("ListColorTextNormal", W::ListColorTextNormal)
        .AddEnumConstant("ListColorTextSelected", W::ListColorTextSelected)
        .AddEnumConstant("ListColorTextOver", W::ListColorTextOver)
        .AddEnumConstant("ListColorSelection", W::ListColorSelection)
        .DeclareConstructor<const graphics::CImage&, W::ScrollPtr, const graphics::CFont*,
                            const std::wstring&, unsigned int, int>()
        .DeclareMethod("CalcHeightToFitLines", &CalcHeightToFitLines)
        .DeclareMethod("SetListHeight", &W::SetListHeight)
        .DeclareMethod("EnumLines", &W::EnumLines)
        .DeclareMethod("ClearLines", &W::ClearLines);
    DeclareLineMethods(*cls)
        .DeclareMethod("GetScrollWidth", &W::GetScrollWidth)
        .DeclareMethod("SetLineJustifications", &W::SetLineJustifications)
        .DeclareMethod("SetListColors", &W::SetListColors)
        .DeclareMethod("OnLineSelected", &W::OnLineSelected);
    DeclareWithPtr(gui, cls);
}

void DeclareTableWidget(ci::DeclaratedNamespace& gui) {
    using W = CTableWidget;
    auto* cls = new ci::CustomClass<W>("CTableWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<const std::wstring&, unsigned int, int>()
        .DeclareMethod("GetCell", &W::GetCell)
        .DeclareMethod("LoadRow", &W::LoadRow)
        .DeclareMethod("FitCells", &W::FitCells)
        .DeclareMethod("GetCellsCount", &W::GetCellsCount)
        .DeclareMethod("ClearTable", &W::ClearTable)
        .DeclareMethod("SelectRow", &W::SelectRow)
        .DeclareMethod("GetSelectedRow", &W::GetSelectedRow);
    DeclareWithPtr(gui, cls);
}

void DeclareTabWidget(ci::DeclaratedNamespace& gui) {
    using W = CTabWidget;
    auto* cls = new ci::CustomClass<W>("CTabWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<const std::wstring&, unsigned int, int>()
        .DeclareMethod("EnumPanels", &W::EnumPanels)
        .DeclareMethod("SelectPanel", &W::SelectPanel)
        .DeclareMethod("GetSelectedPanel", &W::GetSelectedPanel)
        .DeclareMethod("GetPanelContent", static_cast<CWidget* (W::*)(int) const>(&W::GetPanelContent))
        .DeclareMethod("GetPanelContent",
                       static_cast<CWidget* (W::*)(const std::wstring&) const>(&W::GetPanelContent));
    DeclareWithPtr(gui, cls);
}

void DeclareRadioButtonGroupWidget(ci::DeclaratedNamespace& gui) {
    using W = CRadioButtonGroupWidget;
    auto* cls = new ci::CustomClass<W>("CRadioButtonGroupWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<const std::wstring&, const std::wstring&, const graphics::CFont*,
                            const std::wstring&, unsigned int, int>()
        .DeclareMethod("GetChecked", &GetChecked)
        .DeclareMethod("Check", &W::Check)
        .DeclareMethod("OnChangeChecked", &W::OnChangeChecked);
    DeclareWithPtr(gui, cls);
}

}  // namespace brio::gui::binding

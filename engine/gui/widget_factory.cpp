#include "engine/gui/widget_factory.h"

#include "engine/gui/button_widget.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/image_box_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/lua_widget.h"
#include "engine/gui/progress_bar_widget.h"
#include "engine/gui/radio_group_widget.h"
#include "engine/gui/scroll_widget.h"
#include "engine/gui/slider_widget.h"
#include "engine/gui/tab_widget.h"
#include "engine/gui/table_widget.h"
#include "engine/gui/time_line_widget.h"
#include "engine/gui/toolbar_widget.h"
#include "engine/gui/transformation_widget.h"
#include "engine/gui/tree_widget.h"

namespace brio::gui {

namespace {

template <class T>
CWidget* Create() {
    return new T();
}

struct WidgetType {
    const wchar_t* name;
    CWidget* (*creator)();  // null: the type is not built yet
};

/// The built-in types in the order they register.
const WidgetType BuiltInTypes[] = {
    {L"label_widget", &Create<CLabelWidget>},
    {L"image_widget", &Create<CImageWidget>},
    {L"button_widget", &Create<CButtonWidget>},
    {L"checkbox_widget", &Create<CCheckboxWidget>},
    {L"scroll_widget", &Create<CScrollWidget>},
    {L"list_widget", &Create<CListWidget>},
    {L"combobox_widget", &Create<CComboBoxWidget>},
    {L"edit_widget", &Create<CEditWidget>},
    {L"slider_widget", &Create<CSliderWidget>},
    {L"tab_widget", &Create<CTabWidget>},
    {L"table_widget", &Create<CTableWidget>},
    {L"image_box_widget", &Create<CImageBoxWidget>},
    {L"radio_group_widget", &Create<CRadioButtonGroupWidget>},
    {L"tree_widget", &Create<CTreeWidget>},
    {L"progress_bar_widget", &Create<CProgressBarWidget>},
    {L"toolbar_widget", &Create<CToolbarWidget>},
    {L"lua_widget", &Create<CLuaWidget>},
    {L"transformation_widget", &Create<CTransformationWidget>},
    {L"time_line_widget", &Create<CTimeLineWidget>},
};

}  // namespace

WidgetFactory& GetWidgetFactory() {
    // Never destroyed: Loki's factory destructor erases its entries while it walks them.
    static WidgetFactory* factory = new WidgetFactory;
    return *factory;
}

void RegisterWidgetTypes() {
    WidgetFactory& factory = GetWidgetFactory();
    for (const WidgetType& type : BuiltInTypes)
        if (type.creator) factory.Register(type.name, type.creator);
}

}  // namespace brio::gui

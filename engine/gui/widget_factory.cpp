#include "engine/gui/widget_factory.h"

#include "engine/gui/button_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/time_line_widget.h"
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
    {L"checkbox_widget", nullptr},
    {L"scroll_widget", nullptr},
    {L"list_widget", nullptr},
    {L"combobox_widget", nullptr},
    {L"edit_widget", nullptr},
    {L"slider_widget", nullptr},
    {L"tab_widget", nullptr},
    {L"table_widget", nullptr},
    {L"image_box_widget", nullptr},
    {L"radio_group_widget", nullptr},
    {L"tree_widget", &Create<CTreeWidget>},
    {L"progress_bar_widget", nullptr},
    {L"toolbar_widget", nullptr},
    {L"lua_widget", nullptr},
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

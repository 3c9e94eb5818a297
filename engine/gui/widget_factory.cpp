#include "engine/gui/widget_factory.h"

namespace brio::gui {

WidgetFactory& GetWidgetFactory() {
    static WidgetFactory factory;
    return factory;
}

void RegisterWidgetTypes() {
    // The built-in widget types register here, in the order of their type names: "label_widget",
    // "image_widget", "button_widget", ... "time_line_widget".
    GetWidgetFactory();
}

}  // namespace brio::gui

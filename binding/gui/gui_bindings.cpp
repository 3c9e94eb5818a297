// Registration of the GUI toolkit's script interface (brio.gui): the log channel, the justification
// constants, the insets, the cursor, the effects, the widget bases, the windows and the widgets, in
// this order, every base before the classes that convert to it (brio.misc.CRefCountedObj, the base
// of CBaseWidget, is registered by the utility interface before this one).
#include "binding/gui/effect_bindings.h"
#include "binding/gui/gui_classes.h"
#include "binding/gui/list_widgets.h"
#include "binding/gui/network_clients.h"
#include "binding/gui/standard_widgets.h"
#include "binding/gui/time_line.h"
#include "binding/gui/tree_widget.h"
#include "binding/gui/widget_bindings.h"
#include "binding/gui/window_bindings.h"
#include "engine/core/log.h"
#include "engine/gui/insets.h"
#include "engine/gui/label_widget.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"

namespace brio::gui {

namespace {

using namespace binding;

template <class T>
ci::GenericClass* DeclareInsets(const char* name) {
    using I = Insets<T>;
    auto* cls = new ci::CustomClass<I>(name);
    cls->template DeclareConstructor<>()
        .template DeclareConstructor<T, T, T, T>()  // left, top, right, bottom
        .template DeclareMember("Left", &I::Left)
        .DeclareMember("Right", &I::Right)
        .DeclareMember("Top", &I::Top)
        .DeclareMember("Bottom", &I::Bottom);
    return cls;
}

}  // namespace

void RegisterBindings(lua::CLua& lua) {
    ci::DeclaratedNamespace& gui = *corvid::Namespace("gui");
    gui.AddFunction(corvid::Function("GetLog", &lua::GetLog))
        ->AddConstant(corvid::Constant("JustifyLeft", static_cast<int>(JustifyLeft)))
        ->AddConstant(corvid::Constant("JustifyCenterH", static_cast<int>(JustifyCenterH)))
        ->AddConstant(corvid::Constant("JustifyRight", static_cast<int>(JustifyRight)))
        ->AddConstant(corvid::Constant("JustifyTop", static_cast<int>(JustifyTop)))
        ->AddConstant(corvid::Constant("JustifyCenterV", static_cast<int>(JustifyCenterV)))
        ->AddConstant(corvid::Constant("JustifyBottom", static_cast<int>(JustifyBottom)))
        ->AddClass(DeclareInsets<float>("FloatInsets"))
        ->AddClass(DeclareInsets<int>("IntInsets"));
    DeclareCursor(gui);
    DeclareEffects(gui);
    DeclareWidgetBases(gui);
    DeclareWindows(gui);
    DeclareImageWidget(gui);
    DeclareLabelWidget(gui);
    DeclareButtonWidget(gui);
    DeclareCheckboxWidget(gui);
    DeclareComboBoxWidget(gui);
    DeclareEditWidget(gui);
    DeclareListWidget(gui);
    DeclareScrollWidget(gui);
    DeclareSliderWidget(gui);
    DeclareTableWidget(gui);
    DeclareTabWidget(gui);
    DeclareRadioButtonGroupWidget(gui);
    DeclareHttpClients(gui);
    DeclareSmtpClient(gui);
    DeclareProgressBarWidget(gui);
    DeclareTreeWidget(gui);
    DeclareTimeLine(gui);
    DeclareToolbarWidget(gui);
    DeclareLuaWidget(gui);
    DeclareTimeClass(gui);
    lua.Insert(corvid::Namespace("brio")->AddNamespace(&gui));
}

}  // namespace brio::gui

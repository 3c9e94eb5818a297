#include "binding/be/brick_editor_bindings.h"

#include "binding/corvid/corvid.h"
#include "editors/brick/image_list_widget.h"
#include "editors/brick/main_window.h"
#include "engine/lua/lua.h"

namespace tarn::be {

namespace {

namespace ci = corvid::impl;

CMainWindow* CreateMainWindow() {
    return new CMainWindow();
}

}  // namespace

void RegisterBindings(brio::lua::CLua& lua) {
    auto* grid = new ci::CustomClass<CImageListWidget>("CImageListWidget");
    grid->DeclareBase<brio::gui::CWidget>().DeclareFactoryConstructor<&CreateImageListWidget>();
    auto* window = new ci::CustomClass<CMainWindow>("CMainWindow");
    window->DeclareBase<brio::gui::CBaseWindow>().DeclareFactoryConstructor<&CreateMainWindow>();
    auto* be = corvid::Namespace("be");
    be->AddClass(window)->AddClass(grid);
    lua.Insert(corvid::Namespace("tarn")->AddNamespace(be));
}

}  // namespace tarn::be

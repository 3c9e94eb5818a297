#include "binding/bge/bge_bindings.h"

#include "binding/corvid/corvid.h"
#include "editors/background/main_window.h"
#include "engine/lua/lua.h"

namespace tarn::bge {

namespace ci = corvid::impl;

void RegisterBindings(brio::lua::CLua& lua) {
    using W = CBackgroundEditorMainWindow;
    auto* window = new ci::CustomClass<W>("CBackgroundEditorMainWindow");
    window->DeclareBase<brio::gui::CWindow>()
        .DeclareFactoryConstructor<&CreateBackgroundEditorMainWindow>()
        .DeclareMethod("LoadBackgrounds", &W::LoadBackgrounds);
    auto* bge = corvid::Namespace("bge");
    bge->AddClass(window);
    lua.Insert(corvid::Namespace("tarn")->AddNamespace(bge));
}

}  // namespace tarn::bge

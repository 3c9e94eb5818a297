// The standard widgets of brio.gui, one declare function per class, each appending the class and, where
// it has one, its counted-pointer class; the registration calls them at their places in brio.gui.
#pragma once

namespace corvid::impl {
class DeclaratedNamespace;
}

namespace brio::gui::binding {

void DeclareImageWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareLabelWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareButtonWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareCheckboxWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareEditWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareScrollWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareSliderWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareProgressBarWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareToolbarWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareLuaWidget(corvid::impl::DeclaratedNamespace& gui);

}  // namespace brio::gui::binding

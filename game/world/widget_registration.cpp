#include "game/world/widget_registration.h"

#include "engine/gui/widget_factory.h"

namespace tarn {

void RegisterWidgetType(const std::wstring& type, brio::gui::CWidget* (*creator)()) {
    // A creator made and dropped before the first use of the factory brings the allocator up first.
    { const Loki::Functor<brio::gui::CWidget*> warmUp(creator); }
    brio::gui::GetWidgetFactory().Register(type, creator);
}

}  // namespace tarn

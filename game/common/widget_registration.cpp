#include "game/common/widget_registration.h"

#include "engine/gui/widget_factory.h"

namespace tarn {

void RegisterWidgetType(const std::wstring& type, brio::gui::CWidget* (*creator)()) {
    brio::gui::GetWidgetFactory().Register(type, creator);
}

}  // namespace tarn

// Registration of the game's widget types with the engine's widget factory, made from the static
// registration objects (tarn::RegisterBackgroundWidget, tarn::RegisterParticleWidget).
#pragma once

#include <string>

namespace brio::gui {
class CWidget;
}

namespace tarn {

/// Registers creator under type (a present registration stays).
void RegisterWidgetType(const std::wstring& type, brio::gui::CWidget* (*creator)());

/// Registers a creator of a default-constructed T under type.
template <typename T>
void RegisterWidgetType(const std::wstring& type) {
    RegisterWidgetType(type, []() -> brio::gui::CWidget* { return new T(); });
}

}  // namespace tarn

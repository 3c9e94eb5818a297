// editors holds the start-up registrations above the game and the editors, in editors/registrations.cpp.
//
// The start-up registrations of the game and its editors: every widget, GUI effect, special object
// and game effect type enters its factory under its type name while the program loads, before
// RunGame, in one fixed order. One unit holds them all, above the game and the editors, linked whole
// into the game library and into the tests.
#pragma once

#include <string>
#include <vector>

namespace tarn {

/// The factories the registrations fill.
enum class RegistrationFactory { Widget, GuiEffect, SpecialObject, GameEffect };

struct StartUpRegistration {
    RegistrationFactory factory;
    std::wstring typeName;
};

/// The registrations made at start-up, in their order.
const std::vector<StartUpRegistration>& GetStartUpRegistrations();

}  // namespace tarn

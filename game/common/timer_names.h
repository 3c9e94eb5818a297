// Ids of the named timers of the game's timer tree that the game world hangs its own timers under.
#pragma once

namespace tarn {

/// Weapons, timed effects, explosions and phasing bricks.
constexpr const wchar_t* BonusMainTimerId = L"bonus_main_timer";
/// Visual extras: image animations, floating bricks, particles of decorations.
constexpr const wchar_t* VisualEffectsTimerId = L"visual_effects_timer";

}  // namespace tarn

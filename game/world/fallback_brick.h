// The hidden fallback brick that a guarded brick handle of the level scripts acts on once its brick
// is gone, so a script goes on without touching freed memory. The level prepares it at each load and
// releases it at each clear. Main thread only.
#pragma once

namespace tarn {

class CBrick;
class CLevel;

/// The stand-by brick of failed checks: static, ignoring balls and other bricks, at (-1000, -1000),
/// in no list of the level. Made on first use when no level load made it.
CBrick& GetFallbackBrick();
/// The level load's step: a fallback brick of the level when there is none.
void PrepareFallbackBrick(CLevel* level);
/// The level clear's step: every brick still alive stops counting as existing, and the fallback
/// brick is released (by count: a script's counted pointer may still hold it).
void ForgetLevelBricks();
bool IsFallbackBrick(const CBrick* brick);

}  // namespace tarn

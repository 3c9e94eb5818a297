// The hidden fallback brick that a guarded brick handle of the level scripts acts on once its brick
// is gone, so a script goes on without touching freed memory. Each level owns one (CLevel::
// GetFallbackBrick): made at its load, dropped at its clear, gone with the level. Main thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>

namespace tarn {

class CBrick;
class CLevel;

/// A new stand-by brick of level: static, ignoring balls and other bricks, at (-1000, -1000), in no
/// list of the level.
boost::intrusive_ptr<CBrick> MakeFallbackBrick(CLevel* level);
/// The fallback brick of a live level; for a level that is gone (or null) one of no level, which
/// lives until the next ForgetLevelBricks or ForgetFallbackBrickOfNoLevel.
CBrick& GetFallbackBrick(CLevel* level);
/// The level clear's step: every brick still alive stops counting as existing, and the fallback
/// brick of no level is released (by count: a script's counted pointer may still hold it).
void ForgetLevelBricks();
/// Releases the fallback brick of no level: the game's end does it before its timers go, which the
/// brick's animation hangs on.
void ForgetFallbackBrickOfNoLevel();
/// True for a brick that MakeFallbackBrick made.
bool IsFallbackBrick(const CBrick* brick);

}  // namespace tarn

#include "game/world/fallback_brick.h"

#include <boost/intrusive_ptr.hpp>

#include "game/world/brick.h"

namespace tarn {

namespace {

/// Never destroyed at exit: the physics scene its body lives in may be gone by then.
boost::intrusive_ptr<CBrick>& FallbackHolder() {
    static auto* holder = new boost::intrusive_ptr<CBrick>;
    return *holder;
}

}  // namespace

CBrick& GetFallbackBrick() {
    if (!FallbackHolder()) PrepareFallbackBrick(nullptr);
    return *FallbackHolder();
}

void PrepareFallbackBrick(CLevel* level) {
    boost::intrusive_ptr<CBrick>& holder = FallbackHolder();
    if (!holder) {
        holder = new CBrick(level);
        holder->SetPhysicalState(CBrick::PhysicalStatic);
        holder->RaiseFlag(CBrick::FlagIgnoreBalls);
        holder->RaiseFlag(CBrick::FlagIgnoreOtherBricks);
        holder->SetPos(-1000, -1000);
    }
    holder->SetLevel(level);
}

void ForgetLevelBricks() {
    CBrick::LiveBricks.clear();
    FallbackHolder().reset();
}

bool IsFallbackBrick(const CBrick* brick) { return brick && brick == FallbackHolder().get(); }

}  // namespace tarn

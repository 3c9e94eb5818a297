#include "game/world/fallback_brick.h"

#include "game/world/brick.h"
#include "game/world/level.h"

namespace tarn {

namespace {

class CFallbackBrick : public CBrick {
public:
    using CBrick::CBrick;
};

/// Never destroyed at exit: the physics scene its body lives in may be gone by then.
boost::intrusive_ptr<CBrick>& LevellessHolder() {
    static auto* holder = new boost::intrusive_ptr<CBrick>;
    return *holder;
}

}  // namespace

boost::intrusive_ptr<CBrick> MakeFallbackBrick(CLevel* level) {
    boost::intrusive_ptr<CBrick> brick(new CFallbackBrick(level));
    brick->SetPhysicalState(CBrick::PhysicalStatic);
    brick->RaiseFlag(CBrick::FlagIgnoreBalls);
    brick->RaiseFlag(CBrick::FlagIgnoreOtherBricks);
    brick->SetPos(-1000, -1000);
    brick->SetLevel(level);
    return brick;
}

CBrick& GetFallbackBrick(CLevel* level) {
    if (CLevel::IsLive(level)) return level->GetFallbackBrick();
    boost::intrusive_ptr<CBrick>& holder = LevellessHolder();
    if (!holder) holder = MakeFallbackBrick(nullptr);
    return *holder;
}

void ForgetLevelBricks() {
    ForgetFallbackBrickOfNoLevel();
    CBrick::LiveBricks.clear();
}

void ForgetFallbackBrickOfNoLevel() { LevellessHolder().reset(); }

bool IsFallbackBrick(const CBrick* brick) { return dynamic_cast<const CFallbackBrick*>(brick) != nullptr; }

}  // namespace tarn

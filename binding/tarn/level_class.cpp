// The level script class: stage, rectangle, object lists and counts, board and player, adding objects
// and bonuses, ending the level, and the brick members of the safe handles; then the iterators over
// the ball and brick lists, which scripts cannot name.
#include <boost/intrusive_ptr.hpp>
#include <list>
#include <type_traits>

#include "binding/tarn/level_classes.h"
#include "binding/tarn/safe_bricks.h"
#include "engine/base/text_conversion.h"
#include "engine/core/settings_group.h"
#include "game/app/game_window.h"
#include "game/effects/explosion_effect.h"
#include "game/common/gui_helpers.h"
#include "game/player/player.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/brick.h"
#include "game/world/gem.h"
#include "game/world/level.h"
#include "game/world/point_light.h"

namespace tarn {

/// A cursor over one of the level's lists of counted objects. Scripts test IsEnd before Get and Next;
/// at the end both report instead (Get then gives an empty pointer, Next stays).
template <class T, bool Const>
class CObjectIterator {
public:
    using Ptr = boost::intrusive_ptr<T>;
    using List = std::conditional_t<Const, const std::list<Ptr>, std::list<Ptr>>;
    using Position = std::conditional_t<Const, typename std::list<Ptr>::const_iterator,
                                        typename std::list<Ptr>::iterator>;

    CObjectIterator() = default;
    explicit CObjectIterator(List& list) : m_List(&list), m_Current(list.begin()) {}

    bool IsEnd() const { return !m_List || m_Current == m_List->end(); }
    void Next() {
        if (IsEnd())
            binding::ReportScriptError(EndMessage);
        else
            ++m_Current;
    }
    const Ptr& Get() const { return Element(); }
    /// The stored pointer itself, for change (writable iterators only).
    Ptr& GetForChange() { return const_cast<Ptr&>(Element()); }

private:
    static constexpr const char* EndMessage = "Trying to use an iterator at the end of its list!";

    const Ptr& Element() const {
        if (!IsEnd()) return *m_Current;
        binding::ReportScriptError(EndMessage);
        static Ptr empty;
        empty.reset();  // a script may have swapped something into it
        return empty;
    }

    List* m_List = nullptr;
    Position m_Current{};
};

namespace binding {

namespace {

using BallIterator = CObjectIterator<CBall, false>;
using ConstBallIterator = CObjectIterator<CBall, true>;
using BrickIterator = CObjectIterator<CBrick, false>;
using ConstBrickIterator = CObjectIterator<CBrick, true>;

unsigned EnumBalls(const CLevel& level) { return static_cast<unsigned>(level.EnumBalls()); }
unsigned EnumBonuses(const CLevel& level) { return static_cast<unsigned>(level.EnumBonuses()); }
unsigned EnumBricks(const CLevel& level) { return static_cast<unsigned>(level.EnumBricks()); }
unsigned EnumNeedToWinBricks(const CLevel& level) {
    unsigned count = 0;
    for (const CLevel::BrickPtr& brick : level.GetBricks())
        if (!brick->IsFlag(CBrick::FlagNotNeedToWin)) ++count;
    return count;
}
CBoard* GetBoard(CLevel& level) { return level.GetBoard(); }
CBoard* GetConstBoard(const CLevel& level) { return level.GetBoard(); }
BallIterator GetBalls(CLevel& level) { return BallIterator(level.GetBalls()); }
ConstBallIterator GetConstBalls(const CLevel& level) { return ConstBallIterator(level.GetBalls()); }
BallIterator GetInvisibleBalls(CLevel& level) { return BallIterator(level.GetInvisibleBalls()); }
ConstBallIterator GetConstInvisibleBalls(const CLevel& level) {
    return ConstBallIterator(level.GetInvisibleBalls());
}
BrickIterator GetBricks(CLevel& level) { return BrickIterator(level.GetBricks()); }
ConstBrickIterator GetConstBricks(const CLevel& level) { return ConstBrickIterator(level.GetBricks()); }
CPlayer* GetPlayer(CLevel& level) { return level.GetPlayer(); }
CGameWindow* GetGameWindow(CLevel& level) { return dynamic_cast<CGameWindow*>(level.GetGameWindow()); }

/// An explosion of the effects settings' entry of that id at (x, y); an unknown id gives one of zero
/// radius and impulses. The answer is the level's: false when it refused the effect.
bool AddExplosion(CLevel& level, const char* id, float x, float y) {
    const boost::intrusive_ptr<CExplosionEffect> explosion(new CExplosionEffect());
    const brio::core::CSettingsGroup& entry =
        GetEffectsSettings().GetChildByAttribute(L"effect", L"id", brio::misc::ToWideString(id ? id : ""));
    if (!explosion->Load(entry)) return false;
    explosion->SetPos({x, y});
    return level.AddEffect(explosion);
}

/// A scattered bonus at (x, y): the speed is not used. False when no bonus template has the id.
bool CreateBonus(CLevel& level, const char* id, float x, float y, float speed) {
    const CLevel::BonusPtr bonus(new CBonus(brio::misc::ToWideString(id ? id : ""), {x, y}, speed, true));
    if (bonus->IsDead()) return false;
    level.AddBonus(bonus);
    return true;
}

using BrickById = bool (*)(const CLevel&, const char*);
using BrickByPointer = bool (*)(const CLevel&, const CBrick*);

template <class Iterator>
ci::GenericClass* DeclareIterator() {
    auto* cls = new ci::CustomClass<Iterator>();
    cls->DeclareMethod("Get", &Iterator::Get);
    if constexpr (std::is_same_v<Iterator, BallIterator> || std::is_same_v<Iterator, BrickIterator>)
        cls->DeclareMethod("Get", &Iterator::GetForChange);
    cls->DeclareMethod("Next", &Iterator::Next).DeclareMethod("IsEnd", &Iterator::IsEnd);
    return cls;
}

}  // namespace

void DeclareLevel(ci::DeclaratedNamespace& level) {
    using L = CLevel;
    auto* cls = new ci::CustomClass<L>("CLevel");
    cls->DeclareBase<CEffectOwner>()
        .AddEnumConstant("LevelStageStartNewLevel", L::StageStartNewLevel)
        .AddEnumConstant("LevelStagePreCreation", L::StagePreCreation)
        .AddEnumConstant("LevelStageGameplay", L::StageGameplay)
        .AddEnumConstant("LevelStageStopBalls", L::StageStopBalls)
        .AddEnumConstant("LevelStageLevelFinished", L::StageLevelFinished)
        .DeclareMethod("GetRect", &L::GetRect)
        .DeclareMethod("EnumBalls", &EnumBalls)
        .DeclareMethod("EnumBonuses", &EnumBonuses)
        .DeclareMethod("EnumBricks", &EnumBricks)
        .DeclareMethod("EnumNeedToWinBricks", &EnumNeedToWinBricks)
        .DeclareMethod("AddBall", &L::AddBall)
        .DeclareMethod("GetGameWindow", &GetGameWindow)
        .DeclareMethod("GetCurrentStage", &L::GetCurrentStage)
        .DeclareMethod("AddBonus", &L::AddBonus)
        .DeclareMethod("AddGem", &L::AddGem)
        .DeclareMethod("AddBrick", &L::AddBrick)
        .DeclareMethod("AddLight", &L::AddLight)
        .DeclareMethod("GetMinBricksForWarp", &L::GetMinBricksForWarp)
        .DeclareMethod("GetBoard", &GetBoard)
        .DeclareMethod("GetBoard", &GetConstBoard)
        .DeclareMethod("GetBalls", &GetBalls)
        .DeclareMethod("GetBalls", &GetConstBalls)
        .DeclareMethod("GetInvisibleBalls", &GetInvisibleBalls)
        .DeclareMethod("GetInvisibleBalls", &GetConstInvisibleBalls)
        .DeclareMethod("GetBricks", &GetBricks)
        .DeclareMethod("GetBricks", &GetConstBricks)
        .DeclareMethod("GetPlayer", &GetPlayer)
        .DeclareMethod("SetComplete", &L::SetComplete)
        .DeclareMethod("IsComplete", &L::IsComplete)
        .DeclareMethod("AddExplosion", &AddExplosion)
        .DeclareMethod("CreateBonus", &CreateBonus)
        .DeclareMethod("IsBrickExists", static_cast<BrickByPointer>(&IsBrickExists))
        .DeclareMethod("IsBrickExists", static_cast<BrickById>(&IsBrickExists))
        .DeclareMethod("GetBrick", &GetBrick)
        .DeclareMethod("GetBrickTest", &GetBrickTest)
        .DeclareMethod("CreateBrick", &CreateBrick)
        .DeclareMethod("GetAllBricks", &GetAllBricks)
        .DeclareMethod("PrivateGetBrickUnion", &PrivateGetBrickUnion);
    level.AddClass(cls);
    AddUnnamedClass(level, DeclareIterator<BallIterator>());
    AddUnnamedClass(level, DeclareIterator<ConstBallIterator>());
    AddUnnamedClass(level, DeclareIterator<BrickIterator>());
    AddUnnamedClass(level, DeclareIterator<ConstBrickIterator>());
}

}  // namespace binding

}  // namespace tarn

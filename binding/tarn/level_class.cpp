// The level script class: stage, rectangle, object lists and counts, board and player, adding objects
// and bonuses, ending the level, and the brick members of the safe handles; then the iterators over
// the ball and brick lists, which scripts cannot name.
#include <boost/intrusive_ptr.hpp>
#include <cstring>
#include <list>
#include <type_traits>
#include <utility>

#include "binding/gui/gui_classes.h"
#include "binding/tarn/level_classes.h"
#include "binding/tarn/level_list_position.h"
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
/// at the end both report instead (Get then gives an empty pointer, Next stays). The list is read-only
/// to scripts: Get gives a counted pointer of the script's own (const for a const iterator). A cursor
/// whose element has left the list, or whose level is gone, reports and stays at its end.
template <class T, bool Const>
class CObjectIterator {
public:
    using Ptr = boost::intrusive_ptr<T>;
    using Element = std::conditional_t<Const, const Ptr, Ptr>;

    CObjectIterator() = default;
    CObjectIterator(const CLevel& level, const std::list<Ptr>& list) : m_At(level, list) {}

    bool IsEnd() const { return !Placed() || m_At.IsEnd(); }
    void Next() {
        if (AtElement()) m_At.Advance();
    }
    Element Get() const { return AtElement() ? *m_At.Current() : Ptr(); }

private:
    static constexpr const char* EndMessage = "Trying to use an iterator at the end of its list!";
    static constexpr const char* LostMessage = "Trying to use an iterator whose object has left its list!";

    /// Checks the position; the first use after it lost its place reports that.
    bool Placed() const {
        if (m_At.Check()) return true;
        if (!m_Lost) binding::ReportScriptError(LostMessage);
        m_Lost = true;
        return false;
    }
    /// True at an element; otherwise one report (the loss, or the end).
    bool AtElement() const {
        const bool lost = m_Lost;
        if (Placed() && !m_At.IsEnd()) return true;
        if (lost || !m_Lost) binding::ReportScriptError(EndMessage);
        return false;
    }

    mutable CLevelListPosition<T> m_At;
    mutable bool m_Lost = false;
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
    PriceLevelCall(level.GetBricks().size(), "EnumNeedToWinBricks");
    unsigned count = 0;
    for (const CLevel::BrickPtr& brick : level.GetBricks())
        if (!brick->IsFlag(CBrick::FlagNotNeedToWin)) ++count;
    return count;
}
CBoard* GetBoard(CLevel& level) { return level.GetBoard(); }
CBoard* GetConstBoard(const CLevel& level) { return level.GetBoard(); }
// The lists are taken through the const level: a script's walk is no edit of them.
BallIterator GetBalls(CLevel& level) { return BallIterator(level, std::as_const(level).GetBalls()); }
ConstBallIterator GetConstBalls(const CLevel& level) { return ConstBallIterator(level, level.GetBalls()); }
BallIterator GetInvisibleBalls(CLevel& level) {
    return BallIterator(level, std::as_const(level).GetInvisibleBalls());
}
ConstBallIterator GetConstInvisibleBalls(const CLevel& level) {
    return ConstBallIterator(level, level.GetInvisibleBalls());
}
BrickIterator GetBricks(CLevel& level) { return BrickIterator(level, std::as_const(level).GetBricks()); }
ConstBrickIterator GetConstBricks(const CLevel& level) { return ConstBrickIterator(level, level.GetBricks()); }
CPlayer* GetPlayer(CLevel& level) { return level.GetPlayer(); }
CGameWindow* GetGameWindow(CLevel& level) { return dynamic_cast<CGameWindow*>(level.GetGameWindow()); }

/// An explosion of the effects settings' entry of that id at (x, y); an unknown id gives one of zero
/// radius and impulses. The answer is the level's: false when it refused the effect.
bool AddExplosion(CLevel& level, const char* id, float x, float y) {
    PriceLevelCall(LookupWork(1, id ? std::strlen(id) : 0), "AddExplosion: the id");
    if (!level.GetScriptBounds().MayAddExplosion(level)) return false;
    const boost::intrusive_ptr<CExplosionEffect> explosion(new CExplosionEffect());
    const brio::core::CSettingsGroup& entry =
        GetEffectsSettings().GetChildByAttribute(L"effect", L"id", brio::misc::ToWideString(id ? id : ""));
    if (!explosion->Load(entry)) return false;
    explosion->SetPos({x, y});
    return level.AddEffect(explosion);
}

/// A scattered bonus at (x, y): the speed is not used. False when no bonus template has the id.
bool CreateBonus(CLevel& level, const char* id, float x, float y, float speed) {
    // The id is read and copied again by the bonus, which looks it up among the bonus templates.
    PriceLevelCall(2 * LookupWork(1, id ? std::strlen(id) : 0), "CreateBonus: the id");
    if (!level.GetScriptBounds().MayAddBonus(level)) return false;
    const CLevel::BonusPtr bonus(new CBonus(brio::misc::ToWideString(id ? id : ""), {x, y}, speed, true));
    if (bonus->IsDead()) return false;
    level.AddBonus(bonus);
    return true;
}

void AddBonus(CLevel& level, const CLevel::BonusPtr& bonus) {
    if (bonus && level.GetScriptBounds().MayAddBonus(level)) level.AddBonus(bonus);
}
void AddBrick(CLevel& level, const CLevel::BrickPtr& brick) {
    if (brick && level.GetScriptBounds().MayAddBrick(level, *brick)) level.AddBrick(brick);
}

using BrickById = bool (*)(const CLevel&, const char*);
using BrickByPointer = bool (*)(const CLevel&, const CBrick*);

// The work of the level's calls.
constexpr const char* LevelValue = "a value or an object the level keeps, or a count of its lists";
/// Bonuses, bricks and explosions within the script bounds' counts, balls within the constants'
/// max_balls; no level script makes gems or lights.
constexpr const char* OneAdded = "one object added within the level's counts";
constexpr const char* ByText = "a lookup by a text among the level's bricks: its length and the bricks";
constexpr const char* ObjectMade = "an object made, its body within the scene's bounds";

constexpr const char* IteratorStep = "a step along a list of the level, or the object at the step";

template <class Iterator>
ci::GenericClass* DeclareIterator(const char* name) {
    auto* cls = new ci::CustomClass<Iterator>(name);
    cls->DeclareMethod("Get", &Iterator::Get).Work(CallWork::Bounded, IteratorStep);
    cls->DeclareMethod("Next", &Iterator::Next)
        .Work(CallWork::Bounded, IteratorStep)
        .DeclareMethod("IsEnd", &Iterator::IsEnd)
        .Work(CallWork::Bounded, IteratorStep);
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
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("EnumBalls", &EnumBalls)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("EnumBonuses", &EnumBonuses)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("EnumBricks", &EnumBricks)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("EnumNeedToWinBricks", &EnumNeedToWinBricks)
        .Work(CallWork::Priced, "a walk of the level's bricks")
        .DeclareMethod("AddBall", &L::AddBall)
        .Work(CallWork::Bounded, OneAdded)
        .DeclareMethod("GetGameWindow", &GetGameWindow)
        .DeclareMethod("GetCurrentStage", &L::GetCurrentStage)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("AddBonus", &AddBonus)
        .Work(CallWork::Bounded, OneAdded)
        .DeclareMethod("AddGem", &L::AddGem)
        .Work(CallWork::Bounded, OneAdded)
        .DeclareMethod("AddBrick", &AddBrick)
        .Work(CallWork::Bounded, OneAdded)
        .DeclareMethod("AddLight", &L::AddLight)
        .Work(CallWork::Bounded, OneAdded)
        .DeclareMethod("GetMinBricksForWarp", &L::GetMinBricksForWarp)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("GetBoard", &GetBoard)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("GetBoard", &GetConstBoard)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("GetBalls", &GetBalls)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("GetBalls", &GetConstBalls)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("GetInvisibleBalls", &GetInvisibleBalls)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("GetInvisibleBalls", &GetConstInvisibleBalls)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("GetBricks", &GetBricks)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("GetBricks", &GetConstBricks)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("GetPlayer", &GetPlayer)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("SetComplete", &L::SetComplete)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("IsComplete", &L::IsComplete)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("AddExplosion", &AddExplosion)
        .Work(CallWork::Priced, ObjectMade)
        .DeclareMethod("CreateBonus", &CreateBonus)
        .Work(CallWork::Priced, ObjectMade)
        .DeclareMethod("IsBrickExists", static_cast<BrickByPointer>(&IsBrickExists))
        .Work(CallWork::Priced, ByText)
        .DeclareMethod("IsBrickExists", static_cast<BrickById>(&IsBrickExists))
        .Work(CallWork::Priced, ByText)
        .DeclareMethod("GetBrick", &GetBrick)
        .Work(CallWork::Priced, ByText)
        .DeclareMethod("GetBrickTest", &GetBrickTest)
        .Work(CallWork::Priced, ByText)
        .DeclareMethod("CreateBrick", &CreateBrick)
        .Work(CallWork::Priced, ObjectMade)
        .DeclareMethod("GetAllBricks", &GetAllBricks)
        .Work(CallWork::Bounded, LevelValue)
        .DeclareMethod("PrivateGetBrickUnion", &PrivateGetBrickUnion)
        .Work(CallWork::Priced, "a union copied: its bricks");
    level.AddClass(cls);
    AddUnnamedClass(level, DeclareIterator<BallIterator>("CLevel.BallIterator"));
    AddUnnamedClass(level, DeclareIterator<ConstBallIterator>("CLevel.ConstBallIterator"));
    AddUnnamedClass(level, DeclareIterator<BrickIterator>("CLevel.BrickIterator"));
    AddUnnamedClass(level, DeclareIterator<ConstBrickIterator>("CLevel.ConstBrickIterator"));
}

}  // namespace binding

}  // namespace tarn

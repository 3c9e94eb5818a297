// Every bonus kind of the shipped content caught as a capsule in the first level of our campaign, the
// whole game running: each row says what the catch must change on the field (the board, the ball, the
// bricks, the shots a press fires, the lives, the level's effects). Between rows the board and the
// level drop their effects and the ball and the board their sizes, so that each row starts alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/application_services.h"
#include "engine/core/settings.h"
#include "engine/gui/base_window.h"
#include "game/app/game_window.h"
#include "game/app/tarn_app.h"
#include "game/common/gui_helpers.h"
#include "game/effects/aim_ball_effect.h"
#include "game/effects/barrier_effect.h"
#include "game/effects/board_effect.h"
#include "game/effects/effects_factory.h"
#include "game/effects/start_level_board_effect.h"
#include "game/effects/weapon_effect.h"
#include "game/player/player.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/brick.h"
#include "game/world/bullet.h"
#include "game/world/droid.h"
#include "game/world/level.h"
#include "support/game_driver.h"

namespace tarn::test {
namespace {

using brio::misc::Vector;

/// What a row compares: the field before the catch and after the row's updates.
struct Field {
    float boardWidth = 0, boardX = 0, ballDiameter = 0, ballSpeed = 0, ballY = 0;
    int bricks = 0, balls = 0, lives = 0, score = 0, bullets = 0, bonuses = 0, ammo = -1;
    /// The live bricks: where they stand and their hit points.
    struct Brick {
        std::uint64_t serial;
        Vector<float> at;
        float width;
        int hp;
    };
    std::vector<Brick> live;
    /// The most bricks alive at any update between the catch and the check.
    int peakBricks = 0;
    /// Seen at every update between the catch and the check: the first ball turned from moving
    /// outwards to moving inwards while above the board and between its ends; it left that column
    /// while above the board; it came down onto the board and went up again; it came down onto the
    /// droid and went up again.
    int turnedInColumn = 0, landedOnBoard = 0, landedOnDroid = 0;
    bool leftColumn = false;
    /// The kind the capsule was when caught (a random capsule turns into one).
    std::wstring caughtAs;
    int levelIndex = 0;
    std::set<std::wstring> levelEffects, boardEffects, ballEffects;
};

Field Look(const CLevel& level, const std::wstring& weapon) {
    Field f;
    if (const CBoard* board = level.GetBoard()) {
        f.boardWidth = board->GetSize().x;
        f.boardX = board->GetPos().x;
        for (const EffectPtr& e : board->GetEffects())
            if (!e->IsFinished()) f.boardEffects.insert(e->GetName());
        if (auto* w = dynamic_cast<const CWeaponEffect*>(board->FindEffect(weapon))) f.ammo = w->GetAmmo();
    }
    if (!level.GetBalls().empty()) {
        const CBall& ball = *level.GetBalls().front();
        f.ballDiameter = ball.GetBody().GetWidth();
        f.ballSpeed = ball.GetSpeed();
        f.ballY = ball.GetPos().y;
        for (const EffectPtr& e : ball.GetEffects()) f.ballEffects.insert(e->GetName());
    }
    for (const auto& brick : level.GetBricks())
        if (!brick->IsDead()) {
            ++f.bricks;
            f.live.push_back(
                {brick->GetSerial(), brick->GetPos(), brick->GetBody().GetWidth(), brick->GetHp()});
        }
    f.balls = level.EnumBalls();
    f.bullets = static_cast<int>(level.GetBullets().size());
    f.bonuses = level.EnumBonuses();
    if (const CPlayer* player = level.GetPlayer()) f.lives = player->GetLives(), f.score = player->GetScore();
    for (const EffectPtr& e : level.GetEffects())
        if (!e->IsFinished()) f.levelEffects.insert(e->GetName());
    return f;
}

/// A row's verdict: empty when the row holds, else what was seen.
using Check = std::function<std::string(const Field& before, const Field& after, CLevel& level)>;

std::string Expect(bool holds, const std::string& seen) {
    return holds ? std::string() : seen;
}
std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

Check Wider(bool wider) {
    return [wider](const Field& b, const Field& a, CLevel&) {
        return Expect(wider ? a.boardWidth > b.boardWidth + 20 : a.boardWidth < b.boardWidth - 20,
                      "board " + Num(b.boardWidth) + " -> " + Num(a.boardWidth));
    };
}
Check Bigger(bool bigger) {
    return [bigger](const Field& b, const Field& a, CLevel&) {
        return Expect(bigger ? a.ballDiameter > b.ballDiameter + 2 : a.ballDiameter < b.ballDiameter - 2,
                      "ball " + Num(b.ballDiameter) + " -> " + Num(a.ballDiameter));
    };
}
Check Faster(bool faster) {
    return [faster](const Field& b, const Field& a, CLevel&) {
        return Expect(faster ? a.ballSpeed > b.ballSpeed * 1.2f : a.ballSpeed < b.ballSpeed * 0.9f,
                      "speed " + Num(b.ballSpeed) + " -> " + Num(a.ballSpeed));
    };
}
Check BricksGone(int least) {
    return [least](const Field& b, const Field& a, CLevel&) {
        return Expect(b.bricks - a.bricks >= least,
                      "bricks " + std::to_string(b.bricks) + " -> " + std::to_string(a.bricks));
    };
}
/// One press and release within an update spent one shot: the ammunition went down by one.
Check FiredOnce() {
    return [](const Field& b, const Field& a, CLevel&) {
        return Expect(b.ammo > 0 && a.ammo == b.ammo - 1,
                      "ammo " + std::to_string(b.ammo) + " -> " + std::to_string(a.ammo));
    };
}
/// Shots in flight, or bricks they destroyed already.
Check ShotsFly() {
    return [](const Field& b, const Field& a, CLevel&) {
        return Expect(a.bullets > 0 || a.bricks < b.bricks, "no shot in flight");
    };
}
Check OnLevel(const wchar_t* name) {
    return [name](const Field& b, const Field& a, CLevel&) {
        return Expect(!b.levelEffects.count(name) && a.levelEffects.count(name),
                      "no level effect " + brio::misc::WideToUtf8(name));
    };
}
Check OnBoard(const wchar_t* name) {
    return [name](const Field& b, const Field& a, CLevel&) {
        return Expect(!b.boardEffects.count(name) && a.boardEffects.count(name),
                      "no board effect " + brio::misc::WideToUtf8(name));
    };
}
Check OnBall(const wchar_t* name) {
    return [name](const Field& b, const Field& a, CLevel&) {
        return Expect(!b.ballEffects.count(name) && a.ballEffects.count(name),
                      "no ball effect " + brio::misc::WideToUtf8(name));
    };
}
/// A board effect running before the catch still runs after it.
Check KeptOnBoard(const wchar_t* name) {
    return [name](const Field& b, const Field& a, CLevel&) {
        return Expect(b.boardEffects.count(name) && a.boardEffects.count(name),
                      "board effect " + brio::misc::WideToUtf8(name) + " ended");
    };
}
/// The board effect of that entry, as a bonus script adds it.
std::function<void(CLevel&)> Running(const wchar_t* entry) {
    return [entry](CLevel& level) {
        EffectPtr made = CEffectsFactory::Instance().CreateAndLoadEffect(entry);
        if (auto* effect = dynamic_cast<CBoardEffect*>(made.get())) level.GetBoard()->AddBoardEffect(effect);
    };
}
/// The ball sent up at the lowest brick from 100 below flew on through it.
Check PassedTheBrick() {
    return [](const Field& b, const Field& a, CLevel&) {
        return Expect(a.ballY < b.ballY - 150, "ball y " + Num(b.ballY) + " -> " + Num(a.ballY));
    };
}
/// Hit points the bricks standing in the vertical line at x lost (a broken brick all it had), or -1
/// when no brick stood there.
int HpLostInLine(const Field& b, const Field& a, float x) {
    int lost = -1;
    for (const Field::Brick& was : b.live) {
        if (std::fabs(was.at.x - x) > was.width / 2) continue;
        const auto now = std::find_if(a.live.begin(), a.live.end(),
                                      [&](const Field::Brick& n) { return n.serial == was.serial; });
        lost = std::max(lost, 0) + (now == a.live.end() ? was.hp : was.hp - now->hp);
    }
    return lost;
}
/// The shots fired straight up from the board's ends broke or wore the bricks above those ends.
Check BricksHitAboveTheEnds() {
    return [](const Field& b, const Field& a, CLevel&) {
        const int left = HpLostInLine(b, a, b.boardX - b.boardWidth / 2),
                  right = HpLostInLine(b, a, b.boardX + b.boardWidth / 2);
        return Expect(std::max(left, right) > 0 && left != 0 && right != 0,
                      "hit points lost above the board's ends " + std::to_string(left) + " and " +
                          std::to_string(right));
    };
}
/// The ball sent outwards inside the column above the board was turned back at its walls and stayed
/// in it.
Check KeptInTheColumn() {
    return [](const Field&, const Field& a, CLevel&) {
        return Expect(a.turnedInColumn >= 2 && !a.leftColumn,
                      "turned " + std::to_string(a.turnedInColumn) +
                          " times, left the column: " + std::to_string(a.leftColumn));
    };
}
/// The ball fell onto the droid and went back up from it.
Check BouncedOffTheDroid() {
    return [](const Field&, const Field& a, CLevel&) {
        return Expect(a.landedOnDroid > 0, "no bounce off the droid");
    };
}
/// The ball came down onto the board and no life or ball was lost.
Check BroughtOntoTheBoard() {
    return [](const Field& b, const Field& a, CLevel&) {
        return Expect(a.landedOnBoard > 0 && a.lives == b.lives && a.balls == b.balls,
                      "landed on the board " + std::to_string(a.landedOnBoard) + " times; lives " +
                          std::to_string(b.lives) + " -> " + std::to_string(a.lives));
    };
}
Check MoreBalls(int least) {
    return [least](const Field& b, const Field& a, CLevel&) {
        return Expect(a.balls - b.balls >= least,
                      "balls " + std::to_string(b.balls) + " -> " + std::to_string(a.balls));
    };
}
Check All(std::vector<Check> checks) {
    return [checks](const Field& b, const Field& a, CLevel& level) {
        std::string seen;
        for (const Check& c : checks) {
            const std::string s = c(b, a, level);
            if (!s.empty()) seen += (seen.empty() ? "" : "; ") + s;
        }
        return seen;
    };
}

struct Row {
    const wchar_t* bonus;
    /// Updates of 20 ms from the catch to the check; a press and release within one update first
    /// when `press` (after the weapon is made).
    int updates;
    bool press;
    Check check;
    /// The weapon whose ammunition the field looks at.
    const wchar_t* weapon = L"";
    /// Sets the field up just before the capsule falls.
    std::function<void(CLevel&)> prepare = {};
    /// Sets the field up once the capsule is caught.
    std::function<void(CLevel&)> start = {};
    /// The board stays where it caught the capsule; the button is held from the catch to the check.
    bool holdBoard = false, holdButton = false;
};

/// The lowest brick left that the level's effects may destroy.
const CBrick* LowestBrick(const CLevel& level) {
    const CBrick* lowest = nullptr;
    for (const auto& brick : level.GetBricks())
        if (!brick->IsDead() && !brick->IsFlag(CBrick::FlagImmortal) &&
            (!lowest || brick->GetPos().y > lowest->GetPos().y))
            lowest = brick.get();
    return lowest;
}

/// The ball under the lowest brick, or at its height by the side wall farther from it (the bolt
/// runs from the ball to the other wall).
std::function<void(CLevel&)> BallInLineWithABrick(bool under) {
    return [under](CLevel& level) {
        const CBrick* brick = LowestBrick(level);
        if (!brick || level.GetBalls().empty()) return;
        const Vector<float> p = brick->GetPos();
        const float side = p.x < level.GetRect().width / 2 ? level.GetRect().width - 12 : 12;
        level.GetBalls().front()->SetPos(under ? p.x : side, under ? p.y + 60 : p.y);
    };
}

/// The ball that far under the lowest brick, flying up at it (reaching it after the catch).
std::function<void(CLevel&)> BallUnderABrickRising(float below = 60) {
    return [below](CLevel& level) {
        const CBrick* brick = LowestBrick(level);
        if (!brick || level.GetBalls().empty()) return;
        level.GetBalls().front()->SetPos(brick->GetPos().x, brick->GetPos().y + below);
        level.GetBalls().front()->SetDirection(0, -1);
    };
}

/// The droid of the level's bullets; null for none.
const CDroid* FindDroid(const CLevel& level) {
    for (const auto& bullet : level.GetBullets())
        if (const auto* droid = dynamic_cast<const CDroid*>(bullet.get()); droid && !droid->IsDead()) return droid;
    return nullptr;
}

/// The ball 100 above the droid's middle, falling straight onto it.
void BallFallingOntoTheDroid(CLevel& level) {
    const CDroid* droid = FindDroid(level);
    if (!droid || level.GetBalls().empty()) return;
    level.GetBalls().front()->SetPos(droid->GetPos().x, droid->GetPos().y - 100);
    level.GetBalls().front()->SetDirection(0, 1);
}

/// The ball over the board between its middle and its right end, flying up and outwards.
void BallOutwardsOverTheBoard(CLevel& level) {
    const CBoard* board = level.GetBoard();
    if (!board || level.GetBalls().empty()) return;
    level.GetBalls().front()->SetPos(board->GetPos().x + board->GetSize().x / 4, board->GetPos().y - 80);
    level.GetBalls().front()->SetDirection(2, -1);
}

/// The ball high by the left wall, flying up and away from the board.
void BallHighAndAway(CLevel& level) {
    if (level.GetBalls().empty()) return;
    level.GetBalls().front()->SetPos(120, level.GetRect().height * 0.55f);
    level.GetBalls().front()->SetDirection(-1, -1);
}

std::vector<Row> Rows() {
    return {
        {L"fast_ball", 75, false, Faster(true)},
        {L"slow_ball", 75, false, Faster(false)},
        {L"shrink_ball", 75, false, Bigger(false)},
        {L"grow_ball", 75, false, Bigger(true)},
        {L"shrink_board", 40, false, Wider(false)},
        {L"expand_board", 40, false, Wider(true)},
        // The board under the middle of the wall: both shots rise into bricks.
        {L"cannon", 100, true, All({FiredOnce(), BricksHitAboveTheEnds()}), L"cannon_effect",
         BallUnderABrickRising()},
        {L"rockets", 60, true, All({FiredOnce(), ShotsFly()}), L"rockets_effect"},
        {L"laser_gun", 60, true, FiredOnce(), L"laser_gun_effect"},
        {L"chain_lighting_gun", 60, true, FiredOnce(), L"chain_lighting_gun_effect"},
        {L"flame_thrower", 60, true, FiredOnce(), L"flame_thrower_effect"},
        {L"nuke", 150, false, BricksGone(5)},
        {L"barrier", 10, false,
         [](const Field&, const Field&, CLevel& level) {
             auto* barrier = dynamic_cast<CBarrierEffect*>(level.FindEffect(L"barrier_effect"));
             if (!barrier) return std::string("no barrier");
             const float y = barrier->GetBarrierY(0), board = level.GetBoard()->GetPos().y;
             return Expect(y > board && y < level.GetRect().height, "barrier at y " + Num(y));
         }},
        {L"three_ball_split", 10, false, MoreBalls(2)},
        {L"eight_ball_split", 10, false, MoreBalls(7)},
        {L"super_three_ball_split", 10, false, MoreBalls(2)},
        {L"extra_life", 10, false,
         [](const Field& b, const Field& a, CLevel&) {
             return Expect(a.lives == b.lives + 1, "lives " + std::to_string(a.lives));
         }},
        {L"extra_points", 10, false,
         [](const Field& b, const Field& a, CLevel&) {
             return Expect(a.score >= b.score + 1000, "score " + std::to_string(a.score));
         }},
        {L"life_loss", 10, false, OnBoard(L"life_loss_effect")},
        // As in a level that lists the kinds a random capsule turns into.
        {L"random_bonus", 10, false,
         [](const Field&, const Field& a, CLevel&) {
             return Expect(a.caughtAs == L"extra_points" && a.score >= 1000,
                           "caught as " + brio::misc::WideToUtf8(a.caughtAs));
         },
         L"",
         [](CLevel& level) {
             level.GetRandomBonuses() = {{L"extra_points", 100.0f}};
         }},
        {L"balloons", 10, false, OnLevel(L"balloons_effect")},
        {L"gravitation_ball", 10, false, OnLevel(L"gravitation_ball_effect")},
        {L"anti_gravitation_ball", 10, false, OnLevel(L"anti_gravitation_ball_effect")},
        {L"crazy_ball", 10, false, OnBall(L"crazy_ball_effect")},
        {L"angry_ball", 10, false, OnBall(L"angry_ball_effect")},
        {L"rail_ball", 10, false, OnBall(L"rail_ball_effect")},
        // The brick the ball hits blows up with those beside it.
        {L"fire_ball", 40, false, All({OnBall(L"fire_ball_effect"), BricksGone(3)}), L"",
         BallUnderABrickRising(100)},
        // Both pass through bricks (the push and pull move only bricks with free bodies).
        {L"vacuum_ball", 30, false, All({OnBall(L"vacuum_ball_effect"), PassedTheBrick()}), L"",
         BallUnderABrickRising(100)},
        {L"air_ball", 30, false, All({OnBall(L"air_ball_effect"), PassedTheBrick()}), L"",
         BallUnderABrickRising(100)},
        // The brick the ball hits sends plasma bullets on to the next bricks, which they break.
        {L"plasma_ball", 45, false,
         All({OnBall(L"plasma_ball_effect"), BricksGone(3),
              [](const Field&, const Field& a, CLevel& level) {
                  // A plasma bullet is drawn as its trail alone: the bullets in flight show particles.
                  int seen = 0;
                  for (const auto& shot : level.GetBullets())
                      if (auto* bullet = dynamic_cast<const CBullet*>(shot.get()))
                          seen += bullet->GetTrail().GetParticleCount() > 0;
                  return Expect(
                      a.bullets > 0 && seen > 0,
                      std::to_string(seen) + " of " + std::to_string(a.bullets) + " plasma bullets drawn");
              }}),
         L"", BallUnderABrickRising(200)},
        // The ball plants bombs instead of damaging; they go off together when its time is up.
        {L"detonate_ball", 700, false, BricksGone(1), L"", BallUnderABrickRising()},
        // The ball leaves a brick behind it (which it may break again on its way back).
        {L"bonus_brick_ball", 60, false,
         All({OnBall(L"bonus_brick_ball_effect"),
              [](const Field& b, const Field& a, CLevel&) {
                  return Expect(a.peakBricks > b.bricks, "no brick left behind the ball");
              }})},
        {L"gold_ball", 20, false,
         [](const Field& b, const Field& a, CLevel&) {
             return Expect(a.bonuses > b.bonuses, "no capsule dropped");
         }},
        {L"bonus_magnet", 10, false, OnBoard(L"bonus_magnet_effect")},
        // The mark follows the mouse, which a player keeps at the board.
        {L"aim_ball", 10, false,
         All({OnBoard(L"aim_ball_effect"),
              [](const Field&, const Field&, CLevel& level) {
                  auto* aim = dynamic_cast<CAimBallEffect*>(level.GetBoard()->FindEffect(L"aim_ball_effect"));
                  const float y = aim ? static_cast<float>(aim->GetAimPoint().y) : 0.0f;
                  return Expect(aim && std::fabs(y - (level.GetRect().height - 40)) < 5 &&
                                    std::fabs(aim->GetAimPoint().x - level.GetBoard()->GetPos().x) < 60,
                                "aim mark at " + Num(aim ? aim->GetAimPoint().x : 0) + " " + Num(y));
              }})},
        // Held, the magnet brings a ball flying away high up back down onto the board.
        {L"balls_magnet",
         250,
         false,
         All({OnBoard(L"balls_magnet_effect"), BroughtOntoTheBoard()}),
         L"",
         {},
         BallHighAndAway,
         true,
         true},
        {L"ball_catcher", 40, false, OnBoard(L"ball_catcher_effect")},
        {L"mine", 100, false, All({OnBoard(L"mine_effect"), KeptOnBoard(L"force_field_effect")}), L"",
         Running(L"force_field_effect")},
        // Like the board, the droid sends a ball falling onto it back up.
        {L"droid", 40, false, All({OnBoard(L"droid_effect"), BouncedOffTheDroid()}), L"", {},
         BallFallingOntoTheDroid, true},
        {L"force_field", 100, false,
         All({OnBoard(L"force_field_effect"), KeptOnBoard(L"droid_effect"), KeptInTheColumn()}), L"",
         Running(L"droid_effect"), BallOutwardsOverTheBoard, true},
        {L"indestructible_explosion", 10, false,
         [](const Field&, const Field&, CLevel& level) {
             int hard = 0;
             for (const auto& brick : level.GetBricks())
                 hard += !brick->IsDead() && brick->GetHp() > 0 && !brick->IsFlag(CBrick::FlagImmortal) &&
                         brick->GetMaxHp() >= 3;
             return Expect(hard == 0, std::to_string(hard) + " of the hardest bricks left");
         }},
        {L"horizontal_lighting", 20, false, BricksGone(1), L"", BallInLineWithABrick(false)},
        {L"vertical_lighting", 20, false, BricksGone(1), L"", BallInLineWithABrick(true)},
        {L"laser_shock", 100, false, BricksGone(1)},
        // Last: the level ends.
        {L"warp_level", 5, false,
         [](const Field& b, const Field& a, CLevel&) {
             return Expect(a.levelIndex == b.levelIndex + 1, "the level goes on");
         }},
    };
}
/// Rows played one after another in one game; each group a test of its own.
struct Group {
    std::string name;
    std::vector<Row> rows;
};

void PrintTo(const Group& group, std::ostream* out) {
    *out << group.name;
}

std::vector<Group> Groups() {
    // Each group opens with the row named here and runs to the next group's.
    const std::pair<const char*, const wchar_t*> firsts[] = {{"Sizes", L"fast_ball"},
                                                             {"Weapons", L"cannon"},
                                                             {"LevelEffects", L"nuke"},
                                                             {"BallStates", L"balloons"},
                                                             {"BallPasses", L"vacuum_ball"},
                                                             {"BoardEffects", L"bonus_magnet"},
                                                             {"FieldEffects", L"indestructible_explosion"}};
    std::vector<Group> groups;
    std::size_t next = 0;
    for (const Row& row : Rows()) {
        if (next < std::size(firsts) && std::wstring(row.bonus) == firsts[next].second)
            groups.push_back({firsts[next++].first, {}});
        if (!groups.empty()) groups.back().rows.push_back(row);
    }
    return groups;
}

/// Each group starts a fresh game into the campaign's first level.
class BonusKindsPlayTest : public GameDriverTest, public ::testing::WithParamInterface<Group> {};

class BonusKindsContentTest : public ::testing::Test {
protected:
    brio::test::LogService& m_Log = brio::test::LogService::Instance();  // before anything logs
};

/// Every kind of the content has a row, and each of the five weapons' entries is named as the
/// one-weapon rule looks weapons up.
TEST_F(BonusKindsContentTest, EveryKindHasARowAndTheWeaponsCarryTheirTableNames) {
    brio::core::CSettings settings;
    const std::string folder = std::string(TARN_CONTENT_DIR) + "/properties/";
    ASSERT_TRUE(settings.LoadXml(brio::misc::Utf8ToWide(folder + "bonuses.xml")));
    ASSERT_TRUE(settings.LoadXml(brio::misc::Utf8ToWide(folder + "effects.xml")));
    std::set<std::wstring> kinds, rows;
    for (const auto& kind : settings.GetChild(L"Bonuses").GetChildren())
        if (kind->GetId() == L"bonus") kinds.insert(kind->GetValue(L"id"));
    for (const Group& group : Groups())
        for (const Row& row : group.rows)
            EXPECT_TRUE(rows.insert(row.bonus).second) << "two rows of " << brio::misc::WideToUtf8(row.bonus);
    EXPECT_EQ(rows, kinds);
    EXPECT_EQ(kinds.size(), 45u);
    for (const wchar_t* weapon : CWeaponEffect::WeaponNames) {
        const auto* entry = settings.GetChild(L"Effects").GetChildByAttributeRef(L"effect", L"id", weapon);
        ASSERT_NE(entry, nullptr) << brio::misc::WideToUtf8(weapon);
        EXPECT_EQ(entry->GetValue(L"name"), weapon);
    }
}

/// The shots the weapons and the laser shock fire are drawn with the pictures Constants names.
TEST_F(BonusKindsContentTest, EveryShotKindNamesAPicture) {
    brio::core::CSettings settings;
    const std::string folder = std::string(TARN_CONTENT_DIR) + "/properties/";
    ASSERT_TRUE(settings.LoadXml(brio::misc::Utf8ToWide(folder + "constants.xml")));
    std::ifstream file(folder + "resources.xml");
    const std::string resources((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const wchar_t* kind : {L"laser_bullet", L"rocket_bullet", L"cannon_bullet"}) {
        const std::string image = brio::misc::WideToUtf8(
            settings.GetChild(L"Constants").GetChild(L"bullets").GetChild(kind).GetValue(L"image_id"));
        EXPECT_NE(image, "") << brio::misc::WideToUtf8(kind);
        EXPECT_NE(resources.find("<image id=\"" + image + "\""), std::string::npos) << image;
    }
}

/// The first ball's motion against the board and the droid, watched at every update of a row.
void Watch(const CLevel& level, Vector<float>& lastVel, Field& seen) {
    const CBoard* board = level.GetBoard();
    if (!board || level.GetBalls().empty()) return;
    const CBall& ball = *level.GetBalls().front();
    const Vector<float> p = ball.GetPos(), v = ball.GetVel(), at = board->GetPos(), size = board->GetSize();
    const float left = at.x - size.x / 2, right = at.x + size.x / 2;
    if (p.y < at.y - size.y / 2) {
        const bool inside = left < p.x && p.x < right;
        seen.leftColumn = seen.leftColumn || !inside;
        const bool wasOutwards = (lastVel.x > 0) == (p.x > at.x);
        if (inside && wasOutwards && lastVel.x * v.x < 0) ++seen.turnedInColumn;
    }
    if (lastVel.y > 0 && v.y < 0 && p.y > at.y - size.y && left - size.y < p.x && p.x < right + size.y)
        ++seen.landedOnBoard;
    if (const CDroid* droid = FindDroid(level);
        droid && lastVel.y > 0 && v.y < 0 && std::fabs(p.y - droid->GetPos().y) < size.y + ball.GetDiameter() &&
        std::fabs(p.x - droid->GetPos().x) < size.x / 2 + size.y)
        ++seen.landedOnDroid;
    lastVel = v;
}

TEST_P(BonusKindsPlayTest, CaughtAsACapsuleDoesWhatItsNameSays) {
    // Hints off, as a player who knows the capsules: every kind's first capsule would open one.
    std::vector<MenuStep> start = {{L"main_menu", L"options"},
                                   {L"options_menu", L"show_hint"},
                                   {L"options_menu", L"apply"},
                                   {L"options_menu", L"back"}};
    start.insert(start.end(), NewPlayerStartsTheCampaign().begin(), NewPlayerStartsTheCampaign().end());
    const std::vector<Row>& rows = GetParam().rows;
    std::size_t row = 0;
    enum { Settle, Falling, Running } phase = Settle;
    int wait = 0, played = 0, levelIndex = -1, repeats = 0;
    Field before, seen;
    Vector<float> lastVel;
    std::wstring caughtAs;
    boost::intrusive_ptr<CBonus> capsule;
    std::vector<std::string> failures;
    Walk(
        start,
        [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            auto* game = dynamic_cast<CGameWindow*>(main);
            if (!game || step != start.size()) return;
            ++played;
            if (game->GetChildWindow()) {
                if (played % 10 == 0) PushKey(SDLK_RETURN);
                return;
            }
            CLevel* level = game->GetLevel();
            auto widget = game->GetWidget(L"tarn_level_widget", true);
            if (!level || !widget || level->GetCurrentStage() != CLevel::StageGameplay) return;
            if (row >= rows.size()) {
                app.Shutdown();
                return;
            }
            const Row& r = rows[row];
            CBoard* board = level->GetBoard();
            const Vector<float> origin = AbsolutePosition(*widget);
            // The board under the ball, as a player keeps it.
            float x = level->GetRect().width / 2;
            if (board && !level->GetBalls().empty()) {
                const float width = level->GetRect().width,
                            c = board->GetSideMargin() + board->GetSize().x / 2;
                const float ball = std::clamp(level->GetBalls().front()->GetPos().x, c, width - c);
                x = (ball - c) * width / (width - 2 * c);
            }
            const int mx = static_cast<int>(origin.x + x),
                      my = static_cast<int>(origin.y + level->GetRect().height - 40);
            if (phase != Running || !r.holdBoard) PushMouseMove(mx, my);
            if (!board || level->GetBalls().empty()) return;
            switch (phase) {
                case Settle:
                    if (board->FindEffect(CStartLevelBoardEffect::Name)) {
                        // The ball waits on the board: a click launches it.
                        if (played % 10 == 0) PushButton(mx, my, true), PushButton(mx, my, false);
                        return;
                    }
                    if (wait == 0) {
                        board->DetachAllEffects();
                        level->DetachAllEffects();
                        board->SetSizeIndex(2, true);
                        bool first = true;
                        for (const CLevel::BallPtr& ball : level->GetBalls()) {
                            if (!first) ball->SetDead(true);
                            first = false;
                            ball->DetachAllEffects();
                            ball->SetSizeIndex(2, true);
                            ball->SetSpeed(300);
                        }
                    }
                    if (++wait < 25) return;
                    if (level->GetBalls().front()->GetPos().y > level->GetRect().height * 0.6f) return;
                    if (r.prepare) r.prepare(*level);
                    before = Look(*level, r.weapon);
                    capsule = new CBonus(r.bonus, {board->GetPos().x, board->GetPos().y - 30}, 200, false);
                    level->AddBonus(capsule);
                    levelIndex = before.levelIndex = game->GetLevelIndex();
                    phase = Falling, wait = 0;
                    return;
                case Falling:
                    if (++wait > 50) {
                        failures.push_back(brio::misc::WideToUtf8(r.bonus) + ": the capsule was not caught");
                    } else if (!capsule->IsDead()) {
                        return;
                    }
                    phase = Running, wait = 0, seen = Field();
                    caughtAs = capsule->GetId();
                    // Not kept past its level: a capsule ends with the game's timers.
                    capsule.reset();
                    if (r.start) r.start(*level);
                    if (r.holdButton) PushButton(mx, my, true);
                    lastVel = level->GetBalls().front()->GetVel();
                    return;
                case Running:
                    if (r.press && wait == 25) {
                        before = Look(*level, r.weapon);
                        PushButton(mx, my, true);
                        PushButton(mx, my, false);
                    }
                    seen.peakBricks = std::max(seen.peakBricks, Look(*level, r.weapon).bricks);
                    Watch(*level, lastVel, seen);
                    if (++wait < r.updates) return;
                    if (r.holdButton) PushButton(mx, my, false);
                    if (game->GetLevelIndex() != levelIndex && std::wstring(r.bonus) != L"warp_level" &&
                        repeats++ < 2) {
                        // The level was won meanwhile: the row again in the next one.
                        phase = Settle, wait = 0;
                        return;
                    }
                    Field after = Look(*level, r.weapon);
                    after.caughtAs = caughtAs;
                    after.levelIndex = game->GetLevelIndex();
                    after.peakBricks = seen.peakBricks;
                    after.turnedInColumn = seen.turnedInColumn;
                    after.leftColumn = seen.leftColumn;
                    after.landedOnBoard = seen.landedOnBoard;
                    after.landedOnDroid = seen.landedOnDroid;
                    if (const std::string verdict = r.check(before, after, *level); !verdict.empty())
                        failures.push_back(brio::misc::WideToUtf8(r.bonus) + ": " + verdict);
                    phase = Settle, wait = 0, repeats = 0, ++row;
                    return;
            }
        },
        12000);
    EXPECT_EQ(row, rows.size()) << "rows played; main windows: " << SeenWindows();
    for (const std::string& f : failures) ADD_FAILURE() << f;
    ExpectCleanLog(true);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BonusKindsPlayTest, ::testing::ValuesIn(Groups()),
                         [](const ::testing::TestParamInfo<Group>& info) { return info.param.name; });

}  // namespace
}  // namespace tarn::test

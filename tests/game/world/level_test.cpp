// The level: its lists and render list, the stage machine with a recording game window and player,
// the per-frame update with the removal of dead objects, and the level's script threads.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "binding/corvid/call_lua_function.h"
#include "engine/lua/lua.h"
#include "game/effects/effect.h"
#include "game/physics/physics_body.h"
#include "game/physics/physics_manager.h"
#include "game/common/game_timers.h"
#include "game/world/gem.h"
#include "game/world/level_image.h"
#include "game/world/special_object.h"
#include "game/world/trigger_object.h"
#include "tests/game/world/level_fixture.h"

namespace tarn {
namespace {

using test::FakeBall;
using test::FakeBonus;
using test::FakeBrick;

class FakeTrigger : public CTriggerObject {
public:
    void DoUpdate() override { ++updates; }
    void OnRemove() override { ++removed; }
    int updates = 0;
    int removed = 0;
};

class FakeSpecial : public CSpecialObject {
public:
    void OnRemove() override { ++removed; }
    int removed = 0;
};

boost::intrusive_ptr<CLevelImage> ImageOn(std::int32_t layer) {
    boost::intrusive_ptr<CLevelImage> image(new CLevelImage);
    image->SetRenderLayer(layer);
    return image;
}

class LevelTest : public test::LevelFixture {
protected:
    /// The stages the level passes through in count frames of ms each, repeats left out.
    std::vector<int> Stages(int count, double ms) {
        std::vector<int> seen{m_Level->GetCurrentStage()};
        for (int i = 0; i < count; ++i) {
            Frames(1, ms);
            if (m_Level->GetCurrentStage() != seen.back()) seen.push_back(m_Level->GetCurrentStage());
        }
        return seen;
    }
    /// A level in gameplay with one needed brick.
    CLevel& PlayingLevel(bool testPlay = false) {
        CLevel& level = MakeLevel(testPlay);
        m_Brick = new FakeBrick(true);
        level.AddBrick(m_Brick);
        Frames(2);
        EXPECT_EQ(level.GetCurrentStage(), CLevel::StageGameplay);
        return level;
    }

    boost::intrusive_ptr<FakeBrick> m_Brick;
};

TEST_F(LevelTest, RenderListKeepsLayersAscendingWithNewerFirst) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> layers;
        std::vector<int> order;  // indices into layers, front to back
    } const cases[] = {
        {"equal layers: the newer object first", {100, 100}, {1, 0}},
        {"250 goes between 100 and the existing 250", {100, 250, 300, 250}, {0, 3, 1, 2}},
        {"a smaller layer goes to the front", {300, 200, 100}, {2, 1, 0}},
        {"a larger layer goes to the back", {100, 200, 300}, {0, 1, 2}},
        {"negative layers compare signed", {0, -5}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLevel& level = MakeLevel();
        std::vector<boost::intrusive_ptr<CLevelImage>> images;
        for (std::int32_t layer : c.layers) {
            images.push_back(ImageOn(layer));
            level.AddImage(images.back());
        }
        std::vector<const CRenderable*> expected;
        for (int i : c.order) expected.push_back(images[i].get());
        EXPECT_EQ(std::vector<const CRenderable*>(level.GetRenderList().begin(), level.GetRenderList().end()), expected);
    }
}

TEST_F(LevelTest, RenderListKeepsItsOrderThroughRemovalsAndObjectsAddedAgain) {
    struct Step {
        char op;    // 'a' adds an image on layer value, 'r' removes image value, 'i' inserts it again
        int value;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> order;  // indices of the images added, front to back
    } const cases[] = {
        {"a newcomer goes before the rest of its layer once its front left",
         {{'a', 100}, {'a', 250}, {'a', 250}, {'r', 2}, {'a', 250}},
         {0, 3, 1}},
        {"a layer emptied and filled again keeps its place",
         {{'a', 300}, {'a', 100}, {'a', 200}, {'r', 2}, {'r', 1}, {'a', 200}, {'a', 100}},
         {4, 3, 0}},
        {"the last of a layer removed, a newcomer between goes before the next layer",
         {{'a', 200}, {'a', 300}, {'r', 0}, {'a', 250}},
         {2, 1}},
        {"an object inserted again moves to its layer's front and is listed once",
         {{'a', 100}, {'a', 100}, {'a', 100}, {'i', 0}, {'i', 1}},
         {1, 0, 2}},
        {"a removal of an object not listed changes nothing", {{'a', 100}, {'r', 0}, {'r', 0}, {'a', 50}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLevel& level = MakeLevel();
        std::vector<boost::intrusive_ptr<CLevelImage>> images;
        for (const Step& step : c.steps) {
            if (step.op == 'a') {
                images.push_back(ImageOn(step.value));
                level.AddImage(images.back());
            } else if (step.op == 'r') {
                level.RemoveFromRenderList(images[step.value].get());
            } else {
                level.InsertIntoRenderList(images[step.value].get());
            }
        }
        std::vector<const CRenderable*> expected;
        for (int i : c.order) expected.push_back(images[i].get());
        EXPECT_EQ(std::vector<const CRenderable*>(level.GetRenderList().begin(), level.GetRenderList().end()), expected);
    }
}

TEST_F(LevelTest, ListOperations) {
    struct Case {
        const char* name;
        std::function<void(CLevel&)> check;
    } const cases[] = {
        {"HideBall then ShowBall: back at the end of the balls and in the render list",
         [](CLevel& level) {
             boost::intrusive_ptr<CBall> a(new CBall), b(new CBall);
             level.AddBall(a);
             level.AddBall(b);
             level.HideBall(a);
             EXPECT_EQ(level.GetRenderList().size(), 1u);
             EXPECT_EQ(level.EnumInvisibleBalls(), 1);
             level.ShowBall(a);
             EXPECT_EQ(level.GetBalls().back(), a);
             EXPECT_EQ(level.EnumInvisibleBalls(), 0);
             EXPECT_EQ(level.GetRenderList().size(), 2u);
         }},
        {"EnumBalls skips invisible balls",
         [](CLevel& level) {
             boost::intrusive_ptr<CBall> a(new CBall), b(new CBall);
             level.AddBall(a);
             level.AddBall(b);
             level.HideBall(b);
             EXPECT_EQ(level.EnumBalls(), 1);
         }},
        {"SetBoard with a board keeps the old one",
         [](CLevel& level) {
             boost::intrusive_ptr<CBoard> first(new CBoard), second(new CBoard);
             level.SetBoard(first);
             level.SetBoard(second);
             EXPECT_EQ(level.GetBoard(), first.get());
             EXPECT_EQ(second->GetLevel(), nullptr);
             EXPECT_EQ(level.GetRenderList().size(), 1u);
             level.RemoveBoard();
             EXPECT_TRUE(level.GetRenderList().empty());
         }},
        {"AddBonus sets the level before OnAddedToLevel",
         [](CLevel& level) {
             boost::intrusive_ptr<FakeBonus> bonus(new FakeBonus);
             level.AddBonus(bonus);
             EXPECT_EQ(bonus->GetLevel(), &level);
             EXPECT_EQ(bonus->added, 1);
         }},
        {"brick groups by wide and by 8-bit name",
         [](CLevel& level) {
             boost::intrusive_ptr<CBrick> brick(new CBrick);
             level.AddToBrickGroup(L"wall", brick);
             ASSERT_NE(level.FindBrickGroup(L"wall"), nullptr);
             EXPECT_EQ(level.FindBrickUnion("wall"), level.FindBrickGroup(L"wall"));
             EXPECT_EQ(level.FindBrickGroup(L"door"), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(MakeLevel());
    }
}

TEST_F(LevelTest, ABrickBallOrBonusIsListedOnceInItsLifeAndARefusalIsLoggedOnce) {
    struct Case {
        const char* what;
        std::function<int(CLevel&)> listed;  // adds as a script may, answers how many the list holds
        int expected;
        const wchar_t* logged;
    } const cases[] = {
        {"a brick added twice",
         [](CLevel& level) {
             boost::intrusive_ptr<FakeBrick> brick(new FakeBrick(true));
             for (int i = 0; i < 3; ++i) level.AddBrick(brick);
             return level.EnumBricks();
         },
         1, L"Level: a brick listed before is not added"},
        {"a destroyed brick revived and added again",
         [this](CLevel& level) {
             boost::intrusive_ptr<FakeBrick> brick(new FakeBrick(true));
             level.AddBrick(brick);
             brick->SetDead(true);
             Frames(1);
             EXPECT_EQ(brick->destroyed, 1);
             brick->SetDead(false);
             level.AddBrick(brick);
             brick->SetDead(true);
             Frames(2);
             EXPECT_EQ(brick->destroyed, 1);
             return level.EnumBricks();
         },
         0, L"Level: a brick listed before is not added"},
        {"a dead ball, the live ball twice and a clone twice",
         [](CLevel& level) {
             boost::intrusive_ptr<CBall> dead(new CBall), live(new CBall), clone(new CBall);
             dead->SetDead(true);
             for (const auto& ball : {dead, live, live, clone, clone}) level.AddBall(ball);
             return level.EnumBalls();
         },
         2, L"Level: a ball that is dead is not added"},
        {"a bonus added twice",
         [](CLevel& level) {
             boost::intrusive_ptr<FakeBonus> bonus(new FakeBonus);
             level.AddBonus(bonus);
             level.AddBonus(bonus);
             EXPECT_EQ(bonus->added, 1);
             return static_cast<int>(level.GetBonuses().size());
         },
         1, L"Level: a bonus listed before is not added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        const int listed = c.listed(MakeLevel());
        EXPECT_EQ(listed, c.expected);
        EXPECT_EQ(m_Log.FindRecords(L"lua", c.logged).size(), 1u);
    }
}

TEST_F(LevelTest, AnObjectNeverReachesADestroyedLevelItFoundBefore) {
    CLevel& first = MakeLevel();
    CBall onFirst, onSecond;
    onFirst.SetLevel(&first);
    EXPECT_EQ(onFirst.GetLevel(), &first);
    auto second = std::make_unique<CLevel>(&m_Window, &m_Player, false);
    onSecond.SetLevel(second.get());
    EXPECT_EQ(onFirst.GetLevel(), &first);  // a new level leaves the older ones reachable
    EXPECT_EQ(onSecond.GetLevel(), second.get());
    second.reset();  // the level found last goes
    EXPECT_EQ(onSecond.GetLevel(), nullptr);
    EXPECT_EQ(onFirst.GetLevel(), &first);
    m_Level.reset();
    EXPECT_EQ(onFirst.GetLevel(), nullptr);
}

TEST_F(LevelTest, IsCompleteIsFalseInTestPlayAtStageSeven) {
    for (bool testPlay : {false, true}) {
        CLevel& level = MakeLevel(testPlay);  // finish effects off: a win goes to stage 7
        Frames(3);
        EXPECT_EQ(level.GetCurrentStage(), CLevel::StageLevelFinished);
        EXPECT_EQ(level.IsComplete(), !testPlay);
    }
}

TEST_F(LevelTest, BulletListHoldsTriggerObjects) {
    CLevel& level = MakeLevel();
    boost::intrusive_ptr<FakeTrigger> droid(new FakeTrigger);
    level.AddBullet(droid);
    EXPECT_EQ(droid->GetLevel(), &level);
    Frames(1);
    EXPECT_EQ(droid->updates, 1);
    droid->SetDead(true);
    Frames(1);
    EXPECT_EQ(droid->removed, 1);
    EXPECT_TRUE(level.GetBullets().empty());
    EXPECT_TRUE(level.GetRenderList().empty());
}

TEST_F(LevelTest, WinsOnTheFirstGameplayFrameWhenNoBrickIsNeeded) {
    LoadFinishSettings();
    CLevel& level = MakeLevel();
    level.AddBrick(new FakeBrick(false));
    level.AddBrick(new FakeBrick(false));
    EXPECT_EQ(Stages(3, 0), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(m_Player.GetScore(), 500);
}

TEST_F(LevelTest, ALostLevelIsNeverWon) {
    LoadFinishSettings();
    CLevel& level = PlayingLevel();
    m_Player.SetLives(-1);
    m_Brick->SetDead(true);
    level.SetComplete();
    Frames(5);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageGameplay);
    EXPECT_EQ(m_Player.GetScore(), 0);
}

TEST_F(LevelTest, SetCompleteWithNeededBricksLeftIsAWarp) {
    LoadFinishSettings();
    CLevel& level = PlayingLevel();
    Frames(5);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageGameplay);
    level.SetComplete();
    Frames(1);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageStopBalls);
    EXPECT_EQ(m_Player.GetScore(), 0);  // a warp earns no win score
}

TEST_F(LevelTest, CreationEffectsHoldStageOne) {
    CLevel& level = MakeLevel();
    EffectPtr effect(new CEffect);
    effect->SetName(CLevel::BricksCreationEffect);
    level.AddEffect(effect);
    Frames(5);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StagePreCreation);
    level.OnMouseDown({0, 0}, 0);  // a click skips the creation effects
    Frames(2);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageGameplay);
}

TEST_F(LevelTest, StageThreeSlowsTheBallsAndWaitsForBonusesAndGems) {
    LoadFinishSettings();
    CLevel& level = PlayingLevel();
    boost::intrusive_ptr<FakeBall> ball(new FakeBall), hidden(new FakeBall);
    level.AddBall(ball);
    level.AddBall(hidden);
    level.HideBall(hidden);
    boost::intrusive_ptr<FakeBonus> bonus(new FakeBonus);
    level.AddBonus(bonus);
    boost::intrusive_ptr<CGem> gem(new CGem);
    level.SetRect({0, 0, 800, 600});
    gem->SetPos(400, 300);  // inside the level: a gem below it would be lost at once
    level.AddGem(gem);
    m_Brick->SetDead(true);
    Frames(2);  // the brick leaves; the next gameplay frame wins
    ASSERT_EQ(level.GetCurrentStage(), CLevel::StageStopBalls);

    Frames(1, 250);
    EXPECT_FLOAT_EQ(ball->GetSpeedFactor(), 0.75f);
    EXPECT_FLOAT_EQ(hidden->GetSpeedFactor(), 0.75f);
    EXPECT_FLOAT_EQ(FindGameTimer(L"level_object_animation_timer")->GetK(), 0.75f);
    EXPECT_EQ(ball->stops, 0);
    Frames(1, 700);  // 950 ms: factor 0.05
    EXPECT_EQ(ball->stops, 1);
    EXPECT_EQ(hidden->stops, 1);
    Frames(1, 40);
    EXPECT_EQ(ball->stops, 1);  // once

    Frames(3, 500);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageStopBalls);  // the bonus and the gem still fall
    bonus->SetDead(true);
    Frames(2);
    EXPECT_EQ(bonus->removed, 1);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageStopBalls);
    gem->SetDead(true);
    Frames(2);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageLevelEffects);
    EXPECT_EQ(m_Window.finalEffects, 1);
}

TEST_F(LevelTest, StageThreeDoesNotWaitForACapsuleTheScenesBoundHolds) {
    LoadFinishSettings();
    CLevel& level = PlayingLevel();
    std::vector<std::unique_ptr<physics::CPhysicsBody>> crowd;  // moving bodies older than the capsule
    for (std::size_t i = 0; i < physics::MaxMovingBodies; ++i) {
        crowd.push_back(std::make_unique<physics::CPhysicsBody>(nullptr));
        crowd.back()->CreateShape(physics::ShapeBox, {10, 10});
        crowd.back()->SetPos(static_cast<float>(i % 100) * 12, static_cast<float>(i / 100) * 12);
    }
    boost::intrusive_ptr<FakeBonus> bonus(new FakeBonus);
    level.AddBonus(bonus);
    physics::CPhysicsManager::Instance().Simulate(10);
    physics::CPhysicsManager::Instance().FetchResults();
    ASSERT_TRUE(bonus->GetBody().IsHeld());
    m_Brick->SetDead(true);
    Frames(2);
    ASSERT_EQ(level.GetCurrentStage(), CLevel::StageStopBalls);
    Frames(1, 1001);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageLevelEffects);
}

TEST_F(LevelTest, AClickEndsStageFourButNotOneMadeInStageThree) {
    LoadFinishSettings();
    CLevel& level = PlayingLevel();
    m_Brick->SetDead(true);
    Frames(2);
    ASSERT_EQ(level.GetCurrentStage(), CLevel::StageStopBalls);
    level.OnMouseDown({0, 0}, 0);
    Frames(1, 1001);
    ASSERT_EQ(level.GetCurrentStage(), CLevel::StageLevelEffects);
    Frames(3, 10);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageLevelEffects);
    level.OnMouseDown({0, 0}, 0);
    Frames(1);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageFadeOut);
    EXPECT_EQ(m_Window.fadeOuts, 1);
}

TEST_F(LevelTest, StagesRunInOrder) {
    LoadFinishSettings();
    struct Case {
        const char* name;
        int levelIndex;
        std::vector<int> stages;
        int difficultyMenus;
    } const cases[] = {
        {"a level: the level delay", 0, {0, 1, 2, 3, 4, 6, 7}, 0},
        {"the level after which the difficulty menu shows", 2, {0, 1, 2, 3, 4, 6, 7}, 1},
        {"the campaign's last level: the campaign delay", 9, {0, 1, 2, 3, 5, 6, 7}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Player.SetLevelIndex(c.levelIndex);
        m_Window.finalEffects = m_Window.fadeOuts = m_Window.difficultyMenus = 0;
        m_Window.SetFadeState(CGameWindow::FadeLit);
        CLevel& level = MakeLevel();
        std::vector<int> seen{level.GetCurrentStage()};
        auto step = [&](double ms) {
            Frames(1, ms);
            if (level.GetCurrentStage() != seen.back()) seen.push_back(level.GetCurrentStage());
        };
        for (int i = 0; i < 3; ++i) step(0);
        step(1001);  // the balls have stopped
        const int waiting = level.GetCurrentStage();
        step(5001);
        EXPECT_EQ(level.GetCurrentStage(), waiting == 4 ? 6 : 5);  // the campaign waits 9000 ms
        step(4000);
        EXPECT_EQ(level.GetCurrentStage(), CLevel::StageFadeOut);
        for (int i = 0; i < 3; ++i) step(0);
        EXPECT_EQ(level.GetCurrentStage(), CLevel::StageFadeOut);  // until the window is dark
        m_Window.SetFadeState(CGameWindow::FadeDark);
        step(0);
        EXPECT_EQ(seen, c.stages);
        EXPECT_EQ(m_Window.difficultyMenus, c.difficultyMenus);
        EXPECT_TRUE(level.IsComplete());
    }
}

TEST_F(LevelTest, FinishEffectsOffGoStraightToStageSeven) {
    CLevel& level = MakeLevel();
    EXPECT_EQ(Stages(3, 0), (std::vector<int>{0, 1, 2, 7}));
    EXPECT_EQ(m_Window.finalEffects, 0);
    (void)level;
}

TEST_F(LevelTest, InTestPlayStageThreeDoesNothingAndNeverEnds) {
    LoadFinishSettings();
    CLevel& level = PlayingLevel(true);
    boost::intrusive_ptr<FakeBall> ball(new FakeBall);
    level.AddBall(ball);
    m_Brick->SetDead(true);
    Frames(2);
    ASSERT_EQ(level.GetCurrentStage(), CLevel::StageStopBalls);
    Frames(10, 1000);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageStopBalls);
    EXPECT_FLOAT_EQ(ball->GetSpeedFactor(), 1.0f);
    EXPECT_FALSE(level.IsComplete());
}

TEST_F(LevelTest, LevelWithoutGameWindowFinishes) {
    LoadFinishSettings();
    CLevel& level = MakeLevel(false, false);
    Frames(3);
    Frames(1, 1001);
    Frames(1, 5001);
    Frames(1);
    EXPECT_TRUE(level.IsComplete());
}

TEST_F(LevelTest, DeadBrickWithRunningFeedbackWaitsInTheDyingList) {
    CLevel& level = MakeLevel();
    boost::intrusive_ptr<FakeBrick> brick(new FakeBrick), other(new FakeBrick);
    level.AddBrick(brick);
    level.AddBrick(other);
    level.AddToBrickGroup(L"pair", brick);
    brick->ready = false;
    brick->SetDead(true);
    Frames(1);
    EXPECT_EQ(level.GetBricks().size(), 1u);
    EXPECT_EQ(level.GetDyingBricks().size(), 1u);
    EXPECT_EQ(level.GetRenderList().size(), 2u);
    EXPECT_EQ(brick->destroyed, 0);
    const int updates = brick->updates;
    Frames(1);
    EXPECT_EQ(brick->updates, updates + 1);  // a dying brick keeps updating
    brick->ready = true;
    Frames(1);
    EXPECT_EQ(brick->destroyed, 1);
    EXPECT_TRUE(level.GetDyingBricks().empty());
    EXPECT_EQ(level.GetRenderList().size(), 1u);
    EXPECT_TRUE(level.FindBrickGroup(L"pair")->empty());
}

TEST_F(LevelTest, BricksThatDieTogetherAreDestroyedAFewAnUpdateInTheOrderTheyDied) {
    CLevel& level = MakeLevel();
    const std::size_t count = 2 * MaxBrickDeathsPerUpdate + 10;
    std::vector<boost::intrusive_ptr<FakeBrick>> bricks;
    for (std::size_t i = 0; i < count; ++i) {
        bricks.push_back(new FakeBrick(false));
        level.AddBrick(bricks.back());
    }
    bricks[0]->ready = false;  // its feedback still runs: the others go before it
    for (const auto& brick : bricks) brick->SetDead(true);
    auto destroyed = [&] {
        std::size_t n = 0;
        for (const auto& brick : bricks) n += brick->destroyed;
        return n;
    };
    std::vector<std::size_t> seen;
    for (int update = 0; update < 4; ++update) {
        Frames(1);
        seen.push_back(destroyed());
        EXPECT_TRUE(level.GetBricks().empty());  // dead bricks leave the bricks at once
        if (update == 0) {
            EXPECT_EQ(bricks[MaxBrickDeathsPerUpdate]->destroyed, 1);
            EXPECT_EQ(bricks[MaxBrickDeathsPerUpdate + 1]->destroyed, 0);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::size_t>{MaxBrickDeathsPerUpdate, 2 * MaxBrickDeathsPerUpdate, count - 1, count - 1}));
    EXPECT_EQ(level.GetRenderList().size(), 1u);
    bricks[0]->ready = true;
    Frames(1);
    EXPECT_EQ(destroyed(), count);
    EXPECT_TRUE(level.GetDyingBricks().empty());
    EXPECT_TRUE(level.GetRenderList().empty());
}

TEST_F(LevelTest, DeadBonusGetsOnRemoveASpecialObjectDoesNot) {
    CLevel& level = MakeLevel();
    boost::intrusive_ptr<FakeBonus> bonus(new FakeBonus);
    boost::intrusive_ptr<FakeSpecial> special(new FakeSpecial);
    boost::intrusive_ptr<FakeBall> ball(new FakeBall);
    level.AddBonus(bonus);
    level.AddSpecialObject(special);
    level.AddBall(ball);
    for (CLevelObject* object : {static_cast<CLevelObject*>(bonus.get()), static_cast<CLevelObject*>(special.get()),
                                 static_cast<CLevelObject*>(ball.get())})
        object->SetDead(true);
    Frames(1);
    EXPECT_EQ(bonus->removed, 1);
    EXPECT_EQ(ball->removed, 1);
    EXPECT_EQ(special->removed, 0);
    EXPECT_TRUE(level.GetRenderList().empty());
    EXPECT_TRUE(level.GetBonuses().empty());
    EXPECT_TRUE(level.GetSpecialObjects().empty());
}

TEST_F(LevelTest, RemovedImageLeavesDeadImageStays) {
    CLevel& level = MakeLevel();
    auto removed = ImageOn(1), dead = ImageOn(2);
    level.AddImage(removed);
    level.AddImage(dead);
    removed->SetRemoved(true);
    dead->SetDead(true);  // images leave by their own mark only
    Frames(1);
    ASSERT_EQ(level.GetImages().size(), 1u);
    EXPECT_EQ(level.GetImages().front(), dead);
}

TEST_F(LevelTest, StartTextShowsAtTheStartCutAt255) {
    CLevel& level = MakeLevel();
    ShowTextPtr start(new CShowText(nullptr));
    level.SetLevelTexts(start, nullptr, nullptr);
    level.SetName(std::wstring(300, L'a'));
    Frames(1);
    EXPECT_EQ(start->GetState(), CShowText::Waiting);
    EXPECT_EQ(start->GetText().size(), 255u);
    EXPECT_EQ(start->GetText().back(), L'a');
}

TEST_F(LevelTest, EmptySettingsAddNothingAndAreLogged) {
    LoadSettings(R"(<?xml version="1.0"?><settings enable_finish_level_effect="true"/>)");
    LoadSettings(R"(<?xml version="1.0"?><Constants><level><finish_info win_score=""/></level></Constants>)");
    m_Player.SetScore(7);
    CLevel& level = MakeLevel();
    Frames(3);
    EXPECT_EQ(m_Player.GetScore(), 7);
    EXPECT_TRUE(m_Log.HasRecord(L"core", brio::core::Warning, L"win_score"));
    Frames(1, 1001);
    Frames(1, 20001);
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageFadeOut);
    EXPECT_EQ(m_Window.difficultyMenus, 0);
    EXPECT_TRUE(m_Log.HasRecord(L"core", brio::core::Warning, L"after_level_number"));
}

TEST_F(LevelTest, MouseReachesTheBoardByStage) {
    class MouseBoard : public CBoard {
    public:
        void OnMouseMove(const brio::misc::Vector<float>&) override { ++moves; }
        void OnButtonDown(const brio::misc::Vector<float>&) override { ++downs; }
        void OnButtonUp(const brio::misc::Vector<float>&) override { ++ups; }
        int moves = 0, downs = 0, ups = 0;
    };
    CLevel& level = MakeLevel();
    boost::intrusive_ptr<MouseBoard> board(new MouseBoard);
    level.SetBoard(board);
    level.AddBrick(new FakeBrick(true));
    level.OnMouseMove({1, 1});  // stage 0: not yet
    level.OnMouseDown({1, 1}, 1);  // not the first button
    level.OnMouseUp({1, 1}, 0);
    EXPECT_EQ(board->moves, 0);
    EXPECT_EQ(board->downs, 0);
    EXPECT_EQ(board->ups, 1);
    Frames(2);
    level.OnMouseMove({1, 1});
    level.OnMouseDown({1, 1}, 0);
    EXPECT_EQ(board->moves, 1);
    EXPECT_EQ(board->downs, 1);
}

TEST(LevelStartText, FillsInOnlyOneIntegerPlaceholder) {
    struct Case {
        const wchar_t* format;
        const wchar_t* shown;
    } const cases[] = {
        {L"Level %i", L"Level 4"},
        {L"Level %d of 10", L"Level 4 of 10"},
        {L"%03d%%", L"004%"},
        {L"Level %s", L"Level %s"},
        {L"%i and %i", L"%i and %i"},
        {L"No number", L"No number"},
        {L"100%", L"100%"},
        {L"Level %999d", L"Level 4"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatLevelNumber(c.format, 4), c.shown) << c.format;
}

// ---- script threads ----

int g_NativeCalls = 0;
CLevelObject* g_Victim = nullptr;

int NativeManageThreads(lua_State*) {
    ++g_NativeCalls;
    if (g_Victim) g_Victim->SetDead(true);
    return 0;
}

class LevelScriptTest : public LevelTest {
protected:
    LevelScriptTest() {
        g_NativeCalls = 0;
        g_Victim = nullptr;
        brio::lua::CLua::SetMessageBoxFunction(&LevelScriptTest::RecordBox);
        s_Boxes.clear();
    }
    ~LevelScriptTest() override {
        brio::lua::CLua::SetMessageBoxFunction(nullptr);
        CScriptThreadManager::Instance().Reset();
    }
    static void RecordBox(const char* title, const char* text) { s_Boxes.push_back(std::string(title) + ": " + text); }
    /// A script state whose ManageThreads is the native counter.
    static std::unique_ptr<brio::lua::CLua> NativeThreads() {
        auto lua = std::make_unique<brio::lua::CLua>(L"", false);
        lua_register(lua->GetLuaState(), "ManageThreads", &NativeManageThreads);
        return lua;
    }
    /// A script state with the content's helpers running the level script as a thread.
    static std::unique_ptr<brio::lua::CLua> LevelScript(const std::string& body) {
        auto lua = std::make_unique<brio::lua::CLua>(L"", false);
        lua->LoadScript(std::string(TARN_TEST_DATA_DIR "/level_content/scripts/helpers.lua").c_str());
        EXPECT_TRUE(lua->Run("function level_init()\n" + body + "\nend"));
        corvid::CallLuaFunction<void>(lua->GetLuaState(), "CreateScript", std::string("level_init"));
        return lua;
    }

    static inline std::vector<std::string> s_Boxes;
};

TEST_F(LevelScriptTest, ThreadsRunOncePerUpdateAndNothingBetweenClearAndLoad) {
    CLevel& level = MakeLevel();
    level.SetScript(NativeThreads());
    Frames(2);
    EXPECT_EQ(g_NativeCalls, 2);
    level.Clear();
    CScriptThreadManager::Instance().ManageThreads();
    Frames(1);
    EXPECT_EQ(g_NativeCalls, 2);
}

TEST_F(LevelScriptTest, BrickKilledByItsScriptLeavesInTheSameFrame) {
    CLevel& level = MakeLevel();
    boost::intrusive_ptr<FakeBrick> brick(new FakeBrick);
    level.AddBrick(brick);
    level.SetScript(NativeThreads());
    g_Victim = brick.get();
    Frames(1);
    EXPECT_EQ(brick->destroyed, 1);
    EXPECT_TRUE(level.GetBricks().empty());
    EXPECT_TRUE(level.GetRenderList().empty());
}

TEST_F(LevelScriptTest, ScriptErrorShowsABoxOnlyInTestPlay) {
    for (bool testPlay : {false, true}) {
        SCOPED_TRACE(testPlay ? "test play" : "game");
        s_Boxes.clear();
        m_Log.Clear();
        CLevel& level = MakeLevel(testPlay);
        level.SetScript(LevelScript("coroutine.yield()\nerror('level script broke')"));
        testing::internal::CaptureStderr();
        Frames(3);
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_NE(stderrText.find("level script broke"), std::string::npos);
        EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"level script broke"));
        ASSERT_EQ(s_Boxes.size(), testPlay ? 1u : 0u);
        if (testPlay) {
            EXPECT_EQ(s_Boxes[0].rfind("Lua Error!: ", 0), 0u);
        }
        EXPECT_EQ(level.GetCurrentStage(), CLevel::StageLevelFinished);  // the update went on
    }
}

}  // namespace
}  // namespace tarn

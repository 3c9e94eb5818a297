// Our campaign with a stranger's level script in its first level, played headless: the script
// reaches for the engine, floods the level with bricks, explosions and bonuses and gathers its bricks
// on one spot; the level plays on within its bounds, and Quit ends the game and saves the player.
// Levels of thousands of static bricks play with their ball moving; levels no ball can win are
// refused at their load; a loss in the update of a win leaves the win; objects a script adds again
// are listed once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/lua/lua.h"
#include "game/app/game_window.h"
#include "game/app/tarn_app.h"
#include "game/level_data/campaign.h"
#include "game/level_data/level.h"
#include "game/level_data/level_bounds.h"
#include "game/player/player.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/brick.h"
#include "game/world/level.h"
#include "game/world/level_script_bounds.h"
#include "game/world/script_thread_manager.h"
#include "platform/message_box.h"
#include "support/game_driver.h"

namespace tarn::test {
namespace {

constexpr const char* StrangersScript = R"(
    reached = 0
    for _, reach in ipairs({
        function() brio.core.g_Application.GetResourceManager().RemoveFont(_T('regular_font')) end,
        function() local tm = brio.core.g_Application.GetTimeManager() tm.RemoveTimer(tm.GetTimer(_T('brick_feedback_timer'))) end,
        function() __cast_unsafe(g_Level, 'std.string').append('x') end,
    }) do if pcall(reach) then reached = reached + 1 end end
    for u = 1, 6 do
        for i = 1, 300 do
            g_Level.CreateBrick('s' .. u .. '_' .. i, 'triangle_red', 100 + (i % 40) * 20, 100 + u * 10)
            g_Level.AddExplosion('brick_explosion', 500, 300)
            g_Level.CreateBonus('fast_ball', 500, 300, 1)
        end
        local it = g_Level.GetAllBricks()
        while not it.IsEnd() do it.SetPos(512, 300) it.SetPhysicalState(0) it.Next() end
        Wait(0)
    end
)";

/// Our campaign with its first level changed by edit, saved in its place.
void EditFirstLevel(const std::function<void(le::LevelData&)>& edit) {
    le::CCampaign campaign;
    ASSERT_TRUE(campaign.Load(L"properties/campaigns/000001.qbx", true));
    edit(campaign.GetLevel(0)->GetData());
    ASSERT_TRUE(campaign.Save(true));
}

class HostileCampaignTest : public GameDriverTest {};

TEST_F(HostileCampaignTest, AStrangersLevelPlaysOnWithinItsBoundsAndQuitSavesThePlayer) {
    {
        le::CCampaign campaign;
        const std::wstring path = L"properties/campaigns/000001.qbx";
        ASSERT_TRUE(campaign.Load(path, true));
        campaign.GetLevel(0)->GetData().Script = StrangersScript;
        ASSERT_TRUE(campaign.Save(true));
    }
    constexpr int PlayedUpdates = 100;
    int played = 0;
    std::size_t mostBricks = 0;
    int reached = -1;    // the script's reaches that went through; -1 before it set the count
    double slowest = 0;  // ms between two updates of play, for TARN_HOSTILE_MEASURE
    auto last = std::chrono::steady_clock::now();
    Walk(
        NewPlayerStartsTheCampaign(),
        [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            auto* game = dynamic_cast<CGameWindow*>(main);
            if (!game || step != NewPlayerStartsTheCampaign().size() || !game->GetLevel()) return;
            mostBricks = std::max(mostBricks, static_cast<std::size_t>(game->GetLevel()->EnumBricks()));
            if (brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua()) {
                lua_getglobal(lua->GetLuaState(), "reached");
                if (lua_isnumber(lua->GetLuaState(), -1))
                    reached = static_cast<int>(lua_tointeger(lua->GetLuaState(), -1));
                lua_pop(lua->GetLuaState(), 1);
            }
            const auto now = std::chrono::steady_clock::now();
            if (played > 0)
                slowest = std::max(slowest, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            if (++played == PlayedUpdates) app.Shutdown();  // Quit
        },
        PlayedUpdates + 3000);
    if (std::getenv("TARN_HOSTILE_MEASURE"))
        std::printf("slowest update of play %.1f ms, most bricks %zu\n", slowest, mostBricks);
    EXPECT_EQ(played, PlayedUpdates) << "main windows: " << SeenWindows();
    EXPECT_EQ(reached, 0) << "of the script's reaches for the engine, -1: the script never ran";
    EXPECT_GT(mostBricks, 0u);
    EXPECT_LE(mostBricks, le::MaxLevelBricks);
    std::ifstream saves(DataDir() / "saves/saves.xml");
    const std::string text((std::istreambuf_iterator<char>(saves)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Ann"), std::string::npos) << text;
}

// A level of nothing but explosive bricks, 3000 of them within every load bound, whose chain one
// explosion starts; and a script that keeps its most explosions alive: the level's particles stay
// within its bounds, and the game plays on (or ends the level with its message).
class HostileExplosionsTest : public GameDriverTest {
protected:
    /// Our first level with that script and, when bricks is not 0, as many explosive bricks in place
    /// of its own (each throwing that bonus, when one is named); played for 150 updates.
    void PlayFirstLevel(int bricks, const char* script, const wchar_t* bonus = nullptr) {
        {
            le::CCampaign campaign;
            const std::wstring path = L"properties/campaigns/000001.qbx";
            ASSERT_TRUE(campaign.Load(path, true));
            const le::Brick* explosive = nullptr;
            for (int l = 0; l < campaign.EnumLevels() && !explosive; ++l)
                for (const le::Layer& layer : campaign.GetLevel(l)->GetData().Layers)
                    for (const le::Brick& brick : layer.Objects.Bricks)
                        if (brick.TemplateId == L"rect_explosive") explosive = &brick;
            ASSERT_TRUE(explosive);
            const le::Brick model = *explosive;
            le::LevelData& data = campaign.GetLevel(0)->GetData();
            if (bricks > 0) {
                for (le::Layer& layer : data.Layers) layer.Objects.Bricks.clear();
                for (int i = 0; i < bricks; ++i) {
                    le::Brick brick = model;
                    brick.Id = L"x" + std::to_wstring(i);
                    if (bonus) brick.Bonuses = {{bonus, 100.0f}};
                    brick.Pos = {40.0f + static_cast<float>(i % 60) * 66, 40.0f + static_cast<float>(i / 60) * 34};
                    data.Layers.front().Objects.Bricks.push_back(brick);
                }
            }
            data.Script = script;
            ASSERT_TRUE(campaign.Save(true));
        }
        constexpr int PlayedUpdates = 150;
        int played = 0;
        bool ended = false;
        double slowest = 0;  // ms between two updates of play, drawing included, for TARN_HOSTILE_MEASURE
        std::chrono::nanoseconds mostWork{0};  // the level's own, its physics step's included
        auto last = std::chrono::steady_clock::now();
        Walk(
            NewPlayerStartsTheCampaign(),
            [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
                auto* game = dynamic_cast<CGameWindow*>(main);
                if (!game || step != NewPlayerStartsTheCampaign().size() || !game->GetLevel()) return;
                const CLevel& level = *game->GetLevel();
                EXPECT_LE(level.GetParticleSystems().size(), MaxLevelParticleSystems);
                ended = ended || level.IsOverrun();
                const auto now = std::chrono::steady_clock::now();
                if (played > 0)
                    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(now - last).count());
                mostWork = std::max(mostWork, level.GetLastWorkTime());
                last = now;
                if (++played == PlayedUpdates) app.Shutdown();
            },
            PlayedUpdates + 3000);
        const double workMs = std::chrono::duration<double, std::milli>(mostWork).count();
        if (std::getenv("TARN_HOSTILE_MEASURE"))
            std::printf("slowest update of play %.1f ms, most work of one %.1f ms, ended %d\n", slowest, workMs,
                        ended);
        EXPECT_TRUE(played == PlayedUpdates || ended) << "main windows: " << SeenWindows();
        EXPECT_LT(workMs, 1000.0);
    }
};

TEST_F(HostileExplosionsTest, AChainOfExplosiveBricksPlaysOnWithinTheLevelsBounds) {
    PlayFirstLevel(3000, "Wait(0) g_Level.AddExplosion('brick_explosion', 40, 40)");
}

// Each capsule carries a light of its own, and every brick is drawn through the lights.
TEST_F(HostileExplosionsTest, AChainOfExplosiveBonusBricksPlaysOnWithItsCapsulesLights) {
    PlayFirstLevel(3000, "Wait(0) g_Level.AddExplosion('brick_explosion', 40, 40)", L"fast_ball");
}

TEST_F(HostileExplosionsTest, ExplosionsKeptAlivePlayOnWithinTheLevelsBounds) {
    PlayFirstLevel(0, "while true do for i = 1, 64 do g_Level.AddExplosion('brick_explosion', 500, 300) end "
                      "Wait(0) end");
}

TEST_F(HostileExplosionsTest, ALevelWhoseUpdatesRunFarPastTheirTimeEndsWithItsMessageAndTheSaveIsKept) {
    // The level's work measured on a clock that finds 150 ms gone in each update and in each frame's
    // drawing (each read at its start and its end): 300 ms for each update.
    std::vector<std::wstring> boxes;
    brio::platform::SetMessageBoxHandler(
        [&](const std::wstring&, const std::wstring& text) { boxes.push_back(text); });
    std::chrono::nanoseconds now{0};
    int readings = 0, played = 0, endedAt = 0;
    Walk(
        NewPlayerStartsTheCampaign(),
        [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            auto* game = dynamic_cast<CGameWindow*>(main);
            if (!game || step != NewPlayerStartsTheCampaign().size() || !game->GetLevel()) return;
            if (played++ == 0)
                game->GetLevel()->SetWorkClock([&] {
                    if (readings++ % 2 == 1) now += std::chrono::milliseconds(150);
                    return now;
                });
            if (!endedAt && game->GetLevel()->IsOverrun()) endedAt = played;
            if (played == 100) app.Shutdown();  // Quit
        },
        3000);
    brio::platform::SetMessageBoxHandler(nullptr);
    // Ten updates of 300 ms pass the 3 s; the level is cleared and the game's menu holds the game.
    EXPECT_GE(endedAt, 10);
    EXPECT_LE(endedAt, 12);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"Level 1 cannot be played here: its updates ran far past their time"),
              std::wstring::npos);
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"cannot be played here: its updates ran past"));
    std::ifstream saves(DataDir() / "saves/saves.xml");
    const std::string text((std::istreambuf_iterator<char>(saves)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Ann"), std::string::npos) << text;
}

// Our first level with its bricks made static ones, as many as asked, 8 by 8 and 10 apart: none of
// them counts as moving, so the ball launched by a click moves, and the level plays on within its time.
class HostileStaticBricksTest : public GameDriverTest {
protected:
    void PlayWithStaticBricks(int bricks) {
        EditFirstLevel([bricks](le::LevelData& data) {
            ASSERT_FALSE(data.Layers.empty() || data.Layers.front().Objects.Bricks.empty());
            const le::Brick model = data.Layers.front().Objects.Bricks.front();
            for (le::Layer& layer : data.Layers) layer.Objects.Bricks.clear();
            for (int i = 0; i < bricks; ++i) {
                le::Brick brick = model;
                brick.Id = L"s" + std::to_wstring(i);
                brick.Size = {8, 8};
                brick.PhysicalState = CBrick::PhysicalStatic;
                brick.Pos = {12.0f + static_cast<float>(i % 100) * 10, 12.0f + static_cast<float>(i / 100) * 10};
                data.Layers.front().Objects.Bricks.push_back(brick);
            }
            data.Script.clear();
        });
        constexpr int PlayedUpdates = 250;
        int played = 0, clickedAt = 0;
        bool loaded = false, held = false;
        float launchedY = 0, lowestY = 0;  // the ball's height at the click, and the least it reached after
        std::chrono::nanoseconds mostWork{0};
        Walk(
            NewPlayerStartsTheCampaign(),
            [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
                auto* game = dynamic_cast<CGameWindow*>(main);
                if (!game || step != NewPlayerStartsTheCampaign().size() || !game->GetLevel()) return;
                CLevel& level = *game->GetLevel();
                loaded = loaded || level.EnumBricks() == bricks;
                for (const auto& ball : level.GetBalls()) held = held || ball->GetBody().IsHeld();
                if (!clickedAt && level.GetCurrentStage() == CLevel::StageGameplay && level.EnumBalls() > 0 &&
                    level.GetBoard()) {
                    clickedAt = played;
                    launchedY = lowestY = level.GetBalls().front()->GetPos().y;
                    level.OnMouseDown(level.GetBoard()->GetPos(), 0);
                    level.OnMouseUp(level.GetBoard()->GetPos(), 0);
                } else if (clickedAt && level.EnumBalls() > 0) {
                    lowestY = std::min(lowestY, level.GetBalls().front()->GetPos().y);
                }
                mostWork = std::max(mostWork, level.GetLastWorkTime());
                if (++played == PlayedUpdates) app.Shutdown();
            },
            PlayedUpdates + 3000);
        EXPECT_EQ(played, PlayedUpdates) << "main windows: " << SeenWindows();
        EXPECT_TRUE(loaded);
        EXPECT_GT(clickedAt, 0);
        EXPECT_FALSE(held);
        EXPECT_LT(lowestY, launchedY - 50) << "the launched ball rises";
        const double workMs = std::chrono::duration<double, std::milli>(mostWork).count();
        EXPECT_LT(workMs, 1000.0);
    }
};

TEST_F(HostileStaticBricksTest, ALevelOf1600StaticBricksPlaysWithItsBallMoving) { PlayWithStaticBricks(1600); }

TEST_F(HostileStaticBricksTest, ALevelOf5000StaticBricksPlaysWithItsBallMoving) {
    PlayWithStaticBricks(static_cast<int>(le::MaxLevelBricks));
}

// Our first level with every brick changed so that no ball can break it: the load refuses it with
// its message, and the game ends there.
class HostileUnwinnableTest : public GameDriverTest {
protected:
    void ExpectRefusedAtLoad(void (*change)(le::Brick&)) {
        EditFirstLevel([change](le::LevelData& data) {
            for (le::Layer& layer : data.Layers) {
                for (le::Brick& brick : layer.Objects.Bricks) change(brick);
                for (le::ObjectGroup& group : layer.Groups)
                    for (le::Brick& brick : group.Objects.Bricks) change(brick);
            }
        });
        std::vector<std::wstring> boxes;
        brio::platform::SetMessageBoxHandler(
            [&](const std::wstring&, const std::wstring& text) { boxes.push_back(text); });
        int seen = 0;
        Walk(
            NewPlayerStartsTheCampaign(),
            [&](CTarnApp& app, brio::gui::CBaseWindow*, std::size_t step) {
                if (step == NewPlayerStartsTheCampaign().size() && ++seen == 50) app.Shutdown();
            },
            3000);
        brio::platform::SetMessageBoxHandler(nullptr);
        EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"has no brick to break"));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(L"cannot be loaded. The game ends."), std::wstring::npos) << boxes[0];
    }
};

TEST_F(HostileUnwinnableTest, EveryBrickIgnoringBalls) {
    ExpectRefusedAtLoad([](le::Brick& b) { b.Flags |= le::FlagIgnoreBalls; });
}

TEST_F(HostileUnwinnableTest, EveryBrickNotPhysical) {
    ExpectRefusedAtLoad([](le::Brick& b) { b.Flags |= le::FlagNotPhysicalObject; });
}

TEST_F(HostileUnwinnableTest, EveryBrickStaticOutsideTheWalls) {
    ExpectRefusedAtLoad([](le::Brick& b) {
        b.PhysicalState = CBrick::PhysicalStatic;
        b.Pos.x = -300;
    });
}

// A script that warps the level and, once it is won, sets the player's lives to -5 in the same
// update: the win stands (no lose menu), the player goes on with no life to spare, and no save holds
// lives below 0.
TEST_F(GameDriverTest, ALossInTheUpdateOfAWinLeavesTheWinAndNoSaveBelowNoLives) {
    EditFirstLevel([](le::LevelData& data) {
        data.Script =
            "Wait(0) g_Level.SetComplete() "
            "while g_Level.GetCurrentStage() < g_Level.LevelStageStopBalls do Wait(0) end "
            "g_Level.GetPlayer().SetLives(-5)";
    });
    constexpr int PlayedUpdates = 200;
    int played = 0, leastLives = 1 << 30;
    bool won = false, loseMenu = false;
    Walk(
        NewPlayerStartsTheCampaign(),
        [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            auto* game = dynamic_cast<CGameWindow*>(main);
            if (!game || step != NewPlayerStartsTheCampaign().size() || !game->GetLevel()) return;
            won = won || game->GetLevel()->GetCurrentStage() > CLevel::StageGameplay;
            leastLives = std::min(leastLives, game->GetPlayer()->GetLives());
            const auto child = game->GetChildWindow();
            loseMenu = loseMenu || (child && child->GetId() == L"lose_menu");
            if (++played == PlayedUpdates) app.Shutdown();
        },
        PlayedUpdates + 3000);
    EXPECT_TRUE(won);
    EXPECT_FALSE(loseMenu);
    EXPECT_EQ(leastLives, 0);
    std::ifstream saves(DataDir() / "saves/saves.xml");
    const std::string text((std::istreambuf_iterator<char>(saves)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Ann"), std::string::npos) << text;
    EXPECT_EQ(text.find("lifes_count=\"-"), std::string::npos) << text;
}

// A script that adds the live ball again and again, and revives a dead brick to add it again: each
// is listed once, the refusals are logged once each, and the level plays on.
TEST_F(GameDriverTest, ObjectsAddedAgainByAScriptAreListedOnce) {
    EditFirstLevel([](le::LevelData& data) {
        data.Script = R"(
            while g_Level.EnumBalls() == 0 do Wait(0) end
            local ball = g_Level.GetBalls().Get()
            for i = 1, 3 do g_Level.AddBall(ball) end
            local brick = g_Level.GetBricks().Get()
            brick.SetDead(true)
            for i = 1, 5 do Wait(0) end
            for i = 1, 52 do
                pcall(function() brick.SetDead(false) g_Level.AddBrick(brick) brick.SetDead(true) end)
                Wait(0)
            end
            readds = 1
        )";
    });
    constexpr int PlayedUpdates = 150;
    int played = 0, mostBalls = 0, readds = 0;
    Walk(
        NewPlayerStartsTheCampaign(),
        [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            auto* game = dynamic_cast<CGameWindow*>(main);
            if (!game || step != NewPlayerStartsTheCampaign().size() || !game->GetLevel()) return;
            mostBalls = std::max(mostBalls, game->GetLevel()->EnumBalls());
            if (brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua()) {
                lua_getglobal(lua->GetLuaState(), "readds");
                readds = std::max(readds, static_cast<int>(lua_tointeger(lua->GetLuaState(), -1)));
                lua_pop(lua->GetLuaState(), 1);
            }
            if (++played == PlayedUpdates) app.Shutdown();
        },
        PlayedUpdates + 3000);
    EXPECT_EQ(played, PlayedUpdates) << "main windows: " << SeenWindows();
    EXPECT_EQ(readds, 1) << "the script ran to its end";
    EXPECT_EQ(mostBalls, 1);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"Level: a ball listed before is not added").size(), 1u);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"Level: a brick").size(), 1u);
}

}  // namespace
}  // namespace tarn::test

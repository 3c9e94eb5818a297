// The whole game on a copy of the content, as a player meets it: where the player's data is written,
// options kept across a restart from both options windows, a lost game that starts afresh with its
// record at the final score, and progress no game can have (an older build's) read as a fresh start.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "engine/gui/base_window.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/sound/audio_manager.h"
#include "engine/base/text_conversion.h"
#include "game/app/game_window.h"
#include "game/app/main_menu.h"
#include "game/app/tarn_app.h"
#include "game/effects/start_level_board_effect.h"
#include "game/gui/fixed_slider_widget.h"
#include "game/player/game_options.h"
#include "game/player/player.h"
#include "game/player/record_table.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/brick.h"
#include "game/world/level.h"
#include "support/game_driver.h"

namespace tarn::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* CampaignGuid = "{6a1d3c2e-5b7f-4e21-9c0d-3f8a2b6e1d45}";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The main window's child window when it has one, else the main window.
brio::gui::CBaseWindow* Top(brio::gui::CBaseWindow* main) {
    if (!main) return nullptr;
    const auto child = main->GetChildWindow();
    return child ? child.get() : main;
}

int LivesOfNormal(CTarnApp& app) {
    const auto& lives = app.GetSettings().GetChild(L"Constants").GetChild(L"difficulty_levels").GetChild(L"lives");
    return std::stoi(lives.GetValue(L"normal"));
}

/// Every file below the folder except those of the data folder, with its time of last change.
std::map<fs::path, fs::file_time_type> Snapshot(const fs::path& root) {
    std::map<fs::path, fs::file_time_type> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path() == root / "data") {
            it.disable_recursion_pending();
            continue;
        }
        files[fs::relative(it->path(), root)] = it->last_write_time();
    }
    return files;
}

/// A profile "Ann" whose game of our campaign at Normal stands at the level with the lives.
void WriteProgress(const fs::path& data, int level, const std::string& lives);

class GameFlowTest : public GameDriverTest {
protected:
    struct Started {
        int level = -1, lives = -100, score = -1, normalLives = -1;
    };
    /// Play, the first campaign, Normal: where the game window starts, then the run ends.
    Started StartOnNormal() {
        const std::vector<MenuStep> walk = {
            {L"main_menu", L"play"}, {L"campaigns_menu", L"start"}, {L"difficulty_menu", L"normal"}};
        Started started;
        Walk(walk, [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            auto* game = dynamic_cast<CGameWindow*>(main);
            if (!game || step != walk.size()) return;
            started = {game->GetLevelIndex(), game->GetPlayer()->GetLives(), game->GetPlayer()->GetScore(),
                       LivesOfNormal(app)};
            app.Shutdown();
        });
        return started;
    }
};

/// Play with no profile: the profile made goes on to the campaigns, whose list names the level a game
/// would start at; with saved progress, the level it continues at.
TEST_F(GameFlowTest, TheCampaignListShowsTheLevelThePlayerContinuesAt) {
    struct Case {
        const char* name;
        int savedLevel;  // -1: no profile yet
        const wchar_t* line;
    };
    for (const Case& c : {Case{"a new profile from Play", -1, L"Level 1 of 10 at Normal  Tarn"},
                          Case{"a game at level 5", 4, L"Level 5 of 10 at Normal  Tarn"}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(DataDir() / "saves");
        std::vector<MenuStep> walk = {{L"main_menu", L"play"}};
        if (c.savedLevel < 0)
            walk.insert(walk.end(), {{L"profiles_menu", L"name", "Ann"}, {L"profiles_menu", L"create"}});
        else
            WriteProgress(DataDir(), c.savedLevel, "2");
        walk.insert(walk.end(), {{L"campaigns_menu", L"back"}, {L"main_menu", L"quit"}});
        std::wstring shown;
        Walk(walk, [&](CTarnApp&, brio::gui::CBaseWindow* main, std::size_t) {
            auto* list =
                main && main->GetId() == L"campaigns_menu"
                    ? dynamic_cast<brio::gui::CListWidget*>(main->GetWidget(L"campaign_list", true).get())
                    : nullptr;
            if (list && list->EnumLines() > 0) shown = list->GetLine(0);
        });
        EXPECT_EQ(shown, c.line);
    }
}

TEST_F(GameFlowTest, ThePlayersDataGoesToTheDataFolderAndTheContentIsOnlyRead) {
    const auto before = Snapshot(Dir());
    std::vector<MenuStep> walk = NewPlayerStartsTheCampaign();
    walk.push_back({L"tarn_game_window", nullptr, nullptr, SDLK_ESCAPE, 150});
    walk.push_back({L"pause_menu", L"main_menu"});
    walk.push_back({L"main_menu", L"quit"});
    Walk(walk, {});
    ExpectCleanLog(true);
    for (const char* file : {"saves/saves.xml", "saves/options.xml", "saves/records.xml", "properties/campaigns/misc.xml"})
        EXPECT_TRUE(fs::exists(DataDir() / file)) << file;
    const auto after = Snapshot(Dir());
    for (const auto& [file, time] : after) {
        const auto old = before.find(file);
        EXPECT_TRUE(old != before.end() && old->second == time) << "written below the content: " << file;
    }
    EXPECT_EQ(after.size(), before.size());
}

/// The main menu's options change both volumes and the hints and apply; in a game the pause menu's
/// options show those volumes, change one and apply, then change it again and cancel, each back to
/// the pause menu (the walk goes on from there); after a restart the main menu's options show what
/// was applied, and a change cancelled there is undone too.
TEST_F(GameFlowTest, ApplyKeepsAndCancelUndoesInBothOptionsWindows) {
    std::vector<MenuStep> first = {{L"main_menu", L"play"},      {L"profiles_menu", L"name", "Ann"},
                                   {L"profiles_menu", L"create"}, {L"campaigns_menu", L"back"},
                                   {L"main_menu", L"options"},
                                   {L"options_menu", L"show_hint"}, {L"options_menu", L"apply"},
                                   {L"options_menu", L"back"},    {L"main_menu", L"play"},
                                   {L"campaigns_menu", L"start"}, {L"difficulty_menu", L"normal"},
                                   {L"tarn_game_window", nullptr, nullptr, SDLK_ESCAPE, 150},
                                   {L"pause_menu", L"options"},   {L"game_options_menu", L"apply"},
                                   {L"pause_menu", L"options"},   {L"game_options_menu", L"back"},
                                   {L"pause_menu", L"main_menu"}, {L"main_menu", L"quit"}};
    const std::size_t applyStep = 6, inGameApplyStep = 13, inGameCancelStep = 15;
    int inGameSound = -1, inGameMusic = -1, shownAfterApply = -1;
    Walk(first, [&](CTarnApp&, brio::gui::CBaseWindow* main, std::size_t step) {
        brio::gui::CBaseWindow* top = Top(main);
        if (!top) return;
        auto slider = [&](const wchar_t* id) {
            return dynamic_cast<CFixedSliderWidget*>(top->GetWidget(id, true).get());
        };
        if (step == applyStep && top->GetId() == L"options_menu" && slider(L"sound_volume")->GetValue() != 3) {
            slider(L"sound_volume")->SetValue(3, true);
            slider(L"music_volume")->SetValue(2, true);
        }
        if (top->GetId() != L"game_options_menu") return;
        if (step == inGameApplyStep && inGameSound < 0) {
            inGameSound = slider(L"sound_volume")->GetValue();
            inGameMusic = slider(L"music_volume")->GetValue();
            slider(L"sound_volume")->SetValue(5, true);
        }
        if (step == inGameCancelStep && shownAfterApply < 0) {
            shownAfterApply = slider(L"sound_volume")->GetValue();
            slider(L"sound_volume")->SetValue(8, true);
        }
    });
    EXPECT_EQ(inGameSound, 3) << "the pause menu's options show the volumes";
    EXPECT_EQ(inGameMusic, 2);
    EXPECT_EQ(shownAfterApply, 5);

    int sound = -1, music = -1, afterCancel = -1;
    bool hints = true;
    Walk({{L"main_menu", L"options"}, {L"options_menu", L"back"}, {L"main_menu", L"options"}, {L"options_menu", L"back"},
          {L"main_menu", L"quit"}},
         [&](CTarnApp&, brio::gui::CBaseWindow* main, std::size_t step) {
             brio::gui::CBaseWindow* top = Top(main);
             if (!top || top->GetId() != L"options_menu") return;
             auto* slider = dynamic_cast<CFixedSliderWidget*>(top->GetWidget(L"sound_volume", true).get());
             if (step == 1 && sound < 0) {
                 sound = slider->GetValue();
                 music = dynamic_cast<CFixedSliderWidget*>(top->GetWidget(L"music_volume", true).get())->GetValue();
                 hints = dynamic_cast<brio::gui::CCheckboxWidget*>(top->GetWidget(L"show_hint", true).get())->IsChecked();
                 slider->SetValue(9, true);
             }
             if (step == 3 && afterCancel < 0) afterCancel = slider->GetValue();
         });
    EXPECT_EQ(sound, 5) << "applied in the game, the cancelled change undone";
    EXPECT_EQ(music, 2);
    EXPECT_FALSE(hints);
    EXPECT_EQ(afterCancel, 5) << "the main menu's Cancel undoes";
    const std::string options = ReadText(DataDir() / "saves/options.xml");
    for (const char* kept : {R"(id="sound_volume"\s+value="50")", R"(id="music_volume"\s+value="20")",
                             R"(id="show_hint"\s+value="false")"})
        EXPECT_TRUE(std::regex_search(options, std::regex(kept))) << kept << "\n" << options;
    ExpectCleanLog(true);
}

/// A new player's first Options, before any profile: the volumes applied there are those of the next
/// start, and those the first profile starts with.
TEST_F(GameFlowTest, VolumesChosenBeforeTheFirstProfileAreKeptAndTheFirstProfileStartsWithThem) {
    Walk({{L"main_menu", L"options"}, {L"options_menu", L"apply"}, {L"options_menu", L"back"}, {L"main_menu", L"quit"}},
         [&](CTarnApp&, brio::gui::CBaseWindow* main, std::size_t step) {
             brio::gui::CBaseWindow* top = Top(main);
             if (step != 1 || !top || top->GetId() != L"options_menu") return;
             dynamic_cast<CFixedSliderWidget*>(top->GetWidget(L"sound_volume", true).get())->SetValue(4, true);
             dynamic_cast<CFixedSliderWidget*>(top->GetWidget(L"music_volume", true).get())->SetValue(1, true);
         });
    std::map<std::size_t, std::pair<int, int>> shown;  // the volumes the options showed, by step
    Walk({{L"main_menu", L"options"}, {L"options_menu", L"back"}, {L"main_menu", L"play"},
          {L"profiles_menu", L"name", "Ann"}, {L"profiles_menu", L"create"}, {L"campaigns_menu", L"back"},
          {L"main_menu", L"options"}, {L"options_menu", L"back"}, {L"main_menu", L"quit"}},
         [&](CTarnApp&, brio::gui::CBaseWindow* main, std::size_t step) {
             brio::gui::CBaseWindow* top = Top(main);
             if (!top || top->GetId() != L"options_menu") return;
             auto value = [&](const wchar_t* id) {
                 return dynamic_cast<CFixedSliderWidget*>(top->GetWidget(id, true).get())->GetValue();
             };
             shown[step] = {value(L"sound_volume"), value(L"music_volume")};
         });
    EXPECT_EQ(shown[1], std::make_pair(4, 1)) << "after a restart, still without a profile";
    EXPECT_EQ(shown[7], std::make_pair(4, 1)) << "the first profile's";
    ExpectCleanLog(true);
}

/// Left from the pause menu, the game leaves the menus' sounds (group "sound") neither paused nor
/// stopped: a menu sound started in the main menu plays on, and the mixer moves it on.
TEST_F(GameFlowTest, AfterLeavingAGameFromThePauseMenuTheMenuSoundsPlay) {
    std::vector<MenuStep> walk = NewPlayerStartsTheCampaign();
    walk.push_back({L"tarn_game_window", nullptr, nullptr, SDLK_ESCAPE, 150});
    walk.push_back({L"pause_menu", L"main_menu"});
    int inMenu = 0;
    unsigned int handle = 0;
    bool stopped = false;
    float position = 0, volume = -1;
    std::chrono::steady_clock::time_point started;
    Walk(
        walk,
        [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            if (step != walk.size() || !main || main->GetId() != L"main_menu") return;
            brio::sound::CAudioManager* audio = brio::sound::GetApplicationAudioManager();
            ASSERT_NE(audio, nullptr);
            if (++inMenu < 20) return;
            if (inMenu == 20) {
                // Repeated for good: only a stop ends it.
                handle = audio->Play(L"menu_click", brio::sound::Unchanged, brio::sound::Unchanged,
                                     brio::sound::UnchangedInt, brio::sound::RepeatForever,
                                     brio::sound::Unchanged);
                volume = audio->GetGroupVolume(L"sound");
                started = std::chrono::steady_clock::now();
                return;
            }
            // The mixer plays in real time: update by update until it has moved the sound on (a paused
            // sound never moves; a minute is only the bound of a failure).
            stopped = !audio->IsSoundPlaying(handle);
            position = audio->GetPosition(handle);
            if (stopped || position > 0 ||
                std::chrono::steady_clock::now() - started > std::chrono::minutes(1))
                app.Shutdown();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        100000);
    EXPECT_NE(handle, 0u) << SeenWindows();
    EXPECT_FALSE(stopped);
    if (!stopped) {
        EXPECT_GT(position, 0.0f) << "the mixer never moved the sound on: paused";
    }
    EXPECT_GT(volume, 0.0f);
    ExpectCleanLog(true);
}

/// Level 1 completed, points scored on level 2, every life lost there: the record takes the score the
/// game ended with, and "Try again" starts the campaign at its first level with the difficulty's lives.
TEST_F(GameFlowTest, ALostGameIsOverItsRecordTakesTheFinalScoreAndTryAgainStartsAfresh) {
    const std::vector<MenuStep> walk = NewPlayerStartsTheCampaign();
    const CGameWindow* lost = nullptr;
    int index = -1, inLevel = 0, finalScore = -1, bestRecord = -1, levelAfter = -1, livesAfter = -100, lives = -1;
    bool retried = false;
    Walk(walk, [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
        auto* game = dynamic_cast<CGameWindow*>(main);
        if (!game || step != walk.size()) return;
        CPlayer& player = *game->GetPlayer();
        if (game != lost && lost) {
            // The game "Try again" started.
            levelAfter = game->GetLevelIndex();
            livesAfter = player.GetLives();
            lives = LivesOfNormal(app);
            app.Shutdown();
            return;
        }
        const auto child = game->GetChildWindow();
        if (child && child->GetId() == L"lose_menu") {
            if (!retried) {
                const auto* records = CRecordTable::Instance().GetRecords(L"Local", L"Normal");
                if (records && !records->empty()) bestRecord = records->front().Score;
            }
            retried = true;
            if (++inLevel % 20 == 0) {
                const SDL_Point at = CentreOf(*child->GetWidget(L"retry", true));
                PushClick(at.x, at.y);
            }
            return;
        }
        if (child) {
            if (++inLevel % 10 == 0) PushKey(SDLK_RETURN);  // a hint
            return;
        }
        if (lost || !game->GetLevel()) return;
        if (game->GetLevelIndex() != index) index = game->GetLevelIndex(), inLevel = 0;
        if (++inLevel != 100) return;
        if (index == 0) {
            game->GetLevel()->SetComplete();
        } else if (index == 1) {
            player.SetScore(player.GetScore() + 1234);
            finalScore = player.GetScore();
            game->AddLivesToPlayer(-(player.GetLives() + 1));
            lost = game;
        }
    });
    EXPECT_TRUE(retried) << SeenWindows();
    EXPECT_EQ(bestRecord, finalScore);
    EXPECT_EQ(levelAfter, 0);
    EXPECT_EQ(livesAfter, lives);
    ExpectCleanLog(true);
}

/// A new profile on the shipped settings wins levels 1 and 2 by breaking their needed bricks: each
/// level ends on its "level complete" stage, and the difficulty question comes after level 2 only,
/// once: the profile's options keep that it was asked across a restart.
TEST_F(GameFlowTest, ANewProfileSeesEachLevelCompleteAndTheDifficultyQuestionAfterLevel2) {
    const std::vector<MenuStep> walk = NewPlayerStartsTheCampaign();
    bool completeStage[2] = {false, false}, asked[2] = {false, false};
    int index = -1, inLevel = 0;
    bool reached = false, remembered = false;
    Walk(walk, [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
        auto* game = dynamic_cast<CGameWindow*>(main);
        if (!game || step != walk.size() || !game->GetLevel()) return;
        if (game->GetLevelIndex() != index) index = game->GetLevelIndex(), inLevel = 0;
        if (index >= 2) {
            reached = true;
            remembered = CGameOptions::Instance().GetCurrentProfileOptions().DifDialogShowed;
            app.Shutdown();
            return;
        }
        ++inLevel;
        if (const auto child = game->GetChildWindow()) {
            if (child->GetId() == L"difficulty_menu") asked[index] = true;
            if (inLevel % 10 == 0) PushKey(SDLK_RETURN);  // a hint, or the question answered
            return;
        }
        CLevel& level = *game->GetLevel();
        if (level.GetCurrentStage() == CLevel::StageLevelEffects) completeStage[index] = true;
        if (inLevel > 100 && level.GetCurrentStage() == CLevel::StageGameplay)
            for (const auto& brick : level.GetBricks())
                if (!brick->IsFlag(CBrick::FlagNotNeedToWin)) brick->SetHp(0);
    });
    EXPECT_TRUE(reached) << SeenWindows();
    EXPECT_TRUE(completeStage[0]);
    EXPECT_TRUE(completeStage[1]);
    EXPECT_FALSE(asked[0]);
    EXPECT_TRUE(asked[1]);
    EXPECT_TRUE(remembered) << "the profile keeps that it was asked";
    ExpectCleanLog(true);

    // After a restart the profile still knows it was asked.
    bool keptAfterRestart = false;
    Walk({{L"main_menu", L"quit"}}, [&](CTarnApp&, brio::gui::CBaseWindow* main, std::size_t) {
        if (main && main->GetId() == L"main_menu")
            keptAfterRestart = CGameOptions::Instance().GetCurrentProfileOptions().DifDialogShowed;
    });
    EXPECT_TRUE(keptAfterRestart);
    const std::string options = ReadText(DataDir() / "saves/options.xml");
    EXPECT_TRUE(std::regex_search(options, std::regex(R"(id="dif_dialog_showed"\s+value="true")"))) << options;
}

/// Level 1 warped with F5 in the developer keys' drop mode, capsules dropped by keys at each of its
/// finishing stages: level 2 starts without any of them, and none is caught there.
TEST_F(GameFlowTest, CapsulesOfAFinishedLevelDoNotFollowIntoTheNext) {
    CMainMenu::SetCheatsEnabled(true);
    const std::vector<MenuStep> walk = NewPlayerStartsTheCampaign();
    int index = -1, inLevel = 0, lastStage = -1, scoreAtStart = -1, dropped = 0;
    std::vector<std::wstring> seen;  // capsules in level 2
    int scoreGained = 0;
    Walk(walk, [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
        auto* game = dynamic_cast<CGameWindow*>(main);
        if (!game || step != walk.size() || !game->GetLevel()) return;
        if (game->GetLevelIndex() != index) index = game->GetLevelIndex(), inLevel = 0;
        ++inLevel;
        if (const auto child = game->GetChildWindow()) {
            if (inLevel % 10 == 0) PushKey(SDLK_RETURN);  // a hint
            return;
        }
        const CLevel& level = *game->GetLevel();
        if (index == 0) {
            if (inLevel == 100) PushKey(SDLK_F5);
            if (level.GetCurrentStage() != lastStage && level.GetCurrentStage() >= CLevel::StageStopBalls) {
                for (SDL_Keycode key : {SDLK_t, SDLK_a, SDLK_s}) PushKey(key);
                ++dropped;
            }
            lastStage = level.GetCurrentStage();
            return;
        }
        if (scoreAtStart < 0) scoreAtStart = game->GetPlayer()->GetScore();
        for (const auto& bonus : level.GetBonuses()) seen.push_back(bonus->GetId());
        scoreGained = game->GetPlayer()->GetScore() - scoreAtStart;
        if (inLevel > 250) app.Shutdown();
    });
    CMainMenu::SetCheatsEnabled(false);
    EXPECT_GE(dropped, 3) << "finishing stages seen";
    EXPECT_EQ(index, 1) << SeenWindows();
    EXPECT_TRUE(seen.empty()) << brio::misc::WideToUtf8(seen.front());
    EXPECT_EQ(scoreGained, 0);
}

/// The field's walls are edges that hold a body on either side: a ball or a moving brick needed to
/// win that physics carried past one would stay out of sight for good. In play, level 1: the ball
/// put past the left wall, past the top, and a brick made to move put past the right wall each come
/// back inside within a few updates, and no life is lost for it.
TEST_F(GameFlowTest, ABallOrANeededBrickCarriedPastTheFieldsWallsComesBack) {
    const std::vector<MenuStep> walk = NewPlayerStartsTheCampaign();
    int played = 0, phase = 0, wait = 0, lives = -1;
    std::vector<std::string> faults;
    boost::intrusive_ptr<CBrick> moved;
    Walk(walk, [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
        auto* game = dynamic_cast<CGameWindow*>(main);
        if (!game || step != walk.size() || !game->GetLevel()) return;
        ++played;
        if (game->GetChildWindow()) {
            if (played % 10 == 0) PushKey(SDLK_RETURN);  // a hint
            return;
        }
        CLevel& level = *game->GetLevel();
        if (level.GetCurrentStage() != CLevel::StageGameplay || !level.GetBoard()) return;
        if (level.GetBoard()->FindEffect(CStartLevelBoardEffect::Name)) {
            if (played % 10 == 0) PushButton(512, 700, true), PushButton(512, 700, false);  // launch
            return;
        }
        if (level.GetBalls().empty()) return;
        CBall& ball = *level.GetBalls().front();
        const brio::misc::Rect<float>& field = level.GetRect();
        auto inside = [&](const brio::misc::Vector<float>& at) {
            return at.x >= field.x && at.x <= field.x + field.width && at.y >= field.y;
        };
        if (wait++ == 0) {
            lives = game->GetPlayer()->GetLives();
            if (phase == 0) ball.GetBody().SetPos(field.x - 30, 300), ball.SetDirection(-1, -0.2f);
            if (phase == 1) ball.GetBody().SetPos(field.x + 200, field.y - 30), ball.SetDirection(0.2f, -1);
            if (phase == 2)
                for (const auto& brick : level.GetBricks())
                    if (!brick->IsFlag(CBrick::FlagNotNeedToWin)) {
                        moved = brick;
                        brick->SetPhysicalState(CBrick::PhysicalDynamic);
                        brick->GetBody().SetPos(field.x + field.width + 40, 200);
                        break;
                    }
            return;
        }
        if (wait < 10) return;
        const brio::misc::Vector<float> at = phase == 2 ? (moved ? moved->GetPos() : brio::misc::Vector<float>())
                                                        : ball.GetPos();
        if (!inside(at) || (phase == 2 && !moved))
            faults.push_back("case " + std::to_string(phase) + ": at " + std::to_string(at.x) + " " +
                             std::to_string(at.y));
        if (game->GetPlayer()->GetLives() != lives) faults.push_back("case " + std::to_string(phase) + ": a life lost");
        moved.reset();
        wait = 0;
        if (++phase == 3) app.Shutdown();
    });
    EXPECT_EQ(phase, 3) << SeenWindows();
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

/// Ann's saved progress in the shipped campaign on Normal: that level, that lives count, 4670 points.
void WriteProgress(const fs::path& data, int level, const std::string& lives) {
    fs::create_directories(data / "saves");
    const std::string progress = "<difficulty_level id=\"Normal\" levels_fineshed=\"2\" current_game_last_level=\"" +
                                 std::to_string(level) + "\" gems_colected=\"0\" lifes_count=\"" + lives +
                                 "\" points_numer=\"4670\" lastgd=\"\"/>";
    std::ofstream(data / "saves/saves.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Profiles current_profile_name=\"Ann\">\n"
        << "<profile name=\"Ann\" guid=\"{0b6f2d1e-8c4a-4f3b-9e2d-7a1c5b3e9f20}\">\n"
        << "<last_game_info camapign_id=\"Tarn\" dif_level_id=\"Normal\" camapign_GUID=\"" << CampaignGuid << "\"/>\n"
        << "<campaigns><campaign name=\"Tarn\" rating=\"-1\" guid=\"" << CampaignGuid << "\"><difficulty_levels>"
        << progress << "</difficulty_levels></campaign></campaigns>\n</profile>\n</Profiles>\n";
}

/// A game saved at Normal's level 2, then a game at Hard lost: the lose menu says what "Try again"
/// restarts, the campaigns list names the difficulty its level is of, and the difficulty menu that Start
/// opens says under each choice where it starts: Normal continues its saved level 2.
TEST_F(GameFlowTest, AfterAGameOverTheMenusSayWhatStartAndTryAgainDo) {
    WriteProgress(DataDir(), 1, "2");
    const std::vector<MenuStep> walk = {{L"main_menu", L"play"},      {L"campaigns_menu", L"start"},
                                        {L"difficulty_menu", L"hard"}, {L"lose_menu", L"main_menu"},
                                        {L"main_menu", L"play"},      {L"campaigns_menu", L"start"},
                                        {L"difficulty_menu", L"back"}, {L"campaigns_menu", L"back"},
                                        {L"main_menu", L"quit"}};
    std::wstring retry, line;
    std::map<std::wstring, std::wstring> starts;
    int inLevel = 0;
    auto text = [](brio::gui::CBaseWindow& window, const wchar_t* id) {
        auto* label = dynamic_cast<brio::gui::CLabelWidget*>(window.GetWidget(id, true).get());
        return label ? label->GetText() : std::wstring(L"(no label)");
    };
    Walk(walk, [&](CTarnApp&, brio::gui::CBaseWindow* main, std::size_t step) {
        brio::gui::CBaseWindow* top = Top(main);
        if (!top) return;
        if (auto* game = dynamic_cast<CGameWindow*>(main); game && step == 3 && !game->GetChildWindow() &&
                                                          game->GetLevel() && ++inLevel == 100)
            game->AddLivesToPlayer(-(game->GetPlayer()->GetLives() + 1));
        if (top->GetId() == L"lose_menu") retry = text(*top, L"retry_info");
        if (step == 6 && main->GetId() == L"campaigns_menu") {
            auto* list = dynamic_cast<brio::gui::CListWidget*>(main->GetWidget(L"campaign_list", true).get());
            if (list && list->EnumLines() > 0) line = list->GetLine(0);
            if (top->GetId() == L"difficulty_menu")
                for (const wchar_t* id : {L"easy_start", L"normal_start", L"hard_start", L"expert_start"})
                    starts[id] = text(*top, id);
        }
    });
    EXPECT_EQ(retry, L"Try again starts Tarn at Hard from level 1.");
    EXPECT_EQ(line, L"Level 1 of 10 at Hard  Tarn");
    EXPECT_EQ(starts[L"normal_start"], L"continues level 2");
    EXPECT_EQ(starts[L"hard_start"], L"starts at level 1");
    EXPECT_EQ(starts[L"easy_start"], L"starts at level 1");
    ExpectCleanLog(true);
}

/// Progress saved by an older build: a lost game kept at its level, and a level beyond the campaign.
TEST_F(GameFlowTest, ProgressNoGameCanHaveStartsTheCampaignAfreshWithALogLine) {
    struct Case {
        int level, lives;
    };
    for (const Case& c : {Case{2, -1}, Case{40, 2}}) {
        SCOPED_TRACE(c.level);
        WriteProgress(DataDir(), c.level, std::to_string(c.lives));
        m_Log.Clear();
        const Started started = StartOnNormal();
        EXPECT_EQ(started.level, 0);
        EXPECT_EQ(started.lives, started.normalLives);
        const auto records = m_Log.GetRecords();
        EXPECT_EQ(std::count_if(records.begin(), records.end(),
                                [](const brio::test::LogRecord& r) {
                                    return r.text.find(L"no game to resume") != std::wstring::npos;
                                }),
                  1);
    }
}

/// A game saved on its last life, or with a damaged count that reads as none, goes on at its level
/// and score with the difficulty's lives instead of being lost at once.
TEST_F(GameFlowTest, ProgressWithNoLifeLeftResumesItsLevelAndScoreWithTheDifficultysLives) {
    for (const char* saved : {"0", "1e40"}) {
        SCOPED_TRACE(saved);
        WriteProgress(DataDir(), 2, saved);
        m_Log.Clear();
        const Started started = StartOnNormal();
        EXPECT_EQ(started.level, 2);
        EXPECT_EQ(started.score, 4670);
        EXPECT_EQ(started.lives, started.normalLives);
        EXPECT_TRUE(m_Log.HasRecord(L"lua", L"saved progress (level 2) has no life left: it resumes with"));
    }
}

}  // namespace
}  // namespace tarn::test

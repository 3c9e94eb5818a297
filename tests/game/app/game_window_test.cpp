// The game window's HUD, finish effects, cheat and debug keys, pause, menus and input.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/base/text_conversion.h"
#include "engine/core/timer.h"
#include "engine/graphics/font.h"
#include "engine/gui/label_widget.h"
#include "game/render/bubble_help_window.h"
#include "game/render/info_panel.h"
#include "game/world/background_widget.h"
#include "game/world/bonus.h"
#include "platform/fake/window_system.h"
#include "support/stepped_modal_loop.h"
#include "tests/game/app/game_window_fixture.h"
#include "tests/game/fx/recording_audio_device.h"

namespace tarn {
namespace {

constexpr int KeyEscape = 27, KeyEnter = 13, KeyF2 = 113, KeyF3 = 114, KeyF5 = 116, KeyF6 = 117;

/// A menu: records the events raised on it.
class RecordingMenu : public brio::gui::CWindow {
public:
    void OnChildAction(const std::wstring& event, brio::gui::CWidget*) override { events.push_back(event); }
    bool OnKeyDown(int key, int, int, bool) override {
        keys.push_back(key);
        return true;
    }
    std::vector<std::wstring> events;
    std::vector<int> keys;
};

class GameWindowTest : public test::GameWindowFixture {
protected:
    GameWindowTest() {
        Write("properties/strings.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings><string id=\"237\">Easy</string>"
              "<string id=\"238\">Normal</string><string id=\"239\">Hard</string>"
              "<string id=\"240\">Expert</string></strings>");
        // The kinds the cheat keys drop: a capsule of a kind the game lacks is dead at once, and never listed.
        Write("properties/bonuses.xml",
              "<Bonuses><bonus id=\"fast_ball\"/><bonus id=\"random_bonus\"/><bonus id=\"extra_life\"/></Bonuses>");
    }
    std::wstring Label(const wchar_t* id) {
        auto label = boost::dynamic_pointer_cast<brio::gui::CLabelWidget>(m_Window->GetWidget(id, true));
        return label ? label->GetText() : L"(none)";
    }
    void Key(int key) { m_Window->OnKeyDown(key, 0, 0, false); }
    brio::core::CTimer& GameTimer() { return *m_App->GetTimeManager().GetTimer(L"game"); }
    boost::intrusive_ptr<RecordingMenu> OpenMenu() {
        boost::intrusive_ptr<RecordingMenu> menu(new RecordingMenu);
        m_Window->AddChildWindow(menu);
        return menu;
    }
};

TEST_F(GameWindowTest, TheHudShowsThePlayersNumbers) {
    CGameWindow& window = StartGame(3);
    CPlayer& player = *window.GetPlayer();
    const struct {
        std::function<void()> change;
        const wchar_t* label;
        const wchar_t* text;
    } cases[] = {
        {[&] { player.SetLives(-1); }, L"lives_value", L"x 0"},
        {[&] { player.SetLives(4); }, L"lives_value", L"x 4"},
        {[&] { player.SetScore(1250); }, L"score_value", L"1250"},
        {[&] { player.SetGems(7, false); }, L"gems_value", L"x 7"},
        {[&] { player.SetLevelIndex(2); }, L"level_value", L"3"},
        {[&] { window.RefreshHud(); }, L"campaign_value", L"Tiny"},
        {[&] { window.GetLevelTimer()->SetTime(3725000.0f); window.RefreshHud(); }, L"level_time_value", L"001:02:05"},
        {[&] { window.GetLevelTimer()->SetTime(59999.0f); window.RefreshHud(); }, L"level_time_value", L"000:00:59"},
        {[&] { CDifficulty::Instance().SetDifficultyLevel(0); window.RefreshHud(); }, L"difficulty_value", L"Easy"},
        {[&] { CDifficulty::Instance().SetDifficultyLevel(1); window.RefreshHud(); }, L"difficulty_value", L"Normal"},
        {[&] { CDifficulty::Instance().SetDifficultyLevel(2); window.RefreshHud(); }, L"difficulty_value", L"Hard"},
        {[&] { CDifficulty::Instance().SetDifficultyLevel(3); window.RefreshHud(); }, L"difficulty_value", L"Expert"},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(Label(c.label), c.text) << c.label;
    }
}

TEST_F(GameWindowTest, ALongNameIsCutToItsLabelWhenSet) {
    StartApp();
    const std::wstring guid = AddCampaign(1, std::wstring(100000, L'x'));
    m_Window = new CGameWindow(false);
    m_App->SetMainWindow(m_Window);
    brio::graphics::CFont font;
    font.GetGlyphs()[L'x'].advance = 5;
    auto label =
        boost::dynamic_pointer_cast<brio::gui::CLabelWidget>(m_Window->GetWidget(L"campaign_value", true));
    ASSERT_NE(label, nullptr);
    label->SetFont(&font);
    ASSERT_TRUE(m_Window->InitGame(guid, 0, 0, 0, 3));
    EXPECT_EQ(Label(L"campaign_value"), std::wstring(16, L'x'));  // 80 pixels of 5-pixel glyphs
    label->SetFont(nullptr);
    m_Window->RefreshHud();
    EXPECT_EQ(Label(L"campaign_value").size(), 256u);  // without a font: the longest HUD text
}

TEST_F(GameWindowTest, AddLivesToPlayerWithZeroStillRefreshes) {
    CGameWindow& window = StartGame(1);
    window.GetPlayer()->SetLives(2);
    window.GetLevelTimer()->SetTime(61000.0f);
    window.AddLivesToPlayer(0);
    EXPECT_EQ(window.GetPlayer()->GetLives(), 2);
    EXPECT_EQ(Label(L"level_time_value"), L"000:01:01");
    window.AddLivesToPlayer(2);
    EXPECT_EQ(Label(L"lives_value"), L"x 4");
}

TEST_F(GameWindowTest, TwoLifeForGemEventsInARowAddOnlyTheFirstFlightsLives) {
    CGameWindow& window = StartGame(1);
    Frames(10);
    const int lives = window.GetPlayer()->GetLives();
    window.AddLivesForGems(1);
    window.AddLivesForGems(2);  // during the flight: only the sound
    EXPECT_TRUE(window.IsFlying());
    ASSERT_TRUE(FramesUntil([&] { return !window.IsFlying() && !window.IsLanding(); }, 200));
    EXPECT_EQ(window.GetPlayer()->GetLives(), lives + 1);
    // F7's flight adds nothing.
    window.AddLivesForGems(0);
    ASSERT_TRUE(FramesUntil([&] { return !window.IsFlying() && !window.IsLanding(); }, 200));
    EXPECT_EQ(window.GetPlayer()->GetLives(), lives + 1);
}

TEST_F(GameWindowTest, TheGemToLifeHintShowsOncePerProfileAfterTheSound) {
    brio::core::CTimeManager soundTime;
    test::RecordingSounds sounds(soundTime, {L"gem_life"});
    CGameWindow& window = StartGame(1, false, L"Alice");
    brio::sound::CAudioManager& audio = *CSoundPlayer::Instance().GetAudioManager();
    auto soundEnds = [&] {
        audio.StopAll(0);
        audio.Update();
    };
    window.AddLivesForGems(1);
    Frames(30);
    EXPECT_EQ(window.GetChildWindow(), nullptr);  // not while the sound plays
    soundEnds();
    Frames(1);
    EXPECT_NE(boost::dynamic_pointer_cast<CBubbleHelpWindow>(window.GetChildWindow()), nullptr);
    EXPECT_TRUE(m_Profile->HasAction(L"gem_to_live"));
    window.RemoveChildWindow();

    window.AddLivesForGems(1);
    soundEnds();
    Frames(30);
    EXPECT_EQ(window.GetChildWindow(), nullptr);
    EXPECT_EQ(sounds.Plays(), 2);
}

TEST_F(GameWindowTest, TheGemToLifeHintWaitsForAnOpenMenuInsteadOfReplacingIt) {
    brio::core::CTimeManager soundTime;
    test::RecordingSounds sounds(soundTime, {L"gem_life"});
    CGameWindow& window = StartGame(1, false, L"Alice");
    brio::sound::CAudioManager& audio = *CSoundPlayer::Instance().GetAudioManager();
    window.AddLivesForGems(1);
    Frames(3);
    window.PauseGame(true);
    boost::intrusive_ptr<RecordingMenu> menu = OpenMenu();
    audio.StopAll(0);  // the sound ends under the menu
    audio.Update();
    Frames(5);
    EXPECT_EQ(window.GetChildWindow(), menu);
    window.RemoveChildWindow();  // the menu's Resume
    window.PauseGame(false);
    Frames(1);
    auto hint = boost::dynamic_pointer_cast<CBubbleHelpWindow>(window.GetChildWindow());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(GameTimer().GetPauseCount(), 1);
    Key(KeyEnter);
    EXPECT_EQ(GameTimer().GetPauseCount(), 0);
}

TEST_F(GameWindowTest, TheFinalEffectIsPickedFromTheSetting) {
    Write("properties/gui.xml", std::string(test::GameWindowGui)
                                    .replace(std::string(test::GameWindowGui).find("</window>"), 0,
                                             "<background_not_edit_widget id=\"final_effect_background\"/>"));
    Write("properties/backgrounds.xml",
          "<Backgrounds><background name=\"only\"/><background name=\"first\"/><background name=\"second\"/>"
          "</Backgrounds>");
    CGameWindow& window = StartGame(1);
    auto background =
        boost::dynamic_pointer_cast<CBackgroundWidget>(window.GetWidget(L"final_effect_background", true));
    ASSERT_NE(background, nullptr);
    for (int i = 0; i < 5; ++i) {
        window.LoadFinalEffects(L"one", false);
        EXPECT_EQ(background->GetBackgroundId(), L"only");
    }
    std::set<std::wstring> seen;
    std::wstring last;
    for (int i = 0; i < 40; ++i) {
        window.LoadFinalEffects(L"two", false);
        const std::wstring id = background->GetBackgroundId();
        EXPECT_NE(id, last) << i;
        seen.insert(id);
        last = id;
    }
    EXPECT_EQ(seen, (std::set<std::wstring>{L"first", L"second"}));

    // A setting without effects leaves the background empty, and gives its level sound.
    window.LoadFinalEffects(L"bare", false);
    EXPECT_EQ(background->GetBackground(), nullptr);
    EXPECT_EQ(window.GetFinalSoundName(), L"level_end");
    EXPECT_FLOAT_EQ(window.GetMusicDuckTime(), 3000000.0f);
}

TEST_F(GameWindowTest, CheatKeysWithTheSettingAndWithTheSwitch) {
    const struct {
        bool setting;  // else only the switch
        int key;
        const char* call;   // the script call recorded, or null
        const char* drop;   // the bonus dropped, or null
    } cases[] = {
        {true, 'A', "bonus,fast_ball", nullptr},
        {false, 'A', nullptr, "fast_ball"},
        {true, 'C', nullptr, "random_bonus"},
        {false, 'C', nullptr, "random_bonus"},
        {true, 'P', "extra_life", nullptr},
        {false, 'P', nullptr, "extra_life"},
        {true, 'K', "weapon,balls_magnet", nullptr},
        {true, 189, "warp", nullptr},
        {true, 192, "weapon,cannon", nullptr},
        {false, 'B', nullptr, nullptr},  // not in the table
        {true, KeyF2, nullptr, nullptr},
    };
    for (const bool setting : {true, false}) {
        SCOPED_TRACE(setting);
        if (!setting) WriteGameSettings("", "cheats=\"false\"");
        CMainMenu::SetCheatsEnabled(!setting);
        CGameWindow& window = StartGame(1);
        Frames(3);
        for (const auto& c : cases) {
            if (c.setting != setting) continue;
            SCOPED_TRACE(c.key);
            TakeCalls();
            window.GetLevel()->SetDebugFlags(0);
            const std::size_t bonuses = window.GetLevel()->GetBonuses().size();
            Key(c.key);
            const std::vector<std::string> calls = TakeCalls();
            // Every key reaches the window's script handler.
            EXPECT_EQ(Count(calls, "key," + std::to_string(c.key)), 1);
            EXPECT_EQ(calls.size(), c.call ? 2u : 1u);
            if (c.call) {
                EXPECT_EQ(calls.front(), c.call);
            }
            const auto& list = window.GetLevel()->GetBonuses();
            ASSERT_EQ(list.size(), bonuses + (c.drop ? 1 : 0));
            if (c.drop) {
                const CBonus& bonus = *list.back();
                EXPECT_EQ(bonus.GetId(), brio::misc::ToWideString(c.drop));
                EXPECT_GE(bonus.GetPos().x, 50.0f);
                EXPECT_LE(bonus.GetPos().x, 700.0f);
                EXPECT_FLOAT_EQ(bonus.GetPos().y, 150.0f);
            }
        }
        // F5 warps in both modes.
        Key(KeyF5);
        EXPECT_TRUE(window.GetLevel()->IsWarped());
        m_Window.reset();
        le::CCampaigns::Instance().Clear();
        m_App.reset();
    }
}

TEST_F(GameWindowTest, AfterF2KeysDropNothingButScriptKeysWork) {
    CGameWindow& window = StartGame(1);
    Frames(3);
    Key(KeyF2);
    const std::size_t bonuses = window.GetLevel()->GetBonuses().size();
    TakeCalls();
    Key('C');
    Key('A');
    EXPECT_EQ(window.GetLevel()->GetBonuses().size(), bonuses);
    EXPECT_EQ(Count(TakeCalls(), "bonus,fast_ball"), 1);
    Key(KeyF2);
    Key('C');
    EXPECT_EQ(window.GetLevel()->GetBonuses().size(), bonuses + 1);
}

TEST_F(GameWindowTest, WithoutCheatsKeysOnlyReachTheScript) {
    WriteGameSettings("", "cheats=\"false\"");
    CGameWindow& window = StartGame(1);
    Frames(3);
    TakeCalls();
    for (const int key : {int{'A'}, int{'C'}, KeyF5, KeyF3}) Key(key);
    EXPECT_EQ(TakeCalls().size(), 4u);
    EXPECT_TRUE(window.GetLevel()->GetBonuses().empty());
    EXPECT_FALSE(window.GetLevel()->IsWarped());
    EXPECT_FALSE(window.IsPaused());
}

TEST_F(GameWindowTest, F3PausesAndResumes) {
    CGameWindow& window = StartGame(1);
    Key(KeyF3);
    EXPECT_TRUE(window.IsPaused());
    EXPECT_TRUE(GameTimer().IsPaused());
    Key(KeyF3);
    EXPECT_FALSE(window.IsPaused());
    EXPECT_FALSE(GameTimer().IsPaused());
}

TEST_F(GameWindowTest, MenusTakeTheKeysAndTheRightClick) {
    WriteGameXml(test::ShippedFlowSettings() + " enable_right_click_pause=\"true\"");
    CGameWindow& window = StartGame(1);
    Frames(3);
    TakeCalls();

    // No menu: Escape pauses and opens the game menu.
    Key(KeyEscape);
    EXPECT_TRUE(window.IsPaused());
    EXPECT_EQ(GameTimer().GetPauseCount(), 1);
    EXPECT_EQ(Count(TakeCalls(), "menu"), 1);

    // With a menu open, Escape and Enter become its events, other keys its own.
    boost::intrusive_ptr<RecordingMenu> menu = OpenMenu();
    Key(KeyEscape);
    Key(KeyEnter);
    Key('A');
    EXPECT_EQ(menu->events, (std::vector<std::wstring>{L"key_down_escape", L"key_down_enter"}));
    EXPECT_EQ(menu->keys, std::vector<int>{'A'});
    EXPECT_EQ(GameTimer().GetPauseCount(), 1);
    EXPECT_TRUE(TakeCalls().empty());

    // A right click while paused only reaches the menu.
    window.OnMouseDown({100, 100}, brio::gui::CBaseWidget::RightButton, 0, false);
    EXPECT_EQ(menu->events.back(), L"mouse_right_click");
    EXPECT_EQ(Count(TakeCalls(), "menu"), 0);
    EXPECT_EQ(GameTimer().GetPauseCount(), 1);

    // Resumed and without a menu, the right click pauses into the game menu; not when forbidden.
    m_Window->RemoveChildWindow();
    window.PauseGame(false);
    window.OnMouseDown({100, 100}, brio::gui::CBaseWidget::RightButton, 0, true);  // broadcast
    EXPECT_FALSE(window.IsPaused());
    window.SetRightClickPause(false);
    window.OnMouseDown({100, 100}, brio::gui::CBaseWidget::RightButton, 0, false);
    EXPECT_FALSE(window.IsPaused());
    window.SetRightClickPause(true);
    window.OnMouseDown({100, 100}, brio::gui::CBaseWidget::RightButton, 0, false);
    EXPECT_TRUE(window.IsPaused());
    EXPECT_EQ(Count(TakeCalls(), "menu"), 1);
}

TEST_F(GameWindowTest, TheRightClickPauseNeedsTheSetting) {
    CGameWindow& window = StartGame(1);
    window.OnMouseDown({100, 100}, brio::gui::CBaseWidget::RightButton, 0, false);
    EXPECT_FALSE(window.IsPaused());
}

TEST_F(GameWindowTest, EveryHoldOnThePauseIsGivenBackOnceAndTheSoundsFollowIt) {
    brio::core::CTimeManager soundTime;
    test::RecordingSounds sounds(soundTime, {L"hum"}, L"sound");
    CGameWindow& window = StartGame(1);
    CSoundPlayer::Instance().Play(L"hum");
    auto expectPaused = [&](bool paused, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(window.IsPaused(), paused);
        EXPECT_EQ(GameTimer().IsPaused(), paused);
        EXPECT_EQ(sounds.Paused(), paused ? 1 : 0);
    };
    window.PauseGame(true);
    window.PauseGame(true);
    window.PauseGame(false);
    expectPaused(true, "two pauses, one resume");
    EXPECT_EQ(GameTimer().GetPauseCount(), 1) << "one owner pauses the timer once";
    window.PauseGame(false);
    expectPaused(false, "both given back");
    window.PauseGame(false);  // nothing held: nothing to give back
    window.PauseGame(true);
    expectPaused(true, "a resume too many does not pay for a later pause");

    CPauseToken hint = window.TakePause();
    window.PauseGame(false);
    expectPaused(true, "a hint's hold is its own");
    hint.Release();
    hint.Release();
    expectPaused(false, "given back once");
    {
        CPauseToken dropped = window.TakePause();
        CPauseToken moved = std::move(dropped);
    }
    expectPaused(false, "a hold that goes gives itself back");
    EXPECT_EQ(window.GetPauseHolds(), 0);
}

TEST_F(GameWindowTest, AHintThatGoesWithoutAnAnswerGivesTheGameBack) {
    const struct {
        const char* name;
        std::function<void(CGameWindow&)> remove;
    } cases[] = {
        {"removed", [](CGameWindow& window) { window.RemoveChildWindow(); }},
        {"replaced", [&](CGameWindow&) { OpenMenu(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGameWindow& window = StartGame(1);
        Frames(2);
        // Kept, as a script may keep it: the hint gives the game back when it goes, not when it dies.
        boost::intrusive_ptr<CBubbleHelpWindow> hint(new CBubbleHelpWindow(100, 100, 20, 20));
        window.AddChildWindow(hint);
        EXPECT_TRUE(hint->HoldsPause());
        EXPECT_TRUE(GameTimer().IsPaused());
        c.remove(window);
        EXPECT_FALSE(hint->HoldsPause());
        EXPECT_FALSE(GameTimer().IsPaused());
        EXPECT_FALSE(window.IsPaused());
        Frames(2);
        EXPECT_FALSE(window.IsPaused());
        m_Window.reset();
        le::CCampaigns::Instance().Clear();
        m_App.reset();
    }
}

TEST_F(GameWindowTest, HintsOpenedTogetherAreAnsweredTopFirstAndHoldTheGameUntilTheLast) {
    CGameWindow& window = StartGame(1);
    Frames(2);
    std::vector<boost::intrusive_ptr<CBubbleHelpWindow>> hints;
    for (int i = 0; i < 3; ++i) {
        // Each opens on the top window, as a capsule's or a gem's does.
        hints.emplace_back(new CBubbleHelpWindow(100, 100, 20, 20));
        m_App->GetTopWindow()->AddChildWindow(hints.back());
    }
    for (int left = 2; left >= 0; --left) {
        SCOPED_TRACE(left);
        Key(KeyEnter);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(hints[i]->IsAnswered(), i >= left) << "hint " << i;
        EXPECT_EQ(window.IsPaused(), left > 0);
        Frames(1);
    }
    EXPECT_EQ(window.GetChildWindow(), nullptr);
}

TEST_F(GameWindowTest, ARightClickOnAnAnsweredHintThatHasNotGoneOpensNoMenu) {
    WriteGameXml("enable_right_click_pause=\"true\"");
    CGameWindow& window = StartGame(1);
    Frames(3);
    TakeCalls();
    window.AddChildWindow(new CBubbleHelpWindow(100, 100, 20, 20));
    Key(KeyEnter);  // answered; removed at the next update
    window.OnMouseDown({100, 100}, brio::gui::CBaseWidget::RightButton, 0, false);
    EXPECT_FALSE(window.IsPaused());
    EXPECT_EQ(Count(TakeCalls(), "menu"), 0);
    Frames(2);
    EXPECT_EQ(window.GetChildWindow(), nullptr);
    EXPECT_FALSE(window.IsPaused());
}

TEST_F(GameWindowTest, ANewGameLeavesNothingOfTheLastOneInPlayOrOnThePanel) {
    CGameWindow& last = StartGame(2);
    Frames(3);
    last.GetLevel()->AddBonus(new CBonus(L"fast_ball", {300, 300}, 100, false));
    Key(KeyEscape);  // the pause menu, left for the main menu; a script still holds the window
    const boost::intrusive_ptr<CGameWindow> kept = m_Window;
    m_Window = new CGameWindow(false);
    boost::intrusive_ptr<brio::gui::CLabelWidget> panel(
        new brio::gui::CLabelWidget(nullptr, L"", L"information_value", 0, 0));
    m_Window->AddWidget(panel);
    m_App->SetMainWindow(m_Window);
    ASSERT_TRUE(m_Window->InitGame(m_Guid, 0, 0, 0, 3));
    EXPECT_TRUE(kept->GetLevel()->GetBonuses().empty()) << "the last game's capsules left the physics scene";
    EXPECT_EQ(kept->GetPauseHolds(), 0);
    Frames(3);
    EXPECT_FALSE(m_Window->IsPaused());
    EXPECT_FALSE(GameTimer().IsPaused());

    // A retry in the same window: the message of the lost game goes.
    ShowInfoPanelText(L"Wide board\n+50", brio::graphics::Color(255, 255, 255, 255));
    ASSERT_TRUE(m_Window->InitGame(m_Guid, 0, 0, 0, 3));
    Frames(3);
    EXPECT_EQ(panel->GetText(), L"");
}

TEST_F(GameWindowTest, AHintHoldsTheGameWhileOpenAndEnterResumesItOnce) {
    CGameWindow& window = StartGame(1);
    ASSERT_TRUE(FramesUntil([&] { return window.GetLevelTimer()->GetTime() > 100; }));
    window.PauseGame(true);  // a pause of its own that the hint must leave alone
    boost::intrusive_ptr<CBubbleHelpWindow> hint(new CBubbleHelpWindow(100, 100, 20, 20));
    m_Window->AddChildWindow(hint);
    EXPECT_EQ(hint->GetHostWindow(), m_Window.get());
    EXPECT_EQ(window.GetPauseHolds(), 2);
    EXPECT_EQ(GameTimer().GetPauseCount(), 1);
    window.PauseGame(false);
    const float time = window.GetLevelTimer()->GetTime();
    Frames(20);
    EXPECT_EQ(window.GetLevelTimer()->GetTime(), time);

    Key(KeyEnter);
    hint->OnChildAction(L"key_down_escape", nullptr);  // a second close before the hint is removed
    EXPECT_TRUE(hint->IsAnswered());
    EXPECT_EQ(GameTimer().GetPauseCount(), 0);
    EXPECT_FALSE(window.IsPaused());
    Frames(5);
    EXPECT_EQ(window.GetChildWindow(), nullptr);
    EXPECT_GT(window.GetLevelTimer()->GetTime(), time);

    // Over another window the hint pauses nothing.
    boost::intrusive_ptr<RecordingMenu> menu = OpenMenu();
    boost::intrusive_ptr<CBubbleHelpWindow> over(new CBubbleHelpWindow(100, 100, 20, 20));
    EXPECT_EQ(over->GetHostWindow(), menu.get());
    EXPECT_EQ(GameTimer().GetPauseCount(), 0);
    over->OnChildAction(L"key_down_enter", nullptr);
    EXPECT_EQ(GameTimer().GetPauseCount(), 0);
}

TEST_F(GameWindowTest, AFocusLossAnsweredByAWindowBeforeTheNextUpdateLeavesOnePauseToUndo) {
    // Between the focus loss and the window's next update, a window opens over the game: the pause
    // menu of an Escape (or a right click) that came back with the focus, or a hint.
    const struct {
        const char* name;
        std::function<void(CGameWindow&)> open;
        std::function<void(CGameWindow&)> close;
    } cases[] = {
        {"pause menu",
         [&](CGameWindow&) {
             Key(KeyEscape);
             OpenMenu();  // what the menu script does
         },
         [&](CGameWindow& window) {
             window.RemoveChildWindow();  // the menu's Resume
             window.PauseGame(false);
         }},
        {"hint", [&](CGameWindow& window) { window.AddChildWindow(new CBubbleHelpWindow(100, 100, 20, 20)); },
         [&](CGameWindow&) { Key(KeyEnter); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGameWindow& window = StartGame(1);
        Frames(3);
        TakeCalls();
        m_App->OnActiveChanged(false);
        m_App->OnActiveChanged(true);
        c.open(window);
        Frames(2);
        EXPECT_EQ(GameTimer().GetPauseCount(), 1) << "the open window holds the game once";
        c.close(window);
        Frames(2);
        EXPECT_EQ(window.GetChildWindow(), nullptr);
        EXPECT_EQ(GameTimer().GetPauseCount(), 0) << "paused with no window to resume it";
        EXPECT_FALSE(window.IsPaused());
        EXPECT_EQ(Count(TakeCalls(), "menu"), c.name == std::string("pause menu") ? 1 : 0);
        m_Window.reset();
        le::CCampaigns::Instance().Clear();
        m_App.reset();
    }
}

TEST_F(GameWindowTest, TheCursorIsClippedWhilePlayingAndPutBackOnPause) {
    for (const int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        WriteGameSettings("", "cheats=\"true\" ingame_mouse=\"" + std::to_string(mode) + "\"");
        CGameWindow::ForgetInGameMouseMode();
        StartApp();
        const std::wstring guid = AddCampaign(1);
        brio::platform::CFakeWindowSystem fake;
        {
            brio::platform::ScopedWindowSystem scoped(fake);
            m_Window = new CGameWindow(false);
            fake.cursorPos = {300, 400};
            m_Window->InitGame(guid, 0, 0, 0, 3);  // resumes
            EXPECT_EQ(fake.cursorClipped, mode != 2);
            if (mode != 2) {
                EXPECT_EQ(fake.cursorClip.width, 700);
            }
            fake.cursorPos = {5, 6};  // the player moves
            m_Window->PauseGame(true);
            EXPECT_FALSE(fake.cursorClipped);
            if (mode == 2) {
                EXPECT_EQ(fake.cursorWarps, 0);
            } else {
                EXPECT_EQ(fake.cursorWarps, 1);
                EXPECT_EQ(fake.cursorPos, (brio::misc::Vector<int>{300, 400}));
            }
            m_Window.reset();
        }
        le::CCampaigns::Instance().Clear();
        m_App.reset();
    }
}

TEST_F(GameWindowTest, TheMouseModeIsReadOncePerRun) {
    StartApp();
    boost::intrusive_ptr<CGameWindow> first(new CGameWindow(false));
    EXPECT_EQ(CGameWindow::GetInGameMouseMode(), 0);
    m_App->GetSettings().GetChildRef(L"settings")->GetChildRef(L"gameplay")->AddAttribute(L"ingame_mouse", L"2");
    boost::intrusive_ptr<CGameWindow> second(new CGameWindow(false));
    EXPECT_EQ(CGameWindow::GetInGameMouseMode(), 0);
}

TEST_F(GameWindowTest, TheDifficultyMenuOpensOncePerProfileOptions) {
    CGameWindow& window = StartGame(1);
    TakeCalls();
    window.ShowDifficultyMenu();  // the flag is not set
    EXPECT_TRUE(TakeCalls().empty());
    window.SetShowDifDialog(true);
    window.ShowDifficultyMenu();
    EXPECT_EQ(Count(TakeCalls(), "difficulty"), 1);
    EXPECT_TRUE(window.IsPaused());
    EXPECT_TRUE(CGameOptions::Instance().GetCurrentProfileOptions().DifDialogShowed);
    window.PauseGame(false);
    window.SetShowDifDialog(true);
    window.ShowDifficultyMenu();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_FALSE(window.IsPaused());
}

TEST_F(GameWindowTest, InTestModeEscapeAndF6EndTheModalRun) {
    for (const int key : {KeyEscape, KeyF6}) {
        SCOPED_TRACE(key);
        StartApp();
        const std::wstring guid = AddCampaign(1);
        m_Window = new CGameWindow(true);
        CGameWindow& window = *m_Window;
        window.SetRightClickPause(false);
        window.InitGame(guid, 0, 0, 0, 3);
        brio::test::SteppedModalLoop loop;
        m_App->SetSystemIntegration(&loop);
        boost::intrusive_ptr<brio::gui::CWindow> editor(new brio::gui::CWindow);
        bool ranOn = false;
        loop.steps = {[&] { m_Window->UpdateTree(); }, [&] { Key(key); }, [&] { ranOn = true; }};
        EXPECT_EQ(editor->DoModal(m_Window), 0);
        EXPECT_FALSE(ranOn);
        EXPECT_FALSE(window.IsPaused());
        EXPECT_EQ(Count(TakeCalls(), "menu"), 0);
        m_App->SetSystemIntegration(&m_System);
        m_Window.reset();
        editor.reset();
        le::CCampaigns::Instance().Clear();
        m_App.reset();
    }
}

TEST_F(GameWindowTest, AMissingHudWidgetIsReportedAndTheWindowRunsWithoutIt) {
    std::string gui = test::GameWindowGui;
    const std::string score = "<label_widget id=\"score_value\" x=\"100\" y=\"10\" width=\"80\" height=\"20\"/>";
    gui.erase(gui.find(score), score.size());
    Write("properties/gui.xml", gui);
    m_Log.Clear();
    CGameWindow& window = StartGame(1);
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"Cannot found widget with id=\"score_value\""));
    window.GetPlayer()->SetScore(10);
    Frames(60);
    EXPECT_EQ(Label(L"gems_value"), L"x 0");
}

}  // namespace
}  // namespace tarn

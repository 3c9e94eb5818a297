// The hint bubbles as a new player meets them in our campaign: the first capsule of a kind that falls
// opens a bubble with the kind's name, what it does and its icon, drawn on the screen, and the game
// holds still under it until Enter closes it; bubbles opened together stand apart on the screen and
// are answered top first; the info panel says what a caught capsule gave; with "Show hints" unticked
// in Options no bubble opens, and ticking it again brings them back; a focus loss, under a bubble or
// with a pause of its own on the way back, never leaves the game paused with no menu.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/application_services.h"
#include "engine/core/settings_group.h"
#include "engine/core/system_integration.h"
#include "engine/core/timer.h"
#include "engine/graphics/font.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/misc/string_table.h"
#include "game/app/game_window.h"
#include "game/app/tarn_app.h"
#include "game/common/gui_helpers.h"
#include "game/player/difficulty.h"
#include "game/player/player.h"
#include "game/player/profile_manager.h"
#include "game/render/bubble_help_window.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/gem.h"
#include "game/world/level.h"
#include "platform/window.h"
#include "support/game_driver.h"

namespace tarn::test {
namespace {

constexpr const wchar_t* kKind = L"fast_ball";

/// The colour of the frame the game drew last at (x, y) on the virtual screen, as 0xRRGGBB.
std::uint32_t PixelAt(CTarnApp& app, int x, int y) {
    brio::graphics::CRenderer* renderer = app.GetRenderer() ? app.GetRenderer()->GetRenderer() : nullptr;
    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t stride = 0, height = 0;
    if (!renderer || !renderer->GrabBackBuffer(pixels, stride, height, brio::misc::Rect<int>()) ||
        y >= static_cast<int>(height) || x >= static_cast<int>(stride))
        return 0;
    return pixels[static_cast<std::size_t>(y) * stride + x] & 0xFFFFFF;
}

/// The bubble's label reads on the cream picture: dark text, every line within the label, and the
/// label within the bubble.
void ExpectReadable(const CBubbleHelpWindow& bubble, const wchar_t* labelId) {
    SCOPED_TRACE(brio::misc::WideToUtf8(labelId));
    auto* label = dynamic_cast<brio::gui::CLabelWidget*>(
        const_cast<CBubbleHelpWindow&>(bubble).GetWidget(labelId, true).get());
    ASSERT_NE(label, nullptr);
    const brio::graphics::CFont* font = label->GetFont();
    ASSERT_NE(font, nullptr);
    const brio::graphics::Color color = font->GetColor() * label->GetColor();
    EXPECT_LT(0.3 * color.r + 0.59 * color.g + 0.11 * color.b, 110) << "dark on cream";
    const brio::misc::Vector<float> at = label->GetOffset(), size = label->GetSize();
    EXPECT_GE(at.x, 0);
    EXPECT_GE(at.y, 0);
    EXPECT_LE(at.x + size.x, bubble.GetSize().x);
    EXPECT_LE(at.y + size.y, bubble.GetSize().y);
    const std::wstring& text = label->GetText();
    int lines = 0;
    for (std::size_t from = 0; from <= text.size(); ++lines) {
        const std::size_t end = std::min(text.find(L'\n', from), text.size());
        EXPECT_LE(font->GetStringWidth(text.substr(from, end - from)), size.x) << brio::misc::WideToUtf8(text);
        from = end + 1;
    }
    EXPECT_LE(lines * font->GetLineHeight(), size.y) << brio::misc::WideToUtf8(text);
}

/// The game's window loses the keyboard focus and gets it back (the game does not update in between).
void PushFocusLostAndBack(CTarnApp& app) {
    brio::core::CSystemIntegration* system = app.GetSystemIntegration();
    auto* window = system && system->GetWindow()
                       ? static_cast<SDL_Window*>(brio::platform::GetWindowSystem().GetNativeWindow(system->GetWindow()))
                       : nullptr;
    for (const Uint8 change : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window ? SDL_GetWindowID(window) : 0;
        event.window.event = change;
        SDL_PushEvent(&event);
    }
}

/// Near the cream of the bubble's picture.
bool IsCream(std::uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return std::abs(r - 0xF0) < 40 && std::abs(g - 0xE8) < 40 && std::abs(b - 0xC0) < 48;
}

class HintBubbleTest : public GameDriverTest {
protected:
    using InGame = std::function<void(CTarnApp&, CGameWindow&, int)>;

    /// Takes the steps, then once the level is in play (its ball launched) throws a capsule of kKind
    /// from the top, as a broken brick does, and calls `inGame` every update with the updates since the
    /// throw; `inGame` ends the run (app.Shutdown), else it ends 2000 updates after the throw.
    void PlayAfter(const std::vector<MenuStep>& steps, const InGame& inGame) {
        int inLevel = 0, sinceThrow = -1;
        Walk(steps, [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            auto* game = dynamic_cast<CGameWindow*>(main);
            if (!game || step != steps.size() || !game->GetLevel()) return;
            CLevel& level = *game->GetLevel();
            if (sinceThrow < 0) {
                if (level.GetCurrentStage() != CLevel::StageGameplay || game->GetChildWindow()) return;
                const SDL_Point at = CentreOf(*game->GetWidget(L"tarn_level_widget", true));
                if (++inLevel == 20) PushClick(at.x, at.y + 200);  // launches the ball
                if (inLevel < 60) return;
                level.AddBonus(new CBonus(kKind, {300, 120}, 150, true));
                sinceThrow = 0;
            }
            if (sinceThrow >= 2000) {
                app.Shutdown();
                return;
            }
            inGame(app, *game, sinceThrow++);
        });
    }

    static std::wstring KindValue(CTarnApp& app, const wchar_t* key) {
        const brio::core::CSettingsGroup* kind =
            app.GetSettings().GetChild(L"Bonuses").GetChildByAttributeRef(L"bonus", L"id", kKind);
        return kind ? kind->GetValue(key) : std::wstring();
    }

    /// Plays on from the throw for 400 updates without input; true when a bubble opened.
    bool ABubbleOpens(const std::vector<MenuStep>& steps) {
        bool opened = false, fell = false;
        PlayAfter(steps, [&](CTarnApp& app, CGameWindow& game, int update) {
            opened = opened || dynamic_cast<CBubbleHelpWindow*>(game.GetChildWindow().get());
            for (const auto& bonus : game.GetLevel()->GetBonuses())
                fell = fell || (bonus->GetId() == kKind && bonus->GetBody().GetVelocity().y > 0);
            if (update == 400 || opened) app.Shutdown();
        });
        EXPECT_TRUE(fell) << SeenWindows();
        return opened;
    }
};

TEST_F(HintBubbleTest, TheFirstFallingCapsuleShowsItsNameAndIconAndHoldsTheGameUntilEnter) {
    m_Pixels = true;  // reads the frames' pixels
    std::wstring text, expectedText, description;
    bool iconIsTheKinds = false, drawn = false, closed = false, resumed = false;
    float arrowGap = -1;
    int opened = -1, lives = -1, balls = -1;
    float levelTime = -1, heldTime = -2;
    std::vector<brio::misc::Vector<float>> ballsAt;
    PlayAfter(NewPlayerStartsTheCampaign(), [&](CTarnApp& app, CGameWindow& game, int update) {
        CLevel& level = *game.GetLevel();
        auto* bubble = dynamic_cast<CBubbleHelpWindow*>(game.GetChildWindow().get());
        if (opened < 0) {
            if (!bubble) return;
            opened = update;
            lives = game.GetPlayer()->GetLives();
            balls = level.EnumBalls();
            levelTime = game.GetLevelTimer()->GetTime();
            auto* label = dynamic_cast<brio::gui::CLabelWidget*>(bubble->GetWidget(L"text", true).get());
            text = label ? label->GetText() : L"(no label)";
            const brio::misc::CStringTable& strings = brio::misc::CStringTable::Instance();
            description = strings.FormatByStringsID(KindValue(app, L"bonus_description"));
            expectedText = strings.FormatByStringsID(KindValue(app, L"bonus_name")) + L" " + description;
            std::replace(text.begin(), text.end(), L'\n', L' ');  // broken into lines that fit
            auto* icon = dynamic_cast<brio::gui::CImageWidget*>(bubble->GetWidget(L"icon", true).get());
            const brio::graphics::CImage kindsIcon(KindValue(app, L"icon"));
            iconIsTheKinds = icon && kindsIcon.GetTexture() && icon->GetImage().GetTexture() == kindsIcon.GetTexture();
            ExpectReadable(*bubble, L"text");
            // The arrow by the capsule as drawn (its picture), not off in the glow around it.
            const brio::graphics::CImage picture(KindValue(app, L"image"));
            if (auto* arrow = bubble->GetArrow(); arrow && !level.GetBonuses().empty()) {
                const brio::misc::Vector<float> c = level.GetBonuses().front()->GetPos() +
                                                    game.GetWidget(L"tarn_level_widget", true)->GetOffset();
                const brio::misc::Vector<float> half(picture.GetRect().width / 2, picture.GetRect().height / 2);
                const brio::misc::Vector<float> a = AbsolutePosition(*arrow), size = arrow->GetSize();
                const float gapX = std::max({0.0f, a.x - (c.x + half.x), (c.x - half.x) - (a.x + size.x)});
                const float gapY = std::max({0.0f, a.y - (c.y + half.y), (c.y - half.y) - (a.y + size.y)});
                arrowGap = std::max(gapX, gapY);
            }
            return;
        }
        const int open = update - opened;
        // The physics step of the update that opened the bubble may still land.
        if (open == 2)
            for (const auto& ball : level.GetBalls()) ballsAt.push_back(ball->GetPos());
        if (open == 5 && bubble) {
            // Between the label and the button: the bubble's own picture.
            const brio::misc::Vector<float> at = bubble->GetOffset();  // the game window fills the screen
            drawn = IsCream(PixelAt(app, static_cast<int>(at.x) + 150, static_cast<int>(at.y) + 58));
        }
        if (open < 300) {
            PushMouseMove(100 + open % 800, 600);  // the board follows nothing while the bubble is open
            return;
        }
        if (open == 300) {
            heldTime = game.GetLevelTimer()->GetTime();
            EXPECT_EQ(game.GetPlayer()->GetLives(), lives);
            EXPECT_EQ(level.EnumBalls(), balls);
            std::size_t i = 0;
            for (const auto& ball : level.GetBalls()) {
                if (i < ballsAt.size()) {
                    EXPECT_EQ(ball->GetPos().y, ballsAt[i].y) << "ball " << i;
                }
                ++i;
            }
            PushKey(SDLK_RETURN);
            return;
        }
        if (open == 310) {
            closed = !game.GetChildWindow();
            resumed = !game.IsPaused();
        }
        if (open == 360) {
            resumed = resumed && game.GetLevelTimer()->GetTime() > heldTime;
            app.Shutdown();
        }
    });
    ASSERT_GE(opened, 0) << "no bubble; main windows: " << SeenWindows();
    EXPECT_EQ(text, expectedText) << "the kind's name, then what it does";
    EXPECT_FALSE(description.empty());
    EXPECT_NE(description.find(L' '), std::wstring::npos) << "a sentence, not a string reference";
    EXPECT_TRUE(iconIsTheKinds);
    EXPECT_GE(arrowGap, 0.0f) << "no arrow";
    EXPECT_LE(arrowGap, 32.0f) << "pixels between the arrow and the capsule";
    EXPECT_TRUE(drawn);
    EXPECT_EQ(heldTime, levelTime) << "the level's clock stood still under the bubble";
    EXPECT_TRUE(closed);
    EXPECT_TRUE(resumed);
    ExpectCleanLog(true);
}

TEST_F(HintBubbleTest, AfterAFocusLossThePlayerIsNeverLeftWithAPausedGameAndNoMenu) {
    // Away and back under the bubble, then Enter; later away and back by a right click on the board,
    // which pauses into the menu in the same pass, then Enter in the menu. Each time the game runs on.
    int opened = -1;
    std::vector<std::wstring> windows;
    std::vector<int> pauses;
    auto look = [&](CTarnApp& app, CGameWindow& game) {
        windows.push_back(game.GetChildWindow() ? game.GetChildWindow()->GetId() : L"");
        pauses.push_back(app.GetTimeManager().GetTimer(L"game")->GetPauseCount());
    };
    PlayAfter(NewPlayerStartsTheCampaign(), [&](CTarnApp& app, CGameWindow& game, int update) {
        if (opened < 0) {
            if (dynamic_cast<CBubbleHelpWindow*>(game.GetChildWindow().get())) opened = update;
            return;
        }
        const int open = update - opened;
        if (open == 10) PushFocusLostAndBack(app);
        if (open == 30) PushKey(SDLK_RETURN);
        if (open == 50) {
            look(app, game);
            const SDL_Point at = CentreOf(*game.GetWidget(L"tarn_level_widget", true));
            PushFocusLostAndBack(app);
            PushButton(at.x, at.y, true, SDL_BUTTON_RIGHT);
            PushButton(at.x, at.y, false, SDL_BUTTON_RIGHT);
        }
        if (open == 70) {
            look(app, game);
            PushKey(SDLK_RETURN);
        }
        if (open == 90) {
            look(app, game);
            app.Shutdown();
        }
    });
    ASSERT_GE(opened, 0) << "no bubble; main windows: " << SeenWindows();
    EXPECT_EQ(windows, (std::vector<std::wstring>{L"", L"pause_menu", L""}));
    EXPECT_EQ(pauses, (std::vector<int>{0, 1, 0}));
    ExpectCleanLog(true);
}

TEST_F(HintBubbleTest, TheGemHintCountsTheGemsForALifeAndReadsOnItsBubble) {
    std::wstring text;
    int gemsForLife = -1;
    PlayAfter(NewPlayerStartsTheCampaign(), [&](CTarnApp& app, CGameWindow& game, int update) {
        auto* bubble = dynamic_cast<CBubbleHelpWindow*>(game.GetChildWindow().get());
        if (bubble && bubble->GetId() != L"tarn_gem_info_window") {
            if (update % 10 == 0) PushKey(SDLK_RETURN);  // the capsule's hint
            return;
        }
        if (!bubble) {
            if (update == 100) {
                boost::intrusive_ptr<CGem> gem(new CGem(L"special_elements_gem_nmgem_gem"));
                gem->SetPos(500, 150);
                gem->SetVelocity(0, 40);
                game.GetLevel()->AddGem(gem);
            }
            return;
        }
        gemsForLife = CDifficulty::Instance().GetIntValue(L"gems_for_getting_life");
        if (auto* label = dynamic_cast<brio::gui::CLabelWidget*>(bubble->GetWidget(L"bonus_info_label", true).get()))
            text = label->GetText();
        ExpectReadable(*bubble, L"bonus_info_label");
        app.Shutdown();
    });
    ASSERT_GT(gemsForLife, 0) << "no gem hint; main windows: " << SeenWindows();
    EXPECT_EQ(text.find(L'%'), std::wstring::npos) << brio::misc::WideToUtf8(text);
    EXPECT_NE(text.find(std::to_wstring(gemsForLife)), std::wstring::npos) << brio::misc::WideToUtf8(text);
    ExpectCleanLog(true);
}

/// The open windows over the game, lowest first.
std::vector<CBubbleHelpWindow*> OpenBubbles(CGameWindow& game) {
    std::vector<CBubbleHelpWindow*> bubbles;
    for (brio::gui::CBaseWindow* window = game.GetChildWindow().get(); window;
         window = window->GetChildWindow().get())
        if (auto* bubble = dynamic_cast<CBubbleHelpWindow*>(window); bubble && !bubble->IsAnswered())
            bubbles.push_back(bubble);
    return bubbles;
}

/// The window's own rectangle on the screen (its arrow left out).
brio::misc::Rect<float> WindowOnScreen(const brio::gui::CBaseWindow& window) {
    brio::misc::Vector<float> at = window.GetOffset();
    for (const brio::gui::CBaseWindow* outer = window.GetParentWindow(); outer;
         outer = outer->GetParentWindow())
        at = at + outer->GetOffset();
    return {at.x, at.y, window.GetSize().x, window.GetSize().y};
}

TEST_F(HintBubbleTest, BubblesOpenedTogetherStandApartOnTheScreenAndEachAnswerClosesTheTopOne) {
    // Three capsules of new kinds and a gem start falling in the same update, where level 10 puts its
    // bricks: four bubbles at once. Enter answers the top one, "Got it" the next, Enter the others.
    const wchar_t* const kinds[] = {L"slow_ball", L"expand_board", L"grow_ball"};
    int opened = -1, answers = 0;
    std::vector<std::size_t> open;
    std::vector<bool> paused;
    PlayAfter(NewPlayerStartsTheCampaign(), [&](CTarnApp& app, CGameWindow& game, int update) {
        CLevel& level = *game.GetLevel();
        if (update == 0) {
            // The fixture's own capsule opens nothing.
            for (const auto& bonus : level.GetBonuses()) bonus->SetDead(true);
            CProfileManager::Instance().GetCurrentProfile()->AddAction(kKind);
            for (const wchar_t* kind : kinds) {
                boost::intrusive_ptr<CBonus> bonus(new CBonus(kind, {700, 120}, 150, true));
                level.AddBonus(bonus);
                bonus->GetBody().SetVelocity(0, 40);
            }
            boost::intrusive_ptr<CGem> gem(new CGem(L"special_elements_gem_nmgem_gem"));
            gem->SetPos(720, 130);
            gem->SetVelocity(0, 40);
            level.AddGem(gem);
            return;
        }
        const std::vector<CBubbleHelpWindow*> bubbles = OpenBubbles(game);
        if (opened < 0) {
            if (bubbles.empty()) return;
            opened = update;
            ASSERT_EQ(bubbles.size(), 4u) << "opened together";
            const brio::misc::Vector<int> screen = GuiSourceResolution();
            const brio::misc::Rect<float> whole(0, 0, static_cast<float>(screen.x),
                                                static_cast<float>(screen.y));
            for (std::size_t i = 0; i < bubbles.size(); ++i) {
                SCOPED_TRACE(::testing::Message() << "bubble " << i);
                EXPECT_TRUE(whole.IsContains(WindowOnScreen(*bubbles[i])));
                ExpectReadable(*bubbles[i], bubbles[i]->GetId() == L"tarn_gem_info_window"
                                                ? L"bonus_info_label"
                                                : L"text");
                for (std::size_t j = 0; j < i; ++j) {
                    EXPECT_FALSE(WindowOnScreen(*bubbles[i]).IsIntersects(WindowOnScreen(*bubbles[j])))
                        << "over " << j;
                }
            }
        }
        if ((update - opened) % 20 != 10) return;
        open.push_back(bubbles.size());
        paused.push_back(game.IsPaused());
        if (bubbles.empty()) {
            app.Shutdown();
            return;
        }
        if (answers++ == 1)
            PushClick(CentreOf(*bubbles.back()->GetWidget(L"ok_button", true)).x,
                      CentreOf(*bubbles.back()->GetWidget(L"ok_button", true)).y);
        else
            PushKey(SDLK_RETURN);
    });
    ASSERT_GE(opened, 0) << "no bubble; main windows: " << SeenWindows();
    EXPECT_EQ(open, (std::vector<std::size_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(paused, (std::vector<bool>{true, true, true, true, false}));
    ExpectCleanLog(true);
}

TEST_F(HintBubbleTest, ACaughtCapsuleOfExtraPointsSaysWhatItGave) {
    int before = -1, gained = -1;
    std::wstring said;
    PlayAfter(NewPlayerStartsTheCampaign(), [&](CTarnApp& app, CGameWindow& game, int update) {
        CLevel& level = *game.GetLevel();
        if (update == 0) {
            CProfileManager::Instance().GetCurrentProfile()->AddAction(kKind);  // no bubble in the way
            before = game.GetPlayer()->GetScore();
            level.AddBonus(new CBonus(L"extra_points", level.GetBoard()->GetPos(), 0, false));
            return;
        }
        if (update < 30) return;
        gained = game.GetPlayer()->GetScore() - before;
        if (auto* label =
                dynamic_cast<brio::gui::CLabelWidget*>(game.GetWidget(L"information_value", true).get()))
            said = label->GetText();
        app.Shutdown();
    });
    ASSERT_GT(gained, 0) << "not caught; main windows: " << SeenWindows();
    EXPECT_NE(said.find(L"+" + std::to_wstring(gained)), std::wstring::npos)
        << brio::misc::WideToUtf8(said) << " for " << gained;
    ExpectCleanLog(true);
}

TEST_F(HintBubbleTest, ShowHintsOffOpensNoBubbleAndOnAgainBringsThemBack) {
    auto walk = [](bool untickFirst) {
        std::vector<MenuStep> steps;
        if (untickFirst)
            steps = {{L"main_menu", L"play"}, {L"profiles_menu", L"name", "Ann"}, {L"profiles_menu", L"create"},
                     {L"campaigns_menu", L"back"}};
        const std::vector<MenuStep> options = {{L"main_menu", L"options"}, {L"options_menu", L"show_hint"},
                                               {L"options_menu", L"apply"}, {L"options_menu", L"back"},
                                               {L"main_menu", L"play"}, {L"campaigns_menu", L"start"},
                                               {L"difficulty_menu", L"normal"}};
        steps.insert(steps.end(), options.begin(), options.end());
        return steps;
    };
    EXPECT_FALSE(ABubbleOpens(walk(true))) << "hints unticked";
    EXPECT_TRUE(ABubbleOpens(walk(false))) << "hints ticked again, after a restart";
    ExpectCleanLog(true);
}

}  // namespace
}  // namespace tarn::test

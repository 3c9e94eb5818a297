// Capsules of the shipped content in the first level of our campaign: the kinds whose effect is
// timed show their icon while it lasts, not only for its first moments; a random bonus turns into
// another kind on a level without a table of its own and opens its own hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/graphics/font.h"
#include "engine/gui/base_window.h"
#include "engine/gui/label_widget.h"
#include "game/app/game_window.h"
#include "game/app/tarn_app.h"
#include "game/effects/float_text_effect.h"
#include "game/effects/start_level_board_effect.h"
#include "game/render/bubble_help_window.h"
#include "game/render/icons_panel.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/level.h"
#include "support/game_driver.h"

namespace tarn::test {
namespace {

class BonusCapsulesPlayTest : public GameDriverTest {};

/// Hints off, as a player who knows the capsules, then a new player's start of the campaign.
std::vector<MenuStep> HintsOffThenStart() {
    std::vector<MenuStep> start = {{L"main_menu", L"options"},
                                   {L"options_menu", L"show_hint"},
                                   {L"options_menu", L"apply"},
                                   {L"options_menu", L"back"}};
    start.insert(start.end(), NewPlayerStartsTheCampaign().begin(), NewPlayerStartsTheCampaign().end());
    return start;
}

/// The level of the game the walk's last step reached, while it is in play with its board; a window
/// over it is answered with Enter every tenth update. Every update of the game counts in played.
CLevel* PlayingLevel(brio::gui::CBaseWindow* main, std::size_t step, std::size_t steps, int& played) {
    auto* game = dynamic_cast<CGameWindow*>(main);
    if (!game || step != steps) return nullptr;
    ++played;
    if (game->GetChildWindow()) {
        if (played % 10 == 0) PushKey(SDLK_RETURN);
        return nullptr;
    }
    CLevel* level = game->GetLevel();
    if (!level || level->GetCurrentStage() != CLevel::StageGameplay || !level->GetBoard()) return nullptr;
    return level;
}

bool ShowsIcon(CLevel& level, const std::wstring& bonus) {
    const std::vector<IconPtr> shown = level.GetIconsPanel().GetShownIcons();
    return std::any_of(shown.begin(), shown.end(),
                       [&](const IconPtr& icon) { return icon->GetBonusId() == bonus; });
}

/// Each kind's capsule dropped onto the board; 3 s after the catch its icon is still shown.
TEST_F(BonusCapsulesPlayTest, ATimedEffectsIconShowsWhileTheEffectLasts) {
    const std::vector<std::wstring> kinds = {L"fast_ball", L"slow_ball",       L"shrink_ball",
                                             L"grow_ball", L"shrink_board",    L"expand_board",
                                             L"gold_ball", L"bonus_brick_ball"};
    const std::vector<MenuStep> start = HintsOffThenStart();
    std::size_t next = 0;
    int wait = 0, played = 0;
    boost::intrusive_ptr<CBonus> capsule;
    std::vector<std::wstring> missing;
    Walk(
        start,
        [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            CLevel* level = PlayingLevel(main, step, start.size(), played);
            if (!level) return;
            if (next >= kinds.size()) {
                app.Shutdown();
                return;
            }
            CBoard& board = *level->GetBoard();
            if (board.FindEffect(CStartLevelBoardEffect::Name)) {
                if (played % 10 == 0) PushButton(512, 700, true), PushButton(512, 700, false);  // launch
                return;
            }
            // The ball kept in play under the bricks, so that no life is lost meanwhile.
            for (const CLevel::BallPtr& ball : level->GetBalls())
                if (ball->GetPos().y > level->GetRect().height * 0.6f)
                    ball->SetDirection(ball->GetVel().x, -std::abs(ball->GetVel().y));
            if (!capsule) {
                capsule = new CBonus(kinds[next], {board.GetPos().x, board.GetPos().y - 30}, 200, false);
                level->AddBonus(capsule);
                wait = 0;
                return;
            }
            if (!capsule->IsDead()) return;
            if (++wait < 150) return;
            if (!ShowsIcon(*level, kinds[next])) missing.push_back(kinds[next]);
            board.DetachAllEffects();
            level->DetachAllEffects();
            capsule.reset();
            ++next;
        },
        6000);
    EXPECT_EQ(next, kinds.size()) << SeenWindows();
    for (const std::wstring& kind : missing)
        ADD_FAILURE() << brio::misc::WideToUtf8(kind) << ": no icon 3 s on";
    ExpectCleanLog(true);
}

/// Level 1 has no random table: a random capsule dropped there becomes a kind of the content's
/// default table, and its hint (hints on, a new profile) is the random bonus's own.
TEST_F(BonusCapsulesPlayTest, ARandomBonusTurnsIntoAKindAndOpensItsOwnHint) {
    const std::vector<MenuStep> start = NewPlayerStartsTheCampaign();
    int played = 0;
    bool dropped = false;  // the capsule itself lives in the level, which goes with the game
    std::wstring turnedInto, hint;
    Walk(
        start,
        [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            auto* game = dynamic_cast<CGameWindow*>(main);
            if (!game || step != start.size()) return;
            ++played;
            if (const auto child = game->GetChildWindow()) {
                if (dropped && dynamic_cast<CBubbleHelpWindow*>(child.get())) {
                    if (auto* text =
                            dynamic_cast<brio::gui::CLabelWidget*>(child->GetWidget(L"text", true).get()))
                        hint = text->GetText();
                    app.Shutdown();
                    return;
                }
                if (played % 10 == 0) PushKey(SDLK_RETURN);  // a hint before the capsule's
                return;
            }
            CLevel* level = game->GetLevel();
            if (!level || level->GetCurrentStage() != CLevel::StageGameplay || dropped) return;
            const boost::intrusive_ptr<CBonus> capsule(new CBonus(CBonus::RandomBonusId, {512, 150}, 120, true));
            level->AddBonus(capsule);
            turnedInto = capsule->GetId();
            dropped = true;
        },
        3000);
    EXPECT_NE(turnedInto, L"");
    EXPECT_NE(turnedInto, CBonus::RandomBonusId);
    EXPECT_NE(hint.find(L"Any one of the bonuses"), std::wstring::npos) << brio::misc::WideToUtf8(hint);
    EXPECT_FALSE(m_Log.HasRecord(L"lua", L"has no effect"));
    ExpectCleanLog(true);
}

/// Ten capsules caught within a moment, here and there on the board: while their names float up, no two shown
/// names overlap and each stays inside the field.
TEST_F(BonusCapsulesPlayTest, NamesOfCapsulesCaughtTogetherStayReadable) {
    const std::vector<std::wstring> kinds = {L"fast_ball",    L"slow_ball", L"grow_ball",    L"shrink_ball",
                                             L"extra_points", L"air_ball",  L"expand_board", L"bonus_magnet",
                                             L"aim_ball",     L"barrier"};
    const std::vector<MenuStep> start = HintsOffThenStart();
    int played = 0, after = -1, mostShown = 0;
    std::vector<std::string> faults;
    Walk(
        start,
        [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            CLevel* level = PlayingLevel(main, step, start.size(), played);
            if (!level) return;
            // One capsule every other update, across the board's middle.
            if (after < 0) after = 0;
            const std::size_t next = static_cast<std::size_t>(after / 2);
            if (after % 2 == 0 && next < kinds.size()) {
                const CBoard& board = *level->GetBoard();
                const float x = board.GetPos().x + static_cast<float>(static_cast<int>(next % 3) - 1) * 30;
                level->AddBonus(new CBonus(kinds[next], {x, board.GetPos().y - 30}, 200, false));
            }
            if (++after > 100) {
                app.Shutdown();
                return;
            }
            struct Shown {
                float x, y, w, h;
                std::string text;
            };
            std::vector<Shown> shown;
            for (const EffectPtr& effect : level->GetEffects())
                if (auto* t = dynamic_cast<CFloatTextEffect*>(effect.get());
                    t && t->GetFont() && t->GetColor().a > 60)
                    shown.push_back({t->GetPosition().x, t->GetPosition().y,
                                     static_cast<float>(t->GetFont()->GetStringWidth(t->GetText())),
                                     static_cast<float>(t->GetFont()->GetLineStep()),
                                     brio::misc::WideToUtf8(t->GetText())});
            mostShown = std::max(mostShown, static_cast<int>(shown.size()));
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const Shown& a = shown[i];
                if (a.y < 0) faults.push_back(a.text + " above the field at update " + std::to_string(after));
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    const Shown& b = shown[j];
                    if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h - 1 && b.y < a.y + a.h - 1)
                        faults.push_back(a.text + " over " + b.text + " at update " + std::to_string(after));
                }
            }
        },
        3000);
    EXPECT_GE(mostShown, 3) << "names shown together";
    for (std::size_t i = 0; i < std::min<std::size_t>(faults.size(), 5); ++i) ADD_FAILURE() << faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " overlaps";
}

}  // namespace
}  // namespace tarn::test

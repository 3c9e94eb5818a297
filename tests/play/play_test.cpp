// The game played headless from a copy of the content as a user plays it, at Normal with scripted mouse
// input only (the board under the lowest falling ball, aimed at the bricks left, the left button to
// launch, Enter for every hint or menu the game window opens): each level of our campaign is a test of
// its own, begun from a profile whose saved game stands at that level (the first from a new profile),
// and won without warps or developer keys; each prints its game time. TARN_PLAY_TRACE=k prints the
// level's state every k updates of play:
//   TARN_PLAY_TRACE=1500 ./tests/test_play --gtest_filter='*WinsTheLevelAtNormal/level_07'
// With the cheat setting on, F5 goes through every level to the campaign's end. With TARN_PICTURES
// set to a folder, the README's pictures are taken from the game into it (docs/ for the README), and
// with TARN_PICTURES_TOUR set as well the start and every level besides:
//   TARN_PICTURES=$PWD/../../docs ./tests/test_play --gtest_filter='*ReadmePictures'
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/application_services.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/base_window.h"
#include "engine/gui/label_widget.h"
#include "game/app/game_window.h"
#include "game/app/tarn_app.h"
#include "game/common/gui_helpers.h"
#include "game/player/game_options.h"
#include "game/player/player.h"
#include "game/render/icons_panel.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/brick.h"
#include "game/world/level.h"
#include "game/world/special_object.h"
#include "support/game_driver.h"
#include "tools/content/canvas.h"

namespace tarn::test {
namespace {

namespace fs = std::filesystem;

/// Ten minutes of game time at 20 ms per update.
constexpr int kMaxUpdates = 30000;

const std::vector<MenuStep>& kStartCampaign = NewPlayerStartsTheCampaign();

/// The ball the board should be under: the lowest of those falling, else the lowest.
const CBall* BallToCatch(const CLevel& level) {
    const CBall* lowest = nullptr;
    const CBall* falling = nullptr;
    for (const auto& ball : level.GetBalls()) {
        if (ball->IsDead()) continue;
        if (!lowest || ball->GetPos().y > lowest->GetPos().y) lowest = ball.get();
        if (ball->GetVelocity().y > 0 && (!falling || ball->GetPos().y > falling->GetPos().y)) falling = ball.get();
    }
    return falling ? falling : lowest;
}

/// The bricks left that the level needs destroyed to be won.
std::vector<const CBrick*> NeededBricks(const CLevel& level) {
    std::vector<const CBrick*> needed;
    for (const auto& brick : level.GetBricks())
        if (!brick->IsDead() && !brick->IsFlag(CBrick::FlagNotNeedToWin)) needed.push_back(brick.get());
    return needed;
}

/// A line on the level's state for TARN_PLAY_TRACE: the bricks still needed to win (each named when
/// few are left), the lives, and every ball's position and velocity.
void TraceLevel(const CGameWindow& game, int update) {
    const CLevel* level = game.GetLevel();
    if (!level) return;
    const std::vector<const CBrick*> needed = NeededBricks(*level);
    const CBoard* board = level->GetBoard();
    std::printf("update %d: stage %d, %zu bricks needed, lives %d, board at %.0f, window %s\n", update,
                level->GetCurrentStage(), needed.size(), level->GetPlayer() ? level->GetPlayer()->GetLives() : -1,
                board ? board->GetPos().x : -1.0f,
                game.GetChildWindow() ? brio::misc::WideToUtf8(game.GetChildWindow()->GetId()).c_str() : "-");
    if (needed.size() <= 12)
        for (const CBrick* brick : needed)
            std::printf("  brick %s at %.0f %.0f, hp %d\n", brio::misc::WideToUtf8(brick->GetId()).c_str(),
                        brick->GetPos().x, brick->GetPos().y, brick->GetHp());
    for (const auto& ball : level->GetBalls())
        std::printf("  ball at %.0f %.0f moving %.0f %.0f\n", ball->GetPos().x, ball->GetPos().y,
                    ball->GetVelocity().x, ball->GetVelocity().y);
    for (const auto& bonus : level->GetBonuses())
        std::printf("  capsule %s at %.0f %.0f\n", brio::misc::WideToUtf8(bonus->GetId()).c_str(), bonus->GetPos().x,
                    bonus->GetPos().y);
    std::fflush(stdout);
}

/// The scripted player: Enter for a child window (every tenth update, as a user clicks ok), else the
/// mouse to the x that brings the board under the ball, off its centre so that the ball leaves
/// towards a target brick (the board sends a ball up straight from its centre and tilted from its
/// sides; a new target, drawn from the bricks needed to win, each time a ball starts to fall), under a
/// capsule about to land while the ball is high, aside from a warp or life loss capsule unless the ball
/// lands first, and the left button pressed every
/// fifth update, held for two (a ball catcher lets go of its balls while the button is down).
class ScriptedPlayer {
public:
    void Play(CGameWindow& game, int update) {
        if (game.GetChildWindow()) {
            if (update % 10 == 0) PushKey(SDLK_RETURN);
            return;
        }
        CLevel* level = game.GetLevel();
        auto widget = game.GetWidget(L"tarn_level_widget", true);
        if (!level || !widget) return;
        const brio::misc::Vector<float> origin = AbsolutePosition(*widget);
        const float width = level->GetRect().width;
        float mouse = width / 2;
        const CBall* ball = BallToCatch(*level);
        if (const CBoard* board = level->GetBoard(); ball && board && width > 0) {
            const bool falling = ball->GetVelocity().y > 0;
            m_Width = width;
            if (ball != m_Ball || (falling && !m_Falling)) ChooseTarget(*level);
            m_Ball = ball, m_Falling = falling;
            // The board maps the mouse's x across the level onto the centres c .. width - c.
            const float c = board->GetSideMargin() + board->GetSize().x / 2;
            // The board follows the mouse an update late: where the ball will be then.
            const float x = ball->GetPos().x + ball->GetVelocity().x * 0.02f;
            const float centre =
                Dodge(*level, *board, *ball, Catch(*level, *board, *ball, x - OffsetToTarget(*board, x)));
            mouse = std::clamp((centre - c) * width / (width - 2 * c), 0.0f, width - 1);
        }
        const int x = static_cast<int>(origin.x + mouse), y = static_cast<int>(origin.y + level->GetRect().height - 40);
        PushMouseMove(x, y);
        if (update % 5 == 0) PushButton(x, y, true);
        if (update % 5 == 2) PushButton(x, y, false);
    }

private:
    void ChooseTarget(const CLevel& level) {
        const std::vector<const CBrick*> needed = NeededBricks(level);
        m_HasTarget = !needed.empty();
        if (m_HasTarget) m_Target = needed[m_Random() % needed.size()]->GetPos();
        // A little off the target each time, so that no path the ball takes repeats for good.
        m_Jitter = (static_cast<float>(m_Random() % 9) - 4) * 0.03f;
    }

    /// The board's centre under a capsule about to land, other than a warp or a life loss, while the ball
    /// rises high over the field (the board follows the mouse at once, so it is back in time).
    static float Catch(const CLevel& level, const CBoard& board, const CBall& ball, float centre) {
        const float surface = board.GetPos().y - board.GetSize().y / 2;
        if (ball.GetVelocity().y >= 0 || ball.GetPos().y > surface / 2) return centre;
        for (const auto& bonus : level.GetBonuses())
            if (bonus->GetId() != L"warp_level" && bonus->GetId() != L"life_loss" &&
                bonus->GetPos().y > surface - 120 && bonus->GetPos().y < surface)
                return bonus->GetPos().x;
        return centre;
    }

    /// The board's centre moved aside from a warp or life loss capsule about to land on it, unless the
    /// ball lands first (a warp would end the level before it is cleared; the board follows the mouse
    /// at once, so it is back in time).
    static float Dodge(const CLevel& level, const CBoard& board, const CBall& ball, float centre) {
        const float half = board.GetSize().x / 2, surface = board.GetPos().y - board.GetSize().y / 2;
        // A ball about to land keeps the board within reach of it.
        const float vy = ball.GetVelocity().y;
        const bool ballFirst = vy > 0 && surface - ball.GetPos().y < vy * 0.1f + 30;
        std::vector<brio::misc::Vector<float>> landing;  // (x, the distance the board's centre keeps from it)
        for (const auto& bonus : level.GetBonuses()) {
            const brio::misc::Vector<float> at = bonus->GetPos();
            if ((bonus->GetId() == L"warp_level" || bonus->GetId() == L"life_loss") && at.y > surface - 80 &&
                at.y < surface + board.GetSize().y + 30)
                landing.push_back({at.x, half + bonus->GetBody().GetWidth() / 2 + 40});
        }
        if (landing.empty()) return centre;
        // The free place nearest to the one wanted, in steps of 10 px either way.
        const float reach = std::max(0.8f * half, std::fabs(centre - ball.GetPos().x));
        const float least = board.GetSideMargin() + half, most = level.GetRect().width - least;
        for (int step = 0; step <= 200; ++step) {
            const float x = centre + static_cast<float>(step % 2 ? (step + 1) / 2 : -step / 2) * 10;
            if (x < least || x > most || (ballFirst && std::fabs(x - ball.GetPos().x) > reach)) continue;
            const auto near = [x](const brio::misc::Vector<float>& at) { return std::fabs(at.x - x) < at.y; };
            if (std::none_of(landing.begin(), landing.end(), near)) return x;
        }
        return centre;
    }

    /// The ball's x less the board's centre that sends a ball bouncing there towards the target, within
    /// the board's middle (its rounded ends let a fast ball through).
    float OffsetToTarget(const CBoard& board, float ballX) const {
        if (!m_HasTarget) return 0;
        const float w = board.GetSize().x, surface = board.GetPos().y - board.GetSize().y / 2;
        std::vector<brio::misc::Vector<float>> offsets;  // (offset, angle it sends the ball at)
        for (int i = -20; i <= 20; ++i) {
            const float offset = 0.3f * w * static_cast<float>(i) / 20;
            const brio::misc::Vector<float> d = board.GetBounceDirection({offset, surface}, {0, surface});
            offsets.push_back({offset, std::atan2(-d.y, d.x)});
        }
        // Straight at the target when the board can send the ball there, else off the nearer side wall.
        const float width = m_Width, dy = surface - m_Target.y;
        float wanted = std::atan2(dy, m_Target.x - ballX);
        if (wanted < offsets.back().y || wanted > offsets.front().y) {
            const float mirrored = m_Target.x < width / 2 ? -m_Target.x : 2 * width - m_Target.x;
            wanted = std::atan2(dy, mirrored - ballX);
        }
        wanted += m_Jitter;
        float best = 0, bestError = 10;
        for (const brio::misc::Vector<float>& o : offsets)
            if (std::fabs(o.y - wanted) < bestError) best = o.x, bestError = std::fabs(o.y - wanted);
        return best;
    }

    std::minstd_rand m_Random{53};
    float m_Jitter = 0, m_Width = 1024;  // radians off the target; the level's width
    const CBall* m_Ball = nullptr;  // compared only: the ball caught last
    bool m_Falling = false, m_HasTarget = false;
    brio::misc::Vector<float> m_Target;
};

/// The frame the game drew last, as a PNG file; false (reported) when it cannot be grabbed or written.
bool SavePicture(CTarnApp& app, const fs::path& file) {
    brio::graphics::CRenderer* renderer = app.GetRenderer() ? app.GetRenderer()->GetRenderer() : nullptr;
    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t stride = 0, height = 0;
    if (!renderer || !renderer->GrabBackBuffer(pixels, stride, height, brio::misc::Rect<int>())) {
        ADD_FAILURE() << "no frame for " << file;
        return false;
    }
    const int width = std::min<int>(static_cast<int>(stride), 1024);
    content::Canvas canvas(width, static_cast<int>(height));
    for (int y = 0; y < static_cast<int>(height); ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * stride + x];
            canvas.Set(x, y, {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f, 1});
        }
    const bool saved = canvas.SavePng(file.string());
    EXPECT_TRUE(saved) << file;
    return saved;
}

class PlayTest : public GameDriverTest {
protected:
    /// Turns the cheat keys on in the copy's "game.xml".
    void EnableCheats() {
        const fs::path file = Dir() / "game.xml";
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "cheats=\"false\"";
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), "cheats=\"true\"");
        std::ofstream(file) << text;
    }
};

TEST_F(PlayTest, WithCheatsOnF5WarpsThroughEveryLevelToTheCampaignsEnd) {
    EnableCheats();
    int played = 0, lastIndex = -1, count = 0;
    std::vector<int> bricks;  // the most bricks each level showed
    bool won = false;
    int afterWin = 0;
    std::wstring shownLevel;
    Walk(kStartCampaign,
         [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
             auto* game = dynamic_cast<CGameWindow*>(main);
             if (!game || step != kStartCampaign.size()) return;
             count = game->GetCampaignLevelCount();
             lastIndex = game->GetLevelIndex();
             if (lastIndex < count && game->GetLevel()) {
                 bricks.resize(std::max(bricks.size(), static_cast<std::size_t>(lastIndex) + 1));
                 bricks[lastIndex] = std::max(bricks[lastIndex], game->GetLevel()->EnumBricks());
             }
             const auto child = game->GetChildWindow();
             if (child && child->GetId() == L"win_menu") {
                 // The HUD behind the menu, a few seconds on.
                 won = true;
                 if (++afterWin < 150) return;
                 if (auto* label = dynamic_cast<brio::gui::CLabelWidget*>(game->GetWidget(L"level_value", true).get()))
                     shownLevel = label->GetText();
                 app.Shutdown();
                 return;
             }
             ++played;
             if (child) {
                 if (played % 10 == 0) PushKey(SDLK_RETURN);
             } else if (played % 100 == 0) {
                 PushKey(SDLK_F5);
             }
         },
         kMaxUpdates);
    EXPECT_TRUE(won) << "last level index " << lastIndex << "; main windows: " << SeenWindows();
    EXPECT_GE(count, 10);
    EXPECT_EQ(shownLevel, std::to_wstring(count)) << "the HUD shows the last level, not one beyond";
    ASSERT_EQ(bricks.size(), static_cast<std::size_t>(count)) << "every level was the game window's level";
    for (std::size_t i = 0; i < bricks.size(); ++i) EXPECT_GT(bricks[i], 0) << "level " << i + 1 << " built up";
    ExpectCleanLog(true);
}

/// The back buffer of the frame drawn last; empty when there is none.
std::vector<std::uint32_t> Frame(CTarnApp& app, std::uint32_t& stride) {
    brio::graphics::CRenderer* renderer = app.GetRenderer() ? app.GetRenderer()->GetRenderer() : nullptr;
    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t height = 0;
    if (!renderer || !renderer->GrabBackBuffer(pixels, stride, height, brio::misc::Rect<int>())) return {};
    return std::vector<std::uint32_t>(pixels.get(), pixels.get() + static_cast<std::size_t>(stride) * height);
}

/// Levels 4 and 8, warped to with F5, a few seconds in: across every special object's place the frame
/// differs from the frame drawn without the special objects; the HUD's clock shows its whole text.
TEST_F(PlayTest, SpecialObjectsShowWhereTheyStand) {
    EnableCheats();
    const std::vector<int> targets = {3, 7};
    std::map<int, int> shown, placed;  // level index -> objects that showed, objects there
    std::wstring clock;
    int played = 0, inLevel = 0, lastIndex = -1;
    std::vector<std::uint32_t> with;
    std::uint32_t stride = 0;
    Walk(
        kStartCampaign,
        [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            auto* game = dynamic_cast<CGameWindow*>(main);
            if (!game || step != kStartCampaign.size()) return;
            const int index = game->GetLevelIndex();
            if (index > targets.back()) {
                app.Shutdown();
                return;
            }
            if (index != lastIndex) lastIndex = index, inLevel = 0;
            ++played;
            if (game->GetChildWindow()) {
                if (played % 10 == 0) PushKey(SDLK_RETURN);
                return;
            }
            CLevel* level = game->GetLevel();
            if (std::find(targets.begin(), targets.end(), index) == targets.end() || !level) {
                if (played % 100 == 0) PushKey(SDLK_F5);
                return;
            }
            ++inLevel;
            m_Pixels = inLevel >= 245 && inLevel <= 251;  // whole frames around the two read
            if (inLevel == 250) {
                with = Frame(app, stride);
                for (const auto& object : level->GetSpecialObjects())
                    level->RemoveFromRenderList(object.get());
            } else if (inLevel == 251) {
                std::uint32_t withoutStride = 0;
                const std::vector<std::uint32_t> without = Frame(app, withoutStride);
                const brio::misc::Vector<float> origin =
                    AbsolutePosition(*game->GetWidget(L"tarn_level_widget", true));
                for (const auto& object : level->GetSpecialObjects()) {
                    level->InsertIntoRenderList(object.get());
                    ++placed[index];
                    if (withoutStride != stride) continue;
                    // Along the line through its place: a ring may leave its very centre open.
                    const float half = object->GetBody().GetWidth() / 2;
                    bool differs = false;
                    for (float dx = -half * 0.9f; dx <= half * 0.9f && !differs; dx += 2) {
                        const std::size_t at =
                            static_cast<std::size_t>(origin.y + object->GetPos().y) * stride +
                            static_cast<std::size_t>(origin.x + object->GetPos().x + dx);
                        if (at >= with.size() || at >= without.size()) break;
                        int difference = 0;
                        for (int shift : {0, 8, 16})
                            difference += std::abs(static_cast<int>((with[at] >> shift) & 0xFF) -
                                                   static_cast<int>((without[at] >> shift) & 0xFF));
                        differs = difference > 60;
                    }
                    if (differs) ++shown[index];
                }
                if (auto* label = dynamic_cast<brio::gui::CLabelWidget*>(
                        game->GetWidget(L"level_time_value", true).get()))
                    clock = label->GetText();
                PushKey(SDLK_F5);
            }
        },
        kMaxUpdates);
    for (const int index : targets) {
        EXPECT_GT(placed[index], 0) << "level " << index + 1 << " holds special objects";
        EXPECT_EQ(shown[index], placed[index]) << "level " << index + 1;
    }
    EXPECT_TRUE(std::regex_match(clock, std::wregex(L"\\d{3}:\\d{2}:\\d{2}")))
        << brio::misc::WideToUtf8(clock);
    ExpectCleanLog(true);
}

/// Level 1 at the shipped HUD settings: a laser gun capsule caught by the board puts the weapon's icon
/// in the column, and its cell, inside the window, shows the icon: its pixels change when the HUD's
/// transparency is turned to none for one frame.
TEST_F(PlayTest, ACaughtWeaponShowsItsIconInsideTheWindow) {
    m_Pixels = true;  // reads the frames' pixels
    enum { Start, Falling, Shown, Without, Done } phase = Start;
    int played = 0, wait = 0, changed = 0, sampled = 0;
    float alpha = 0;
    bool inside = false;
    brio::misc::Rect<int> cell;
    std::vector<std::uint32_t> with;
    std::uint32_t stride = 0;
    boost::intrusive_ptr<CBonus> capsule;
    Walk(
        kStartCampaign,
        [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            auto* game = dynamic_cast<CGameWindow*>(main);
            if (!game || step != kStartCampaign.size()) return;
            ++played;
            if (game->GetChildWindow()) {
                if (played % 10 == 0) PushKey(SDLK_RETURN);
                return;
            }
            CLevel* level = game->GetLevel();
            const CBoard* board = level ? level->GetBoard() : nullptr;
            if (!board || level->GetCurrentStage() != CLevel::StageGameplay || ++wait < 25) return;
            switch (phase) {
                case Start:
                    capsule =
                        new CBonus(L"laser_gun", {board->GetPos().x, board->GetPos().y - 30}, 200, false);
                    level->AddBonus(capsule);
                    phase = Falling, wait = 0;
                    return;
                case Falling:
                    // Caught, and the icon has slid in.
                    if (!capsule->IsDead() && wait < 100) return;
                    capsule.reset();
                    phase = Shown, wait = 0;
                    return;
                case Shown: {
                    const std::vector<IconPtr> icons = level->GetIconsPanel().GetShownIcons();
                    if (icons.size() != 1) {
                        ADD_FAILURE() << icons.size() << " icons shown";
                        app.Shutdown();
                        return;
                    }
                    const CIconObject& icon = *icons.front();
                    const brio::misc::Vector<float> origin =
                        AbsolutePosition(*game->GetWidget(L"tarn_level_widget", true));
                    const brio::misc::Vector<float> corner = origin + level->GetIconsPanelCorner();
                    cell = {static_cast<int>(corner.x), static_cast<int>(corner.y - icon.GetSlotHeight()),
                            static_cast<int>(icon.GetWidth()), static_cast<int>(icon.GetHeight())};
                    inside = cell.x >= 0 && cell.y >= 0 && cell.x + cell.width <= 1024 &&
                             cell.y + cell.height <= 768 && cell.width > 0 && cell.height > 0;
                    with = Frame(app, stride);
                    alpha = CGameOptions::Instance().GetTransparencyHUD();
                    CGameOptions::Instance().SetTransparencyHUD(0);
                    phase = Without;
                    return;
                }
                case Without: {
                    CGameOptions::Instance().SetTransparencyHUD(alpha);
                    const std::vector<std::uint32_t> without = Frame(app, stride);
                    for (int y = cell.y; inside && y < cell.y + cell.height; ++y)
                        for (int x = cell.x; x < cell.x + cell.width; ++x) {
                            const std::size_t at =
                                static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x);
                            if (at >= with.size() || at >= without.size()) continue;
                            int difference = 0;
                            for (int shift : {0, 8, 16})
                                difference += std::abs(static_cast<int>((with[at] >> shift) & 0xFF) -
                                                       static_cast<int>((without[at] >> shift) & 0xFF));
                            ++sampled;
                            if (difference > 30) ++changed;
                        }
                    phase = Done;
                    app.Shutdown();
                    return;
                }
                case Done:
                    return;
            }
        },
        3000);
    EXPECT_EQ(phase, Done);
    EXPECT_TRUE(inside) << "the icon's cell " << cell.x << " " << cell.y << " " << cell.width << " by "
                        << cell.height << " in the window of 1024 by 768";
    EXPECT_GT(changed, sampled / 2) << changed << " of " << sampled << " pixels of the cell show the icon";
    ExpectCleanLog(true);
}

/// A player who has reached a level: the profile "Ann" with a saved game of our campaign at Normal
/// standing at the level of that index (0: no game saved), three lives and no score.
void SaveProgressAt(const fs::path& dataDir, const fs::path& contentDir, int levelIndex) {
    std::ifstream in(contentDir / "source/campaigns/campaign.xml");
    const std::string campaign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch guid;
    ASSERT_TRUE(std::regex_search(campaign, guid, std::regex("<campaign[^>]* guid=\"([^\"]+)\"")));
    fs::create_directories(dataDir / "saves");
    std::ofstream(dataDir / "saves/saves.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
        << "<Profiles current_profile_name=\"Ann\" current_profile_guid=\"p1\">\n<profile name=\"Ann\" "
           "guid=\"p1\">\n"
        << "<last_game_info camapign_id=\"Tarn\" dif_level_id=\"Normal\" camapign_GUID=\"" << guid[1]
        << "\"/>\n"
        << "<campaigns>\n<campaign name=\"Tarn\" rating=\"-1\" guid=\"" << guid[1]
        << "\">\n<difficulty_levels>\n"
        << "<difficulty_level id=\"Normal\" levels_fineshed=\"" << levelIndex
        << "\" current_game_last_level=\"" << levelIndex
        << "\" gems_colected=\"0\" lifes_count=\"3\" points_numer=\"0\" lastgd=\"2026 1 1 0 0 0\"/>\n"
        << "</difficulty_levels>\n</campaign>\n</campaigns>\n"
        << "<bubble_help show=\"true\">\n<actions>\n</actions>\n</bubble_help>\n</profile>\n</Profiles>\n";
}

class ScriptedPlayerTest : public PlayTest, public ::testing::WithParamInterface<int> {};

/// The level of the parameter's index won by the scripted player, with the shipped bonuses falling:
/// the game goes on to the next level (the campaign's end after the last), and the progress is saved.
TEST_P(ScriptedPlayerTest, WinsTheLevelAtNormal) {
    const int target = GetParam();
    // TARN_PLAY_TRACE=n prints the level's state every n updates of play.
    const char* trace = std::getenv("TARN_PLAY_TRACE");
    const int traceEvery = trace ? std::max(1, std::atoi(trace)) : 0;
    std::vector<MenuStep> steps = kStartCampaign;
    if (target > 0) {
        SaveProgressAt(DataDir(), Dir(), target);
        // A saved profile: Play leads to the campaigns.
        steps = {{L"main_menu", L"play"}, {L"campaigns_menu", L"start"}, {L"difficulty_menu", L"normal"}};
    }
    int updates = 0, levelIndex = -1, balls = 0, count = 0;
    bool won = false;
    std::size_t neededLeft = 0;
    ScriptedPlayer player;
    Walk(
        steps,
        [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
            if (step != steps.size()) return;
            auto* game = dynamic_cast<CGameWindow*>(main);
            if (!game) {
                // The game is over, lost.
                if (updates > 0) app.Shutdown();
                return;
            }
            levelIndex = game->GetLevelIndex();
            count = game->GetCampaignLevelCount();
            const auto child = game->GetChildWindow();
            won = levelIndex > target || (child && child->GetId() == L"win_menu");
            if (won || levelIndex != target) {
                app.Shutdown();
                return;
            }
            player.Play(*game, ++updates);
            if (const CLevel* level = game->GetLevel()) {
                neededLeft = NeededBricks(*level).size();
                balls = std::max(balls, level->EnumBalls());
            }
            if (traceEvery && updates % traceEvery == 0) TraceLevel(*game, updates);
        },
        kMaxUpdates);
    const int seconds = updates / 50;
    std::printf("level %d: %s after %d:%02d of game time (%d updates), %zu bricks needed left\n", target + 1,
                won ? "won" : "not won", seconds / 60, seconds % 60, updates, neededLeft);
    EXPECT_TRUE(won) << "level " << target + 1 << " after " << updates << " updates of play, " << neededLeft
                     << " bricks needed left; main windows: " << SeenWindows();
    // Passing the level is a win only with every needed brick broken (a caught warp passes it too).
    if (won) {
        EXPECT_EQ(neededLeft, 0u) << "level " << target + 1 << " ended with bricks needed to win left";
    }
    EXPECT_GT(balls, 0);
    if (won && target + 1 < count) {
        std::ifstream saves(DataDir() / "saves/saves.xml");
        std::string text((std::istreambuf_iterator<char>(saves)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("Ann"), std::string::npos) << text;
        EXPECT_NE(text.find("current_game_last_level=\"" + std::to_string(target + 1) + "\""),
                  std::string::npos)
            << "progress saved: " << text;
    }
    ExpectCleanLog(true);
}

/// Our campaign's ten levels.
INSTANTIATE_TEST_SUITE_P(OurCampaign, ScriptedPlayerTest, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const std::string number = std::to_string(info.param + 1);
                             return "level_" + std::string(number.size() < 2 ? "0" : "") + number;
                         });

TEST_F(PlayTest, ReadmePictures) {
    const char* folder = std::getenv("TARN_PICTURES");
    if (!folder) GTEST_SKIP() << "TARN_PICTURES=folder writes the README's pictures there";
    const bool tour = std::getenv("TARN_PICTURES_TOUR") != nullptr;
    const fs::path out(folder);
    fs::create_directories(out);
    EnableCheats();
    m_Pixels = true;  // reads the frames' pixels
    constexpr int LevelShot = 300, TourShot = 120, TourWarp = 160;  // updates
    // The tour looks at the records and the credits first.
    std::vector<MenuStep> steps;
    if (tour)
        steps = {{L"main_menu", L"records"}, {L"records_menu", L"back", nullptr, SDLK_UNKNOWN, 20},
                 {L"main_menu", L"credits"}, {L"credits_menu", L"back", nullptr, SDLK_UNKNOWN, 20}};
    const std::size_t first = steps.size();
    steps.insert(steps.end(), kStartCampaign.begin(), kStartCampaign.end());
    // Back from the campaigns the new profile leads to, for the main menu's welcome.
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(first) + 3,
                 {{L"campaigns_menu", L"back"}, {L"main_menu", L"play"}});
    int updates = 0, inMenu = 0, played = 0, inLevel = 0, lastIndex = -1;
    bool menuShot = false, levelShot = false;
    ScriptedPlayer player;
    Walk(steps,
         [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
             ++updates;
             if (tour && (updates == 3 || updates == 25 || updates == 60 || updates == 90))
                 SavePicture(app, out / ("tour_start_" + std::to_string(updates) + ".png"));
             if (tour && (step == 1 || step == 3) && main && ++inMenu == 15)
                 SavePicture(app, out / ("tour_" + brio::misc::WideToUtf8(main->GetId()) + ".png"));
             if (step == 2 || step == first) inMenu = 0;
             // The main menu once the profile is made, before Play.
             if (!menuShot && step == first + 4 && main && main->GetId() == L"main_menu" && ++inMenu == 8)
                 menuShot = SavePicture(app, out / "main_menu.png");
             auto* game = dynamic_cast<CGameWindow*>(main);
             if (!game || step != steps.size()) return;
             const int index = game->GetLevelIndex();
             if (index != lastIndex) lastIndex = index, inLevel = 0;
             ++inLevel;
             if (!levelShot) {
                 player.Play(*game, ++played);
                 if (played == LevelShot) levelShot = SavePicture(app, out / "level.png");
                 if (levelShot && !tour) app.Shutdown();
                 return;
             }
             const auto child = game->GetChildWindow();
             if (index >= game->GetCampaignLevelCount() || (child && child->GetId() == L"win_menu")) {
                 app.Shutdown();
                 return;
             }
             if (child) {
                 if (updates % 10 == 0) PushKey(SDLK_RETURN);
                 return;
             }
             if (inLevel == TourShot) {
                 char name[32];
                 std::snprintf(name, sizeof name, "tour_level_%02d.png", index + 1);
                 SavePicture(app, out / name);
             }
             if (inLevel >= TourWarp && inLevel % 50 == 0) PushKey(SDLK_F5);
         },
         kMaxUpdates);
    EXPECT_TRUE(menuShot);
    EXPECT_TRUE(levelShot);
}

}  // namespace
}  // namespace tarn::test

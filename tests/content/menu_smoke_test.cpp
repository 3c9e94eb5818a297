// The game started on a copy of the content as a new user starts it (SDL_VIDEODRIVER=offscreen,
// a hand-driven clock, 20 ms per update), walked through with scripted clicks: the menus and out by
// Quit, and a new profile into the campaign's first level and back to the main menu, with no script
// error and no "Cannot" line in the log.
#include <filesystem>
#include <vector>

#include "game/app/game_window.h"
#include "game/app/tarn_app.h"
#include "game/world/level.h"
#include "support/game_driver.h"

namespace tarn::test {
namespace {

namespace fs = std::filesystem;

class MenuSmokeTest : public GameDriverTest {};

TEST_F(MenuSmokeTest, NewUserWalksThroughTheMenusAndQuits) {
    Walk({{L"main_menu", L"credits"},
          {L"credits_menu", L"back"},
          {L"main_menu", L"options"},
          {L"options_menu", L"back"},
          {L"main_menu", L"quit"}},
         {});
    ExpectCleanLog(true);
    EXPECT_TRUE(fs::exists(DataDir() / "saves/options.xml"));
}

/// A new profile, the campaign at Normal, three seconds of its first level, then Escape, the pause
/// menu's way to the main menu, and Quit.
TEST_F(MenuSmokeTest, NewUserStartsTheCampaignAndGoesBackToTheMainMenu) {
    const std::vector<MenuStep> walk = {{L"main_menu", L"play"},
                                        {L"profiles_menu", L"name", "Ann"},
                                        {L"profiles_menu", L"create"},
                                        {L"campaigns_menu", L"start"},
                                        {L"difficulty_menu", L"normal"},
                                        {L"tarn_game_window", nullptr, nullptr, SDLK_ESCAPE, 150},
                                        {L"pause_menu", L"main_menu"},
                                        {L"main_menu", L"quit"}};
    int bricks = -1;
    bool levelPlayed = false;
    Walk(walk, [&](CTarnApp&, brio::gui::CBaseWindow* main, std::size_t step) {
        auto* game = dynamic_cast<CGameWindow*>(main);
        if (!game || step != 5 || !game->GetLevel()) return;
        bricks = game->GetLevel()->EnumBricks();
        levelPlayed = true;
    });
    EXPECT_TRUE(levelPlayed);
    EXPECT_GT(bricks, 0) << "the first level has bricks";
    ExpectCleanLog(true);
    EXPECT_TRUE(fs::exists(DataDir() / "saves/saves.xml"));
}

}  // namespace
}  // namespace tarn::test

// The level editor as a new user reaches it: "Level editor" in the main menu opens it, a click on the
// campaign and on its first level shows the level on the canvas, Escape goes back to the main menu,
// and the editor opened again lists the same campaigns and levels; Quit ends the game with 0.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editors/level/le_main_window.h"
#include "editors/level/le_view_widget.h"
#include "engine/core/application_services.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/list_widget.h"
#include "game/app/tarn_app.h"
#include "support/game_driver.h"

namespace tarn::test {
namespace {

using Texts = std::vector<std::wstring>;

class LevelEditorWalkTest : public GameDriverTest {};

/// A click on a line of a list, the first shown line at the top.
void PushLineClick(const brio::gui::CListWidget& list, int line) {
    const SDL_Point centre = CentreOf(list);
    const float top = static_cast<float>(centre.y) - list.GetSize().y / 2 + list.GetInsets().Top;
    const float height = list.CalcHeightToFitLines(1) - list.GetInsets().Top - list.GetInsets().Bottom;
    PushClick(centre.x, static_cast<int>(top + height * (static_cast<float>(line) + 0.5f)));
}

Texts Lines(const brio::gui::CListWidget& list) {
    Texts lines;
    for (unsigned int i = 0; i < list.EnumLines(); ++i) lines.push_back(list.GetLine(i));
    return lines;
}

/// The distinct colours of the canvas as the application's renderer draws the window now.
std::set<std::uint32_t> CanvasColours(CTarnApp& app, brio::gui::CBaseWindow& window,
                                      const brio::gui::CWidget& canvas) {
    brio::graphics::CRenderer* renderer = app.GetRenderer()->GetRenderer();
    std::set<std::uint32_t> colours;
    if (!renderer || !renderer->BeginScene()) return colours;
    window.Render(renderer);
    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t width = 0, height = 0;
    const bool grabbed = renderer->GrabBackBuffer(pixels, width, height, brio::misc::Rect<int>());
    renderer->EndScene();
    if (!grabbed) return colours;
    const SDL_Point centre = CentreOf(canvas);
    const float sx = static_cast<float>(width) / 1024.0f, sy = static_cast<float>(height) / 768.0f;
    for (int y = centre.y - 200; y < centre.y + 200; y += 7)
        for (int x = centre.x - 250; x < centre.x + 250; x += 7)
            colours.insert(
                pixels[static_cast<std::size_t>(y * sy) * width + static_cast<std::size_t>(x * sx)] &
                0xFFFFFF);
    return colours;
}

TEST_F(LevelEditorWalkTest, TheMainMenuOpensTheEditorWhichShowsALevelAndEscapeLeavesIt) {
    m_Pixels = true;  // reads the frames' pixels
    const std::vector<MenuStep> walk = {{L"main_menu", L"level_editor"},
                                        {L"tarn_le_window", L"campaign_list"},
                                        {L"tarn_le_window", nullptr, nullptr, SDLK_ESCAPE, 120},
                                        {L"main_menu", L"level_editor"},
                                        {L"tarn_le_window", L"campaign_list"},
                                        {L"tarn_le_window", nullptr, nullptr, SDLK_ESCAPE, 60},
                                        {L"main_menu", L"quit"}};
    Texts campaigns[2], levels[2];
    std::set<std::uint32_t> before, after;
    bool shown = false;
    int waited = 0;
    std::size_t lastStep = 0;
    Walk(walk, [&](CTarnApp& app, brio::gui::CBaseWindow* main, std::size_t step) {
        if (step != lastStep) waited = 0;
        lastStep = step;
        auto* editor = dynamic_cast<le::CLevelEditorMainWindow*>(main);
        if (!editor || (step != 2 && step != 5)) return;
        ++waited;
        auto* combo =
            dynamic_cast<brio::gui::CComboBoxWidget*>(editor->GetWidget(L"campaign_list", true).get());
        auto* list = dynamic_cast<brio::gui::CListWidget*>(editor->GetWidget(L"level_list", true).get());
        if (!combo || !list) return;
        const int run = step == 2 ? 0 : 1;
        if (waited == 15) {
            campaigns[run] = Lines(*combo->GetList());
            before = run == 0 ? CanvasColours(app, *editor, *editor->GetViewWidget()) : before;
            PushLineClick(*combo->GetList(), 0);
        } else if (waited == 30) {
            levels[run] = Lines(*list);
            PushLineClick(*list, 0);
        } else if (waited == 50 && run == 0) {
            shown = editor->GetCurrentLevel() != nullptr && !editor->GetLayers().GetLayers().empty();
            after = CanvasColours(app, *editor, *editor->GetViewWidget());
        }
    });
    EXPECT_TRUE(shown) << "the first level is open on the canvas";
    EXPECT_FALSE(campaigns[0].empty());
    EXPECT_FALSE(levels[0].empty());
    EXPECT_EQ(campaigns[1], campaigns[0]);
    EXPECT_EQ(levels[1], levels[0]);
    EXPECT_LE(before.size(), 2u) << "nothing on the canvas before a level is chosen";
    EXPECT_GT(after.size(), 4u) << "the level's background and bricks";
    ExpectCleanLog(true);
}

}  // namespace
}  // namespace tarn::test

// Walks through the level editor on a copy of the content by synthetic input, for the end-to-end
// tests: steps taken in turn once the window they wait for is on top, clicks on widgets and list
// lines, pixels of what the renderer draws, and bricks placed on the canvas by the create tool.
//
//     class MyTest : public tarn::test::EditorWalkTest {};
//     TEST_F(MyTest, Walks) {
//         RunSteps({{{"main menu", TopIs(L"main_menu"), ClickOn(L"level_editor")}, ...}}, 3000);
//     }
#pragma once

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editors/level/brick_control.h"
#include "editors/level/le_main_window.h"
#include "editors/level/le_view_widget.h"
#include "engine/base/text_conversion.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "game/app/game_window.h"
#include "game/app/tarn_app.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "support/game_driver.h"

namespace tarn::test {

/// A step of the walk: once ready holds for `wait` updates in a row, act runs once.
struct Step {
    const char* name;
    std::function<bool()> ready;
    std::function<void()> act;
    int wait = 10;
};

/// The pixels of the window as the application's renderer draws it now, on the virtual screen.
class Frame {
public:
    Frame(CTarnApp& app, brio::gui::CBaseWindow& window) {
        brio::graphics::CRenderer* renderer = app.GetRenderer()->GetRenderer();
        if (!renderer || !renderer->BeginScene()) return;
        window.Render(renderer);
        renderer->GrabBackBuffer(m_Pixels, m_Width, m_Height, brio::misc::Rect<int>());
        renderer->EndScene();
    }
    bool IsValid() const { return m_Pixels != nullptr; }
    std::uint32_t At(float x, float y) const {
        const auto px = static_cast<std::size_t>(x * static_cast<float>(m_Width) / 1024.0f);
        const auto py = static_cast<std::size_t>(y * static_cast<float>(m_Height) / 768.0f);
        return m_Pixels[py * m_Width + px] & 0xFFFFFF;
    }
    /// The share of a grid over the widget's rectangle whose pixels differ from the other frame's.
    float Difference(const Frame& other, const brio::gui::CWidget& widget) const {
        const SDL_Point centre = CentreOf(widget);
        const brio::misc::Vector<float> size = widget.GetSize();
        int differ = 0, all = 0;
        for (float y = static_cast<float>(centre.y) - size.y / 2 + 2;
             y < static_cast<float>(centre.y) + size.y / 2; y += 7)
            for (float x = static_cast<float>(centre.x) - size.x / 2 + 2;
                 x < static_cast<float>(centre.x) + size.x / 2; x += 7, ++all)
                differ += At(x, y) != other.At(x, y);
        return all ? static_cast<float>(differ) / static_cast<float>(all) : 0.0f;
    }

private:
    std::unique_ptr<std::uint32_t[]> m_Pixels;
    std::uint32_t m_Width = 0, m_Height = 0;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A click on a line of a list, the first shown line at the top.
inline void PushLineClick(const brio::gui::CListWidget& list, int line) {
    const SDL_Point centre = CentreOf(list);
    const float top = static_cast<float>(centre.y) - list.GetSize().y / 2 + list.GetInsets().Top;
    const float height = list.CalcHeightToFitLines(1) - list.GetInsets().Top - list.GetInsets().Bottom;
    PushClick(centre.x, static_cast<int>(top + height * (static_cast<float>(line) + 0.5f)));
}

/// The screen point a click on the canvas makes the level position `at` from: the view's place in the
/// window, then the canvas's scroll (the level is drawn shifted by it; the create tool truncates it).
inline SDL_Point ToScreen(le::CLevelEditorMainWindow& editor, brio::misc::Vector<float> at) {
    const SDL_Point centre = CentreOf(*editor.GetViewWidget());
    const brio::misc::Vector<float> size = editor.GetViewWidget()->GetSize();
    const brio::misc::Vector<float> scroll = editor.GetViewScrollOffset();
    return {static_cast<int>(static_cast<float>(centre.x) - size.x / 2 + at.x + std::trunc(scroll.x)),
            static_cast<int>(static_cast<float>(centre.y) - size.y / 2 + at.y + std::trunc(scroll.y))};
}

/// The objects of the level's first layer on the canvas.
inline std::size_t BricksOnCanvas(le::CLevelEditorMainWindow& editor) {
    const auto& layers = editor.GetLayers().GetLayers();
    return layers.empty() ? 0 : layers.front()->GetControls().size();
}

class EditorWalkTest : public GameDriverTest {
protected:
    /// The innermost child window of the main window, else the main window; null before the first update.
    brio::gui::CBaseWindow* Top() const {
        brio::gui::CBaseWindow* top = m_Main;
        while (top && top->GetChildWindow()) top = top->GetChildWindow().get();
        return top;
    }
    le::CLevelEditorMainWindow* Editor() const { return dynamic_cast<le::CLevelEditorMainWindow*>(m_Main); }
    /// The play-test's game window.
    CGameWindow* Game() const {
        return Editor() ? dynamic_cast<CGameWindow*>(Editor()->GetChildWindow().get()) : nullptr;
    }
    std::function<bool()> TopIs(const wchar_t* id) const {
        return [this, id] { return Top() && Top()->GetId() == id; };
    }
    /// A click at the centre of the top window's widget of that id.
    std::function<void()> ClickOn(const wchar_t* id) const {
        return [this, id] {
            if (const auto widget = Top()->GetWidget(id, true)) {
                const SDL_Point at = CentreOf(*widget);
                PushClick(at.x, at.y);
            } else {
                ADD_FAILURE() << "no widget " << brio::misc::WideToUtf8(id);
            }
        };
    }
    /// The editor with a level open and no window over it.
    std::function<bool()> EditingALevel() const {
        return [this] { return TopIs(L"tarn_le_window")() && Editor()->GetCurrentLevel(); };
    }
    /// A click on the canvas at a level position.
    std::function<void()> ClickCanvas(brio::misc::Vector<float> at) const {
        return [this, at] {
            const SDL_Point p = ToScreen(*Editor(), at);
            PushClick(p.x, p.y);
        };
    }
    /// The level editor's brick palette.
    CFixedTableWidget* Palette() const {
        return m_Main
                   ? dynamic_cast<CFixedTableWidget*>(m_Main->GetWidget(L"brick_templates_list", true).get())
                   : nullptr;
    }

    /// The create tool's button, then the palette's cell of template `*wanted` (read when the step is
    /// taken; the first cell without one) with its id into `chosen`, then a click on the canvas at each
    /// position, each once the one before has made its brick.
    std::vector<Step> PlaceBricks(const std::vector<brio::misc::Vector<float>>& positions,
                                  std::wstring& chosen, const std::wstring* wanted = nullptr) {
        using brio::misc::Vector;
        auto before = std::make_shared<std::size_t>(0);
        // The palette's cell, as it reports its selection: (column, row).
        auto cell = std::make_shared<Vector<int>>(0, 0);
        std::vector<Step> steps = {
            {"the create tool", EditingALevel(), ClickOn(L"create_object")},
            {"a brick template from the palette",
             [this] { return EditingALevel()() && Editor()->GetCurrentTool() == le::ToolCreateObject; },
             [this, &chosen, wanted, before, cell] {
                 CFixedTableWidget* palette = Palette();
                 ASSERT_NE(palette, nullptr);
                 if (wanted) {
                     *cell = Vector<int>(-1, -1);
                     for (int row = 0; row < palette->GetSizeInCells().y; ++row)
                         for (int column = 0; column < palette->GetSizeInCells().x; ++column)
                             if (palette->GetCell(row, column) &&
                                 palette->GetHintOfCell(row, column) == *wanted)
                                 *cell = Vector<int>(column, row);
                     ASSERT_GE(cell->x, 0) << brio::misc::WideToUtf8(*wanted) << " is in the palette";
                 }
                 const brio::gui::CWidget* shown = palette->GetCell(cell->y, cell->x);
                 ASSERT_TRUE(shown && !shown->GetChildren().empty()) << "the palette shows the templates";
                 chosen = palette->GetHintOfCell(cell->y, cell->x);
                 *before = BricksOnCanvas(*Editor());
                 const SDL_Point at = CentreOf(*shown);
                 PushClick(at.x, at.y);
             }},
        };
        for (std::size_t i = 0; i < positions.size(); ++i)
            steps.push_back({"a brick clicked onto the canvas",
                             [this, before, cell, i] {
                                 return EditingALevel()() && Palette() &&
                                        Palette()->GetSelectedCell() == *cell &&
                                        BricksOnCanvas(*Editor()) == *before + i;
                             },
                             ClickCanvas(positions[i])});
        steps.push_back({"the bricks made of that template",
                         [this, before, n = positions.size()] {
                             return EditingALevel()() && BricksOnCanvas(*Editor()) == *before + n;
                         },
                         [this, &chosen, n = positions.size()] {
                             const auto label = m_Main->GetWidget(L"brick_id_prevew", true);
                             ASSERT_TRUE(label);
                             EXPECT_EQ(dynamic_cast<brio::gui::CLabelWidget&>(*label).GetText(), chosen);
                             const auto& controls = Editor()->GetLayers().GetLayers().front()->GetControls();
                             // New objects come first in their layer.
                             for (std::size_t i = 0; i < n; ++i) {
                                 const auto* brick =
                                     dynamic_cast<const le::CBrickControl*>(controls[i].get());
                                 ASSERT_TRUE(brick && brick->GetTemplate());
                                 EXPECT_EQ(brick->GetTemplate()->GetId(), chosen);
                             }
                         },
                         0});
        return steps;
    }
    /// In the level editor: the campaign of that id chosen in the opened campaign list, then its first level.
    std::vector<Step> ChooseCampaign(const std::wstring& campaignId) const {
        return {
            {"the campaign list", TopIs(L"tarn_le_window"), ClickOn(L"campaign_list")},
            {"the campaign", TopIs(L"tarn_le_window"),
             [this, &campaignId] {
                 auto* combo = dynamic_cast<brio::gui::CComboBoxWidget*>(
                     m_Main->GetWidget(L"campaign_list", true).get());
                 ASSERT_NE(combo, nullptr);
                 int line = -1;
                 for (unsigned int i = 0; i < combo->GetList()->EnumLines(); ++i)
                     if (combo->GetList()->GetLine(i) == campaignId) line = static_cast<int>(i);
                 ASSERT_GE(line, 0);
                 EXPECT_FALSE(combo->GetList()->GetFlags() & brio::gui::FlagHidden) << "the list is open";
                 PushLineClick(*combo->GetList(), line);
             }},
            {"its level", TopIs(L"tarn_le_window"),
             [this] {
                 auto* list =
                     dynamic_cast<brio::gui::CListWidget*>(m_Main->GetWidget(L"level_list", true).get());
                 ASSERT_NE(list, nullptr);
                 PushLineClick(*list, 0);
             }},
        };
    }
    /// The main menu's "Level editor", then a new campaign: its first level is current after them.
    std::vector<Step> NewCampaignSteps() const {
        return {{"main menu: Level editor", TopIs(L"main_menu"), ClickOn(L"level_editor")},
                {"new campaign", TopIs(L"tarn_le_window"), ClickOn(L"add_campaign")},
                {"its name", TopIs(L"dialog_new_campaign"), ClickOn(L"ok")}};
    }
    /// From the main menu: the collection read again from disk, the editor again, and the campaign of
    /// that id and its first level chosen.
    std::vector<Step> ReopenSteps(const std::wstring& campaignId) const {
        std::vector<Step> steps = {{"collection read again", TopIs(L"main_menu"), [this] {
                                        le::CCampaigns::Instance().Clear();
                                        le::CCampaigns::Instance().Load();
                                        ClickOn(L"level_editor")();
                                    }}};
        for (const Step& step : ChooseCampaign(campaignId)) steps.push_back(step);
        return steps;
    }
    /// Runs the game taking the steps of the parts in turn; every step must be taken and the game end with 0.
    void RunSteps(const std::vector<std::vector<Step>>& parts, int safetyUpdates) {
        std::vector<Step> steps;
        for (const std::vector<Step>& part : parts) steps.insert(steps.end(), part.begin(), part.end());
        std::size_t next = 0;
        int waited = 0;
        const int result = Run(
            [&](CTarnApp& running, brio::gui::CBaseWindow* window) {
                m_App = &running;
                m_Main = window;
                if (next >= steps.size()) return;
                if (!steps[next].ready()) {
                    waited = 0;
                    return;
                }
                if (++waited <= steps[next].wait) return;
                steps[next].act();
                ++next;
                waited = 0;
            },
            safetyUpdates);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(next, steps.size()) << "stopped before: " << (next < steps.size() ? steps[next].name : "")
                                      << "; main windows " << SeenWindows();
    }

    CTarnApp* m_App = nullptr;
    brio::gui::CBaseWindow* m_Main = nullptr;
};

}  // namespace tarn::test

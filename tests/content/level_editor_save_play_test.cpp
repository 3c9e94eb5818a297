// The level editor end to end on a copy of the content, by synthetic input: a new campaign and level
// with four bricks clicked from the palette onto the canvas is saved, read back from disk and shown on
// the canvas, play-tested in the game's window (Escape and F6 come back; a completed level does not end
// the test play), and a save whose writes fail halfway changes no file on disk until the fault is gone.
// A level whose script fails shows the script error box in its play-test and the editor comes back.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editors/level/brick_control.h"
#include "editors/level/le_main_window.h"
#include "editors/level/le_view_widget.h"
#include "engine/base/text_conversion.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/lua/lua.h"
#include "game/app/game_window.h"
#include "game/app/tarn_app.h"
#include "game/fx/music_player.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/player/player.h"
#include "game/world/level.h"
#include "platform/atomic_file.h"
#include "platform/path.h"
#include "support/game_driver.h"

namespace tarn::test {
namespace {

namespace fs = std::filesystem;
using brio::misc::Vector;
using le::CLevelEditorMainWindow;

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
        const Vector<float> size = widget.GetSize();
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

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The files below the folder whose names hold ".tmp".
std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

/// A click on a line of a list, the first shown line at the top.
void PushLineClick(const brio::gui::CListWidget& list, int line) {
    const SDL_Point centre = CentreOf(list);
    const float top = static_cast<float>(centre.y) - list.GetSize().y / 2 + list.GetInsets().Top;
    const float height = list.CalcHeightToFitLines(1) - list.GetInsets().Top - list.GetInsets().Bottom;
    PushClick(centre.x, static_cast<int>(top + height * (static_cast<float>(line) + 0.5f)));
}

/// The screen point a click on the canvas makes the level position `at` from: the view's place in the
/// window, then the canvas's scroll (the level is drawn shifted by it; the create tool truncates it).
SDL_Point ToScreen(CLevelEditorMainWindow& editor, Vector<float> at) {
    const SDL_Point centre = CentreOf(*editor.GetViewWidget());
    const Vector<float> size = editor.GetViewWidget()->GetSize();
    const Vector<float> scroll = editor.GetViewScrollOffset();
    return {static_cast<int>(static_cast<float>(centre.x) - size.x / 2 + at.x + std::trunc(scroll.x)),
            static_cast<int>(static_cast<float>(centre.y) - size.y / 2 + at.y + std::trunc(scroll.y))};
}

/// The objects of the level's first layer on the canvas.
std::size_t BricksOnCanvas(CLevelEditorMainWindow& editor) {
    const auto& layers = editor.GetLayers().GetLayers();
    return layers.empty() ? 0 : layers.front()->GetControls().size();
}

/// The bricks' positions of the campaign file's one level, read from disk.
std::vector<Vector<float>> SavedBricks(const std::wstring& file) {
    le::CCampaign campaign;
    std::vector<Vector<float>> positions;
    if (!campaign.Load(file, true) || campaign.EnumLevels() != 1) return positions;
    for (const le::Layer& layer : campaign.GetLevel(0)->GetContent().Layers)
        for (const le::Brick& brick : layer.Objects.Bricks) positions.push_back(brick.Pos);
    std::sort(positions.begin(), positions.end(),
              [](const Vector<float>& a, const Vector<float>& b) { return a.x < b.x; });
    return positions;
}

/// The boxes the script error hook was asked to show: (title, text).
std::vector<std::pair<std::string, std::string>> g_Boxes;

void RecordBox(const char* title, const char* text) {
    g_Boxes.emplace_back(title ? title : "", text ? text : "");
}

class LevelEditorSavePlayTest : public GameDriverTest {
protected:
    void TearDown() override {
        brio::platform::CAtomicFile::SetWriteFault(brio::platform::CAtomicFile::FaultNone);
        brio::lua::CLua::SetMessageBoxFunction(nullptr);
        g_Boxes.clear();
        GameDriverTest::TearDown();
    }

    CLevelEditorMainWindow* Editor() const { return dynamic_cast<CLevelEditorMainWindow*>(m_Main); }
    /// The innermost child window of the main window, else the main window.
    brio::gui::CBaseWindow* Top() const {
        brio::gui::CBaseWindow* top = m_Main;
        while (top && top->GetChildWindow()) top = top->GetChildWindow().get();
        return top;
    }
    CGameWindow* Game() const {
        return Editor() ? dynamic_cast<CGameWindow*>(Editor()->GetChildWindow().get()) : nullptr;
    }
    std::function<bool()> TopIs(const wchar_t* id) const {
        return [this, id] { return Top() && Top()->GetId() == id; };
    }
    std::function<void()> ClickOn(const wchar_t* id) const {
        return [this, id] {
            if (const auto widget = Top()->GetWidget(id, true)) {
                // A child window stands at its offset within its parent window.
                SDL_Point at = CentreOf(*widget);
                for (const brio::gui::CBaseWindow* outer = Top()->GetParentWindow(); outer;
                     outer = outer->GetParentWindow()) {
                    at.x += static_cast<int>(outer->GetOffset().x);
                    at.y += static_cast<int>(outer->GetOffset().y);
                }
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
    std::function<void()> ClickCanvas(Vector<float> at) const {
        return [this, at] {
            const SDL_Point p = ToScreen(*Editor(), at);
            PushClick(p.x, p.y);
        };
    }

    /// The create tool's button, then the brick palette's first template (its id into `chosen`), then a
    /// click on the canvas at each position, each once the one before has made its brick.
    std::vector<Step> PlaceBricks(const std::vector<Vector<float>>& positions, std::wstring& chosen) {
        auto before = std::make_shared<std::size_t>(0);
        std::vector<Step> steps = {
            {"the create tool", EditingALevel(), ClickOn(L"create_object")},
            {"a brick template from the palette",
             [this] { return EditingALevel()() && Editor()->GetCurrentTool() == le::ToolCreateObject; },
             [this, &chosen, before] {
                 CFixedTableWidget* palette = Palette();
                 ASSERT_NE(palette, nullptr);
                 const brio::gui::CWidget* cell = palette->GetCell(0, 0);
                 ASSERT_TRUE(cell && !cell->GetChildren().empty()) << "the palette shows the templates";
                 chosen = palette->GetHintOfCell(0, 0);
                 *before = BricksOnCanvas(*Editor());
                 const SDL_Point at = CentreOf(*cell);
                 PushClick(at.x, at.y);
             }},
        };
        for (std::size_t i = 0; i < positions.size(); ++i)
            steps.push_back({"a brick clicked onto the canvas",
                             [this, before, i] {
                                 return EditingALevel()() && Palette() &&
                                        Palette()->GetSelectedCell() == Vector<int>(0, 0) &&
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
    CFixedTableWidget* Palette() const {
        return m_Main
                   ? dynamic_cast<CFixedTableWidget*>(m_Main->GetWidget(L"brick_templates_list", true).get())
                   : nullptr;
    }

    /// Runs the game taking the steps in turn; every step is taken and the game ends with 0.
    void RunSteps(const std::vector<Step>& steps, int safetyUpdates) {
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

TEST_F(LevelEditorSavePlayTest, ABuiltLevelIsSavedReadBackPlayedAndAFailedSaveChangesNothing) {
    const std::vector<Vector<float>> bricks = {{100, 100}, {200, 120}, {300, 140}, {400, 160}};
    const Vector<float> fifth(500, 180);

    std::wstring campaignId, archive;
    std::unique_ptr<Frame> editorFrame;
    std::map<std::string, std::string> before;
    std::vector<fs::path> saved;
    int gameUpdates = 0, tool = -1;
    const le::Level* level = nullptr;
    bool complete = false;
    int played = 0;
    std::wstring templateId, fifthTemplateId;

    std::vector<Step> steps = {
        {"main menu: Level editor", TopIs(L"main_menu"), ClickOn(L"level_editor")},
        {"new campaign", TopIs(L"tarn_le_window"), ClickOn(L"add_campaign")},
        {"its name", TopIs(L"dialog_new_campaign"), ClickOn(L"ok")},
        {"save", EditingALevel(),
         [&] {
             campaignId = Editor()->GetCurrentCampaign()->GetId();
             archive = Editor()->GetCurrentCampaign()->GetFilePath();
             ClickOn(L"save")();
         }},
        {"saved: leave", TopIs(L"tarn_le_window"),
         [&] {
             EXPECT_EQ(SavedBricks(archive), bricks) << "the archive holds the four bricks";
             PushKey(SDLK_ESCAPE);
         }},
        {"collection read again", TopIs(L"main_menu"),
         [&] {
             le::CCampaigns::Instance().Clear();
             le::CCampaigns::Instance().Load();
             ClickOn(L"level_editor")();
         }},
        {"the campaign list", TopIs(L"tarn_le_window"), ClickOn(L"campaign_list")},
        {"the campaign", TopIs(L"tarn_le_window"),
         [&] {
             auto* combo =
                 dynamic_cast<brio::gui::CComboBoxWidget*>(m_Main->GetWidget(L"campaign_list", true).get());
             ASSERT_NE(combo, nullptr);
             int line = -1;
             for (unsigned int i = 0; i < combo->GetList()->EnumLines(); ++i)
                 if (combo->GetList()->GetLine(i) == campaignId) line = static_cast<int>(i);
             ASSERT_GE(line, 0);
             EXPECT_FALSE(combo->GetList()->GetFlags() & brio::gui::FlagHidden) << "the list is open";
             PushLineClick(*combo->GetList(), line);
         }},
        {"its level", TopIs(L"tarn_le_window"),
         [&] {
             auto* list = dynamic_cast<brio::gui::CListWidget*>(m_Main->GetWidget(L"level_list", true).get());
             ASSERT_NE(list, nullptr);
             PushLineClick(*list, 0);
         }},
        {"the canvas shows the bricks; F6",
         [&] { return TopIs(L"tarn_le_window")() && Editor()->GetCurrentLevel(); },
         [&] {
             editorFrame = std::make_unique<Frame>(*m_App, *m_Main);
             ASSERT_TRUE(editorFrame->IsValid());
             const SDL_Point empty = ToScreen(*Editor(), {250, 300});
             const std::uint32_t background = editorFrame->At(empty.x, empty.y);
             for (const Vector<float>& at : bricks) {
                 const SDL_Point p = ToScreen(*Editor(), at);
                 EXPECT_NE(editorFrame->At(p.x, p.y), background) << "a brick at " << at.x << ", " << at.y;
             }
             level = Editor()->GetCurrentLevel();
             tool = Editor()->GetCurrentTool();
             PushKey(SDLK_F6);
         }},
        {"the game runs 200 updates", [&] { return Game() && ++gameUpdates >= 200; },
         [&] {
             EXPECT_TRUE(m_Main->GetFlags() & brio::gui::FlagHidden) << "the editor is hidden";
             ASSERT_NE(Game()->GetLevel(), nullptr);
             EXPECT_EQ(Game()->GetLevel()->EnumBricks(), 4);
             EXPECT_GE(Game()->GetLevel()->EnumBalls(), 1);
             const Frame playing(*m_App, *m_Main);
             const Frame gameAlone(*m_App, *Game());
             const brio::gui::CWidget& panel = *m_Main->GetWidget(L"panel", true);
             EXPECT_GT(playing.Difference(*editorFrame, panel), 0.3f) << "the editor's panel is gone";
             EXPECT_EQ(playing.Difference(gameAlone, panel), 0.0f) << "the screen is the game window's";
             EXPECT_EQ(playing.Difference(gameAlone, *Editor()->GetViewWidget()), 0.0f);
             PushKey(SDLK_ESCAPE);
         },
         0},
        {"back in the editor", [&] { return TopIs(L"tarn_le_window")(); },
         [&] {
             EXPECT_FALSE(m_Main->GetFlags() & brio::gui::FlagHidden);
             EXPECT_EQ(Editor()->GetCurrentLevel(), level);
             EXPECT_EQ(Editor()->GetCurrentTool(), tool);
             EXPECT_EQ(Editor()->GetLayers().GetLayers().front()->GetControls().size(), 4u);
             ASSERT_FALSE(CMusicPlayer::Instance().GetHistory().empty());
             EXPECT_EQ(CMusicPlayer::Instance().GetHistory().back(), L"music/menu.ogg");
             PushKey(SDLK_F6);
         }},
        {"a completed level keeps the test play running", [&] { return Game() && Game()->GetLevel(); },
         [&] {
             Game()->GetLevel()->SetComplete();
             complete = true;
         }},
        {"100 updates later", [&] { return Game() && complete && ++played >= 100; },
         [&] {
             EXPECT_TRUE(m_Main->GetFlags() & brio::gui::FlagHidden);
             PushKey(SDLK_F6);
         },
         0},
        {"a third play-test, lost", TopIs(L"tarn_le_window"),
         [&] {
             EXPECT_FALSE(m_Main->GetFlags() & brio::gui::FlagHidden);
             PushKey(SDLK_F6);
         }},
        {"every life lost", [&] { return Game() && Game()->GetLevel() && Game()->GetPlayer(); },
         [&] { Game()->AddLivesToPlayer(-(Game()->GetPlayer()->GetLives() + 1)); }},
        {"the lose menu's choice ends the test play",
         [&] {
             return Game() && Game()->GetChildWindow() && Game()->GetChildWindow()->GetId() == L"lose_menu";
         },
         [&] {
             const auto widget = Game()->GetChildWindow()->GetWidget(L"retry", true);
             ASSERT_TRUE(widget);
             const SDL_Point at = CentreOf(*widget);
             PushClick(at.x, at.y);
         }},
        {"then a save that fails", EditingALevel(),
         [&] {
             le::CCampaigns& campaigns = le::CCampaigns::Instance();
             saved = {brio::platform::NativePath(archive),
                      brio::platform::NativePath(campaigns.GetInfoPath()), "properties/settings.xml",
                      "properties/usersettings.xml"};
             for (const fs::path& file : saved) {
                 ASSERT_TRUE(fs::exists(file)) << file;
                 before[file.string()] = ReadBytes(file);
             }
             m_Log.Clear();
             brio::platform::CAtomicFile::SetWriteFault(64);
             ClickOn(L"save")();
         }},
        {"the message", TopIs(L"dialog_cannot_save_files"),
         [&] {
             brio::platform::CAtomicFile::SetWriteFault(brio::platform::CAtomicFile::FaultNone);
             for (const fs::path& file : saved) {
                 EXPECT_EQ(ReadBytes(file), before[file.string()]) << file << " is as before";
                 EXPECT_EQ(Temporaries(file.parent_path()), std::vector<std::string>{}) << file.parent_path();
             }
             EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"could not be saved"));
             ClickOn(L"ok")();
         }},
        {"saved once the fault is gone", TopIs(L"tarn_le_window"), ClickOn(L"save")},
        {"leave", TopIs(L"tarn_le_window"),
         [&] {
             std::vector<Vector<float>> five = bricks;
             five.push_back(fifth);
             EXPECT_EQ(SavedBricks(archive), five);
             PushKey(SDLK_ESCAPE);
         }},
        {"quit", TopIs(L"main_menu"), ClickOn(L"quit")},
    };

    // The bricks follow the new level; the fifth follows the lost test play (a new editor window,
    // so the tool and template are chosen again).
    const auto Insert = [&steps](const char* before, const std::vector<Step>& more) {
        const auto at = std::find_if(steps.begin(), steps.end(),
                                     [before](const Step& step) { return std::string(step.name) == before; });
        ASSERT_NE(at, steps.end()) << before;
        steps.insert(at, more.begin(), more.end());
    };
    Insert("save", PlaceBricks(bricks, templateId));
    Insert("then a save that fails", PlaceBricks({fifth}, fifthTemplateId));
    RunSteps(steps, 6000);
    ExpectCleanLog(false);
}

TEST_F(LevelEditorSavePlayTest, AFailingLevelScriptShowsTheErrorBoxInThePlayTestAndTheEditorComesBack) {
    const le::Level* level = nullptr;
    const std::vector<Step> steps = {
        {"main menu: Level editor", TopIs(L"main_menu"), ClickOn(L"level_editor")},
        {"new campaign", TopIs(L"tarn_le_window"), ClickOn(L"add_campaign")},
        {"its name", TopIs(L"dialog_new_campaign"), ClickOn(L"ok")},
        {"the level's properties", EditingALevel(), ClickOn(L"edit_level")},
        {"its script", TopIs(L"dialog_level_edit"), ClickOn(L"scripts")},
        {"a failing script typed", TopIs(L"level_script_window"),
         [&] {
             ClickOn(L"script_0")();
             PushText("error('broken level')");
         }},
        {"kept", TopIs(L"level_script_window"), ClickOn(L"ok")},
        {"the properties kept", TopIs(L"dialog_level_edit"), ClickOn(L"ok")},
        {"F6, the error box hooked", EditingALevel(),
         [&] {
             level = Editor()->GetCurrentLevel();
             EXPECT_NE(Editor()->GetCurrentLevel()->GetContent().Script.find("broken level"),
                       std::string::npos);
             // Reports take their usual way, so the test play's loud state shows the box.
             brio::lua::CLua::SetReportSink(nullptr);
             brio::lua::CLua::SetMessageBoxFunction(&RecordBox);
             PushKey(SDLK_F6);
         }},
        {"the box in the test play", [&] { return Game() && !g_Boxes.empty(); },
         [&] {
             ASSERT_EQ(g_Boxes.size(), 1u);
             EXPECT_EQ(g_Boxes[0].first, brio::lua::ErrorBoxTitle);
             EXPECT_NE(g_Boxes[0].second.find("broken level"), std::string::npos) << g_Boxes[0].second;
             EXPECT_TRUE(m_Main->GetFlags() & brio::gui::FlagHidden) << "the game window runs";
             PushKey(SDLK_ESCAPE);
         }},
        {"back in the editor", TopIs(L"tarn_le_window"),
         [&] {
             EXPECT_FALSE(m_Main->GetFlags() & brio::gui::FlagHidden);
             EXPECT_EQ(Editor()->GetCurrentLevel(), level);
             PushKey(SDLK_ESCAPE);
         }},
        {"quit", TopIs(L"main_menu"), ClickOn(L"quit")},
    };
    RunSteps(steps, 3000);
    EXPECT_EQ(g_Boxes.size(), 1u) << "one box, nothing else reported";
    ExpectCleanLog(false);
}

}  // namespace
}  // namespace tarn::test

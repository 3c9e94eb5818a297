// The level editor end to end on a copy of the content, by synthetic input: a new campaign and level
// with four bricks is saved, read back from disk and shown on the canvas, play-tested in the game's
// window (Escape and F6 come back; a completed level does not end the test play), and a save whose
// writes fail halfway changes no file on disk until the fault is gone.
#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editors/level/layer_build.h"
#include "editors/level/le_main_window.h"
#include "editors/level/le_view_widget.h"
#include "editors/level/selections.h"
#include "engine/base/text_conversion.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/list_widget.h"
#include "game/app/game_window.h"
#include "game/app/tarn_app.h"
#include "game/fx/music_player.h"
#include "game/level_data/brick_template_sets.h"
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

/// The screen point of a level position on the canvas.
SDL_Point ToScreen(CLevelEditorMainWindow& editor, Vector<float> at) {
    const SDL_Point centre = CentreOf(*editor.GetViewWidget());
    const Vector<float> size = editor.GetViewWidget()->GetSize();
    const Vector<float> scroll = editor.GetViewScrollOffset();
    return {static_cast<int>(static_cast<float>(centre.x) - size.x / 2 + at.x - scroll.x),
            static_cast<int>(static_cast<float>(centre.y) - size.y / 2 + at.y - scroll.y)};
}

/// The create tool's click with the chosen template at a level position: a new brick first in the
/// current layer. It stands in for the tool until clicks on the canvas create bricks; the test then
/// only has to push the click at ToScreen(editor, at) with the create tool current.
void ClickBrick(CLevelEditorMainWindow& editor, const BrickTemplatePtr& brickTemplate, Vector<float> at) {
    le::Brick record;
    record.SetTemplate(*brickTemplate);
    record.PhysicalState = CBrickTemplate::PhysicalStatic;
    record.Pos = at;
    record.Id = le::MakeObjectId(*editor.GetCurrentLevel(), L"brick", le::UidBrick);
    le::CLayer& layer = *editor.GetLayers().GetLayers().front();
    le::CreateLayerControl(record, layer, *editor.GetObjectTree(), le::TreeNodeBrick, nullptr, nullptr);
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

class LevelEditorSavePlayTest : public GameDriverTest {
protected:
    void TearDown() override {
        brio::platform::CAtomicFile::SetWriteFault(brio::platform::CAtomicFile::FaultNone);
        GameDriverTest::TearDown();
    }
};

TEST_F(LevelEditorSavePlayTest, ABuiltLevelIsSavedReadBackPlayedAndAFailedSaveChangesNothing) {
    const std::vector<Vector<float>> bricks = {{100, 100}, {200, 120}, {300, 140}, {400, 160}};
    CTarnApp* app = nullptr;
    brio::gui::CBaseWindow* main = nullptr;
    auto editor = [&] { return dynamic_cast<CLevelEditorMainWindow*>(main); };
    auto top = [&]() -> brio::gui::CBaseWindow* {
        if (!main) return nullptr;
        const auto child = main->GetChildWindow();
        return child ? child.get() : main;
    };
    auto topIs = [&](const wchar_t* id) { return [&, id] { return top() && top()->GetId() == id; }; };
    auto clickOn = [&](const wchar_t* id) {
        return [&, id] {
            if (const auto widget = top()->GetWidget(id, true)) {
                const SDL_Point at = CentreOf(*widget);
                PushClick(at.x, at.y);
            } else {
                ADD_FAILURE() << "no widget " << brio::misc::WideToUtf8(id);
            }
        };
    };
    auto game = [&] {
        return editor() ? dynamic_cast<CGameWindow*>(editor()->GetChildWindow().get()) : nullptr;
    };

    std::wstring campaignId, archive;
    std::unique_ptr<Frame> editorFrame;
    std::map<std::string, std::string> before;
    std::vector<fs::path> saved;
    int gameUpdates = 0, tool = -1;
    const le::Level* level = nullptr;
    bool complete = false;
    int played = 0;

    const std::vector<Step> steps = {
        {"main menu: Level editor", topIs(L"main_menu"), clickOn(L"level_editor")},
        {"new campaign", topIs(L"tarn_le_window"), clickOn(L"add_campaign")},
        {"its name", topIs(L"dialog_new_campaign"), clickOn(L"ok")},
        {"four bricks", [&] { return topIs(L"tarn_le_window")() && editor()->GetCurrentLevel(); },
         [&] {
             campaignId = editor()->GetCurrentCampaign()->GetId();
             archive = editor()->GetCurrentCampaign()->GetFilePath();
             const GameSetting& set = GetSettingIdList().GetSettings().front();
             ASSERT_FALSE(set.templates.empty());
             for (const Vector<float>& at : bricks) ClickBrick(*editor(), set.templates.begin()->second, at);
         }},
        {"save", topIs(L"tarn_le_window"), clickOn(L"save")},
        {"saved: leave", topIs(L"tarn_le_window"),
         [&] {
             EXPECT_EQ(SavedBricks(archive), bricks) << "the archive holds the four bricks";
             PushKey(SDLK_ESCAPE);
         }},
        {"collection read again", topIs(L"main_menu"),
         [&] {
             le::CCampaigns::Instance().Clear();
             le::CCampaigns::Instance().Load();
             clickOn(L"level_editor")();
         }},
        {"the campaign list", topIs(L"tarn_le_window"), clickOn(L"campaign_list")},
        {"the campaign", topIs(L"tarn_le_window"),
         [&] {
             auto* combo =
                 dynamic_cast<brio::gui::CComboBoxWidget*>(main->GetWidget(L"campaign_list", true).get());
             ASSERT_NE(combo, nullptr);
             int line = -1;
             for (unsigned int i = 0; i < combo->GetList()->EnumLines(); ++i)
                 if (combo->GetList()->GetLine(i) == campaignId) line = static_cast<int>(i);
             ASSERT_GE(line, 0);
             EXPECT_FALSE(combo->GetList()->GetFlags() & brio::gui::FlagHidden) << "the list is open";
             PushLineClick(*combo->GetList(), line);
         }},
        {"its level", topIs(L"tarn_le_window"),
         [&] {
             auto* list = dynamic_cast<brio::gui::CListWidget*>(main->GetWidget(L"level_list", true).get());
             ASSERT_NE(list, nullptr);
             PushLineClick(*list, 0);
         }},
        {"the canvas shows the bricks; F6",
         [&] { return topIs(L"tarn_le_window")() && editor()->GetCurrentLevel(); },
         [&] {
             editorFrame = std::make_unique<Frame>(*app, *main);
             ASSERT_TRUE(editorFrame->IsValid());
             const SDL_Point empty = ToScreen(*editor(), {250, 300});
             const std::uint32_t background = editorFrame->At(empty.x, empty.y);
             for (const Vector<float>& at : bricks) {
                 const SDL_Point p = ToScreen(*editor(), at);
                 EXPECT_NE(editorFrame->At(p.x, p.y), background) << "a brick at " << at.x << ", " << at.y;
             }
             level = editor()->GetCurrentLevel();
             tool = editor()->GetCurrentTool();
             PushKey(SDLK_F6);
         }},
        {"the game runs 200 updates", [&] { return game() && ++gameUpdates >= 200; },
         [&] {
             EXPECT_TRUE(main->GetFlags() & brio::gui::FlagHidden) << "the editor is hidden";
             ASSERT_NE(game()->GetLevel(), nullptr);
             EXPECT_EQ(game()->GetLevel()->EnumBricks(), 4);
             EXPECT_GE(game()->GetLevel()->EnumBalls(), 1);
             const Frame playing(*app, *main);
             const Frame gameAlone(*app, *game());
             const brio::gui::CWidget& panel = *main->GetWidget(L"panel", true);
             EXPECT_GT(playing.Difference(*editorFrame, panel), 0.3f) << "the editor's panel is gone";
             EXPECT_EQ(playing.Difference(gameAlone, panel), 0.0f) << "the screen is the game window's";
             EXPECT_EQ(playing.Difference(gameAlone, *editor()->GetViewWidget()), 0.0f);
             PushKey(SDLK_ESCAPE);
         },
         0},
        {"back in the editor", [&] { return topIs(L"tarn_le_window")(); },
         [&] {
             EXPECT_FALSE(main->GetFlags() & brio::gui::FlagHidden);
             EXPECT_EQ(editor()->GetCurrentLevel(), level);
             EXPECT_EQ(editor()->GetCurrentTool(), tool);
             EXPECT_EQ(editor()->GetLayers().GetLayers().front()->GetControls().size(), 4u);
             ASSERT_FALSE(CMusicPlayer::Instance().GetHistory().empty());
             EXPECT_EQ(CMusicPlayer::Instance().GetHistory().back(), L"music/menu.ogg");
             PushKey(SDLK_F6);
         }},
        {"a completed level keeps the test play running", [&] { return game() && game()->GetLevel(); },
         [&] {
             game()->GetLevel()->SetComplete();
             complete = true;
         }},
        {"100 updates later", [&] { return game() && complete && ++played >= 100; },
         [&] {
             EXPECT_TRUE(main->GetFlags() & brio::gui::FlagHidden);
             PushKey(SDLK_F6);
         },
         0},
        {"a third play-test, lost", topIs(L"tarn_le_window"),
         [&] {
             EXPECT_FALSE(main->GetFlags() & brio::gui::FlagHidden);
             PushKey(SDLK_F6);
         }},
        {"every life lost", [&] { return game() && game()->GetLevel() && game()->GetPlayer(); },
         [&] { game()->AddLivesToPlayer(-(game()->GetPlayer()->GetLives() + 1)); }},
        {"the lose menu's choice ends the test play",
         [&] {
             return game() && game()->GetChildWindow() && game()->GetChildWindow()->GetId() == L"lose_menu";
         },
         [&] {
             const auto widget = game()->GetChildWindow()->GetWidget(L"retry", true);
             ASSERT_TRUE(widget);
             const SDL_Point at = CentreOf(*widget);
             PushClick(at.x, at.y);
         }},
        {"one more brick, then a save that fails", topIs(L"tarn_le_window"),
         [&] {
             const GameSetting& set = GetSettingIdList().GetSettings().front();
             ClickBrick(*editor(), set.templates.begin()->second, {500, 180});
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
             clickOn(L"save")();
         }},
        {"the message", topIs(L"dialog_cannot_save_files"),
         [&] {
             brio::platform::CAtomicFile::SetWriteFault(brio::platform::CAtomicFile::FaultNone);
             for (const fs::path& file : saved) {
                 EXPECT_EQ(ReadBytes(file), before[file.string()]) << file << " is as before";
                 EXPECT_EQ(Temporaries(file.parent_path()), std::vector<std::string>{}) << file.parent_path();
             }
             EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"could not be saved"));
             clickOn(L"ok")();
         }},
        {"saved once the fault is gone", topIs(L"tarn_le_window"), clickOn(L"save")},
        {"leave", topIs(L"tarn_le_window"),
         [&] {
             EXPECT_EQ(SavedBricks(archive).size(), 5u);
             PushKey(SDLK_ESCAPE);
         }},
        {"quit", topIs(L"main_menu"), clickOn(L"quit")},
    };

    std::size_t next = 0;
    int waited = 0;
    const int result = Run(
        [&](CTarnApp& running, brio::gui::CBaseWindow* window) {
            app = &running;
            main = window;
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
        6000);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(next, steps.size()) << "stopped before: " << (next < steps.size() ? steps[next].name : "")
                                  << "; main windows " << SeenWindows();
    ExpectCleanLog(false);
}

}  // namespace
}  // namespace tarn::test

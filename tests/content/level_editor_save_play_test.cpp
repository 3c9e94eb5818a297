// The level editor end to end on a copy of the content, by synthetic input: a new campaign and level
// with four bricks is saved, read back from disk and shown on the canvas, play-tested in the game's
// window (Escape and F6 come back; a completed level does not end the test play), and a save whose
// writes fail halfway changes no file on disk until the fault is gone.
#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/level_editor_driver.h"
#include "editors/level/le_main_window.h"
#include "editors/level/selections.h"
#include "engine/base/text_conversion.h"
#include "engine/graphics/renderer.h"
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

namespace tarn::test {
namespace {

namespace fs = std::filesystem;
using brio::misc::Vector;
using le::CLevelEditorMainWindow;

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

class LevelEditorSavePlayTest : public LevelEditorDriverTest {
protected:
    void TearDown() override {
        brio::platform::CAtomicFile::SetWriteFault(brio::platform::CAtomicFile::FaultNone);
        LevelEditorDriverTest::TearDown();
    }
};

TEST_F(LevelEditorSavePlayTest, ABuiltLevelIsSavedReadBackPlayedAndAFailedSaveChangesNothing) {
    const std::vector<Vector<float>> bricks = {{100, 100}, {200, 120}, {300, 140}, {400, 160}};
    std::wstring campaignId, archive;
    std::unique_ptr<Frame> editorFrame;
    std::map<std::string, std::string> before;
    std::vector<fs::path> saved;
    int gameUpdates = 0, tool = -1;
    const le::Level* level = nullptr;
    bool complete = false;
    int played = 0;

    std::vector<Step> steps = NewCampaignSteps();
    Append(steps, {
        {"four bricks", [&] { return TopIs(L"tarn_le_window")() && Editor()->GetCurrentLevel(); },
         [&] {
             campaignId = Editor()->GetCurrentCampaign()->GetId();
             archive = Editor()->GetCurrentCampaign()->GetFilePath();
             const GameSetting& set = GetSettingIdList().GetSettings().front();
             ASSERT_FALSE(set.templates.empty());
             for (const Vector<float>& at : bricks) ClickBrick(*Editor(), set.templates.begin()->second, at);
         }},
        {"save", TopIs(L"tarn_le_window"), ClickOn(L"save")},
        {"saved: leave", TopIs(L"tarn_le_window"),
         [&] {
             EXPECT_EQ(SavedBricks(archive), bricks) << "the archive holds the four bricks";
             PushKey(SDLK_ESCAPE);
         }},
    });
    Append(steps, ReopenSteps(campaignId));
    Append(steps, {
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
        {"one more brick, then a save that fails", TopIs(L"tarn_le_window"),
         [&] {
             const GameSetting& set = GetSettingIdList().GetSettings().front();
             ClickBrick(*Editor(), set.templates.begin()->second, {500, 180});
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
             EXPECT_EQ(SavedBricks(archive).size(), 5u);
             PushKey(SDLK_ESCAPE);
         }},
        {"quit", TopIs(L"main_menu"), ClickOn(L"quit")},
    });

    RunSteps(steps, 6000);
    ExpectCleanLog(false);
}

}  // namespace
}  // namespace tarn::test

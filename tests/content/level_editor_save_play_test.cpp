// The level editor end to end on a copy of the content, by synthetic input: a new campaign and level
// with four bricks clicked from the palette onto the canvas is saved, read back from disk and shown on
// the canvas, play-tested in the game's window (Escape and F6 come back; a completed level does not end
// the test play), and a save whose writes fail halfway changes no file on disk until the fault is gone.
// A level whose script fails shows the script error box in its play-test and the editor comes back.
// The play-test's Space key takes the level's thumbnail from the frame as drawn.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editors/level/le_main_window.h"
#include "engine/graphics/image_codec.h"
#include "engine/lua/lua.h"
#include "game/common/game_utils.h"
#include "game/fx/music_player.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level.h"
#include "game/player/player.h"
#include "game/world/level.h"
#include "platform/atomic_file.h"
#include "platform/path.h"
#include "tests/content/editor_walk.h"

namespace tarn::test {
namespace {

namespace fs = std::filesystem;
using brio::misc::Vector;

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

/// The boxes the script error hook was asked to show: (title, text).
std::vector<std::pair<std::string, std::string>> g_Boxes;

void RecordBox(const char* title, const char* text) {
    g_Boxes.emplace_back(title ? title : "", text ? text : "");
}

class LevelEditorSavePlayTest : public EditorWalkTest {
protected:
    void TearDown() override {
        brio::platform::CAtomicFile::SetWriteFault(brio::platform::CAtomicFile::FaultNone);
        brio::lua::CLua::SetMessageBoxFunction(nullptr);
        g_Boxes.clear();
        EditorWalkTest::TearDown();
    }
};

TEST_F(LevelEditorSavePlayTest, ABuiltLevelIsSavedReadBackPlayedAndAFailedSaveChangesNothing) {
    m_Pixels = true;  // reads the frames' pixels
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

    // The bricks follow the new level and the campaign's choice the collection read again; the fifth
    // follows the lost test play (a new editor window, so the tool and template are chosen again).
    const auto Insert = [&steps](const char* before, const std::vector<Step>& more) {
        const auto at = std::find_if(steps.begin(), steps.end(),
                                     [before](const Step& step) { return std::string(step.name) == before; });
        ASSERT_NE(at, steps.end()) << before;
        steps.insert(at, more.begin(), more.end());
    };
    Insert("the canvas shows the bricks; F6", ChooseCampaign(campaignId));
    Insert("save", PlaceBricks(bricks, templateId));
    Insert("then a save that fails", PlaceBricks({fifth}, fifthTemplateId));
    RunSteps({steps}, 6000);
    ExpectCleanLog(false);
}

TEST_F(LevelEditorSavePlayTest, AFailingLevelScriptShowsTheErrorBoxInThePlayTestAndTheEditorComesBack) {
    const le::Level* level = nullptr;
    std::wstring templateId;
    std::vector<Step> steps = {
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
    // A brick to break: a level without one is not played.
    const std::vector<Step> brick = PlaceBricks({{300, 200}}, templateId);
    steps.insert(steps.begin() + 3, brick.begin(), brick.end());
    RunSteps({steps}, 3000);
    EXPECT_EQ(g_Boxes.size(), 1u) << "one box, nothing else reported";
    ExpectCleanLog(false);
}

/// The game's thumbnail of the frame the renderer draws of the window now: the constants' rectangle of
/// it, scaled down as a level's thumbnail is.
std::vector<std::uint32_t> ThumbnailOfFrame(CTarnApp& app, brio::gui::CBaseWindow& window) {
    brio::misc::Rect<int> rect;
    std::swscanf(GetConstantsSettings().GetChild(L"level_thumbnail").GetValue(L"rect").c_str(),
                 L"%i %i %i %i", &rect.x, &rect.y, &rect.width, &rect.height);
    brio::graphics::CRenderer* renderer = app.GetRenderer()->GetRenderer();
    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t width = 0, height = 0;
    if (!renderer || !renderer->BeginScene()) return {};
    window.Render(renderer);
    const bool grabbed = renderer->GrabBackBuffer(pixels, width, height, rect);
    renderer->EndScene();
    if (!grabbed || !pixels) return {};
    std::vector<std::uint32_t> thumbnail(static_cast<std::size_t>(le::ThumbnailSize) * le::ThumbnailSize);
    brio::graphics::DownscaleImage(pixels.get(), static_cast<int>(width), static_cast<int>(height),
                                   thumbnail.data(), le::ThumbnailSize, le::ThumbnailSize);
    return thumbnail;
}

TEST_F(LevelEditorSavePlayTest, TheTestPlaysThumbnailIsTheDrawnFrame) {
    m_Pixels = true;  // reads the frames' pixels
    std::wstring templateId;
    std::vector<std::uint32_t> expected;
    int gameUpdates = 0;
    std::vector<Step> steps = {
        {"main menu: Level editor", TopIs(L"main_menu"), ClickOn(L"level_editor")},
        {"new campaign", TopIs(L"tarn_le_window"), ClickOn(L"add_campaign")},
        {"its name", TopIs(L"dialog_new_campaign"), ClickOn(L"ok")},
        {"F6", EditingALevel(), [&] { PushKey(SDLK_F6); }},
        {"100 updates; Space", [&] { return Game() && Game()->GetLevel() && ++gameUpdates >= 100; },
         [&] {
             EXPECT_FALSE(Editor()->GetCurrentLevel()->HasPendingThumbnail());
             expected = ThumbnailOfFrame(*m_App, *m_Main);
             PushKey(SDLK_SPACE);
         },
         0},
        {"the thumbnail taken", [&] { return Game() && Editor()->GetCurrentLevel()->HasPendingThumbnail(); },
         [&] {
             const std::vector<std::uint32_t>& taken = *Editor()->GetCurrentLevel()->Thumbnail;
             ASSERT_EQ(taken.size(), expected.size());
             // The game moved on by at most one update since the expected frame: nearly every pixel is as
             // drawn, and the frame is no blank buffer (the new level has no background picture).
             std::size_t same = 0, lit = 0;
             for (std::size_t i = 0; i < taken.size(); ++i) {
                 same += (taken[i] & 0xFFFFFF) == (expected[i] & 0xFFFFFF);
                 lit += (taken[i] & 0xFFFFFF) != 0;
             }
             EXPECT_GT(same, taken.size() * 95 / 100);
             EXPECT_GT(lit, taken.size() / 100) << "the board and the brick show on the dark level";
             PushKey(SDLK_ESCAPE);
         },
         0},
        {"back in the editor", TopIs(L"tarn_le_window"), [&] { PushKey(SDLK_ESCAPE); }},
        {"quit", TopIs(L"main_menu"), ClickOn(L"quit")},
    };
    // A brick to break: a level without one is not played.
    const std::vector<Step> brick = PlaceBricks({{300, 200}}, templateId);
    steps.insert(steps.begin() + 3, brick.begin(), brick.end());
    RunSteps({steps}, 3000);
    ExpectCleanLog(false);
}

}  // namespace
}  // namespace tarn::test

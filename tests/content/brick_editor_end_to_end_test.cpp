// The brick-template editor end to end on a copy of the content, by synthetic input: a template made
// in the editor, given hit points and a picture of the content, and committed is written by the level
// editor's save; read back from disk as at the next start, the level editor's palette lists it and a
// brick of it, clicked from the palette onto the canvas, play-tests with that picture and those hit points.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editors/brick/image_list_widget.h"
#include "editors/brick/main_window.h"
#include "editors/brick/template_editing.h"
#include "editors/level/le_main_window.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "game/level_data/campaigns.h"
#include "game/world/brick.h"
#include "game/world/level.h"
#include "tests/content/editor_walk.h"

namespace tarn::test {
namespace {

using brio::misc::Vector;

/// The templates the level editor's palette lists, by their cells' hints.
std::vector<std::wstring> Listed(brio::gui::CBaseWindow& editor) {
    std::vector<std::wstring> hints;
    auto* table = dynamic_cast<CFixedTableWidget*>(editor.GetWidget(L"brick_templates_list", true).get());
    if (!table) return hints;
    for (int row = 0; row < table->GetSizeInCells().y; ++row)
        for (int column = 0; column < table->GetSizeInCells().x; ++column)
            if (table->GetCell(row, column) && !table->GetHintOfCell(row, column).empty())
                hints.push_back(table->GetHintOfCell(row, column));
    return hints;
}

/// Green and blue clearly above red: the content's cyan bricks.
bool IsCyan(std::uint32_t pixel) {
    const int r = static_cast<int>((pixel >> 16) & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF),
              b = static_cast<int>(pixel & 0xFF);
    return g > r + 60 && b > r + 60;
}

/// A click on the grid's visible thumbnail of that image id; false when none shows it.
bool PushThumbnailClick(const be::CImageListWidget& grid, const std::wstring& imageId) {
    const SDL_Point centre = CentreOf(grid);
    const float left = static_cast<float>(centre.x) - grid.GetSize().x / 2 + grid.GetInsets().Left;
    const float top = static_cast<float>(centre.y) - grid.GetSize().y / 2 + grid.GetInsets().Top;
    for (int r = 0; r < grid.GetRows(); ++r)
        for (int c = 0; c < grid.GetColumns(); ++c) {
            const be::CImageListWidget::Item* item =
                grid.GetItemAt((grid.GetTopRow() + r) * grid.GetColumns() + c);
            if (!item || item->imageId != imageId) continue;
            PushClick(static_cast<int>(left + (static_cast<float>(c) + 0.5f) * grid.GetCellSize().x),
                      static_cast<int>(top + (static_cast<float>(r) + 0.5f) * grid.GetCellSize().y));
            return true;
        }
    return false;
}

class BrickEditorEndToEndTest : public EditorWalkTest {
protected:
    be::CMainWindow* BrickEditor() const { return dynamic_cast<be::CMainWindow*>(Top()); }
};

TEST_F(BrickEditorEndToEndTest, ANewTemplateIsSavedListedAfterARestartAndPlaysWithItsPictureAndHitPoints) {
    m_Pixels = true;  // reads the frames' pixels
    const Vector<float> at(512, 200);
    std::wstring campaignId, committedId, picture;
    int gameUpdates = 0;

    const std::vector<Step> steps = {
        {"main menu: Level editor", TopIs(L"main_menu"), ClickOn(L"level_editor")},
        {"new campaign", TopIs(L"tarn_le_window"), ClickOn(L"add_campaign")},
        {"its name", TopIs(L"dialog_new_campaign"), ClickOn(L"ok")},
        {"the brick-template editor", EditingALevel(),
         [&] {
             campaignId = Editor()->GetCurrentCampaign()->GetId();
             ClickOn(L"brick_template_editor")();
         }},
        {"a new template", TopIs(L"brick_template_editor_main"), ClickOn(L"new_brick_button")},
        {"its hit points", TopIs(L"brick_template_editor_main"),
         [&] {
             ASSERT_NE(BrickEditor()->GetEdited(), nullptr) << "the new template is in the form";
             ClickOn(L"brick_template_max_hp_edit")();
             PushKey(SDLK_END);
             for (int i = 0; i < 4; ++i) PushKey(SDLK_BACKSPACE);
             PushText("3");
             PushKey(SDLK_RETURN);
         }},
        {"its picture", TopIs(L"brick_template_editor_main"),
         [&] {
             EXPECT_EQ(BrickEditor()->GetEdited()->GetMaxHp(), 3);
             ClickOn(L"brick_template_edit_image_button")();
         }},
        {"the content's pictures: the cyan one", TopIs(L"brick_template_editor_image_change_window"),
         [&] {
             auto* groups = dynamic_cast<brio::gui::CComboBoxWidget*>(
                 Top()->GetWidget(L"image_settings_list", true).get());
             auto* images = dynamic_cast<be::CImageListWidget*>(Top()->GetWidget(L"image_list", true).get());
             ASSERT_TRUE(groups && images);
             ASSERT_GE(groups->GetSelectedLine(), 0) << "the content offers a group of brick pictures";
             ASSERT_GT(images->GetImageCount(), 1);
             const be::CImageListWidget::Item* shown = images->GetItemAt(images->GetSelectedIndex());
             ASSERT_TRUE(shown);
             EXPECT_EQ(shown->imageId, L"bricks_rect_blank") << "the new template's picture is chosen";
             picture = L"brick_rect_cyan_1";
             EXPECT_TRUE(PushThumbnailClick(*images, picture)) << "shown beside the chosen one";
         }},
        {"OK", TopIs(L"brick_template_editor_image_change_window"),
         [&] {
             auto* images = dynamic_cast<be::CImageListWidget*>(Top()->GetWidget(L"image_list", true).get());
             const be::CImageListWidget::Item* chosen = images->GetItemAt(images->GetSelectedIndex());
             ASSERT_TRUE(chosen);
             EXPECT_EQ(chosen->imageId, picture);
             ClickOn(L"ok_button")();
         }},
        {"commit", TopIs(L"brick_template_editor_main"),
         [&] {
             ASSERT_EQ(BrickEditor()->GetEdited()->GetImages().size(), 1u);
             EXPECT_EQ(BrickEditor()->GetEdited()->GetImages().begin()->second.GetImageId(), picture);
             ClickOn(L"brick_template_save_button")();
         }},
        {"close", TopIs(L"brick_template_editor_main"),
         [&] {
             const BrickTemplatePtr committed = BrickEditor()->GetEditing().GetSelected();
             ASSERT_TRUE(committed);
             committedId = committed->GetId();
             EXPECT_EQ(GetSettingIdList().FindTemplate(committedId), committed) << "committed into its set";
             ClickOn(L"exit_button")();
         }},
        {"save", TopIs(L"tarn_le_window"),
         [&] {
             const std::vector<std::wstring> listed = Listed(*m_Main);
             EXPECT_NE(std::find(listed.begin(), listed.end(), committedId), listed.end())
                 << "in the palette";
             ClickOn(L"save")();
         }},
        {"written: leave", TopIs(L"tarn_le_window"),
         [&] {
             const std::string id = brio::misc::WideToUtf8(committedId);
             const std::string files =
                 ReadBytes("properties/settings.xml") + ReadBytes("properties/usersettings.xml");
             const std::size_t entry = files.find("<brick_template id=\"" + id + "\"");
             ASSERT_NE(entry, std::string::npos) << id << " is not written";
             const std::string element = files.substr(entry, files.find("</brick_template>", entry) - entry);
             EXPECT_NE(element.find("max_hp=\"3\""), std::string::npos) << element;
             EXPECT_NE(element.find("image_id=\"" + brio::misc::WideToUtf8(picture) + "\""),
                       std::string::npos)
                 << element;
             PushKey(SDLK_ESCAPE);
         }},
        {"the next start reads the files again", TopIs(L"main_menu"),
         [&] {
             GetSettingIdList().Load();
             le::CCampaigns::Instance().Clear();
             le::CCampaigns::Instance().Load();
             ClickOn(L"level_editor")();
         }},
    };
    std::wstring placedId;
    std::vector<Step> rest = {
        {"listed in the palette", EditingALevel(),
         [&] {
             const std::vector<std::wstring> listed = Listed(*m_Main);
             EXPECT_NE(std::find(listed.begin(), listed.end(), committedId), listed.end())
                 << "in the palette";
             const BrickTemplatePtr read = GetSettingIdList().FindTemplate(committedId);
             ASSERT_TRUE(read);
             EXPECT_EQ(read->GetMaxHp(), 3);
         }},
    };
    for (const Step& step : PlaceBricks({at}, placedId, &committedId)) rest.push_back(step);
    const std::vector<Step> play = {
        {"F6", EditingALevel(),
         [&] {
             EXPECT_EQ(placedId, committedId);
             PushKey(SDLK_F6);
         }},
        {"it plays with its picture and hit points", [&] { return Game() && ++gameUpdates >= 200; },
         [&] {
             ASSERT_NE(Game()->GetLevel(), nullptr);
             const CLevel::Bricks& bricks = std::as_const(*Game()->GetLevel()).GetBricks();
             ASSERT_EQ(bricks.size(), 1u);
             EXPECT_EQ(bricks.front()->GetTemplate()->GetId(), committedId);
             EXPECT_EQ(bricks.front()->GetHp(), 3);
             const Frame frame(*m_App, *Game());
             ASSERT_TRUE(frame.IsValid());
             // The level draws in the coordinates of its widget.
             const auto field = Game()->GetWidget(L"tarn_level_widget", true);
             ASSERT_TRUE(field);
             const SDL_Point centre = CentreOf(*field);
             const Vector<float> pos = bricks.front()->GetPos() +
                                       Vector<float>(static_cast<float>(centre.x) - field->GetSize().x / 2,
                                                     static_cast<float>(centre.y) - field->GetSize().y / 2);
             int shown = 0, all = 0;
             for (float y = pos.y - 6; y <= pos.y + 6; y += 3)
                 for (float x = pos.x - 20; x <= pos.x + 20; x += 5, ++all) shown += IsCyan(frame.At(x, y));
             EXPECT_GT(shown, all * 3 / 4) << shown << " of " << all << " pixels show the cyan picture";
             EXPECT_FALSE(IsCyan(frame.At(pos.x, pos.y + 80))) << "below the brick";
             PushKey(SDLK_ESCAPE);
         },
         0},
        {"leave", TopIs(L"tarn_le_window"), [] { PushKey(SDLK_ESCAPE); }},
        {"quit", TopIs(L"main_menu"), ClickOn(L"quit")},
    };
    RunSteps({steps, ChooseCampaign(campaignId), rest, play}, 6000);
    ExpectCleanLog(false);
}

}  // namespace
}  // namespace tarn::test

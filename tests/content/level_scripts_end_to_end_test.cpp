// The level editor's scripts end to end on a copy of the content, by synthetic input: a brick's
// On Destroy script and the level script are typed into their script windows, saved, read back from
// the archive on disk, and run by the game in a play-test, where the destroyed brick's script changes
// another brick after the level script has.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "editors/level/brick_control.h"
#include "editors/level/layer.h"
#include "engine/base/text_conversion.h"
#include "engine/gui/edit_widget.h"
#include "game/world/brick.h"
#include "game/world/level.h"
#include "tests/content/editor_walk.h"

namespace tarn::test {
namespace {

using brio::misc::Vector;

/// A double click as the window system delivers it: a click, then a press counted twice.
void PushDoubleClick(int x, int y) {
    PushClick(x, y);
    PushButton(x, y, true, SDL_BUTTON_LEFT, 2);
    PushButton(x, y, false, SDL_BUTTON_LEFT, 2);
}

/// A click into the top window's edit, then the text typed, each line break by Enter.
void TypeLines(brio::gui::CBaseWindow& window, const wchar_t* edit, const std::string& text) {
    const auto widget = window.GetWidget(edit, true);
    ASSERT_TRUE(widget) << brio::misc::WideToUtf8(edit);
    const SDL_Point at = CentreOf(*widget);
    PushClick(at.x, at.y);
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
        PushText(text.substr(begin, end - begin).c_str());
        PushKey(SDLK_RETURN);
    }
    PushText(text.substr(begin).c_str());
}

std::wstring EditText(brio::gui::CBaseWindow& window, const wchar_t* edit) {
    const auto* widget = dynamic_cast<const brio::gui::CEditWidget*>(window.GetWidget(edit, true).get());
    return widget ? widget->GetText() : L"<no edit>";
}

/// The brick of that id among the level's bricks, or among those dying when asked.
CBrick* FindBrick(CLevel& level, const std::wstring& id, bool dying = false) {
    for (const auto& brick : level.GetBricks())
        if (brick->GetId() == id) return brick.get();
    if (dying)
        for (const auto& brick : level.GetDyingBricks())
            if (brick->GetId() == id) return brick.get();
    return nullptr;
}

const le::Brick* FindRecord(const le::LevelData& data, const std::wstring& id) {
    for (const le::Layer& layer : data.Layers)
        for (const le::Brick& brick : layer.Objects.Bricks)
            if (brick.Id == id) return &brick;
    return nullptr;
}

/// The scripts of the level and of the brick, as the campaign file on disk holds them.
void ExpectScripts(const le::LevelData& data, const std::wstring& brick, const std::string& level,
                   const std::string& destroy, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(data.Script, level);
    const le::Brick* record = FindRecord(data, brick);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Scripts[0], "");
    EXPECT_EQ(record->Scripts[1], "");
    EXPECT_EQ(record->Scripts[2], destroy);
}

/// The id of the canvas's brick at that level position, or empty.
std::wstring BrickAt(le::CLevelEditorMainWindow& editor, Vector<float> at) {
    for (const auto& control : editor.GetLayers().GetLayers().front()->GetControls())
        if (const auto* brick = dynamic_cast<const le::CBrickControl*>(control.get()))
            if (brick->GetData().Pos == at) return brick->GetData().Id;
    return L"";
}

class LevelScriptsEndToEndTest : public EditorWalkTest {
protected:
    /// The text typed into the script window's edit, then the window's OK.
    std::vector<Step> TypeScriptSteps(const wchar_t* window, const wchar_t* edit, const std::string& text) {
        return {{"a script typed", TopIs(window), [this, edit, &text] { TypeLines(*Top(), edit, text); }},
                {"the script window's OK", TopIs(window), [this, edit, &text] {
                     EXPECT_EQ(EditText(*Top(), edit), brio::misc::Utf8ToWide(text));
                     ClickOn(L"ok")();
                 }}};
    }
};

TEST_F(LevelScriptsEndToEndTest, TypedScriptsAreSavedReadBackAndRunInThePlayTest) {
    const Vector<float> destroyedAt{300, 300}, otherAt{150, 150};
    std::wstring campaignId, archive, templateId, destroyed, other;
    std::string levelScript, destroyScript;

    const std::vector<Step> bricks = PlaceBricks({destroyedAt, otherAt}, templateId);
    const std::vector<Step> brickScript = {
        {"the select tool", EditingALevel(),
         [&] {
             campaignId = Editor()->GetCurrentCampaign()->GetId();
             archive = Editor()->GetCurrentCampaign()->GetFilePath();
             destroyed = BrickAt(*Editor(), destroyedAt);
             other = BrickAt(*Editor(), otherAt);
             ASSERT_FALSE(destroyed.empty());
             ASSERT_FALSE(other.empty());
             const std::string id = brio::misc::WideToUtf8(other);
             levelScript = "g_Level.GetBrickTest('" + id + "').SetScore(77)";
             destroyScript =
                 "local other = g_Level.GetBrickTest('" + id + "')\nother.SetScore(other.GetScore() + 1000)";
             ClickOn(L"select_control")();
         }},
        {"the brick to destroy selected",
         [&] { return EditingALevel()() && Editor()->GetCurrentTool() == le::ToolSelectControl; },
         ClickCanvas(destroyedAt)},
        {"a double click opens its dialog", EditingALevel(),
         [&] {
             const SDL_Point at = ToScreen(*Editor(), destroyedAt);
             PushDoubleClick(at.x, at.y);
         }},
        {"its scripts", TopIs(L"dialog_brick_edit"), ClickOn(L"scripts")},
    };
    const std::vector<Step> levelDialog = {
        {"the brick dialog's OK", TopIs(L"dialog_brick_edit"), ClickOn(L"ok")},
        {"the level dialog", TopIs(L"tarn_le_window"), ClickOn(L"edit_level")},
        {"its script", TopIs(L"dialog_level_edit"), ClickOn(L"scripts")},
    };
    const std::vector<Step> save = {
        {"the level dialog's OK", TopIs(L"dialog_level_edit"), ClickOn(L"ok")},
        {"save", TopIs(L"tarn_le_window"), ClickOn(L"save")},
        {"saved: leave", TopIs(L"tarn_le_window"),
         [&] {
             le::CCampaign campaign;
             ASSERT_TRUE(campaign.Load(archive, true));
             ASSERT_EQ(campaign.EnumLevels(), 1);
             ExpectScripts(campaign.GetLevel(0)->GetContent(), destroyed, levelScript, destroyScript,
                           "the archive");
             PushKey(SDLK_ESCAPE);
         }},
    };
    const std::vector<Step> play = {
        {"read back; F6", [&] { return TopIs(L"tarn_le_window")() && Editor()->GetCurrentLevel(); },
         [&] {
             ExpectScripts(Editor()->GetCurrentLevel()->GetContent(), destroyed, levelScript, destroyScript,
                           "the level read back");
             PushKey(SDLK_F6);
         }},
        {"the level script ran; the brick is hit until it dies",
         [&] {
             return Game() && Game()->GetLevel() &&
                    Game()->GetLevel()->GetCurrentStage() >= CLevel::StageGameplay;
         },
         [&] {
             CLevel& level = *Game()->GetLevel();
             ASSERT_NE(FindBrick(level, other), nullptr);
             EXPECT_EQ(FindBrick(level, other)->GetScore(), 77) << "the level script's score";
             CBrick* hit = FindBrick(level, destroyed);
             ASSERT_NE(hit, nullptr);
             for (int i = 0; i < 100 && !hit->IsDead(); ++i) hit->Hit(hit->GetPos());
             EXPECT_TRUE(hit->IsDead());
         }},
        {"destroyed: its script changed the other brick",
         [&] { return Game() && Game()->GetLevel() && !FindBrick(*Game()->GetLevel(), destroyed, true); },
         [&] {
             const CBrick* changed = FindBrick(*Game()->GetLevel(), other);
             ASSERT_NE(changed, nullptr);
             EXPECT_EQ(changed->GetScore(), 77 + 1000);
             PushKey(SDLK_ESCAPE);
         }},
        {"leave", TopIs(L"tarn_le_window"), [] { PushKey(SDLK_ESCAPE); }},
        {"quit", TopIs(L"main_menu"), ClickOn(L"quit")},
    };

    RunSteps({NewCampaignSteps(), bricks, brickScript,
              TypeScriptSteps(L"brick_script_window", L"script_2", destroyScript), levelDialog,
              TypeScriptSteps(L"level_script_window", L"script_0", levelScript), save,
              ReopenSteps(campaignId), play},
             3000);
    ExpectCleanLog(false);
}

}  // namespace
}  // namespace tarn::test

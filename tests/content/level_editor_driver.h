// The level editor driven through the whole game by synthetic input: a walk of steps over the main
// window and its modal windows, and the helpers the walks share (canvas positions, list clicks, bricks
// placed in the current level, a campaign made and one read back from disk).
//
//     class MyTest : public tarn::test::LevelEditorDriverTest {};
//     TEST_F(MyTest, Walks) {
//         std::vector<Step> steps = NewCampaignSteps();
//         steps.push_back({"save", TopIs(L"tarn_le_window"), ClickOn(L"save")});
//         RunSteps(steps, 3000);
//     }
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editors/level/layer_build.h"
#include "editors/level/le_main_window.h"
#include "editors/level/le_view_widget.h"
#include "engine/base/text_conversion.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/list_widget.h"
#include "game/app/game_window.h"
#include "game/level_data/brick_template_sets.h"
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

inline void Append(std::vector<Step>& steps, std::vector<Step> more) {
    for (Step& step : more) steps.push_back(std::move(step));
}

/// A click on a line of a list, the first shown line at the top.
inline void PushLineClick(const brio::gui::CListWidget& list, int line) {
    const SDL_Point centre = CentreOf(list);
    const float top = static_cast<float>(centre.y) - list.GetSize().y / 2 + list.GetInsets().Top;
    const float height = list.CalcHeightToFitLines(1) - list.GetInsets().Top - list.GetInsets().Bottom;
    PushClick(centre.x, static_cast<int>(top + height * (static_cast<float>(line) + 0.5f)));
}

/// The screen point of a level position on the canvas.
inline SDL_Point ToScreen(le::CLevelEditorMainWindow& editor, brio::misc::Vector<float> at) {
    const SDL_Point centre = CentreOf(*editor.GetViewWidget());
    const brio::misc::Vector<float> size = editor.GetViewWidget()->GetSize();
    const brio::misc::Vector<float> scroll = editor.GetViewScrollOffset();
    return {static_cast<int>(static_cast<float>(centre.x) - size.x / 2 + at.x - scroll.x),
            static_cast<int>(static_cast<float>(centre.y) - size.y / 2 + at.y - scroll.y)};
}

/// The create tool's click with the chosen template at a level position: a new brick first in the
/// current layer. It stands in for the tool until clicks on the canvas create bricks; the test then
/// only has to push the click at ToScreen(editor, at) with the create tool current. The brick's id.
inline std::wstring ClickBrick(le::CLevelEditorMainWindow& editor, const BrickTemplatePtr& brickTemplate,
                               brio::misc::Vector<float> at) {
    le::Brick record;
    record.SetTemplate(*brickTemplate);
    record.PhysicalState = CBrickTemplate::PhysicalStatic;
    record.Pos = at;
    record.Id = le::MakeObjectId(*editor.GetCurrentLevel(), L"brick", le::UidBrick);
    le::CLayer& layer = *editor.GetLayers().GetLayers().front();
    le::CreateLayerControl(record, layer, *editor.GetObjectTree(), le::TreeNodeBrick, nullptr, nullptr);
    return record.Id;
}

class LevelEditorDriverTest : public GameDriverTest {
protected:
    le::CLevelEditorMainWindow* Editor() const { return dynamic_cast<le::CLevelEditorMainWindow*>(m_Main); }
    /// The innermost of the main window's child windows (a window opened over a modal dialog is the
    /// dialog's child), else the main window.
    brio::gui::CBaseWindow* Top() const {
        brio::gui::CBaseWindow* top = m_Main;
        while (top && top->GetChildWindow()) top = top->GetChildWindow().get();
        return top;
    }
    /// The play-test's game window while one runs.
    CGameWindow* Game() const {
        return Editor() ? dynamic_cast<CGameWindow*>(Editor()->GetChildWindow().get()) : nullptr;
    }
    std::function<bool()> TopIs(const wchar_t* id) const {
        return [this, id] { return Top() && Top()->GetId() == id; };
    }
    /// A click at the centre of the top window's widget.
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

    /// The main menu's "Level editor", then a new campaign: its first level is current after them.
    std::vector<Step> NewCampaignSteps() const {
        return {{"main menu: Level editor", TopIs(L"main_menu"), ClickOn(L"level_editor")},
                {"new campaign", TopIs(L"tarn_le_window"), ClickOn(L"add_campaign")},
                {"its name", TopIs(L"dialog_new_campaign"), ClickOn(L"ok")}};
    }

    /// From the main menu: the collection read again from disk, the editor again, and the campaign
    /// of that id chosen in its list and its first level clicked.
    std::vector<Step> ReopenSteps(const std::wstring& campaignId) const {
        return {
            {"collection read again", TopIs(L"main_menu"),
             [this] {
                 le::CCampaigns::Instance().Clear();
                 le::CCampaigns::Instance().Load();
                 ClickOn(L"level_editor")();
             }},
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

    /// Runs the game taking the steps in turn; fails when it does not end by itself or stops early.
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

}  // namespace tarn::test

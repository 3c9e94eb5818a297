// The game's special windows: the bubble help's placement by quadrant and its closing rules, the
// window that turns Enter and Escape into actions, and the resolution dialog's time-out on its own
// timer.
#include <cmath>

#include "engine/core/timer.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/image_widget.h"
#include "game/render/bubble_help_window.h"
#include "game/gui/on_key_down_window.h"
#include "game/gui/resolution_apply_dialog.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn {
namespace {

using brio::misc::Vector;

class GameWindowsTest : public test::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        LoadAppSettings(R"(<Constants><bubble_help arrow_image="red" arrow_bonus_size="2"
            window_arrow_size="3"/></Constants>)");
        LoadAppSettings(R"(<GUI><window id="hint" image="blue" width="20" height="10"/></GUI>)");
    }
    boost::intrusive_ptr<CBubbleHelpWindow> Hint(float x, float y) {
        boost::intrusive_ptr<CBubbleHelpWindow> hint(new CBubbleHelpWindow(x, y, 4, 6));
        hint->Load(brio::gui::description::FindWindow(app.GetSettings(), L"hint"),
                   brio::gui::description::GetTemplates(app.GetSettings()));
        return hint;
    }
    /// The script's global "events" joined by "; ", emptied.
    std::string Events() {
        lua_State* L = lua.GetLuaState();
        luaL_dostring(L, "local t = table.concat(events, '; ') events = {} return t");
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return text;
    }
};

TEST_F(GameWindowsTest, BubbleHelpLiesBesideItsTargetWithTheArrowTurnedToIt) {
    // Screen 128 x 96; window 20 x 10, arrow 8 x 8, gaps 2 (target) and 3 (window); target 4 x 6.
    const struct {
        float tx, ty;
        Vector<float> window, arrow;
        float degrees;
        const char* what;
    } cases[] = {
        {20, 20, {35, 36}, {-3, -3}, 180, "upper left"},
        {20, 70, {35, 44}, {-3, 13}, 450, "lower left"},
        {100, 20, {65, 36}, {23, -3}, 270, "upper right"},
        {100, 70, {65, 44}, {23, 13}, 360, "lower right"},
        {64, 48, {79, 64}, {-3, -3}, 180, "middle column and row"},
    };
    for (const auto& c : cases) {
        const auto hint = Hint(c.tx, c.ty);
        EXPECT_EQ(hint->GetOffset(), c.window) << c.what;
        ASSERT_NE(hint->GetArrow(), nullptr);
        EXPECT_EQ(hint->GetArrow()->GetOffset(), c.arrow) << c.what;
        const float r = c.degrees * 3.14159265f / 180.0f;
        EXPECT_NEAR(hint->GetArrow()->GetRotation()(0, 0), std::cos(r), 1e-5) << c.what;
        EXPECT_NEAR(hint->GetArrow()->GetRotation()(0, 1), std::sin(r), 1e-5) << c.what;
        EXPECT_NEAR(hint->GetArrow()->GetRotation()(1, 0), -std::sin(r), 1e-5) << c.what;
        EXPECT_FALSE(hint->IsCanDrag());
    }
}

TEST_F(GameWindowsTest, BubbleHelpClosesOnOkAndTheKeysOnlyAndMovesWithoutItsArrow) {
    const struct {
        const wchar_t* event;
        const wchar_t* sender;
        bool closes;
    } cases[] = {
        {L"pressed", L"ok_button", true}, {L"pressed", L"ok", true},      {L"key_down_enter", L"", true},
        {L"key_down_escape", L"", true},  {L"pressed", L"cancel", false}, {L"value_changed", L"ok", false},
    };
    for (const auto& c : cases) {
        const auto hint = Hint(20, 20);
        boost::intrusive_ptr<brio::gui::CWidget> sender(new brio::gui::CWidget(c.sender));
        hint->OnChildAction(c.event, sender.get());
        EXPECT_EQ((hint->GetFlags() & brio::gui::FlagDead) != 0, c.closes) << c.event << " " << c.sender;
        EXPECT_EQ((hint->GetArrow()->GetFlags() & brio::gui::FlagHidden) != 0, c.closes) << c.event;
    }
    const auto hint = Hint(20, 20);
    const Vector<float> screen = hint->GetOffset() + hint->GetArrow()->GetOffset();
    hint->SetOffset(5, 7);
    EXPECT_EQ(hint->GetOffset() + hint->GetArrow()->GetOffset(), screen);
    EXPECT_EQ(hint->GetHostWindow(), nullptr);  // no main window: nothing to pause
}

TEST_F(GameWindowsTest, ABubbleOverABubbleLiesBesideItsTargetOnTheScreen) {
    boost::intrusive_ptr<brio::gui::CWindow> main(new brio::gui::CWindow());
    main->SetOffset(4, 2);
    app.SetMainWindow(main);
    app.GetGuiRoot().Update();
    const auto first = Hint(20, 20);
    main->AddChildWindow(first);
    EXPECT_EQ(first->GetOffset() + main->GetOffset(), Vector<float>(35, 36));
    const auto second = Hint(20, 20);
    EXPECT_EQ(second->GetHostWindow(), first.get());
    first->AddChildWindow(second);
    // Opened over the first at the same target, the second stands beside it, not over it.
    const Vector<float> firstAt = first->GetOffset() + main->GetOffset();
    const Vector<float> secondAt = second->GetOffset() + firstAt;
    const Vector<float> firstSize = first->GetSize(), secondSize = second->GetSize();
    EXPECT_TRUE(secondAt.x >= firstAt.x + firstSize.x || secondAt.x + secondSize.x <= firstAt.x ||
                secondAt.y >= firstAt.y + firstSize.y || secondAt.y + secondSize.y <= firstAt.y)
        << secondAt.x << " " << secondAt.y;
    first->RemoveChildWindow();
    main->RemoveChildWindow();
    app.GetGuiRoot().ReleaseWindows();
}

TEST_F(GameWindowsTest, EnterAndEscapeBecomeActionsWhenNothingElseTookThem) {
    lua.Run(R"(
        keys = {} events = {} take = false
        function keys.OnKeyDown(w, key) return take end
        function keys.OnChildAction(w, e, s) events[#events + 1] = e end)");
    boost::intrusive_ptr<COnKeyDownWindow> window(new COnKeyDownWindow());
    window->SetLua(&lua);
    window->SetScriptTable("keys");
    const struct {
        bool scriptTakes;
        int key;
        bool handled;
        const char* events;
    } cases[] = {
        {true, KeyEscape, true, ""},
        {false, KeyEscape, true, "key_down_escape"},
        {false, KeyEnter, true, "key_down_enter"},
        {true, KeyEnter, true, ""},
        {false, 65, false, ""},
    };
    for (const auto& c : cases) {
        lua.Run(c.scriptTakes ? "take = true" : "take = false");
        EXPECT_EQ(window->OnKeyDown(c.key, 0, 0, false), c.handled) << c.key;
        EXPECT_EQ(Events(), c.events) << c.key << " " << c.scriptTakes;
    }
    EXPECT_EQ(reports, "");
}

TEST_F(GameWindowsTest, ResolutionDialogCallsItsFunctionPastEachTimeOutWhatEverIsPaused) {
    lua.Run("count = 0 function on_timeout(w) count = count + 1 end");
    brio::core::CTimer* mainTimer = time.AttachTimer(L"main");
    time.AttachTimer(L"game", mainTimer)->Pause(true);
    mainTimer->Pause(true);
    boost::intrusive_ptr<CResolutionApplyDialog> dialog(new CResolutionApplyDialog(L"on_timeout", 10000));
    dialog->SetLua(&lua);
    boost::intrusive_ptr<CResolutionApplyDialog> silent(new CResolutionApplyDialog(L"", 10000));
    auto count = [this] {
        lua_State* L = lua.GetLuaState();
        lua_getglobal(L, "count");
        const int n = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return n;
    };
    const struct {
        double advance;
        int calls;
    } steps[] = {{5000, 0}, {5000, 0}, {1, 1}, {9999, 1}, {2, 2}};
    for (const auto& s : steps) {
        Advance(s.advance);
        dialog->UpdateTree();
        silent->UpdateTree();
        EXPECT_EQ(count(), s.calls) << now;
    }
    EXPECT_FLOAT_EQ(silent->GetElapsed(), 0.0f);  // it counted past 10000 twice and started again
    Advance(300);
    silent->UpdateTree();
    EXPECT_FLOAT_EQ(silent->GetElapsed(), 300.0f);
    EXPECT_EQ(reports, "");
}

}  // namespace
}  // namespace tarn

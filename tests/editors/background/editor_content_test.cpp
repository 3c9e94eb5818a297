// The background editor's own content: the window description holds every control where the window
// looks for it, and each question of properties/gui.xml, run modally with the handlers of
// "scripts/bge/dialogs.lua", ends with the answer of the button pressed, of Enter and of Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editors/background/panel_widget.h"
#include "engine/base/text_conversion.h"
#include "engine/core/settings.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/image_box_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/radio_group_widget.h"
#include "engine/gui/tab_widget.h"
#include "engine/gui/widget_factory.h"
#include "engine/gui/window.h"
#include "engine/lua/lua.h"
#include "support/log_service.h"
#include "support/modal_run.h"

namespace tarn::bge {
namespace {

using brio::gui::CWidget;
using WindowPtr = boost::intrusive_ptr<brio::gui::CWindow>;

/// The content's window descriptions and the dialogs' script in a state "main", over a main window
/// that runs the dialogs modally and takes window messages.
class EditorContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(TARN_CONTENT_DIR);
        brio::gui::RegisterWidgetTypes();
        ASSERT_TRUE(m_Settings.LoadXml(L"properties/guitemplates.xml"));
        ASSERT_TRUE(m_Settings.LoadXml(L"properties/gui.xml"));
        brio::lua::CLua::SetMessageBoxFunction(nullptr);
        brio::lua::CLua::SetReportSink([this](const std::string& text) { m_Reports += text + "\n"; });
        brio::lua::RegisterEngineBindings(m_Lua);
        m_Lua.LoadScript(L"scripts/bge/dialogs.lua");
    }
    void TearDown() override {
        brio::lua::CLua::SetReportSink({});
        std::filesystem::current_path(m_Previous);
    }

    WindowPtr Load(const std::wstring& id) {
        const brio::core::CSettingsGroup& description = brio::gui::description::FindWindow(m_Settings, id);
        EXPECT_EQ(description.GetValue(L"id"), id);
        WindowPtr window(new brio::gui::CWindow());
        window->Load(description, brio::gui::description::GetTemplates(m_Settings));
        return window;
    }
    /// A left click in the middle of the dialog's button (each given the size of its picture).
    void Press(const WindowPtr& dialog, const std::wstring& id) {
        const CWidget::WidgetPtr button = dialog->GetWidget(id, false);
        ASSERT_NE(button, nullptr) << brio::misc::WideToUtf8(id);
        const auto at = dialog->GetOffset() + button->GetOffset();
        m_Run.Click(static_cast<int>(at.x) + 50, static_cast<int>(at.y) + 13);
    }
    /// Runs the dialog modally over the main window with the steps; -1 when no step ended it.
    int Run(const WindowPtr& dialog, std::vector<std::function<void()>> steps) {
        for (const auto& child : dialog->GetChildren())
            if (dynamic_cast<brio::gui::CButtonWidget*>(child.get())) child->SetSize(100, 26);
        dialog->SetOffset(100, 100);
        return m_Run.Run(dialog, std::move(steps));
    }

    std::filesystem::path m_Previous;
    brio::core::CSettings m_Settings;
    std::string m_Reports;
    brio::test::ModalRun m_Run{1270, 868};
    brio::lua::CLua m_Lua{L"main", false};
};

template <class T>
bool Is(const CWidget* widget) {
    return dynamic_cast<const T*>(widget) != nullptr;
}

TEST_F(EditorContentTest, TheWindowHoldsEveryControlWhereItLooksForIt) {
    const WindowPtr window = Load(L"background_editor");
    EXPECT_EQ(window->GetSize(), (brio::misc::Vector<float>{1270, 868}));
    auto* panel = dynamic_cast<CPanelWidget*>(window->GetWidget(L"panel_tools", false).get());
    ASSERT_NE(panel, nullptr);
    auto* tabs = dynamic_cast<brio::gui::CTabWidget*>(panel->GetWidget(L"main_panel", false).get());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->EnumPanels(), 4u);
    auto* tools = dynamic_cast<brio::gui::CRadioButtonGroupWidget*>(
        panel->GetWidget(L"radio_group_tools", false).get());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetButtonCount(), 4u);
    EXPECT_TRUE(Is<brio::gui::CListWidget>(panel->GetWidget(L"list_objects", false).get()));
    EXPECT_TRUE(Is<brio::gui::CButtonWidget>(panel->GetWidget(L"button_exit", false).get()));

    using Kind = std::function<bool(const CWidget*)>;
    const Kind edit = Is<brio::gui::CEditWidget>, check = Is<brio::gui::CCheckboxWidget>,
               label = Is<brio::gui::CLabelWidget>, combo = Is<brio::gui::CComboBoxWidget>,
               list = Is<brio::gui::CListWidget>, button = Is<brio::gui::CButtonWidget>,
               box = Is<brio::gui::CImageBoxWidget>;
    const std::vector<std::pair<const wchar_t*, Kind>> controls = {
        {L"edit_name", edit},
        {L"edit_description", edit},
        {L"edit_width", edit},
        {L"edit_height", edit},
        {L"edit_position_x", edit},
        {L"edit_position_y", edit},
        {L"edit_angle", edit},
        {L"edit_layer", edit},
        {L"edit_color_r", edit},
        {L"edit_color_g", edit},
        {L"edit_color_b", edit},
        {L"edit_color_a", edit},
        {L"edit_begin_time", edit},
        {L"edit_key_point_new_pos", edit},
        {L"edit_background_name", edit},
        {L"edit_path_name", edit},
        {L"check_fix_emiter", check},
        {L"checkbox_additive", check},
        {L"checkbox_snap", check},
        {L"checkbox_no_drag", check},
        {L"checkbox_vertical_flip", check},
        {L"checkbox_horizontal_flip", check},
        {L"checkbox_interpolate_animation", check},
        {L"checkbox_lock_path", check},
        {L"checkbox_line_path", check},
        {L"checkbox_maintain_ratio", check},
        {L"checkbox_drag_with_states", check},
        {L"checkbox_show_paths", check},
        {L"label_key_point_cur_pos", label},
        {L"label_left_key_point_pos", label},
        {L"label_right_key_point_pos", label},
        {L"combobox_path", combo},
        {L"combobox_animbehavior", combo},
        {L"combobox_settings", combo},
        {L"list_groups", combo},
        {L"list_backgrounds", list},
        {L"list_images", list},
        {L"button_remove_object", button},
        {L"button_tile_object", button},
        {L"button_load", button},
        {L"button_save", button},
        {L"button_save_all", button},
        {L"button_add_background", button},
        {L"button_remove_background", button},
        {L"button_insert_keypoint", button},
        {L"button_remove_keypoint", button},
        {L"button_play", button},
        {L"button_play_all", button},
        {L"button_stop", button},
        {L"button_pause", button},
        {L"button_copy_animation", button},
        {L"button_paste_animation", button},
        {L"button_insert_path_point", button},
        {L"button_delete_path_point", button},
        {L"preview_window", box},
    };
    for (const auto& [id, kind] : controls) {
        const CWidget* found = nullptr;
        for (int page = 0; page < 4 && !found; ++page)
            found = tabs->GetPanelContent(page)->GetWidget(id, false).get();
        EXPECT_TRUE(found && kind(found)) << brio::misc::WideToUtf8(id);
    }
}

TEST_F(EditorContentTest, QuestionsEndWithTheAnswerOfTheirButtonsEnterAndEscape) {
    auto* self = this;
    brio::test::LogService& log = brio::test::LogService::Instance();
    log.Clear();
    struct Case {
        const wchar_t* dialog;
        const wchar_t* button;  // null: Enter, then Escape
        int result;
    };
    const Case cases[] = {
        {L"dialog_remove_object", L"button_yes", 1},
        {L"dialog_remove_object", L"button_no", 0},
        {L"dialog_remove_object", nullptr, 1},
        {L"dialog_delete_path", L"button_yes", 1},
        {L"dialog_delete_path", L"button_no", 0},
        {L"dialog_delete_path", nullptr, 1},
        {L"dialog_warning_before_unset_snap", L"button_yes", 1},
        {L"dialog_warning_before_unset_snap", L"button_no", 0},
        {L"dialog_warning_before_unset_snap", nullptr, 1},
        {L"dialog_lock_path", L"button_yes", 1},
        {L"dialog_lock_path", L"button_no", 0},
        {L"dialog_lock_path", nullptr, 1},
        {L"dialog_remove_background", L"button_yes", 1},
        {L"dialog_remove_background", L"button_no", 0},
        {L"dialog_remove_background", nullptr, 1},
        {L"dialog_remove_background_in_use", L"button_yes", 1},
        {L"dialog_remove_background_in_use", L"button_no", 0},
        {L"dialog_remove_background_in_use", nullptr, 1},
        {L"dialog_reload_backgrounds", L"button_yes", 1},
        {L"dialog_reload_backgrounds", L"button_no", 0},
        {L"dialog_reload_backgrounds", nullptr, 1},
        {L"dialog_save_removal_before_exit", L"button_save", 1},
        {L"dialog_save_removal_before_exit", L"button_skip", 3},
        {L"dialog_save_removal_before_exit", L"button_cancel", 0},
        {L"dialog_save_removal_before_exit", nullptr, 1},
        {L"dialog_rename_background_in_use", L"button_ok", 1},
        {L"dialog_rename_background_in_use", nullptr, 1},
        {L"dialog_background_name_taken", L"button_ok", 1},
        {L"dialog_background_name_taken", nullptr, 1},
        {L"dialog_background_name_empty", L"button_ok", 1},
        {L"dialog_background_name_empty", nullptr, 1},
        {L"dialog_tile_too_many", L"button_ok", 1},
        {L"dialog_tile_too_many", nullptr, 1},
        {L"dialog_key_time_refused", L"button_ok", 1},
        {L"dialog_key_time_refused", nullptr, 1},
        {L"dialog_tile_object", L"button_ok", 1},  // the editor checks the first origin
        {L"dialog_tile_object", L"button_cancel", 0},
        {L"dialog_tile_object", nullptr, 1},
        {L"dialog_save_before_exit", L"button_cancel", 0},
        {L"dialog_save_before_exit", L"button_save", 1},
        {L"dialog_save_before_exit", L"button_save_all", 2},
        {L"dialog_save_before_exit", L"button_skip", 3},
        {L"dialog_save_before_exit", L"button_skip_all", 4},
        {L"dialog_save_before_exit", nullptr, 1},
        {L"dialog_cannot_save_backgrounds", L"button_ok", 1},
        {L"dialog_cannot_save_backgrounds", nullptr, 1},
    };
    for (const Case& c : cases) {
        const std::string what =
            brio::misc::WideToUtf8(c.dialog) + " " + (c.button ? brio::misc::WideToUtf8(c.button) : "Enter");
        WindowPtr dialog = Load(c.dialog);
        if (auto* tile = dynamic_cast<brio::gui::CRadioButtonGroupWidget*>(
                dialog->GetWidget(L"radio_group_tile", false).get()))
            tile->Check(0);
        if (c.button) {
            EXPECT_EQ(Run(dialog, {[self, dialog, &c] { self->Press(dialog, c.button); }}), c.result) << what;
            continue;
        }
        // The editor's window hands the keys to its open dialog as these child actions.
        EXPECT_EQ(Run(dialog, {[dialog] { dialog->OnChildAction(L"key_down_enter", nullptr); }}), c.result)
            << what;
        dialog = Load(c.dialog);
        EXPECT_EQ(Run(dialog, {[dialog] { dialog->OnChildAction(L"key_down_escape", nullptr); }}), 0) << what;
    }
    EXPECT_EQ(m_Reports, "");
    // The handlers answer without a failure of their own in the log.
    for (const brio::test::LogRecord& record : log.GetRecords())
        EXPECT_EQ(record.text.find(L"dialogs.lua"), std::wstring::npos) << brio::misc::WideToUtf8(record.text);
}

TEST_F(EditorContentTest, TheTileDialogAnswersTheCheckedOrigin) {
    // A window whose run has ended stays closed: each answer is asked of a dialog of its own.
    auto* self = this;
    auto answer = [self](int origin, bool enter) {
        const WindowPtr dialog = self->Load(L"dialog_tile_object");
        auto* tile = dynamic_cast<brio::gui::CRadioButtonGroupWidget*>(
            dialog->GetWidget(L"radio_group_tile", false).get());
        EXPECT_NE(tile, nullptr);
        if (!tile) return -1;
        EXPECT_EQ(tile->GetButtonCount(), 6u);
        tile->Check(origin);
        if (enter) return self->Run(dialog, {[dialog] { dialog->OnChildAction(L"key_down_enter", nullptr); }});
        return self->Run(dialog, {[self, dialog] { self->Press(dialog, L"button_ok"); }});
    };
    for (int origin = 0; origin < 6; ++origin) {
        EXPECT_EQ(answer(origin, false), origin + 1) << origin;
        EXPECT_EQ(answer(origin, true), origin + 1) << origin;
    }
    EXPECT_EQ(answer(-1, true), 0) << "none checked: refused";

    // The exit question names the background in place of its "%s".
    const WindowPtr exit = Load(L"dialog_save_before_exit");
    auto* question = dynamic_cast<brio::gui::CLabelWidget*>(exit->GetWidget(L"label_question", false).get());
    ASSERT_NE(question, nullptr);
    EXPECT_NE(question->GetText().find(L"%s"), std::wstring::npos);
    for (const wchar_t* id : {L"dialog_remove_background_in_use", L"dialog_save_removal_before_exit",
                              L"dialog_reload_backgrounds", L"dialog_background_name_taken",
                              L"dialog_tile_too_many"}) {
        const WindowPtr named = Load(id);
        const auto* label = dynamic_cast<brio::gui::CLabelWidget*>(named->GetWidget(L"label_question", false).get());
        EXPECT_TRUE(label && label->GetText().find(L"%s") != std::wstring::npos) << brio::misc::WideToUtf8(id);
    }
    EXPECT_EQ(m_Reports, "");
}

// In a state without the editor's script class the start script leaves the dialogs' handlers and ends
// the run instead of leaving it without a window.
TEST_F(EditorContentTest, TheStartScriptWithoutTheEditorsClassEndsTheRun) {
    m_Lua.LoadScript(L"scripts/bge/main.lua");
    EXPECT_EQ(m_Reports, "");
    m_Run.GetApplication().UpdateFrame();  // the step that runs a requested shutdown
    EXPECT_TRUE(m_Run.GetApplication().IsShutDown());
    const WindowPtr dialog = Load(L"dialog_remove_object");
    EXPECT_EQ(Run(dialog, {[dialog] { dialog->OnChildAction(L"key_down_enter", nullptr); }}), 1);
}

}  // namespace
}  // namespace tarn::bge

// The brick-template editor's window over a small registry: how its modal run ends, which keys apply
// an edit, the light marker, the filters and table, what the form shows of a template, and new,
// commit and delete as the table follows them.
#include "editors/brick/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editors/brick/effects_change_window.h"
#include "editors/brick/image_change_window.h"
#include "editors/brick/light_window.h"
#include "engine/core/application.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/image_widget.h"
#include "game/gui/fixed_table_widget.h"
#include "game/gui/on_key_down_window.h"
#include "game/level_data/brick_template_sets.h"
#include "game/world/brick_template_renderer_widget.h"
#include "support/log_service.h"
#include "support/stepped_modal_loop.h"
#include "tests/editors/brick/number_box_cases.h"
#include "tests/engine/gui/gui_content.h"

namespace tarn::be {
namespace {

using brio::misc::Vector;
using namespace brio::gui::test_content;

const char* const Templates = R"(<GUITemplates>
    <combobox_template id="drop" image="blue" font="small" button_template="drop_button" list_template="drop_list"/>
    <button_template id="drop_button" image="button"/>
    <list_template id="drop_list" image="magenta" font="small" list_height="3"/>
    <edit_template id="field" image="navy" cursor_image="white" font="small" max_chars="32"/>
    <slider_template id="slide" image="grey" thumb_image="red"/>
    <checkbox_template id="check" box_image="blue" check_image="red" grey_box_image="grey"
                       grey_check_image="white" font="small" check_time="0"/>
    <fixed_table_template id="cells" default_cell_back_image="grey" default_selected_cell_back_image="green"/>
  </GUITemplates>)";

const char* const Window = R"(<window id="brick_template_editor_main" width="400" height="300">
    <combobox_widget id="setting_combobox" combobox_template="drop" width="40" height="10"><line text="all"/></combobox_widget>
    <combobox_widget id="shape_combobox" combobox_template="drop" width="40" height="10">
      <line text="all"/><line text="rect"/><line text="tri"/><line text="circ"/></combobox_widget>
    <combobox_widget id="flags_combobox" combobox_template="drop" width="40" height="10">
      <line text="all"/><line text="1"/><line text="2"/><line text="4"/><line text="8"/><line text="16"/></combobox_widget>
    <combobox_widget id="hit_points_combobox" combobox_template="drop" width="40" height="10">
      <line text="all"/><line text="1"/><line text="2"/><line text="3"/><line text="more"/><line text="immortal"/></combobox_widget>
    <fixed_table_widget id="brick_list" fixed_table_template="cells" cell_size_x="20" cell_size_y="20"
        size_in_imagebox_x="3" size_in_imagebox_y="0" visible_height="3" x="0" y="200"/>
    <brick_template_renderer_widget id="brick_template_preview_widget" x="20" y="10" width="80" height="40"/>
    <edit_widget id="brick_template_id_edit" edit_template="field" width="60" height="10"/>
    <edit_widget id="brick_template_mass_edit" edit_template="field" width="60" height="10"/>
    <edit_widget id="brick_template_width_edit" edit_template="field" width="60" height="10"/>
    <edit_widget id="brick_template_height_edit" edit_template="field" width="60" height="10"/>
    <edit_widget id="brick_template_angle_edit" edit_template="field" width="60" height="10"/>
    <edit_widget id="brick_template_max_hp_edit" edit_template="field" width="60" height="10"/>
    <edit_widget id="brick_template_destroy_score_edit" edit_template="field" width="60" height="10"/>
    <edit_widget id="brick_template_restrain_direction_x_edit" edit_template="field" width="60" height="10"/>
    <edit_widget id="brick_template_restrain_direction_y_edit" edit_template="field" width="60" height="10"/>
    <edit_widget id="brick_template_hp_from_hard_side_edit" edit_template="field" width="60" height="10"/>
    <combobox_widget id="brick_template_setting_combobox" combobox_template="drop" width="40" height="10"/>
    <combobox_widget id="brick_template_shape_combobox" combobox_template="drop" width="40" height="10">
      <line text="rect"/><line text="tri"/><line text="circ"/></combobox_widget>
    <combobox_widget id="brick_template_stroke_sound_combobox" combobox_template="drop" width="40" height="10">
      <line text="none"/></combobox_widget>
    <combobox_widget id="brick_template_feed_back" combobox_template="drop" width="40" height="10">
      <line text="none"/></combobox_widget>
    <checkbox_widget id="brick_template_immortal_check" checkbox_template="check" width="10" height="10"/>
    <button_widget id="exit_button" width="10" height="10"/>
    <button_widget id="brick_template_add_image_button" width="10" height="10"/>
    <button_widget id="brick_template_delete_image_button" width="10" height="10"/>
  </window>)";

const char* const LightWindow =
    R"(<window id="brick_template_editor_light_window" width="100" height="50">
    <combobox_widget id="light_type_combobox" combobox_template="drop" width="60" height="10">
      <line text="none"/><line text="circling"/><line text="dragged"/></combobox_widget>
    <button_widget id="ok_button" width="10" height="10"/>
    <button_widget id="cancel_button" width="10" height="10"/>
  </window><window id="brick_template_images_full_window" width="100" height="50"/>
  <window id="brick_template_editor_effects_change_window" width="100" height="50">
    <button_widget id="cancel" width="10" height="10"/></window>)";

const char* const Resources = R"(<Resources><group id="sounds"><sound id="hit"/><other id="x"/>
    <group id="metal"><sound id="clank"/></group><sound id="thud"/></group></Resources>)";

class MainWindowTest : public GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        LoadPictures({{"gui_controls_bulb01", 8, 6, [](int) { return 0xFFFF00u; }}});
        const std::string gui = std::string("<GUI>") + LightWindow + test::NumberRangeWindow + "</GUI>";
        for (const char* xml : {gui.c_str(), Resources, Templates}) {
            const std::string text = std::string("<?xml version=\"1.0\"?>") + xml;
            ASSERT_TRUE(app.GetSettings().ParseXml(text.data(), text.size()));
        }
        app.SetSystemIntegration(&loop);
        templates = Parse(Templates);
        description = Parse(Window);
        CBrickTemplateSets::Instance().Clear();
        CTemplateEditing::ResetNewIdCounter();
        opener->SetSize(800, 600);
    }
    void TearDown() override {
        CBrickTemplateSets::Instance().Clear();
        app.SetSystemIntegration(nullptr);
        GuiContent::TearDown();
    }
    /// A set of the registry.
    GameSetting& Set(const wchar_t* id) {
        auto& sets = CBrickTemplateSets::Instance().GetSettings();
        sets.push_back(GameSetting());
        sets.back().id = id;
        return sets.back();
    }
    /// A template with one picture in the set; its setting names the set unless given.
    BrickTemplatePtr Add(GameSetting& set, const wchar_t* id, int maxHp = 3, std::uint32_t flags = 0,
                         const wchar_t* setting = nullptr) {
        BrickTemplatePtr t(new CBrickTemplate());
        t->SetId(id);
        t->SetSetting(setting ? setting : set.id);
        t->SetMaxHp(maxHp);
        t->SetFlags(flags);
        t->SetHpImage(1, CBrickTemplate::Image(L"blue"));
        set.templates.emplace(id, t);
        return t;
    }
    boost::intrusive_ptr<CMainWindow> Open() {
        boost::intrusive_ptr<CMainWindow> window(new CMainWindow());
        window->Load(description->GetFirstChild(), templates->GetFirstChild());
        return window;
    }
    template <class T>
    static T* Child(CMainWindow& window, const wchar_t* id) {
        return dynamic_cast<T*>(window.GetWidget(id, true).get());
    }
    static brio::gui::CEditWidget* Edit(CMainWindow& window, const wchar_t* id) {
        return Child<brio::gui::CEditWidget>(window, id);
    }
    static brio::gui::CComboBoxWidget* Combo(CMainWindow& window, const wchar_t* id) {
        return Child<brio::gui::CComboBoxWidget>(window, id);
    }
    static std::vector<std::wstring> Listed(const CMainWindow& window) {
        std::vector<std::wstring> ids;
        for (const BrickTemplatePtr& t : window.GetWorkingList()) ids.push_back(t->GetId());
        return ids;
    }
    /// The window's modal result when a step ends the run; -1 when none does.
    int Run(const boost::intrusive_ptr<brio::gui::CWindow>& window,
            std::vector<std::function<void()>> steps) {
        bool ended = true;
        steps.push_back([&ended] { ended = false; });
        loop.steps = std::move(steps);
        const int result = opener->DoModal(window);
        return ended ? result : -1;
    }
    /// The light window run from the editor, its kind line chosen and kept.
    void ChooseLight(CMainWindow& window, int line) {
        loop.steps = {[&] {
            auto* light = dynamic_cast<brio::gui::CWindow*>(window.GetChildWindow().get());
            ASSERT_TRUE(light);
            dynamic_cast<brio::gui::CComboBoxWidget*>(light->GetWidget(L"light_type_combobox", false).get())
                ->SelectLine(line, true);
            light->OnChildAction(L"pressed", light->GetWidget(L"ok_button", false).get());
        }};
        window.ChangeLight();
    }

    brio::test::SteppedModalLoop loop;  // outlives the application, which shuts it down
    brio::core::CApplication app;
    boost::intrusive_ptr<brio::gui::CWindow> opener{new brio::gui::CWindow()};
    std::unique_ptr<brio::core::CSettings> templates, description;
};

TEST_F(MainWindowTest, ABoxTypedInWithoutEnterIsAskedAboutAtEscapeAndExit) {
    Add(Set(L"stone"), L"a");
    const auto window = Open();
    ASSERT_TRUE(window->GetEdited());
    std::vector<std::wstring> asked;
    int answer = 0;
    window->GetEditing().SetQuestionWindow([&](const std::wstring& id, const std::vector<std::wstring>& names) {
        for (const std::wstring& name : names) asked.push_back(id + L" " + name);
        return answer;
    });
    auto* width = Edit(*window, L"brick_template_width_edit");
    EXPECT_EQ(width->GetText(), L"50");
    const auto exit = [&] {
        window->OnChildAction(L"pressed", Child<brio::gui::CWidget>(*window, L"exit_button"));
    };
    // Back at the question: the editor stays, with the typed width in the edited copy.
    EXPECT_EQ(Run(window, {[&] {
                               window->SetChildFocused(width);
                               width->SetText(L"80");
                               EXPECT_TRUE(window->OnKeyDown(27, 0, 0, false));
                           },
                           [&] {
                               window->SetChildFocused(width);
                               width->SetText(L"90");
                               exit();
                           }}),
              -1);
    EXPECT_EQ(asked, (std::vector<std::wstring>{std::wstring(UnkeptWindowId) + L" a",
                                                std::wstring(UnkeptWindowId) + L" a"}));
    EXPECT_EQ(window->GetEdited()->GetShapeSize().x, 90.0f);
    EXPECT_EQ(window->GetEditing().GetSelected()->GetShapeSize().x, 50.0f);
    // Leaving the edits: the editor closes.
    answer = 1;
    EXPECT_EQ(Run(window, {[&] { exit(); }}), 0);
    EXPECT_EQ(window->GetEditing().GetSelected()->GetShapeSize().x, 50.0f);
}

TEST_F(MainWindowTest, AnEditNotKeptIsAskedAboutBeforeClosingAndKeysGoToAnOpenMessage) {
    Add(Set(L"stone"), L"a");
    const auto window = Open();
    std::vector<std::wstring> asked;
    int answer = 0;
    window->GetEditing().SetQuestionWindow(
        [&](const std::wstring& id, const std::vector<std::wstring>& names) {
            for (const std::wstring& name : names) asked.push_back(id + L" " + name);
            return answer;
        });
    auto* mass = Edit(*window, L"brick_template_mass_edit");
    window->SetChildFocused(mass);
    mass->SetText(L"5");
    window->OnKeyDown(13, 0, 0, false);
    ASSERT_EQ(window->GetEditing().UnkeptIds(), std::vector<std::wstring>{L"a"});
    // Back: neither Escape nor the exit button closes.
    EXPECT_EQ(
        Run(window,
            {[&] { window->OnKeyDown(27, 0, 0, false); },
             [&] { window->OnChildAction(L"pressed", Child<brio::gui::CWidget>(*window, L"exit_button")); }}),
        -1);
    EXPECT_EQ(asked, (std::vector<std::wstring>{std::wstring(UnkeptWindowId) + L" a",
                                                std::wstring(UnkeptWindowId) + L" a"}));
    answer = 1;
    EXPECT_EQ(Run(window, {[&] { window->OnKeyDown(27, 0, 0, false); }}), 0);
    // Kept, the template closes without a question.
    window->CommitTemplate();
    EXPECT_TRUE(window->GetEditing().UnkeptIds().empty());
    asked.clear();
    EXPECT_EQ(Run(window, {[&] { window->OnKeyDown(27, 0, 0, false); }}), 0);
    EXPECT_TRUE(asked.empty());
}

TEST_F(MainWindowTest, KeysOverAnOpenMessageAreTheMessages) {
    Add(Set(L"stone"), L"one", 1);  // its one hit point has its picture: Add shows a message
    const auto window = Open();
    auto& log = brio::test::LogService::Instance();
    log.Clear();
    bool keyed = false;
    loop.steps = {[&] {
        const auto message = window->GetChildWindow();
        ASSERT_TRUE(message);
        EXPECT_TRUE(dynamic_cast<COnKeyDownWindow*>(message.get())) << "it answers Enter and Escape";
        keyed = window->OnKeyDown(27, 0, 0, false);
        message->EndModal(0);
    }};
    window->AddImage();
    EXPECT_TRUE(keyed);
    EXPECT_FALSE(log.HasRecord(L"core", L"EndModal")) << "the editor did not take the key";
}

TEST_F(MainWindowTest, EnterAndTabCommitTheWidthAsTheyDoTheMass) {
    Add(Set(L"stone"), L"a");
    const auto window = Open();
    const struct {
        const wchar_t* box;
        int key;
        const wchar_t* typed;
        float width, mass;  // the edited copy's afterwards
    } cases[] = {
        {L"brick_template_width_edit", 13, L"80", 80, 1},
        {L"brick_template_width_edit", brio::platform::VK_TAB, L"70", 70, 1},
        {L"brick_template_mass_edit", 13, L"3", 70, 3},
        {L"brick_template_mass_edit", brio::platform::VK_TAB, L"4", 70, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(std::wstring(c.box) + L" " + c.typed));
        auto* box = Edit(*window, c.box);
        window->SetChildFocused(box);
        box->SetText(c.typed);
        window->OnKeyDown(c.key, 0, 0, false);
        EXPECT_EQ(window->GetEdited()->GetShapeSize().x, c.width);
        EXPECT_EQ(window->GetEdited()->GetMass(), c.mass);
        EXPECT_EQ(box->GetText(), c.typed);
        EXPECT_TRUE(box->IsFocused());
    }
    // The registered template sees none of it before a commit.
    EXPECT_EQ(window->GetEditing().GetSelected()->GetMass(), 1.0f);
    EXPECT_EQ(window->GetEditing().GetSelected()->GetShapeSize().x, 50.0f);
}

TEST_F(MainWindowTest, TheNumberBoxesTakeNumbersInTheirRangesAndRefuseTheOthersNamingTheRange) {
    Add(Set(L"stone"), L"a", 3, CBrickTemplate::FlagHardSide);
    const auto window = Open();
    CEditorBrickTemplate& t = *window->GetEdited();
    t.SetHpFromHardSide(1);
    window->FillForm();
    using Get = std::function<double(const CEditorBrickTemplate&)>;
    const Get mass = [](const auto& c) { return c.GetMass(); };
    const Get width = [](const auto& c) { return c.GetShapeSize().x; };
    const Get height = [](const auto& c) { return c.GetShapeSize().y; };
    const Get angle = [](const auto& c) { return AngleInDegrees(c.GetAngle()); };
    const Get maxHp = [](const auto& c) { return c.GetMaxHp(); };
    const Get score = [](const auto& c) { return c.GetScore(); };
    const Get restrainX = [](const auto& c) { return c.GetRestrainDirection().x; };
    const Get restrainY = [](const auto& c) { return c.GetRestrainDirection().y; };
    const Get hardSide = [](const auto& c) { return c.GetHpFromHardSide(); };
    const test::NumberBoxCase<Get> cases[] = {
        {L"brick_template_mass_edit", L"2.5", mass, 2.5, L"2.5", nullptr},
        {L"brick_template_mass_edit", L"-5", mass, 2.5, L"2.5", L"0 to 10000"},
        {L"brick_template_mass_edit", L"1e12", mass, 2.5, L"2.5", L"0 to 10000"},
        {L"brick_template_mass_edit", L"heavy", mass, 2.5, L"2.5", L"0 to 10000"},
        {L"brick_template_width_edit", L"80", width, 80, L"80", nullptr},
        {L"brick_template_width_edit", L"0", width, 80, L"80", L"1 to 10000"},
        {L"brick_template_width_edit", L"12abc", width, 80, L"80", L"1 to 10000"},
        {L"brick_template_height_edit", L"12.5", height, 12.5, L"12.5", nullptr},
        {L"brick_template_height_edit", L"-4", height, 12.5, L"12.5", L"1 to 10000"},
        {L"brick_template_angle_edit", L"90", angle, 90, L"90", nullptr},
        {L"brick_template_angle_edit", L"720", angle, 90, L"90", L"-360 to 360"},
        {L"brick_template_max_hp_edit", L"5", maxHp, 5, L"5", nullptr},
        {L"brick_template_max_hp_edit", L"99999", maxHp, 5, L"5", L"1 to 1000"},
        {L"brick_template_max_hp_edit", L"0", maxHp, 5, L"5", L"1 to 1000"},
        {L"brick_template_max_hp_edit", L"2.5", maxHp, 5, L"5", L"1 to 1000"},
        {L"brick_template_destroy_score_edit", L"12", score, 12, L"12", nullptr},
        {L"brick_template_destroy_score_edit", L"-99999", score, 12, L"12", L"0 to 1000000"},
        {L"brick_template_restrain_direction_x_edit", L"1e39", restrainX, 0, L"0", L"-10000 to 10000"},
        {L"brick_template_restrain_direction_y_edit", L"-0.5", restrainY, -0.5, L"-0.5", nullptr},
        {L"brick_template_hp_from_hard_side_edit", L"-3", hardSide, 1, L"1", L"1 to 1000"},
        {L"brick_template_hp_from_hard_side_edit", L"2", hardSide, 2, L"2", nullptr},
        {L"brick_template_mass_edit", L"2.5", mass, 2.5, L"2.5", nullptr},  // as it was: no refusal
    };
    std::vector<std::wstring> named;
    loop.steps = {test::NoteRefusal(*window, named)};
    for (const auto& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(std::wstring(c.box) + L" " + c.typed));
        named.clear();
        auto* edit = Edit(*window, c.box);
        ASSERT_TRUE(edit);
        edit->SetText(c.typed);
        window->OnChildAction(L"lost_focus", edit);
        EXPECT_NEAR(c.get(t), c.kept, 1e-4);
        EXPECT_EQ(edit->GetText(), c.shown);
        EXPECT_EQ(named, test::Refusals(c.refusal));
    }
    // Enter goes the same way.
    auto* scoreEdit = Edit(*window, L"brick_template_destroy_score_edit");
    window->SetChildFocused(scoreEdit);
    scoreEdit->SetText(L"1e7");
    named.clear();
    window->OnKeyDown(13, 0, 0, false);
    EXPECT_EQ(t.GetScore(), 12);
    EXPECT_EQ(named, std::vector<std::wstring>{L"0 to 1000000"});
}

TEST_F(MainWindowTest, EveryShippedTemplatesPictureIsDrawnInsideItsCell) {
    // The shipped templates, the pictures they name and the table's cell size.
    const std::filesystem::path properties = std::filesystem::path(TARN_CONTENT_DIR) / "properties";
    ASSERT_TRUE(CBrickTemplateSets::Instance().LoadFile((properties / "settings.xml").wstring(),
                                                        L"TarnSettings", false));
    brio::core::CSettings shipped;
    ASSERT_TRUE(shipped.LoadXml((properties / "resources.xml").wstring()));
    std::set<std::wstring> named;
    for (const GameSetting& set : CBrickTemplateSets::Instance().GetSettings())
        for (const auto& [id, t] : set.templates)
            for (const auto& [hp, image] : t->GetImages()) named.insert(image.GetImageId());
    std::string list = R"(<?xml version="1.0"?><R>)";
    // The resource list's files are read from the working folder.
    std::function<void(const brio::core::CSettingsGroup&)> collect =
        [&](const brio::core::CSettingsGroup& group) {
            for (const brio::core::CSettingsGroup::Ptr& child : group.GetChildren()) {
                std::string file = brio::misc::WideToUtf8(child->GetValue(L"file"));
                std::replace(file.begin(), file.end(), '\\', '/');
                if (child->GetId() == L"image" && named.count(child->GetValue(L"id")))
                    list +=
                        "<image id=\"" + brio::misc::WideToUtf8(child->GetValue(L"id")) + "\" file=\"" +
                        std::filesystem::relative(std::filesystem::path(TARN_CONTENT_DIR) / file).string() +
                        "\"/>";
                collect(*child);
            }
        };
    collect(shipped.GetFirstChild());
    list += "</R>";
    brio::core::CSettings resourceList;
    ASSERT_TRUE(resourceList.ParseXml(list.data(), list.size()));
    resources->LoadResources(resourceList);
    // The templates' pictures take their textures when the templates are read.
    CBrickTemplateSets::Instance().Clear();
    ASSERT_TRUE(CBrickTemplateSets::Instance().LoadFile((properties / "settings.xml").wstring(),
                                                        L"TarnSettings", false));
    brio::core::CSettings gui;
    ASSERT_TRUE(gui.LoadXml((properties / "gui.xml").wstring()));
    const brio::core::CSettingsGroup* table =
        gui.GetFirstChild().GetChildByAttributeRef(L"fixed_table_widget", L"id", L"brick_list", true);
    ASSERT_NE(table, nullptr);
    std::string window = Window;
    const std::string cells = "cell_size_x=\"20\" cell_size_y=\"20\"";
    window.replace(window.find(cells), cells.size(),
                   "cell_size_x=\"" + brio::misc::WideToUtf8(table->GetValue(L"cell_size_x")) +
                       "\" cell_size_y=\"" + brio::misc::WideToUtf8(table->GetValue(L"cell_size_y")) + "\"");
    description = Parse(window);

    const auto editor = Open();
    const auto* cellTable = Child<CFixedTableWidget>(*editor, L"brick_list");
    ASSERT_TRUE(cellTable);
    const Vector<float> cell = cellTable->GetCellSize();
    EXPECT_EQ(editor->GetWorkingList().size(), 31u);
    int drawn = 0;
    for (int row = 0; row < cellTable->GetSizeInCells().y; ++row)
        for (int column = 0; column < cellTable->GetSizeInCells().x; ++column) {
            const brio::gui::CWidget* content = cellTable->GetCell(row, column);
            if (!content || content->GetChildren().empty()) continue;
            const auto& picture =
                dynamic_cast<const CBrickTemplateRendererWidget&>(*content->GetChildren().front());
            const CBrickTemplateRenderer& renderer = *picture.GetRenderer();
            const CBrickTemplate::Image* image = renderer.GetImage();
            ASSERT_TRUE(image && image->GetImage().GetTexture())
                << brio::misc::WideToUtf8(image->GetImageId());
            SCOPED_TRACE(brio::misc::WideToUtf8(renderer.GetTemplate()->GetId()));
            // The picture's texture as its renderer places it about the widget's centre, then as the
            // cell-sized widget is scaled about its corner and moved.
            const Vector<int> size = image->GetImage().GetTextureSize();
            const brio::misc::Poly<4> widget = picture.GetPoly();
            const float scale = (widget.Point(2).x - widget.Point(0).x) / cell.x;
            for (const Vector<float> corner : {Vector<float>(0, 0), Vector<float>(size.x, size.y)}) {
                const Vector<float> at =
                    corner * renderer.GetImagePlacement() + Vector<float>(cell.x / 2, cell.y / 2);
                const Vector<float> inCell = widget.Point(0) + Vector<float>(at.x * scale, at.y * scale);
                EXPECT_GE(inCell.x, 3.0f - 0.01f);
                EXPECT_GE(inCell.y, 3.0f - 0.01f);
                EXPECT_LE(inCell.x, cell.x - 3.0f + 0.01f);
                EXPECT_LE(inCell.y, cell.y - 3.0f + 0.01f);
            }
            ++drawn;
        }
    EXPECT_EQ(drawn, 31);
}

TEST_F(MainWindowTest, TheMarkerDragsTheLightClampedToThePreviewButNotACirclingOne) {
    const auto window = Open();
    EXPECT_FALSE(window->GetLight());
    window->DoUpdate();
    const auto& marker = window->GetLightMarker();
    EXPECT_EQ(marker->GetSize(), Vector<float>(8, 6));
    EXPECT_TRUE(marker->GetFlags() & brio::gui::FlagHidden);

    ChooseLight(*window, 2);
    ASSERT_TRUE(window->GetLight());
    EXPECT_EQ(window->GetLightKind(), 2);
    window->DoUpdate();
    EXPECT_FALSE(marker->GetFlags() & brio::gui::FlagHidden);
    const Vector<float> at = marker->GetOffset();
    EXPECT_EQ(at, Vector<float>(20 + 20 - 4, 10 + 10 - 3));  // a quarter into the preview
    EXPECT_TRUE(window->OnMouseDown({static_cast<int>(at.x) + 7, static_cast<int>(at.y) + 5},
                                    brio::gui::CBaseWidget::LeftButton, 0, false));
    EXPECT_TRUE(window->IsDragging());
    window->OnMouseMove({50, 30}, 0, false);
    EXPECT_EQ(window->GetLight()->GetPos(), Vector<float>(30, 20));
    EXPECT_EQ(marker->GetOffset(), Vector<float>(20 + 30 - 4, 10 + 20 - 3));
    window->OnMouseMove({500, -40}, 0, false);
    EXPECT_EQ(window->GetLight()->GetPos(), Vector<float>(80, 0));
    window->OnMouseUp({500, -40}, brio::gui::CBaseWidget::LeftButton, 0, false);
    EXPECT_FALSE(window->IsDragging());
    window->OnMouseMove({30, 30}, 0, false);
    EXPECT_EQ(window->GetLight()->GetPos(), Vector<float>(80, 0));

    ChooseLight(*window, 1);
    EXPECT_EQ(window->GetLightKind(), 1);
    window->DoUpdate();
    const Vector<float> circling = window->GetLight()->GetPos() - Vector<float>(40, 20);
    EXPECT_NEAR(std::hypot(circling.x, circling.y), 75.0f, 0.01f);
    const Vector<float> now = marker->GetOffset();
    window->OnMouseDown({static_cast<int>(now.x) + 1, static_cast<int>(now.y) + 1},
                        brio::gui::CBaseWidget::LeftButton, 0, false);
    EXPECT_FALSE(window->IsDragging());
}

TEST_F(MainWindowTest, WithoutASetTheTableIsEmptyAndTheFormHidden) {
    const auto window = Open();
    auto* table = Child<CFixedTableWidget>(*window, L"brick_list");
    EXPECT_EQ(table->GetSelectedCell(), Vector<int>(-1, -1));
    EXPECT_TRUE(window->GetWorkingList().empty());
    EXPECT_FALSE(window->GetEdited());
    EXPECT_TRUE(Edit(*window, L"brick_template_mass_edit")->GetFlags() & brio::gui::FlagHidden);
    EXPECT_FALSE(Child<brio::gui::CWidget>(*window, L"exit_button")->GetFlags() & brio::gui::FlagHidden);
    window->NewTemplate();  // no set "planets": nothing is made
    EXPECT_TRUE(window->GetWorkingList().empty());
    EXPECT_FALSE(window->GetEdited());
}

TEST_F(MainWindowTest, TheFiltersPassTemplatesBySetShapeFlagsAndHitPoints) {
    GameSetting& stone = Set(L"stone");
    for (int hp : {1, 2, 3, 4, 5, 7}) Add(stone, (L"hp" + std::to_wstring(hp)).c_str(), hp);
    Add(stone, L"immortal", 2, CBrickTemplate::FlagImmortal | CBrickTemplate::FlagNotNeedToWin);
    Add(stone, L"tri", 1)->SetShape(CBrickTemplate::ShapeTriangle);
    Add(Set(L"glass"), L"glass", 1);
    const auto window = Open();
    EXPECT_EQ(window->GetWorkingList().size(), 9u);
    EXPECT_EQ(Child<CFixedTableWidget>(*window, L"brick_list")->GetSizeInCells(), Vector<int>(3, 3));

    const struct {
        int set, shape, flags, hp;
        std::vector<std::wstring> listed;
    } cases[] = {
        {0, 0, 0, 4, {L"hp4", L"hp5", L"hp7"}},  // above 3, and those of 4
        {0, 0, 0, 5, {L"hp5", L"immortal"}},     // the immortal ones, and those of 5
        {0, 0, 0, 2, {L"hp2", L"immortal"}},
        {0, 0, 3, 0, {L"immortal"}},  // flag bit 4
        {0, 0, 1, 0, {L"immortal"}},  // flag bit 1
        {0, 2, 0, 0, {L"tri"}},
        {0, 1, 0, 1, {L"hp1", L"glass"}},
        {2, 0, 0, 0, {L"glass"}},
        {1, 0, 0, 3, {L"hp3"}},
    };
    for (const auto& c : cases) {
        Combo(*window, L"setting_combobox")->SelectLine(c.set, true);
        Combo(*window, L"shape_combobox")->SelectLine(c.shape, true);
        Combo(*window, L"flags_combobox")->SelectLine(c.flags, true);
        Combo(*window, L"hit_points_combobox")->SelectLine(c.hp, true);
        EXPECT_EQ(Listed(*window), c.listed) << c.set << " " << c.shape << " " << c.flags << " " << c.hp;
        auto* table = Child<CFixedTableWidget>(*window, L"brick_list");
        EXPECT_EQ(table->GetHintOfCell(0, 0), c.listed.front());
        EXPECT_EQ(table->GetSelectedCell(), Vector<int>(0, 0));
        EXPECT_EQ(window->GetEditing().GetSelected()->GetId(), c.listed.front());
    }
}

TEST_F(MainWindowTest, TheFormFallsBackToTheFirstSetAndKeepsNamesItsListsLack) {
    Set(L"stone");
    GameSetting& glass = Set(L"glass");
    const BrickTemplatePtr lost = Add(glass, L"lost", 3, 0, L"nowhere");
    lost->SetSound(L"bang");
    lost->SetFeedBack(L"wobble");
    Add(glass, L"metal")->SetSound(L"clank");
    const auto window = Open();
    auto* sounds = Combo(*window, L"brick_template_stroke_sound_combobox");
    ASSERT_EQ(sounds->EnumLines(), 4u);
    EXPECT_EQ(sounds->GetLine(1), L"hit");
    EXPECT_EQ(sounds->GetLine(2), L"clank");
    EXPECT_EQ(sounds->GetLine(3), L"thud");
    EXPECT_EQ(Combo(*window, L"setting_combobox")->EnumLines(), 3u);
    // Every filter shows its first line from the start.
    for (const wchar_t* filter :
         {L"setting_combobox", L"shape_combobox", L"flags_combobox", L"hit_points_combobox"})
        EXPECT_EQ(Combo(*window, filter)->GetCaption()->GetText(), L"all") << brio::misc::WideToUtf8(filter);

    ASSERT_EQ(window->GetEditing().GetSelected(), lost);
    EXPECT_EQ(window->GetEdited()->GetSetting(), L"stone");
    EXPECT_EQ(Combo(*window, L"brick_template_setting_combobox")->GetCaption()->GetText(), L"stone");
    EXPECT_EQ(Combo(*window, L"brick_template_setting_combobox")->EnumLines(), 2u);
    EXPECT_EQ(window->GetEdited()->GetSound(), L"bang");
    EXPECT_EQ(window->GetEdited()->GetFeedBack(), L"wobble");
    EXPECT_EQ(sounds->GetSelectedLine(), 0);
    EXPECT_EQ(Edit(*window, L"brick_template_id_edit")->GetText(), L"lost");
    EXPECT_EQ(lost->GetSetting(), L"nowhere");  // only the copy

    Child<CFixedTableWidget>(*window, L"brick_list")->SetSelectedCell(0, 1, true);
    EXPECT_EQ(window->GetEdited()->GetId(), L"metal");
    EXPECT_EQ(sounds->GetSelectedLine(), 2);
    sounds->SelectLine(0, true);  // the author's choice of none clears it
    EXPECT_EQ(window->GetEdited()->GetSound(), L"");
}

TEST_F(MainWindowTest, ABoxTypedInCountsBeforeAButtonActsAndItsRefusalStopsTheButton) {
    const wchar_t* const idBox = L"brick_template_id_edit";
    const wchar_t* const massBox = L"brick_template_mass_edit";
    const struct {
        const char* what;
        const wchar_t* box;  // typed in and left focused, then the picture deleted by its button
        const wchar_t* typed;
        const wchar_t* message;
        const wchar_t* id;
        std::size_t pictures;
        float mass;
    } cases[] = {
        {"nothing typed: the new top picture names it", nullptr, L"", nullptr, L"blue", 1, 1.0f},
        {"an id typed stays", idBox, L"glass_free", nullptr, L"glass_free", 1, 1.0f},
        {"a mass typed counts", massBox, L"5", nullptr, L"blue", 1, 5.0f},
        {"a refused mass stops the button", massBox, L"-5", L"dialog_number_out_of_range", L"a", 2, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBrickTemplateSets::Instance().Clear();
        Add(Set(L"stone"), L"a")->SetHpImage(2, CBrickTemplate::Image(L"red"));
        const auto window = Open();
        ASSERT_TRUE(window->GetEdited());
        if (c.box) {
            window->SetChildFocused(Edit(*window, c.box));
            Edit(*window, c.box)->SetText(c.typed);
        }
        std::vector<std::wstring> messages;
        loop.steps = {[&] {
            messages.push_back(window->GetChildWindow()->GetId());
            window->GetChildWindow()->EndModal(0);
        }};
        window->OnChildAction(L"pressed",
                              Child<brio::gui::CWidget>(*window, L"brick_template_delete_image_button"));
        EXPECT_EQ(messages, c.message ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{});
        EXPECT_EQ(window->GetEdited()->GetId(), c.id);
        EXPECT_EQ(Edit(*window, idBox)->GetText(), c.id);
        EXPECT_EQ(window->GetEdited()->GetImages().size(), c.pictures);
        EXPECT_EQ(window->GetEdited()->GetMass(), c.mass);
    }
}

TEST_F(MainWindowTest, NewCommitAndDeleteKeepTheTableOnTheEditedTemplate) {
    GameSetting& stone = Set(L"stone");
    GameSetting& glass = Set(L"glass");
    Add(stone, L"a");
    const auto window = Open();
    window->NewTemplate();
    const std::wstring id = L"brick_template_0000";
    ASSERT_TRUE(stone.templates.count(id));
    ASSERT_TRUE(window->GetEdited());
    EXPECT_EQ(window->GetEdited()->GetId(), id);
    EXPECT_EQ(Edit(*window, L"brick_template_id_edit")->GetText(), id);
    EXPECT_FALSE(Edit(*window, L"brick_template_mass_edit")->GetFlags() & brio::gui::FlagHidden);
    auto* table = Child<CFixedTableWidget>(*window, L"brick_list");
    EXPECT_EQ(table->GetHintOfCell(0, 1), id);
    EXPECT_EQ(table->GetSelectedCell(), Vector<int>(1, 0));

    // Moved to another set: a new object takes the old one's place in the list.
    Combo(*window, L"brick_template_setting_combobox")->SelectLine(1, true);
    EXPECT_EQ(window->GetEdited()->GetSetting(), L"glass");
    window->CommitTemplate();
    EXPECT_FALSE(stone.templates.count(id));
    ASSERT_TRUE(glass.templates.count(id));
    EXPECT_EQ(window->GetWorkingList()[1], glass.templates[id]);
    CEditorBrickTemplate* edited = window->GetEdited();
    table->SetSelectedCell(0, 1, true);  // the same template again: the copy and form stay
    EXPECT_EQ(window->GetEdited(), edited);
    Edit(*window, L"brick_template_max_hp_edit")->SetText(L"6");
    window->OnKeyDown(13, 0, 0, false);  // not focused: nothing
    EXPECT_EQ(edited->GetMaxHp(), 3);
    window->OnChildAction(L"lost_focus", Edit(*window, L"brick_template_max_hp_edit"));
    window->CommitTemplate();
    EXPECT_EQ(glass.templates[id]->GetMaxHp(), 6);

    window->DeleteTemplate();
    EXPECT_FALSE(glass.templates.count(id));
    EXPECT_EQ(Listed(*window), std::vector<std::wstring>{L"a"});
    EXPECT_EQ(table->GetSelectedCell(), Vector<int>(0, 0));
    ASSERT_TRUE(window->GetEdited());
    EXPECT_EQ(window->GetEdited()->GetId(), L"a");
}

TEST_F(MainWindowTest, AddStaysAndSaysWhyWhenEveryHitPointHasAPicture) {
    GameSetting& stone = Set(L"stone");
    Add(stone, L"one", 1);  // its one hit point has its picture
    const auto window = Open();
    EXPECT_FALSE(window->GetWidget(L"brick_template_add_image_button", true)->GetFlags() &
                 brio::gui::FlagHidden);
    std::wstring opened;
    loop.steps = {[&] {
        ASSERT_TRUE(window->GetChildWindow());
        opened = window->GetChildWindow()->GetId();
        window->GetChildWindow()->EndModal(0);
    }};
    window->AddImage();
    EXPECT_EQ(opened, L"brick_template_images_full_window");
    EXPECT_EQ(window->GetEdited()->GetImages().size(), 1u);
}

TEST_F(MainWindowTest, EveryCommitCallsTheOpenersCallForChangedTemplates) {
    const BrickTemplatePtr t = Add(Set(L"stone"), L"a");
    int calls = 0;
    boost::intrusive_ptr<CMainWindow> window(new CMainWindow([&calls] { ++calls; }));
    window->Load(description->GetFirstChild(), templates->GetFirstChild());
    EXPECT_EQ(calls, 0) << "loading changes no template";
    window->GetEdited()->AddHpImage(CBrickTemplate::Image(L"navy"), 3);
    window->CommitTemplate();
    EXPECT_EQ(window->GetEditing().GetSelected(), t);
    EXPECT_EQ(calls, 1);
}

TEST_F(MainWindowTest, ItsLightAndEffectsWindowsLeftWhileTheyRunActOnNothingOnceTheEditorIsGone) {
    struct Case {
        const char* window;
        void (CMainWindow::*open)();
        const wchar_t* cancel;
    };
    for (const Case& c : {Case{"light", &CMainWindow::ChangeLight, L"cancel_button"},
                          Case{"effects", &CMainWindow::ChangeEffects, L"cancel"}}) {
        CBrickTemplateSets::Instance().Clear();
        Add(Set(L"stone"), L"a");
        boost::intrusive_ptr<CMainWindow> window = Open();
        ASSERT_TRUE(window->GetEdited()) << c.window;
        brio::gui::CBaseWindow::WindowPtr kept;
        loop.steps = {[&] {
            kept = window->GetChildWindow();
            window->AddChildWindow(new brio::gui::CWindow());  // replaced while it runs
        }};
        ((*window).*c.open)();
        ASSERT_TRUE(kept) << c.window;
        EXPECT_TRUE(kept->IsClosed()) << c.window;
        window.reset();  // the editor window goes with what the kept window edited
        // Opened again either way, Cancel and Escape reach nothing.
        opener->AddChildWindow(kept);
        const brio::gui::CBaseWidget::WidgetPtr cancel = kept->GetWidget(c.cancel, true);
        ASSERT_TRUE(cancel) << c.window;
        kept->OnChildAction(L"pressed", cancel.get());
        kept->OnKeyDown(27, 0, 0, false);
        opener->RemoveChildWindow();
        loop.steps = {[&] { kept->OnChildAction(L"pressed", cancel.get()); }};
        EXPECT_EQ(opener->DoModal(kept), 0) << c.window;
        EXPECT_EQ(loop.loops, 1) << c.window << ": no second run";
        loop.loops = 0;
    }
}

TEST_F(MainWindowTest, TheGameDescriptionsHoldEveryWidgetTheWindowsLookUp) {
    brio::core::CSettings content;
    ASSERT_TRUE(content.LoadXml((std::filesystem::path(TARN_CONTENT_DIR) / "properties/gui.xml").wstring()));
    const brio::core::CSettingsGroup& gui = content.GetChild(L"GUI");
    auto load = [&](brio::gui::CWindow& window, const wchar_t* id) {
        const brio::core::CSettingsGroup* found = gui.GetChildByAttributeRef(L"window", L"id", id, true);
        ASSERT_NE(found, nullptr) << brio::misc::WideToUtf8(id);
        window.Load(*found, content.GetChild(L"GUITemplates"));
    };
    auto& log = brio::test::LogService::Instance();
    log.Clear();
    Add(Set(L"stone"), L"a");
    boost::intrusive_ptr<CMainWindow> window(new CMainWindow());
    load(*window, MainWindowId);
    ASSERT_TRUE(window->GetEdited());
    boost::intrusive_ptr<CImageChangeWindow> image(new CImageChangeWindow(window->GetEdited()));
    load(*image, L"brick_template_editor_image_change_window");
    boost::intrusive_ptr<CPointLight> light;
    std::vector<const CLight*> lights;
    int kind = 0;
    boost::intrusive_ptr<CLightWindow> lightWindow(new CLightWindow(light, lights, kind, nullptr, nullptr));
    load(*lightWindow, L"brick_template_editor_light_window");
    boost::intrusive_ptr<CEffectsChangeWindow> effects(new CEffectsChangeWindow(*window->GetEdited()));
    load(*effects, L"brick_template_editor_effects_change_window");
    EXPECT_TRUE(log.FindRecords(L"lua", L"Cannot found widget").empty());
    for (const wchar_t* message : {DeleteRefusedWindowId, RenameRefusedWindowId}) {
        const brio::core::CSettingsGroup* found = gui.GetChildByAttributeRef(L"window", L"id", message, true);
        ASSERT_NE(found, nullptr) << brio::misc::WideToUtf8(message);
        EXPECT_EQ(found->GetValue(L"lua_table"), L"le_message");
    }
}

}  // namespace
}  // namespace tarn::be

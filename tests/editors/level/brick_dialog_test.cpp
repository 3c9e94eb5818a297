// The brick property dialog over two bricks of a small level, run modally with synthetic keys and
// clicks: its fields, flag boxes and physical state, the script window, the bonus window and Cancel.
#include "editors/level/brick_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editors/brick/bonus_change_window.h"
#include "editors/level/brick_control.h"
#include "editors/level/layer.h"
#include "editors/level/node_types.h"
#include "editors/level/script_windows.h"
#include "engine/core/settings.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "engine/gui/tree_widget.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "modal_dialog_fixture.h"
#include "platform/message_box.h"
#include "support/log_service.h"
#include "tests/editors/brick/bonus_change_window_description.h"

namespace tarn::le {
namespace {

using brio::gui::CCheckboxWidget;
using brio::gui::CEditWidget;
using brio::platform::VK_ESCAPE;
using brio::platform::VK_RETURN;
using Step = std::function<void()>;

std::string Edits(std::initializer_list<const char*> ids) {
    std::string xml;
    for (const char* id : ids)
        xml +=
            std::string("<edit_widget id=\"") + id + "\" edit_template=\"edit\" width=\"60\" height=\"12\"/>";
    return xml;
}

std::string Windows() {
    std::string brick =
        "<window id=\"dialog_brick_edit\" width=\"400\" height=\"400\">" +
        Edits({"edit_id", "edit_x", "edit_y", "edit_alpha", "edit_red", "edit_green", "edit_blue",
               "edit_width", "edit_height", "edit_angle", "edit_mass", "edit_hp", "edit_score",
               "edit_restrain_dir_x", "edit_restrain_dir_y", "edit_brick_group", "edit_light_k"});
    for (const char* slider : {"slider_alpha", "slider_red", "slider_green", "slider_blue", "slider_light_k"})
        brick += std::string("<slider_widget id=\"") + slider + "\" width=\"60\" height=\"8\"/>";
    int y = 100;
    for (const char* flag :
         {"flag_not_need_to_win", "flag_immortal", "flag_not_physical_object", "flag_ignore_other_bricks"}) {
        brick += std::string("<checkbox_widget id=\"") + flag + "\" x=\"200\" y=\"" + std::to_string(y) +
                 "\" width=\"20\" height=\"20\"/>";
        y += 30;
    }
    brick += R"(<combobox_widget id="combo_paths" combobox_template="combo" width="60" height="10"/>
        <checkbox_widget id="check_snap"/>
        <combobox_widget id="physical_state" combobox_template="combo" width="60" height="10">
          <line text="dynamic"/><line text="no movement"/><line text="no rotation"/><line text="restrained"/>
          <line text="static"/></combobox_widget>
        <combobox_widget id="filter_setting" combobox_template="combo" width="60" height="10"><line text="all"/>
          </combobox_widget>
        <combobox_widget id="filter_shape" combobox_template="combo" width="60" height="10"><line text="all"/>
          <line text="rectangle"/><line text="triangle"/><line text="circle"/></combobox_widget>
        <combobox_widget id="filter_hp" combobox_template="combo" width="60" height="10"><line text="all"/>
          <line text="1"/><line text="2"/><line text="3+"/><line text="immortal"/></combobox_widget>
        <combobox_widget id="filter_flag" combobox_template="combo" width="60" height="10"><line text="all"/>
          </combobox_widget>
        <fixed_table_widget id="brick_templates_list" cell_size_x="16" cell_size_y="16" size_in_imagebox_x="2"
          size_in_imagebox_y="0" visible_height="3"/>
        <button_widget id="bonus_button" x="10" y="300" width="40" height="20"/>
        <button_widget id="change_effect" x="60" y="300" width="40" height="20"/>
        <button_widget id="scripts" x="110" y="300" width="40" height="20"/>
        <button_widget id="ok" x="10" y="370" width="40" height="20"/>
        <button_widget id="cancel" x="60" y="370" width="40" height="20"/>
      </window>)";
    std::string script = R"(<window id="brick_script_window" width="300" height="300">)";
    for (int i = 0; i < 3; ++i)
        script += "<edit_widget id=\"script_" + std::to_string(i) +
                  "\" edit_template=\"edit\" multiline=\"true\" y=\"" + std::to_string(10 + 60 * i) +
                  "\" width=\"200\" height=\"40\"/>";
    script += R"(<button_widget id="ok" x="10" y="270" width="40" height="20"/>
        <button_widget id="cancel" x="60" y="270" width="40" height="20"/></window>)";
    return "<GUI>" + brick + script + be::test::BonusChangeWindowDescription + R"(
        <window id="dialog_incorrect_characters" width="100" height="50"/>
        <window id="dialog_number_out_of_range" width="100" height="50"/>
      </GUI>)";
}

class BrickDialogTest : public test::LayersDialogTest {
protected:
    void SetUp() override {
        LayersDialogTest::SetUp();
        LoadAppSettings(Windows());
        LoadFieldTemplates();
        LoadAppSettings(R"(<Bonuses><bonus id="a" bonus_name="Alpha" chance="7"/><bonus id="b"/></Bonuses>)");
        LoadAppSettings(R"(<AllPossibleEffect><Bonuses><Bonus id="a" chance="5"/><Bonus id="b" chance="10"/>
            </Bonuses></AllPossibleEffect>)");
        AddLayer();
        Brick a;
        a.Id = L"a";
        a.Mass = 1;
        a.Flags = FlagImmortal;
        a.Scripts = {"hit()", "ball()", "destroy_a()"};
        a.Bonuses = {{L"a", 10.0f}, {L"b", 20.0f}};
        Brick b = a;
        b.Id = L"b";
        b.Mass = 2;
        b.Flags = 0;
        b.Scripts[2] = "destroy_b()";
        b.Bonuses = {{L"a", 10.0f}};
        m_Bricks = {Add(a), Add(b)};
        m_Before = {m_Bricks[0]->GetData(), m_Bricks[1]->GetData()};
    }

    CBrickControl* Add(const Brick& record) {
        return LayersDialogTest::Add<CBrickControl>(record, TreeNodeBrick);
    }
    int Run(std::vector<Step> steps) {
        m_Dialog = new CDialogBrickEdit(nullptr, m_Bricks, &m_Layers, m_Paths);
        return RunSteps(
            [&] {
                LoadObjectDialog(*m_Dialog, L"dialog_brick_edit");
                m_Dialog->SetFilters(0, 0, 0);  // as the main window's
                return RunObjectDialog(*m_Dialog, *m_Opener);
            },
            std::move(steps));
    }
    template <class Widget>
    Widget& In(const wchar_t* id) const {
        return dynamic_cast<Widget&>(*Top()->GetWidget(id, true));
    }
    /// Focus in the field of the running window, the text typed, the focus taken away.
    void Enter(const wchar_t* id, const std::wstring& text) {
        auto& edit = In<CEditWidget>(id);
        Top()->SetChildFocused(&edit);
        edit.SetText(L"");
        Type(text);
        Top()->SetChildFocused(nullptr);
    }
    const Brick& Data(int i) const { return m_Bricks[i]->GetData(); }

    std::vector<CBrickControl*> m_Bricks;
    std::vector<Brick> m_Before;
    boost::intrusive_ptr<CDialogBrickEdit> m_Dialog;
};

TEST_F(BrickDialogTest, TheScriptWindowWritesEveryTextButTheDifferentOnes) {
    std::vector<std::wstring> shown;
    std::wstring top;
    std::vector<std::wstring> boxes;
    const auto previous =
        brio::platform::SetMessageBoxHandler([&boxes](const std::wstring& title, const std::wstring& text) {
            boxes.push_back(title + L": " + text);
        });
    EXPECT_EQ(Run({[&] { Press(L"scripts"); },
                   [&] {
                       for (const wchar_t* id : {L"script_0", L"script_1", L"script_2"})
                           shown.push_back(In<CEditWidget>(id).GetText());
                       auto& edit = In<CEditWidget>(L"script_0");
                       Top()->SetChildFocused(&edit);
                       Type(L"a");
                       Key(VK_RETURN);  // a line break, the window stays
                       top = Top()->GetId();
                       Press(L"ok");
                   },
                   [&] { Press(L"ok"); }}),
              1);
    brio::platform::SetMessageBoxHandler(previous);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"hit()", L"ball()", L"<different scripts>"}));
    EXPECT_EQ(top, L"brick_script_window");
    // The changed text is checked (the others are not) and kept all the same.
    EXPECT_EQ(
        boxes,
        (std::vector<std::wstring>{
            L"Script error: On Brick Collision of bricks \"a\", \"b\", line 2: '=' expected near 'hit'"}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Data(i).Scripts[0], "a\nhit()");
        EXPECT_EQ(Data(i).Scripts[1], "ball()");
        EXPECT_EQ(Data(i).Scripts[2], m_Before[i].Scripts[2]);  // each its own
    }
}

TEST_F(BrickDialogTest, CancelAndEscapeInTheScriptWindowChangeNothing) {
    auto typeInto = [this] {
        auto& edit = In<CEditWidget>(L"script_1");
        Top()->SetChildFocused(&edit);
        Type(L"abc");
    };
    EXPECT_EQ(Run({[&] { Press(L"scripts"); }, [&] { typeInto(), Press(L"cancel"); },
                   [&] { Press(L"scripts"); }, [&] { typeInto(), Key(VK_ESCAPE); }, [&] { Press(L"ok"); }}),
              1);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Data(i).Scripts, m_Before[i].Scripts);
}

TEST_F(BrickDialogTest, LongScriptsAndBytesOutsideTheCodePageComeBackWhole) {
    const std::string longText(100000, 'b');
    const std::string invalid = "x = '\xff\xfe'";  // no UTF-8
    m_Bricks[0]->SetScript(0, longText);
    m_Bricks[1]->SetScript(0, longText);
    m_Bricks[0]->SetScript(1, invalid);
    m_Bricks[1]->SetScript(1, invalid);
    EXPECT_EQ(Run({[&] { Press(L"scripts"); }, [&] { Press(L"ok"); }, [&] { Press(L"scripts"); },
                   [&] {
                       auto& edit = In<CEditWidget>(L"script_0");
                       Top()->SetChildFocused(&edit);
                       Type(L"a");
                       Press(L"ok");
                   },
                   [&] { Press(L"ok"); }}),
              1);
    EXPECT_EQ(Data(0).Scripts[0], "a" + longText);
    EXPECT_EQ(Data(1).Scripts[1], invalid);
}

TEST_F(BrickDialogTest, FieldsTakeWholeNumbersAndShowTheCommonValue) {
    struct Case {
        const wchar_t* field;
        const wchar_t* typed;
        const wchar_t* shown;
        std::function<bool(const Brick&)> holds;
        bool refused = false;  // out of the box's range: the range window says so
    };
    const Case cases[] = {
        {L"edit_mass", L"abc", L"", [](const Brick& b) { return b.Mass == 1 || b.Mass == 2; }, true},
        {L"edit_mass", L"3 ", L"", [](const Brick& b) { return b.Mass != 3; }, true},
        {L"edit_mass", L"", L"", [](const Brick& b) { return b.Mass == 1 || b.Mass == 2; }},  // none typed
        {L"edit_mass", L"3", L"3", [](const Brick& b) { return b.Mass == 3; }},
        {L"edit_mass", L"-5", L"3", [](const Brick& b) { return b.Mass == 3; }, true},
        {L"edit_mass", L"1e12", L"3", [](const Brick& b) { return b.Mass == 3; }, true},
        {L"edit_score", L"-5", L"0", [](const Brick& b) { return b.Score == 0; }, true},
        {L"edit_score", L"-99999", L"0", [](const Brick& b) { return b.Score == 0; }, true},
        {L"edit_score", L"12", L"12", [](const Brick& b) { return b.Score == 12; }},
        {L"edit_hp", L"2.5", L"1", [](const Brick& b) { return b.Hp == 1; }, true},
        {L"edit_hp", L"0", L"1", [](const Brick& b) { return b.Hp == 1; }, true},
        {L"edit_hp", L"7", L"7", [](const Brick& b) { return b.Hp == 7; }},  // no template: as typed
        {L"edit_light_k", L"1.5", L"1", [](const Brick& b) { return b.LightK == 1; }, true},
        {L"edit_light_k", L"1e12", L"1", [](const Brick& b) { return b.LightK == 1; }, true},
        {L"edit_restrain_dir_x", L"2", L"2",
         [](const Brick& b) { return b.RestrainDir == brio::misc::Vector<float>(2, 0); }},
        {L"edit_restrain_dir_y", L"1e39", L"0",  // no float holds it: the box shows its value again
         [](const Brick& b) { return b.RestrainDir == brio::misc::Vector<float>(2, 0); }, true},
        {L"edit_restrain_dir_y", L"-20000", L"0",
         [](const Brick& b) { return b.RestrainDir == brio::misc::Vector<float>(2, 0); }, true},
        {L"edit_brick_group", L"a (b)_1", L"a (b)_1", [](const Brick& b) { return b.Group == L"a (b)_1"; }},
        {L"edit_brick_group", L"a-b", L"a (b)_1", [](const Brick& b) { return b.Group == L"a (b)_1"; }, true},
        {L"edit_brick_group", L"", L"", [](const Brick& b) { return b.Group.empty(); }},
    };
    std::vector<Step> steps;
    std::vector<std::wstring> shown;
    std::vector<bool> held;
    std::wstring massOpen;
    float slider = -1;
    steps.push_back([&] { massOpen = In<CEditWidget>(L"edit_mass").GetText(); });
    for (const Case& c : cases) {
        steps.push_back([&] {
            Enter(c.field, c.typed);
            shown.push_back(In<CEditWidget>(c.field).GetText());
            held.push_back(c.holds(Data(0)) && c.holds(Data(1)));
            if (std::wstring(c.field) == L"edit_light_k")
                slider = In<brio::gui::CSliderWidget>(L"slider_light_k").GetValue();
        });
        if (c.refused) steps.push_back(CloseMessage());  // runs in the message's loop
    }
    steps.push_back([&] { Press(L"ok"); });
    EXPECT_EQ(Run(std::move(steps)), 1);
    EXPECT_EQ(massOpen, L"");  // 1 and 2
    for (std::size_t i = 0; i < std::size(cases) && i < shown.size(); ++i) {
        const std::string what = brio::misc::WideToUtf8(std::wstring(cases[i].field) + L" " + cases[i].typed);
        EXPECT_EQ(shown[i], cases[i].shown) << what;
        EXPECT_TRUE(held[i]) << what;
    }
    EXPECT_EQ(slider, 1.0f);
    std::vector<std::wstring> refusals;
    for (const Case& c : cases)
        if (c.refused)
            refusals.push_back(std::wstring(c.field) == L"edit_brick_group" ? L"dialog_incorrect_characters"
                                                                            : L"dialog_number_out_of_range");
    EXPECT_EQ(m_Messages, refusals);
}

TEST_F(BrickDialogTest, ARefusalOnOkOrEnterKeepsTheDialogOpenWithTheKeptValue) {
    const struct {
        const wchar_t* field;
        const wchar_t* typed;
        bool byEnter;            // else the OK button, which takes the focus first
        const wchar_t* message;  // null: taken, the dialog closes at once
        const wchar_t* kept;
    } cases[] = {
        {L"edit_score", L"-99999", true, L"dialog_number_out_of_range", L"0"},
        {L"edit_mass", L"1e12", false, L"dialog_number_out_of_range", L""},
        {L"edit_brick_group", L"a-b", true, L"dialog_incorrect_characters", L""},
        {L"edit_score", L"12", true, nullptr, L""},
    };
    struct Case {
        const wchar_t* field;
        const wchar_t* typed;
        bool byEnter;
        const wchar_t* message;
        const wchar_t* kept;
    };
    std::vector<Case> all;
    // Texts that are no number of the box's kind within its range: refused in every kind of box.
    const std::pair<const wchar_t*, const wchar_t*> boxes[] = {
        {L"edit_score", L"0"}, {L"edit_mass", L""}, {L"edit_light_k", L"1"}, {L"edit_x", L"0"}};
    bool byEnter = false;
    for (const auto& [field, kept] : boxes) {
        std::vector<const wchar_t*> texts = {L"12abc", L"nan", L"abc", L"1e999", L"1e39", L"4000000000", L" 7 "};
        if (field == std::wstring(L"edit_score")) texts.insert(texts.end(), {L"-5", L"2.5"});
        for (const wchar_t* text : texts)
            all.push_back({field, text, byEnter = !byEnter, L"dialog_number_out_of_range", kept});
    }
    for (const auto& c : cases) all.push_back({c.field, c.typed, c.byEnter, c.message, c.kept});  // 12 last
    for (const auto& c : all) {
        SCOPED_TRACE(brio::misc::WideToUtf8(std::wstring(c.field) + L" " + c.typed));
        std::wstring shown;
        EXPECT_EQ(Run(TypeThenOkKeepingARefusal(c.field, c.typed, c.byEnter, c.message, shown)), 1);
        EXPECT_EQ(m_Messages, c.message ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{});
        EXPECT_EQ(shown, c.kept);
        EXPECT_EQ(Data(0).Score, c.message ? m_Before[0].Score : 12);
        EXPECT_EQ(Data(1).Mass, m_Before[1].Mass);
        EXPECT_EQ(Data(0).LightK, m_Before[0].LightK);
        EXPECT_EQ(Data(0).Pos, m_Before[0].Pos);
    }
}

TEST_F(BrickDialogTest, FlagBoxesAndThePhysicalStateActOnEveryBrick) {
    std::vector<int> states;
    std::vector<std::uint32_t> flags;
    auto note = [&] {
        states.push_back(In<CCheckboxWidget>(L"flag_immortal").GetState());
        flags.push_back(Data(0).Flags | (Data(1).Flags << 8));
    };
    EXPECT_EQ(
        Run({[&] { note(); }, [&] { Press(L"flag_immortal"), note(); },
             [&] { Press(L"flag_immortal"), note(); }, [&] { Press(L"flag_not_physical_object"), note(); },
             [&] { In<brio::gui::CComboBoxWidget>(L"physical_state").SelectLine(4, true); },
             [&] { Press(L"ok"); }}),
        1);
    EXPECT_EQ(states, (std::vector<int>{2, 1, 0, 0}));  // mixed, set in both, cleared in both
    EXPECT_EQ(flags, (std::vector<std::uint32_t>{FlagImmortal, FlagImmortal | FlagImmortal << 8, 0,
                                                 FlagIgnoreBalls | FlagIgnoreBalls << 8}));
    EXPECT_EQ(Data(0).PhysicalState, 4);
    EXPECT_EQ(Data(1).PhysicalState, 4);
}

TEST_F(BrickDialogTest, TheBonusWindowStartsWithTheSharedBonusesAndGivesItsMapToEveryBrick) {
    std::vector<std::vector<std::wstring>> rows;
    auto noteRows = [&] {
        auto* window = dynamic_cast<be::CBonusChangeWindow*>(Top());
        ASSERT_NE(window, nullptr);
        rows.emplace_back();
        for (const auto& row : window->GetRows()) rows.back().push_back(row.id);
    };
    EXPECT_EQ(Run({[&] { Press(L"bonus_button"); }, [&] { noteRows(), Press(L"ok_button"); },
                   [&] { Press(L"ok"); }}),
              1);
    EXPECT_EQ(rows, (std::vector<std::vector<std::wstring>>{{L"a"}}));  // b only on one brick
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Data(i).Bonuses, (BonusMap{{L"a", 10.0f}}));

    m_Bricks[1]->SetBonuses({{L"a", 30.0f}});  // different chances: the default one
    EXPECT_EQ(Run({[&] { Press(L"bonus_button"); }, [&] { Press(L"ok_button"); }, [&] { Press(L"ok"); }}), 1);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Data(i).Bonuses, (BonusMap{{L"a", 7.0f}}));
    EXPECT_EQ(DefaultBonusChance(L"b"), 0.0f);
    EXPECT_EQ(DefaultBonusChance(L"none"), 0.0f);
}

TEST_F(BrickDialogTest, CancelGivesEveryBrickItsWholeRecordBack) {
    EXPECT_EQ(Run({[&] { Enter(L"edit_mass", L"9"), Enter(L"edit_brick_group", L"g"); },
                   [&] { Press(L"flag_not_need_to_win"); },
                   [&] { In<brio::gui::CComboBoxWidget>(L"physical_state").SelectLine(4, true); },
                   [&] { Press(L"scripts"); },
                   [&] {
                       Top()->SetChildFocused(&In<CEditWidget>(L"script_2"));
                       Type(L"x");
                       Press(L"ok");
                   },
                   [&] { Press(L"bonus_button"); }, [&] { Press(L"ok_button"); },
                   [&] {
                       EXPECT_EQ(Data(0).Mass, 9);
                       EXPECT_EQ(Data(1).Scripts[2], "x<different scripts>");
                       Key(VK_ESCAPE);
                   }}),
              0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Data(i).Mass, m_Before[i].Mass);
        EXPECT_EQ(Data(i).Group, m_Before[i].Group);
        EXPECT_EQ(Data(i).Flags, m_Before[i].Flags);
        EXPECT_EQ(Data(i).PhysicalState, m_Before[i].PhysicalState);
        EXPECT_EQ(Data(i).Scripts, m_Before[i].Scripts);
        EXPECT_EQ(Data(i).Bonuses, m_Before[i].Bonuses);
    }
}

TEST_F(BrickDialogTest, TheTemplateTableAndItsFiltersActOnEveryBrickAndCancelPutsTheTemplateBack) {
    const std::string xml = R"(<?xml version="1.0"?><R>
        <brick_template id="t1" shape="0" max_hp="3" flag="0"/>
        <brick_template id="t2" shape="0" max_hp="5" flag="0"/></R>)";
    brio::core::CSettings description;
    ASSERT_TRUE(description.ParseXml(xml.data(), xml.size()));
    GetSettingIdList().Clear();
    GetSettingIdList().GetSettings().emplace_back();
    GetSettingIdList().GetSettings().back().id = L"first";
    std::vector<BrickTemplatePtr> templates;
    for (const auto& element : description.GetChild(L"R").GetChildren()) {
        templates.emplace_back(new CBrickTemplate(*element));
        GetSettingIdList().GetSettings().back().templates[templates.back()->GetId()] = templates.back();
    }
    for (CBrickControl* brick : m_Bricks) brick->SetTemplate(*templates[0]);
    m_Before = {Data(0), Data(1)};
    auto cellOf = [this](const std::wstring& id) {
        auto& table = In<CFixedTableWidget>(L"brick_templates_list");
        const brio::misc::Vector<int> size = table.GetSizeInCells();
        for (int row = 0; row < size.y; ++row)
            for (int column = 0; column < size.x; ++column)
                if (table.GetHintOfCell(row, column) == id) return brio::misc::Vector<int>(column, row);
        return brio::misc::Vector<int>(-1, -1);
    };
    std::vector<std::int32_t> hps;
    brio::misc::Vector<int> selectedAtOpen, t2;
    std::wstring setLine, flagCaption;
    const int result =
        Run({[&] {
                 selectedAtOpen = In<CFixedTableWidget>(L"brick_templates_list").GetSelectedCell();
                 flagCaption = In<brio::gui::CComboBoxWidget>(L"filter_flag").GetCaption()->GetText();
                 t2 = cellOf(L"t2");
                 for (const wchar_t* hp : {L"0", L"7"}) {
                     Enter(L"edit_hp", hp);
                     hps.push_back(Data(0).Hp), hps.push_back(Data(1).Hp);
                 }
                 In<CFixedTableWidget>(L"brick_templates_list").SetSelectedCell(t2.y, t2.x, true);
                 m_Dialog->SetFilters(1, 0, 0);
                 auto& sets = In<brio::gui::CComboBoxWidget>(L"filter_setting");
                 setLine = sets.GetLine(static_cast<unsigned int>(sets.GetSelectedLine()));
             },
             CloseMessage(), CloseMessage(),  // the two refusals, run inside the first step
             [&] {
                 EXPECT_EQ(Data(0).Template, templates[1]);
                 EXPECT_EQ(Data(1).Template, templates[1]);
                 Key(VK_ESCAPE);
             }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(selectedAtOpen, brio::misc::Vector<int>(0, 0));  // the bricks' shared t1
    EXPECT_NE(t2, brio::misc::Vector<int>(-1, -1));
    // Refused, naming 1 to the template's 3: the bricks keep theirs.
    EXPECT_EQ(hps, (std::vector<std::int32_t>{3, 3, 3, 3}));
    EXPECT_EQ(m_Messages,
              (std::vector<std::wstring>{L"dialog_number_out_of_range", L"dialog_number_out_of_range"}));
    EXPECT_EQ(setLine, L"first");
    EXPECT_EQ(flagCaption, L"all");  // the filter the opener does not set shows its first line
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Data(i).Template, templates[0]);
        EXPECT_EQ(Data(i).Hp, m_Before[i].Hp);
        EXPECT_EQ(m_Bricks[i]->GetHpImage(), nullptr);
    }
    GetSettingIdList().Clear();
}

TEST_F(BrickDialogTest, TheGameDescriptionsHoldEveryWidgetTheWindowsLookUp) {
    brio::core::CSettings content;
    ASSERT_TRUE(content.LoadXml((std::filesystem::path(TARN_CONTENT_DIR) / "properties/gui.xml").wstring()));
    auto& log = brio::test::LogService::Instance();
    const std::vector<std::pair<std::wstring, boost::intrusive_ptr<brio::gui::CWindow>>> windows = {
        {L"dialog_brick_edit", new CDialogBrickEdit(nullptr, m_Bricks, &m_Layers, m_Paths)},
        {L"brick_script_window", new CScriptWindow({"a", "b", "c"})},
        {L"level_script_window", new CScriptWindow({"a"})}};
    for (const auto& [id, window] : windows) {
        const brio::core::CSettingsGroup* description =
            content.GetChild(L"GUI").GetChildByAttributeRef(L"window", L"id", id, true);
        ASSERT_NE(description, nullptr) << brio::misc::WideToUtf8(id);
        log.Clear();
        window->Load(*description, content.GetChild(L"GUITemplates"));
        EXPECT_TRUE(log.FindRecords(L"lua", L"Cannot found widget").empty()) << brio::misc::WideToUtf8(id);
    }
    // The script edits are multi-line, unlimited and scrolled by a bar.
    for (const wchar_t* id : {L"script_0", L"script_1", L"script_2"}) {
        auto edit = boost::dynamic_pointer_cast<CEditWidget>(windows[1].second->GetWidget(id, false));
        ASSERT_TRUE(edit);
        EXPECT_TRUE(edit->IsMultiline());
        EXPECT_NE(edit->GetScrollBar(), nullptr);
        EXPECT_EQ(edit->GetText(), std::wstring(1, L"abc"[id[7] - L'0']));
    }
}

}  // namespace
}  // namespace tarn::le

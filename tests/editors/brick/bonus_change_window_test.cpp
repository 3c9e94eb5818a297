// The bonus drop table window: loading a map into rows with the sum held at 100, committing typed
// chances, adding, removing and re-choosing rows, and what OK and Cancel leave in the caller's map.
#include "editors/brick/bonus_change_window.h"

#include <filesystem>

#include "engine/base/text_conversion.h"
#include "engine/core/settings.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/table_widget.h"
#include "tests/editors/brick/bonus_change_window_description.h"
#include "tests/editors/brick/number_box_cases.h"
#include "tests/editors/editor_window_fixture.h"

namespace tarn::be {
namespace {

using brio::platform::VK_RETURN;

const char* const Catalog = R"(<AllPossibleEffect><Bonuses>
    <Bonus id="a" chance="5"/><Bonus id="b" chance="10"/><Bonus id="c" chance="20"/>
  </Bonuses></AllPossibleEffect>)";

const char* const Kinds = R"(<Bonuses>
    <bonus id="a" bonus_name="Alpha"/><bonus id="b" bonus_name="Beta"/><bonus id="c" bonus_name="Gamma"/>
  </Bonuses>)";

class BonusChangeWindowTest : public tarn::test::EditorWindowFixture {
protected:
    void SetUp() override {
        EditorWindowFixture::SetUp();
        SetUpWindows(std::string(test::BonusChangeWindowDescription) + test::NumberRangeWindow);
        LoadAppSettings(Catalog);
        LoadAppSettings(Kinds);
    }

    CBonusChangeWindow& Open(le::BonusMap& map) {
        m_Window = new CBonusChangeWindow(&map, GetSettingsRoot().GetChild(L"AllPossibleEffect"));
        LoadFromGUI(*m_Window, L"brick_template_editor_bonus_change_window");
        return *m_Window;
    }
    brio::gui::CTableWidget& Table() {
        return *boost::dynamic_pointer_cast<brio::gui::CTableWidget>(
            m_Window->GetWidget(L"bonus_table_widget", false));
    }
    template <class Widget>
    Widget& Cell(int row, int column) {
        brio::gui::CWidget* cell = Table().GetCell(row, column);
        EXPECT_NE(cell, nullptr) << row << " " << column;
        return dynamic_cast<Widget&>(*cell->GetWidget(L"", false));
    }
    brio::gui::CComboBoxWidget& Combo(int row) { return Cell<brio::gui::CComboBoxWidget>(row, 0); }
    brio::gui::CEditWidget& Chance(int row) { return Cell<brio::gui::CEditWidget>(row, 1); }
    brio::gui::CLabelWidget& Label() {
        return *boost::dynamic_pointer_cast<brio::gui::CLabelWidget>(
            m_Window->GetWidget(L"chance_label", false));
    }
    brio::gui::CWidget& Widget(const wchar_t* id) { return *m_Window->GetWidget(id, false); }
    void Press(brio::gui::CWidget& widget) { m_Window->OnChildAction(L"pressed", &widget); }
    /// Types the chance into the row's edit, which keeps the focus.
    void TypeChance(int row, const std::wstring& text) {
        m_Window->SetChildFocused(nullptr);
        m_Window->SetChildFocused(&Chance(row));
        Chance(row).SetText(text);
    }
    /// Types the chance into the row's edit and commits it by leaving the box.
    void Enter(int row, const std::wstring& text) {
        TypeChance(row, text);
        m_Window->SetChildFocused(nullptr);
    }
    std::vector<std::wstring> RowIds() {
        std::vector<std::wstring> ids;
        for (const auto& row : m_Window->GetRows()) ids.push_back(row.id);
        return ids;
    }
    float CatalogChance(const std::wstring& id) {
        for (const auto& entry : m_Window->GetCatalog())
            if (entry.id == id) return entry.chance;
        ADD_FAILURE() << "no catalog entry";
        return -1.0f;
    }
    bool Green() { return Label().GetColor().ToPacked() == brio::graphics::Color(0, 255, 0, 255).ToPacked(); }
    bool Red() { return Label().GetColor().ToPacked() == brio::graphics::Color(255, 0, 0, 255).ToPacked(); }

    boost::intrusive_ptr<CBonusChangeWindow> m_Window;
};

TEST_F(BonusChangeWindowTest, LoadingKeepsTheSumAtMostHundred) {
    le::BonusMap map = {{L"a", 60.0f}, {L"b", 70.0f}};
    Open(map);
    EXPECT_EQ(RowIds(), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_FLOAT_EQ(CatalogChance(L"a"), 60.0f);
    EXPECT_FLOAT_EQ(CatalogChance(L"b"), 40.0f);  // read second, it gives up the excess
    EXPECT_EQ(Table().GetCellsCount().y, 2);
    EXPECT_EQ(Chance(1).GetText(), L"40.00");
    EXPECT_EQ(Combo(0).GetLine(static_cast<unsigned int>(Combo(0).GetSelectedLine())), L"Alpha");
    // Each row lists its own bonus and the unused ones.
    EXPECT_EQ(Combo(1).EnumLines(), 2u);
    EXPECT_EQ(Label().GetText(), L"100.00");
    EXPECT_TRUE(Green());
}

TEST_F(BonusChangeWindowTest, TypedChancesGiveBackWhatTheRowsExceed) {
    le::BonusMap map = {{L"a", 30.0f}, {L"b", 70.0f}};
    le::BonusMap before = map;
    Open(map);
    EXPECT_EQ(Run(*m_Window, {[&] {
                  Enter(0, L"80");
                  EXPECT_FLOAT_EQ(CatalogChance(L"a"), 30.0f);
                  EXPECT_EQ(Chance(0).GetText(), L"30.00");
                  Enter(0, L"10");
                  EXPECT_FLOAT_EQ(CatalogChance(L"a"), 10.0f);
                  EXPECT_EQ(Label().GetText(), L"80.00");
                  EXPECT_TRUE(Red());
                  Press(Widget(L"cancel_button"));
              }}),
              0);
    EXPECT_EQ(map, before);
}

TEST_F(BonusChangeWindowTest, EnterCommitsTheFocusedChanceAndAnswersOk) {
    const struct {
        const char* what;
        const wchar_t* typed;  // into the first row, then Enter
        le::BonusMap written;
    } cases[] = {
        {"a chance typed", L"10", {{L"a", 10.0f}, {L"b", 70.0f}}},
        {"a chance past what the rows leave", L"80", {{L"a", 30.0f}, {L"b", 70.0f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        le::BonusMap map = {{L"a", 30.0f}, {L"b", 70.0f}};
        Open(map);
        EXPECT_EQ(Run(*m_Window, {[&] {
                      TypeChance(0, c.typed);
                      Key(VK_RETURN);
                  }}),
                  1);
        EXPECT_EQ(map, c.written);
    }
}

TEST_F(BonusChangeWindowTest, ARefusedChanceNamesItsRangeAndKeepsTheWindowOpen) {
    // Only a whole number within 0 to 100 counts.
    for (const wchar_t* typed : {L"five", L"5x", L" 5", L"-5", L"101", L"nan", L"1e999", L""}) {
        SCOPED_TRACE(brio::misc::WideToUtf8(typed));
        le::BonusMap map = {{L"a", 30.0f}, {L"b", 70.0f}};
        Open(map);
        std::vector<std::wstring> named;
        std::wstring shown;
        EXPECT_EQ(Run(*m_Window, {[&] {
                                      TypeChance(0, typed);
                                      Key(VK_RETURN);
                                  },
                                  test::NoteRefusal(*m_Window, named),
                                  [&] {
                                      shown = Chance(0).GetText();
                                      Key(VK_RETURN);
                                  }}),
                  1);
        EXPECT_EQ(named, std::vector<std::wstring>{L"0 to 100"});
        EXPECT_EQ(shown, L"30.00");
        EXPECT_EQ(map, (le::BonusMap{{L"a", 30.0f}, {L"b", 70.0f}}));
    }
}

TEST_F(BonusChangeWindowTest, AddingAndRemovingRows) {
    le::BonusMap map = {{L"a", 40.0f}, {L"b", 60.0f}};
    Open(map);
    brio::gui::CWidget& add = Widget(L"add_button");
    EXPECT_EQ(add.GetFlags() & brio::gui::FlagHidden, 0);
    EXPECT_EQ(Run(*m_Window, {[&] {
                  Press(add);  // at 100 the new bonus starts at 0
                  EXPECT_EQ(RowIds(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
                  EXPECT_FLOAT_EQ(CatalogChance(L"c"), 0.0f);
                  EXPECT_EQ(Chance(2).GetText(), L"0.00");
                  // Every bonus in use: nothing more to add.
                  EXPECT_EQ(add.GetFlags() & (brio::gui::FlagHidden | brio::gui::FlagDisabled),
                            brio::gui::FlagHidden | brio::gui::FlagDisabled);
                  Press(add);
                  EXPECT_EQ(RowIds().size(), 3u);
                  Press(Cell<brio::gui::CButtonWidget>(0, 2));
                  EXPECT_EQ(RowIds(), (std::vector<std::wstring>{L"b", L"c"}));
                  EXPECT_EQ(add.GetFlags() & brio::gui::FlagHidden, 0);
                  EXPECT_EQ(Label().GetText(), L"60.00");
                  Press(Widget(L"ok_button"));
              }}),
              1);
    EXPECT_EQ(map, (le::BonusMap{{L"b", 60.0f}, {L"c", 0.0f}}));

    // Escape cancels: the rows added and removed leave the map as it was.
    Open(map);
    EXPECT_EQ(Run(*m_Window, {[&] {
                  Press(Cell<brio::gui::CButtonWidget>(0, 2));
                  EXPECT_TRUE(m_Window->OnKeyDown(brio::platform::VK_ESCAPE, 0, 0, false));
              }}),
              0);
    EXPECT_EQ(map, (le::BonusMap{{L"b", 60.0f}, {L"c", 0.0f}}));
}

TEST_F(BonusChangeWindowTest, ChoosingAnotherBonusKeepsTheRowsPlace) {
    le::BonusMap map = {{L"a", 30.0f}, {L"b", 50.0f}};
    Open(map);
    EXPECT_EQ(Run(*m_Window, {[&] {
                  brio::gui::CComboBoxWidget& first = Combo(0);
                  const unsigned int gamma = first.FindLine(L"Gamma");
                  ASSERT_LT(gamma, first.EnumLines());
                  first.SelectLine(static_cast<int>(gamma), true);
                  EXPECT_EQ(RowIds(), (std::vector<std::wstring>{L"c", L"b"}));
                  EXPECT_EQ(Chance(0).GetText(), L"20.00");  // its own catalog chance
                  EXPECT_EQ(Label().GetText(), L"70.00");
                  // The press that ends the choice does not reach OK.
                  Press(Widget(L"ok_button"));
                  Press(Widget(L"ok_button"));
              }}),
              1);
    EXPECT_EQ(map, (le::BonusMap{{L"b", 50.0f}, {L"c", 20.0f}}));
}

TEST_F(BonusChangeWindowTest, BonusesTheCatalogDoesNotListAreKept) {
    le::BonusMap map = {{L"a", 30.0f}, {L"zz", 12.0f}};
    log.Clear();
    Open(map);
    EXPECT_FALSE(log.FindRecords(L"lua", L"zz").empty());
    EXPECT_EQ(RowIds(), std::vector<std::wstring>{L"a"});
    EXPECT_EQ(Run(*m_Window, {[&] { Press(Widget(L"ok_button")); }}), 1);
    EXPECT_EQ(map, (le::BonusMap{{L"a", 30.0f}, {L"zz", 12.0f}}));

    le::BonusMap empty;
    Open(empty);
    EXPECT_EQ(Label().GetText(), L"0.00");
    EXPECT_TRUE(Green());
    EXPECT_EQ(Run(*m_Window, {[&] { Press(Widget(L"ok_button")); }}), 1);
    EXPECT_TRUE(empty.empty());
}

TEST_F(BonusChangeWindowTest, WithoutACatalogNothingCanBeAdded) {
    le::BonusMap map = {{L"a", 30.0f}};
    log.Clear();
    m_Window = new CBonusChangeWindow(&map, GetSettingsRoot().GetChild(L"RandomBonusPossibleEffect"));
    LoadFromGUI(*m_Window, L"brick_template_editor_bonus_change_window");
    EXPECT_FALSE(log.FindRecords(L"lua", L"Bonuses/Bonus").empty());
    EXPECT_TRUE(m_Window->GetRows().empty());
    EXPECT_EQ(Widget(L"add_button").GetFlags() & brio::gui::FlagHidden, brio::gui::FlagHidden);
    EXPECT_EQ(Run(*m_Window, {[&] { Press(Widget(L"ok_button")); }}), 1);
    EXPECT_EQ(map, (le::BonusMap{{L"a", 30.0f}}));
}

TEST_F(BonusChangeWindowTest, TheGameDescriptionAndCatalogsHoldWhatTheWindowUses) {
    brio::core::CSettings content;
    const std::filesystem::path properties = std::filesystem::path(TARN_CONTENT_DIR) / "properties";
    ASSERT_TRUE(content.LoadXml((properties / "gui.xml").wstring()));
    ASSERT_TRUE(content.LoadXml((properties / "brick_possible_effects.xml").wstring()));
    ASSERT_TRUE(content.LoadXml((properties / "random_bonus_possible_effects.xml").wstring()));
    const brio::core::CSettingsGroup* description = content.GetChild(L"GUI").GetChildByAttributeRef(
        L"window", L"id", L"brick_template_editor_bonus_change_window", true);
    ASSERT_NE(description, nullptr);
    for (const wchar_t* catalog : {L"AllPossibleEffect", L"RandomBonusPossibleEffect"}) {
        SCOPED_TRACE(brio::misc::WideToUtf8(catalog));
        le::BonusMap map;
        log.Clear();
        m_Window = new CBonusChangeWindow(&map, content.GetChild(catalog));
        m_Window->Load(*description, content.GetChild(L"GUITemplates"));
        EXPECT_TRUE(log.FindRecords(L"lua", L"Cannot found widget").empty());
        EXPECT_TRUE(log.FindRecords(L"lua", L"Bonuses/Bonus").empty());
        EXPECT_FALSE(m_Window->GetCatalog().empty());
    }
}

}  // namespace
}  // namespace tarn::be

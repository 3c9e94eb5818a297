// The brick-template palette filled through its four filters, over two template sets.
#include "editors/level/template_tables.h"

#include <string>
#include <vector>

#include "engine/gui/combo_box_widget.h"
#include "engine/gui/list_widget.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "game/world/brick_template_renderer_widget.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn::le {
namespace {

using brio::gui::CComboBoxWidget;

/// Lines "0", "1", ... of a combo box, with one selected (-1: none).
boost::intrusive_ptr<CComboBoxWidget> Filter(const brio::graphics::CFont* font,
                                             std::vector<std::wstring> lines, int selected) {
    boost::intrusive_ptr<CComboBoxWidget> box(new CComboBoxWidget());
    box->GetList()->SetFont(font);
    for (const std::wstring& line : lines) box->AddLine(line);
    box->SelectLine(selected, false);
    return box;
}

/// The hints of the filled cells, row by row.
std::vector<std::wstring> Listed(const CFixedTableWidget& table) {
    std::vector<std::wstring> hints;
    const brio::misc::Vector<int> size = table.GetSizeInCells();
    for (int row = 0; row < size.y; ++row)
        for (int column = 0; column < size.x; ++column) {
            const brio::gui::CWidget* cell = table.GetCell(row, column);
            if (cell && !cell->GetChildren().empty()) hints.push_back(table.GetHintOfCell(row, column));
        }
    return hints;
}

class TemplateTablesTest : public test::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        const std::string xml = R"(<?xml version="1.0"?><R>
            <brick_template id="d" shape="0" max_hp="5" flag="3"/>
            <brick_template id="a" shape="0" max_hp="1" flag="0"/>
            <brick_template id="b" shape="1" max_hp="2" flag="32"/>
            <brick_template id="c" shape="2" max_hp="3" flag="20"/>
            <brick_template id="a" shape="0" max_hp="1" flag="4"/>
            <brick_template id="e" shape="0" max_hp="2" flag="16"/>
            <fixed_table_widget cell_size_x="20" cell_size_y="14" size_in_imagebox_x="4" size_in_imagebox_y="2"/>
            </R>)";
        ASSERT_TRUE(m_Description.ParseXml(xml.data(), xml.size()));
        const brio::core::CSettingsGroup& root = m_Description.GetChild(L"R");
        GetSettingIdList().Clear();
        std::size_t index = 0;
        for (const brio::core::CSettingsGroup::Ptr& element : root.GetChildren()) {
            if (element->GetId() != L"brick_template") continue;
            // The first four go to "first", the other two to "second".
            if (index == 0 || index == 4) {
                GetSettingIdList().GetSettings().emplace_back();
                GetSettingIdList().GetSettings().back().id = index == 0 ? L"first" : L"second";
            }
            BrickTemplatePtr brickTemplate(new CBrickTemplate(*element));
            GetSettingIdList().GetSettings().back().templates[brickTemplate->GetId()] = brickTemplate;
            ++index;
        }
        m_Table->Load(root.GetChild(L"fixed_table_widget"), brio::core::CSettingsGroup::GetEmptyGroup());
    }
    void TearDown() override {
        GetSettingIdList().Clear();
        GameGuiFixture::TearDown();
    }

    brio::core::CSettings m_Description;
    boost::intrusive_ptr<CFixedTableWidget> m_Table{new CFixedTableWidget()};
};

TEST_F(TemplateTablesTest, FiltersPickTemplatesSetBySetInIdOrder) {
    const struct {
        int set, shape, hp, flag;
        std::vector<std::wstring> listed;
        const char* what;
    } cases[] = {
        {0, 0, 0, 0, {L"a", L"b", L"c", L"d", L"a", L"e"}, "every filter on line 0: a duplicate id twice"},
        {-1, 0, 0, 0, {L"a", L"b", L"c", L"d", L"a", L"e"}, "no set line: every set"},
        {2, 0, 0, 0, {L"a", L"e"}, "one set"},
        {0, -1, 0, 0, {}, "no shape line: nothing"},
        {0, 1, 0, 0, {L"a", L"d", L"a", L"e"}, "rectangles"},
        {0, 2, 0, 0, {L"b"}, "triangles"},
        {0, 3, 0, 0, {L"c"}, "circles"},
        {0, 0, 1, 0, {L"a", L"a"}, "max_hp 1"},
        {0, 0, 2, 0, {L"b", L"e"}, "max_hp 2"},
        {0, 0, 3, 0, {L"c", L"d"}, "the line before the last: max_hp 3 or more"},
        {0, 0, 4, 0, {L"c", L"a"}, "the last line: the immortal ones, whatever their max_hp"},
        {0, 0, 0, 1, {L"d"}, "not needed to win"},
        {0, 0, 0, 2, {L"d"}, "hard side"},
        {0, 0, 0, 3, {L"c", L"a"}, "immortal"},
        {0, 0, 0, 4, {L"b"}, "ignores balls"},
        {0, 0, 0, 5, {L"c", L"e"}, "ignores bricks"},
        {0, 0, 0, 6, {L"a", L"b", L"c", L"d", L"a", L"e"}, "a later flag line filters nothing"},
        {0, 0, 0, -1, {L"a", L"b", L"c", L"d", L"a", L"e"}, "no flag line filters nothing"},
        {1, 1, 0, 1, {L"d"}, "filters together"},
    };
    for (const auto& c : cases) {
        const auto set = Filter(font, {L"every", L"first", L"second"}, c.set);
        const auto shape = Filter(font, {L"0", L"1", L"2", L"3"}, c.shape);
        const auto hp = Filter(font, {L"0", L"1", L"2", L"3", L"4"}, c.hp);
        const auto flag = Filter(font, {L"0", L"1", L"2", L"3", L"4", L"5", L"6"}, c.flag);
        FillBrickTemplateTable(m_Table.get(), set.get(), shape.get(), hp.get(), flag.get());
        EXPECT_EQ(Listed(*m_Table), c.listed) << c.what;
    }
}

TEST_F(TemplateTablesTest, EachCellDrawsItsTemplateAtTheCellSizeAndTheTableIsRebuilt) {
    const auto all = Filter(font, {L"every"}, 0);
    const auto hp = Filter(font, {L"0", L"1", L"2", L"3", L"4"}, 0);
    FillBrickTemplateTable(m_Table.get(), all.get(), all.get(), hp.get(), all.get());
    // Six templates in rows of four: the two given rows were dropped and two made.
    EXPECT_EQ(m_Table->GetSizeInCells(), brio::misc::Vector<int>(4, 2));
    const brio::gui::CWidget* cell = m_Table->GetCell(1, 1);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->GetChildren().size(), 1u);
    const auto* picture =
        dynamic_cast<const CBrickTemplateRendererWidget*>(cell->GetChildren().front().get());
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetRenderer(), nullptr);
    EXPECT_EQ(picture->GetRenderer()->GetTemplate(),
              GetSettingIdList().GetSettings().back().templates.at(L"e"));
    EXPECT_EQ(picture->GetSize(), brio::misc::Vector<float>(20, 14));

    const auto circles = Filter(font, {L"0", L"1", L"2", L"3"}, 3);
    FillBrickTemplateTable(m_Table.get(), all.get(), circles.get(), hp.get(), all.get());
    EXPECT_EQ(m_Table->GetSizeInCells(), brio::misc::Vector<int>(4, 1));
    EXPECT_EQ(Listed(*m_Table), std::vector<std::wstring>{L"c"});
    // Missing filters count as boxes without lines: no shape passes.
    FillBrickTemplateTable(m_Table.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(Listed(*m_Table).empty());
    FillBrickTemplateTable(nullptr, all.get(), all.get(), hp.get(), all.get());
}

}  // namespace
}  // namespace tarn::le

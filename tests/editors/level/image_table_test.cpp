// The image palette filled from the settings' brick image groups through a set and a shape filter.
#include "editors/level/image_table.h"

#include <string>
#include <tuple>
#include <vector>

#include "engine/gui/combo_box_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/list_widget.h"
#include "game/gui/fixed_table_widget.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn::le {
namespace {

using brio::gui::CComboBoxWidget;

class ImageTableTest : public test::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        LoadAppSettings(R"(<Resources><group id="gui"/><group id="bricks">
            <group id="classic">
              <image id="brick_rect_red_1"/>
              <image id="brick_rect_red_nm"/>
              <picture id="brick_circ_blue_1"/>
              <image id="brick_circ_blue_nmx"/>
              <image id="brick_circ_a_nm_2"/>
              <image id="brick_circ_"/>
              <image id="blue"/>
              <image id="brick_tri_x_n"/>
            </group>
            <group id="hitech"><image id="tech_rect_1"/></group>
            </group></Resources>)");
        const std::string xml = R"(<?xml version="1.0"?><fixed_table_widget cell_size_x="16" cell_size_y="16"
            size_in_imagebox_x="3" size_in_imagebox_y="0"/>)";
        ASSERT_TRUE(m_Description.ParseXml(xml.data(), xml.size()));
        m_Table->Load(m_Description.GetChild(L"fixed_table_widget"),
                      brio::core::CSettingsGroup::GetEmptyGroup());
    }
    boost::intrusive_ptr<CComboBoxWidget> Filter(std::vector<std::wstring> lines, int selected) {
        boost::intrusive_ptr<CComboBoxWidget> box(new CComboBoxWidget());
        box->GetList()->SetFont(font);
        for (const std::wstring& line : lines) box->AddLine(line);
        box->SelectLine(selected, false);
        m_Events->AddWidget(box);
        return box;
    }
    std::vector<std::wstring> Listed() const {
        std::vector<std::wstring> hints;
        const brio::misc::Vector<int> size = m_Table->GetSizeInCells();
        for (int row = 0; row < size.y; ++row)
            for (int column = 0; column < size.x; ++column) {
                const brio::gui::CWidget* cell = m_Table->GetCell(row, column);
                if (cell && !cell->GetChildren().empty())
                    hints.push_back(m_Table->GetHintOfCell(row, column));
            }
        return hints;
    }

    brio::core::CSettings m_Description;
    boost::intrusive_ptr<CFixedTableWidget> m_Table{new CFixedTableWidget()};
    boost::intrusive_ptr<brio::gui::test_content::EventLog> m_Events{new brio::gui::test_content::EventLog()};
};

TEST_F(ImageTableTest, SetAndShapeFiltersSkippingNormalMapsAndTrailingUnderscores) {
    const std::vector<std::wstring> classic = {L"brick_rect_red_1", L"brick_circ_blue_1",
                                               L"brick_circ_a_nm_2", L"blue", L"brick_tri_x_n"};
    const struct {
        std::vector<std::wstring> sets;
        int set, shape;
        std::vector<std::wstring> listed;
        const char* what;
    } cases[] = {
        {{L"all", L"classic", L"hi-tech"},
         0,
         0,
         {L"brick_rect_red_1", L"brick_circ_blue_1", L"brick_circ_a_nm_2", L"blue", L"brick_tri_x_n",
          L"tech_rect_1"},
         "every set and shape"},
        {{L"all", L"classic", L"hi-tech"}, 1, 0, classic, "one set: a name without \"_\" is listed"},
        {{L"all", L"classic", L"hi-tech"}, 2, 0, {L"tech_rect_1"}, "\"hi-tech\" falls back to \"hitech\""},
        {{L"all", L"classic", L"hi-tech"}, 1, 3, {L"brick_circ_blue_1", L"brick_circ_a_nm_2"}, "circles"},
        {{L"all", L"classic", L"hi-tech"}, 0, 1, {L"brick_rect_red_1", L"tech_rect_1"}, "rectangles"},
        {{L"all", L"classic", L"hi-tech"}, 1, 2, {L"brick_tri_x_n"}, "triangles"},
        {{L"all", L"classic", L"hi-tech"}, 1, -1, classic, "no shape line: put back on line 0"},
        {{L"all", L"missing", L"classic"}, 1, 0, {}, "a set without a group"},
        {{L"all", L"missing", L"classic"}, 0, 0, classic, "every set skips the one without a group"},
        {{L"all"}, 0, 0, {}, "only line 0: nothing"},
        {{}, -1, 0, {}, "no lines"},
    };
    for (const auto& c : cases) {
        const auto set = Filter(c.sets, c.set);
        const auto shape = Filter({L"all", L"rect", L"tri", L"circ"}, c.shape);
        FillImageTable(m_Table.get(), set.get(), shape.get());
        EXPECT_EQ(Listed(), c.listed) << c.what;
    }
    EXPECT_EQ(m_Events->Take(), L"");
}

TEST_F(ImageTableTest, AStraySelectionGoesBackToLineZeroSilently) {
    const auto set = Filter({L"all", L"classic"}, -1);
    const auto shape = Filter({L"all", L"rect", L"tri", L"circ"}, 0);
    FillImageTable(m_Table.get(), set.get(), shape.get());
    EXPECT_EQ(set->GetSelectedLine(), 0);
    EXPECT_EQ(m_Events->Take(), L"");
    ASSERT_EQ(Listed().size(), 5u);

    // Each image shows its picture: "blue" is a texture of the test content.
    const brio::gui::CWidget* cell = m_Table->GetCell(1, 0);  // the fourth image, in rows of three
    ASSERT_NE(cell, nullptr);
    const auto* picture = dynamic_cast<const brio::gui::CImageWidget*>(cell->GetChildren().front().get());
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->GetImage().GetTexture(), nullptr);
    EXPECT_EQ(picture->GetId(), L"");
    FillImageTable(nullptr, set.get(), shape.get());
    FillImageTable(m_Table.get(), nullptr, nullptr);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(ImageTableTest, APictureLargerThanItsCellIsDrawnInsideItWithItsFrame) {
    // Cells of 16 by 16: a 40 by 20 picture, and the test content's 8 by 8 "blue".
    WriteTga("wide.tga", 40, 20, brio::gui::test_content::Red);
    const std::string list = R"(<?xml version="1.0"?><R><image id="brick_rect_red_1" file="wide.tga"/></R>)";
    brio::core::CSettings resourceList;
    ASSERT_TRUE(resourceList.ParseXml(list.data(), list.size()));
    resources->LoadResources(resourceList);
    const auto set = Filter({L"all", L"classic"}, 1);
    const auto shape = Filter({L"all", L"rect", L"tri", L"circ"}, 0);
    FillImageTable(m_Table.get(), set.get(), shape.get());
    const brio::misc::Vector<float> cell = m_Table->GetCellSize();
    for (const auto& [row, column, natural] :
         {std::tuple{0, 0, brio::misc::Vector<float>(40, 20)}, std::tuple{1, 0, brio::misc::Vector<float>(8, 8)}}) {
        SCOPED_TRACE(m_Table->GetHintOfCell(row, column));
        const brio::gui::CWidget* content = m_Table->GetCell(row, column);
        ASSERT_NE(content, nullptr);
        const auto* picture = dynamic_cast<const brio::gui::CImageWidget*>(content->GetChildren().front().get());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetPreferredSize(), natural);
        // The picture is drawn in the widget's box, centred, scaled down where it is larger.
        EXPECT_EQ(picture->GetStretchMode(), brio::gui::CImageWidget::StretchCentre);
        const brio::misc::Vector<float> at = picture->GetOffset(), size = picture->GetSize();
        EXPECT_GE(at.x, 3.0f);
        EXPECT_GE(at.y, 3.0f);
        EXPECT_LE(at.x + size.x, cell.x - 3.0f);
        EXPECT_LE(at.y + size.y, cell.y - 3.0f);
    }
}

}  // namespace
}  // namespace tarn::le

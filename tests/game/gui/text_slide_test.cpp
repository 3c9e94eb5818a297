// The credits widget: the mark-up's items, colours, scales and gaps, the slide time from the
// constants, the tag errors on the "core" channel, and the column built again once it has left.
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "game/gui/text_slide_widget.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn {
namespace {

using brio::graphics::Color;
using brio::misc::Vector;

class TextSlideTest : public test::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        slide->SetSize(100, 50);
    }
    std::vector<brio::gui::CLabelWidget*> Labels() {
        std::vector<brio::gui::CLabelWidget*> labels;
        for (const auto& child : slide->GetChildren())
            if (auto* label = dynamic_cast<brio::gui::CLabelWidget*>(child.get()))
                labels.insert(labels.begin(), label);
        return labels;  // in the order they were made (the newest child comes first)
    }
    boost::intrusive_ptr<CTextSlideWidget> slide{new CTextSlideWidget()};
};

TEST_F(TextSlideTest, LinesStackDownwardInTheirColoursAndScales) {
    slide->Detect(L"ab\n\nba<128 255 0 0>c\n<200>a{2}b", L"small");
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 6u);
    const struct {
        const wchar_t* text;
        Color color;
    } expected[] = {{L"ab", {255, 255, 255, 255}}, {L"\n", {255, 255, 255, 255}},
                    {L"ba", {255, 255, 255, 255}}, {L"c", {255, 0, 0, 128}},
                    {L"a", {255, 255, 255, 200}},  {L"b", {255, 255, 255, 200}}};
    float y = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->GetText(), expected[i].text) << i;
        EXPECT_EQ(labels[i]->GetColor(), expected[i].color) << i;
        EXPECT_EQ(labels[i]->GetOffset().y, y) << i;
        EXPECT_EQ(labels[i]->GetOffset().x, (100 - labels[i]->GetSize().x) / 2) << i;
        y += labels[i]->GetSize().y;
    }
    EXPECT_EQ(labels[5]->GetFontScale(), 2.0f);
    EXPECT_EQ(labels[5]->GetSize().y, 2 * labels[4]->GetSize().y);
    EXPECT_EQ(slide->GetColumnHeight(), y);
}

TEST_F(TextSlideTest, GapsAndSpeedSetTheSlide) {
    slide->Detect(L"{{600}ab", L"small");
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0]->GetOffset().y, 600);
    const float height = Labels()[0]->GetSize().y;
    EXPECT_EQ(slide->GetColumnHeight(), 600 + height);
    EXPECT_EQ(slide->GetSlideTime(), 10000);  // no speed
    LoadAppSettings(R"(<Constants><credits speed="50"/></Constants>)");
    boost::intrusive_ptr<CTextSlideWidget> column(new CTextSlideWidget());
    column->Detect(L"{{" + std::to_wstring(1000 - static_cast<int>(height)) + L"}ab", L"small");
    EXPECT_EQ(column->GetColumnHeight(), 1000);
    EXPECT_EQ(column->GetSlideTime(), 20000);
    Advance(10000);
    column->UpdateTree();
    EXPECT_EQ(column->GetChildren().front()->GetOffset().y, 1000 - height - 500);
}

TEST_F(TextSlideTest, BadlyEndedTagsKeepTheirValueAndStrayClosingMarksAreSkipped) {
    slide->Detect(L"<1 2 3 4[red]a]b>c}", L"small");
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->GetColor(), Color(2, 3, 4, 1));
    EXPECT_EQ(labels[0]->GetText(), L"a");
    EXPECT_EQ(labels[1]->GetText(), L"b");
    EXPECT_EQ(labels[2]->GetText(), L"c");
    const auto picture = dynamic_cast<brio::gui::CImageWidget*>(slide->GetChildren().back().get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetSize(), Vector<float>(8, 8));
    EXPECT_EQ(picture->GetOffset(), Vector<float>(46, 0));
    EXPECT_EQ(labels[0]->GetOffset().y, 8);
    const auto records = log.FindRecords(L"core", L"color'а необходими завершать символом '>'");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, brio::core::Error);
    EXPECT_TRUE(log.FindRecords(L"core", L"image'а").empty());
    slide->Detect(L"[red", L"small");  // cut off by the end: dropped without a message
    EXPECT_EQ(slide->GetChildren().size(), 4u);
}

TEST_F(TextSlideTest, ColumnBuildsItselfAgainWhenItsLastItemHasLeft) {
    slide->Detect(L"ab\nba", L"small");
    ASSERT_EQ(slide->GetChildren().size(), 2u);
    Advance(5000);
    slide->UpdateTree();
    EXPECT_EQ(slide->GetChildren().size(), 2u);
    Advance(5000);
    slide->UpdateTree();  // both above the top edge now: dead
    slide->UpdateTree();  // removed, and the column is built again
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->GetText(), L"ab");
    EXPECT_EQ(labels[0]->GetOffset().y, 0);
}

}  // namespace
}  // namespace tarn

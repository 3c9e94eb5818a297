// The editor's side panels: which "dragable" values allow a drag, what a press on the panel moves,
// and the panel's size from its background picture or its element.
#include "editors/level/le_panel_widget.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/gui/gui_content.h"

namespace tarn::le {
namespace {

using brio::gui::CBaseWidget;
using brio::misc::Vector;
using namespace brio::gui::test_content;

class PanelWidgetTest : public GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        LoadPictures({{"panel_back", 40, 30, [](int) { return Navy; }}});
    }
    /// A panel of that element, at (10, 10) in the parent.
    boost::intrusive_ptr<CPanelWidget> Make(const std::string& element) {
        boost::intrusive_ptr<CPanelWidget> panel(new CPanelWidget());
        panel->Load(Parse(element)->GetFirstChild(), brio::core::CSettingsGroup::GetEmptyGroup());
        panel->SetOffset(10, 10);
        parent->AddWidget(panel);
        return panel;
    }
    /// A press, two moves and the release as the GUI root sends them (routed, then broadcast).
    void Drag(Vector<int> from, Vector<int> to, CBaseWidget::MouseButtons button = CBaseWidget::LeftButton) {
        for (bool broadcast : {false, true}) parent->OnMouseDown(from, button, 0, broadcast);
        const Vector<int> half((from.x + to.x) / 2, (from.y + to.y) / 2);
        for (const Vector<int>& p : {half, to})
            for (bool broadcast : {false, true}) parent->OnMouseMove(p, 0, broadcast);
        for (bool broadcast : {false, true}) parent->OnMouseUp(to, button, 0, broadcast);
    }

    boost::intrusive_ptr<EventLog> parent{new EventLog()};
};

TEST_F(PanelWidgetTest, OnlyExactlyTrueOrNoDragableValueLetsItMove) {
    struct Case {
        const char* attribute;
        bool dragable;
    };
    const Case cases[] = {{"", true},
                          {R"(dragable="true")", true},
                          {R"(dragable="false")", false},
                          {R"(dragable="1")", false},
                          {R"(dragable="True")", false},
                          {R"(dragable="")", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        const auto panel =
            Make(std::string("<le_panel_widget back_image=\"panel_back\" ") + c.attribute + "/>");
        EXPECT_EQ(panel->IsDragable(), c.dragable);
        Drag({20, 20}, {35, 25});
        EXPECT_EQ(panel->GetOffset(), c.dragable ? Vector<float>(25, 15) : Vector<float>(10, 10));
        EXPECT_FALSE(panel->IsDragging());
        parent->RemoveWidget(panel);
        parent->UpdateTree();
    }
}

TEST_F(PanelWidgetTest, TheBackgroundMovesItAButtonDoesNot) {
    const auto panel = Make(R"(<le_panel_widget back_image="panel_back">
        <button_widget id="b" image="button" x="2" y="2"/></le_panel_widget>)");
    EXPECT_EQ(panel->GetSize(), Vector<float>(40, 30));
    Drag({15, 15}, {60, 60});  // on the button
    EXPECT_EQ(panel->GetOffset(), Vector<float>(10, 10));
    EXPECT_EQ(parent->Take(), L"");  // released off the button: no click either

    // A right press on the background; the pointer leaves the panel at once and is released outside.
    Drag({40, 30}, {100, 80}, CBaseWidget::RightButton);
    EXPECT_EQ(panel->GetOffset(), Vector<float>(70, 60));
    EXPECT_FALSE(panel->IsDragging());
    for (bool broadcast : {false, true}) parent->OnMouseMove({5, 5}, 0, broadcast);
    EXPECT_EQ(panel->GetOffset(), Vector<float>(70, 60));
    // The panel takes a press on its background even when it does not move.
    const auto fixed = Make(R"(<le_panel_widget back_image="panel_back" dragable="no" x="0"/>)");
    EXPECT_TRUE(fixed->OnMouseDown({30, 20}, CBaseWidget::LeftButton, 0, false));
    EXPECT_FALSE(fixed->OnMouseDown({30, 20}, CBaseWidget::LeftButton, 0, true));
}

TEST_F(PanelWidgetTest, ItsOwnSizeWinsOverThePictures) {
    // The picture covers the panel as its element sizes it, never more or less of the canvas.
    for (const char* element : {R"(<le_panel_widget back_image="panel_back" width="100" height="50"/>)",
                                R"(<le_panel_widget back_image="panel_back" width="100" height="20"/>)"}) {
        const auto sized = Make(element);
        EXPECT_EQ(sized->GetBackImage()->GetSize(), sized->GetSize()) << element;
        parent->RemoveWidget(sized);
    }
    EXPECT_EQ(Make(R"(<le_panel_widget back_image="panel_back" width="100" height="50"/>)")->GetSize(),
              Vector<float>(100, 50));
    const auto bare = Make(R"(<le_panel_widget back_image="missing"/>)");  // no picture: still a panel
    EXPECT_EQ(bare->GetSize(), Vector<float>(0, 0));
    ASSERT_NE(bare->GetBackImage(), nullptr);
    // Drawn: the background picture fills the panel.
    const auto shown = Make(R"(<le_panel_widget back_image="panel_back"/>)");
    shown->SetOffset(20, 20);
    parent->RemoveWidget(bare);
    EXPECT_EQ(PixelAfterDraw(*shown, 25, 25), Navy);
}

}  // namespace
}  // namespace tarn::le

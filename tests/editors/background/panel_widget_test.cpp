// The tools panel: its picture under the element's children, replaced on every load, and as large as
// the panel after every resize.
#include "editors/background/panel_widget.h"

#include <gtest/gtest.h>

#include "tests/engine/gui/gui_content.h"

namespace tarn::bge {
namespace {

using namespace brio::gui::test_content;

class PanelWidgetTest : public GuiContent {
protected:
    /// The children drawn as box images: the panel's pictures.
    static int BackImages(const CPanelWidget& panel) {
        int count = 0;
        for (const auto& child : panel.GetChildren())
            if (auto* image = dynamic_cast<const brio::gui::CImageWidget*>(child.get()))
                count += (image->GetImage().GetFlags() & brio::graphics::CImage::FlagBoxImage) != 0;
        return count;
    }
};

TEST_F(PanelWidgetTest, ThePictureLiesUnderTheChildrenOnceAndCoversThePanel) {
    LoadSettings({R"(<?xml version="1.0"?><GUI><window id="w" width="128" height="96">
        <panel_widget id="panel_tools" back_image="blue" x="0" y="0" width="40" height="30">
          <image_widget id="mark" image="red" x="10" y="10"/>
        </panel_widget></window></GUI>)"});
    const auto window = LoadWindow(L"w");
    auto* panel = dynamic_cast<CPanelWidget*>(window->GetWidget(L"panel_tools", false).get());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsMovable());
    EXPECT_EQ(panel->GetChildren().back(), panel->GetBackImage());  // drawn first
    EXPECT_EQ(panel->GetBackImage()->GetSize(), (brio::misc::Vector<float>{40, 30}));
    auto pixels = Draw(*window);
    EXPECT_EQ(At(pixels, 2, 2), Blue);
    EXPECT_EQ(At(pixels, 38, 28), Blue);
    EXPECT_EQ(At(pixels, 12, 12), Red);
    EXPECT_EQ(At(pixels, 42, 5), Black);

    // Loading again replaces the picture: one, under the children the element adds again.
    panel->Load(*brio::gui::description::FindWindow(settings, L"w").GetFirstChildRef(),
                brio::gui::description::GetTemplates(settings));
    panel->UpdateTree();
    EXPECT_EQ(BackImages(*panel), 1);
    EXPECT_EQ(panel->GetChildren().front()->GetId(), L"mark");
    EXPECT_NE(panel->GetChildren().front(), panel->GetBackImage());

    panel->SetSize(60, 50);
    EXPECT_EQ(panel->GetBackImage()->GetSize(), (brio::misc::Vector<float>{60, 50}));
    EXPECT_EQ(panel->GetBackImage()->GetOffset(), (brio::misc::Vector<float>{0, 0}));
    pixels = Draw(*window);
    EXPECT_EQ(At(pixels, 58, 48), Blue);
    EXPECT_EQ(At(pixels, 12, 12), Red);
}

TEST_F(PanelWidgetTest, PicturesByName) {
    const auto bare = Parse(R"(<panel_widget width="20" height="10"/>)");
    boost::intrusive_ptr<brio::gui::CWidget> made(
        brio::gui::GetWidgetFactory().CreateObject(L"panel_widget"));
    auto* panel = dynamic_cast<CPanelWidget*>(made.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetBackImage()->GetImage().GetTexture(), nullptr);
    panel->Load(bare->GetFirstChild(), brio::core::CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(panel->GetBackImage()->GetImage().GetTexture(), nullptr);
    EXPECT_EQ(BackImages(*panel), 1);

    boost::intrusive_ptr<CPanelWidget> named(new CPanelWidget(L"green"));
    EXPECT_NE(named->GetBackImage()->GetImage().GetTexture(), nullptr);
    EXPECT_EQ(named->GetChildren().size(), 1u);
}

}  // namespace
}  // namespace tarn::bge

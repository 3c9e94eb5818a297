// The image change window over a template's pictures: which pictures of the brick image groups it
// lists, the hp a picture may take, the picture and colour it keeps or takes, and how it ends.
#include "editors/brick/image_change_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/brick/editor_brick_template.h"
#include "editors/brick/image_list_widget.h"
#include "engine/core/application.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "support/stepped_modal_loop.h"
#include "tests/editors/brick/number_box_cases.h"
#include "tests/engine/gui/gui_content.h"

namespace tarn::be {
namespace {

using namespace brio::gui::test_content;

const char* const Templates = R"(<GUITemplates>
    <combobox_template id="drop" image="blue" font="small" button_template="drop_button" list_template="drop_list"/>
    <button_template id="drop_button" image="button"/>
    <list_template id="drop_list" image="magenta" font="small" list_height="2"/>
    <edit_template id="field" image="navy" cursor_image="white" font="small" max_chars="8"/>
    <slider_template id="slide" image="grey" thumb_image="red"/>
    <scroll_template id="bar" back_image="grey" thumb_image="green" top_image="button" bottom_image="button"/>
  </GUITemplates>)";

const char* const Window = R"(<window id="brick_template_editor_image_change_window" width="128" height="96">
    <combobox_widget id="image_settings_list" combobox_template="drop" width="60" height="10"/>
    <image_list_widget id="image_list" size_in_imagebox_x="2" size_in_imagebox_y="1" imagebox_size_x="16"
        imagebox_size_y="16" image_block="navy" selected_image_block="red" no_image_block="grey" scroll_template="bar"/>
    <image_widget id="image_preview_image_box" width="30" height="30"/>
    <edit_widget id="hp_edit" edit_template="field" width="40" height="10"/>
    <slider_widget id="alpha_slider" slider_template="slide" width="40"/>
    <slider_widget id="red_slider" slider_template="slide" width="40"/>
    <slider_widget id="green_slider" slider_template="slide" width="40"/>
    <slider_widget id="blue_slider" slider_template="slide" width="40"/>
    <button_widget id="ok_button" width="10" height="10"/>
    <button_widget id="cancel_button" width="10" height="10"/>
  </window>)";

class ImageChangeWindowTest : public GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        const std::string xml = R"(<?xml version="1.0"?><Game><Images><group id="bricks">
            <group id="stone"><image id="brick_rect_01"/><image id="brick_rect_01_nm"/><image id="brick_tri_01"/>
              <image id="brick_rect_"/><image id="brick_rect_02"/></group>
            <group id="glass"><image id="brick_rect_02"/></group>
            <other id="hidden"/>
            <group id="after"/>
          </group></Images></Game>)";
        ASSERT_TRUE(app.GetSettings().ParseXml(xml.data(), xml.size()));
        const std::string range =
            std::string("<?xml version=\"1.0\"?><GUI>") + test::NumberRangeWindow + "</GUI>";
        ASSERT_TRUE(app.GetSettings().ParseXml(range.data(), range.size()));
        app.SetSystemIntegration(&loop);
        templates = Parse(Templates);
        description = Parse(Window);
    }
    /// A template of that max hp with pictures at those hp, showing hp current.
    EditorBrickTemplatePtr Template(int maxHp, const std::vector<int>& hps, int current) {
        CBrickTemplate source;
        source.SetMaxHp(maxHp);
        EditorBrickTemplatePtr copy(new CEditorBrickTemplate(source));
        for (int hp : hps) copy->AddHpImage(CBrickTemplate::Image(L"brick_rect_01"), hp);
        copy->SetCurrentHp(current);
        return copy;
    }
    void Load(CImageChangeWindow& window) {
        window.Load(description->GetFirstChild(), templates->GetFirstChild());
    }
    template <class T>
    T* Child(CImageChangeWindow& window, const wchar_t* id) {
        return dynamic_cast<T*>(window.GetWidget(id, false).get());
    }
    /// The window's result when the step ends its run; -1 when it does not.
    int Run(const boost::intrusive_ptr<CImageChangeWindow>& window, std::function<void()> step) {
        bool ended = true;
        loop.steps = {step, [&ended] { ended = false; }};
        const int result = opener->DoModal(window);
        return ended ? result : -1;
    }

    brio::test::SteppedModalLoop loop;  // outlives the application, which shuts it down
    brio::core::CApplication app;
    boost::intrusive_ptr<brio::gui::CWindow> opener{new brio::gui::CWindow()};
    std::unique_ptr<brio::core::CSettings> templates, description;
};

TEST_F(ImageChangeWindowTest, ANewPictureListsTheShapesImagesOfTheFirstGroup) {
    EditorBrickTemplatePtr t = Template(3, {}, 3);
    boost::intrusive_ptr<CImageChangeWindow> window(new CImageChangeWindow(t.get()));
    Load(*window);
    auto* groups = Child<brio::gui::CComboBoxWidget>(*window, L"image_settings_list");
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->EnumLines(), 2u);  // "hidden" ends the groups
    EXPECT_EQ(groups->GetSelectedLine(), 0);
    auto* list = Child<CImageListWidget>(*window, L"image_list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetImageCount(), 2);
    EXPECT_EQ(list->GetItemAt(0)->imageId, L"brick_rect_01");
    EXPECT_EQ(list->GetItemAt(1)->imageId, L"brick_rect_02");
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_EQ(window->GetImageEntry().GetImageId(), L"brick_rect_01");
    EXPECT_EQ(window->GetHp(), 1);
    EXPECT_EQ(Child<brio::gui::CEditWidget>(*window, L"hp_edit")->GetText(), L"1");

    list->SetSelected(1, false);
    EXPECT_EQ(window->GetImageEntry().GetImageId(), L"brick_rect_02");
    EXPECT_EQ(Run(window, [&] { window->OnOk(); }), 1);
}

TEST_F(ImageChangeWindowTest, AnEditedPictureKeepsItsColourAndTheLastGroupHoldingItIsChosen) {
    EditorBrickTemplatePtr t = Template(3, {1}, 1);
    CBrickTemplate::Image entry(L"brick_rect_02");
    entry.GetImage().SetColor({10, 20, 30, 40});
    boost::intrusive_ptr<CImageChangeWindow> window(new CImageChangeWindow(t.get(), entry, 1));
    Load(*window);
    EXPECT_EQ(Child<brio::gui::CComboBoxWidget>(*window, L"image_settings_list")->GetSelectedLine(), 1);
    EXPECT_EQ(window->GetImageEntry().GetImageId(), L"brick_rect_02");
    EXPECT_EQ(window->GetImageEntry().GetImage().GetColor(), brio::graphics::Color(10, 20, 30, 40));
    EXPECT_EQ(window->GetHp(), 1);

    // A slider changes its channel only; refilling the sliders changes nothing.
    auto* red = Child<brio::gui::CSliderWidget>(*window, L"red_slider");
    ASSERT_NE(red, nullptr);
    red->SetValue(0.5f, true);
    EXPECT_EQ(window->GetImageEntry().GetImage().GetColor(), brio::graphics::Color(127, 20, 30, 40));
    red->SetValue(10 / 255.0f, true);

    // The other group lists it too and keeps it; picking another picture takes it, opaque white.
    Child<brio::gui::CComboBoxWidget>(*window, L"image_settings_list")->SelectLine(0, true);
    auto* list = Child<CImageListWidget>(*window, L"image_list");
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(window->GetImageEntry().GetImage().GetColor(), brio::graphics::Color(10, 20, 30, 40));
    list->SetSelected(0, false);
    EXPECT_EQ(window->GetImageEntry().GetImageId(), L"brick_rect_01");
    EXPECT_EQ(window->GetImageEntry().GetImage().GetColor(), brio::graphics::Color(255, 255, 255, 255));
}

TEST_F(ImageChangeWindowTest, HitPointsStayUniqueAmongThePictures) {
    struct Case {
        const char* name;
        int maxHp;
        std::vector<int> hps;
        int current;
        int start;
        const wchar_t* typed;
        int kept;
        const wchar_t* refusal = nullptr;  // the range the refusal names
    };
    const Case cases[] = {
        {"a taken hp moves to the free one", 3, {1, 2}, 3, 3, L"1", 3},
        {"above max hp is refused", 3, {1, 2}, 3, 3, L"7", 3, L"1 to 3"},
        {"no free hp keeps the typed one", 3, {1, 2, 3}, 3, 1, L"2", 2},
        {"a new picture does not take the shown hp", 3, {1, 3}, 3, 2, L"3", 2},
        {"letters are refused", 4, {2}, 4, 1, L"x", 1, L"1 to 4"},
        {"a fraction is refused", 4, {2}, 4, 1, L"2.5", 1, L"1 to 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> named;
        EditorBrickTemplatePtr t = Template(c.maxHp, c.hps, c.current);
        boost::intrusive_ptr<CImageChangeWindow> window(new CImageChangeWindow(t.get()));
        Load(*window);
        EXPECT_EQ(window->GetHp(), c.start);
        auto* edit = Child<brio::gui::CEditWidget>(*window, L"hp_edit");
        edit->SetText(c.typed);
        loop.steps = {test::NoteRefusal(*window, named)};
        window->OnChildAction(L"lost_focus", edit);
        EXPECT_EQ(window->GetHp(), c.kept);
        EXPECT_EQ(edit->GetText(), std::to_wstring(c.kept));
        EXPECT_EQ(named, test::Refusals(c.refusal));
    }

    // The shown picture keeps its own hp; a typed hp counts when OK is pressed in the edit.
    EditorBrickTemplatePtr t = Template(5, {2, 4}, 4);
    boost::intrusive_ptr<CImageChangeWindow> window(
        new CImageChangeWindow(t.get(), CBrickTemplate::Image(L"brick_rect_01"), 4));
    Load(*window);
    window->SetHp(4);
    EXPECT_EQ(window->GetHp(), 4);
    auto* edit = Child<brio::gui::CEditWidget>(*window, L"hp_edit");
    window->SetChildFocused(edit);
    edit->SetText(L"5");
    EXPECT_EQ(Run(window, [&] { window->OnOk(); }), 1);
    EXPECT_EQ(window->GetHp(), 5);
}

TEST_F(ImageChangeWindowTest, ANewPictureOnATakenHpIsRefusedWithAMessage) {
    EditorBrickTemplatePtr t = Template(3, {1, 2, 3}, 3);
    boost::intrusive_ptr<CImageChangeWindow> window(new CImageChangeWindow(t.get()));
    std::vector<std::wstring> shown;
    window->SetMessageWindow([&shown](const std::wstring& id) { shown.push_back(id); });
    Load(*window);
    ASSERT_FALSE(window->GetImageEntry().GetImageId().empty());
    EXPECT_EQ(Run(window, [&] { window->OnOk(); }), -1);  // still open
    EXPECT_EQ(shown, std::vector<std::wstring>{HpTakenWindowId});

    // An edited picture may take a taken hp: the two swap.
    boost::intrusive_ptr<CImageChangeWindow> edit(
        new CImageChangeWindow(t.get(), CBrickTemplate::Image(L"brick_rect_02"), 3));
    edit->SetMessageWindow([&shown](const std::wstring& id) { shown.push_back(id); });
    Load(*edit);
    edit->SetHp(1);
    EXPECT_EQ(Run(edit, [&] { edit->OnOk(); }), 1);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ImageChangeWindowTest, EnterAnswersOkAndEscapeCancels) {
    EditorBrickTemplatePtr t = Template(3, {}, 3);
    for (const auto& [key, result] : {std::pair{13, 1}, std::pair{27, 0}}) {
        boost::intrusive_ptr<CImageChangeWindow> window(new CImageChangeWindow(t.get()));
        Load(*window);
        ASSERT_FALSE(window->GetImageEntry().GetImageId().empty());
        EXPECT_EQ(Run(window, [&, key = key] { EXPECT_TRUE(window->OnKeyDown(key, 0, 0, false)); }), result);
    }
}

TEST_F(ImageChangeWindowTest, WithoutAPictureOkActsAsCancel) {
    EditorBrickTemplatePtr t = Template(3, {}, 3);
    t->SetShape(CBrickTemplate::ShapeCircle);  // no circle pictures anywhere
    boost::intrusive_ptr<CImageChangeWindow> window(new CImageChangeWindow(t.get()));
    Load(*window);
    EXPECT_EQ(Child<CImageListWidget>(*window, L"image_list")->GetImageCount(), 0);
    EXPECT_EQ(window->GetImageEntry().GetImageId(), L"");
    EXPECT_EQ(Run(window, [&] { window->OnOk(); }), 0);
    EXPECT_EQ(
        Run(window,
            [&] { window->OnChildAction(L"pressed", Child<brio::gui::CWidget>(*window, L"cancel_button")); }),
        0);
}

}  // namespace
}  // namespace tarn::be

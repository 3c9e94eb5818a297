// brio.gui: the image, label and button widgets from scripts.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/gui/button_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/misc/string_table.h"
#include "support/temp_dir.h"
#include "tests/binding/gui/gui_fixture.h"

namespace brio::gui::test {
namespace {

TEST_F(GuiBindingTest, LabelShowsResolvedTextAndKeepsItsScaleInRange) {
    brio::test::TempDir dir{"guibind_strings"};
    std::ofstream(dir.Path() / "strings.xml")
        << R"(<?xml version="1.0" encoding="UTF-8"?><strings><string id="12">twelve</string></strings>)";
    misc::CStringTable::Instance().SetFileName((dir.Path() / "strings.xml").wstring());
    ASSERT_EQ(Run("l = brio.gui.CLabelWidget(nil, '$12', 'l', 0, 0) e = brio.gui.CLabelWidget()"), "");
    const Case cases[] = {
        {"l.GetText()", "twelve"},
        {"__get_typeex(l.GetText())", "std.wstring const"},
        {"e.GetText()", ""},
        {"(function() e.SetText('plain') return e.GetText() end)()", "plain"},
        {"__get_type(__cast(brio.gui.CWidgetPtrT(e).get(), brio.gui.CLabelWidget))", "brio.gui.CLabelWidget"},
        {"__cast(brio.gui.CWidgetPtrT(e).get(), brio.gui.CButtonWidget)", "nil"},
    };
    ExpectAll(cases);
    misc::CStringTable::Instance().SetFileName(L"");
    auto* label = Native<CLabelWidget>("e");
    for (const auto& [scale, kept] : {std::pair{0.0f, MinFontScale}, {500.0f, MaxFontScale}, {2.0f, 2.0f}}) {
        ASSERT_EQ(Run("e.SetFontScale(" + std::to_string(scale) + ")"), "");
        EXPECT_FLOAT_EQ(label->GetFontScale(), kept) << scale;
    }
    ASSERT_EQ(Run("e.SetJustifications(brio.gui.JustifyRight, brio.gui.JustifyTop) e.ResizeToFitText(true)"),
              "");
}

TEST_F(GuiBindingTest, ButtonKeepsItsLabelAndReportsItsState) {
    ASSERT_EQ(Run(R"(
        parent = ProbeWidget('parent')
        b = brio.gui.CButtonWidget(brio.graphics.CImage(nil), brio.gui.CLabelWidget(nil, 'go', 'caption', 0, 0),
                                   'b', 0, 0)
        parent.AddWidget(b)
    )"),
              "");
    Collect();
    const Case cases[] = {
        {"b.GetWidget('caption').get().GetId()", "caption"},
        {"(function() b.SetText('stop') return __cast(b.GetWidget('caption').get(), "
         "brio.gui.CLabelWidget).GetText() end)()",
         "stop"},
        {"b.GetButtonState()", "0"},
        {"(function() b.DisableButton(true) return b.GetButtonStateInt() end)()", "3"},
        {"(function() b.DisableButton(false) return b.GetButtonStateInt() end)()", "0"},
        {"(function() b.SetLabelColor(brio.gui.CButtonWidget.StateOver, brio.graphics.Color(1, 2, 3)) return "
         "1 end)()",
         "1"},
    };
    ExpectAll(cases);
    ASSERT_EQ(Run("b.OnButtonPressed()"), "");
    EXPECT_EQ(Native<ProbeWidget>("parent")->events, L"pressed;");
    EXPECT_NE(Run("__const(__cast(b, brio.gui.CButtonWidget)).GetButtonStateInt()"), "");
}

TEST_F(GuiBindingTest, ImageWidgetGivesItsOwnPicture) {
    ASSERT_EQ(Run("i = brio.gui.CImageWidget(brio.graphics.CImage(nil), 'i', 2, 0) n = "
                  "brio.gui.CImageWidget('none', 'n', 0, 0)"),
              "");
    const Case cases[] = {
        {"__get_typeex(i.GetImage())", "brio.graphics.CImage"},
        {"__get_typeex(__const(__cast(i, brio.gui.CImageWidget)).GetImage())", "brio.graphics.CImage const"},
        {"i.GetLayer()", "2"},
        {"n.GetImage().GetTexture()", "nil"},
        {"(function() i.SetImage('none') i.SetImage(brio.graphics.CImage(nil)) return i.GetFlags() end)()",
         "2"},
    };
    ExpectAll(cases);
}

}  // namespace
}  // namespace brio::gui::test

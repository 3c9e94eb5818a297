// The effects window over one template: its effects open chosen, choices reach the template at once,
// the first destruction line clears the destruction effect and Cancel puts everything back.
#include "editors/brick/effects_change_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/settings_group.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/list_widget.h"
#include "game/level_data/effect_data.h"
#include "tests/editors/editor_window_fixture.h"
#include "tests/editors/effect_window_descriptions.h"

namespace tarn::be {
namespace {

using Lines = std::vector<std::wstring>;

const std::string Windows = test::EffectListWindow("brick_template_editor_effects_change_window", R"(
      <brick_template_renderer_widget id="brick_effect_preview" x="60" y="120" width="40" height="30"/>
      <combobox_widget id="destruction_effect_combobox" combobox_template="combo" x="150" y="120" width="80" height="12"/>
      <brick_template_renderer_widget id="destruction_effect_preview" x="240" y="120" width="40" height="30"/>)");

const char* const Catalog = R"(<AllPossibleEffect><BrickPossibleEffects>
    <effect id="float_effect" max_amount="3">
      <effect id="drift" type="float_effect" period="4000" amplitude="3"/>
      <effect id="bob" type="float_effect" period="1000" amplitude="2"/>
      <effect id="sway" type="float_effect" period="3000" amplitude="5"/>
    </effect>
  </BrickPossibleEffects>
  <BrickPossibleDestructionEffects><effect id="none"/><effect id="crumble"/><effect id="burst"/>
  </BrickPossibleDestructionEffects></AllPossibleEffect>)";

EffectDataPtr Float(const wchar_t* id) {
    return new CFloatEffectData(id, FloatEffectType);
}

EffectDataPtr Destruction(const wchar_t* id) {
    brio::core::CSettingsGroup node{std::wstring()};
    node.AddAttribute(L"destruction_effect", id);
    return CreateEffectData<CDestructionEffectData>(node);
}

Lines Ids(const CBrickTemplate::EffectList& effects) {
    Lines ids;
    for (const EffectDataPtr& effect : effects) ids.push_back(effect->GetId());
    return ids;
}

class EffectsChangeWindowTest : public test::EditorWindowFixture {
protected:
    void SetUp() override {
        EditorWindowFixture::SetUp();
        SetUpWindows(Windows);
        LoadAppSettings(Catalog);
        brick.AddEffect(Float(L"drift"));
        brick.AddEffect(Float(L"bob"));
        brick.SetDestroyEffect(Destruction(L"crumble"));
    }
    boost::intrusive_ptr<CEffectsChangeWindow> Open() {
        boost::intrusive_ptr<CEffectsChangeWindow> window(new CEffectsChangeWindow(brick));
        LoadFromGUI(*window, L"brick_template_editor_effects_change_window");
        return window;
    }
    template <class T>
    static T& Child(CEffectsChangeWindow& window, const wchar_t* id) {
        return *boost::dynamic_pointer_cast<T>(window.GetWidget(id, true));
    }
    static Lines LinesOf(CEffectsChangeWindow& window, const wchar_t* id) {
        auto& list = Child<brio::gui::CListWidget>(window, id);
        Lines lines;
        for (unsigned int i = 0; i < list.EnumLines(); ++i) lines.push_back(list.GetLine(i));
        return lines;
    }

    CBrickTemplate brick;
};

TEST_F(EffectsChangeWindowTest, TheTemplatesEffectsOpenChosenAndChoicesReachItAtOnce) {
    const auto window = Open();
    EXPECT_EQ(LinesOf(*window, L"brick_effect_list"), (Lines{L"drift", L"bob"}));
    EXPECT_EQ(LinesOf(*window, L"free_effect_list"), Lines{L"sway"});
    EXPECT_EQ(Ids(brick.GetEffects()), (Lines{L"drift", L"bob"}));
    auto& combo = Child<brio::gui::CComboBoxWidget>(*window, L"destruction_effect_combobox");
    EXPECT_EQ(combo.EnumLines(), 3u);
    EXPECT_EQ(combo.GetSelectedLine(), 1);
    ASSERT_TRUE(window->GetCurrentEffect());
    EXPECT_EQ(window->GetCurrentEffect()->GetId(), L"drift");

    Child<brio::gui::CListWidget>(*window, L"free_effect_list").SelectLine(0, true);
    window->OnChildAction(L"pressed", window->GetWidget(L"add_effect_to_brick_button", true).get());
    EXPECT_EQ(Ids(brick.GetEffects()).size(), 3u);
    combo.SelectLine(2, true);
    ASSERT_TRUE(brick.GetDestroyEffect());
    EXPECT_EQ(brick.GetDestroyEffect()->GetId(), L"burst");
    combo.SelectLine(0, true);  // the first line stands for none
    EXPECT_FALSE(brick.GetDestroyEffect());
}

TEST_F(EffectsChangeWindowTest, CancelGivesTheTemplateBackItsEffectsAndDestructionEffect) {
    const auto window = Open();
    Child<brio::gui::CListWidget>(*window, L"free_effect_list").SelectLine(0, true);
    window->OnChildAction(L"pressed", window->GetWidget(L"add_effect_to_brick_button", true).get());
    Child<brio::gui::CComboBoxWidget>(*window, L"destruction_effect_combobox").SelectLine(0, true);
    EXPECT_EQ(Run(*window, {[&] { window->OnCancel(); }}), 0);
    EXPECT_EQ(Ids(brick.GetEffects()), (Lines{L"drift", L"bob"}));
    ASSERT_TRUE(brick.GetDestroyEffect());
    EXPECT_EQ(brick.GetDestroyEffect()->GetId(), L"crumble");
}

TEST_F(EffectsChangeWindowTest, EffectsNamingNoCatalogueEntryStayWhereTheyWere) {
    // Two predefined effects of ids the effects catalogue does not hold, among the known ones.
    const auto unknown = [](const wchar_t* id) {
        brio::core::CSettingsGroup node{L"predefined_effect"};
        node.AddAttribute(L"id", id);
        node.AddAttribute(L"layer", L"2");
        return CreateEffectData(node);
    };
    brick.ClearEffects();
    for (const EffectDataPtr& effect :
         {Float(L"drift"), unknown(L"gone_a"), Float(L"bob"), unknown(L"gone_b")})
        brick.AddEffect(effect);
    const CBrickTemplate::EffectList before = brick.Clone()->GetEffects();
    const auto same = [&](std::size_t added) {
        ASSERT_EQ(brick.GetEffects().size(), before.size() + added);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(brick.GetEffects()[i]->IsEqual(*before[i])) << i;
    };

    auto window = Open();
    EXPECT_EQ(LinesOf(*window, L"brick_effect_list"), (Lines{L"drift", L"bob"}));
    EXPECT_EQ(
        Run(*window, {[&] { window->OnChildAction(L"pressed", window->GetWidget(L"ok", true).get()); }}), 1);
    same(0);

    window = Open();
    Child<brio::gui::CListWidget>(*window, L"free_effect_list").SelectLine(0, true);
    window->OnChildAction(L"pressed", window->GetWidget(L"add_effect_to_brick_button", true).get());
    EXPECT_EQ(
        Run(*window, {[&] { window->OnChildAction(L"pressed", window->GetWidget(L"ok", true).get()); }}), 1);
    same(1);
    EXPECT_EQ(brick.GetEffects().back()->GetId(), L"sway");
}

}  // namespace
}  // namespace tarn::be

// The effect-list dialog of the selected bricks: the possible effects of the settings and the
// bricks, the per-type limits as effects are added and removed, the common effects of several
// bricks, the change windows opened from it, and Cancel.
#include "editors/common/effect_list_dialogs.h"

#include <filesystem>

#include "engine/core/settings.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/list_widget.h"
#include "tests/editors/editor_window_fixture.h"
#include "tests/editors/effect_window_descriptions.h"

namespace tarn {
namespace {

using EffectList = CDialogEffectEditBase::EffectList;
using Lines = std::vector<std::wstring>;

const std::string Windows = test::EffectListWindow("dialog_effect_edit") + test::FloatChangeWindow;

// Phasing: at most one; float: at most two (the type listed again below, first with a new limit,
// then without one, which keeps it); light has no limit.
const char* const Catalog = R"(<AllPossibleEffect><BrickPossibleEffects>
    <effect id="phasing_effect" max_amount="1" phasing_period="3000" phasing_alpha="80">
      <effect id="blink" type="phasing_effect" phasing_period="500"/>
      <effect id="pulse" type="phasing_effect" phasing_period="900"/>
    </effect>
    <effect id="float_effect" max_amount="5" period="2000" amplitude="4">
      <effect id="drift" type="float_effect" period="4000" amplitude="3"/>
    </effect>
    <effect id="float_effect" max_amount="2">
      <effect id="drift" type="float_effect" period="1" amplitude="1"/>
      <effect id="bob" type="float_effect" period="1000" amplitude="2"/>
    </effect>
    <effect id="float_effect">
      <effect id="sway" type="float_effect" period="3000" amplitude="5"/>
    </effect>
    <effect id="light_effect" big_radius="60" small_radius="10">
      <effect id="glow" type="light_effect" big_radius="40"/>
    </effect>
  </BrickPossibleEffects></AllPossibleEffect>)";

EffectDataPtr Float(const wchar_t* id, int period, float amplitude = 1.0f) {
    boost::intrusive_ptr<CFloatEffectData> data(new CFloatEffectData(id, FloatEffectType));
    data->SetPeriod(period);
    data->SetAmplitude(amplitude);
    return data;
}

Lines Ids(const EffectList& effects) {
    Lines ids;
    for (const EffectDataPtr& effect : effects) ids.push_back(effect->GetId());
    return ids;
}

class EffectListDialogTest : public test::EditorWindowFixture {
protected:
    void SetUp() override {
        EditorWindowFixture::SetUp();
        SetUpWindows(Windows);
        LoadAppSettings(Catalog);
    }

    /// A dialog on the bricks, loaded.
    boost::intrusive_ptr<CDialogEffectEdit> Open(const std::vector<EffectList*>& bricks) {
        boost::intrusive_ptr<CDialogEffectEdit> dialog(new CDialogEffectEdit(bricks));
        LoadFromGUI(*dialog, L"dialog_effect_edit");
        m_Dialog = dialog;
        return dialog;
    }
    brio::gui::CListWidget& List(const wchar_t* id) {
        return *boost::dynamic_pointer_cast<brio::gui::CListWidget>(m_Dialog->GetWidget(id, false));
    }
    Lines LinesOf(const wchar_t* id) {
        Lines lines;
        for (unsigned int i = 0; i < List(id).EnumLines(); ++i) lines.push_back(List(id).GetLine(i));
        return lines;
    }
    Lines Chosen() { return LinesOf(L"brick_effect_list"); }
    Lines Free() { return LinesOf(L"free_effect_list"); }
    /// Selects the effect's line in whichever list shows it, as a click does.
    void Select(const std::wstring& id) {
        for (const wchar_t* list : {L"brick_effect_list", L"free_effect_list"})
            for (unsigned int i = 0; i < List(list).EnumLines(); ++i)
                if (List(list).GetLine(i) == id) {
                    List(list).SelectLine(static_cast<int>(i), true);
                    return;
                }
        ADD_FAILURE() << "no line " << brio::misc::WideToUtf8(id);
    }
    void Press(const wchar_t* id) {
        m_Dialog->OnChildAction(L"pressed", m_Dialog->GetWidget(id, false).get());
    }
    void Add(const std::wstring& id) {
        Select(id);
        Press(L"add_effect_to_brick_button");
    }
    void Remove(const std::wstring& id) {
        Select(id);
        Press(L"remove_effect_from_brick_button");
    }

    boost::intrusive_ptr<CDialogEffectEdit> m_Dialog;
};

TEST_F(EffectListDialogTest, TypeLimitsDecideWhatIsFree) {
    EffectList brick;
    const auto dialog = Open({&brick});
    // The second listing of float_effect set 2, the third kept it; "drift" kept its first version.
    EXPECT_EQ(dialog->GetTypeLimits().at(FloatEffectType), 2);
    EXPECT_EQ(boost::static_pointer_cast<CFloatEffectData>(dialog->FindPossibleEffect(L"drift"))->GetPeriod(),
              4000);
    EXPECT_EQ(dialog->GetTypeLimits().at(LightEffectType), 0);
    EXPECT_EQ(Chosen(), Lines{});
    EXPECT_EQ(Free(), (Lines{L"blink", L"pulse", L"drift", L"bob", L"sway"}));
    // Nothing chosen: the first free line is selected and its effect current.
    EXPECT_EQ(List(L"free_effect_list").GetSelectedLine(), 0);
    EXPECT_EQ(dialog->GetCurrentEffect()->GetId(), L"blink");

    Add(L"pulse");  // limit 1: every phasing effect leaves the free list
    EXPECT_EQ(Chosen(), Lines{L"pulse"});
    EXPECT_EQ(Free(), (Lines{L"drift", L"bob", L"sway"}));
    EXPECT_EQ(List(L"brick_effect_list").GetSelectedLine(), 0);
    EXPECT_EQ(List(L"free_effect_list").GetSelectedLine(), -1);
    Add(L"bob");  // limit 2: only the one added leaves
    EXPECT_EQ(Chosen(), (Lines{L"pulse", L"bob"}));
    EXPECT_EQ(Free(), (Lines{L"drift", L"sway"}));
    Add(L"sway");
    EXPECT_EQ(Free(), Lines{});
    EXPECT_EQ(brick.size(), 3u);  // written at once

    // Presses that would go past a limit or remove what is not chosen change no count.
    Select(L"bob");
    Press(L"add_effect_to_brick_button");
    Press(L"add_effect_to_brick_button");
    Remove(L"pulse");
    Select(L"blink");
    Press(L"remove_effect_from_brick_button");
    EXPECT_EQ(dialog->GetTypeLimits().at(PhasingEffectType), 1);
    EXPECT_EQ(dialog->GetTypeLimits().at(FloatEffectType), 0);
    EXPECT_EQ(Chosen(), (Lines{L"bob", L"sway"}));
    EXPECT_EQ(Free(), (Lines{L"blink", L"pulse"}));
    Remove(L"bob");
    EXPECT_EQ(Free(), (Lines{L"blink", L"pulse", L"drift", L"bob"}));
    EXPECT_EQ(Ids(brick), Lines{L"sway"});
}

TEST_F(EffectListDialogTest, CommonEffectsOfSeveralBricks) {
    // "drift" on both with other values, "bob" on both alike, "lamp" (no catalog entry) on both,
    // "sway" only on the second.
    const EffectDataPtr lamp(new CLightEffectData(L"lamp", L"lamp_effect"));
    EffectList first = {Float(L"drift", 100), Float(L"bob", 7, 8.0f), lamp};
    EffectList second = {Float(L"sway", 5), lamp->Clone(), Float(L"bob", 7, 8.0f), Float(L"drift", 200)};
    const EffectList firstBefore = first, secondBefore = second;
    auto dialog = Open({&first, &second});
    EXPECT_EQ(Chosen(), (Lines{L"drift", L"bob", L"lamp"}));  // in the first brick's order
    const auto drift = boost::static_pointer_cast<CFloatEffectData>(dialog->FindPossibleEffect(L"drift"));
    EXPECT_EQ(drift->GetPeriod(), 2000);  // the type's defaults
    EXPECT_FLOAT_EQ(drift->GetAmplitude(), 4.0f);
    EXPECT_EQ(boost::static_pointer_cast<CFloatEffectData>(dialog->FindPossibleEffect(L"bob"))->GetPeriod(),
              7);
    EXPECT_EQ(Free(), (Lines{L"blink", L"pulse"}));  // two floats chosen: no room for "sway"

    // OK without a change leaves every brick its own effects.
    EXPECT_EQ(Run(*dialog, {[&] { Press(L"ok"); }}), 1);
    EXPECT_EQ(first, firstBefore);
    EXPECT_EQ(second, secondBefore);

    // After a change every brick carries the chosen list, the default "drift" included.
    dialog = Open({&first, &second});
    EXPECT_EQ(Run(*dialog, {[&] {
                  Remove(L"lamp");
                  Press(L"ok");
              }}),
              1);
    for (const EffectList* brick : {&first, &second}) {
        EXPECT_EQ(Ids(*brick), (Lines{L"drift", L"bob"}));
        EXPECT_EQ(boost::static_pointer_cast<CFloatEffectData>(brick->front())->GetPeriod(), 2000);
    }
    EXPECT_NE(first.front(), second.front());  // each brick its own copy
    // A type the catalog does not list has no room: once removed, "lamp" is not offered.
    EXPECT_EQ(Free(), (Lines{L"blink", L"pulse"}));
}

TEST_F(EffectListDialogTest, EffectsNamingNoCatalogueEntryStayOnEveryBrick) {
    const auto unknown = [](const wchar_t* id) {
        brio::core::CSettingsGroup node{L"predefined_effect"};
        node.AddAttribute(L"id", id);
        return CreateEffectData(node);
    };
    EffectList first = {unknown(L"gone_a"), Float(L"bob", 7), unknown(L"gone_b")};
    EffectList second = {Float(L"bob", 7), unknown(L"gone_c")};
    const auto dialog = Open({&first, &second});
    EXPECT_EQ(Chosen(), Lines{L"bob"});
    EXPECT_EQ(Run(*dialog, {[&] {
                  Add(L"blink");
                  Press(L"ok");
              }}),
              1);
    const auto kept = [](const EffectList& brick) {
        Lines ids;
        for (const EffectDataPtr& effect : brick) {
            const auto* other = dynamic_cast<const CUnknownEffectData*>(effect.get());
            ids.push_back(other ? L"?" + other->GetAttributes().front().second : effect->GetId());
        }
        return ids;
    };
    EXPECT_EQ(kept(first), (Lines{L"?gone_a", L"bob", L"?gone_b", L"blink"}));
    EXPECT_EQ(kept(second), (Lines{L"bob", L"?gone_c", L"blink"}));
}

TEST_F(EffectListDialogTest, CancelGivesEveryBrickItsOwnListBack) {
    EffectList first = {Float(L"drift", 100), Float(L"sway", 3)};
    EffectList second = {Float(L"sway", 3), Float(L"drift", 100)};
    const EffectList firstBefore = first, secondBefore = second;
    const auto dialog = Open({&first, &second});
    EXPECT_EQ(Run(*dialog, {[&] {
                  Remove(L"drift");
                  Add(L"blink");
                  Add(L"bob");
                  EXPECT_EQ(Ids(first), (Lines{L"sway", L"blink", L"bob"}));
                  EXPECT_EQ(Ids(second), Ids(first));
                  Key(brio::platform::VK_ESCAPE);
              }}),
              0);
    for (const auto& [brick, before] : {std::pair(&first, &firstBefore), std::pair(&second, &secondBefore)}) {
        ASSERT_EQ(Ids(*brick), Ids(*before));
        for (std::size_t i = 0; i < brick->size(); ++i) {
            EXPECT_TRUE((*brick)[i]->IsEqual(*(*before)[i]));
            EXPECT_NE((*brick)[i], (*before)[i]);  // fresh copies
        }
    }
}

TEST_F(EffectListDialogTest, TheEditButtonRunsTheChangeWindowOfTheCurrentEffect) {
    EffectList first = {Float(L"drift", 100), new CImageEffectData(L"gem", ImageEffectType)};
    EffectList second = first;
    const auto dialog = Open({&first, &second});
    const auto edit = boost::dynamic_pointer_cast<brio::gui::CButtonWidget>(
        dialog->GetWidget(L"edit_effect_button", false));
    ASSERT_TRUE(edit);
    EXPECT_EQ(Run(*dialog,
                  {[&] {
                       Select(L"gem");
                       EXPECT_EQ(edit->GetFlags() & brio::gui::FlagHidden, brio::gui::FlagHidden);
                       EXPECT_EQ(edit->GetFlags() & brio::gui::FlagDisabled, brio::gui::FlagDisabled);
                       EXPECT_FALSE(dialog->EditCurrentEffect());
                       Select(L"drift");
                       EXPECT_EQ(edit->GetFlags() & (brio::gui::FlagHidden | brio::gui::FlagDisabled), 0);
                       Press(L"edit_effect_button");
                   },
                   [&] {
                       // The change window (200 by 100) runs centred in the dialog (300 by 200).
                       brio::gui::CBaseWindow* window = dialog->GetChildWindow().get();
                       ASSERT_NE(window, nullptr);
                       EXPECT_EQ(window->GetOffset(), brio::misc::Vector<float>(50, 50));
                       const auto period = boost::dynamic_pointer_cast<brio::gui::CEditWidget>(
                           window->GetWidget(L"float_period_edit", false));
                       window->SetChildFocused(period.get());
                       period->SetText(L"640");
                       window->OnChildAction(L"pressed", window->GetWidget(L"float_ok_button", false).get());
                   },
                   [&] {
                       EXPECT_EQ(dialog->GetChildWindow(), nullptr);
                       Press(L"ok");
                   }}),
              1);
    for (const EffectList* brick : {&first, &second}) {
        EXPECT_EQ(Ids(*brick), (Lines{L"drift", L"gem"}));
        EXPECT_EQ(boost::static_pointer_cast<CFloatEffectData>(brick->front())->GetPeriod(), 640);
    }
}

TEST_F(EffectListDialogTest, WithoutTheCatalogOnlyTheBricksEffectsAreOffered) {
    GetSettingsRoot()
        .GetChildRef(L"AllPossibleEffect")
        ->RemoveChild(GetSettingsRoot().GetChild(L"AllPossibleEffect").GetChild(L"BrickPossibleEffects"));
    EffectList brick = {Float(L"drift", 100)};
    log.Clear();
    Open({&brick});
    EXPECT_FALSE(log.FindRecords(L"lua", L"BrickPossibleEffects").empty());
    EXPECT_EQ(Chosen(), Lines{L"drift"});
    Remove(L"drift");
    EXPECT_EQ(Free(), Lines{});
    EXPECT_EQ(brick, EffectList{});
}

TEST_F(EffectListDialogTest, AMaxAmountThatIsNoIntegerIsLoggedAndCountsNothing) {
    app.GetSettings().RemoveChild(app.GetSettings().GetChild(L"AllPossibleEffect"));
    LoadAppSettings(R"(<AllPossibleEffect><BrickPossibleEffects>
        <effect id="light_effect" max_amount="2x"><effect id="glow2" type="light_effect"/></effect>
      </BrickPossibleEffects></AllPossibleEffect>)");
    EffectList brick;
    log.Clear();
    const auto dialog = Open({&brick});
    EXPECT_FALSE(log.FindRecords(L"lua", L"max_amount").empty());
    EXPECT_EQ(dialog->GetTypeLimits().at(LightEffectType), 0);
}

TEST_F(EffectListDialogTest, TheGameCatalogOffersEveryKindOnce) {
    app.GetSettings().RemoveChild(app.GetSettings().GetChild(L"AllPossibleEffect"));
    const std::filesystem::path properties = std::filesystem::path(TARN_CONTENT_DIR) / "properties";
    for (const char* file : {"effects.xml", "brick_possible_effects.xml"})
        ASSERT_TRUE(app.GetSettings().LoadXml((properties / file).wstring())) << file;
    EffectList brick;
    const auto dialog = Open({&brick});
    EXPECT_EQ(Free(),
              (Lines{L"gem_red", L"gem_green", L"gem_blue", L"brick_destroy_particles", L"phasing_slow",
                     L"phasing_fast", L"light_warm", L"light_cold", L"float_slow", L"float_wide"}));
    for (const wchar_t* type :
         {ImageEffectType, ParticleEffectType, PhasingEffectType, LightEffectType, FloatEffectType})
        EXPECT_EQ(dialog->GetTypeLimits().at(type), 1) << brio::misc::WideToUtf8(type);
    Add(L"gem_blue");
    EXPECT_EQ(Free().size(), 7u);
    // The kinds' defaults are still the type entries' own.
    CFloatEffectData reset(L"x", FloatEffectType);
    reset.ResetToDefaults();
    EXPECT_EQ(reset.GetPeriod(), 2000);
    EXPECT_TRUE(reset.GetClockwise());
}

TEST_F(EffectListDialogTest, TheGameDescriptionHoldsEveryControl) {
    brio::core::CSettings content;
    ASSERT_TRUE(content.LoadXml((std::filesystem::path(TARN_CONTENT_DIR) / "properties/gui.xml").wstring()));
    const brio::core::CSettingsGroup* description =
        content.GetChild(L"GUI").GetChildByAttributeRef(L"window", L"id", L"dialog_effect_edit", true);
    ASSERT_NE(description, nullptr);
    log.Clear();
    EffectList brick;
    boost::intrusive_ptr<CDialogEffectEdit> dialog(new CDialogEffectEdit({&brick}));
    dialog->Load(*description, content.GetChild(L"GUITemplates"));
    EXPECT_TRUE(log.FindRecords(L"lua", L"Cannot found widget").empty());
    EXPECT_TRUE(dialog->IsCanDrag());
}

}  // namespace
}  // namespace tarn

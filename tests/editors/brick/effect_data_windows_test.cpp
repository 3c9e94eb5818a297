// The floating, light and phasing change windows, opened through their records and run modally:
// typed values are committed on losing the focus or on Enter, refused out of their boxes' ranges and
// shown again; Cancel puts the record back.
#include "editors/brick/effect_data_windows.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "game/common/game_utils.h"
#include "tests/editors/brick/number_box_cases.h"
#include "tests/editors/editor_window_fixture.h"
#include "tests/editors/effect_window_descriptions.h"

namespace tarn::be {
namespace {

using brio::platform::VK_ESCAPE;
using brio::platform::VK_RETURN;

const std::string Windows = std::string(tarn::test::FloatChangeWindow) + R"(
    <window id="light_effect_change_window" width="200" height="200">
      <edit_widget id="big_radius" edit_template="edit" x="10" y="10" width="80" height="12"/>
      <edit_widget id="small_radius" edit_template="edit" x="10" y="30" width="80" height="12"/>
      <edit_widget id="alpha_edit" edit_template="edit" x="10" y="50" width="40" height="12"/>
      <edit_widget id="red_edit" edit_template="edit" x="10" y="70" width="40" height="12"/>
      <edit_widget id="green_edit" edit_template="edit" x="10" y="90" width="40" height="12"/>
      <edit_widget id="blue_edit" edit_template="edit" x="10" y="110" width="40" height="12"/>
      <slider_widget id="alpha_slider" x="60" y="50" width="100" height="10"/>
      <slider_widget id="red_slider" x="60" y="70" width="100" height="10"/>
      <slider_widget id="green_slider" x="60" y="90" width="100" height="10"/>
      <slider_widget id="blue_slider" x="60" y="110" width="100" height="10"/>
      <button_widget id="ok" x="10" y="170" width="40" height="20"/>
      <button_widget id="cancel" x="60" y="170" width="40" height="20"/>
    </window>
    <window id="phasing_change_window" width="200" height="120">
      <edit_widget id="phasing_time_offset_edit" edit_template="edit" x="10" y="10" width="80" height="12"/>
      <edit_widget id="phasing_period_edit" edit_template="edit" x="10" y="30" width="80" height="12"/>
      <edit_widget id="phasing_alpha_edit" edit_template="edit" x="10" y="50" width="80" height="12"/>
      <edit_widget id="phasing_alpha_change_time_edit" edit_template="edit" x="10" y="70" width="80" height="12"/>
      <button_widget id="phasing_ok_button" x="10" y="90" width="40" height="20"/>
      <button_widget id="phasing_cancel_button" x="60" y="90" width="40" height="20"/>
    </window>)" + tarn::be::test::NumberRangeWindow;

class EffectDataWindowsTest : public tarn::test::EditorWindowFixture {
protected:
    void SetUp() override {
        EditorWindowFixture::SetUp();
        SetUpWindows(Windows);
    }

    /// The record's change window, which must open.
    brio::gui::CWindow& Open(CBaseEffectData& data) {
        m_Window = data.OpenChangeWindow();
        EXPECT_TRUE(m_Window);
        if (!m_Window) m_Window = new brio::gui::CWindow();
        return *m_Window;
    }
    brio::gui::CEditWidget& Edit(const wchar_t* id) {
        const auto edit = boost::dynamic_pointer_cast<brio::gui::CEditWidget>(m_Window->GetWidget(id, false));
        EXPECT_TRUE(edit) << brio::misc::WideToUtf8(id);
        return edit ? *edit : m_Spare;
    }
    brio::gui::CSliderWidget& Slider(const wchar_t* id) {
        const auto slider =
            boost::dynamic_pointer_cast<brio::gui::CSliderWidget>(m_Window->GetWidget(id, false));
        EXPECT_TRUE(slider) << brio::misc::WideToUtf8(id);
        return *slider;
    }
    /// Focuses the edit and types the text in place of its own.
    void TypeInto(const wchar_t* id, const std::wstring& text) {
        brio::gui::CEditWidget& edit = Edit(id);
        m_Window->SetChildFocused(&edit);
        edit.SetText(L"");
        Type(text);
    }
    /// Types the text and moves the focus away, which commits it.
    void Commit(const wchar_t* id, const std::wstring& text) {
        TypeInto(id, text);
        m_Window->SetChildFocused(nullptr);
    }
    void Press(const wchar_t* id) {
        m_Window->OnChildAction(L"pressed", m_Window->GetWidget(id, false).get());
    }

    ChangeWindowPtr m_Window;
    brio::gui::CEditWidget m_Spare;
};

TEST_F(EffectDataWindowsTest, TheBoxesTakeNumbersInTheirRangesAndRefuseTheOthersNamingTheRange) {
    enum Kind { Floating, Light, Phasing };
    using Get = std::function<double(CBaseEffectData&)>;
    const Get period = [](auto& d) { return static_cast<CFloatEffectData&>(d).GetPeriod(); };
    const Get amplitude = [](auto& d) { return static_cast<CFloatEffectData&>(d).GetAmplitude(); };
    const Get big = [](auto& d) { return static_cast<CLightEffectData&>(d).GetBigRadius(); };
    const Get small = [](auto& d) { return static_cast<CLightEffectData&>(d).GetSmallRadius(); };
    const Get red = [](auto& d) { return static_cast<CLightEffectData&>(d).GetColor().r; };
    const Get blue = [](auto& d) { return static_cast<CLightEffectData&>(d).GetColor().b; };
    const Get alpha = [](auto& d) { return static_cast<CLightEffectData&>(d).GetColor().a; };
    const Get phase = [](auto& d) { return static_cast<CPhasingEffectData&>(d).GetPeriod(); };
    const Get phaseAlpha = [](auto& d) { return static_cast<CPhasingEffectData&>(d).GetAlpha(); };
    const Get change = [](auto& d) { return static_cast<CPhasingEffectData&>(d).GetAlphaChangeTime(); };
    const Get offset = [](auto& d) { return static_cast<CPhasingEffectData&>(d).GetTimeOffset(); };
    const std::pair<Kind, test::NumberBoxCase<Get>> cases[] = {
        {Floating, {L"float_period_edit", L"0", period, 2000, L"2000", L"1 to 3600000"}},
        {Floating, {L"float_period_edit", L"-40", period, 2000, L"2000", L"1 to 3600000"}},
        {Floating, {L"float_period_edit", L"2.7", period, 2000, L"2000", L"1 to 3600000"}},
        {Floating, {L"float_period_edit", L"soon", period, 2000, L"2000", L"1 to 3600000"}},
        {Floating, {L"float_period_edit", L"1500", period, 1500, L"1500", nullptr}},
        {Floating, {L"float_amplitude_edit", L"-5", amplitude, 4, L"4", L"0 to 10000"}},
        {Floating, {L"float_amplitude_edit", L"2.7", amplitude, 2.7, L"3", nullptr}},
        {Floating, {L"float_amplitude_edit", L"4.0004", amplitude, 4, L"4.0004", nullptr}},  // no change
        {Light, {L"small_radius", L"80", small, 10, L"10.00", L"0 to 50"}},  // not above the big radius
        {Light, {L"small_radius", L"-3", small, 10, L"10.00", L"0 to 50"}},
        {Light, {L"small_radius", L"25", small, 25, L"25.00", nullptr}},
        {Light, {L"big_radius", L"5", big, 50, L"50.00", L"10 to 10000"}},  // not below the small one
        {Light, {L"big_radius", L"20", big, 20, L"20.00", nullptr}},
        {Light, {L"red_edit", L"300", red, 10, L"10", L"0 to 255"}},
        {Light, {L"blue_edit", L"-1", blue, 30, L"30", L"0 to 255"}},
        {Light, {L"alpha_edit", L"99", alpha, 99, L"99", nullptr}},
        {Phasing, {L"phasing_alpha_edit", L"400", phaseAlpha, 127, L"127", L"0 to 255"}},
        {Phasing, {L"phasing_alpha_edit", L"60", phaseAlpha, 60, L"60", nullptr}},
        {Phasing, {L"phasing_period_edit", L"-20", phase, 3000, L"3000", L"100 to 3600000"}},
        // Not below the change time.
        {Phasing, {L"phasing_period_edit", L"50", phase, 3000, L"3000", L"100 to 3600000"}},
        {Phasing, {L"phasing_period_edit", L"1e39", phase, 3000, L"3000", L"100 to 3600000"}},
        {Phasing, {L"phasing_period_edit", L"500", phase, 500, L"500", nullptr}},
        {Phasing, {L"phasing_alpha_change_time_edit", L"x", change, 100, L"100", L"0 to 3000"}},
        {Phasing, {L"phasing_alpha_change_time_edit", L"4000", change, 100, L"100", L"0 to 3000"}},
        {Phasing, {L"phasing_alpha_change_time_edit", L"250", change, 250, L"250", nullptr}},
        {Phasing, {L"phasing_time_offset_edit", L"12.4", offset, 12.4, L"12", nullptr}},
        {Phasing, {L"phasing_time_offset_edit", L"-1", offset, 0, L"0", L"0 to 3600000"}},
    };
    const wchar_t* const ok[] = {L"float_ok_button", L"ok", L"phasing_ok_button"};
    for (const auto& entry : cases) {
        const Kind kind = entry.first;
        const test::NumberBoxCase<Get>& c = entry.second;
        SCOPED_TRACE(brio::misc::WideToUtf8(std::wstring(c.box) + L" " + c.typed));
        EffectDataPtr data;
        if (kind == Floating) {
            boost::intrusive_ptr<CFloatEffectData> floating(new CFloatEffectData(L"f", FloatEffectType));
            floating->SetPeriod(2000);
            floating->SetAmplitude(4.0f);
            data = floating;
        } else if (kind == Light) {
            boost::intrusive_ptr<CLightEffectData> light(new CLightEffectData(L"l", LightEffectType));
            light->SetBigRadius(50.0f);
            light->SetSmallRadius(10.0f);
            light->SetColor({10, 20, 30, 40});
            data = light;
        } else {
            boost::intrusive_ptr<CPhasingEffectData> phasing(new CPhasingEffectData(L"p", PhasingEffectType));
            phasing->SetPeriod(3000.0f);
            data = phasing;
        }
        brio::gui::CWindow& window = Open(*data);
        std::vector<std::wstring> named;
        std::vector<std::function<void()>> steps = {[&] { Commit(c.box, c.typed); }};
        if (c.refusal) steps.push_back(test::NoteRefusal(window, named));  // runs in the message's loop
        steps.push_back([&] {
            EXPECT_EQ(Edit(c.box).GetText(), c.shown);
            Press(ok[kind]);
        });
        EXPECT_EQ(Run(window, steps), 1);
        EXPECT_NEAR(c.get(*data), c.kept, 1e-4);
        EXPECT_EQ(named, test::Refusals(c.refusal));
    }
}

TEST_F(EffectDataWindowsTest, FloatEnterAndOkCommitAndCancelRestoresEverything) {
    boost::intrusive_ptr<CFloatEffectData> data(new CFloatEffectData(L"f", FloatEffectType));
    data->SetPeriod(2000);
    brio::gui::CWindow& window = Open(*data);
    const auto box = boost::dynamic_pointer_cast<brio::gui::CCheckboxWidget>(
        window.GetWidget(L"float_clockwise_checkbox", false));
    ASSERT_TRUE(box);
    EXPECT_EQ(Run(window, {[&] { Commit(L"float_period_edit", L"300"); },
                           [&] {
                               EXPECT_EQ(data->GetPeriod(), 300);
                               box->Check(true, true);
                               EXPECT_TRUE(data->GetClockwise());
                               TypeInto(L"float_amplitude_edit", L"9");
                               Press(L"float_ok_button");  // the focused edit commits first
                           }}),
              1);
    EXPECT_FLOAT_EQ(data->GetAmplitude(), 9.0f);

    boost::intrusive_ptr<CFloatEffectData> before(new CFloatEffectData(*data));
    brio::gui::CWindow& again = Open(*data);
    EXPECT_EQ(Run(again, {[&] {
                      Commit(L"float_period_edit", L"5");
                      Commit(L"float_amplitude_edit", L"1");
                      EXPECT_FLOAT_EQ(data->GetAmplitude(), 1.0f);
                      Press(L"float_cancel_button");
                  }}),
              0);
    EXPECT_TRUE(data->IsEqual(*before));
}

TEST_F(EffectDataWindowsTest, LightBoxesCommitOnLeavingAndCancelRestores) {
    boost::intrusive_ptr<CLightEffectData> data(new CLightEffectData(L"l", LightEffectType));
    data->SetBigRadius(50.0f);
    data->SetSmallRadius(10.0f);
    data->SetColor({10, 20, 30, 40});
    brio::gui::CWindow& window = Open(*data);
    EXPECT_EQ(Edit(L"big_radius").GetText(), L"50.00");
    EXPECT_EQ(Edit(L"alpha_edit").GetText(), L"40");
    EXPECT_EQ(Run(window, {[&] {
                               Commit(L"big_radius", L"20");
                               EXPECT_FLOAT_EQ(data->GetBigRadius(), 20.0f);
                               EXPECT_EQ(Edit(L"big_radius").GetText(), L"20.00");
                               TypeInto(L"big_radius", L"70");
                           },
                           [&] {
                               EXPECT_FLOAT_EQ(data->GetBigRadius(), 20.0f);
                               TypeInto(L"red_edit", L"250");
                           },
                           [&] {
                               EXPECT_FLOAT_EQ(data->GetBigRadius(), 70.0f);  // committed on leaving
                               m_Window->SetChildFocused(nullptr);
                               EXPECT_EQ(data->GetColor().r, 250);
                               EXPECT_EQ(Edit(L"red_edit").GetText(), L"250");
                               EXPECT_FLOAT_EQ(Slider(L"red_slider").GetValue(), 250 / 255.0f);
                               Slider(L"alpha_slider").SetValue(0.5f, true);
                               EXPECT_EQ(data->GetColor().a, 127);
                               EXPECT_EQ(Edit(L"alpha_edit").GetText(), L"127");
                               EXPECT_EQ(data->GetColor().g, 20);
                               Press(L"ok");
                           }}),
              1);
    EXPECT_FLOAT_EQ(data->GetBigRadius(), 70.0f);

    const brio::graphics::Color kept = data->GetColor();
    brio::gui::CWindow& again = Open(*data);
    EXPECT_EQ(Run(again, {[&] {
                      Commit(L"green_edit", L"200");
                      Commit(L"big_radius", L"90");
                      Press(L"cancel");
                  }}),
              0);
    EXPECT_EQ(data->GetColor().ToPacked(), kept.ToPacked());
    EXPECT_FLOAT_EQ(data->GetBigRadius(), 70.0f);
}

TEST_F(EffectDataWindowsTest, PhasingValuesAreStoredAsTypedAndCancelRestoresThem) {
    boost::intrusive_ptr<CPhasingEffectData> data(new CPhasingEffectData(L"p", PhasingEffectType));
    data->SetPeriod(3000.0f);
    boost::intrusive_ptr<CPhasingEffectData> before(new CPhasingEffectData(*data));
    brio::gui::CWindow& window = Open(*data);
    EXPECT_EQ(Edit(L"phasing_period_edit").GetText(), L"3000");
    EXPECT_EQ(Run(window, {[&] {
                               Commit(L"phasing_alpha_edit", L"200");
                               Commit(L"phasing_period_edit", L"1200");
                               Commit(L"phasing_time_offset_edit", L"12.4");
                               Commit(L"phasing_alpha_change_time_edit", L"0");
                           },
                           [&] {
                               EXPECT_EQ(data->GetAlpha(), 200);
                               EXPECT_FLOAT_EQ(data->GetPeriod(), 1200.0f);
                               EXPECT_FLOAT_EQ(data->GetTimeOffset(), 12.4f);
                               EXPECT_EQ(Edit(L"phasing_time_offset_edit").GetText(), L"12");
                               EXPECT_FLOAT_EQ(data->GetAlphaChangeTime(), 0.0f);
                               Press(L"phasing_cancel_button");
                           }}),
              0);
    EXPECT_TRUE(data->IsEqual(*before));
}

TEST_F(EffectDataWindowsTest, EnterAnswersOkAndEscapeCancelsInEveryWindow) {
    // Enter commits the focused box first; a refused one keeps the window open with the kept value.
    const struct {
        EffectDataPtr data;
        const wchar_t* box;
        std::function<double(CBaseEffectData&)> get;
    } windows[] = {
        {new CFloatEffectData(L"f", FloatEffectType), L"float_period_edit",
         [](auto& d) { return static_cast<CFloatEffectData&>(d).GetPeriod(); }},
        {new CLightEffectData(L"l", LightEffectType), L"red_edit",
         [](auto& d) { return static_cast<CLightEffectData&>(d).GetColor().r; }},
        {new CPhasingEffectData(L"p", PhasingEffectType), L"phasing_alpha_edit",
         [](auto& d) { return static_cast<CPhasingEffectData&>(d).GetAlpha(); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(brio::misc::WideToUtf8(w.box));
        const double before = w.get(*w.data);
        brio::gui::CWindow& escaped = Open(*w.data);
        EXPECT_EQ(Run(escaped, {[&] {
                      Commit(w.box, L"200");
                      Key(VK_ESCAPE);
                  }}),
                  0);
        EXPECT_EQ(w.get(*w.data), before);

        std::vector<std::wstring> named;
        std::wstring shown;
        brio::gui::CWindow& refused = Open(*w.data);
        EXPECT_EQ(Run(refused, {[&] {
                                    TypeInto(w.box, L"12abc");
                                    Key(VK_RETURN);
                                },
                                test::NoteRefusal(refused, named),
                                [&] {
                                    shown = Edit(w.box).GetText();
                                    TypeInto(w.box, L"200");
                                    Key(VK_RETURN);
                                }}),
                  1);
        EXPECT_EQ(named.size(), 1u);
        EXPECT_EQ(shown, std::to_wstring(static_cast<int>(before)));  // the kept value
        EXPECT_EQ(w.get(*w.data), 200);
    }
}

TEST_F(EffectDataWindowsTest, WithoutItsDescriptionNoWindowOpens) {
    boost::intrusive_ptr<CFloatEffectData> data(new CFloatEffectData(L"f", FloatEffectType));
    const brio::core::CSettingsGroup* description =
        GetGUISettings().GetChildByAttributeRef(L"window", L"id", L"float_change_window", true);
    ASSERT_NE(description, nullptr);
    GetSettingsRoot().GetChildRef(L"GUI")->RemoveChild(*description);
    log.Clear();
    EXPECT_FALSE(data->OpenChangeWindow());
    EXPECT_FALSE(log.FindRecords(L"lua", L"float_change_window").empty());
    // Kinds without a window never give one.
    EXPECT_FALSE(CImageEffectData(L"i", ImageEffectType).OpenChangeWindow());
}

TEST_F(EffectDataWindowsTest, AControlMissingFromTheDescriptionIsLoggedAndLeftOut) {
    brio::core::CSettingsGroup* description =
        GetGUISettings().GetChildByAttributeRef(L"window", L"id", L"float_change_window", true);
    ASSERT_NE(description, nullptr);
    description->RemoveChild(
        *description->GetChildByAttributeRef(L"edit_widget", L"id", L"float_amplitude_edit"));
    boost::intrusive_ptr<CFloatEffectData> data(new CFloatEffectData(L"f", FloatEffectType));
    log.Clear();
    brio::gui::CWindow& window = Open(*data);
    EXPECT_FALSE(log.FindRecords(L"lua", L"Cannot found widget with id=\"float_amplitude_edit\"").empty());
    EXPECT_EQ(Run(window, {[&] {
                      Commit(L"float_period_edit", L"700");
                      Press(L"float_ok_button");
                  }}),
              1);
    EXPECT_EQ(data->GetPeriod(), 700);
}

TEST_F(EffectDataWindowsTest, TheGameDescriptionsHoldEveryControlTheWindowsLookUp) {
    brio::core::CSettings content;
    ASSERT_TRUE(content.LoadXml((std::filesystem::path(TARN_CONTENT_DIR) / "properties/gui.xml").wstring()));
    const brio::core::CSettingsGroup& gui = content.GetChild(L"GUI");
    log.Clear();
    const struct {
        const wchar_t* id;
        ChangeWindowPtr window;
    } windows[] = {
        {L"float_change_window", new CFloatChangeWindow(new CFloatEffectData(L"f", FloatEffectType))},
        {L"light_effect_change_window",
         new CLightEffectChangeWindow(new CLightEffectData(L"l", LightEffectType))},
        {L"phasing_change_window", new CPhasingChangeWindow(new CPhasingEffectData(L"p", PhasingEffectType))},
    };
    for (const auto& w : windows) {
        const brio::core::CSettingsGroup* description =
            gui.GetChildByAttributeRef(L"window", L"id", w.id, true);
        ASSERT_NE(description, nullptr) << brio::misc::WideToUtf8(w.id);
        w.window->Load(*description, content.GetChild(L"GUITemplates"));
    }
    EXPECT_TRUE(log.FindRecords(L"lua", L"Cannot found widget").empty());
}

}  // namespace
}  // namespace tarn::be

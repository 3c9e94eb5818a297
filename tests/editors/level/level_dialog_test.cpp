// The level properties dialog run modally over a level of no campaign: opening and OK keep every
// property, the edits and sliders store what they read, the script window, and Cancel.
#include "editors/level/level_dialog.h"
#include "editors/level/level_ref.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/slider_widget.h"
#include "engine/misc/xml_writer.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "modal_dialog_fixture.h"
#include "support/log_service.h"

namespace tarn::le {
namespace {

using brio::gui::CEditWidget;
using brio::platform::VK_ESCAPE;
using brio::platform::VK_RETURN;
using Step = std::function<void()>;

std::string LevelWindow(const std::string& id, const std::string& leftOut) {
    std::string xml = "<window id=\"" + id + "\" width=\"400\" height=\"400\">";
    int y = 0;
    for (const char* edit : {"id", "alpha_edit", "red_edit", "green_edit", "blue_edit", "shadow_alpha_edit",
                             "shadow_distance", "dir_x", "dir_y", "name", "min_warp_bricks_edit"})
        if (edit != leftOut)
            xml += std::string("<edit_widget id=\"") + edit + "\" edit_template=\"edit\" y=\"" +
                   std::to_string(y += 14) + "\" width=\"60\" height=\"12\"/>";
    for (const char* slider :
         {"alpha_slider", "red_slider", "green_slider", "blue_slider", "shadow_alpha_slider"})
        xml += std::string("<slider_widget id=\"") + slider + "\" x=\"100\" width=\"60\" height=\"8\"/>";
    return xml + R"(<combobox_widget id="level_create_effect_combobox" combobox_template="combo" x="200"
          width="60" height="10"><line text="none"/><line text="random"/></combobox_widget>
        <combobox_widget id="background" combobox_template="combo" x="200" y="20" width="60" height="10"/>
        <checkbox_widget id="board_shadow_only" x="200" y="40" width="20" height="20"/>
        <button_widget id="brick_bonus" x="10" y="300" width="40" height="20"/>
        <button_widget id="random_bonus" x="60" y="300" width="40" height="20"/>
        <button_widget id="scripts" x="110" y="300" width="40" height="20"/>
        <button_widget id="ok" x="10" y="370" width="40" height="20"/>
        <button_widget id="cancel" x="60" y="370" width="40" height="20"/></window>)";
}

class LevelDialogTest : public test::ModalDialogTest {
protected:
    void SetUp() override {
        ModalDialogTest::SetUp();
        LoadAppSettings("<GUI>" + LevelWindow("dialog_level_edit", "") +
                        LevelWindow("dialog_sparse", "dir_y") +
                        R"(<window id="level_script_window" width="300" height="300">
              <edit_widget id="script_0" edit_template="edit" multiline="true" width="200" height="100"/>
              <button_widget id="ok" x="10" y="270" width="40" height="20"/>
              <button_widget id="cancel" x="60" y="270" width="40" height="20"/></window>
            <window id="dialog_object_id_empty" width="100" height="50"/>
            <window id="dialog_incorrect_characters" width="100" height="50"/>
            <window id="dialog_number_out_of_range" width="100" height="50">
              <label_widget id="text" text="Use a number from %s."/></window></GUI>)");
        LoadFieldTemplates();
        LoadAppSettings(R"(<Backgrounds><background name="sky"/><other name="no"/><background name="sea"/>
            </Backgrounds>)");
        LoadAppSettings(R"(<Templates><level_build_template id="rise"/><level_build_template id="fall"/>
            </Templates>)");
        m_Level.Id = L"one";
        m_Level.Name = L"First";
        m_Level.Background = L"sea";
        LevelData& data = m_Level.GetData();
        data.DirLight.SetColor(brio::graphics::Color(17, 128, 255, 3));
        data.DirLight.SetDirection({0.6f, -0.8f});
        data.DirLight.SetShadowDistance(12.5f);
        data.DirLight.SetShadowAlpha(100);
        data.OnlyBoardShadow = true;
        data.Script = "init()";
        data.BrickBonuses = {{L"a", 10.0f}};
        data.ChangeEffect = L"fall";
        data.MinBricksForWarp = 5;
        m_Before = LevelProperties::From(m_Level);
    }

    int Run(std::vector<Step> steps, const std::wstring& id = L"dialog_level_edit") {
        m_Dialog = new CDialogLevelEdit(nullptr, m_Level);
        return RunSteps([&] { return RunModalWindowFromGUI(*m_Dialog, id, m_Opener.get()); },
                        std::move(steps));
    }
    template <class Widget>
    Widget& In(const wchar_t* id) const {
        return dynamic_cast<Widget&>(*Top()->GetWidget(id, true));
    }
    std::wstring Text(const wchar_t* id) const { return In<CEditWidget>(id).GetText(); }
    void Enter(const wchar_t* id, const std::wstring& text) {
        auto& edit = In<CEditWidget>(id);
        Top()->SetChildFocused(&edit);
        edit.SetText(L"");
        Type(text);
        Top()->SetChildFocused(nullptr);
    }
    void ExpectAsBefore() const {
        const LevelProperties now = LevelProperties::From(const_cast<Level&>(m_Level));
        EXPECT_EQ(now.Id, m_Before.Id);
        EXPECT_EQ(now.Name, m_Before.Name);
        EXPECT_EQ(now.Background, m_Before.Background);
        EXPECT_EQ(now.DirLight.GetColor(), m_Before.DirLight.GetColor());
        EXPECT_EQ(now.DirLight.GetDirection(), m_Before.DirLight.GetDirection());
        EXPECT_EQ(now.DirLight.GetShadowDistance(), m_Before.DirLight.GetShadowDistance());
        EXPECT_EQ(now.DirLight.GetShadowAlpha(), m_Before.DirLight.GetShadowAlpha());
        EXPECT_EQ(now.OnlyBoardShadow, m_Before.OnlyBoardShadow);
        EXPECT_EQ(now.Script, m_Before.Script);
        EXPECT_EQ(now.BrickBonuses, m_Before.BrickBonuses);
        EXPECT_EQ(now.ChangeEffect, m_Before.ChangeEffect);
        EXPECT_EQ(now.ChangeEffectRandom, m_Before.ChangeEffectRandom);
        EXPECT_EQ(now.MinBricksForWarp, m_Before.MinBricksForWarp);
    }

    void TearDown() override {
        m_Dialog.reset();
        CCampaigns::Instance().Clear();
        ModalDialogTest::TearDown();
    }
    /// The one level of a campaign of the collection.
    static Level& CollectionLevel() {
        CCampaign campaign;
        campaign.AddLevel(Level());
        CCampaigns::Instance().AddCampaign(campaign, false);
        return *CCampaigns::Instance().GetCampaignByGUID(campaign.GetGUIDStr())->GetLevel(0);
    }

    Level& m_Level = CollectionLevel();
    LevelProperties m_Before;
    boost::intrusive_ptr<CDialogLevelEdit> m_Dialog;
};

TEST_F(LevelDialogTest, OpeningAndOkKeepEveryProperty) {
    std::vector<std::wstring> shown;
    int background = -2, effect = -2;
    EXPECT_EQ(Run({[&] {
                  for (const wchar_t* id : {L"red_edit", L"alpha_edit", L"shadow_distance", L"dir_x",
                                            L"dir_y", L"min_warp_bricks_edit", L"shadow_alpha_edit"})
                      shown.push_back(Text(id));
                  background = In<brio::gui::CComboBoxWidget>(L"background").GetSelectedLine();
                  effect = In<brio::gui::CComboBoxWidget>(L"level_create_effect_combobox").GetSelectedLine();
                  Press(L"ok");
              }}),
              1);
    ExpectAsBefore();
    // The shadow distance keeps its decimals.
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"17", L"3", L"12.500", L"0.600", L"-0.800", L"5", L"100"}));
    EXPECT_EQ(background, 1);  // "sea"
    EXPECT_EQ(effect, 3);      // after the two fixed lines, "rise" and "fall"

    // Every channel value comes back from its slider as it was.
    for (int value = 0; value < 256; ++value) {
        const brio::graphics::Color color(value, 255 - value, value, value);
        m_Level.GetData().DirLight.SetColor(color);
        EXPECT_EQ(Run({[&] { Press(L"ok"); }}), 1);
        EXPECT_EQ(m_Level.GetData().DirLight.GetColor(), color) << value;
    }
}

TEST_F(LevelDialogTest, EditsStoreWhatTheyReadAndShowWhatWasStored) {
    struct Case {
        const wchar_t* field;
        const wchar_t* typed;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> shown;
        std::function<bool(Level&)> holds;
        bool refused = false;  // out of the box's range: the range window says so
    };
    auto light = [](Level& l) -> CDirectionalLight& { return l.GetData().DirLight; };
    const Case cases[] = {
        {L"red_edit",
         L"300",
         {{L"red_edit", L"17"}},
         [&](Level& l) { return light(l).GetColor().r == 17 && light(l).GetColor().g == 128; },
         true},
        {L"alpha_edit",
         L"999",
         {{L"alpha_edit", L"3"}},
         [&](Level& l) { return light(l).GetColor().a == 3; },
         true},
        {L"red_edit",
         L"255",
         {{L"red_edit", L"255"}},
         [&](Level& l) { return light(l).GetColor().r == 255 && light(l).GetColor().g == 128; }},
        {L"green_edit",
         L"x",
         {{L"green_edit", L"128"}},
         [&](Level& l) { return light(l).GetColor().g == 128; },
         true},
        {L"shadow_alpha_edit",
         L"99999",
         {{L"shadow_alpha_edit", L"100"}},
         [&](Level& l) { return light(l).GetShadowAlpha() == 100; },
         true},
        {L"shadow_alpha_edit",
         L"255",
         {{L"shadow_alpha_edit", L"255"}},
         [&](Level& l) { return light(l).GetShadowAlpha() == 255; }},
        {L"min_warp_bricks_edit",
         L" 12abc",
         {{L"min_warp_bricks_edit", L"5"}},
         [](Level& l) { return l.GetData().MinBricksForWarp == 5; },
         true},
        {L"min_warp_bricks_edit",
         L"12",
         {{L"min_warp_bricks_edit", L"12"}},
         [](Level& l) { return l.GetData().MinBricksForWarp == 12; }},
        {L"shadow_distance",
         L"2.5x",
         {{L"shadow_distance", L"12.500"}},
         [&](Level& l) { return light(l).GetShadowDistance() == 12.5f; },
         true},
        {L"shadow_distance",
         L"2.5",
         {{L"shadow_distance", L"2.500"}},
         [&](Level& l) { return light(l).GetShadowDistance() == 2.5f; }},
        {L"dir_y",
         L"0",
         {{L"dir_x", L"0.60"}, {L"dir_y", L"0.00"}},
         [&](Level& l) { return light(l).GetDirection() == brio::misc::Vector<float>(0.6f, 0); }},
        {L"dir_x",
         L"0.0005",
         {{L"dir_x", L"0.60"}, {L"dir_y", L"0.00"}},  // (0.0005, 0) is too short
         [&](Level& l) { return light(l).GetDirection() == brio::misc::Vector<float>(0.6f, 0); }},
        {L"dir_y",
         L"4",
         {{L"dir_x", L"0.60"}, {L"dir_y", L"4.00"}},
         [&](Level& l) { return light(l).GetDirection() == brio::misc::Vector<float>(0.6f, 4); }},
        {L"dir_x",
         L"1e39",
         {{L"dir_x", L"0.60"}, {L"dir_y", L"4.00"}},
         [&](Level& l) { return light(l).GetDirection() == brio::misc::Vector<float>(0.6f, 4); },
         true},
        {L"name", L"Two $", {{L"name", L"Two $"}}, [](Level& l) { return l.Name == L"Two $"; }},
    };
    std::vector<Step> steps;
    std::vector<std::string> failures;
    float red = -1;
    for (const Case& c : cases) {
        steps.push_back([&] {
            Enter(c.field, c.typed);
            const std::string what = brio::misc::WideToUtf8(std::wstring(c.field) + L" " + c.typed);
            for (const auto& [id, text] : c.shown)
                if (Text(id) != text) failures.push_back(what + ": " + brio::misc::WideToUtf8(Text(id)));
            if (!c.holds(m_Level)) failures.push_back(what + ": not stored");
            if (std::wstring(c.field) == L"red_edit")
                red = In<brio::gui::CSliderWidget>(L"red_slider").GetValue();
        });
        if (c.refused) steps.push_back(CloseMessage());  // runs in the message's loop
    }
    steps.push_back([&] { Press(L"ok"); });
    EXPECT_EQ(Run(std::move(steps)), 1);
    EXPECT_EQ(failures, std::vector<std::string>());
    EXPECT_EQ(red, 1.0f);
    std::vector<std::wstring> refusals;
    for (const Case& c : cases)
        if (c.refused) refusals.push_back(L"dialog_number_out_of_range");
    EXPECT_EQ(m_Messages, refusals);
}

TEST_F(LevelDialogTest, ARefusedIdOrNameKeepsTheDialogOpenWithTheTypedText) {
    struct Case {
        const wchar_t* field;
        const wchar_t* typed;
        bool byEnter;  // else the OK button, which takes the focus first
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"name", L"a-b", false, L"dialog_incorrect_characters"},
        {L"name", L"a-b", true, L"dialog_incorrect_characters"},
        {L"id", L"", false, L"dialog_object_id_empty"},
        {L"id", L"x.y", true, L"dialog_incorrect_characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(std::wstring(c.field) + L" \"" + c.typed + L"\""));
        std::wstring shown;
        std::vector<std::wstring> messages;
        EXPECT_EQ(Run({[&] { TypeThenOk(c.field, c.typed, c.byEnter); }, CloseMessage(),
                       [&] {
                           messages = m_Messages;
                           shown = Text(c.field);
                           Key(VK_ESCAPE);
                       }}),
                  0);
        EXPECT_EQ(messages, std::vector<std::wstring>{c.message});
        EXPECT_EQ(shown, c.typed);
        ExpectAsBefore();
    }
}

TEST_F(LevelDialogTest, OkTakesAnUntouchedEmptyIdOfANewLevel) {
    m_Level.Id.clear();
    EXPECT_EQ(Run({[&] { Press(L"ok"); }}), 1);
    EXPECT_EQ(m_Messages, std::vector<std::wstring>{});
    EXPECT_EQ(m_Level.Id, L"");
}

TEST_F(LevelDialogTest, NumbersOutsideTheirRangeAreRefusedWithTheRange) {
    struct Case {
        const wchar_t* field;
        const wchar_t* typed;
        const wchar_t* shown;
        const wchar_t* range;  // null: taken
    };
    const Case cases[] = {
        {L"min_warp_bricks_edit", L"-5", L"5", L"Use a number from 0 to 5000."},
        {L"min_warp_bricks_edit", L"99999999999", L"5", L"Use a number from 0 to 5000."},
        {L"min_warp_bricks_edit", L"5000", L"5000", nullptr},
        {L"shadow_distance", L"99999999999", L"12.500", L"Use a number from -1000 to 1000."},
        {L"shadow_distance", L"-1000", L"-1000.000", nullptr},
    };
    // Texts that are no number of a box's kind within its range, in each kind of box; each is
    // refused with the range named and the value kept.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    const struct {
        const wchar_t* field;
        const wchar_t* shown;
        const wchar_t* range;
        bool whole;
    } boxes[] = {
        {L"red_edit", L"17", L"Use a number from 0 to 255.", true},
        {L"alpha_edit", L"3", L"Use a number from 0 to 255.", true},
        {L"min_warp_bricks_edit", L"5", L"Use a number from 0 to 5000.", true},
        {L"dir_x", L"0.60", L"Use a number from -10000 to 10000.", false},
        {L"shadow_distance", L"12.500", L"Use a number from -1000 to 1000.", false},
    };
    for (const auto& box : boxes) {
        for (const wchar_t* text : {L"12abc", L"nan", L"abc", L"", L"1e999", L"1e39", L"4000000000", L" 7 "})
            all.push_back({box.field, text, box.shown, box.range});
        if (box.whole)
            for (const wchar_t* text : {L"-5", L"2.5"}) all.push_back({box.field, text, box.shown, box.range});
    }
    all.push_back({L"red_edit", L"0", L"0", nullptr});
    all.push_back({L"alpha_edit", L"255", L"255", nullptr});
    all.push_back({L"min_warp_bricks_edit", L"0", L"0", nullptr});
    all.push_back({L"dir_x", L"-10000", L"-10000.00", nullptr});
    all.push_back({L"dir_x", L"2.5", L"2.50", nullptr});
    for (const Case& c : all) {
        SCOPED_TRACE(brio::misc::WideToUtf8(std::wstring(c.field) + L" " + c.typed));
        std::wstring shown, said;
        std::vector<Step> steps = {[&] { Enter(c.field, c.typed); }};
        if (c.range)
            steps.push_back([&] {
                said = dynamic_cast<brio::gui::CLabelWidget&>(*Top()->GetWidget(L"text", false)).GetText();
                Top()->EndModal(1);
            });
        steps.push_back([&] {
            shown = Text(c.field);
            Key(VK_ESCAPE);
        });
        EXPECT_EQ(Run(std::move(steps)), 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(said, c.range ? c.range : L"");
        ExpectAsBefore();
    }
}

TEST_F(LevelDialogTest, ANumberRefusedOnOkOrEnterKeepsTheDialogOpenWithTheKeptValue) {
    const struct {
        const wchar_t* field;
        const wchar_t* typed;
        bool byEnter;         // else the OK button, which takes the focus first
        const wchar_t* kept;  // null: taken, the dialog closes at once
    } cases[] = {
        {L"alpha_edit", L"999", true, L"3"},
        {L"shadow_alpha_edit", L"99999", false, L"100"},
        {L"min_warp_bricks_edit", L"-5", true, L"5"},
        {L"min_warp_bricks_edit", L"7", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(std::wstring(c.field) + L" " + c.typed));
        std::wstring shown;
        EXPECT_EQ(Run(TypeThenOkKeepingARefusal(c.field, c.typed, c.byEnter, c.kept, shown)), 1);
        EXPECT_EQ(m_Messages, c.kept ? std::vector<std::wstring>{L"dialog_number_out_of_range"}
                                     : std::vector<std::wstring>{});
        EXPECT_EQ(shown, c.kept ? c.kept : L"");
    }
}

TEST_F(LevelDialogTest, AKeptDialogEditsNoLevelAddedAfterItsOwnWasRemoved) {
    // The dialog outlives its run, as a script may keep it; its level goes and another comes.
    CCampaign& campaign = *CCampaigns::Instance().GetCampaign(0);
    EXPECT_EQ(Run({[&] { Key(VK_ESCAPE); }}), 0);
    const boost::intrusive_ptr<CDialogLevelEdit> kept = m_Dialog;
    const CLevelRef ref(m_Level);
    campaign.RemoveLevel(m_Level);
    Level added;
    added.Name = L"Added";
    Level& other = campaign.AddLevel(added);
    EXPECT_EQ(ref.Get(), nullptr) << "the reference names its own level, not one added in its memory";
    // A window whose run has ended is not run again: OK reaches nothing.
    EXPECT_EQ(
        RunSteps([&] { return RunModalWindowFromGUI(*kept, L"dialog_level_edit", m_Opener.get()); }, {[&] {
                     auto& edit = In<CEditWidget>(L"name");
                     Top()->SetChildFocused(&edit);
                     edit.SetText(L"Late");
                     Press(L"ok");
                 }}),
        0);
    kept->OnOk();
    EXPECT_EQ(other.Name, L"Added");
}

TEST_F(LevelDialogTest, TheCreationEffectAndTheBoardShadow) {
    std::vector<std::pair<std::wstring, bool>> effects;
    auto choose = [&](int line) {
        In<brio::gui::CComboBoxWidget>(L"level_create_effect_combobox").SelectLine(line, true);
        effects.emplace_back(m_Level.GetData().ChangeEffect, m_Level.GetData().ChangeEffectRandom);
    };
    EXPECT_EQ(
        Run({[&] { choose(1), choose(0), choose(2), Press(L"board_shadow_only"); }, [&] { Press(L"ok"); }}),
        1);
    EXPECT_EQ(effects,
              (std::vector<std::pair<std::wstring, bool>>{{L"fall", true}, {L"", false}, {L"rise", false}}));
    EXPECT_FALSE(m_Level.GetData().OnlyBoardShadow);
}

TEST_F(LevelDialogTest, TheScriptTypedInTheScriptWindowIsStored) {
    EXPECT_EQ(Run({[&] { Press(L"scripts"); },
                   [&] {
                       auto& edit = In<CEditWidget>(L"script_0");
                       Top()->SetChildFocused(&edit);
                       Key(VK_RETURN);
                       Type(L"abc");
                       Press(L"ok");
                   },
                   [&] { Press(L"ok"); }}),
              1);
    EXPECT_EQ(m_Level.GetData().Script, "\nabcinit()");
    // The level file keeps it.
    brio::misc::CXmlWriter writer;
    m_Level.GetData().Write(writer);
    char* buffer = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(writer.GetBuffer(buffer, size));
    brio::core::CSettings file;
    const bool parsed = file.ParseXml(buffer, size);
    std::free(buffer);
    ASSERT_TRUE(parsed);
    LevelData back;
    back.Load(file.GetChild(L"level"));
    EXPECT_EQ(back.Script, "\nabcinit()");
}

TEST_F(LevelDialogTest, CancelPutsBackEveryProperty) {
    EXPECT_EQ(Run({[&] {
                       In<brio::gui::CComboBoxWidget>(L"background").SelectLine(0, true);
                       Enter(L"red_edit", L"1");
                       Enter(L"name", L"Other");
                       Enter(L"dir_x", L"5");
                       In<brio::gui::CComboBoxWidget>(L"level_create_effect_combobox").SelectLine(1, true);
                       Press(L"scripts");
                   },
                   [&] {
                       Top()->SetChildFocused(&In<CEditWidget>(L"script_0"));
                       Type(L"x");
                       Press(L"ok");
                   },
                   [&] {
                       EXPECT_EQ(m_Level.Background, L"sky");
                       EXPECT_EQ(m_Level.GetData().Script, "xinit()");
                       Key(VK_ESCAPE);
                   }}),
              0);
    ExpectAsBefore();
}

TEST_F(LevelDialogTest, ABackgroundTheListLacksIsKept) {
    m_Level.Background = L"custom";
    int line = -2;
    EXPECT_EQ(Run({[&] {
                  line = In<brio::gui::CComboBoxWidget>(L"background").GetSelectedLine();
                  Press(L"ok");
              }}),
              1);
    EXPECT_EQ(line, -1);
    EXPECT_EQ(m_Level.Background, L"custom");
}

TEST_F(LevelDialogTest, AMissingFieldIsLoggedAndLeftOut) {
    auto& log = brio::test::LogService::Instance();
    log.Clear();
    EXPECT_EQ(Run({[&] {
                      Enter(L"dir_x", L"2");
                      Press(L"ok");
                  }},
                  L"dialog_sparse"),
              1);
    EXPECT_FALSE(log.FindRecords(L"lua", L"Cannot found widget with id=\"dir_y\"").empty());
    EXPECT_EQ(m_Level.GetData().DirLight.GetDirection(), brio::misc::Vector<float>(2, -0.8f));  // y kept
}

TEST_F(LevelDialogTest, ALevelRemovedWithItsCampaignDuringTheRunIsNeitherReadNorWritten) {
    // The cancel would write the saved properties back, the edit the name into the level.
    const std::wstring guid = CCampaigns::Instance().GetCampaign(0)->GetGUIDStr();
    EXPECT_EQ(Run({[&] { CCampaigns::Instance().RemoveCampaign(guid); }, [&] { Enter(L"name", L"Late"); },
                   [&] { Key(VK_ESCAPE); }}),
              0);
    EXPECT_EQ(CCampaigns::Instance().EnumCampaigns(), 0);
    EXPECT_EQ(m_Messages, std::vector<std::wstring>{});
}

TEST_F(LevelDialogTest, TheGameDescriptionHoldsEveryWidget) {
    brio::core::CSettings content;
    ASSERT_TRUE(content.LoadXml((std::filesystem::path(TARN_CONTENT_DIR) / "properties/gui.xml").wstring()));
    const brio::core::CSettingsGroup* description =
        content.GetChild(L"GUI").GetChildByAttributeRef(L"window", L"id", L"dialog_level_edit", true);
    ASSERT_NE(description, nullptr);
    auto& log = brio::test::LogService::Instance();
    log.Clear();
    const boost::intrusive_ptr<CDialogLevelEdit> dialog(new CDialogLevelEdit(nullptr, m_Level));
    dialog->Load(*description, content.GetChild(L"GUITemplates"));
    EXPECT_TRUE(log.FindRecords(L"lua", L"Cannot found widget").empty());
}

}  // namespace
}  // namespace tarn::le

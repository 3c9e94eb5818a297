// The level editor's name, new-campaign and campaign dialogs, loaded from window descriptions and run
// modally over a main window under synthetic keys and clicks; their message windows run nested.
#include "editors/level/simple_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/misc/ref_counted_obj.h"
#include "game/common/game_utils.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "modal_dialog_fixture.h"

namespace tarn::le {
namespace {

using namespace brio::platform;
using brio::misc::Vector;

/// What the name dialog renames.
struct Named {
    const std::wstring& GetName() const { return name; }
    void SetName(const std::wstring& text) { names.push_back(text); }
    std::wstring name;
    std::vector<std::wstring> names;
};

/// The same, counted, telling when it goes.
struct CountedNamed : Named, brio::misc::CRefCountedObj {
    explicit CountedNamed(bool& gone) : gone(gone) {}
    ~CountedNamed() override { gone = true; }
    bool& gone;
};

const char* const Windows = R"(<GUI>
    <window id="dialog_selection_edit" width="200" height="100">
      <edit_widget id="edit_id" edit_template="edit" x="10" y="10" width="120" height="12"/>
      <button_widget id="ok" x="10" y="70" width="40" height="20"/>
      <button_widget id="cancel" x="60" y="70" width="40" height="20"/>
    </window>
    <window id="dialog_new_campaign" width="200" height="100">
      <edit_widget id="edit_id" edit_template="edit" x="10" y="10" width="120" height="12"/>
      <button_widget id="ok" x="10" y="70" width="40" height="20"/>
      <button_widget id="cancel" x="60" y="70" width="40" height="20"/>
    </window>
    <window id="dialog_campaign_edit" width="300" height="200">
      <label_widget id="brick_template_id" text="" x="10" y="2" width="100" height="10"/>
      <fixed_table_widget id="brick_templates_list" cell_size_x="20" cell_size_y="20" size_in_imagebox_x="3"
                          size_in_imagebox_y="0" visible_height="3" x="10" y="40"/>
      <combobox_widget id="filter_setting" combobox_template="combo" x="10" y="14" width="40" height="10">
        <line text="every"/></combobox_widget>
      <combobox_widget id="filter_shape" combobox_template="combo" x="60" y="14" width="40" height="10">
        <line text="0"/><line text="1"/><line text="2"/><line text="3"/></combobox_widget>
      <combobox_widget id="filter_hp" combobox_template="combo" x="110" y="14" width="40" height="10">
        <line text="0"/><line text="1"/><line text="2"/><line text="3"/><line text="4"/></combobox_widget>
      <combobox_widget id="filter_flag" combobox_template="combo" x="160" y="14" width="40" height="10">
        <line text="0"/><line text="1"/><line text="2"/><line text="3"/><line text="4"/><line text="5"/>
      </combobox_widget>
      <button_widget id="ok" x="10" y="170" width="40" height="20"/>
      <button_widget id="cancel" x="60" y="170" width="40" height="20"/>
    </window>
    <group>
      <window id="dialog_object_id_empty" width="100" height="50"/>
      <window id="dialog_incorrect_characters" width="100" height="50"/>
      <window id="dialog_cannot_save_campaign" width="100" height="50"/>
    </group>
  </GUI>)";

class SimpleDialogsTest : public test::ModalDialogTest {
protected:
    void SetUp() override {
        ModalDialogTest::SetUp();
        LoadAppSettings(Windows);
        LoadFieldTemplates();
    }
    void TearDown() override {
        GetSettingIdList().Clear();
        ModalDialogTest::TearDown();
    }

};

TEST(IdCheckTest, LettersDigitsBlanksParenthesesAndUnderscores) {
    const struct {
        const wchar_t* text;
        const wchar_t* extra;
        bool valid;
    } cases[] = {
        {L"", L"", true},
        {L"Wall (left)_2 b", L"", true},
        {L"azAZ09", L"", true},
        {L"a-b", L"", false},
        {L"a.b", L"", false},
        {L"caf\u00e9", L"", false},
        {L"\u0430", L"", false},  // a Cyrillic letter
        {L"$12", L"", false},
        {L"$12", L"$", true},
        {L"level$2 (x)", L"$", true},
        {L"$-", L"$", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidId(c.text, c.extra), c.valid) << brio::misc::WideToUtf8(c.text);
}

TEST_F(SimpleDialogsTest, SelectionNameIsTakenOnlyWhenValid) {
    const struct {
        std::wstring text;
        std::vector<std::wstring> messages;
        int result;
    } cases[] = {
        {L"", {L"dialog_object_id_empty"}, 0},
        {L"a-b", {L"dialog_incorrect_characters"}, 0},
        {L"walls (2)_x", {}, 1},
    };
    for (const auto& c : cases) {
        Named selection{L"walls", {}};
        boost::intrusive_ptr<CDialogSelectionEdit> dialog(new CDialogSelectionEdit(selection));
        boost::intrusive_ptr<brio::gui::CEditWidget> edit;
        const int result = Run(*dialog, L"dialog_selection_edit",
                               {[&] {
                                    edit = boost::dynamic_pointer_cast<brio::gui::CEditWidget>(
                                        dialog->GetWidget(L"edit_id", false));
                                    ASSERT_TRUE(edit);
                                    EXPECT_EQ(edit->GetText(), L"walls");
                                    EXPECT_TRUE(edit->IsFocused());
                                    edit->SetText(c.text);
                                    Key(VK_RETURN);
                                },
                                CloseMessage(), [&] { Key(VK_ESCAPE); }});
        EXPECT_EQ(result, c.result) << brio::misc::WideToUtf8(c.text);
        EXPECT_EQ(m_Messages, c.messages);
        EXPECT_EQ(selection.names,
                  c.result ? std::vector<std::wstring>{c.text} : std::vector<std::wstring>{});
        EXPECT_FALSE(edit && edit->IsFocused());
    }
}

TEST_F(SimpleDialogsTest, ACountedSelectionLivesAsLongAsItsDialog) {
    bool gone = false;
    boost::intrusive_ptr<CountedNamed> selection(new CountedNamed(gone));
    selection->name = L"walls";
    const boost::intrusive_ptr<CDialogSelectionEdit> dialog(new CDialogSelectionEdit(selection));
    CountedNamed* kept = selection.get();
    EXPECT_EQ(Run(*dialog, L"dialog_selection_edit",
                  {[&] {
                      selection.reset();  // the editor drops its selection while the dialog runs
                      boost::dynamic_pointer_cast<brio::gui::CEditWidget>(dialog->GetWidget(L"edit_id", false))
                          ->SetText(L"rows");
                      Key(VK_RETURN);
                  }}),
              1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(kept->names, std::vector<std::wstring>{L"rows"});
}

TEST_F(SimpleDialogsTest, NewCampaignShowsItsProposalSelectedAndTypingReplacesIt) {
    boost::intrusive_ptr<CDialogNewCampaign> dialog(new CDialogNewCampaign(L"campaign 3"));
    EXPECT_EQ(Run(*dialog, L"dialog_new_campaign", {[&] {
                  const auto edit = boost::dynamic_pointer_cast<brio::gui::CEditWidget>(
                      dialog->GetWidget(L"edit_id", false));
                  ASSERT_TRUE(edit);
                  EXPECT_EQ(edit->GetText(), L"campaign 3");
                  EXPECT_EQ(edit->GetSelectionStart(), 0);
                  EXPECT_EQ(edit->GetSelectionEnd(), 10);
                  EXPECT_TRUE(edit->IsFocused());
                  Press(L"ok");
              }}),
              1);
    EXPECT_EQ(dialog->GetId(), L"campaign 3");

    dialog.reset(new CDialogNewCampaign(L"campaign 3"));
    EXPECT_EQ(Run(*dialog, L"dialog_new_campaign", {[&] { Type(L"ab c"); }, [&] { Key(VK_RETURN); }}), 1);
    EXPECT_EQ(dialog->GetId(), L"ab c");
    // Kept past its run (as a script may keep it), the dialog takes no OK and no Enter.
    boost::dynamic_pointer_cast<brio::gui::CEditWidget>(dialog->GetWidget(L"edit_id", false))->SetText(L"late");
    dialog->OnChildAction(L"pressed", dialog->GetWidget(L"ok", false).get());
    EXPECT_FALSE(dialog->OnKeyDown(VK_RETURN, 0, 0, false));
    EXPECT_EQ(dialog->GetId(), L"ab c");
    EXPECT_EQ(m_Messages, std::vector<std::wstring>{});

    // A refused id keeps the dialog open and the proposal as it was.
    dialog.reset(new CDialogNewCampaign(L"ab c"));
    EXPECT_EQ(Run(*dialog, L"dialog_new_campaign",
                  {[&] { Type(L"a.b"); }, [&] { Press(L"ok"); }, CloseMessage(), [&] { Press(L"cancel"); }}),
              0);
    EXPECT_EQ(m_Messages, std::vector<std::wstring>{L"dialog_incorrect_characters"});
    EXPECT_EQ(dialog->GetId(), L"ab c");
}

class CampaignDialogTest : public SimpleDialogsTest {
protected:
    void SetUp() override {
        SimpleDialogsTest::SetUp();
        const std::string xml = R"(<?xml version="1.0"?><R>
            <brick_template id="a" shape="0"/><brick_template id="b" shape="0"/>
            <brick_template id="c" shape="2"/><brick_template id="d" shape="1"/>
            <brick_template id="e" shape="0"/></R>)";
        ASSERT_TRUE(m_Templates.ParseXml(xml.data(), xml.size()));
        GetSettingIdList().Clear();
        for (const wchar_t* set : {L"s1", L"s2"}) {
            GetSettingIdList().GetSettings().emplace_back();
            GetSettingIdList().GetSettings().back().id = set;
        }
        for (const brio::core::CSettingsGroup::Ptr& element : m_Templates.GetChild(L"R").GetChildren()) {
            BrickTemplatePtr brickTemplate(new CBrickTemplate(*element));
            auto& set = brickTemplate->GetId() == L"e" ? GetSettingIdList().GetSettings().back()
                                                       : GetSettingIdList().GetSettings().front();
            set.templates[brickTemplate->GetId()] = brickTemplate;
        }
        m_Campaign = AddCampaign(true);
        m_Dialog.reset(new CDialogCampaignEdit(*m_Campaign));
    }
    void TearDown() override {
        m_Dialog.reset();
        CCampaigns::Instance().Clear();
        SimpleDialogsTest::TearDown();
    }
    /// A campaign of the collection whose bonus brick template is "b".
    static CCampaign* AddCampaign(bool editable) {
        CCampaign campaign;
        campaign.SetBonusBrickTemplate(L"b");
        if (!editable) campaign.RemFlags(CCampaign::FlagEditable);
        CCampaigns::Instance().AddCampaign(campaign, false);
        return CCampaigns::Instance().GetCampaignByGUID(campaign.GetGUIDStr());
    }
    CFixedTableWidget& Table() {
        return dynamic_cast<CFixedTableWidget&>(*m_Dialog->GetWidget(L"brick_templates_list", true));
    }
    std::wstring ShownId() {
        return dynamic_cast<brio::gui::CLabelWidget&>(*m_Dialog->GetWidget(L"brick_template_id", true))
            .GetText();
    }
    brio::gui::CComboBoxWidget& Filter(const wchar_t* id) {
        return dynamic_cast<brio::gui::CComboBoxWidget&>(*m_Dialog->GetWidget(id, false));
    }
    /// A click on the table's cell (rows of three: a b c / d e).
    std::function<void()> ChooseCell(int row, int column) {
        return [this, row, column] {
            const Vector<float> cell = Table().GetCellSize();
            ClickAt(Table().GetOffset() + Vector<float>(cell.x * column + 5, cell.y * row + 5));
        };
    }

    brio::core::CSettings m_Templates;
    CCampaign* m_Campaign = nullptr;
    boost::intrusive_ptr<CDialogCampaignEdit> m_Dialog;
};

TEST_F(CampaignDialogTest, OpensOnTheCampaignsTemplateAndCancelAfterTwoChoicesRestoresIt) {
    EXPECT_EQ(
        Run(*m_Dialog, L"dialog_campaign_edit",
            {[&] {
                 EXPECT_EQ(Table().GetSelectedCell(), Vector<int>(1, 0));  // (column, row) of "b"
                 EXPECT_EQ(ShownId(), L"b");  // the campaign's bonus brick from the start
                 brio::gui::CComboBoxWidget& sets = Filter(L"filter_setting");
                 ASSERT_EQ(sets.EnumLines(), 3u);
                 EXPECT_EQ(sets.GetLine(1), L"s1");
                 EXPECT_EQ(sets.GetLine(2), L"s2");
                 for (const wchar_t* id : {L"filter_setting", L"filter_shape", L"filter_hp", L"filter_flag"})
                     EXPECT_EQ(Filter(id).GetSelectedLine(), 0);
             },
             ChooseCell(0, 2),
             [&] {
                 EXPECT_EQ(m_Campaign->GetBonusBrickTemplate(), L"c");
                 EXPECT_EQ(ShownId(), L"c");
             },
             ChooseCell(1, 1),
             [&] {
                 EXPECT_EQ(m_Campaign->GetBonusBrickTemplate(), L"e");
                 EXPECT_EQ(ShownId(), L"e");
                 Press(L"cancel");
             }}),
        0);
    EXPECT_EQ(m_Campaign->GetBonusBrickTemplate(), L"b");
    EXPECT_FALSE(m_Campaign->IsModified());
}

TEST_F(CampaignDialogTest, OkKeepsTheChoiceOfAnEditableCampaignAndRefusesALockedOne) {
    const struct {
        bool editable;
        bool enter;
        int result;
        const wchar_t* kept;
        std::vector<std::wstring> messages;
    } cases[] = {
        {true, false, 1, L"c", {}},
        {true, true, 1, L"c", {}},
        {false, false, 0, L"b", {L"dialog_cannot_save_campaign"}},
        {false, true, 0, L"b", {L"dialog_cannot_save_campaign"}},
    };
    for (const auto& c : cases) {
        CCampaign& campaign = *AddCampaign(c.editable);
        m_Dialog.reset(new CDialogCampaignEdit(campaign));
        EXPECT_EQ(Run(*m_Dialog, L"dialog_campaign_edit",
                      {ChooseCell(0, 2),
                       [&] {
                           if (c.enter)
                               Key(VK_RETURN);
                           else
                               Press(L"ok");
                       },
                       CloseMessage()}),
                  c.result);
        EXPECT_EQ(campaign.GetBonusBrickTemplate(), c.kept);
        EXPECT_EQ(campaign.IsModified(), c.editable);
        EXPECT_EQ(m_Messages, c.messages);
        m_Dialog.reset();
    }
}

TEST_F(CampaignDialogTest, ACampaignRemovedWhileTheDialogRunsIsNeitherChangedNorRead) {
    const std::wstring guid = m_Campaign->GetGUIDStr();
    EXPECT_EQ(Run(*m_Dialog, L"dialog_campaign_edit",
                  {[&] { CCampaigns::Instance().RemoveCampaign(guid); }, ChooseCell(0, 2), [&] { Press(L"ok"); }}),
              0);
    EXPECT_EQ(CCampaigns::Instance().GetCampaignByGUID(guid), nullptr);
    EXPECT_EQ(m_Messages, std::vector<std::wstring>{});
    // Kept past its run, the dialog takes no choice and no OK.
    m_Campaign = AddCampaign(true);
    m_Dialog.reset(new CDialogCampaignEdit(*m_Campaign));
    EXPECT_EQ(Run(*m_Dialog, L"dialog_campaign_edit", {[&] { Key(VK_ESCAPE); }}), 0);
    Table().SetSelectedCell(0, 2, true);
    m_Dialog->OnChildAction(L"pressed", m_Dialog->GetWidget(L"ok", false).get());
    EXPECT_EQ(m_Campaign->GetBonusBrickTemplate(), L"b");
    EXPECT_FALSE(m_Campaign->IsModified());
}

TEST_F(CampaignDialogTest, FiltersRefillTheTableAndAHiddenTemplateSelectsNoCell) {
    EXPECT_EQ(Run(*m_Dialog, L"dialog_campaign_edit", {[&] {
                  Filter(L"filter_shape").SelectLine(3, true);  // circles
                  EXPECT_EQ(Table().GetHintOfCell(0, 0), L"c");
                  EXPECT_EQ(Table().GetCell(0, 1)->GetChildren().size(), 0u);
                  EXPECT_EQ(Table().GetSelectedCell(), Vector<int>(-1, -1));
                  Filter(L"filter_shape").SelectLine(1, true);  // rectangles: a b e
                  EXPECT_EQ(Table().GetSelectedCell(), Vector<int>(1, 0));
                  Filter(L"filter_setting").SelectLine(2, true);
                  EXPECT_EQ(Table().GetHintOfCell(0, 0), L"e");
                  EXPECT_EQ(Table().GetSelectedCell(), Vector<int>(-1, -1));
                  Key(VK_ESCAPE);
              }}),
              0);
    EXPECT_EQ(m_Campaign->GetBonusBrickTemplate(), L"b");
    EXPECT_EQ(m_Messages, std::vector<std::wstring>{});
}

TEST_F(SimpleDialogsTest, TheGameDescriptionsHoldEveryWidgetTheDialogsLookUp) {
    brio::core::CSettings content;
    ASSERT_TRUE(content.LoadXml((std::filesystem::path(TARN_CONTENT_DIR) / "properties/gui.xml").wstring()));
    const brio::core::CSettingsGroup& gui = content.GetChild(L"GUI");
    auto load = [&](brio::gui::CWindow& dialog, const wchar_t* id) {
        const brio::core::CSettingsGroup* description =
            gui.GetChildByAttributeRef(L"window", L"id", id, true);
        ASSERT_NE(description, nullptr) << brio::misc::WideToUtf8(id);
        dialog.Load(*description, content.GetChild(L"GUITemplates"));
    };
    log.Clear();
    Named selection;
    CCampaign campaign;
    boost::intrusive_ptr<brio::gui::CWindow> dialogs[] = {
        new CDialogSelectionEdit(selection), new CDialogNewCampaign(L""), new CDialogCampaignEdit(campaign)};
    load(*dialogs[0], L"dialog_selection_edit");
    load(*dialogs[1], L"dialog_new_campaign");
    load(*dialogs[2], L"dialog_campaign_edit");
    EXPECT_TRUE(log.FindRecords(L"lua", L"Cannot found widget").empty());
    for (const auto& dialog : dialogs) {
        EXPECT_TRUE(dialog->IsCanDrag());
        for (const wchar_t* button : {L"ok", L"cancel"}) EXPECT_TRUE(dialog->GetWidget(button, false));
    }
    for (const wchar_t* message :
         {L"dialog_object_id_empty", L"dialog_incorrect_characters", L"dialog_cannot_save_campaign"}) {
        const brio::core::CSettingsGroup* window =
            gui.GetChildByAttributeRef(L"window", L"id", message, true);
        ASSERT_NE(window, nullptr) << brio::misc::WideToUtf8(message);
        EXPECT_NE(window->GetChildByAttributeRef(L"button_widget", L"id", L"ok"), nullptr);
    }
}

}  // namespace
}  // namespace tarn::le

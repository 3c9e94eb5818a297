#include "editors/level/path_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editors/common/path_editor.h"
#include "editors/common/path_editor_control.h"
#include "editors/level/layer.h"
#include "editors/level/node_types.h"
#include "engine/core/settings.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/edit_widget.h"
#include "tests/editors/level/modal_dialog_fixture.h"

namespace tarn::le::test {
namespace {

using namespace brio::platform;
using brio::misc::Vector;

const char* const Windows = R"(<GUI>
    <window id="dialog_path_edit" width="200" height="120">
      <edit_widget id="edit_path_name" edit_template="edit" x="10" y="10" width="120" height="12"/>
      <checkbox_widget id="check_lock_path" x="10" y="30" width="12" height="12"/>
      <checkbox_widget id="check_even_distribution" x="10" y="45" width="12" height="12"/>
      <checkbox_widget id="check_batch_moving" x="10" y="60" width="12" height="12"/>
      <button_widget id="ok" x="10" y="90" width="40" height="20"/>
      <button_widget id="cancel" x="60" y="90" width="40" height="20"/>
    </window>
    <window id="dialog_path_edit_bare" width="200" height="120">
      <edit_widget id="edit_path_name" edit_template="edit" x="10" y="10" width="120" height="12"/>
    </window>
    <group>
      <window id="dialog_path_name_empty" width="100" height="50"/>
      <window id="dialog_incorrect_characters" width="100" height="50"/>
      <window id="dialog_path_name_already_used" width="100" height="50"/>
    </group>
  </GUI>)";

class PathDialogTest : public ModalDialogTest {
protected:
    void SetUp() override {
        ModalDialogTest::SetUp();
        LoadFieldTemplates();
        LoadAppSettings(Windows);
        for (const wchar_t* name : {L"first", L"second", L"first"}) {
            CPath path;
            path.SetName(name);
            m_Paths->AddPath(path);
        }
    }
    void TearDown() override {
        GetSettingIdList().Clear();
        ModalDialogTest::TearDown();
    }

    /// The dialog's current values, as the caller keeps them.
    struct Values {
        std::wstring name = L"first";
        bool lock = false;
        bool even = true;
        bool batch = false;
    };
    boost::intrusive_ptr<CDialogPathEdit> MakeDialog(Values& values) {
        return new CDialogPathEdit(&values.name, &values.lock, &values.even, &values.batch, m_Paths);
    }
    template <class T>
    T& Child(brio::gui::CWindow& dialog, const wchar_t* id) {
        auto* widget = dynamic_cast<T*>(dialog.GetWidget(id, false).get());
        EXPECT_NE(widget, nullptr);
        return *widget;
    }

    boost::intrusive_ptr<CPathEditorControl> m_Paths{new CPathEditorControl(nullptr)};
};

TEST_F(PathDialogTest, OkWritesAnAcceptedNameAndTheFlags) {
    const struct {
        const char* name;
        std::wstring text;
        std::vector<std::wstring> messages;
        std::wstring written;
    } cases[] = {
        // Its own name is in use by the path itself and by the third one: no refusal.
        {"unchanged", L"first", {}, L"first"},
        {"renamed", L"third", {}, L"third"},
        {"blanks", L"   ", {}, L"   "},
        {"another path's", L"second", {L"dialog_path_name_already_used"}, L"first"},
        {"empty", L"", {L"dialog_path_name_empty"}, L"first"},
        {"bad characters", L"a-b", {L"dialog_incorrect_characters"}, L"first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Values values;
        const auto dialog = MakeDialog(values);
        const int result = Run(
            *dialog, L"dialog_path_edit",
            {[&] {
                 auto& edit = Child<brio::gui::CEditWidget>(*dialog, L"edit_path_name");
                 EXPECT_EQ(edit.GetText(), L"first");
                 EXPECT_FALSE(Child<brio::gui::CCheckboxWidget>(*dialog, L"check_lock_path").IsChecked());
                 EXPECT_TRUE(
                     Child<brio::gui::CCheckboxWidget>(*dialog, L"check_even_distribution").IsChecked());
                 edit.SetText(c.text);
                 Child<brio::gui::CCheckboxWidget>(*dialog, L"check_lock_path").Check(true, false);
                 Child<brio::gui::CCheckboxWidget>(*dialog, L"check_even_distribution").Check(false, false);
                 Child<brio::gui::CCheckboxWidget>(*dialog, L"check_batch_moving").Check(true, false);
                 Key(VK_RETURN);
             },
             CloseMessage()});
        EXPECT_EQ(result, 1);  // refused or not, the dialog closes
        EXPECT_EQ(m_Messages, c.messages);
        EXPECT_EQ(values.name, c.written);
        const bool accepted = c.messages.empty();
        EXPECT_EQ(values.lock, accepted);
        EXPECT_EQ(values.even, !accepted);
        EXPECT_EQ(values.batch, accepted);
    }
}

TEST_F(PathDialogTest, CancelAndEscapeWriteNothing) {
    for (const bool escape : {false, true}) {
        Values values;
        const auto dialog = MakeDialog(values);
        EXPECT_EQ(Run(*dialog, L"dialog_path_edit",
                      {[&] {
                           Child<brio::gui::CEditWidget>(*dialog, L"edit_path_name").SetText(L"third");
                           Child<brio::gui::CCheckboxWidget>(*dialog, L"check_lock_path").Check(true, false);
                       },
                       [&] { escape ? Key(VK_ESCAPE) : Press(L"cancel"); }}),
                  0);
        EXPECT_EQ(values.name, L"first");
        EXPECT_FALSE(values.lock);
    }
}

TEST_F(PathDialogTest, MissingCheckBoxesLeaveTheirFlags) {
    Values values;
    values.lock = true;
    const auto dialog = MakeDialog(values);
    EXPECT_EQ(Run(*dialog, L"dialog_path_edit_bare", {[&] {
                  Child<brio::gui::CEditWidget>(*dialog, L"edit_path_name").SetText(L"third");
                  Key(VK_RETURN);
              }}),
              1);
    EXPECT_EQ(values.name, L"third");
    EXPECT_TRUE(values.lock);
    EXPECT_TRUE(values.even);
    EXPECT_FALSE(values.batch);
}

TEST_F(PathDialogTest, EditingThePathAppliesTheValuesAndSpreadsItsObjectsWhenAFlagChanged) {
    boost::intrusive_ptr<brio::gui::CTreeWidget> tree(new brio::gui::CTreeWidget);
    LayerList layers(nullptr, *tree);
    const CPathEditorControl::PathPtr editor = m_Paths->GetPaths().front();
    editor->AddPoint({0, 0});
    editor->AddPoint({100, 0})->SetLine(true);
    editor->GetPath().GetPathPoint(0)->SetLine(true);
    editor->GetPath().UpdateLength();  // 100 along, 200 with the closing segment
    TreeNode* pathNode = tree->AddNode(brio::graphics::CImage(), L"first", nullptr, TreeNodePath,
                                       reinterpret_cast<std::intptr_t>(editor.get()));
    TreeNode* layerNode = tree->AddNode(brio::graphics::CImage(), L"layer", nullptr, TreeNodeLayer, 0);
    layerNode->RaiseFlag(TreeNode::FlagGroup);
    LayerPtr layer(new CLayer(layerNode, nullptr));
    layers.InsertLayer(layer, nullptr);
    std::vector<ControlPtr> objects;
    for (float x : {60.0f, 70.0f}) {
        objects.emplace_back(
            new CControl(tree->AddNode(brio::graphics::CImage(), L"", layerNode, TreeNodeImage, 0)));
        objects.back()->SetSnap(true);
        objects.back()->SetPos(x, 0);
        objects.back()->SetPathEditor(editor);
        layer->AddControl(objects.back(), nullptr);
    }
    auto edit = [&](std::function<void(brio::gui::CWindow&)> change) {
        return RunSteps([&] { return EditPath(m_Paths, *tree, layers, m_Opener.get()) ? 1 : 0; },
                       {[&, change] {
                           auto* dialog = dynamic_cast<brio::gui::CWindow*>(Top());
                           ASSERT_NE(dialog, nullptr);
                           change(*dialog);
                       }});
    };

    EXPECT_EQ(edit([](brio::gui::CWindow&) { FAIL() << "no path is selected"; }), 0);
    m_Paths->SetCurrentPath(editor);
    // Only the name: renamed, nothing spread.
    EXPECT_EQ(edit([&](brio::gui::CWindow& dialog) {
                  Child<brio::gui::CEditWidget>(dialog, L"edit_path_name").SetText(L"renamed");
                  Key(VK_RETURN);
              }),
              0);
    EXPECT_EQ(editor->GetPath().GetName(), L"renamed");
    EXPECT_EQ(pathNode->GetText(), L"renamed");
    EXPECT_EQ(objects[1]->GetPos(), Vector<float>(70, 0));
    // Cancel applies nothing.
    EXPECT_EQ(edit([&](brio::gui::CWindow& dialog) {
                  Child<brio::gui::CCheckboxWidget>(dialog, L"check_batch_moving").Check(true, false);
                  Key(VK_ESCAPE);
              }),
              0);
    EXPECT_FALSE(editor->IsBatchMoving());
    // Switching "even_distribution" on spreads the objects at once.
    EXPECT_EQ(edit([&](brio::gui::CWindow& dialog) {
                  Child<brio::gui::CCheckboxWidget>(dialog, L"check_even_distribution").Check(true, false);
                  Child<brio::gui::CCheckboxWidget>(dialog, L"check_batch_moving").Check(true, false);
                  Key(VK_RETURN);
              }),
              1);
    EXPECT_TRUE(editor->GetPath().IsEvenDistribution());
    EXPECT_TRUE(editor->IsBatchMoving());
    EXPECT_EQ(objects[0]->GetPos(), Vector<float>(50, 0));  // the first one added is the layer's front
    EXPECT_EQ(objects[1]->GetPos(), Vector<float>(0, 0));
}

TEST_F(PathDialogTest, TheGameDescriptionHoldsTheDialogAndItsMessages) {
    brio::core::CSettings content;
    ASSERT_TRUE(content.LoadXml((std::filesystem::path(TARN_CONTENT_DIR) / "properties/gui.xml").wstring()));
    const brio::core::CSettingsGroup& editor = content.GetChild(L"GUI").GetChild(L"level_editor");
    const brio::core::CSettingsGroup* description =
        editor.GetChildByAttributeRef(L"window", L"id", L"dialog_path_edit", false);
    ASSERT_NE(description, nullptr);
    Values values;
    const auto dialog = MakeDialog(values);
    dialog->Load(*description, content.GetChild(L"GUITemplates"));
    EXPECT_TRUE(dialog->IsCanDrag());
    for (const wchar_t* id : {L"edit_path_name", L"check_lock_path", L"check_even_distribution",
                              L"check_batch_moving", L"ok", L"cancel"})
        EXPECT_TRUE(dialog->GetWidget(id, false)) << brio::misc::WideToUtf8(id);
    for (const wchar_t* message :
         {L"dialog_path_name_empty", L"dialog_incorrect_characters", L"dialog_path_name_already_used"}) {
        const brio::core::CSettingsGroup* window =
            editor.GetChildByAttributeRef(L"window", L"id", message, false);
        ASSERT_NE(window, nullptr) << brio::misc::WideToUtf8(message);
        EXPECT_EQ(window->GetValue(L"lua_table"), L"le_message");
        EXPECT_NE(window->GetChildByAttributeRef(L"button_widget", L"id", L"ok"), nullptr);
    }
}

}  // namespace
}  // namespace tarn::le::test

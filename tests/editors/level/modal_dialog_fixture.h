// Shared by the level editor's dialog tests: an opener window in a GUI root over a fake window, and a
// nested modal loop that runs a queue of steps, so a test drives a dialog (and the message windows it
// opens over itself) with synthetic keys and clicks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/common/path_editor_control.h"
#include "editors/level/layer.h"
#include "editors/level/node_types.h"
#include "engine/core/gui_root.h"
#include "engine/graphics/image.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/tree_widget.h"
#include "engine/gui/window.h"
#include "game/common/game_utils.h"
#include "game/level_data/brick_template_sets.h"
#include "platform/events.h"
#include "platform/fake/window_system.h"
#include "support/stepped_modal_loop.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn::le::test {

using brio::test::QueuedModalLoop;

class ModalDialogTest : public tarn::test::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        using namespace brio::platform;
        m_Fake.RegisterWindowClass(L"c", [](HWindow, std::uint32_t, WParam, LParam) -> LResult { return 0; });
        WindowDesc desc;
        desc.className = L"c";
        desc.width = 800;
        desc.height = 600;
        m_Window = m_Fake.CreateWindow(desc);
        app.SetSystemIntegration(&m_Loop);
        m_Root.SetViewport({0, 0, 800, 600}, {1, 1});
        m_Root.SetMainWindow(m_Opener);
        m_Root.Update();
        m_Opener->SetSize(800, 600);
    }
    void TearDown() override {
        app.SetSystemIntegration(nullptr);
        GameGuiFixture::TearDown();
    }

    /// The edits' and combo boxes' templates the dialog descriptions name.
    void LoadFieldTemplates() {
        LoadAppSettings(R"(<GUITemplates><edit_template id="edit" font="small"/>
            <combobox_template id="combo" font="small"/></GUITemplates>)");
    }
    /// The window that runs now: the opener's child window, its child window and so on.
    brio::gui::CBaseWindow* Top() const {
        brio::gui::CBaseWindow* window = m_Opener.get();
        while (window->GetChildWindow()) window = window->GetChildWindow().get();
        return window;
    }
    void Send(std::uint32_t message, brio::platform::WParam w, brio::platform::LParam l) {
        m_Root.DispatchMessage(m_Window, message, w, l);
    }
    void Key(int key) { Send(brio::platform::WM_KEYDOWN, static_cast<brio::platform::WParam>(key), 1); }
    void Type(const std::wstring& text) {
        for (wchar_t c : text) Send(brio::platform::WM_CHAR, static_cast<brio::platform::WParam>(c), 1);
    }
    /// A left click on a point of the running window.
    void ClickAt(brio::misc::Vector<float> point) {
        using namespace brio::platform;
        const brio::misc::Vector<float> at = Top()->GetAbsPos(true) + point;
        const LParam where = MakeLParam(static_cast<int>(at.x), static_cast<int>(at.y));
        Send(WM_LBUTTONDOWN, MK_LBUTTON, where);
        Send(WM_LBUTTONUP, 0, where);
    }
    /// A click inside the running window's direct child of that id.
    void Press(const std::wstring& id) {
        const auto widget = Top()->GetWidget(id, false);
        ASSERT_TRUE(widget) << brio::misc::WideToUtf8(id);
        ClickAt(widget->GetOffset() + brio::misc::Vector<float>(5, 5));
    }
    /// The text typed into the running window's edit of that id (searched deep), then Enter or a
    /// click on its "ok" (which takes the focus first).
    void TypeThenOk(const std::wstring& id, const std::wstring& text, bool byEnter) {
        auto* edit = dynamic_cast<brio::gui::CEditWidget*>(Top()->GetWidget(id, true).get());
        ASSERT_TRUE(edit) << brio::misc::WideToUtf8(id);
        Top()->SetChildFocused(edit);
        edit->SetText(L"");
        Type(text);
        if (byEnter)
            Key(brio::platform::VK_RETURN);
        else
            Press(L"ok");
    }
    /// A step that notes the message window now running and closes it.
    std::function<void()> CloseMessage() {
        return [this] {
            m_Messages.push_back(Top()->GetId());
            Top()->EndModal(1);
        };
    }
    /// The message window the step's next action opens is noted and closed within that step.
    void AnswerNextMessage() { m_Loop.answers.push_back(CloseMessage()); }
    /// Steps that type into the edit and answer OK or Enter; when the text is refused, the message is
    /// closed, the text the edit shows then is noted in shown, and Enter answers with it.
    std::vector<std::function<void()>> TypeThenOkKeepingARefusal(const std::wstring& id,
                                                                 const std::wstring& text, bool byEnter,
                                                                 bool refused, std::wstring& shown) {
        std::vector<std::function<void()>> steps = {
            [this, id, text, byEnter] { TypeThenOk(id, text, byEnter); }};
        if (refused)
            steps.insert(steps.end(), {CloseMessage(), [this, id, &shown] {
                                           auto* edit = dynamic_cast<brio::gui::CEditWidget*>(
                                               Top()->GetWidget(id, true).get());
                                           ASSERT_TRUE(edit) << brio::misc::WideToUtf8(id);
                                           shown = edit->GetText();
                                           Key(brio::platform::VK_RETURN);  // the kept value: accepted now
                                       }});
        return steps;
    }
    /// Runs the dialog from its description with these steps; -1 when no step ended it.
    int Run(brio::gui::CWindow& dialog, const std::wstring& id, std::vector<std::function<void()>> steps) {
        return RunSteps([&] { return RunModalWindowFromGUI(dialog, id, m_Opener.get()); }, std::move(steps));
    }
    /// Opens a modal run with open and drives it with these steps; -1 when no step ended it.
    int RunSteps(const std::function<int()>& open, std::vector<std::function<void()>> steps) {
        bool ended = true;
        steps.push_back([&ended] { ended = false; });
        m_Loop.steps = std::move(steps);
        m_Loop.next = 0;
        m_Loop.answers.clear();
        m_Messages.clear();
        const int result = open();
        return ended ? result : -1;
    }

    brio::platform::CFakeWindowSystem m_Fake;
    brio::platform::ScopedWindowSystem m_Scope{m_Fake};
    brio::platform::HWindow m_Window = nullptr;
    QueuedModalLoop m_Loop;
    brio::core::CGuiRoot m_Root;
    boost::intrusive_ptr<brio::gui::CWindow> m_Opener{new brio::gui::CWindow()};
    std::vector<std::wstring> m_Messages;
};

/// A dialog test with what the property dialogs edit: an object tree, a path list and the layers'
/// list, layers and controls made in them through their tree nodes.
class LayersDialogTest : public ModalDialogTest {
protected:
    LayersDialogTest()
        : m_Paths(new CPathEditorControl(nullptr)),
          m_Tree(new brio::gui::CTreeWidget),
          m_Layers(nullptr, *m_Tree) {}

    TreeNode* AddNode(int type, TreeNode* parent) {
        TreeNode* node = m_Tree->AddNode(brio::graphics::CImage(), std::wstring(), parent, type, 0);
        if (type == TreeNodeLayer || type == TreeNodeGroup || type == TreeNodeLayers)
            node->RaiseFlag(TreeNode::FlagGroup);
        return node;
    }
    /// A layer under the Layers folder, last in the list.
    CLayer& AddLayer() {
        if (!m_Folder) m_Folder = AddNode(TreeNodeLayers, nullptr);
        TreeNode* node = AddNode(TreeNodeLayer, m_Folder);
        LayerPtr layer(new CLayer(node, nullptr));
        node->SetUserData(NodeDatum(layer.get()));
        m_Layers.InsertLayer(layer,
                             m_Layers.GetLayers().empty() ? nullptr : m_Layers.GetLayers().back().get());
        return *layer;
    }
    /// A control of that kind in the layer, at its front.
    template <class Control, class Record>
    Control* Add(Record record, int type, std::size_t layer = 0) {
        CLayer& owner = *m_Layers.GetLayers()[layer];
        TreeNode* node = AddNode(type, owner.GetNode());
        boost::intrusive_ptr<Control> control(new Control(node, record, m_Paths.get()));
        node->SetUserData(NodeDatum(control.get()));
        owner.AddControl(control, nullptr);
        return control.get();
    }

    boost::intrusive_ptr<CPathEditorControl> m_Paths;
    boost::intrusive_ptr<brio::gui::CTreeWidget> m_Tree;
    LayerList m_Layers;
    TreeNode* m_Folder = nullptr;
};

}  // namespace tarn::le::test

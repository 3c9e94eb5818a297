// The ground of the editors' window tests: an application holding a few window descriptions, an
// opener window under a GUI root on a fake system window, and a modal loop that runs a queue of
// steps (synthetic keys and clicks); a window opened by a step runs the next steps, nested.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/gui_root.h"
#include "engine/core/settings_group.h"
#include "engine/gui/window.h"
#include "game/common/game_utils.h"
#include "platform/events.h"
#include "platform/fake/window_system.h"
#include "support/stepped_modal_loop.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn::test {

using brio::test::QueuedModalLoop;

class EditorWindowFixture : public GameGuiFixture {
protected:
    /// windows: the body of the settings group "GUI".
    void SetUpWindows(const std::string& windows) {
        LoadAppSettings("<GUI>" + windows + "</GUI>");
        LoadAppSettings(R"(<GUITemplates><edit_template id="edit" font="small"/>
            <combobox_template id="combo" font="small"/><list_template id="list" font="small"/></GUITemplates>)");
        m_Fake.RegisterWindowClass(L"c",
                                   [](brio::platform::HWindow, std::uint32_t, brio::platform::WParam,
                                      brio::platform::LParam) -> brio::platform::LResult { return 0; });
        brio::platform::WindowDesc desc;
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

    void Send(std::uint32_t message, brio::platform::WParam w, brio::platform::LParam l) {
        m_Root.DispatchMessage(m_Window, message, w, l);
    }
    void Key(int key) { Send(brio::platform::WM_KEYDOWN, static_cast<brio::platform::WParam>(key), 1); }
    void Type(const std::wstring& text) {
        for (wchar_t c : text) Send(brio::platform::WM_CHAR, static_cast<brio::platform::WParam>(c), 1);
    }
    /// Loads the window from the description of that id in "GUI".
    void LoadFromGUI(brio::gui::CWindow& window, const wchar_t* id) {
        const brio::core::CSettingsGroup* description =
            GetGUISettings().GetChildByAttributeRef(L"window", L"id", id, true);
        ASSERT_NE(description, nullptr) << brio::misc::WideToUtf8(id);
        window.Load(*description, GetGUITemplatesSettings());
    }
    /// Runs the window over the opener with these steps; -1 when no step ended it.
    int Run(brio::gui::CWindow& window, std::vector<std::function<void()>> steps) {
        bool ended = true;
        steps.push_back([&ended] { ended = false; });
        m_Loop.steps = std::move(steps);
        m_Loop.next = 0;
        const int result = m_Opener->DoModal(brio::gui::CBaseWindow::WindowPtr(&window));
        return ended ? result : -1;
    }

    brio::platform::CFakeWindowSystem m_Fake;
    brio::platform::ScopedWindowSystem m_Scope{m_Fake};
    brio::platform::HWindow m_Window = nullptr;
    QueuedModalLoop m_Loop;
    brio::core::CGuiRoot m_Root;
    boost::intrusive_ptr<brio::gui::CWindow> m_Opener{new brio::gui::CWindow()};
};

}  // namespace tarn::test

// The ground of the modal dialog tests: an application whose nested message loop runs a list of steps
// (SteppedModalLoop), a main window on a fake system window of the given size, and window messages
// dispatched to it as the platform layer delivers them.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/gui_root.h"
#include "engine/gui/window.h"
#include "platform/events.h"
#include "platform/fake/window_system.h"
#include "support/stepped_modal_loop.h"

namespace brio::test {

class ModalRun {
public:
    using WindowPtr = boost::intrusive_ptr<gui::CBaseWindow>;

    ModalRun(int width, int height) {
        m_Fake.RegisterWindowClass(L"c",
                                   [](platform::HWindow, std::uint32_t, platform::WParam,
                                      platform::LParam) -> platform::LResult { return 0; });
        platform::WindowDesc desc;
        desc.className = L"c";
        desc.width = width;
        desc.height = height;
        m_Window = m_Fake.CreateWindow(desc);
        m_App.SetSystemIntegration(&m_Loop);
        m_Root.SetViewport({0, 0, static_cast<float>(width), static_cast<float>(height)}, {1, 1});
        m_Root.SetMainWindow(opener);
        m_Root.Update();
    }

    void Send(std::uint32_t message, platform::WParam w, platform::LParam l) {
        m_Root.DispatchMessage(m_Window, message, w, l);
    }
    /// A left press and release at a point of the window's client area.
    void Click(int x, int y) {
        Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLParam(x, y));
        Send(platform::WM_LBUTTONUP, 0, platform::MakeLParam(x, y));
    }
    /// Runs the dialog modally over the main window with these steps; -1 when no step ended it.
    int Run(const WindowPtr& dialog, std::vector<std::function<void()>> steps) {
        bool ended = true;
        steps.push_back([&ended] { ended = false; });
        m_Loop.steps = std::move(steps);
        const int result = opener->DoModal(dialog);
        if (!ended) {
            opener->RemoveChildWindow();
            return -1;
        }
        return result;
    }
    core::CApplication& GetApplication() { return m_App; }

private:
    platform::CFakeWindowSystem m_Fake;
    platform::ScopedWindowSystem m_Scope{m_Fake};
    platform::HWindow m_Window = nullptr;
    SteppedModalLoop m_Loop;
    core::CApplication m_App;
    core::CGuiRoot m_Root;

public:
    boost::intrusive_ptr<gui::CWindow> opener{new gui::CWindow()};
};

}  // namespace brio::test

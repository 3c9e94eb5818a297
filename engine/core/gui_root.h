// The GUI root between the window system and the widget tree: the main window and its pending
// replacement, the view transform from window pixels to the virtual screen, mouse capture, and the
// routing of key and mouse messages to the main window. Main thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "engine/gui/base_window.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"
#include "platform/events.h"

namespace brio::core {

class CGuiRoot {
public:
    using WindowPtr = boost::intrusive_ptr<gui::CBaseWindow>;

    /// Becomes the main window at the next Update (a pending one that never opened is released).
    void SetMainWindow(const WindowPtr& window) { m_PendingWindow = window; }
    WindowPtr GetMainWindow() const { return m_MainWindow; }
    /// The renderer's active rectangle in window pixels and its virtual-to-window scale.
    void SetViewport(const misc::Rect<float>& rect, const misc::Vector<float>& scale);
    const misc::Rect<float>& GetViewRect() const { return m_ViewRect; }
    const misc::Vector<float>& GetScale() const { return m_Scale; }

    /// Swaps in the pending window (closing the old, opening the new), drops a dead main window and
    /// updates the tree of an enabled one.
    void Update();
    void Draw(graphics::CRenderer* renderer);
    /// Tells the main window (and one still pending) that the program ends, then lets both go.
    void ReleaseWindows();
    void ResetCapture();
    int GetCaptureCount() const { return m_CaptureCount; }

    /// Routes a key or mouse message of the application's window to the main window.
    void DispatchMessage(platform::HWindow window, std::uint32_t message, platform::WParam wParam,
                         platform::LParam lParam);
    /// Shift 1, Control 2, Alt 4 from the keyboard state.
    int GetKeyModifiers() const;
    /// A window-client point in virtual-screen coordinates.
    misc::Vector<int> ClientToVirtual(int x, int y) const;

private:
    bool MainWindowTakesInput() const;
    int MouseModifiers(platform::WParam wParam) const;
    void CaptureStep(platform::HWindow window, int step);

    WindowPtr m_PendingWindow;
    WindowPtr m_MainWindow;
    misc::Rect<float> m_ViewRect;
    misc::Vector<float> m_Scale{1.0f, 1.0f};
    int m_CaptureCount = 0;
};

}  // namespace brio::core

#include "engine/core/gui_root.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/cursor.h"
#include "platform/fake/window_system.h"

namespace brio::core {
namespace {

using namespace platform;
using misc::Vector;

// A window that writes down every call it gets.
class RecordingWindow : public gui::CBaseWindow {
public:
    explicit RecordingWindow(std::vector<std::string>* log, const std::wstring& id = L"w")
        : CBaseWindow(id), m_Log(log) {}

    void OnOpen() override { m_Log->push_back("open " + Id()); }
    bool OnClose() override {
        m_Log->push_back("close " + Id());
        return true;
    }
    void DoUpdate() override { m_Log->push_back("update " + Id()); }
    void DoDraw(graphics::CRenderer*) override { m_Log->push_back("draw " + Id()); }
    bool OnKeyDown(int key, int keys, int, bool broadcast) override {
        return Note("keydown", key, keys, broadcast);
    }
    bool OnChar(wchar_t ch, int keys, int, bool broadcast) override {
        return Note("char", ch, keys, broadcast);
    }
    bool OnMouseMove(const Vector<int>& p, int keys, bool broadcast) override {
        points.push_back(p);
        gui::CCursor::Instance().SetCursor(gui::CCursor::Hand);
        return Note("move", 0, keys, broadcast);
    }
    bool OnMouseDown(const Vector<int>& p, MouseButtons button, int keys, bool broadcast) override {
        points.push_back(p);
        return Note("down", button, keys, broadcast);
    }
    bool OnMouseUp(const Vector<int>& p, MouseButtons button, int keys, bool broadcast) override {
        points.push_back(p);
        return Note("up", button, keys, broadcast);
    }
    bool OnDoubleClick(const Vector<int>& p, int keys, bool broadcast) override {
        points.push_back(p);
        return Note("dbl", 0, keys, broadcast);
    }
    bool OnMouseWheel(const Vector<int>& p, int delta, int keys, bool broadcast) override {
        points.push_back(p);
        return Note("wheel", delta, keys, broadcast);
    }

    std::vector<Vector<int>> points;

private:
    std::string Id() const { return std::string(GetId().begin(), GetId().end()); }
    bool Note(const char* what, int value, int keys, bool broadcast) {
        m_Log->push_back(std::string(what) + " " + std::to_string(value) + " " + std::to_string(keys) +
                         (broadcast ? " b" : ""));
        return true;
    }
    std::vector<std::string>* m_Log;
};

class GuiRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Fake.RegisterWindowClass(L"c", [](HWindow, std::uint32_t, WParam, LParam) -> LResult { return 0; });
        WindowDesc desc;
        desc.className = L"c";
        desc.x = 100;
        desc.y = 50;
        desc.width = 1280;
        desc.height = 800;
        m_Window = m_Fake.CreateWindow(desc);
        m_Main = new RecordingWindow(&m_Log, L"main");
        m_Root.SetMainWindow(m_Main);
        m_Root.Update();
        m_Log.clear();
    }
    void Send(std::uint32_t message, WParam w, LParam l) { m_Root.DispatchMessage(m_Window, message, w, l); }

    CFakeWindowSystem m_Fake;
    ScopedWindowSystem m_Scope{m_Fake};
    HWindow m_Window = nullptr;
    std::vector<std::string> m_Log;
    CGuiRoot m_Root;
    boost::intrusive_ptr<RecordingWindow> m_Main;
};

TEST_F(GuiRootTest, LetterboxConversion) {
    m_Root.SetViewport({107, 0, 1066, 800}, {1.3325f, 1.3333f});
    struct Case {
        int x, y;
        Vector<int> expected;
    };
    const Case cases[] = {
        {107, 0, {0, 0}}, {100, 0, {-5, 0}}, {1173, 800, {800, 600}}, {640, 400, {400, 300}}};
    for (const Case& c : cases) {
        m_Main->points.clear();
        Send(WM_LBUTTONDOWN, 0, MakeLParam(c.x, c.y));
        Send(WM_LBUTTONUP, 0, MakeLParam(c.x, c.y));
        ASSERT_FALSE(m_Main->points.empty());
        EXPECT_EQ(m_Main->points[0], c.expected) << c.x << "," << c.y;
    }
    // AdaptPos maps into the main window's own coordinates.
    m_Main->SetOffset(10.7f, 20.0f);
    m_Main->points.clear();
    Send(WM_MOUSEMOVE, 0, MakeLParam(107, 0));
    EXPECT_EQ(m_Main->points[0], Vector<int>(-10, -20));
    EXPECT_EQ(gui::CCursor::Instance().GetPosition(), Vector<int>(0, 0));
}

TEST_F(GuiRootTest, MouseEventsGoTwiceKeysOnce) {
    m_Fake.keysDown[VK_MENU] = true;
    Send(WM_MOUSEMOVE, MK_SHIFT | MK_CONTROL, MakeLParam(1, 1));
    Send(WM_RBUTTONDOWN, MK_CONTROL, MakeLParam(1, 1));
    m_Fake.keysDown[VK_MENU] = false;
    m_Fake.keysDown[VK_SHIFT] = true;
    Send(WM_KEYDOWN, 'A', 1);
    Send(WM_CHAR, 'a', 1);
    Send(WM_RBUTTONDBLCLK, 0, 0);  // ignored
    Send(WM_MOUSEWHEEL, MakeWParam(0, -240), MakeLParam(100, 50));
    Send(WM_MOUSEWHEEL, MakeWParam(0, 60), MakeLParam(100, 50));
    EXPECT_EQ(m_Log, (std::vector<std::string>{"move 0 7", "move 0 7 b", "down 1 6", "down 1 6 b",
                                               "keydown 65 1", "char 97 1", "wheel -2 0", "wheel -2 0 b",
                                               "wheel 0 0", "wheel 0 0 b"}));
    // The wheel's screen position is made a client one first.
    EXPECT_EQ(m_Main->points.back(), Vector<int>(0, 0));
    // The widgets asked for the hand during the move; it was applied afterwards.
    EXPECT_EQ(m_Fake.systemCursor, SystemCursor::Hand);
}

TEST_F(GuiRootTest, CaptureCounting) {
    Send(WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(m_Fake.capture, m_Window);
    Send(WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(m_Fake.setCaptureCalls, 1);
    Send(WM_RBUTTONUP, 0, 0);
    Send(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(m_Fake.capture, nullptr);
    // Press, release, double click, release stays balanced.
    Send(WM_LBUTTONDOWN, 0, 0);
    Send(WM_LBUTTONUP, 0, 0);
    Send(WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(m_Root.GetCaptureCount(), 1);
    Send(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(m_Root.GetCaptureCount(), 0);

    // A button held across a deactivation.
    Send(WM_LBUTTONDOWN, 0, 0);
    m_Root.ResetCapture();
    Send(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(m_Root.GetCaptureCount(), -1);
    const int taken = m_Fake.setCaptureCalls;
    Send(WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(m_Root.GetCaptureCount(), 0);
    EXPECT_EQ(m_Fake.setCaptureCalls, taken);  // released instead of taken
    Send(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(m_Root.GetCaptureCount(), -1);
}

TEST_F(GuiRootTest, WindowSwapAndFlags) {
    boost::intrusive_ptr<RecordingWindow> first(new RecordingWindow(&m_Log, L"first"));
    boost::intrusive_ptr<RecordingWindow> second(new RecordingWindow(&m_Log, L"second"));
    m_Root.SetMainWindow(first);
    m_Root.SetMainWindow(second);
    EXPECT_EQ(m_Root.GetMainWindow(), m_Main);  // until the next update
    EXPECT_EQ(first->GetRefCount(), 1);         // released without being opened or closed
    m_Root.Update();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"close main", "open second", "update second"}));
    EXPECT_EQ(m_Main->GetRefCount(), 1);

    m_Log.clear();
    second->AddFlags(gui::FlagDisabled);
    m_Root.Update();
    m_Root.Draw(nullptr);
    Send(WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(m_Root.GetMainWindow(), second);
    second->RemFlags(gui::FlagDisabled);
    m_Root.Draw(nullptr);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"draw second"}));
    second->AddFlags(gui::FlagDead);
    m_Root.Update();
    EXPECT_EQ(m_Root.GetMainWindow(), nullptr);
    EXPECT_EQ(second->GetRefCount(), 1);
}

TEST_F(GuiRootTest, ChildWindowTakesTheInput) {
    // The window base routes: while its child window is open, the child gets everything.
    boost::intrusive_ptr<gui::CBaseWindow> main(new gui::CBaseWindow(L"plain"));
    m_Root.SetMainWindow(main);
    m_Root.Update();
    boost::intrusive_ptr<RecordingWindow> dialog(new RecordingWindow(&m_Log, L"dialog"));
    main->AddChildWindow(dialog);
    dialog->SetOffset(10, 10);
    m_Log.clear();
    Send(WM_KEYDOWN, 'B', 0);
    Send(WM_LBUTTONDOWN, 0, MakeLParam(15, 15));
    EXPECT_EQ(m_Log, (std::vector<std::string>{"keydown 66 0", "down 0 0", "down 0 0 b"}));
    ASSERT_FALSE(dialog->points.empty());
    EXPECT_EQ(dialog->points.back(), Vector<int>(5, 5));
    dialog->AddFlags(gui::FlagDisabled);
    m_Log.clear();
    Send(WM_KEYDOWN, 'C', 0);
    EXPECT_TRUE(m_Log.empty());  // nothing while the child is disabled
    main->RemoveChildWindow();
    EXPECT_EQ(main->GetChildWindow(), nullptr);
}

}  // namespace
}  // namespace brio::core

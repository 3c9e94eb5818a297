#include "engine/core/system_integration.h"

#include <gtest/gtest.h>

#include "engine/gui/base_window.h"
#include "frame_fixture.h"

namespace brio::core::test {
namespace {

class LoopTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        m_App.withRenderer = false;
        ASSERT_TRUE(InitAndOpen());
        m_Window = m_System.GetWindow();
    }
    void Post(std::uint32_t message) { m_Fake.PostMessage({m_Window, message, 0, 0}); }

    platform::HWindow m_Window = nullptr;
};

TEST_F(LoopTest, NeverBlocksAndRunsOneUpdateAndRenderPerPass) {
    m_App.onUpdate = [&](int n) {
        if (n == 5) m_System.RequestQuit();
    };
    m_App.Run();
    EXPECT_EQ(m_App.updates, 5);
    EXPECT_EQ(m_App.draws, 5);  // the pass that asked for quit still renders
}

// A window made to show with the first frame: hidden through a resize, shown after the first pass drew.
using ShownAfterFirstFrameTest = FrameTest;

TEST_F(ShownAfterFirstFrameTest, TheWindowAppearsWithTheFirstFrame) {
    m_App.withRenderer = false;
    m_System.SetShownAfterFirstFrame(true);
    ASSERT_TRUE(InitAndOpen());
    m_App.ChangeScreenMode(false, true, 1270, 868);
    const platform::CFakeWindowSystem::Window* record = m_Fake.GetRecord(m_System.GetWindow());
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->shown);
    std::vector<bool> shownAtUpdate;
    m_App.onUpdate = [&](int n) {
        shownAtUpdate.push_back(record->shown);
        if (n == 2) m_System.RequestQuit();
    };
    m_App.Run();
    EXPECT_EQ(shownAtUpdate, (std::vector<bool>{false, true}));
    EXPECT_EQ(m_App.draws, 2);
}

TEST_F(LoopTest, DrainsTheQueueBeforeEachPass) {
    std::vector<int> queueAtUpdate;
    m_App.onUpdate = [&](int n) {
        queueAtUpdate.push_back(static_cast<int>(m_Fake.GetQueueSize()));
        if (n == 1) {
            Post(platform::WM_KEYDOWN);
            Post(platform::WM_KEYUP);
        }
        if (n == 2) m_System.RequestQuit();
    };
    Post(platform::WM_MOUSEMOVE);
    Post(platform::WM_MOUSEMOVE);
    m_App.Run();
    EXPECT_EQ(queueAtUpdate, (std::vector<int>{0, 0}));
}

TEST_F(LoopTest, QuitDuringTheDrainLeavesMessagesQueued) {
    Post(platform::WM_CLOSE);
    Post(platform::WM_KEYDOWN);
    Post(platform::WM_KEYUP);
    m_App.Run();
    EXPECT_EQ(m_Fake.GetQueueSize(), 2u);
    EXPECT_EQ(m_App.updates, 0);
    EXPECT_EQ(m_App.draws, 0);
    m_App.Run();  // no loop runs after quit
    EXPECT_EQ(m_App.updates, 0);
}

TEST_F(LoopTest, ExitLoopEndsTheInnermostLoopOnce) {
    m_App.onUpdate = [&](int n) {
        if (n == 2) m_System.ExitLoop();
    };
    m_App.Run();  // no nested loop: the main loop ends
    EXPECT_EQ(m_App.updates, 2);
    m_App.onUpdate = [&](int n) {
        if (n == 4) m_System.RequestQuit();
    };
    m_App.Run();  // the exit flag was cleared
    EXPECT_EQ(m_App.updates, 4);
}

TEST_F(LoopTest, ModalWindowsRunNestedLoops) {
    boost::intrusive_ptr<gui::CBaseWindow> main(new gui::CBaseWindow(L"main"));
    boost::intrusive_ptr<gui::CBaseWindow> dialog(new gui::CBaseWindow(L"dialog"));
    m_App.SetMainWindow(main);
    int result = -1;
    int updatesAfterModal = 0;
    m_App.onUpdate = [&](int n) {
        if (n == 2) {
            result = main->DoModal(dialog);  // the game keeps running inside
            updatesAfterModal = m_App.updates;
        }
        if (n == 5) {
            EXPECT_EQ(m_App.GetTopWindow(), dialog);
            dialog->EndModal(7);
        }
        if (n == 8) m_System.RequestQuit();
    };
    m_App.Run();
    EXPECT_EQ(result, 7);
    EXPECT_EQ(updatesAfterModal, 5);
    EXPECT_EQ(m_App.updates, 8);
    EXPECT_EQ(main->GetChildWindow(), nullptr);
    EXPECT_EQ(m_App.GetTopWindow(), main);
}

TEST_F(LoopTest, QuitEndsNestedAndOuterLoops) {
    boost::intrusive_ptr<gui::CBaseWindow> main(new gui::CBaseWindow(L"main"));
    m_App.SetMainWindow(main);
    m_App.onUpdate = [&](int n) {
        if (n == 2) main->DoModal(new gui::CBaseWindow(L"dialog"));
        if (n == 3) m_System.RequestQuit();
    };
    m_App.Run();
    EXPECT_EQ(m_App.updates, 3);
}

TEST_F(LoopTest, ClosingTheWindowEndsTheLoopAndEndSessionShutsDown) {
    Post(platform::WM_ENDSESSION);
    m_App.Run();
    EXPECT_TRUE(m_App.IsShutDown());
    EXPECT_EQ(m_System.GetWindow(), nullptr);
}

TEST_F(FrameTest, LauncherFlagsLeaveResizingToTheSystem) {
    ASSERT_TRUE(InitAndOpen());
    EXPECT_EQ(m_System.WindowProc(m_System.GetWindow(), platform::WM_SIZE, 0, platform::MakeLParam(640, 480)),
              0);
    EXPECT_EQ(m_App.renderer->width, 1024u);  // not followed
}

TEST(ResizableWindow, FollowsTheClientSize) {
    platform::CFakeWindowSystem fake;
    platform::ScopedWindowSystem scope(fake);
    CStandaloneApplication system(true, false);
    TestApplication app;
    app.SetSystemIntegration(&system);
    ASSERT_TRUE(app.Init());
    ASSERT_TRUE(app.ChangeScreenMode(false, true, 800, 600));
    const auto* window = fake.GetRecord(system.GetWindow());
    EXPECT_NE(window->desc.style & platform::WS_THICKFRAME, 0u);
    boost::intrusive_ptr<gui::CBaseWindow> main(new gui::CBaseWindow(L"main"));
    app.SetMainWindow(main);
    app.UpdateFrame();
    fake.SetWindowSize(system.GetWindow(), 640, 480);
    system.WindowProc(system.GetWindow(), platform::WM_SIZE, 0, platform::MakeLParam(640, 480));
    EXPECT_EQ(app.renderer->width, 640u);
    EXPECT_EQ(app.renderer->source, misc::Vector<int>(640, 480));
    EXPECT_EQ(main->GetSize(), misc::Vector<float>(640, 480));
}

}  // namespace
}  // namespace brio::core::test

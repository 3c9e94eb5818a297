#include "engine/core/application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "frame_fixture.h"
#include "support/log_service.h"

namespace brio::core::test {
namespace {

using namespace std::chrono_literals;
using platform::DesktopMode;

const std::string Declaration = "<?xml version=\"1.0\"?>";

TEST_F(FrameTest, IdentityAndWindowTitle) {
    struct Case {
        const char* xml;
        const wchar_t* company;
        const wchar_t* title;
        unsigned version;
    };
    const Case cases[] = {
        {R"(<settings company="C" product="P" version="205" />)", L"C", L"P 2.5", 205},
        {R"(<settings company="C" product="P" version="205" full_version="2.05 beta" />)", L"C",
         L"P 2.05 beta", 205},
        {R"(<settings product="P" version="103" />)", L"", L"P 1.3", 103},
        {R"(<settings product="P" version="110" window_title="Own Title" />)", L"", L"Own Title", 110},
        {R"(<settings product="P" />)", L"", L"P 0.0", 0},
        {R"(<settings product="P" version="12x" />)", L"", L"P 0.0", 0},  // not a number: stays
        {R"(<other />)", L"", L" 0.0", 0},
    };
    for (const Case& c : cases) {
        WriteGame(c.xml);
        CStandaloneApplication system(false, true);
        TestApplication app;
        app.SetSystemIntegration(&system);
        ASSERT_TRUE(app.Init()) << c.xml;
        EXPECT_EQ(app.GetCompany(), c.company) << c.xml;
        EXPECT_EQ(app.GetWindowTitle(), c.title) << c.xml;
        EXPECT_EQ(app.GetVersion(), c.version) << c.xml;
    }
}

TEST_F(FrameTest, DefaultsBeforeInitAndDataFolder) {
    EXPECT_EQ(m_App.GetCompany(), L"Norvane Quillmoor");
    EXPECT_EQ(m_App.GetProduct(), L"Untitled BRIO Product");
    EXPECT_EQ(GetApplication(), &m_App);
    ASSERT_TRUE(InitAndOpen());
    const std::filesystem::path folder = m_Dir.Path() / "data" / "Co" / "Prod";
    EXPECT_EQ(m_App.GetAppDataFolder(), folder.wstring());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Made with the user's defaults: never writable by everyone.
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::others_write,
              std::filesystem::perms::none);
    EXPECT_NE(m_App.GetTimeManager().GetTimer(L"AudioManager"), nullptr);
    EXPECT_NE(m_App.GetRenderer(), nullptr);
    EXPECT_NE(m_App.GetResourceManager(), nullptr);
}

TEST_F(FrameTest, CompanyCannotLeaveTheDataFolder) {
    WriteGame(R"(<settings company=".." product="../../escape" />)");
    ASSERT_TRUE(InitAndOpen());
    const std::wstring folder = m_App.GetAppDataFolder();
    EXPECT_EQ(folder.rfind((m_Dir.Path() / "data").wstring(), 0), 0u) << folder;
}

TEST_F(FrameTest, PlatformFailureStopsInit) {
    auto& log = brio::test::LogService::Instance();
    log.Clear();
    m_Fake.RegisterWindowClass(MainWindowClassName, &CStandaloneApplication::StaticWindowProc);
    m_App.SetSystemIntegration(&m_System);
    EXPECT_FALSE(m_App.Init());
    EXPECT_EQ(m_App.GetRenderer(), nullptr);
    EXPECT_EQ(m_App.GetResourceManager(), nullptr);
    EXPECT_EQ(m_App.GetAudioManager(), nullptr);
    EXPECT_TRUE(log.HasRecord(L"core", Error, L"An error occurs while m_SystemIntegration->Init()"));
    m_Fake.UnregisterWindowClass(MainWindowClassName);
}

TEST_F(FrameTest, FullScreenRequestsAreValidated) {
    struct Case {
        bool fullscreen, colour32;
        unsigned w, h;
        DesktopMode expected;
        bool expectedFullscreen;
    };
    const std::vector<DesktopMode> modes = {
        {640, 480, true}, {800, 600, false}, {1024, 768, true}, {1920, 1080, true}, {1280, 800, true}};
    const Case cases[] = {
        {true, true, 1024, 768, {1024, 768, true}, true},    // exact
        {true, true, 800, 600, {800, 600, false}, true},     // only in 16-bit: colour flag switches
        {true, false, 1600, 1200, {1280, 800, true}, true},  // not listed: the last mode
        {true, true, 0, 768, {1920, 1080, true}, true},      // 0: the desktop in full screen
        {false, false, 0, 0, {1920, 1080, true}, true},
        {false, false, 1600, 1000, {1600, 1000, false}, false},  // windowed: any size the display holds
        {false, false, 1600, 1200, {1600, 1080, false}, false},  // cut to the tallest mode
        {false, true, 20000, 17000, {1920, 1080, true}, false},  // cut to the largest mode
    };
    for (const Case& c : cases) {
        CStandaloneApplication system(false, true);
        TestApplication app;
        app.modes = modes;
        app.SetSystemIntegration(&system);
        ASSERT_TRUE(app.Init());
        EXPECT_TRUE(app.ChangeScreenMode(c.fullscreen, c.colour32, c.w, c.h));
        const FakeRenderer& r = *app.renderer;
        EXPECT_EQ(DesktopMode({r.width, r.height, r.colour32}), c.expected) << c.w << "x" << c.h;
        EXPECT_EQ(r.fullscreen, c.expectedFullscreen);
        EXPECT_FALSE(app.GetTimeManager().GetRoot()->IsPaused());
        // The same mode again changes nothing.
        EXPECT_FALSE(app.ChangeScreenMode(c.fullscreen, c.colour32, c.w, c.h));
    }
}

TEST_F(FrameTest, RefusedModeChangeResumesTimers) {
    ASSERT_TRUE(InitAndOpen());
    m_App.renderer->failInit = true;
    EXPECT_FALSE(m_App.ChangeScreenMode(false, true, 800, 600));
    EXPECT_FALSE(m_App.GetTimeManager().GetRoot()->IsPaused());
    m_App.renderer->failInit = false;
    m_Fake.failStyle = true;
    EXPECT_FALSE(m_App.ChangeScreenMode(false, true, 800, 600));
    EXPECT_EQ(m_App.renderer->width, 1024u);
}

TEST_F(FrameTest, WindowPlacementAndRestyling) {
    ASSERT_TRUE(InitAndOpen(false, 1024, 768));
    auto* window = m_Fake.GetRecord(m_System.GetWindow());
    ASSERT_NE(window, nullptr);
    // Outer 1030 x 796 (3-pixel frame, 22-pixel caption) centred on a 1280 x 994 work area.
    EXPECT_EQ(window->desc.x, 1280 / 2 - 1030 / 2);
    EXPECT_EQ(window->desc.y, 994 / 2 - 796 / 2);
    EXPECT_EQ(window->desc.style, platform::WS_POPUP | platform::WS_VISIBLE | platform::WS_CAPTION |
                                      platform::WS_SYSMENU | platform::WS_MINIMIZEBOX);
    EXPECT_EQ(window->desc.exStyle, 0u);
    EXPECT_EQ(window->desc.title, L"Prod 2.5");
    EXPECT_TRUE(window->shown);

    m_App.renderer->modes = {{1280, 800, true}};
    EXPECT_TRUE(m_App.ChangeScreenMode(true, true, 1280, 800));
    EXPECT_EQ(m_Fake.GetRecord(m_System.GetWindow()), window);  // the same window, restyled
    EXPECT_TRUE(window->fullscreen);
    EXPECT_EQ(window->desc.style, platform::WS_POPUP | platform::WS_VISIBLE);
    EXPECT_EQ(window->desc.exStyle, platform::WS_EX_TOPMOST);
    EXPECT_EQ(window->desc.width, 1280);
    EXPECT_EQ(window->desc.x, 1280 / 2 - 1030 / 2);  // keeps its position
    EXPECT_TRUE(m_App.ChangeScreenMode(false, true, 1024, 768));
    EXPECT_FALSE(window->fullscreen);
    EXPECT_EQ(window->desc.style & platform::WS_CAPTION, platform::WS_CAPTION);
}

TEST_F(FrameTest, MessagesOfOtherWindowsGoStraightOn) {
    ASSERT_TRUE(InitAndOpen());
    platform::WindowDesc desc;
    desc.className = MainWindowClassName;
    platform::HWindow other = m_Fake.CreateWindow(desc);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(m_App.OnWindowMessage(other, platform::WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(m_App.OnWindowMessage(other, platform::WM_ENDSESSION, 1, 0), 0);
    EXPECT_EQ(m_App.OnWindowMessage(nullptr, platform::WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(m_System.IsQuitRequested());
    EXPECT_FALSE(m_App.IsShutDown());
    EXPECT_EQ(Send(platform::WM_ERASEBKGND), 1);
    EXPECT_EQ(Send(platform::WM_CLOSE), 0);
    EXPECT_TRUE(m_System.IsQuitRequested());
    EXPECT_FALSE(m_App.IsShutDown());  // closing only ends the loop
    m_Fake.DestroyWindow(other);
}

TEST_F(FrameTest, AMainWindowThatTakesTheCloseRequestKeepsTheLoopGoing) {
    struct Asking : gui::CBaseWindow {
        int requests = 0;
        bool OnCloseRequest() override { return ++requests > 0; }
    };
    ASSERT_TRUE(InitAndOpen());
    const boost::intrusive_ptr<Asking> main(new Asking());
    m_App.SetMainWindow(main);
    m_App.GetGuiRoot().Update();
    EXPECT_EQ(Send(platform::WM_CLOSE), 0);
    EXPECT_EQ(main->requests, 1);
    EXPECT_FALSE(m_System.IsQuitRequested());
    m_App.GetGuiRoot().ReleaseWindows();
}

TEST_F(FrameTest, EndSessionShutsDownOnce) {
    auto& log = brio::test::LogService::Instance();
    ASSERT_TRUE(InitAndOpen());
    log.Clear();
    Send(platform::WM_ENDSESSION, 0);
    EXPECT_TRUE(m_App.IsShutDown());
    EXPECT_EQ(m_App.GetState(), StateShuttingDown);
    EXPECT_TRUE(m_System.IsQuitRequested());
    EXPECT_EQ(m_System.GetWindow(), nullptr);
    EXPECT_FALSE(m_Fake.IsWindowClassRegistered(MainWindowClassName));
    m_App.DoShutdown();
    EXPECT_EQ(log.FindRecords(L"core", L"Shutting down...").size(), 1u);
    EXPECT_EQ(log.FindRecords(L"core", L"Shutdown complete").size(), 1u);
    EXPECT_EQ(m_App.renderer->releases, 1);
    m_App.RenderFrame();  // nothing is drawn any more
    EXPECT_EQ(m_App.draws, 0);
}

TEST_F(FrameTest, RenderStepAndLetterbox) {
    ASSERT_TRUE(InitAndOpen());
    FakeRenderer& r = *m_App.renderer;
    r.active = {107, 0, 1066, 800};
    r.source = {800, 600};
    m_App.RenderFrame();
    EXPECT_EQ(m_App.draws, 1);
    EXPECT_EQ(r.endScenes, 1);
    ASSERT_EQ(r.polys.size(), 2u);
    EXPECT_EQ(r.polys[0].Point(0), misc::Vector<float>(-107, 0));
    EXPECT_EQ(r.polys[1].Point(2), misc::Vector<float>(907, 600));
    r.active = {0, 50, 800, 500};
    m_App.RenderFrame();
    ASSERT_EQ(r.rects.size(), 2u);
    EXPECT_EQ(r.rects[0], misc::Rect<float>(0, -50, 800, 50));
    EXPECT_EQ(r.rects[1], misc::Rect<float>(0, 600, 800, 50));

    auto& log = brio::test::LogService::Instance();
    log.Clear();
    r.failBeginScene = true;
    m_App.RenderFrame();
    EXPECT_EQ(m_App.draws, 2);
    EXPECT_EQ(r.endScenes, 2);
    EXPECT_TRUE(log.HasRecord(L"core", Warning, L"BeginScene failed!"));
}

TEST_F(FrameTest, ActivationMinimisingAndCursorClip) {
    ASSERT_TRUE(InitAndOpen());
    m_App.renderer->scale = {2.0f, 2.0f};
    m_App.renderer->active = {10, 0, 1000, 768};
    m_App.SetCursorClip(true, {5, 5, 100, 50});
    EXPECT_TRUE(m_Fake.cursorClipped);
    const auto* window = m_Fake.GetRecord(m_System.GetWindow());
    EXPECT_EQ(m_Fake.cursorClip, misc::Rect<int>(window->desc.x + 20, window->desc.y + 10, 200, 100));

    Send(platform::WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(m_App.IsRunning());
    EXPECT_TRUE(m_App.GetTimeManager().GetRoot()->IsPaused());
    EXPECT_FALSE(m_Fake.cursorClipped);
    const int updates = m_App.updates;
    m_App.UpdateFrame();  // inactive and not loading: skipped
    EXPECT_EQ(m_App.updates, updates);
    m_App.RenderFrame();  // drawing goes on
    Send(platform::WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(m_App.IsRunning());
    EXPECT_FALSE(m_App.GetTimeManager().GetRoot()->IsPaused());
    EXPECT_TRUE(m_Fake.cursorClipped);

    Send(platform::WM_SIZE, platform::SIZE_MINIMIZED);
    EXPECT_TRUE(m_App.IsMinimized());
    EXPECT_FALSE(m_App.IsRunning());
    Send(platform::WM_SIZE, platform::SIZE_RESTORED);
    EXPECT_TRUE(m_App.IsRunning());
    EXPECT_EQ(m_App.activeChanges, (std::vector<bool>{false, true, false, true}));
    m_App.SetCursorClip(false, {});
    EXPECT_FALSE(m_Fake.cursorClipped);
}

// Loading: the settings hold two resource groups and a font group.
class LoadingTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(InitAndOpen());
        for (const std::string xml :
             {"<Resources><texture id=\"a\"/><group><texture id=\"b\"/></group></Resources>",
              "<Fonts><font id=\"f\"/></Fonts>", "<Resources><texture id=\"c\"/></Resources>"})
            ASSERT_TRUE(
                m_App.GetSettings().ParseXml((Declaration + xml).data(), Declaration.size() + xml.size()));
    }
    /// Waits for the loader; the limit is only for a hang.
    template <typename Done>
    static void WaitFor(Done done) {
        for (int i = 0; i < 12000 && !done(); ++i) std::this_thread::sleep_for(5ms);
    }
    void WaitForState(int state) {
        WaitFor([&] { return m_App.GetState() == state; });
        ASSERT_EQ(m_App.GetState(), state);
    }
    void WaitForLoaded(size_t count) {
        WaitFor([&] { return m_App.resources->Loaded().size() >= count; });
    }
};

TEST_F(LoadingTest, SynchronousLoadOrder) {
    m_App.Load();
    EXPECT_EQ(m_App.GetState(), StateLoaded);
    // Children before their parent, every "Resources" group before the "Fonts" groups.
    EXPECT_EQ(m_App.resources->Loaded(),
              (std::vector<std::wstring>{L"texture", L"texture", L"group", L"texture", L"font"}));
}

TEST_F(LoadingTest, FullScreenDeactivationPausesTheLoader) {
    m_App.renderer->fullscreen = true;
    Gate gate;
    m_App.resources->hook = [&](const std::wstring&) {
        if (m_App.resources->Loaded().empty()) gate.Wait();
    };
    m_App.StartLoading();
    gate.WaitUntilReached();
    EXPECT_EQ(m_App.GetState(), StateLoading);
    Send(platform::WM_ACTIVATEAPP, 0);
    EXPECT_EQ(m_App.GetState(), StateLoadingPaused);
    gate.Open();
    WaitForLoaded(1);
    std::this_thread::sleep_for(100ms);               // time for a loader that does not pause
    EXPECT_EQ(m_App.resources->Loaded().size(), 1u);  // waits before the next group
    m_App.UpdateFrame();                              // loading: the step runs even while inactive
    EXPECT_EQ(m_App.updates, 1);
    Send(platform::WM_ACTIVATEAPP, 1);
    EXPECT_EQ(m_App.GetState() == StateLoading || m_App.GetState() == StateLoaded, true);
    WaitForState(StateLoaded);
    EXPECT_EQ(m_App.resources->Loaded().size(), 5u);
    m_App.UpdateFrame();  // joins the finished loader
}

TEST_F(LoadingTest, WindowedDeactivationKeepsLoading) {
    Gate gate;
    m_App.resources->hook = [&](const std::wstring&) {
        if (m_App.resources->Loaded().empty()) gate.Wait();
    };
    m_App.StartLoading();
    gate.WaitUntilReached();
    Send(platform::WM_ACTIVATEAPP, 0);
    EXPECT_EQ(m_App.GetState(), StateLoading);
    EXPECT_FALSE(m_App.GetTimeManager().GetRoot()->IsPaused());  // not paused while loading
    gate.Open();
    WaitForState(StateLoaded);
    EXPECT_EQ(m_App.resources->Loaded().size(), 5u);
}

TEST_F(LoadingTest, ShutdownWhileLoading) {
    Gate gate;
    m_App.resources->hook = [&](const std::wstring&) {
        if (m_App.resources->Loaded().empty()) gate.Wait();
    };
    m_App.StartLoading();
    gate.WaitUntilReached();
    m_App.Shutdown();
    m_App.UpdateFrame();  // runs the shutdown at the end of the step
    EXPECT_TRUE(m_App.IsShutDown());
    gate.Open();
    WaitForLoaded(1);
    std::this_thread::sleep_for(100ms);  // time for a loader that does not stop
    EXPECT_EQ(m_App.GetState(), StateShuttingDown);
    EXPECT_EQ(m_App.resources->Loaded().size(), 1u);  // stopped before the next group
    m_App.UpdateFrame();                              // closes the finished loader
}

TEST(ApplicationLifetime, DestructorWaitsForTheLoader) {
    platform::CFakeWindowSystem fake;
    platform::ScopedWindowSystem scope(fake);
    CStandaloneApplication system(false, true);
    auto app = std::make_unique<TestApplication>();
    app->SetSystemIntegration(&system);
    ASSERT_TRUE(app->Init());
    const std::string xml = Declaration + "<Resources><a/><b/><c/></Resources>";
    ASSERT_TRUE(app->GetSettings().ParseXml(xml.data(), xml.size()));
    Gate gate;
    std::atomic<bool> hookDone{false};
    FakeResources* resources = app->resources;
    resources->hook = [&](const std::wstring&) {
        if (resources->Loaded().empty()) gate.Wait();
        hookDone = true;
    };
    EXPECT_EQ(GetApplication(), app.get());
    app->StartLoading();
    gate.WaitUntilReached();
    std::thread opener([&] {
        std::this_thread::sleep_for(100ms);
        gate.Open();
    });
    app.reset();  // shuts down, then waits for the loader before freeing the resource manager
    EXPECT_TRUE(hookDone);
    EXPECT_EQ(GetApplication(), nullptr);
    opener.join();
}

}  // namespace
}  // namespace brio::core::test

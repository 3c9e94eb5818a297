// Shared by the frame's tests: an application on the fake window system in a folder of its own,
// with a recording renderer and resource manager that the test controls.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/system_integration.h"
#include "platform/fake/window_system.h"
#include "support/log_service.h"
#include "support/temp_dir.h"

namespace brio::core::test {

class FakeRenderer : public CFrameRenderer {
public:
    graphics::CRenderer* GetRenderer() override { return drawing; }
    bool IsFullscreen() const override { return fullscreen; }
    bool Is32BitColor() const override { return colour32; }
    unsigned int GetWidth() const override { return width; }
    unsigned int GetHeight() const override { return height; }
    const std::vector<platform::DesktopMode>& GetDisplayModes() const override { return modes; }
    bool InitWindow(bool fs, bool c32, unsigned int w, unsigned int h) override {
        ++initWindowCalls;
        if (failInit) return false;
        fullscreen = fs;
        colour32 = c32;
        width = w;
        height = h;
        return true;
    }
    void SetSourceResolution(unsigned int w, unsigned int h) override { source = {int(w), int(h)}; }
    misc::Vector<int> GetSourceResolution() const override { return source; }
    misc::Rect<float> GetActiveRect() const override { return active; }
    misc::Vector<float> GetScale() const override { return scale; }
    bool BeginScene() override {
        ++beginScenes;
        return !failBeginScene;
    }
    void EndScene() override { ++endScenes; }
    void RenderFilledPoly4(const misc::Poly<4>& poly, const graphics::Color&) override {
        polys.push_back(poly);
    }
    void RenderFilledRect(const misc::Rect<float>& rect, const graphics::Color&) override {
        rects.push_back(rect);
    }
    void ReleaseDevice() override { ++releases; }

    /// What GetRenderer hands out (scripts, widgets); none unless a test sets one.
    graphics::CRenderer* drawing = nullptr;
    bool fullscreen = false;
    bool colour32 = true;
    unsigned int width = 0;
    unsigned int height = 0;
    std::vector<platform::DesktopMode> modes;
    misc::Vector<int> source{800, 600};
    misc::Rect<float> active{0, 0, 800, 600};
    misc::Vector<float> scale{1, 1};
    bool failInit = false;
    bool failBeginScene = false;
    int initWindowCalls = 0;
    int beginScenes = 0;
    int endScenes = 0;
    int releases = 0;
    std::vector<misc::Poly<4>> polys;
    std::vector<misc::Rect<float>> rects;
};

/// Records the groups handed over; a hook runs (on the loader thread) before each one is taken.
class FakeResources : public CFrameResourceManager {
public:
    void LoadResource(const CSettingsGroup& group) override {
        if (hook) hook(group.GetId());
        std::lock_guard<std::mutex> lock(mutex);
        loaded.push_back(group.GetId());
    }
    std::vector<std::wstring> Loaded() {
        std::lock_guard<std::mutex> lock(mutex);
        return loaded;
    }
    std::function<void(const std::wstring&)> hook;
    std::mutex mutex;
    std::vector<std::wstring> loaded;
};

class TestApplication : public CApplication {
public:
    using CApplication::ClipCursorToView;
    using CApplication::UpdateActiveState;

    std::unique_ptr<CFrameResourceManager> CreateResourceManager() override {
        auto r = std::make_unique<FakeResources>();
        resources = r.get();
        return r;
    }
    std::unique_ptr<CFrameRenderer> CreateRenderer() override {
        if (!withRenderer) return nullptr;
        auto r = std::make_unique<FakeRenderer>();
        r->modes = modes;
        renderer = r.get();
        return r;
    }
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(updates);
        CApplication::Update();
    }
    void Draw(graphics::CRenderer* r) override {
        ++draws;
        CApplication::Draw(r);
    }
    void OnActiveChanged(bool running) override { activeChanges.push_back(running); }

    bool withRenderer = true;
    std::vector<platform::DesktopMode> modes;
    FakeRenderer* renderer = nullptr;
    FakeResources* resources = nullptr;
    int updates = 0;
    int draws = 0;
    std::function<void(int)> onUpdate;
    std::vector<bool> activeChanges;
};

/// A folder holding game.xml made current for the test, the data folder below it, the fake
/// window system installed.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_OldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        setenv("XDG_DATA_HOME", (m_Dir.Path() / "data").c_str(), 1);
        WriteGame(R"(<settings company="Co" product="Prod" version="205" />)");
    }
    void TearDown() override { std::filesystem::current_path(m_OldCwd); }

    void WriteGame(const std::string& xml) {
        std::ofstream(m_Dir.Path() / "game.xml", std::ios::trunc) << "<?xml version=\"1.0\"?>\n"
                                                                  << xml << "\n";
    }
    /// A window procedure call as the window system would make it.
    platform::LResult Send(std::uint32_t message, platform::WParam w = 0, platform::LParam l = 0) {
        return m_App.OnWindowMessage(m_System.GetWindow(), message, w, l);
    }
    bool InitAndOpen(bool fullscreen = false, unsigned w = 1024, unsigned h = 768) {
        m_App.SetSystemIntegration(&m_System);
        if (!m_App.Init()) return false;
        m_App.ChangeScreenMode(fullscreen, true, w, h);
        return m_System.GetWindow() != nullptr;
    }

    // First: the service must be up before anything in the process logs.
    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    brio::test::TempDir m_Dir{"frame"};
    std::filesystem::path m_OldCwd;
    platform::CFakeWindowSystem m_Fake;
    platform::ScopedWindowSystem m_Scope{m_Fake};
    CStandaloneApplication m_System{false, true};
    TestApplication m_App;
};

/// A gate a loader-thread hook waits at until the test opens it.
class Gate {
public:
    void Wait() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Waiting = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [&] { return m_Open; });
    }
    void WaitUntilReached() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Waiting; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Waiting = false;
    bool m_Open = false;
};

}  // namespace brio::core::test

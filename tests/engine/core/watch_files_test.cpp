// The frame's "watch_files" setting as the reloading owners see it: a clip file and a script rewritten
// while the program runs come back within about two seconds (each watch thread looks once a second)
// when the setting is "true", and never when it is anything else.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/anim/clip.h"
#include "engine/anim/clip_library.h"
#include "engine/lua/lua.h"
#include "engine/misc/file_watcher.h"
#include "frame_fixture.h"

extern "C" {
#include <lua.h>
}

namespace brio::core::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class WatchFilesTest : public FrameTest {
protected:
    void TearDown() override {
        misc::CFileWatcher::SetDisabled(true);  // as at program start
        lua::CLua::SetMessageBoxFunction(nullptr);
        FrameTest::TearDown();
    }

    void Write(const fs::path& name, const std::string& text) {
        std::ofstream(m_Dir.Path() / name, std::ios::trunc) << text;
        // A later time than the watch thread saw, however coarse the file system's clock.
        fs::last_write_time(m_Dir.Path() / name, fs::file_time_type::clock::now() + 10s);
    }

    /// Inits the frame on "game.xml" with the given watch_files attribute (none when null), loads a
    /// clip and a script, rewrites both and polls the owners as the game's update does, for at most
    /// `patience`. Sets what came back changed.
    void RewriteAndPoll(const char* watchFiles, std::chrono::milliseconds patience) {
        WriteGame(std::string("<settings product=\"P\"") +
                  (watchFiles ? std::string(" watch_files=\"") + watchFiles + "\"" : "") + " />");
        fs::create_directory(m_Dir.Path() / "clips");
        Write("clips/star.xml", "<?xml version=\"1.0\"?><Clip id=\"star\" w=\"10\" h=\"10\"/>");
        Write("main.lua", "reloaded = 1");
        ASSERT_TRUE(InitAndOpen());

        misc::anim::LoadClipLibrary();
        misc::anim::CClip clip;
        clip.Load("star", true);
        ASSERT_EQ(clip.GetViewSize().x, 10.0f);
        lua::CLua::SetMessageBoxFunction(nullptr);
        lua::CLua script(L"", true);
        script.LoadScript((m_Dir.Path() / "main.lua").wstring());
        ASSERT_EQ(Global(script), 1);

        std::this_thread::sleep_for(50ms);  // the watch threads have read the first times
        Write("clips/star.xml", "<?xml version=\"1.0\"?><Clip id=\"star\" w=\"20\" h=\"10\"/>");
        Write("main.lua", "reloaded = 2");
        const auto until = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < until && !(m_ClipReloaded && m_ScriptReloaded)) {
            std::this_thread::sleep_for(50ms);
            clip.Update();
            script.CheckFileChanges();
            m_ClipReloaded = clip.GetViewSize().x == 20.0f;
            m_ScriptReloaded = Global(script) == 2;
        }
    }

    static lua_Number Global(lua::CLua& script) {
        lua_State* L = script.GetLuaState();
        lua_getglobal(L, "reloaded");
        const lua_Number value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }

    bool m_ClipReloaded = false;
    bool m_ScriptReloaded = false;
};

TEST_F(WatchFilesTest, OnlyExactlyTrueSwitchesWatchingOn) {
    const struct {
        const char* attributes;
        bool watching;
    } cases[] = {{"", false},
                 {" watch_files=\"True\"", false},
                 {" watch_files=\"1\"", false},
                 {" watch_files=\"true\"", true}};
    std::ofstream(m_Dir.Path() / "watched.txt") << "x";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        misc::CFileWatcher::SetDisabled(!c.watching);  // the opposite of what Init must leave
        WriteGame(std::string("<settings product=\"P\"") + c.attributes + " />");
        CStandaloneApplication system(false, true);
        TestApplication app;
        app.SetSystemIntegration(&system);
        ASSERT_TRUE(app.Init());
        misc::CFileWatcher watcher(false, 10);
        EXPECT_EQ(watcher.WatchFile((m_Dir.Path() / "watched.txt").wstring(), false), c.watching);
    }
}

// Defined before the test that switches watching on: run in one process, the clip library then
// watches nothing yet.
TEST_F(WatchFilesTest, OffKeepsClipsAndScriptsAsLoaded) {
    RewriteAndPoll("True", 2500ms);
    EXPECT_FALSE(m_ClipReloaded);
    EXPECT_FALSE(m_ScriptReloaded);
}

TEST_F(WatchFilesTest, TrueReloadsClipsAndScripts) {
    RewriteAndPoll("true", 120s);  // only a hang reaches the limit: the threads look once a second
    EXPECT_TRUE(m_ClipReloaded);
    EXPECT_TRUE(m_ScriptReloaded);
}

}  // namespace
}  // namespace brio::core::test

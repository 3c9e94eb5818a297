// brio.sound over a silent audio manager (no device: nothing loads, Play answers 0).
#include <gtest/gtest.h>

#include <string>

#include "binding/corvid/corvid.h"
#include "binding/std/std_bindings.h"
#include "engine/core/timer.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "engine/sound/audio_manager.h"

namespace brio::sound {
namespace {

class SoundBindingTest : public ::testing::Test {
protected:
    SoundBindingTest() : m_Audio(m_Time.AttachTimer(L"AudioManager"), nullptr), m_Lua(L"", false) {
        lua::CLua::SetMessageBoxFunction(nullptr);
        lua::CLua::SetReportSink([this](const std::string& text) { m_Reports += text; });
        corvid::RegisterStdBindings(m_Lua);
        sound::RegisterBindings(m_Lua);
        m_Lua.Insert(corvid::Namespace("")->AddConstant(corvid::Constant("audio", &m_Audio)));
    }
    ~SoundBindingTest() override { lua::CLua::SetReportSink(nullptr); }

    std::string Eval(const std::string& expression) {
        if (!m_Lua.Run("__result = tostring(" + expression + ")")) return "error: " + m_Reports;
        lua_getglobal(m_Lua.GetLuaState(), "__result");
        std::string text = lua_tostring(m_Lua.GetLuaState(), -1) ? lua_tostring(m_Lua.GetLuaState(), -1) : "";
        lua_pop(m_Lua.GetLuaState(), 1);
        return text;
    }

    core::CTimeManager m_Time{[] { return 0.0; }};
    CAudioManager m_Audio;
    lua::CLua m_Lua;
    std::string m_Reports;
};

TEST_F(SoundBindingTest, VolumesAndUnknownHandles) {
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"type(brio.sound.CAudioManager)", "table"},
        {"audio.GetGlobalVolume()", "100"},
        {"audio.GetGroupVolume('never')", "100"},
        {"(function() audio.SetGroupVolume('music', 250) return audio.GetGroupVolume('music') end)()", "100"},
        {"(function() audio.SetGroupVolume('music', 30) return audio.GetGroupVolume('music') end)()", "30"},
        {"(function() audio.SetGlobalVolume(-4) return audio.GetGlobalVolume() end)()", "0"},
        {"audio.Play('missing', -2, -2, -2, -2, -2)", "0"},
        {"audio.GetVolume(0)", "0"},
        {"audio.GetSpeed(12)", "0"},
        {"audio.GetRepeatCount(12)", "0"},
        {"audio.Stop(0, 0)", "false"},
        {"audio.SetVolume(7, 50, 0, 0)", "false"},       // a number: the playing-sound form
        {"audio.SetVolume('shot', 50, 0, 0)", "false"},  // a string: the definition form
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    EXPECT_TRUE(m_Lua.Run("audio.PauseAll(true); audio.PauseAll(false); audio.StopAll(0)"));
    EXPECT_EQ(m_Reports, "");
}

TEST_F(SoundBindingTest, ScriptsCannotConstructTheManager) {
    EXPECT_FALSE(m_Lua.Run("brio.sound.CAudioManager()"));
    EXPECT_NE(m_Reports, "");
}

}  // namespace
}  // namespace brio::sound

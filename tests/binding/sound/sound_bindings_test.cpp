// brio.sound over an audio manager with a stand-in output device.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "binding/corvid/corvid.h"
#include "binding/std/std_bindings.h"
#include "engine/core/timer.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "engine/sound/audio_manager.h"
#include "platform/audio/audio_device.h"
#include "support/temp_dir.h"

namespace brio::sound {
namespace {

using platform::audio::AudioHandle;

// Channels that play until they are stopped.
class FakeDevice : public platform::audio::IAudioDevice {
public:
    AudioHandle CreateStreamFromFile(const std::wstring&) override { return Make(); }
    AudioHandle CreateStreamFromMemory(std::shared_ptr<const std::vector<std::uint8_t>>) override { return Make(); }
    std::string GetLastError() const override { return ""; }
    void StreamFree(AudioHandle stream) override { m_States.erase(stream); }
    int GetSampleRate(AudioHandle) const override { return 22050; }
    double GetLength(AudioHandle) const override { return 1.0; }
    double GetPosition(AudioHandle) const override { return 0.0; }
    int GetFrequency(AudioHandle) const override { return 22050; }
    void SetAttributes(AudioHandle, int, int, int) override {}
    bool Play(AudioHandle c, bool) override { return Set(c, platform::audio::ChannelPlaying); }
    bool Pause(AudioHandle c) override { return Set(c, platform::audio::ChannelPaused); }
    bool Stop(AudioHandle c) override { return Set(c, platform::audio::ChannelStopped); }
    int IsActive(AudioHandle c) const override {
        return m_States.count(c) ? m_States.at(c) : platform::audio::ChannelStopped;
    }

private:
    AudioHandle Make() {
        m_States[m_Next] = platform::audio::ChannelStopped;
        return m_Next++;
    }
    bool Set(AudioHandle c, int state) {
        if (!m_States.count(c)) return false;
        m_States[c] = state;
        return true;
    }
    std::map<AudioHandle, int> m_States;
    AudioHandle m_Next = 1;
};

class SoundBindingTest : public ::testing::Test {
protected:
    SoundBindingTest()
        : m_Audio(m_Time.AttachTimer(L"AudioManager"), std::make_unique<FakeDevice>()), m_Lua(L"", false) {
        std::ofstream(m_Dir.Path() / "beep.wav") << "RIFF sound";
        EXPECT_TRUE(m_Audio.AddSoundType(L"beep", L"sfx", m_Dir.File("beep.wav"), -1));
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

    brio::test::TempDir m_Dir{"sound_bindings"};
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

TEST_F(SoundBindingTest, PlayClampsItsArgumentsAndHandlesReachTheSound) {
    ASSERT_TRUE(m_Lua.Run("h = audio.Play('beep', 3, 150, -5, -7, 20)"));
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"h ~= 0", "true"},
        {"audio.GetBalance(h)", "1"},
        {"audio.GetVolume(h)", "100"},
        {"audio.GetPriority(h)", "0"},
        {"audio.GetRepeatCount(h)", "-1"},
        {"audio.GetSpeed(h)", "10"},
        {"audio.SetVolume(h, 50, 0, 0)", "true"},
        {"audio.GetVolume(h)", "50"},
        {"audio.SetVolume('beep', 20, 0, 0)", "true"},
        {"audio.Stop(h, 0)", "true"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    EXPECT_EQ(m_Reports, "");
}

TEST_F(SoundBindingTest, ScriptsCannotConstructTheManager) {
    EXPECT_FALSE(m_Lua.Run("brio.sound.CAudioManager()"));
    EXPECT_NE(m_Reports, "");
}

}  // namespace
}  // namespace brio::sound

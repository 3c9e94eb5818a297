#include "game/fx/sound_player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/timer.h"
#include "engine/sound/audio_manager.h"
#include "support/temp_dir.h"
#include "tests/game/fx/recording_audio_device.h"

namespace tarn {
namespace {

using brio::platform::audio::AudioHandle;
using test::CRecordingAudioDevice;
using V = brio::misc::Vector<float>;

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(m_Dir.Path() / "ding.wav") << "RIFF ding";
        auto device = std::make_unique<CRecordingAudioDevice>();
        m_Device = device.get();
        m_Audio = std::make_unique<brio::sound::CAudioManager>(m_Time.AttachTimer(L"AudioManager"),
                                                               std::move(device));
        ASSERT_TRUE(m_Audio->AddSoundType(L"ding", L"sfx", m_Dir.File("ding.wav"), -1));
        m_Player.SetAudioManager(m_Audio.get());
        m_Player.SetSoundRect(brio::misc::Rect<float>(100, 0, 200, 50));
    }
    void TearDown() override {
        m_Player.SetAudioManager(nullptr);
        m_Audio.reset();
    }
    /// The manager drops stopped sounds at its update.
    bool IsPlaying(std::uint32_t handle) {
        m_Audio->Update();
        return m_Audio->IsSoundPlaying(handle);
    }

    brio::test::TempDir m_Dir{"sound_player"};
    double m_Now = 0.0;
    brio::core::CTimeManager m_Time{[this] { return m_Now; }};
    CRecordingAudioDevice* m_Device = nullptr;
    std::unique_ptr<brio::sound::CAudioManager> m_Audio;
    CSoundPlayer& m_Player = CSoundPlayer::Instance();
};

TEST_F(SoundPlayerTest, BalanceFollowsXAcrossTheSoundRectangle) {
    const struct {
        float x;
        float balance;
    } cases[] = {{100, -1}, {200, 0}, {300, 1}, {150, -0.5f}, {0, -1}, {900, 1}};
    for (const auto& c : cases) {
        std::uint32_t handle = 0;
        m_Player.PlayAtWithHandle(handle, L"ding", V(c.x, 25));
        ASSERT_NE(handle, 0u) << c.x;
        EXPECT_FLOAT_EQ(m_Audio->GetBalance(handle), c.balance) << c.x;
    }
    EXPECT_EQ(m_Device->pans.rbegin()->second, 100);
    m_Player.SetSoundRect(brio::misc::Rect<float>(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(m_Player.GetBalance(V(50, 0)), 0.0f);
}

TEST_F(SoundPlayerTest, EmptyOrUnknownNamesPlayNothing) {
    for (const wchar_t* name : {L"", L"missing"}) {
        std::uint32_t handle = 7;
        m_Player.PlayAtWithHandle(handle, name, V(200, 0));
        EXPECT_EQ(handle, 0u);
        handle = 7;
        m_Player.PlayWithHandle(handle, name);
        EXPECT_EQ(handle, 0u);
        m_Player.Play(name);
        m_Player.PlayAt(name, V(0, 0));
    }
    EXPECT_TRUE(m_Device->calls.empty());
    // The sound's own balance without a point.
    ASSERT_TRUE(m_Audio->SetBalance(L"ding", 0.25f, 0, 0));
    std::uint32_t handle = 0;
    m_Player.PlayWithHandle(handle, L"ding");
    EXPECT_FLOAT_EQ(m_Audio->GetBalance(handle), 0.25f);
}

TEST_F(SoundPlayerTest, RestartAtStopsThePreviousSoundOfTheHolder) {
    std::unique_ptr<CSoundHandle> holder;
    m_Player.RestartAt(holder, L"ding", V(100, 0));
    ASSERT_NE(holder, nullptr);
    const std::uint32_t first = holder->GetHandle();
    EXPECT_TRUE(IsPlaying(first));
    EXPECT_FLOAT_EQ(m_Audio->GetBalance(first), -1.0f);

    m_Player.RestartAt(holder, L"ding", V(300, 0));
    const std::uint32_t second = holder->GetHandle();
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsPlaying(first));
    EXPECT_TRUE(IsPlaying(second));
    EXPECT_FLOAT_EQ(m_Audio->GetBalance(second), 1.0f);

    CSoundHandle::UpdateBalance(holder.get(), V(200, 0));
    EXPECT_FLOAT_EQ(m_Audio->GetBalance(second), 0.0f);
    CSoundHandle::UpdateBalance(nullptr, V(200, 0));

    CSoundHandle::StopAndReset(holder);
    EXPECT_EQ(holder, nullptr);
    EXPECT_FALSE(IsPlaying(second));
    CSoundHandle::StopAndReset(holder);
}

}  // namespace
}  // namespace tarn

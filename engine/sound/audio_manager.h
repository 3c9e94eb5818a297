// The audio manager: sound definitions (one per sound id of the resource descriptions, each in a named
// volume group) and the playing instances started from them, identified by 32-bit handles (0 = none).
// It enforces each definition's concurrency limit and minimum time between starts, mixes an instance's
// own volume with its group's and the global volume, and runs fades, delayed stops, repeats and pauses.
// Volumes are 0..100, balance -1..1, speed a factor 0..10 of the sample rate, times milliseconds of the
// manager's timer; -2 given to a setter or to Play leaves that value unchanged. Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application_services.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_string.h"
#include "platform/audio/audio_device.h"

namespace brio::core {
class CTimer;
}

namespace brio::sound {

/// The value that leaves a setting unchanged.
constexpr float Unchanged = -2.0f;
constexpr int UnchangedInt = -2;
/// A repeat count without end.
constexpr int RepeatForever = -1;
constexpr float MaxVolume = 100.0f;
constexpr float MaxSpeed = 10.0f;
/// Sample rate assumed until a stream reports its own.
constexpr int DefaultBaseFrequency = 44100;

class CAudioManager : public core::CFrameAudioManager {
public:
    /// A timed linear change of a value, measured on a child timer of the manager's timer.
    class Fade {
    public:
        /// Inactive: it never steps.
        Fade() = default;
        /// Begins delay ms from now and applies delta over duration ms.
        Fade(core::CTimer* parent, float delta, float duration, float delay);
        Fade(const Fade& other);
        Fade& operator=(const Fade& other);
        Fade(Fade&& other) noexcept;
        Fade& operator=(Fade&& other) noexcept;
        ~Fade();

        bool IsActive() const { return m_Timer != nullptr; }
        /// The part of delta due since the previous step.
        float Step();
        /// True once a step has reached the end.
        bool IsFinished() const { return m_Timer && m_Last >= m_End && m_Applied; }
        void Pause(bool pause);

    private:
        void Release();

        core::CTimer* m_Timer = nullptr;  // owned
        float m_Start = 0.0f;
        float m_End = 0.0f;
        float m_Last = 0.0f;
        float m_Delta = 0.0f;
        bool m_Applied = false;  // a step at or after the start has run
    };

    class CSoundType;

    /// What definitions and instances share: the values a new instance copies from its definition.
    class CBaseSound {
    public:
        explicit CBaseSound(CAudioManager* manager) : m_Manager(manager) {}
        CBaseSound(const CBaseSound&) = default;
        CBaseSound& operator=(const CBaseSound&) = default;
        virtual ~CBaseSound() = default;

        /// At once when duration and delay are both 0, else as a fade.
        virtual void AddVolume(float delta, float duration, float delay);
        /// Drops the pending volume fades, then moves the volume to target.
        virtual void SetVolume(float target, float duration, float delay);
        virtual void SetPriority(int priority);
        virtual void SetRepeatCount(int repeatCount);
        virtual void SetBalance(float target, float duration, float delay);
        virtual void SetSpeed(float speed);

        /// Global, group and own volume mixed, 0..100.
        int GetEffectiveVolume() const;

        bool IsStopped() const { return m_Stopped; }
        int GetPriority() const { return m_Priority; }
        int GetRepeatCount() const { return m_RepeatCount; }
        float GetVolume() const { return m_Volume; }
        float GetBalance() const { return m_Balance; }
        float GetSpeed() const { return m_Speed; }
        const std::wstring& GetGroup() const { return m_Group.Get(); }

    protected:
        CAudioManager* m_Manager;  // back pointer
        bool m_Stopped = false;
        int m_Priority = 0;
        int m_RepeatCount = 1;
        float m_Volume = MaxVolume;
        float m_Balance = 0.0f;
        float m_Speed = 1.0f;
        int m_BaseFrequency = DefaultBaseFrequency;
        std::list<Fade> m_VolumeFades;
        Fade m_BalanceFade;
        Fade m_StopFade;
        core::CSettingsConstString m_Group;

        friend class CAudioManager;
    };

    /// A sound definition: the loaded sound and the defaults of its instances.
    class CSoundType : public CBaseSound {
    public:
        CSoundType(CAudioManager* manager, core::CTimer* parentTimer);
        CSoundType(const CSoundType&) = delete;
        CSoundType& operator=(const CSoundType&) = delete;
        ~CSoundType() override;

        /// Opens the stream (straight on the file when maxConcurrent is 1: decoded while it plays, the
        /// file open until the definition goes; else decoded whole from the file read into memory);
        /// false, with a log line, when no stream results.
        bool Load(const std::wstring& file, int maxConcurrent);
        /// A channel for a new instance: the shared stream when maxConcurrent is 1, else a new stream.
        platform::audio::AudioHandle CreateChannel();
        bool CanStart() const;
        /// Counts a started or resumed instance.
        void AddInstance();
        /// Uncounts a paused, stopped or repeating instance.
        void ReleaseInstance();

        /// Logs once why the channel's sound ended before the end of its file, when it did.
        void ReportEarlyEnd(platform::audio::AudioHandle channel);

        float GetLength() const { return m_Length; }
        int GetMaxConcurrent() const { return m_MaxConcurrent; }
        int GetPlayingCount() const { return m_PlayingCount; }

    private:
        friend class CAudioManager;
        float Now() const;

        platform::audio::AudioHandle m_Stream = 0;
        float m_Length = -1.0f;
        int m_PlayingCount = 0;
        int m_MaxConcurrent = -1;
        float m_LastStart = 0.0f;
        float m_StartDelay = -1.0f;
        bool m_Started = false;  // the start delay holds only after a first start
        std::shared_ptr<const std::vector<std::uint8_t>> m_FileData;
        int m_FileSize = 0;
        std::wstring m_File;  // for the log
        core::CTimer* m_Timer = nullptr;  // owned
    };

    /// A playing instance of a definition.
    class CSound : public CBaseSound {
    public:
        /// A copy of the definition's values, without a channel.
        CSound(CSoundType* type);
        CSound(const CSound&) = delete;
        CSound& operator=(const CSound&) = delete;
        ~CSound() override;

        void AddVolume(float delta, float duration, float delay) override;
        void SetPriority(int priority) override;
        void SetBalance(float target, float duration, float delay) override;
        void SetSpeed(float speed) override;

        /// Takes a channel when needed, applies the values that are not -2 and plays from the start.
        void Start(float balance, float volume, int priority, int repeatCount, float speed);
        /// 0 stops at once; otherwise the sound stops when fade ms have passed.
        void Stop(float fade);
        void Pause();
        void Resume();
        /// Pushes frequency, volume and pan to the channel, then handles an ended channel.
        void ApplyAttributes();
        /// One update of the fades.
        void UpdateFades();
        /// The channel no longer plays: repeat or stop.
        void OnEnded();

        CSoundType* GetType() const { return m_Type; }
        platform::audio::AudioHandle GetChannel() const { return m_Channel; }
        int GetPauseCount() const { return m_PauseCount; }
        bool IsChannelPlaying() const;

    private:
        void ReleaseChannel();

        CSoundType* m_Type;  // not owned
        platform::audio::AudioHandle m_Channel = 0;
        int m_PauseCount = 0;
    };

    /// device may be null: then the manager runs silently (no definition loads, Play returns 0).
    CAudioManager(core::CTimer* timer, std::unique_ptr<platform::audio::IAudioDevice> device);
    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;
    ~CAudioManager() override;

    /// Makes and loads a definition; false when the id exists or the sound cannot be loaded.
    bool AddSoundType(const std::wstring& id, const std::wstring& group, const std::wstring& file,
                      int maxConcurrent);
    /// Stops its instances at once and destroys the definition.
    bool RemoveSoundType(const std::wstring& id);
    /// Creates the definition of a resource description with its settings; a sound refused by
    /// AddSoundType logs "Cannot load sound '<id>'", gets no settings and gives false.
    bool LoadSoundDescription(const core::SoundDescription& sound) override;
    /// LoadSoundDescription for each, in order.
    void LoadSoundDescriptions(const std::vector<core::SoundDescription>& sounds);

    /// A new instance of the definition id; 0 when there is none or it refuses a start.
    unsigned int Play(const std::wstring& id, float balance, float volume, int priority, int repeatCount,
                      float speed);
    /// As Play, the instance in the given group (the group is not created).
    unsigned int Play(const std::wstring& id, const std::wstring& group, float balance, float volume,
                      int priority, int repeatCount, float speed);
    /// Fades the volume to 0 over fadeTime and stops then (0: at once); false for an unknown handle.
    bool Stop(unsigned int handle, float fadeTime);
    void StopAll(float fadeTime);
    bool StopType(const std::wstring& id, float fadeTime);
    /// Stops every instance of the group after time ms, without a volume fade.
    void StopGroup(const std::wstring& group, float time);
    /// Counted per instance: each pause needs one resume.
    void PauseAll(bool pause) override;
    void PauseGroup(const std::wstring& group, bool pause);
    /// True until the update that removes the stopped instance.
    bool IsSoundPlaying(unsigned int handle) const;

    bool SetVolume(unsigned int handle, float volume, float fadeTime, float delay);
    bool SetBalance(unsigned int handle, float balance, float fadeTime, float delay);
    float GetVolume(unsigned int handle) const;
    float GetBalance(unsigned int handle) const;
    float GetSpeed(unsigned int handle) const;
    int GetPriority(unsigned int handle) const;
    int GetRepeatCount(unsigned int handle) const;
    /// Milliseconds; 0 for an unknown handle.
    float GetLength(unsigned int handle) const;
    float GetPosition(unsigned int handle) const;

    // Definition settings, taken over by the instances started afterwards; false for an unknown id.
    bool SetVolume(const std::wstring& id, float volume, float fadeTime, float delay);
    bool SetBalance(const std::wstring& id, float balance, float fadeTime, float delay);
    bool SetPriority(const std::wstring& id, int priority);
    bool SetRepeatCount(const std::wstring& id, int repeatCount);
    bool SetSpeed(const std::wstring& id, float speed);
    bool SetConcurrentSoundPlayDelay(const std::wstring& id, float delay);
    float GetTypeLength(const std::wstring& id) const;
    int GetTypeRepeatCount(const std::wstring& id) const;

    void SetGlobalVolume(float volume);
    float GetGlobalVolume() const { return m_GlobalVolume; }
    /// Creates the group when needed.
    void SetGroupVolume(const std::wstring& group, float volume);
    /// 100 for a group that does not exist.
    float GetGroupVolume(const std::wstring& group) const;
    void EnsureGroup(const std::wstring& group);

    /// Removes the instances stopped before, repeats or ends the finished ones and runs the fades.
    void Update() override;

    platform::audio::IAudioDevice* GetDevice() const { return m_Device.get(); }
    core::CTimer* GetTimer() const { return m_Timer; }

private:
    CSound* FindSound(unsigned int handle) const;
    CSoundType* FindType(const std::wstring& id) const;
    void ApplyAllAttributes();

    float m_GlobalVolume = MaxVolume;
    core::CTimer* m_Timer;
    std::map<std::wstring, std::unique_ptr<CSoundType>> m_SoundTypes;
    std::map<std::uint32_t, std::unique_ptr<CSound>> m_Sounds;
    std::map<std::wstring, float> m_GroupVolumes;
    std::uint32_t m_HandleCounter = 0;
    std::unique_ptr<platform::audio::IAudioDevice> m_Device;
};

/// The manager over the SDL sound output; without a sound card it plays to no output, with one "sound"
/// warning.
std::unique_ptr<CAudioManager> CreateAudioManager(core::CTimer* timer);

/// The running application's audio manager; null without an application or without audio.
CAudioManager* GetApplicationAudioManager();

}  // namespace brio::sound

// The game's background music. Music groups (elements "setting" of Constants/music) list folders of
// the folder "music", whose "*.ogg" and "*.mp3" files belong to the group, and single files. Playing a
// group picks one of its files at random, starts it with a volume slide and, when it is about to end,
// picks the next one and fades the current one out. A single file can also loop on its own without
// slides. Every music file is a streamed sound definition of the audio manager whose id is its path.
//
//     tarn::CMusicPlayer::Instance().Play(L"menu");   // once
//     tarn::CMusicPlayer::Instance().Update();        // every frame
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace brio::core {
class CSettingsGroup;
class CTimeManager;
}  // namespace brio::core

namespace brio::sound {
class CAudioManager;
}

namespace tarn {

class CMusicPlayer {
public:
    /// The game's player: made on first use, kept for the run.
    static CMusicPlayer& Instance();
    /// A player of its own (the level editor and the tests); the game uses Instance.
    CMusicPlayer() = default;

    /// The manager to play through; null (the default) means the application's. Without one the
    /// player starts nothing.
    void SetAudioManager(brio::sound::CAudioManager* manager) { m_AudioManager = manager; }
    /// The clock the picks are seeded from; null (the default) means the application's.
    void SetTimeManager(brio::core::CTimeManager* time) { m_TimeManager = time; }

    /// Starts or continues the group with slides; a group without a playable file stops the music.
    void Play(const std::wstring& group);
    /// Plays one file at the start slide's end volume, repeating without end; nothing when that file
    /// was started last and has a sound.
    void PlayWithoutSlide(const std::wstring& path);
    /// Ends the music at once and removes the definition of the file started last; the current group
    /// stays, so the next Update starts it again.
    void StopWithoutSlide();
    /// The per-frame step: restarts the group when its sound ended, prepares the next file and fades
    /// the current one out once no more than the stop time is left of it.
    void Update();
    /// Drops the volume to level_end_volume at once and back to 100 after delay ms; false when no
    /// music sound is playing.
    bool DuckForLevelEnd(float delay);

    /// The group's candidate paths in pick order, before the rule against a third play in a row:
    /// for each folder its "*.ogg" files and then its "*.mp3" files, each sorted by name.
    std::vector<std::wstring> GetGroupFiles(const std::wstring& group) const;

    /// Empty when none or when a single file plays.
    const std::wstring& GetGroup() const { return m_CurrentGroup; }
    /// The music sound's handle; 0 when none.
    std::uint32_t GetHandle() const { return m_Handle; }
    /// Paths of the files started last, newest last; at most three.
    const std::deque<std::wstring>& GetHistory() const { return m_History; }

private:
    brio::sound::CAudioManager* GetAudioManager() const;
    const brio::core::CSettingsGroup& GetMusicSettings() const;
    std::wstring PickNextFile(const std::wstring& group) const;
    void PushHistory(const std::wstring& path);
    /// Defines the file as a streamed sound and starts it; 0 when it does not start.
    std::uint32_t Start(const std::wstring& path, float volume, int repeatCount);
    void PlayNext(const std::wstring& group);
    void FadeOut();

    std::deque<std::wstring> m_History;
    std::wstring m_CurrentGroup;
    std::uint32_t m_Handle = 0;
    std::wstring m_PendingFile;
    brio::sound::CAudioManager* m_AudioManager = nullptr;
    brio::core::CTimeManager* m_TimeManager = nullptr;
};

}  // namespace tarn

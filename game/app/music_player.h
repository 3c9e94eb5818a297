// The game's background music, in least form: the level names the music group of its background and
// the game window lowers the music for a level's end. Playback of the groups comes with the music
// player's own work; until then it keeps what it was asked.
#pragma once

#include <string>

namespace tarn {

class CMusicPlayer {
public:
    /// Made on first use, kept for the run.
    static CMusicPlayer& Instance();

    /// Starts or continues the group.
    void Play(const std::wstring& group) { m_Group = group; }
    /// Lowers the music for time milliseconds.
    void DuckForLevelEnd(float time) { m_DuckTime = time; }

    const std::wstring& GetGroup() const { return m_Group; }
    float GetDuckTime() const { return m_DuckTime; }

private:
    CMusicPlayer() = default;

    std::wstring m_Group;
    float m_DuckTime = 0;
};

}  // namespace tarn

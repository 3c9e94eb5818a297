// The game's sound player: plays the audio manager's sounds by name, balanced between the speakers by
// where in the level they happen. The level widget sets the sound rectangle; a point's x maps linearly
// onto the balance, -1 at the rectangle's left edge, 0 at its centre, 1 at its right edge.
//
//   tarn::CSoundPlayer::Instance().PlayAt(L"collision_ball_side", ball->GetPos());
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace brio::sound {
class CAudioManager;
}

namespace tarn {

/// Holds the handle of a sound that its owner stops, restarts or re-balances.
class CSoundHandle {
public:
    /// Stops the sound, frees the holder and leaves holder null; nothing for a null holder.
    static void StopAndReset(std::unique_ptr<CSoundHandle>& holder);
    /// Re-balances the sound from the point's x; nothing for a null holder.
    static void UpdateBalance(CSoundHandle* holder, const brio::misc::Vector<float>& point);

    /// 0 when none.
    std::uint32_t GetHandle() const { return m_Handle; }
    void SetHandle(std::uint32_t handle) { m_Handle = handle; }

private:
    std::uint32_t m_Handle = 0;
};

class CSoundPlayer {
public:
    /// Made on first use.
    static CSoundPlayer& Instance();

    /// The manager to play through; null (the default) means the application's.
    void SetAudioManager(brio::sound::CAudioManager* manager) { m_Manager = manager; }
    /// Null when there is none.
    brio::sound::CAudioManager* GetAudioManager() const;

    /// Left, top, width and height of the area that spans the balance.
    void SetSoundRect(const brio::misc::Rect<float>& rect) { m_SoundRect = rect; }
    const brio::misc::Rect<float>& GetSoundRect() const { return m_SoundRect; }
    /// -1 .. 1 for the point's x; 0 for a rectangle without width.
    float GetBalance(const brio::misc::Vector<float>& point) const;

    /// With the sound's own volume and balance. An empty or unknown name plays nothing.
    void Play(const std::wstring& name);
    /// As Play; handle becomes the new sound's (0 when nothing plays).
    void PlayWithHandle(std::uint32_t& handle, const std::wstring& name);
    /// Balanced from the point's x.
    void PlayAt(const std::wstring& name, const brio::misc::Vector<float>& point);
    void PlayAtWithHandle(std::uint32_t& handle, const std::wstring& name,
                          const brio::misc::Vector<float>& point);
    /// Stops the holder's sound and plays the named one balanced from x in its place, making the
    /// holder when it is null.
    void RestartAt(std::unique_ptr<CSoundHandle>& holder, const std::wstring& name,
                   const brio::misc::Vector<float>& point);

    /// Stops a sound at once; nothing for 0.
    void Stop(std::uint32_t handle);
    void SetBalance(std::uint32_t handle, float balance);

private:
    std::uint32_t Start(const std::wstring& name, float balance);

    brio::sound::CAudioManager* m_Manager = nullptr;
    brio::misc::Rect<float> m_SoundRect;
};

}  // namespace tarn

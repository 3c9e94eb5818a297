#include "game/fx/sound_player.h"

#include "engine/base/geometry.h"
#include "engine/core/application.h"
#include "engine/sound/audio_manager.h"

namespace tarn {

void CSoundHandle::StopAndReset(std::unique_ptr<CSoundHandle>& holder) {
    if (!holder) return;
    CSoundPlayer::Instance().Stop(holder->m_Handle);
    holder.reset();
}

void CSoundHandle::UpdateBalance(CSoundHandle* holder, const brio::misc::Vector<float>& point) {
    if (!holder) return;
    CSoundPlayer& player = CSoundPlayer::Instance();
    player.SetBalance(holder->m_Handle, player.GetBalance(point));
}

CSoundPlayer& CSoundPlayer::Instance() {
    static CSoundPlayer player;
    return player;
}

brio::sound::CAudioManager* CSoundPlayer::GetAudioManager() const {
    if (m_Manager) return m_Manager;
    return brio::sound::GetApplicationAudioManager();
}

float CSoundPlayer::GetBalance(const brio::misc::Vector<float>& point) const {
    if (m_SoundRect.width <= 0.0f) return 0.0f;
    const float balance = (point.x - m_SoundRect.x) / m_SoundRect.width * 2.0f - 1.0f;
    return brio::misc::Clamp(balance, -1.0f, 1.0f);
}

std::uint32_t CSoundPlayer::Start(const std::wstring& name, float balance) {
    brio::sound::CAudioManager* manager = GetAudioManager();
    if (name.empty() || !manager) return 0;
    using brio::sound::Unchanged;
    using brio::sound::UnchangedInt;
    return manager->Play(name, balance, Unchanged, UnchangedInt, UnchangedInt, Unchanged);
}

void CSoundPlayer::Play(const std::wstring& name) {
    std::uint32_t handle = 0;
    PlayWithHandle(handle, name);
}

void CSoundPlayer::PlayWithHandle(std::uint32_t& handle, const std::wstring& name) {
    handle = Start(name, brio::sound::Unchanged);
}

void CSoundPlayer::PlayAt(const std::wstring& name, const brio::misc::Vector<float>& point) {
    std::uint32_t handle = 0;
    PlayAtWithHandle(handle, name, point);
}

void CSoundPlayer::PlayAtWithHandle(std::uint32_t& handle, const std::wstring& name,
                                    const brio::misc::Vector<float>& point) {
    handle = Start(name, GetBalance(point));
}

void CSoundPlayer::RestartAt(std::unique_ptr<CSoundHandle>& holder, const std::wstring& name,
                             const brio::misc::Vector<float>& point) {
    if (holder)
        Stop(holder->GetHandle());
    else
        holder = std::make_unique<CSoundHandle>();
    std::uint32_t handle = 0;
    PlayAtWithHandle(handle, name, point);
    holder->SetHandle(handle);
}

void CSoundPlayer::Stop(std::uint32_t handle) {
    if (brio::sound::CAudioManager* manager = GetAudioManager(); manager && handle)
        manager->Stop(handle, 0.0f);
}

void CSoundPlayer::SetBalance(std::uint32_t handle, float balance) {
    if (brio::sound::CAudioManager* manager = GetAudioManager(); manager && handle)
        manager->SetBalance(handle, balance, 0.0f, 0.0f);
}

}  // namespace tarn

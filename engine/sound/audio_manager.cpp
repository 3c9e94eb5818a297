#include "engine/sound/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/base/text_conversion.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/path.h"

namespace brio::sound {

namespace {

/// NaN (a script's 0/0) becomes low.
float Clamp(float value, float low, float high) {
    if (std::isnan(value)) return low;
    return std::min(std::max(value, low), high);
}

/// Fade times that are not finite count as 0.
float FiniteTime(float time) {
    return std::isfinite(time) ? time : 0.0f;
}

/// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::wstring& path, std::vector<std::uint8_t>& data) {
    std::FILE* file = platform::OpenFile(path, "rb");
    if (!file) return false;
    data.clear();
    std::uint8_t buffer[16384];
    bool ok = true;
    for (;;) {
        const std::size_t count = std::fread(buffer, 1, sizeof(buffer), file);
        data.insert(data.end(), buffer, buffer + count);
        if (count < sizeof(buffer)) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok;
}

}  // namespace

// --- Fade ---------------------------------------------------------------------------------------

CAudioManager::Fade::Fade(core::CTimer* parent, float delta, float duration, float delay)
    : m_Timer(parent ? parent->AttachTimer(L"") : nullptr), m_Delta(delta) {
    m_Start = (m_Timer ? m_Timer->GetTime() : 0.0f) + FiniteTime(delay);
    m_End = m_Start + FiniteTime(duration);
    m_Last = m_Start;
}

CAudioManager::Fade::Fade(const Fade& other)
    : m_Timer(other.m_Timer ? other.m_Timer->Clone() : nullptr),
      m_Start(other.m_Start),
      m_End(other.m_End),
      m_Last(other.m_Last),
      m_Delta(other.m_Delta),
      m_Applied(other.m_Applied) {}

CAudioManager::Fade& CAudioManager::Fade::operator=(const Fade& other) {
    if (this != &other) *this = Fade(other);
    return *this;
}

CAudioManager::Fade::Fade(Fade&& other) noexcept
    : m_Timer(std::exchange(other.m_Timer, nullptr)),
      m_Start(other.m_Start),
      m_End(other.m_End),
      m_Last(other.m_Last),
      m_Delta(other.m_Delta),
      m_Applied(other.m_Applied) {}

CAudioManager::Fade& CAudioManager::Fade::operator=(Fade&& other) noexcept {
    if (this != &other) {
        Release();
        m_Timer = std::exchange(other.m_Timer, nullptr);
        m_Start = other.m_Start;
        m_End = other.m_End;
        m_Last = other.m_Last;
        m_Delta = other.m_Delta;
        m_Applied = other.m_Applied;
    }
    return *this;
}

CAudioManager::Fade::~Fade() {
    Release();
}

void CAudioManager::Fade::Release() {
    if (m_Timer) m_Timer->Destroy();
    m_Timer = nullptr;
}

float CAudioManager::Fade::Step() {
    if (!m_Timer) return 0.0f;
    const float now = m_Timer->GetTime();
    if (now < m_Start) {
        m_Last = now;
        return 0.0f;
    }
    float step;
    if (m_End <= m_Start) {
        // No duration: the whole change at once when the delay has passed.
        step = m_Applied ? 0.0f : m_Delta;
    } else {
        const float until = std::min(now, m_End);
        const float base = m_Last >= m_Start ? m_Last : m_Start;
        step = m_Delta * (until - base) / (m_End - m_Start);
    }
    m_Applied = true;
    m_Last = now;
    return step;
}

void CAudioManager::Fade::Pause(bool pause) {
    if (m_Timer) m_Timer->Pause(pause);
}

// --- CBaseSound ---------------------------------------------------------------------------------

void CAudioManager::CBaseSound::AddVolume(float delta, float duration, float delay) {
    if (duration == 0.0f && delay == 0.0f)
        m_Volume = Clamp(m_Volume + delta, 0.0f, MaxVolume);
    else
        m_VolumeFades.emplace_back(m_Manager->m_Timer, delta, duration, delay);
}

void CAudioManager::CBaseSound::SetVolume(float target, float duration, float delay) {
    if (target == Unchanged) return;
    m_VolumeFades.clear();
    AddVolume(Clamp(target, 0.0f, MaxVolume) - m_Volume, duration, delay);
}

void CAudioManager::CBaseSound::SetPriority(int priority) {
    if (priority != UnchangedInt) m_Priority = std::max(priority, 0);
}

void CAudioManager::CBaseSound::SetRepeatCount(int repeatCount) {
    if (repeatCount != UnchangedInt) m_RepeatCount = repeatCount < 0 ? RepeatForever : repeatCount;
}

void CAudioManager::CBaseSound::SetBalance(float target, float duration, float delay) {
    if (target == Unchanged) return;
    const float balance = Clamp(target, -1.0f, 1.0f);
    if (duration == 0.0f && delay == 0.0f)
        m_Balance = balance;
    else
        m_BalanceFade = Fade(m_Manager->m_Timer, balance - m_Balance, duration, delay);
}

void CAudioManager::CBaseSound::SetSpeed(float speed) {
    if (speed != Unchanged) m_Speed = Clamp(speed, 0.0f, MaxSpeed);
}

int CAudioManager::CBaseSound::GetEffectiveVolume() const {
    const float volume =
        m_Manager->GetGlobalVolume() / 100.0f * m_Manager->GetGroupVolume(m_Group.Get()) / 100.0f * m_Volume;
    return static_cast<int>(Clamp(volume, 0.0f, MaxVolume));
}

// --- CSoundType ---------------------------------------------------------------------------------

CAudioManager::CSoundType::CSoundType(CAudioManager* manager, core::CTimer* parentTimer)
    : CBaseSound(manager), m_Timer(parentTimer ? parentTimer->AttachTimer(L"") : nullptr) {}

CAudioManager::CSoundType::~CSoundType() {
    if (m_Stream && m_Manager->m_Device) m_Manager->m_Device->StreamFree(m_Stream);
    if (m_Timer) m_Timer->Destroy();
}

float CAudioManager::CSoundType::Now() const {
    return m_Timer ? m_Timer->GetTime() : 0.0f;
}

bool CAudioManager::CSoundType::Load(const std::wstring& file, int maxConcurrent) {
    platform::audio::IAudioDevice* device = m_Manager->m_Device.get();
    if (m_Stream || !device) return false;
    if (maxConcurrent == 1) {
        m_Stream = device->CreateStreamFromFile(file);
    } else {
        auto data = std::make_shared<std::vector<std::uint8_t>>();
        if (ReadWholeFile(file, *data)) {
            m_FileSize = static_cast<int>(data->size());
            m_FileData = std::move(data);
            m_Stream = device->CreateStreamFromMemory(m_FileData);
        }
    }
    if (!m_Stream) {
        const std::string reason = device->GetLastError();
        core::GetLog().LogString(core::Error, L"Cannot create sound from file \"" + file + L"\"");
        if (!reason.empty()) core::GetLog().LogString(core::Error, reason);
        m_FileData.reset();
        m_FileSize = 0;
        return false;
    }
    m_File = file;
    const int rate = device->GetSampleRate(m_Stream);
    if (rate > 0) m_BaseFrequency = rate;
    m_Length = static_cast<float>(device->GetLength(m_Stream) * 1000.0);
    ReportEarlyEnd(m_Stream);  // a sound decoded whole knows now
    return true;
}

void CAudioManager::CSoundType::ReportEarlyEnd(platform::audio::AudioHandle channel) {
    platform::audio::IAudioDevice* device = m_Manager->m_Device.get();
    if (!device || !channel) return;
    const std::string error = device->TakeChannelError(channel);
    if (!error.empty())
        sound::GetLog().LogString(core::Warning,
                                  L"Sound file \"" + m_File + L"\" ends early: " + misc::Utf8ToWide(error));
}

platform::audio::AudioHandle CAudioManager::CSoundType::CreateChannel() {
    if (!m_Stream || !m_Manager->m_Device) return 0;
    if (m_MaxConcurrent == 1) return m_Stream;
    return m_Manager->m_Device->CreateStreamFromMemory(m_FileData);
}

bool CAudioManager::CSoundType::CanStart() const {
    return (m_MaxConcurrent < 0 || m_PlayingCount < m_MaxConcurrent) &&
           (m_StartDelay < 0.0f || !m_Started || Now() >= m_LastStart + m_StartDelay);
}

void CAudioManager::CSoundType::AddInstance() {
    ++m_PlayingCount;
    m_LastStart = Now();
    m_Started = true;
}

void CAudioManager::CSoundType::ReleaseInstance() {
    if (m_PlayingCount > 0)
        --m_PlayingCount;
    else
        core::GetLog().LogString(core::Error, "Try stop more sound, than we have");
}

// --- CSound -------------------------------------------------------------------------------------

CAudioManager::CSound::CSound(CSoundType* type) : CBaseSound(*type), m_Type(type) {}

CAudioManager::CSound::~CSound() {
    ReleaseChannel();
}

void CAudioManager::CSound::AddVolume(float delta, float duration, float delay) {
    CBaseSound::AddVolume(delta, duration, delay);
    ApplyAttributes();
}

void CAudioManager::CSound::SetPriority(int priority) {
    CBaseSound::SetPriority(priority);
    ApplyAttributes();
}

void CAudioManager::CSound::SetBalance(float target, float duration, float delay) {
    CBaseSound::SetBalance(target, duration, delay);
    ApplyAttributes();
}

void CAudioManager::CSound::SetSpeed(float speed) {
    CBaseSound::SetSpeed(speed);
    ApplyAttributes();
}

bool CAudioManager::CSound::IsChannelPlaying() const {
    const auto* device = m_Manager->m_Device.get();
    return device && device->IsActive(m_Channel) == platform::audio::ChannelPlaying;
}

void CAudioManager::CSound::Start(float balance, float volume, int priority, int repeatCount, float speed) {
    if (!m_Channel) m_Channel = m_Type->CreateChannel();
    m_PauseCount = 1;  // no end-of-playback check while starting
    // The base frequency stays the sample rate read at loading: reading the channel's frequency here
    // would compound the speed on every repeat.
    auto* device = m_Manager->m_Device.get();
    if (balance != Unchanged) m_Balance = Clamp(balance, -1.0f, 1.0f);
    if (volume != Unchanged) m_Volume = Clamp(volume, 0.0f, MaxVolume);
    if (priority != UnchangedInt) m_Priority = std::max(priority, 0);
    if (repeatCount != UnchangedInt) m_RepeatCount = repeatCount < 0 ? RepeatForever : repeatCount;
    if (speed != Unchanged) m_Speed = Clamp(speed, 0.0f, MaxSpeed);
    m_Type->AddInstance();
    ApplyAttributes();
    if (device) device->Play(m_Channel, true);
    m_PauseCount = 0;
}

void CAudioManager::CSound::ApplyAttributes() {
    const int frequency = static_cast<int>(static_cast<float>(m_BaseFrequency) * m_Speed);
    const int pan = static_cast<int>(m_Balance * 0.5f * 200.0f);
    auto* device = m_Manager->m_Device.get();
    if (device) device->SetAttributes(m_Channel, frequency, GetEffectiveVolume(), pan);
    if (m_PauseCount == 0 && !IsChannelPlaying()) OnEnded();
}

void CAudioManager::CSound::OnEnded() {
    m_Type->ReportEarlyEnd(m_Channel);
    if (m_Stopped) {
        Stop(0.0f);
        return;
    }
    if (m_RepeatCount != RepeatForever) {
        --m_RepeatCount;
        if (m_RepeatCount <= 0) {
            Stop(0.0f);
            return;
        }
    }
    m_Type->ReleaseInstance();
    Start(Unchanged, Unchanged, UnchangedInt, UnchangedInt, Unchanged);
}

void CAudioManager::CSound::ReleaseChannel() {
    if (!m_Channel) return;
    if (auto* device = m_Manager->m_Device.get()) {
        device->Stop(m_Channel);
        if (m_Type->GetMaxConcurrent() != 1) device->StreamFree(m_Channel);
    }
    m_Channel = 0;
}

void CAudioManager::CSound::Stop(float fade) {
    if (fade == 0.0f) {
        ReleaseChannel();
        if (!m_Stopped && m_PauseCount == 0) m_Type->ReleaseInstance();
        m_Stopped = true;
        m_RepeatCount = 0;
    } else {
        m_StopFade = Fade(m_Manager->m_Timer, 0.0f, fade, 0.0f);
    }
}

void CAudioManager::CSound::Pause() {
    if (!m_Channel) return;
    // A stopped or already paused instance is no longer counted on its definition.
    if (!m_Stopped && m_PauseCount == 0) m_Type->ReleaseInstance();
    for (Fade& fade : m_VolumeFades) fade.Pause(true);
    m_BalanceFade.Pause(true);
    ++m_PauseCount;
    if (auto* device = m_Manager->m_Device.get()) device->Pause(m_Channel);
}

void CAudioManager::CSound::Resume() {
    if (!m_Channel || m_PauseCount == 0) return;
    // The last level: the instance plays again when its definition accepts one more.
    const bool last = m_PauseCount == 1;
    if (last && !m_Type->CanStart()) {
        Stop(0.0f);
        return;
    }
    for (Fade& fade : m_VolumeFades) fade.Pause(false);
    m_BalanceFade.Pause(false);
    --m_PauseCount;
    if (!last) return;
    m_Type->AddInstance();
    if (auto* device = m_Manager->m_Device.get()) device->Play(m_Channel, false);
}

void CAudioManager::CSound::UpdateFades() {
    const bool hadVolumeFades = !m_VolumeFades.empty();
    float sum = 0.0f;
    for (auto it = m_VolumeFades.begin(); it != m_VolumeFades.end();) {
        sum += it->Step();
        if (it->IsFinished())
            it = m_VolumeFades.erase(it);
        else
            ++it;
    }
    if (hadVolumeFades) CBaseSound::AddVolume(sum, 0.0f, 0.0f);
    const bool balanceRan = m_BalanceFade.IsActive();
    if (balanceRan) {
        const float step = m_BalanceFade.Step();
        const bool finished = m_BalanceFade.IsFinished();
        CBaseSound::SetBalance(m_Balance + step, 0.0f, 0.0f);
        if (finished) m_BalanceFade = Fade();
    }
    if (m_StopFade.IsActive()) {
        m_StopFade.Step();
        if (m_StopFade.IsFinished()) {
            m_StopFade = Fade();
            Stop(0.0f);
            return;
        }
    }
    if (hadVolumeFades || balanceRan) ApplyAttributes();
}

// --- CAudioManager ------------------------------------------------------------------------------

CAudioManager::CAudioManager(core::CTimer* timer, std::unique_ptr<platform::audio::IAudioDevice> device)
    : m_Timer(timer), m_Device(std::move(device)) {}

CAudioManager::~CAudioManager() {
    StopAll(0.0f);
    m_Sounds.clear();  // their channels are released already
    m_SoundTypes.clear();
    m_Device.reset();
    m_GroupVolumes.clear();
}

bool CAudioManager::AddSoundType(const std::wstring& id, const std::wstring& group, const std::wstring& file,
                                 int maxConcurrent) {
    if (m_SoundTypes.count(id)) return false;
    auto type = std::make_unique<CSoundType>(this, m_Timer);
    if (!type->Load(file, maxConcurrent)) return false;
    EnsureGroup(group);
    type->m_Group = core::CSettingsConstString(group);
    type->m_MaxConcurrent = maxConcurrent;
    m_SoundTypes.emplace(id, std::move(type));
    return true;
}

bool CAudioManager::RemoveSoundType(const std::wstring& id) {
    auto found = m_SoundTypes.find(id);
    if (found == m_SoundTypes.end()) return false;
    // Instances never outlive their definition: stopped ones go now, not at the next update.
    for (auto it = m_Sounds.begin(); it != m_Sounds.end();) {
        if (it->second->GetType() == found->second.get()) {
            it->second->Stop(0.0f);
            it = m_Sounds.erase(it);
        } else {
            ++it;
        }
    }
    m_SoundTypes.erase(found);
    return true;
}

bool CAudioManager::LoadSoundDescription(const core::SoundDescription& sound) {
    if (!AddSoundType(sound.id, sound.groupTemplate, sound.file, sound.maxConcurrentSoundPlay)) {
        core::GetLog().LogString(core::Error, L"Cannot load sound '" + sound.id + L"'");
        return false;
    }
    SetBalance(sound.id, sound.balance, 0.0f, 0.0f);
    SetVolume(sound.id, sound.volume, 0.0f, 0.0f);
    SetPriority(sound.id, sound.priority);
    SetRepeatCount(sound.id, sound.repeat);
    SetConcurrentSoundPlayDelay(sound.id, sound.concurrentSoundPlayDelay);
    SetSpeed(sound.id, sound.speed);
    return true;
}

void CAudioManager::LoadSoundDescriptions(const std::vector<core::SoundDescription>& sounds) {
    for (const auto& sound : sounds) LoadSoundDescription(sound);
}

unsigned int CAudioManager::Play(const std::wstring& id, float balance, float volume, int priority,
                                 int repeatCount, float speed) {
    CSoundType* type = FindType(id);
    if (!type || !type->CanStart()) return 0;
    const std::uint32_t handle = ++m_HandleCounter;
    CSound* sound = m_Sounds.emplace(handle, std::make_unique<CSound>(type)).first->second.get();
    sound->Start(balance, volume, priority, repeatCount, speed);
    // Started while the clock is paused: paused once per pause level of the clock and its ancestors.
    for (core::CTimer* timer = m_Timer; timer; timer = timer->GetParent())
        for (int level = 0; level < timer->GetPauseCount(); ++level) sound->Pause();
    return handle;
}

unsigned int CAudioManager::Play(const std::wstring& id, const std::wstring& group, float balance,
                                 float volume, int priority, int repeatCount, float speed) {
    CSoundType* type = FindType(id);
    if (!type) return 0;
    const core::CSettingsConstString saved = type->m_Group;
    type->m_Group = core::CSettingsConstString(group);
    const unsigned int handle = Play(id, balance, volume, priority, repeatCount, speed);
    type->m_Group = saved;
    return handle;
}

bool CAudioManager::Stop(unsigned int handle, float fadeTime) {
    CSound* sound = FindSound(handle);
    if (!sound) return false;
    sound->SetVolume(0.0f, fadeTime, 0.0f);
    sound->Stop(fadeTime);
    return true;
}

void CAudioManager::StopAll(float fadeTime) {
    for (auto& entry : m_Sounds) {
        entry.second->SetVolume(0.0f, fadeTime, 0.0f);
        entry.second->Stop(fadeTime);
    }
}

bool CAudioManager::StopType(const std::wstring& id, float fadeTime) {
    CSoundType* type = FindType(id);
    if (!type) return false;
    for (auto& entry : m_Sounds) {
        if (entry.second->GetType() != type) continue;
        entry.second->SetVolume(0.0f, fadeTime, 0.0f);
        entry.second->Stop(fadeTime);
    }
    return true;
}

void CAudioManager::StopGroup(const std::wstring& group, float time) {
    for (auto& entry : m_Sounds)
        if (entry.second->GetGroup() == group) entry.second->Stop(time);
}

void CAudioManager::PauseAll(bool pause) {
    for (auto& entry : m_Sounds) {
        if (pause)
            entry.second->Pause();
        else
            entry.second->Resume();
    }
}

void CAudioManager::PauseGroup(const std::wstring& group, bool pause) {
    for (auto& entry : m_Sounds) {
        CSound& sound = *entry.second;
        if (sound.GetGroup() != group) continue;
        if (pause && sound.GetPauseCount() == 0)
            sound.Pause();
        else if (!pause && sound.GetPauseCount() > 0)
            sound.Resume();
    }
}

bool CAudioManager::IsSoundPlaying(unsigned int handle) const {
    return m_Sounds.count(handle) != 0;
}

bool CAudioManager::SetVolume(unsigned int handle, float volume, float fadeTime, float delay) {
    CSound* sound = FindSound(handle);
    if (!sound) return false;
    sound->SetVolume(volume, fadeTime, delay);
    return true;
}

bool CAudioManager::SetBalance(unsigned int handle, float balance, float fadeTime, float delay) {
    CSound* sound = FindSound(handle);
    if (!sound) return false;
    sound->SetBalance(balance, fadeTime, delay);
    return true;
}

float CAudioManager::GetVolume(unsigned int handle) const {
    const CSound* sound = FindSound(handle);
    return sound ? sound->GetVolume() : 0.0f;
}

float CAudioManager::GetBalance(unsigned int handle) const {
    const CSound* sound = FindSound(handle);
    return sound ? sound->GetBalance() : 0.0f;
}

float CAudioManager::GetSpeed(unsigned int handle) const {
    const CSound* sound = FindSound(handle);
    return sound ? sound->GetSpeed() : 0.0f;
}

int CAudioManager::GetPriority(unsigned int handle) const {
    const CSound* sound = FindSound(handle);
    return sound ? sound->GetPriority() : 0;
}

int CAudioManager::GetRepeatCount(unsigned int handle) const {
    const CSound* sound = FindSound(handle);
    return sound ? sound->GetRepeatCount() : 0;
}

float CAudioManager::GetLength(unsigned int handle) const {
    const CSound* sound = FindSound(handle);
    return sound ? sound->GetType()->GetLength() : 0.0f;
}

float CAudioManager::GetPosition(unsigned int handle) const {
    const CSound* sound = FindSound(handle);
    if (!sound || !m_Device) return 0.0f;
    return static_cast<float>(m_Device->GetPosition(sound->GetChannel()) * 1000.0);
}

bool CAudioManager::SetVolume(const std::wstring& id, float volume, float fadeTime, float delay) {
    CSoundType* type = FindType(id);
    if (!type) return false;
    type->SetVolume(volume, fadeTime, delay);
    return true;
}

bool CAudioManager::SetBalance(const std::wstring& id, float balance, float fadeTime, float delay) {
    CSoundType* type = FindType(id);
    if (!type) return false;
    type->SetBalance(balance, fadeTime, delay);
    return true;
}

bool CAudioManager::SetPriority(const std::wstring& id, int priority) {
    CSoundType* type = FindType(id);
    if (!type) return false;
    type->SetPriority(priority);
    return true;
}

bool CAudioManager::SetRepeatCount(const std::wstring& id, int repeatCount) {
    CSoundType* type = FindType(id);
    if (!type) return false;
    type->SetRepeatCount(repeatCount);
    return true;
}

bool CAudioManager::SetSpeed(const std::wstring& id, float speed) {
    CSoundType* type = FindType(id);
    if (!type) return false;
    type->SetSpeed(speed);
    return true;
}

bool CAudioManager::SetConcurrentSoundPlayDelay(const std::wstring& id, float delay) {
    CSoundType* type = FindType(id);
    if (!type) return false;
    if (delay != Unchanged) type->m_StartDelay = delay;
    return true;
}

float CAudioManager::GetTypeLength(const std::wstring& id) const {
    const CSoundType* type = FindType(id);
    return type ? type->GetLength() : 0.0f;
}

int CAudioManager::GetTypeRepeatCount(const std::wstring& id) const {
    const CSoundType* type = FindType(id);
    return type ? type->GetRepeatCount() : 0;
}

void CAudioManager::SetGlobalVolume(float volume) {
    m_GlobalVolume = Clamp(volume, 0.0f, MaxVolume);
    ApplyAllAttributes();
}

void CAudioManager::SetGroupVolume(const std::wstring& group, float volume) {
    m_GroupVolumes[group] = Clamp(volume, 0.0f, MaxVolume);
    ApplyAllAttributes();
}

float CAudioManager::GetGroupVolume(const std::wstring& group) const {
    auto found = m_GroupVolumes.find(group);
    return found == m_GroupVolumes.end() ? MaxVolume : found->second;
}

void CAudioManager::EnsureGroup(const std::wstring& group) {
    m_GroupVolumes.emplace(group, MaxVolume);
}

void CAudioManager::Update() {
    for (auto it = m_Sounds.begin(); it != m_Sounds.end();) {
        CSound& sound = *it->second;
        if (sound.IsStopped()) {
            it = m_Sounds.erase(it);  // the destructor releases the channel
            continue;
        }
        if (sound.GetPauseCount() == 0 && !sound.IsChannelPlaying()) sound.OnEnded();
        sound.UpdateFades();
        ++it;
    }
}

CAudioManager::CSound* CAudioManager::FindSound(unsigned int handle) const {
    auto found = m_Sounds.find(handle);
    return found == m_Sounds.end() ? nullptr : found->second.get();
}

CAudioManager::CSoundType* CAudioManager::FindType(const std::wstring& id) const {
    auto found = m_SoundTypes.find(id);
    return found == m_SoundTypes.end() ? nullptr : found->second.get();
}

void CAudioManager::ApplyAllAttributes() {
    for (auto& entry : m_Sounds) entry.second->ApplyAttributes();
}

std::unique_ptr<CAudioManager> CreateAudioManager(core::CTimer* timer) {
    std::string reason;
    auto device = platform::audio::CreateSdlAudioDevice(&reason);
    if (!device)
        sound::GetLog().LogString(core::Warning, "No sound output (" + reason + "): sounds are silent");
    else if (!reason.empty())
        sound::GetLog().LogString(core::Warning, "No sound card (" + reason + "): sounds play without output");
    return std::make_unique<CAudioManager>(timer, std::move(device));
}

CAudioManager* GetApplicationAudioManager() {
    core::CApplication* app = core::GetApplication();
    return app ? dynamic_cast<CAudioManager*>(app->GetAudioManager()) : nullptr;
}

}  // namespace brio::sound

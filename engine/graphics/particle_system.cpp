#include "engine/graphics/particle_system.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <limits>

#include "engine/base/geometry.h"
#include "engine/base/number_text.h"
#include "engine/core/log.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/animated_texture.h"
#include "engine/base/color.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/texture.h"

namespace brio::graphics {

namespace {

using misc::Vector;

// Shared by every emitter; main thread only.
float g_EmissionFactor = 1.0f;
std::uint32_t g_RandomState = 7;
float g_EmittedParticles = 0.0f;
float g_LiveParticles = 0.0f;
float g_MaxEmittedParticles = 0.0f;
float g_MaxLiveParticles = 0.0f;
ParticleTextureLookup g_TextureLookup;

/// 1/32767 as a float.
constexpr float RandomScale = 3.0518509e-05f;
/// Sizes at or below this do not scale gravity or wind inversely.
constexpr float MinInverseSize = 0.00001f;
constexpr float PositionTolerance = 0.0001f;

/// One draw of the shared generator, 0..1.
float Random() {
    g_RandomState *= 16807u;
    return static_cast<float>((g_RandomState >> 16) & 0x7FFF) * RandomScale;
}

int Trunc(float v) {
    return misc::TruncateToInt(v);
}

/// Reads a number that must be the whole text (an empty or absent value reads as 0). False, with a
/// log line, for anything else.
bool ParseFloat(const core::CSettingsGroup& group, const std::wstring& key, float& out) {
    const std::wstring& text = group.GetValue(key);
    if (text.empty()) {
        out = 0.0f;
        return true;
    }
    if (!misc::ParseWholeNumber(text, out)) {
        GetLog().LogFormat(core::Error, L"Bad number in particle description id=%ls: %ls=\"%ls\"",
                           group.GetValue(L"id").c_str(), key.c_str(), text.c_str());
        return false;
    }
    return true;
}

/// Brings the values of one key into [-MaxParticleValue, MaxParticleValue], with one log line when
/// any was beyond.
void ClampValues(const core::CSettingsGroup& group, const std::wstring& key, float* values, int count) {
    bool clamped = false;
    for (int i = 0; i < count; ++i) {
        const float v = misc::Clamp(values[i], -MaxParticleValue, MaxParticleValue);
        clamped = clamped || v != values[i];
        values[i] = v;
    }
    if (clamped)
        GetLog().LogFormat(core::Warning,
                           L"Particle description id=%ls: %ls=\"%ls\" is out of range; clamped to %g",
                           group.GetValue(L"id").c_str(), key.c_str(), group.GetValue(key).c_str(),
                           static_cast<double>(MaxParticleValue));
}

/// As ParseFloat for a decimal integer in [low, high].
bool ParseInteger(const core::CSettingsGroup& group, const std::wstring& key, long long low, long long high,
                  long long& out) {
    const std::wstring& text = group.GetValue(key);
    if (text.empty()) {
        out = 0;
        return true;
    }
    wchar_t* end = nullptr;
    errno = 0;
    const long long value = std::wcstoll(text.c_str(), &end, 10);
    if (std::iswspace(text[0]) || end != text.c_str() + text.size() || errno == ERANGE || value < low ||
        value > high) {
        GetLog().LogFormat(core::Error, L"Bad number in particle description id=%ls: %ls=\"%ls\"",
                           group.GetValue(L"id").c_str(), key.c_str(), text.c_str());
        return false;
    }
    out = value;
    return true;
}

/// "%f %f ..." into count numbers that start at 0, clamped; only when the attribute exists.
bool ScanFloats(const core::CSettingsGroup& group, const std::wstring& key, float* out, int count) {
    if (!group.IsValue(key)) return false;
    std::fill(out, out + count, 0.0f);
    misc::ScanFloats(group.GetValue(key).c_str(), out, count);
    ClampValues(group, key, out, count);
    return true;
}

/// A float key of the description; bounded keys are clamped.
bool ReadFloat(const core::CSettingsGroup& group, const std::wstring& key, bool optional, bool bounded,
               float& out) {
    if (optional && !group.IsValue(key)) return true;
    if (!ParseFloat(group, key, out)) return false;
    if (bounded) ClampValues(group, key, &out, 1);
    return true;
}

/// Per-millisecond rates of the changes over the first and the second half of a life; a particle
/// without a life gets none (its first step ends it).
void HalfLifeRates(float firstChange, float secondChange, float half, float& first, float& second) {
    if (half > 0.0f) {
        first = firstChange / half;
        second = secondChange / half;
        // A life so short that the rate overflows ends at its first step; a rate of zero keeps a
        // zero-length step from turning it into nan.
        if (!std::isfinite(first)) first = 0.0f;
        if (!std::isfinite(second)) second = 0.0f;
    } else {
        first = 0.0f;
        second = 0.0f;
    }
}

}  // namespace

void SetParticleTextureLookup(ParticleTextureLookup lookup) {
    g_TextureLookup = std::move(lookup);
}

namespace {

const CAnimatedTexture* FindTexture(const std::wstring& id) {
    if (g_TextureLookup) return g_TextureLookup(id);
    core::CResourceManager* manager = core::CResourceManager::GetCurrent();
    return manager ? manager->GetTexture(id) : nullptr;
}

}  // namespace

// ---- timer ownership ----

CParticleSystem::OwnedTimer::OwnedTimer(const OwnedTimer& other)
    : m_Timer(other.m_Timer ? other.m_Timer->Clone() : nullptr) {}

CParticleSystem::OwnedTimer& CParticleSystem::OwnedTimer::operator=(const OwnedTimer& other) {
    if (this != &other) Reset(other.m_Timer ? other.m_Timer->Clone() : nullptr);
    return *this;
}

CParticleSystem::OwnedTimer::~OwnedTimer() {
    if (m_Timer) m_Timer->Destroy();
}

void CParticleSystem::OwnedTimer::Reset(core::CTimer* timer) {
    if (timer == m_Timer) return;
    if (m_Timer) m_Timer->Destroy();
    m_Timer = timer;
}

// ---- emitter ----

CParticleSystem::CParticleSystem(core::CTimer* timer) : m_Timer(timer) {}

CParticleSystem::ValueSet CParticleSystem::GetColorSet(int channel) const {
    ValueSet set;
    if (channel < 0 || channel > 3) return set;
    set.start = m_ColorStart[channel];
    set.mid = m_ColorMid[channel];
    set.end = m_ColorEnd[channel];
    set.var = m_ColorVar[channel];
    set.baseVar = m_ColorBaseVar[channel];
    return set;
}

float CParticleSystem::GetTime() const {
    return m_Timer.Get() ? m_Timer.Get()->GetTime() : 0.0f;
}

void CParticleSystem::ResizePool(std::int32_t capacity) {
    m_Particles.resize(static_cast<std::size_t>(std::max(capacity, 0)));
    if (m_Count > m_Particles.size()) m_Count = static_cast<std::uint32_t>(m_Particles.size());
}

bool CParticleSystem::Load(const core::CSettingsGroup& d) {
    float v[5];
    if (ScanFloats(d, L"pos", v, 2)) m_Pos = Vector<float>(v[0], v[1]);
    m_PrevPosKnown = false;
    if (ScanFloats(d, L"emiter_size", v, 2)) m_EmitterSize = Vector<float>(v[0], v[1]);
    float angle = 0.0f;
    if (!ReadFloat(d, L"emiter_angle", false, true, angle)) return false;
    SetDirection(angle);

    // Times and the emission rate are not bounded: they scale counts, never positions.
    const struct {
        const wchar_t* key;
        float* target;
        bool optional;
        bool bounded;
    } floats[] = {
        {L"emission", &m_Emission, true, false},
        {L"direction", &m_Direction, true, true},
        {L"wind_direction", &m_WindDirection, true, true},
        {L"spread", &m_Spread, false, true},
        {L"angle_shift", &m_AngleShift, false, true},
        {L"start_speed_min", &m_StartSpeedMin, false, true},
        {L"start_speed_max", &m_StartSpeedMax, false, true},
        {L"life_time_min", &m_LifeTimeMin, false, false},
        {L"life_time_max", &m_LifeTimeMax, false, false},
        {L"grav_min", &m_GravMin, false, true},
        {L"grav_max", &m_GravMax, false, true},
        {L"wind_min", &m_WindMin, false, true},
        {L"wind_max", &m_WindMax, false, true},
        {L"rad_acc_min", &m_RadAccMin, false, true},
        {L"rad_acc_max", &m_RadAccMax, false, true},
        {L"tang_acc_min", &m_TangAccMin, false, true},
        {L"tang_acc_max", &m_TangAccMax, false, true},
        {L"system_life_time", &m_SystemLifeTime, false, false},
    };
    for (const auto& f : floats)
        if (!ReadFloat(d, f.key, f.optional, f.bounded, *f.target)) return false;

    if (ScanFloats(d, L"size", v, 5)) m_SizeSet = ValueSet{v[0], v[1], v[2], v[3], v[4]};
    if (ScanFloats(d, L"spin", v, 5)) m_SpinSet = ValueSet{v[0], v[1], v[2], v[3], v[4]};

    const struct {
        const wchar_t* key;
        float* target;
        float scale;
    } colors[] = {
        {L"base_var_color", m_ColorBaseVar, 1.0f}, {L"var_color", m_ColorVar, 1.0f / 255.0f},
        {L"end_color", m_ColorEnd, 1.0f},          {L"mid_color", m_ColorMid, 1.0f},
        {L"start_color", m_ColorStart, 1.0f},
    };
    for (const auto& c : colors) {
        const Color color = StringToColor(d.GetValue(c.key));
        c.target[ChannelRed] = static_cast<float>(color.r) * c.scale;
        c.target[ChannelGreen] = static_cast<float>(color.g) * c.scale;
        c.target[ChannelAlpha] = static_cast<float>(color.a) * c.scale;
        c.target[ChannelBlue] = static_cast<float>(color.b) * c.scale;
    }

    const std::wstring& texId = d.GetValue(L"tex_id");
    if (!SetTexture(texId))
        GetLog().LogFormat(core::Error, L"Error setting texture tex_id=%ls", texId.c_str());

    long long number = 0;
    if (!ParseInteger(d, L"flags", std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::uint32_t>::max(), number))
        return false;
    m_Flags = static_cast<std::uint32_t>(number);
    long long maxLive = 0;
    if (!ParseInteger(d, L"max_life_particles", std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max(), maxLive))
        return false;
    m_Id = core::CSettingsConstString(d.GetValue(L"id"));

    float factor = 1.0f;
    if (!(m_Flags & ParticleFlagBurst)) {
        const float t =
            (m_Flags & ParticleFlagEndless) ? m_LifeTimeMax : std::min(m_SystemLifeTime, m_LifeTimeMax);
        factor = 1.5f * t / 1000.0f;
    }
    const int n = Trunc(m_Emission * factor);
    std::int32_t capacity = n;
    if (maxLive < n) {
        capacity = static_cast<std::int32_t>(maxLive);
        factor = -1.0f;
    }
    if (capacity > MaxParticleCapacity) {
        GetLog().LogFormat(core::Warning, L"Particle description id=%ls asks for %d particles; using %d",
                           m_Id.Get().c_str(), static_cast<int>(capacity),
                           static_cast<int>(MaxParticleCapacity));
        capacity = MaxParticleCapacity;
    }
    m_CapacityFactor = factor;
    m_Capacity = std::max(capacity, 0);
    ResizePool(m_Capacity);
    return true;
}

bool CParticleSystem::SetTexture(const std::wstring& name) {
    const CAnimatedTexture* texture = FindTexture(name);
    if (!texture) return false;
    m_Texture = texture;
    if (const CTexture* frame = texture->GetTexture(0.0f)) m_FrameRect = misc::Rect<float>(frame->GetRect());
    m_TexId = core::CSettingsConstString(name);
    return true;
}

void CParticleSystem::SetEmission(float rate) {
    if (!(rate > 0.0f)) {
        m_Emission = 0.0f;
        return;
    }
    if (m_CapacityFactor > 0.0f) {
        const int n = std::min(Trunc(rate * m_CapacityFactor), MaxParticleCapacity);
        if (n > m_Capacity) {
            m_Capacity = n;
            ResizePool(n);
        }
    } else if (m_Particles.size() < static_cast<std::size_t>(std::max(m_Capacity, 0))) {
        ResizePool(m_Capacity);
    }
    m_Emission = rate;
}

void CParticleSystem::SetSize(float start, float mid, float end, float var, float baseVar) {
    m_SizeSet = ValueSet{std::max(start, 0.0f), std::max(mid, 0.0f), std::max(end, 0.0f), std::max(var, 0.0f),
                         baseVar};
}

void CParticleSystem::SetEmitterSize(float width, float height) {
    m_EmitterSize = Vector<float>(width, height);
}

void CParticleSystem::SetParticleScale(float x, float y) {
    m_ParticleScale = Vector<float>(x, y);
}

void CParticleSystem::UpdateEmitterRotation() {
    const float b = m_EmitterAngle - m_MovementAngle - m_AngleShift;
    m_EmitterCos = std::cos(b);
    m_EmitterSin = std::sin(b);
}

void CParticleSystem::SetDirection(float angle) {
    m_EmitterAngle = angle;
    UpdateEmitterRotation();
}

void CParticleSystem::SetPos(const Vector<float>& pos) {
    SetPos(pos.x, pos.y);
}

void CParticleSystem::SetPos(float x, float y) {
    const float dx = x - m_Pos.x;
    const float dy = y - m_Pos.y;
    for (std::uint32_t i = 0; i < m_Count; ++i) {
        m_Particles[i].origin.x += dx;
        m_Particles[i].origin.y += dy;
    }
    if ((m_Flags & ParticleFlagFollowMovement) &&
        (std::fabs(dx) > PositionTolerance || std::fabs(dy) > PositionTolerance)) {
        Vector<float> n(dx, dy);
        misc::FastNormalize(n);
        const float c =
            misc::Clamp(misc::GetAngleCos(Vector<float>(n.x, -n.y), Vector<float>(0.0f, -1.0f)), -1.0f, 1.0f);
        m_MovementAngle = std::acos(c);
        if (n.x > 0.0f) m_MovementAngle = -m_MovementAngle;
    } else {
        m_MovementAngle = 0.0f;
    }
    UpdateEmitterRotation();
    if (m_PrevPosKnown) {
        m_PrevPos = m_Pos;
    } else {
        m_PrevPos = Vector<float>(x, y);
        m_PrevPosKnown = true;
    }
    m_Pos = Vector<float>(x, y);
}

void CParticleSystem::Restart() {
    if (m_Timer.Get()) m_Timer.Get()->SetTime(0.0f);
    m_Elapsed = 0.0f;
    m_BurstPending = true;
    m_Count = 0;
}

void CParticleSystem::SetTimer(core::CTimer* timer) {
    m_Timer.Reset(timer);
}

bool CParticleSystem::IsFinished() const {
    const bool done =
        (m_Flags & ParticleFlagBurst) || (!(m_Flags & ParticleFlagEndless) && m_SystemLifeTime < m_Elapsed);
    return done && m_Count == 0;
}

void CParticleSystem::Update() {
    const float delta = m_Timer.Get() ? m_Timer.Get()->GetFrameDelta() : 0.0f;
    UpdateParticles(delta);
    EmitParticles(delta);
}

void CParticleSystem::AdvanceTime(float total, float step) {
    if (!(total > 0.0f) || !(step > 0.0f)) return;
    core::CTimer* timer = m_Timer.Get();
    const float t0 = timer ? timer->GetTime() : 0.0f;
    float done = 0.0f;
    while (total > done + step) {
        const float next = done + step;
        if (!(next > done)) break;  // the step is lost in the float's precision
        done = next;
        if (timer) timer->SetTime(t0 + done);
        UpdateParticles(step);
        EmitParticles(step);
    }
    if (timer) timer->SetTime(t0 + total);
    UpdateParticles(total - done);
    EmitParticles(total - done);
}

void CParticleSystem::UpdateParticles(float delta) {
    const float s = delta / 1000.0f;
    const bool wind = (m_Flags & ParticleFlagWind) != 0;
    const bool windBySize = (m_Flags & ParticleFlagWindBySize) != 0;
    const bool windInverse = windBySize && (m_Flags & ParticleFlagWindInverse);
    const bool gravBySize = (m_Flags & ParticleFlagGravityBySize) != 0;
    const bool gravInverse = gravBySize && (m_Flags & ParticleFlagGravityInverse);
    std::uint32_t i = 0;
    while (i < m_Count) {
        Particle& p = m_Particles[i];
        p.age += delta;
        if (p.age > p.lifeTime) {
            --m_Count;
            if (i != m_Count) p = m_Particles[m_Count];
            continue;
        }
        const int half = p.age < p.lifeTime / 2.0f ? 0 : 1;
        p.rotation += delta * p.spinRate[half];
        p.size += delta * p.sizeRate[half];
        if (std::fabs(p.matrixAngle - p.rotation) > m_MatrixTolerance) {
            p.matrix = misc::MatrixRotation(p.rotation);
            p.matrixAngle = p.rotation;
        }
        for (int c = 0; c < 4; ++c) p.color[c] += delta * p.colorRate[half][c];

        Vector<float> n = p.pos - p.origin;
        misc::FastNormalize(n);
        Vector<float> a(p.radialAcc * n.x - p.tangentialAcc * n.y, p.radialAcc * n.y + p.tangentialAcc * n.x);
        if (wind) {
            if (windInverse) {
                if (p.size > MinInverseSize) a += m_WindVector * p.wind / p.size;
            } else if (windBySize) {
                a += m_WindVector * (p.wind * p.size);
            } else {
                a += m_WindVector * p.wind;
            }
        }
        p.velocity += a * s;
        if (gravInverse) {
            if (p.size > MinInverseSize) p.velocity.y += p.gravity * s / p.size;
        } else if (gravBySize) {
            p.velocity.y += p.gravity * p.size * s;
        } else {
            p.velocity.y += p.gravity * s;
        }
        p.pos += p.velocity * s;
        ++i;
    }
    m_Elapsed += delta;
}

void CParticleSystem::EmitParticles(float delta) {
    if (!(m_Flags & ParticleFlagFollowMovement)) {
        m_MovementAngle = 0.0f;
        UpdateEmitterRotation();
    }
    const float e = m_Emission * g_EmissionFactor;
    int n = 0;
    if (m_Flags & ParticleFlagBurst) {
        if (m_BurstPending) {
            n = Trunc(e);
            m_BurstPending = false;
        }
    } else if ((m_Flags & ParticleFlagEndless) || m_Elapsed < m_SystemLifeTime) {
        m_EmissionAccumulator += delta;
        if (!(e > 0.0f) || (m_Flags & ParticleFlagStopped)) {
            m_EmissionAccumulator = 0.0f;
        } else {
            const float period = 1000.0f / e;
            n = Trunc(m_EmissionAccumulator / period);
            m_EmissionAccumulator -= period * static_cast<float>(n);
        }
    }

    const float totalTime = m_Texture ? m_Texture->GetTotalTime() : 0.0f;
    const float phase0 = totalTime > 0.001f ? totalTime - std::fmod(GetTime(), totalTime) : 0.0f;

    g_EmittedParticles += static_cast<float>(n);
    g_LiveParticles += static_cast<float>(m_Count);

    for (int k = 0; k < n; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(n);
        const float age = f * delta;
        if (age > m_LifeTimeMax) {
            if (delta >= 0.0f) break;  // ages only grow with k
            continue;
        }
        if (m_Count >= static_cast<std::uint32_t>(std::max(m_Capacity, 0)) || m_Count >= m_Particles.size())
            break;
        EmitParticle(f, age, phase0, totalTime);
    }
}

void CParticleSystem::EmitParticle(float f, float age, float phase0, float totalTime) {
    Particle& p = m_Particles[m_Count++];
    p.age = age;

    const float ry = Random();
    const float rx = Random();
    const float ox = rx * m_EmitterSize.x - m_EmitterSize.x / 2.0f;
    const float oy = ry * m_EmitterSize.y - m_EmitterSize.y / 2.0f;
    const float length = std::sqrt(ox * ox + oy * oy);
    Vector<float> u(ox, oy);
    misc::FastNormalize(u);
    const Vector<float> offset(length * (u.x * m_EmitterCos + u.y * m_EmitterSin),
                               length * (u.y * m_EmitterCos - u.x * m_EmitterSin));
    Vector<float> base = m_Pos;
    if (m_PrevPosKnown) base = m_Pos + (m_PrevPos - m_Pos) * f;
    p.pos = base + offset;
    p.origin = p.pos;

    p.radialAcc = m_RadAccMin + (m_RadAccMax - m_RadAccMin) * Random();
    p.gravity = m_GravMin + (m_GravMax - m_GravMin) * Random();
    p.wind = (m_Flags & ParticleFlagWind) ? m_WindMin + (m_WindMax - m_WindMin) * Random() : 0.0f;
    p.tangentialAcc = m_TangAccMin + (m_TangAccMax - m_TangAccMin) * Random();

    const float angle = m_Direction + m_MovementAngle + m_AngleShift - m_Spread / 2.0f + m_Spread * Random();
    const float speed = m_StartSpeedMin + (m_StartSpeedMax - m_StartSpeedMin) * Random();
    p.velocity = Vector<float>(std::sin(angle) * speed, -std::cos(angle) * speed);

    p.lifeTime = m_LifeTimeMin + (m_LifeTimeMax - m_LifeTimeMin) * Random();
    const float half = p.lifeTime / 2.0f;

    float offsets[4];
    for (int c : {ChannelAlpha, ChannelRed, ChannelGreen, ChannelBlue})
        offsets[c] = static_cast<float>(Trunc(Random() * m_ColorBaseVar[c]));
    for (int c : {ChannelAlpha, ChannelRed, ChannelBlue, ChannelGreen}) {
        p.color[c] =
            m_ColorStart[c] + (m_ColorMid[c] - m_ColorStart[c]) * m_ColorVar[c] * Random() + offsets[c];
        HalfLifeRates(m_ColorMid[c] + offsets[c] - p.color[c], m_ColorEnd[c] - m_ColorMid[c], half,
                      p.colorRate[0][c], p.colorRate[1][c]);
    }

    p.scaleX = m_ParticleScale.x;
    p.scaleY = m_ParticleScale.y;

    const float sizeOffset = Random() * m_SizeSet.baseVar;
    p.size = m_SizeSet.start + (m_SizeSet.mid - m_SizeSet.start) * m_SizeSet.var * Random() + sizeOffset;
    HalfLifeRates(m_SizeSet.mid + sizeOffset - p.size, m_SizeSet.end - m_SizeSet.mid, half, p.sizeRate[0],
                  p.sizeRate[1]);

    const float spinOffset = Random() * m_SpinSet.baseVar;
    float sign = 1.0f;
    if ((m_Flags & ParticleFlagRandomSpinSign) && Random() > 0.5f) sign = -1.0f;
    const float turn = m_MovementAngle + m_AngleShift;
    const float a0 = m_SpinSet.start + turn;
    p.rotation = a0 + (m_SpinSet.mid - m_SpinSet.start) * m_SpinSet.var * Random() + spinOffset;
    HalfLifeRates(sign * (m_SpinSet.mid + turn + spinOffset - p.rotation),
                  sign * (m_SpinSet.end - m_SpinSet.mid), half, p.spinRate[0], p.spinRate[1]);

    p.matrix = misc::MatrixRotation(p.rotation);
    p.matrixAngle = p.rotation;
    p.phase = (m_Flags & ParticleFlagRandomPhase) ? Random() * totalTime : phase0;
}

void CParticleSystem::Draw(CRenderer& renderer) {
    const float now = GetTime();
    renderer.PushState();
    CRendererStateGuard guard(&renderer);
    renderer.SetBlendMode((m_Flags & ParticleFlagAdditive) ? CRenderer::BlendAdditive
                                                           : CRenderer::BlendNormal);

    if (m_Texture) {
        for (std::uint32_t i = m_Count; i-- > 0;) {
            const Particle& p = m_Particles[i];
            if (!(p.size >= 0.0f)) continue;
            const float w = m_FrameRect.width * p.scaleX * p.size;
            const float h = m_FrameRect.height * p.scaleY * p.size;
            const misc::Rect<float> dest(p.pos.x - w / 2.0f, p.pos.y - h / 2.0f, w, h);
            Color color(Trunc(p.color[ChannelRed]), Trunc(p.color[ChannelGreen]), Trunc(p.color[ChannelBlue]),
                        Trunc(p.color[ChannelAlpha]));
            color.Clamp();
            const misc::Matrix<float> m = misc::MatrixTranslation(-p.pos.x, -p.pos.y) * p.matrix *
                                          misc::MatrixTranslation(p.pos.x, p.pos.y);
            renderer.PushState();
            CRendererStateGuard particleGuard(&renderer);
            renderer.ApplyMatrix(m);
            renderer.RenderTexture(m_Texture->GetTexture(p.phase + now), dest, misc::Rect<int>(), color);
        }
    }

    if (m_Flags & ParticleFlagShowEmitter) {
        renderer.PushState();
        CRendererStateGuard emitterGuard(&renderer);
        renderer.ApplyMatrix(misc::MatrixRotation(-m_EmitterAngle, m_Pos.x, m_Pos.y));
        const float hw = m_EmitterSize.x / 2.0f;
        const float hh = m_EmitterSize.y / 2.0f;
        const Vector<float> corners[4] = {
            Vector<float>(m_Pos.x - hw, m_Pos.y - hh), Vector<float>(m_Pos.x + hw, m_Pos.y - hh),
            Vector<float>(m_Pos.x + hw, m_Pos.y + hh), Vector<float>(m_Pos.x - hw, m_Pos.y + hh)};
        const Color white(255, 255, 255, 255);
        for (int c = 0; c < 4; ++c) renderer.RenderLine(corners[c], corners[(c + 1) % 4], white);
    }
}

// ---- shared state ----

void SetParticleEmissionFactor(float k) {
    g_EmissionFactor = std::isnan(k) ? 0.0f : misc::Clamp(k, 0.0f, 1.0f);
}

float GetParticleEmissionFactor() {
    return g_EmissionFactor;
}

bool LoadParticles(core::CSettings& settings, bool flag) {
    return settings.LoadXmlFiles(settings, L"properties\\particle.xml", L"properties\\particles\\*.xml",
                                 L"Particles", L"Particles", flag);
}

std::uint32_t GetParticleRandomState() {
    return g_RandomState;
}

void SetParticleRandomState(std::uint32_t state) {
    g_RandomState = state;
}

float GetEmittedParticles() {
    return g_EmittedParticles;
}

float GetLiveParticles() {
    return g_LiveParticles;
}

float GetMaxEmittedParticles() {
    return g_MaxEmittedParticles;
}

float GetMaxLiveParticles() {
    return g_MaxLiveParticles;
}

void UpdateParticleStatistics() {
    g_MaxEmittedParticles = std::max(g_MaxEmittedParticles, g_EmittedParticles);
    g_MaxLiveParticles = std::max(g_MaxLiveParticles, g_LiveParticles);
    g_EmittedParticles = 0.0f;
    g_LiveParticles = 0.0f;
}

void ResetParticleStatistics() {
    g_MaxEmittedParticles = 0.0f;
    g_MaxLiveParticles = 0.0f;
}

}  // namespace brio::graphics

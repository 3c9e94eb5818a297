// Particle emitters: one emitter with a fixed pool of particles, described by an element of the
// settings group "Particles", driven by its own engine timer, stepped once per frame (Update) and drawn
// as textured, tinted, rotated quads. Times are milliseconds, speeds units per second, accelerations
// units per second squared, angles radians (0 points up, positive turns clockwise on screen).
// All emitters share one random generator, one emission factor and the statistics. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/settings_string.h"
#include "engine/base/matrix.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace brio::core {
class CTimer;
class CSettings;
class CSettingsGroup;
}  // namespace brio::core

namespace brio::graphics {

class CAnimatedTexture;
class CRenderer;

// Emitter flags (the description's `flags`).
constexpr std::uint32_t ParticleFlagAdditive = 0x200;
constexpr std::uint32_t ParticleFlagEndless = 0x800;
constexpr std::uint32_t ParticleFlagBurst = 0x1000;
constexpr std::uint32_t ParticleFlagFollowMovement = 0x2000;
constexpr std::uint32_t ParticleFlagRandomPhase = 0x4000;
constexpr std::uint32_t ParticleFlagStopped = 0x8000;
constexpr std::uint32_t ParticleFlagShowEmitter = 0x10000;
constexpr std::uint32_t ParticleFlagRandomSpinSign = 0x20000;
constexpr std::uint32_t ParticleFlagGravityBySize = 0x40000;
constexpr std::uint32_t ParticleFlagGravityInverse = 0x80000;
constexpr std::uint32_t ParticleFlagWind = 0x100000;
constexpr std::uint32_t ParticleFlagWindBySize = 0x200000;
constexpr std::uint32_t ParticleFlagWindInverse = 0x400000;

/// Largest pool an emitter makes; larger demands are cut to it (a description asking for more is logged).
constexpr std::int32_t MaxParticleCapacity = 65536;
/// Largest magnitude Load accepts for a position, size, speed, acceleration, angle or spin value;
/// larger ones are clamped with a log line, so that no particle position leaves the float range.
constexpr float MaxParticleValue = 1.0e7f;

/// Finds a texture resource by id; null when there is none. The texture must outlive the emitters
/// that draw it.
using ParticleTextureLookup = std::function<const CAnimatedTexture*(const std::wstring& id)>;

/// Replaces the lookup every emitter's SetTexture uses; an empty one restores the default, the current
/// resource manager (core::CResourceManager::GetCurrent).
void SetParticleTextureLookup(ParticleTextureLookup lookup);

class CParticleSystem {
public:
    /// One particle: 43 floats.
    struct Particle {
        float rotation;
        /// Rows (cos r, sin r, 0), (-sin r, cos r, 0), (0, 0, 1) of the matrix angle.
        misc::Matrix<float> matrix;
        float matrixAngle;
        /// Radians per millisecond, first and second half of the life.
        float spinRate[2];
        float size;
        float sizeRate[2];
        float gravity;
        float wind;
        float radialAcc;
        float tangentialAcc;
        float lifeTime;
        float age;
        /// Red, green, alpha, blue on the 0..255 scale (ChannelRed ... ChannelBlue).
        float color[4];
        /// Per millisecond: [0] first half, [1] second half; channels as color.
        float colorRate[2][4];
        misc::Vector<float> pos;
        misc::Vector<float> velocity;
        /// Birth position, moved with the emitter: centre of the radial and tangential accelerations.
        misc::Vector<float> origin;
        /// Added to the timer's time to pick the texture frame.
        float phase;
        float scaleX;
        float scaleY;
    };

    /// Index of each channel in the emitter's and the particles' colour data.
    static constexpr int ChannelRed = 0;
    static constexpr int ChannelGreen = 1;
    static constexpr int ChannelAlpha = 2;
    static constexpr int ChannelBlue = 3;

    /// Start, mid and end values, the share of (mid - start) drawn at random, and a random extra.
    struct ValueSet {
        float start = 0.0f;
        float mid = 0.0f;
        float end = 0.0f;
        float var = 0.0f;
        float baseVar = 0.0f;
    };

    /// Takes ownership of the timer (may be null: the emitter then stands still).
    explicit CParticleSystem(core::CTimer* timer);
    /// The copy runs on its own clone of the source's timer.
    CParticleSystem(const CParticleSystem& other) = default;
    CParticleSystem& operator=(const CParticleSystem& other) = default;
    /// Destroys the timer.
    ~CParticleSystem() = default;

    /// Reads a particle description. False (logged on "graphics") when a number is malformed: the keys
    /// before it are applied, the pool is left as it was.
    bool Load(const core::CSettingsGroup& description);
    /// False, nothing changed, when the lookup knows no texture of that name.
    bool SetTexture(const std::wstring& name);

    /// One frame step with the timer's frame delta.
    void Update();
    /// Runs the emitter ahead by total milliseconds in steps of step; the timer ends total later.
    void AdvanceTime(float total, float step);
    void Draw(CRenderer& renderer);

    /// Moves the emitter; live particles keep their places but their origins follow.
    void SetPos(const misc::Vector<float>& pos);
    void SetPos(float x, float y);
    /// The emitter angle: turns the emitter area.
    void SetDirection(float angle);
    /// Particles per second (before the global emission factor); may grow the pool.
    void SetEmission(float rate);
    /// Negative start, mid, end and var become 0.
    void SetSize(float start, float mid, float end, float var, float baseVar);
    void SetEmitterSize(float width, float height);
    /// Applies to particles born afterwards.
    void SetParticleScale(float x, float y);
    /// Launch speed range of the particles born afterwards.
    void SetStartSpeed(float min, float max) {
        m_StartSpeedMin = min;
        m_StartSpeedMax = max;
    }

    /// A new run: time, elapsed time and live particles back to 0, a burst pending.
    void Restart();
    void TriggerBurst() { m_BurstPending = true; }
    /// Destroys the current timer and takes ownership of the new one.
    void SetTimer(core::CTimer* timer);
    /// True when the emitter will emit no more and has no live particles.
    bool IsFinished() const;
    std::uint32_t GetParticleCount() const { return m_Count; }

    const misc::Vector<float>& GetPos() const { return m_Pos; }
    float GetEmission() const { return m_Emission; }
    const misc::Vector<float>& GetEmitterSize() const { return m_EmitterSize; }
    float GetEmitterAngle() const { return m_EmitterAngle; }
    float GetAngleShift() const { return m_AngleShift; }
    /// Added to the launch and spin angles and subtracted from the emitter area's angle.
    void SetAngleShift(float shift) { m_AngleShift = shift; }
    std::uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(std::uint32_t flags) { m_Flags = flags; }
    /// The next SetPos starts a new trail instead of spreading particles back to the old position.
    void ForgetPreviousPos() { m_PrevPosKnown = false; }
    /// Maximum number of live particles.
    std::int32_t GetCapacity() const { return m_Capacity; }
    /// The pool; the first GetParticleCount() records are the live particles.
    const std::vector<Particle>& GetParticles() const { return m_Particles; }
    core::CTimer* GetTimer() const { return m_Timer.Get(); }
    const std::wstring& GetId() const { return m_Id.Get(); }
    const std::wstring& GetTextureId() const { return m_TexId.Get(); }
    /// Not owned; null when none.
    const CAnimatedTexture* GetTexture() const { return m_Texture; }
    const misc::Rect<float>& GetFrameRect() const { return m_FrameRect; }
    float GetSystemLifeTime() const { return m_SystemLifeTime; }
    const ValueSet& GetSizeSet() const { return m_SizeSet; }
    const ValueSet& GetSpinSet() const { return m_SpinSet; }
    /// Colour set channel c (ChannelRed ...): start, mid, end and base_var 0..255, var 0..1.
    ValueSet GetColorSet(int channel) const;

private:
    /// The owned timer: a copy clones it, assignment and destruction destroy the old one.
    class OwnedTimer {
    public:
        explicit OwnedTimer(core::CTimer* timer) : m_Timer(timer) {}
        OwnedTimer(const OwnedTimer& other);
        OwnedTimer& operator=(const OwnedTimer& other);
        ~OwnedTimer();
        core::CTimer* Get() const { return m_Timer; }
        void Reset(core::CTimer* timer);

    private:
        core::CTimer* m_Timer;
    };

    void UpdateParticles(float delta);
    void EmitParticles(float delta);
    void EmitParticle(float fraction, float age, float phase0, float totalTime);
    void UpdateEmitterRotation();
    void ResizePool(std::int32_t capacity);
    float GetTime() const;

    std::vector<Particle> m_Particles;
    std::uint32_t m_Count = 0;
    OwnedTimer m_Timer;
    misc::Rect<float> m_FrameRect;
    const CAnimatedTexture* m_Texture = nullptr;
    misc::Vector<float> m_Pos;
    float m_Direction = 0.0f;
    float m_Spread = 0.0f;
    float m_StartSpeedMax = 0.0f;
    float m_StartSpeedMin = 0.0f;
    float m_RadAccMax = 0.0f;
    float m_RadAccMin = 0.0f;
    float m_TangAccMax = 0.0f;
    float m_TangAccMin = 0.0f;
    float m_GravMax = 0.0f;
    float m_GravMin = 0.0f;
    float m_WindMax = 0.0f;
    float m_WindMin = 0.0f;
    float m_LifeTimeMax = 0.0f;
    float m_LifeTimeMin = 0.0f;
    std::int32_t m_Capacity = 0;
    float m_Emission = 0.0f;
    /// Milliseconds not yet turned into particles.
    float m_EmissionAccumulator = 0.0f;
    float m_MatrixTolerance = 0.0001f;
    float m_SystemLifeTime = 0.0f;
    /// Milliseconds run since the last restart.
    float m_Elapsed = 0.0f;
    std::uint32_t m_Flags = 0;
    /// Indexed by channel: red, green, alpha, blue.
    float m_ColorStart[4] = {255.0f, 255.0f, 255.0f, 255.0f};
    float m_ColorMid[4] = {255.0f, 255.0f, 255.0f, 255.0f};
    float m_ColorEnd[4] = {255.0f, 255.0f, 255.0f, 255.0f};
    float m_ColorVar[4] = {};
    float m_ColorBaseVar[4] = {};
    ValueSet m_SizeSet;
    ValueSet m_SpinSet;
    misc::Vector<float> m_EmitterSize;
    float m_EmitterAngle = 0.0f;
    /// Cosine and sine of (emitter angle - movement angle - angle_shift).
    float m_EmitterCos = 1.0f;
    float m_EmitterSin = 0.0f;
    core::CSettingsConstString m_TexId;
    core::CSettingsConstString m_Id;
    float m_MovementAngle = 0.0f;
    bool m_BurstPending = true;
    misc::Vector<float> m_PrevPos;
    bool m_PrevPosKnown = false;
    /// Particles of capacity per unit of emission; -1 when the capacity is fixed.
    float m_CapacityFactor = -1.0f;
    misc::Vector<float> m_WindVector{1.0f, 0.0f};
    /// Read from the description and kept; the wind always blows along m_WindVector.
    float m_WindDirection = 0.0f;
    float m_AngleShift = 0.0f;
    misc::Vector<float> m_ParticleScale{1.0f, 1.0f};
};

static_assert(sizeof(CParticleSystem::Particle) == 43 * sizeof(float), "a particle is 43 floats");

/// Multiplies every emitter's emission rate; clamped to 0..1.
void SetParticleEmissionFactor(float k);
float GetParticleEmissionFactor();

/// Merges "properties\particle.xml" and "properties\particles\*.xml" into the group "Particles" of the
/// settings tree (flag chooses which of the two is tried first, as CSettings::LoadXmlFiles).
bool LoadParticles(core::CSettings& settings, bool flag);

/// The shared generator's state (7 at start-up; the game never reseeds it, tests may).
std::uint32_t GetParticleRandomState();
void SetParticleRandomState(std::uint32_t state);

// Statistics over every emitter, for the level's debug text.
/// Particles the emitters decided to emit since the last UpdateParticleStatistics.
float GetEmittedParticles();
/// Sum of the live counts every emission step found since the last UpdateParticleStatistics.
float GetLiveParticles();
float GetMaxEmittedParticles();
float GetMaxLiveParticles();
/// Raises the peaks to the accumulators, then sets the accumulators to 0.
void UpdateParticleStatistics();
/// Sets the peaks to 0.
void ResetParticleStatistics();

}  // namespace brio::graphics

#include "game/effects/effect_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/anim/animated_object.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_timers.h"
#include "game/common/timer_names.h"
#include "game/effects/effects_factory.h"

namespace tarn {

namespace {

/// A new anonymous timer under parent, or under the root of the game's timer tree.
brio::core::CTimer* NewTimerUnder(brio::core::CTimer* parent) {
    if (!parent) {
        brio::core::CTimeManager* manager = brio::graphics::CImage::GetTimeManager();
        parent = manager ? manager->GetRoot() : brio::misc::anim::GetAnimationRootTimer();
    }
    return parent->AttachTimer(std::wstring());
}

}  // namespace

// ---- plain ----

CBaseEffectRenderer::~CBaseEffectRenderer() = default;

EffectDataPtr CBaseEffectRenderer::GetEffectData() const {
    return new CBaseEffectData;
}

// ---- image ----

CImageEffectRenderer::CImageEffectRenderer(const boost::intrusive_ptr<CImageEffectData>& data)
    : m_Data(data) {}

void CImageEffectRenderer::PreDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) {
    if (!m_Data->GetPreDraw()) DrawImage(renderer, state);
}

void CImageEffectRenderer::PostDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) {
    if (m_Data->GetPreDraw()) DrawImage(renderer, state);
}

void CImageEffectRenderer::DrawImage(brio::graphics::CRenderer& renderer, const BrickDrawState& state) const {
    const brio::graphics::CImage& image = m_Data->GetImage().GetImage();
    const brio::misc::Vector<int> texture = image.GetTextureSize();
    renderer.PushState();
    const brio::graphics::CRendererStateGuard pop(&renderer);
    BrickDrawState placed = state;
    placed.size = {texture.x * state.scale.x, texture.y * state.scale.y};
    placed.position = {state.position.x - placed.size.x / 2, state.position.y - placed.size.y / 2};
    placed.Apply(renderer);
    image.Draw(&renderer);
}

// ---- particle ----

CParticleEffectRenderer::CParticleEffectRenderer(const boost::intrusive_ptr<CParticleEffectData>& data,
                                                 brio::core::CTimer* parent)
    : m_Data(data) {
    const std::wstring& id = m_Data->GetParticleId();
    const brio::core::CSettingsGroup* entry = id.empty() ? nullptr : FindEffectEntry(id);
    if (!entry) return;
    m_System.Load(*entry);
    m_System.AttachTimers(parent);
}

bool CParticleEffectRenderer::Update(BrickDrawState&) {
    return m_System.Update();
}

void CParticleEffectRenderer::PreDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) {
    if (!m_Data->GetPreDraw()) DrawSystem(renderer, state);
}

void CParticleEffectRenderer::PostDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) {
    if (m_Data->GetPreDraw()) DrawSystem(renderer, state);
}

void CParticleEffectRenderer::DrawSystem(brio::graphics::CRenderer& renderer, const BrickDrawState& state) {
    renderer.PushState();
    const brio::graphics::CRendererStateGuard pop(&renderer);
    BrickDrawState placed = state;
    placed.size = {0.0f, 0.0f};
    if (!m_Data->GetRelative()) placed.rotation = brio::misc::MatrixIdentity();
    placed.Apply(renderer);
    m_System.Draw(renderer);
}

// ---- phasing ----

CPhasingEffectRenderer::CPhasingEffectRenderer(const boost::intrusive_ptr<CPhasingEffectData>& data,
                                               brio::core::CTimer* parent)
    : m_Timer(NewTimerUnder(parent)), m_Data(data) {}

CPhasingEffectRenderer::~CPhasingEffectRenderer() {
    m_Timer->Destroy();
}

bool CPhasingEffectRenderer::Update(BrickDrawState& state) {
    const float period = m_Data->GetPeriod();
    const float change = m_Data->GetAlphaChangeTime();
    const int faded = m_Data->GetAlpha();
    const float t = m_Timer->GetTime();
    // A period below one millisecond counts as one, so the whole-period count never divides by 0.
    const std::int64_t wholePeriod = std::max<std::int64_t>(1, static_cast<std::int64_t>(period));
    if (!(period > 0.0f) || t < period - change) {
        state.color.a = m_Alpha;
    } else if (t >= period) {
        const std::int64_t whole = static_cast<std::int64_t>(t);
        if ((whole / wholePeriod) % 2 == 1) m_Phased = !m_Phased;
        m_Alpha = m_Phased ? faded : 255;
        state.color.a = m_Alpha;
        m_Timer->SetTime(static_cast<float>(whole % wholePeriod));
    } else {
        const float f = (period - t) / change;
        const float alpha = m_Phased ? 255 - (255 - faded) * f : (255 - faded) * f + faded;
        m_Alpha = std::clamp(static_cast<int>(alpha), 0, 255);
        state.color.a = m_Alpha;
    }
    return false;
}

// ---- float ----

CFloatEffectRenderer::CFloatEffectRenderer(const boost::intrusive_ptr<CFloatEffectData>& data,
                                           brio::core::CTimer* parent)
    : m_Timer(NewTimerUnder(parent)), m_Data(data) {}

CFloatEffectRenderer::~CFloatEffectRenderer() {
    m_Timer->Destroy();
}

void CFloatEffectRenderer::PreDraw(brio::graphics::CRenderer& renderer, const BrickDrawState&) {
    ApplyOffset(renderer);
}

void CFloatEffectRenderer::PreDrawShadow(brio::graphics::CRenderer& renderer) {
    ApplyOffset(renderer);
}

void ApplyFloatOffset(brio::graphics::CRenderer& renderer, float time, int period, float amplitude, bool clockwise) {
    if (period <= 0) return;
    std::int64_t n = static_cast<std::int64_t>(time) % period;
    if (!clockwise) n = -n;
    const float angle = static_cast<float>(n) / static_cast<float>(period) * 3.1415f * 2;
    renderer.ApplyMatrix(
        brio::misc::MatrixTranslation(std::cos(angle) * amplitude, std::sin(angle) * amplitude));
}

void CFloatEffectRenderer::ApplyOffset(brio::graphics::CRenderer& renderer) const {
    ApplyFloatOffset(renderer, m_Timer->GetTime(), m_Data->GetPeriod(), m_Data->GetAmplitude(), m_Data->GetClockwise());
}

// ---- destruction ----

CDestructionEffectRenderer::CDestructionEffectRenderer(
    const boost::intrusive_ptr<CDestructionEffectData>& data)
    : m_Data(data) {
    if (const auto& particles = m_Data->GetParticleData())
        m_Inner = dynamic_cast<CParticleEffectRenderer*>(particles->CreateRenderer().get());
}

bool CDestructionEffectRenderer::Update(BrickDrawState& state) {
    return m_Inner ? m_Inner->Update(state) : false;
}

void CDestructionEffectRenderer::PreDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) {
    if (m_Inner) m_Inner->PreDraw(renderer, state);
}

void CDestructionEffectRenderer::PostDraw(brio::graphics::CRenderer& renderer, const BrickDrawState& state) {
    if (m_Inner) m_Inner->PostDraw(renderer, state);
}

// ---- the renderer each kind of effect data makes ----

EffectRendererPtr CBaseEffectData::CreateRenderer() {
    return new CBaseEffectRenderer;
}

EffectRendererPtr CImageEffectData::CreateRenderer() {
    return new CImageEffectRenderer(this);
}

EffectRendererPtr CParticleEffectData::CreateRenderer() {
    return new CParticleEffectRenderer(this, nullptr);
}

EffectRendererPtr CPhasingEffectData::CreateRenderer() {
    return new CPhasingEffectRenderer(this, FindGameTimer(BonusMainTimerId));
}

EffectRendererPtr CFloatEffectData::CreateRenderer() {
    return new CFloatEffectRenderer(this, FindGameTimer(VisualEffectsTimerId));
}

EffectRendererPtr CDestructionEffectData::CreateRenderer() {
    return new CDestructionEffectRenderer(this);
}

}  // namespace tarn

#include "game/effects/ball_split_effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tracked_object.h"
#include "engine/core/settings_group.h"
#include "game/common/game_utils.h"
#include "game/common/xml_value_reader.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/fx/composite_particle_system.h"
#include "game/world/ball.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"

namespace tarn {

namespace {

constexpr const wchar_t* SplitParticlesId = L"BallSplitEffect";

// Read once per run (again while still unset).
int g_BallLimit = 0;
const brio::core::CSettingsGroup* g_SplitParticles = nullptr;
brio::misc::CWeakRef g_SplitParticlesAlive;  // a reloaded settings file frees the old entry

const brio::core::CSettingsGroup* SplitParticles() {
    if (!g_SplitParticles || !g_SplitParticlesAlive) {
        g_SplitParticles = FindEffectEntry(SplitParticlesId);
        g_SplitParticlesAlive = g_SplitParticles ? brio::misc::CWeakRef(*g_SplitParticles) : brio::misc::CWeakRef();
    }
    return g_SplitParticles;
}

bool Contains(const CLevel::Balls& balls, const CBall* ball) {
    return std::any_of(balls.begin(), balls.end(), [ball](const CLevel::BallPtr& b) { return b.get() == ball; });
}

}  // namespace

// ---- the level's split ----

CLevelBallSplitEffect::CLevelBallSplitEffect(const std::wstring& name) : CEffect(name) {}

bool CLevelBallSplitEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"new_balls_num", m_NewBalls);
    ReadEffectNumber(group, L"new_direction_step_angle", m_StepAngle);
    ReadXmlBool(group, L"apply_to_all_bals", m_ApplyToAll);
    return CEffect::Load(group);
}

bool CLevelBallSplitEffect::OnAttach() {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (!level) return false;
    auto give = [this](const CLevel::BallPtr& ball, bool multiply) {
        ball->AddEffect(new CBallSplitEffect(m_NewBalls, m_StepAngle, multiply));
    };
    if (m_ApplyToAll) {
        // Copies: a split never changes the lists while attaching, but the walk should not depend on it.
        const std::vector<CLevel::BallPtr> balls(level->GetBalls().begin(), level->GetBalls().end());
        const std::vector<CLevel::BallPtr> hidden(level->GetInvisibleBalls().begin(), level->GetInvisibleBalls().end());
        for (const CLevel::BallPtr& ball : balls) give(ball, true);
        for (const CLevel::BallPtr& ball : hidden) give(ball, true);
    } else if (!level->GetBalls().empty()) {
        give(level->GetBalls().front(), false);
    } else if (!level->GetInvisibleBalls().empty()) {
        give(level->GetInvisibleBalls().front(), false);
    }
    SetFinished();
    return true;
}

// ---- the ball's split ----

CBallSplitEffect::CBallSplitEffect(int newBalls, float stepAngle, bool multiply, const std::wstring& name)
    : CEffect(name), m_NewBalls(newBalls), m_StepAngle(stepAngle), m_Multiply(multiply) {
    if (g_BallLimit == 0) GetConstantsSettings().GetChild(L"ball").GetChild(L"max_balls").ReadValue(L"value", g_BallLimit);
}

void CBallSplitEffect::ForgetSettings() {
    g_BallLimit = 0;
    g_SplitParticles = nullptr;
}

bool CBallSplitEffect::OnAttach() {
    SplitParticles();
    m_Ball = dynamic_cast<CBall*>(GetOwner());
    m_Level = m_Ball ? m_Ball->GetLevel() : nullptr;
    if (!m_Level) return false;
    if (auto* running = dynamic_cast<CBallSplitEffect*>(m_Ball->FindEffect(Name))) {
        if (m_Multiply)
            running->m_NewBalls = (m_NewBalls + 1) * (running->m_NewBalls + 1);
        else
            running->m_NewBalls += m_NewBalls;
        SetFinished();
    }
    return true;
}

void CBallSplitEffect::Update() {
    if (Contains(m_Level->GetInvisibleBalls(), m_Ball)) return;
    Split();
    SetFinished();
}

void CBallSplitEffect::Split() {
    const brio::misc::Vector<float> d = m_Ball->GetDirection();
    const int present = m_Level->EnumBalls() + m_Level->EnumInvisibleBalls();
    int n = m_NewBalls;
    if (present + n > g_BallLimit) n = g_BallLimit - present;
    // A ball limit already reached (or 0) leaves nothing to add.
    if (n <= 0) return;

    if (const brio::core::CSettingsGroup* particles = SplitParticles()) {
        boost::intrusive_ptr<CCompositeParticleSystem> system(new CCompositeParticleSystem);
        system->Load(*particles);
        system->AttachTimers(FindGameTimer(VisualEffectsTimerId));
        system->SetPosition(m_Ball->GetPos());
        system->SetRenderLayer(ParticleLayer);
        m_Level->AddParticleSystem(system);
    }
    const float step = 360.0f / static_cast<float>(n + 1);
    const CLevel::BallPtr keep(m_Ball);  // the ball and this effect stay alive while the level grows
    for (int i = 1; i <= n; ++i) {
        const CLevel::BallPtr clone = m_Ball->Clone();
        const float a = static_cast<float>(i) * step / 360.0f * 6.283f;
        clone->SetDirection(std::cos(a) * d.x - std::sin(a) * d.y, std::sin(a) * d.x + std::cos(a) * d.y);
        m_Level->AddBall(clone);
    }
}

}  // namespace tarn

#include "game/effects/weapons/lighting_draw.h"

#include <cmath>

#include "engine/base/geometry.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/effects/effects_factory.h"
#include "game/world/ball.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"
#include "game/world/world_random.h"

namespace tarn {

using brio::misc::Vector;

namespace {

constexpr int CandidateDraws = 100;

struct CentralEmitter {
    float width = 0;
    float emissionPer100 = 0;
};

/// Read once, and again while the width is below 0.1.
const CentralEmitter& SharedCentralEmitter() {
    static CentralEmitter shared;
    if (shared.width < 0.1f) {
        const brio::core::CSettingsGroup& lighting = GetConstantsSettings().GetChild(L"lighting");
        lighting.ReadValue(L"central_emiter_width", shared.width);
        lighting.ReadValue(L"central_emiter_hundred_pix_emission", shared.emissionPer100);
    }
    return shared;
}

float Length(const Vector<float>& v) { return std::sqrt(v.ModSqr()); }

}  // namespace

CLightingDraw::CLightingDraw(const Vector<float>& start, const Vector<float>& end)
    : m_Timer(AttachChildOf(BonusMainTimerId)), m_Image(std::wstring(L"game_bonuses_lighting")), m_Start(start), m_End(end) {
    if (m_Timer) m_Timer->Pause(true);
    m_Image.Init();
    BuildBolts();
    for (const wchar_t* id : {L"lighting_start_effect", L"lighting_end_effect", L"lighting_path_effect"}) {
        boost::intrusive_ptr<CCompositeParticleSystem> system(new CCompositeParticleSystem());
        LoadParticlesFromEntry(*system, id, BonusMainTimerId);
        m_Particles.push_back(system);
    }
    PlaceParticles();
    if (m_Timer) {
        m_Timer->SetTime(0);
        m_Timer->SetK(1);
        m_Timer->Pause(false);
    }
}

CLightingDraw::~CLightingDraw() {
    if (m_Timer) m_Timer->Destroy();
}

void CLightingDraw::PlaceParticles() {
    const Vector<float> d = m_End - m_Start;
    const float length = Length(d);
    const CentralEmitter& central = SharedCentralEmitter();
    m_Particles[0]->SetPosition(m_Start);
    m_Particles[1]->SetPosition(m_End);
    CCompositeParticleSystem& path = *m_Particles[2];
    path.SetEmitterSize(length, central.width);
    path.SetEmission(length / 100 * central.emissionPer100);
    path.SetPosition((m_Start + m_End) * 0.5f);
    path.SetDirection(brio::misc::GetAngle(d, {1, 0}));
}

void CLightingDraw::SetEnds(const Vector<float>& start, const Vector<float>& end) {
    m_Start = start;
    m_End = end;
    BuildBolts();
    PlaceParticles();
}

void CLightingDraw::BuildBolts() {
    m_Bolts.clear();
    const Vector<float> d = m_End - m_Start;
    const float length = Length(d);
    const float w = m_Image.GetRect().width;
    const float animation = m_Image.GetTexture() ? m_Image.GetTexture()->GetTotalTime() : 0.0f;
    for (int b = 0; b < 2; ++b) {
        Bolt bolt;
        // Without a picture there is nothing to lay along the line.
        for (float p = 0; w > 0 && p < length;) {
            float k = 0;
            if (m_MaxPiece * w > length - p) {
                k = (length - p) / w;
            } else {
                for (int i = 0; i < CandidateDraws; ++i) {
                    const float m = m_MinPiece + DrawUnit() * (m_MaxPiece - m_MinPiece);
                    if (m_MinPiece * w < length - (w * m + p)) {
                        k = m;
                        break;
                    }
                }
                if (k == 0) k = (length - p) / w;  // no candidate fits: one piece to the end
            }
            p += k * w;
            bolt.push_back({DrawUnit() * animation, k});
        }
        m_Bolts.push_back(std::move(bolt));
    }
    m_Rotation = length > 0 ? brio::misc::Matrix<float>(d.x / length, d.y / length, 0, -d.y / length, d.x / length, 0,
                                                         0, 0, 1)
                            : brio::misc::MatrixIdentity();
}

void CLightingDraw::UpdateParticles() {
    for (const auto& system : m_Particles) system->Update();
}

void CLightingDraw::ReleaseParticles(CLevel* level, int layer) const {
    if (!level) return;
    for (const auto& system : m_Particles) LeaveParticlesInLevel(*level, *system, layer, true);
}

void CLightingDraw::Draw(brio::graphics::CRenderer& renderer) {
    const float h = m_Image.GetRect().height;
    const float base = m_Timer ? m_Timer->GetTime() : 0.0f;
    const brio::misc::Matrix<float> line =
        brio::misc::MatrixTranslation(0, -h / 2) * m_Rotation * brio::misc::MatrixTranslation(m_Start.x, m_Start.y);
    for (const Bolt& bolt : m_Bolts) {
        float along = 0;
        for (const Piece& piece : bolt) {
            if (m_Image.GetTimer()) m_Image.SetTime(base + piece.frameOffset);
            m_Image.DrawTransformed(&renderer, m_Image.GetRect(),
                                    brio::misc::MatrixScale(piece.lengthFactor, 1) *
                                        brio::misc::MatrixTranslation(along, 0) * line);
            along += SourceSpan * piece.lengthFactor;
        }
    }
    for (const auto& system : m_Particles) system->Draw(renderer);
}

}  // namespace tarn

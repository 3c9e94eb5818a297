#include "game/world/level_object.h"

#include "game/player/game_options.h"
#include "game/world/level.h"
#include "game/world/point_light.h"
#include "game/world/trigger_object.h"

namespace tarn {

const TypeId CLevelObject::ClassTypeId{"CLevelObject", ReportRole::None};
const TypeId CTriggerObject::ClassTypeId{"CTriggerObject", ReportRole::Trigger};

CLevelObject::CLevelObject(CLevel* level) : m_Level(level) {}

void CLevelObject::CastShadow(brio::graphics::CRenderer& renderer, brio::graphics::CImage& image,
                              const brio::misc::Matrix<float>& placement) {
    if (m_Level) m_Level->GetDirectionalLight().DrawShadow(renderer, image, placement);
}

void CLevelObject::ApplyLights(brio::graphics::CRenderer& renderer, brio::graphics::CImage& image,
                               const brio::misc::Matrix<float>& placement, float coefficient) {
    if (!m_Level || !CGameOptions::Instance().GetLight()) return;
    brio::graphics::Color sum(0, 0, 0, 0);
    m_Level->GetDirectionalLight().Apply(renderer, image, placement, coefficient, &sum);
    for (const CLevel::LightPtr& light : m_Level->GetLights()) light->Apply(renderer, image, placement, coefficient, &sum);
}

CTriggerObject::CTriggerObject() : CLevelObject(nullptr), m_Body(this) {
    m_RenderLayer = RenderLayer;
    m_Body.RaiseFlag(physics::FlagTrigger);
}

}  // namespace tarn

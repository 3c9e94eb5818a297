#include "game/world/level_object.h"

#include <algorithm>

#include "game/player/game_options.h"
#include "game/world/level.h"
#include "game/world/point_light.h"
#include "game/world/trigger_object.h"

namespace tarn {

const TypeId CLevelObject::ClassTypeId{"CLevelObject", ReportRole::None};
const TypeId CTriggerObject::ClassTypeId{"CTriggerObject", ReportRole::Trigger};

CLevelObject::CLevelObject(CLevel* level) : m_Level(level) {}

CLevel* CLevelObject::GetLevel() { return CLevel::IsLive(m_Level) ? m_Level : nullptr; }

const CLevel* CLevelObject::GetLevel() const { return CLevel::IsLive(m_Level) ? m_Level : nullptr; }

void CLevelObject::CastShadow(brio::graphics::CRenderer& renderer, brio::graphics::CImage& image,
                              const brio::misc::Matrix<float>& placement) {
    if (CLevel* level = GetLevel()) level->GetDirectionalLight().DrawShadow(renderer, image, placement);
}

std::size_t CLevelObject::ApplyLights(brio::graphics::CRenderer& renderer, brio::graphics::CImage& image,
                                      const brio::misc::Matrix<float>& placement, float coefficient) {
    CLevel* level = GetLevel();
    if (!level || !CGameOptions::Instance().GetLight()) return 0;
    brio::graphics::Color sum(0, 0, 0, 0);
    level->GetDirectionalLight().Apply(renderer, image, placement, coefficient, &sum);
    const std::size_t count = std::min(level->GetLights().size(), level->GetLightsPerObject());
    auto light = level->GetLights().begin();
    for (std::size_t i = 0; i < count; ++i, ++light)
        (*light)->Apply(renderer, image, placement, coefficient, &sum);
    return count;
}

CTriggerObject::CTriggerObject() : CLevelObject(nullptr), m_Body(this) {
    m_RenderLayer = RenderLayer;
    m_Body.RaiseFlag(physics::FlagTrigger);
}

}  // namespace tarn

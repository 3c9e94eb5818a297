#include "game/world/level_object.h"

#include "game/world/trigger_object.h"

namespace tarn {

const TypeId CLevelObject::ClassTypeId{"CLevelObject", ReportRole::None};
const TypeId CTriggerObject::ClassTypeId{"CTriggerObject", ReportRole::Trigger};

CLevelObject::CLevelObject(CLevel* level) : m_Level(level) {}

// The level's lights come with the level; until a level carries them there is nothing to apply.
void CLevelObject::CastShadow(brio::graphics::CRenderer&, brio::graphics::CImage&, const brio::misc::Matrix<float>&) {}

void CLevelObject::ApplyLights(brio::graphics::CRenderer&, brio::graphics::CImage&, const brio::misc::Matrix<float>&,
                               float) {}

CTriggerObject::CTriggerObject() : CLevelObject(nullptr), m_Body(this) {
    m_RenderLayer = RenderLayer;
    m_Body.RaiseFlag(physics::FlagTrigger);
}

}  // namespace tarn

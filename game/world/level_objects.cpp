// Type keys and construction of the level-object kinds declared so far.
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/brick.h"
#include "game/world/level_image.h"
#include "game/world/object_group.h"
#include "game/world/point_light.h"

namespace tarn {

const TypeId CBall::ClassTypeId{"CBall", ReportRole::Ball};
const TypeId CBoard::ClassTypeId{"CBoard", ReportRole::Board};
const TypeId CLevelImage::ClassTypeId{"CLevelImage", ReportRole::None};
const TypeId CPointLight::ClassTypeId{"CPointLight", ReportRole::None};
const TypeId CObjectGroup::ClassTypeId{"CObjectGroup", ReportRole::None};

CBoard::CBoard(CLevel* level) : CLevelObject(level), m_Body(this) {
    m_Body.CreateShape(physics::ShapeBox, {50, 50});
    m_Body.RaiseFlag(physics::FlagTrigger);
    m_Body.SetGroup(physics::GroupBoard);
}


}  // namespace tarn

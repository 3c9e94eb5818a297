// Type keys and construction of the level-object kinds declared so far.
#include "engine/core/application.h"
#include "engine/core/settings_group.h"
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
const TypeId CBrick::ClassTypeId{"CBrick", ReportRole::Brick};
const TypeId CBonus::ClassTypeId{"CBonus", ReportRole::Bonus};
const TypeId CLevelImage::ClassTypeId{"CLevelImage", ReportRole::None};
const TypeId CPointLight::ClassTypeId{"CPointLight", ReportRole::None};
const TypeId CObjectGroup::ClassTypeId{"CObjectGroup", ReportRole::None};

namespace {

float BallValue(const wchar_t* group, int index) {
    static const wchar_t* const sizes[] = {L"tiny", L"small", L"medium", L"big", L"giant"};
    const brio::core::CApplication* app = brio::core::GetApplication();
    if (!app || index < 0 || index > 4) return 0;
    return app->GetSettings().GetChild(L"Constants").GetChild(L"ball").GetChild(group).GetFloatValue(sizes[index]);
}

}  // namespace

CBall::CBall(CLevel* level) : CLevelObject(level), m_Body(this) {
    m_RenderLayer = RenderLayer;
    m_Body.CreateShape(physics::ShapeSphere, {50, 50});
    m_Body.RaiseFlag(physics::FlagNoDamping);
    m_Body.SetPlaneJointMode(physics::PlaneNoRotation);
    m_Body.SetGroup(physics::GroupBalls);
    if (const float mass = GetMassValue(2); mass > 0) m_Body.SetMass(mass);
}

float CBall::GetSizeValue(int index) { return BallValue(L"sizes", index); }
float CBall::GetMassValue(int index) { return BallValue(L"mass", index); }

CBrick::CBrick(CLevel* level) : CLevelObject(level), m_Body(this) {
    m_Body.CreateShape(physics::ShapeBox, {50, 26});
    m_Body.SetGroup(physics::GroupBricks);
}

CBonus::CBonus(CLevel* level) : CLevelObject(level), m_Body(this) {
    m_Body.CreateShape(physics::ShapeSphere, {20, 20});
    m_Body.SetGroup(physics::GroupBonuses);
}

}  // namespace tarn

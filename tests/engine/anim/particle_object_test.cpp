#include "engine/anim/particle_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/settings.h"
#include "engine/base/geometry.h"

namespace brio::misc::anim {
namespace {

using V = Vector<float>;

class CNoPaths : public CClipObject::LoadPathHelper {
public:
    CPathObject* FindPath(const std::string&) const override { return nullptr; }
};

Poly<4> Box(float w, float h) {
    return Poly4FromPoints(V(-w / 2, -h / 2), V(w / 2, -h / 2), V(w / 2, h / 2), V(-w / 2, h / 2));
}

TEST(ParticleObjectTest, UnknownDescriptionGivesMinimumBoxAndScales) {
    CParticleObject object("nothing");
    EXPECT_TRUE(object.IsFixEmitter());
    EXPECT_EQ(object.GetEmitter().GetCapacity(), 0);
    EXPECT_EQ(object.GetPoly(), Box(50, 50));
    object.SetPoly(Box(100, 25));
    EXPECT_EQ(object.GetScale(), V(2, 0.5f));
    EXPECT_EQ(object.GetPoly(), Box(100, 25));
    object.ResetPoly();
    EXPECT_EQ(object.GetScale(), V(1, 1));
}

TEST(ParticleObjectTest, FixEmitterMovesAndTurnsTheEmitter) {
    CParticleObject object;
    object.SetPosition(V(10, 20));
    object.SetAngle(0.5f);
    EXPECT_EQ(object.GetEmitter().GetPos(), V(10, 20));
    EXPECT_EQ(object.GetEmitter().GetAngleShift(), 0.5f);
    object.SetFixEmitter(false);
    EXPECT_EQ(object.GetEmitter().GetAngleShift(), 0.0f);
    object.SetPosition(V(30, 40));
    EXPECT_EQ(object.GetPos(), V(30, 40));
    EXPECT_EQ(object.GetEmitter().GetPos(), V(10, 20));
}

TEST(ParticleObjectTest, LoadWithoutFixEmitTurnsItOffAndClearsAdditive) {
    const std::string xml = "<?xml version=\"1.0\"?><particle p_id=\"x\" adv_time=\"40\"/>";
    auto settings = std::make_unique<core::CSettings>();
    ASSERT_TRUE(settings->ParseXml(xml.data(), xml.size()));
    CParticleObject object;
    object.SetAdditiveBlend(true);
    EXPECT_TRUE(object.IsAdditiveBlend());
    object.Load(settings->GetFirstChild(), CNoPaths());
    EXPECT_FALSE(object.IsFixEmitter());
    EXPECT_FALSE(object.IsAdditiveBlend());
    EXPECT_EQ(object.GetAdvanceTime(), 40);
    EXPECT_EQ(object.GetParticleId(), "x");
    EXPECT_EQ(object.GetResourceId(), "x");
}

}  // namespace
}  // namespace brio::misc::anim

// The level's lights: the point light's falloff, the light budget of one image, the dir_light
// element, and the normal-map lookup.
#include <gtest/gtest.h>

#include "engine/misc/xml_writer.h"
#include "game/render/normal_map_pass.h"
#include "game/world/point_light.h"
#include "tests/game/world/game_fixture.h"
#include "tests/game/world/xml_fixture.h"

namespace tarn {
namespace {

using brio::graphics::Color;

class LightTest : public test::GameFixture {
protected:
    LightTest() : GameFixture(L"animation_timer") { CLight::ForgetMaxLightning(); }
    ~LightTest() override { CLight::ForgetMaxLightning(); }
    void SetMaxLightning(int max) {
        LoadSettings("<?xml version=\"1.0\"?><Constants><light max_lightning=\"" + std::to_string(max) +
                     "\"/></Constants>");
    }
};

TEST_F(LightTest, PointLightFallsOffBetweenItsCircles) {
    CPointLight light;
    light.SetCircles(30, 100);
    struct Case {
        float distance;
        float falloff;
    } const cases[] = {{0, 1}, {30, 1}, {60, 0.73f}, {99, 1 - (9801.0f - 900) / 10000}, {100, 0}, {150, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(light.Falloff(c.distance * c.distance), c.falloff) << c.distance;
    light.SetCircles(50, 20);
    EXPECT_EQ(light.GetOuterCircle(), 50);  // the outer circle is at least the inner
}

TEST_F(LightTest, LightsShareTheBudgetOfOneImage) {
    SetMaxLightning(100);
    CPointLight first, second;
    first.SetColor(Color(80, 80, 80, 255));
    second.SetColor(Color(80, 10, 120, 255));
    Color sum(0, 0, 0, 0);
    EXPECT_EQ(first.TakeContribution(1, &sum), Color(80, 80, 80, 255));
    const Color second_share = second.TakeContribution(1, &sum);
    EXPECT_EQ(second_share.r, 20);
    EXPECT_EQ(second_share.g, 10);
    EXPECT_EQ(second_share.b, 20);
    EXPECT_EQ(sum.r, 100);
    EXPECT_EQ(sum.g, 90);
    EXPECT_EQ(sum.b, 100);
    EXPECT_TRUE(second.AddsNothing(&sum) == false);  // green is left
    sum.g = 100;
    EXPECT_TRUE(second.AddsNothing(&sum));
}

TEST_F(LightTest, NothingIsAddedWithoutAlphaOrWithoutBudget) {
    CPointLight light;
    light.SetColor(Color(200, 200, 200, 0));
    EXPECT_TRUE(light.AddsNothing(nullptr));  // alpha 0
    light.SetColor(Color(200, 200, 200, 255));
    Color sum(0, 0, 0, 0);
    EXPECT_TRUE(light.AddsNothing(&sum));  // max lightning missing: 0
    const Color share = light.TakeContribution(1, &sum);
    EXPECT_EQ(share.r + share.g + share.b, 0);
    light.SetColor(Color(200, 100, 50, 128));
    EXPECT_EQ(light.TakeContribution(0.5f, nullptr), Color(50, 25, 12, 32));  // intensity x alpha / 255
}

TEST_F(LightTest, DirectionalLightWritesAndReadsItsElement) {
    CDirectionalLight light;
    light.SetColor(Color(255, 128, 0, 255));
    light.SetId(L"sun");
    light.SetDirection({0.5f, 2});
    brio::misc::CXmlWriter writer;
    {
        brio::misc::CXmlElement level(writer, "level");
        light.Write(level);
    }
    const std::string xml = test::WrittenText(writer);
    EXPECT_NE(xml.find("color=\"-32768\""), std::string::npos) << xml;

    CDirectionalLight read;
    read.Load(test::Parse(xml.substr(xml.find("<level")))->GetChild(L"level").GetChild(L"dir_light"));
    EXPECT_EQ(read.GetColor(), light.GetColor());
    EXPECT_EQ(read.GetId(), L"sun");
    EXPECT_FLOAT_EQ(read.GetDirection().y, 2);
    EXPECT_FLOAT_EQ(read.GetShadowDistance(), 5);
    EXPECT_EQ(read.GetShadowAlpha(), 255);

    read.Load(test::Parse(R"(<dir_light dir_x="0" dir_y="0" shadow_alpha="90"/>)")->GetChild(L"dir_light"));
    EXPECT_FLOAT_EQ(read.GetDirection().x, 0.5f);  // a zero direction keeps the previous one
    EXPECT_FLOAT_EQ(read.GetDirection().y, 2);
    EXPECT_EQ(read.GetShadowAlpha(), 90);
}

TEST_F(LightTest, PointLightKeyStatesMoveAndColourIt) {
    CPointLight light;
    CPointLightState from, to;
    from.position = {0, 0};
    from.color = Color(0, 100, 200, 255);
    to.position = {100, 50};
    to.color = Color(255, 0, 200, 0);
    ASSERT_TRUE(light.ApplyState(&from, &to, 0.5f));
    EXPECT_FLOAT_EQ(light.GetPos().x, 50);
    EXPECT_FLOAT_EQ(light.GetPos().y, 25);
    EXPECT_EQ(light.GetColor(), Color(127, 50, 200, 127));  // truncated
    ASSERT_TRUE(light.ApplyState(&to, nullptr, 0.7f));  // no second state: the first as it is
    EXPECT_FLOAT_EQ(light.GetPos().x, 100);
    EXPECT_EQ(light.GetColor(), to.color);
    CAnimatedObjectState plain;
    EXPECT_FALSE(light.ApplyState(&plain, nullptr, 0));
    EXPECT_FALSE(light.AddKeyState(0));  // its states come with its record only
}

TEST(NormalMapPass, EncodesTheLightVectorAsAColour) {
    EXPECT_EQ(EncodeLightVector({0, 0, 1}), 0xFF7F7FFFu);
    EXPECT_EQ(EncodeLightVector({-1, 1, 2}), 0xFF00FFFFu);  // clamped
}

}  // namespace
}  // namespace tarn

#include "engine/anim/clip_object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/settings.h"
#include "engine/anim/path_object.h"
#include "engine/base/geometry.h"
#include "engine/misc/xml_writer.h"

namespace brio::misc::anim {
namespace {

using V = Vector<float>;

// A clip object that keeps every applied value.
class CTestObject : public CClipObject {
public:
    void Draw(graphics::CRenderer*) const override {}
    V GetPos() const override { return m_Pos; }
    void SetPoly(const Poly<4>& poly) override { m_Poly = poly; }
    Poly<4> GetPoly() const override { return m_Poly; }
    void ResetPoly() override {}
    void SetAngle(float angle) override { m_Angle = angle; }
    float GetAngle() const override { return m_Angle; }
    void SetColor(const graphics::Color& color) override { m_Color = color; }
    graphics::Color GetColor() const override { return m_Color; }
    void SetAdditiveBlend(bool additive) override { m_Additive = additive; }
    bool IsAdditiveBlend() const override { return m_Additive; }
    int GetFlipFlags() const override { return m_Flips; }
    void SetFlipFlags(int flags) override { m_Flips = flags; }
    const char* GetType() const override { return "test"; }
    std::unique_ptr<CClipObject> Clone() const override { return std::make_unique<CTestObject>(*this); }
    void SetPosition(const V& pos) override { m_Pos = pos; }

    V m_Pos;
    Poly<4> m_Poly;
    float m_Angle = 0.0f;
    graphics::Color m_Color;
    bool m_Additive = false;
    int m_Flips = 0;
};

class CNoPaths : public CClipObject::LoadPathHelper {
public:
    CPathObject* FindPath(const std::string&) const override { return nullptr; }
};

CClipObjectState State(float angle, int flips = 0, float coef = 0.0f) {
    CClipObjectState s;
    s.Angle = angle;
    s.FlipFlags = flips;
    s.Coef = coef;
    return s;
}

TEST(ClipObjectTest, NewObjectClockStandsPausedAtZero) {
    CTestObject object;
    EXPECT_TRUE(object.GetTimer()->IsPaused());
    EXPECT_EQ(object.GetTimer()->GetTime(), 0.0f);
    EXPECT_EQ(object.GetTime(), 0);
    EXPECT_EQ(object.GetPeriodTime(), 0);
    EXPECT_EQ(object.GetCurrentState().Color, graphics::Color(255, 255, 255, 255));
    object.Play();
    EXPECT_FALSE(object.GetTimer()->IsPaused());
    object.Play();
    object.Pause();
    EXPECT_TRUE(object.GetTimer()->IsPaused());
}

TEST(ClipObjectTest, ClockTimeBecomesKeyTimeByTypeAndDirection) {
    struct Case {
        int type;
        int direction;
        int clock;
        int expected;
    };
    const Case cases[] = {
        {1, 0, 2500, 498},  {1, 1, 2500, 502}, {1, 0, 1000, 1000}, {1, 0, 1001, 0},
        {2, 0, 1300, 700},  {2, 1, 1300, 300}, {2, 0, 2000, 0},    {2, 1, 500, 500},
        {0, 0, 5000, 1000}, {0, 1, 5000, 0},   {0, 0, -50, 0},     {0, 1, 250, 750},
    };
    for (const Case& c : cases) {
        CTestObject object;
        object.InsertKeyState(0, true, State(0), false);
        object.InsertKeyState(1000, true, State(1), false);
        object.SetAnimationType(c.type);
        object.SetAnimationDirection(c.direction);
        object.SetTime(c.clock, false);
        EXPECT_EQ(object.GetTime(), c.expected) << c.type << " " << c.direction << " " << c.clock;
        EXPECT_EQ(object.GetPeriodTime(), c.type == 2 ? 2000 : 1000);
    }
}

TEST(ClipObjectTest, LoopOfMinusOneMillisecondDoesNotDivideByZero) {
    CTestObject object;
    object.InsertKeyState(-1, false, State(0), false);
    object.SetAnimationType(object.AnimationTypeLoop);
    object.SetTime(300, false);
    EXPECT_EQ(object.GetTime(), 0);
}

TEST(ClipObjectTest, TypeAndDirectionOutOfRangeAreIgnored) {
    CTestObject object;
    object.SetAnimationType(2);
    object.SetAnimationType(3);
    EXPECT_EQ(object.GetAnimationType(), 2);
    object.SetAnimationDirection(1);
    object.SetAnimationDirection(2);
    EXPECT_EQ(object.GetAnimationDirection(), 1);
}

TEST(ClipObjectTest, KeysInterpolateOrStepAndClampAtTheEnds) {
    CTestObject object;
    CClipObjectState a = State(1.0f, 0);
    a.Color = graphics::Color(0, 0, 0, 255);
    a.Pos = V(0, 0);
    CClipObjectState b = State(3.0f, FlipHorizontal);
    b.Color = graphics::Color(255, 255, 255, 255);
    b.Pos = V(100, 40);
    b.Poly.Point(2) = V(10, 20);
    ASSERT_TRUE(object.InsertKeyState(1000, false, b, false));
    ASSERT_TRUE(object.InsertKeyState(0, true, a, false));
    EXPECT_EQ(object.GetKeyStates().front().Time, 0);

    object.SetKeyTime(250);
    EXPECT_FLOAT_EQ(object.m_Angle, 1.5f);
    EXPECT_EQ(object.m_Pos, V(25, 10));
    EXPECT_EQ(object.m_Poly.Point(2), V(2.5f, 5));

    object.SetKeyTime(500);
    EXPECT_EQ(object.m_Color, graphics::Color(127, 127, 127, 255));
    object.SetKeyTime(998);
    EXPECT_EQ(object.m_Flips, 0);
    object.SetKeyTime(999);
    EXPECT_EQ(object.m_Flips, FlipHorizontal);

    object.SetKeyTime(-20);
    EXPECT_FLOAT_EQ(object.m_Angle, 1.0f);
    object.SetKeyTime(5000);
    EXPECT_FLOAT_EQ(object.m_Angle, 3.0f);

    object.FindKeyState(0)->Interpolate = false;
    object.SetKeyTime(999);
    EXPECT_FLOAT_EQ(object.m_Angle, 1.0f);
    object.SetKeyTime(1000);
    EXPECT_FLOAT_EQ(object.m_Angle, 3.0f);
}

TEST(ClipObjectTest, UpdateStateEvaluatesOnlyOnChange) {
    CTestObject object;
    object.InsertKeyState(0, true, State(0), false);
    object.InsertKeyState(1000, true, State(10), false);
    object.SetTime(400, false);
    object.m_Angle = -1.0f;
    object.UpdateState();
    EXPECT_FLOAT_EQ(object.m_Angle, 4.0f);
    object.m_Angle = -1.0f;
    object.UpdateState();
    EXPECT_FLOAT_EQ(object.m_Angle, -1.0f);
}

TEST(ClipObjectTest, InsertDeleteAndClearKeys) {
    CTestObject object;
    EXPECT_TRUE(object.InsertKeyState(100, false, State(0), false));
    EXPECT_FALSE(object.InsertKeyState(100, true, State(5), true));
    EXPECT_EQ(object.EnumKeyStates(), 1u);
    EXPECT_FALSE(object.FindKeyState(100)->Interpolate);
    EXPECT_EQ(object.FindKeyState(50), nullptr);

    CTestObject other;
    other.InsertKeyState(100, false, State(0), false);
    EXPECT_FALSE(object.DeleteKeyState(other.FindKeyState(100), false));
    EXPECT_FALSE(object.DeleteKeyState(nullptr, false));

    object.InsertKeyState(200, false, State(2), false);
    object.SetTime(150, true);
    EXPECT_TRUE(object.DeleteKeyState(object.FindKeyState(100), true));
    EXPECT_EQ(object.EnumKeyStates(), 1u);
    EXPECT_FLOAT_EQ(object.m_Angle, 2.0f);

    object.Play();
    object.ClearKeyStates();
    EXPECT_EQ(object.EnumKeyStates(), 0u);
    EXPECT_TRUE(object.GetTimer()->IsPaused());
    EXPECT_EQ(object.GetTimer()->GetTime(), 0.0f);
    object.SetTime(300, true);
    EXPECT_EQ(object.GetTimer()->GetTime(), 0.0f);
}

TEST(ClipObjectTest, CoefficientTakesShorterWayOnClosedPath) {
    CTestObject object;
    object.InsertKeyState(0, true, State(0, 0, 0.9f), false);
    object.InsertKeyState(1000, true, State(0, 0, 0.1f), false);
    object.SetKeyTime(750);
    EXPECT_NEAR(object.GetCurrentState().Coef, 0.05f, 0.0001f);

    CPathObject open;
    open.SetClosed(false);
    object.SetPath(&open);
    object.SetKeyTime(0);
    object.SetKeyTime(750);
    EXPECT_NEAR(object.GetCurrentState().Coef, 0.3f, 0.0001f);
}

TEST(ClipObjectTest, SnappedObjectFollowsItsPath) {
    CPathObject path;
    path.SetClosed(false);
    CPath& data = path.GetPathData();
    data.AddAbsPoint(V(0, 0), V(0, 0), V(0, 0));
    data.AddAbsPoint(V(200, 0), V(200, 0), V(200, 0));

    CTestObject object;
    CClipObjectState a;
    a.Pos = V(50, 30);
    CClipObjectState b;
    b.Pos = V(150, -30);
    object.InsertKeyState(0, true, a, false);
    object.InsertKeyState(1000, true, b, false);
    object.SetPath(&path);
    object.SnapToPath(true);
    EXPECT_NEAR(object.FindKeyState(0)->State.Coef, 0.25f, 0.001f);
    EXPECT_NEAR(object.FindKeyState(1000)->State.Coef, 0.75f, 0.001f);

    object.SetKeyTime(500);
    EXPECT_NEAR(object.m_Pos.x, 100.0f, 0.5f);
    EXPECT_NEAR(object.m_Pos.y, 0.0f, 0.01f);

    object.SetPos(V(20, 50));
    EXPECT_NEAR(object.m_Pos.x, 20.0f, 0.5f);
    EXPECT_NEAR(object.m_Pos.y, 0.0f, 0.01f);
    EXPECT_NEAR(object.GetState().Coef, 0.1f, 0.003f);
}

TEST(ClipObjectTest, FlipFlagHelpersRoundTrip) {
    CTestObject object;
    object.SetFlipFlags(FlipVertical);
    object.AddFlipFlags(FlipHorizontal);
    EXPECT_EQ(object.GetFlipFlags(), FlipHorizontal | FlipVertical);
    object.RemFlipFlags(FlipHorizontal);
    EXPECT_EQ(object.GetFlipFlags(), FlipVertical);
}

TEST(ClipObjectTest, ContainsTestsTheTurnedQuadrilateral) {
    CTestObject object;
    object.SetPoly(Poly4FromPoints(V(-10, -2), V(10, -2), V(10, 2), V(-10, 2)));
    object.SetPosition(V(100, 100));
    EXPECT_TRUE(object.IsContains(V(108, 100)));
    EXPECT_FALSE(object.IsContains(V(100, 108)));
    object.SetAngle(3.14159265f / 2.0f);
    EXPECT_FALSE(object.IsContains(V(108, 100)));
    EXPECT_TRUE(object.IsContains(V(100, 108)));
}

std::unique_ptr<core::CSettings> Parse(const std::string& xml) {
    auto settings = std::make_unique<core::CSettings>();
    const std::string text = xml.compare(0, 5, "<?xml") == 0 ? xml : "<?xml version=\"1.0\"?>" + xml;
    EXPECT_TRUE(settings->ParseXml(text.data(), text.size()));
    return settings;
}

TEST(ClipObjectTest, KeyElementsInheritAbsentAttributesAndKeepFileOrder) {
    const std::string xml =
        "<test id=\"star\" at=\"1\">"
        "<kp t=\"500\" itpl=\"true\" p=\"10 20\" a=\"1\" c=\"#128 255 0 0\" fl=\"1\"/>"
        "<kp t=\"100\" a=\"2\"/>"
        "<sound t=\"9\"/>"
        "<kp t=\"300\" itpl=\"false\"/>"
        "</test>";
    auto settings = Parse(xml);
    CTestObject object;
    object.Load(settings->GetFirstChild(), CNoPaths());
    EXPECT_EQ(object.GetId(), "star");
    EXPECT_EQ(object.GetAnimationType(), 1);
    ASSERT_EQ(object.EnumKeyStates(), 3u);
    auto it = object.GetKeyStates().begin();
    EXPECT_EQ(it->Time, 500);
    EXPECT_EQ(it->State.Color, graphics::Color(255, 0, 0, 128));
    ++it;
    EXPECT_EQ(it->Time, 100);
    EXPECT_TRUE(it->Interpolate);
    EXPECT_EQ(it->State.Pos, V(10, 20));
    EXPECT_FLOAT_EQ(it->State.Angle, 2.0f);
    EXPECT_EQ(it->State.FlipFlags, 1);
    ++it;
    EXPECT_EQ(it->Time, 300);
    EXPECT_FALSE(it->Interpolate);
    EXPECT_FLOAT_EQ(it->State.Angle, 2.0f);
    EXPECT_EQ(object.GetPeriodTime(), 300);
}

TEST(ClipObjectTest, ObjectAttributesDefaultAsFilesExpect) {
    auto settings = Parse("<test id=\"a\"/>");
    CTestObject object;
    object.m_Flips = 3;
    object.Load(settings->GetFirstChild(), CNoPaths());
    EXPECT_EQ(object.GetColor(), graphics::Color(0, 0, 0, 0));
    EXPECT_EQ(object.GetPoly(), Poly<4>());
    EXPECT_EQ(object.GetFlipFlags(), 0);
    EXPECT_TRUE(object.IsVisible());
    EXPECT_FALSE(object.IsSnapToPath());
    EXPECT_EQ(object.GetPath(), nullptr);
}

TEST(ClipObjectTest, SaveAndLoadRoundTrip) {
    CTestObject object;
    object.SetId("bird");
    object.SetPosition(V(12.5f, -3));
    object.SetPoly(Poly4FromPoints(V(-4, -2), V(4, -2), V(4, 2), V(-4, 2)));
    object.SetAngle(0.25f);
    object.SetColor(graphics::Color(10, 20, 30, 40));
    object.SetAdditiveBlend(true);
    object.SetFlipFlags(FlipVertical);
    object.SetUserFlags(7);
    object.SetVisible(false);
    object.SetAnimationType(2);
    object.SetAnimationDirection(1);
    CClipObjectState key = State(1.5f, 1, 0.125f);
    key.Pos = V(1, 2);
    key.Color = graphics::Color(1, 2, 3, 4);
    object.InsertKeyState(40, true, key, false);
    object.InsertKeyState(90, false, State(0), false);

    CXmlWriter writer(true);
    {
        CXmlElement root(writer, "Clip");
        object.Save(root);
    }
    char* buffer = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(writer.GetBuffer(buffer, size));
    const std::string xml(buffer, size);
    std::free(buffer);
    EXPECT_NE(xml.find("<test id=\"bird\" snap=\"false\" p=\"12.500 -3\""), std::string::npos) << xml;

    auto settings = Parse(xml);
    CTestObject loaded;
    loaded.Load(settings->GetFirstChild().GetFirstChild(), CNoPaths());
    EXPECT_EQ(loaded.GetId(), "bird");
    EXPECT_EQ(loaded.GetPos(), V(12.5f, -3));
    EXPECT_EQ(loaded.GetPoly(), object.GetPoly());
    EXPECT_FLOAT_EQ(loaded.GetAngle(), 0.25f);
    EXPECT_EQ(loaded.GetColor(), object.GetColor());
    EXPECT_TRUE(loaded.IsAdditiveBlend());
    EXPECT_EQ(loaded.GetFlipFlags(), FlipVertical);
    EXPECT_EQ(loaded.GetUserFlags(), 7);
    EXPECT_FALSE(loaded.IsVisible());
    EXPECT_EQ(loaded.GetAnimationType(), 2);
    EXPECT_EQ(loaded.GetAnimationDirection(), 1);
    ASSERT_EQ(loaded.EnumKeyStates(), 2u);
    const auto& first = loaded.GetKeyStates().front();
    EXPECT_EQ(first.Time, 40);
    EXPECT_TRUE(first.Interpolate);
    EXPECT_EQ(first.State.Pos, V(1, 2));
    EXPECT_FLOAT_EQ(first.State.Coef, 0.125f);
    EXPECT_FLOAT_EQ(first.State.Angle, 1.5f);
    EXPECT_EQ(first.State.Color, graphics::Color(1, 2, 3, 4));
    EXPECT_EQ(first.State.FlipFlags, 1);
    EXPECT_FALSE(loaded.GetKeyStates().back().Interpolate);
}

TEST(ClipObjectTest, CopyHasItsOwnClock) {
    CTestObject object;
    object.InsertKeyState(0, false, State(1), false);
    object.Play();
    CTestObject copy(object);
    EXPECT_NE(copy.GetTimer(), object.GetTimer());
    EXPECT_EQ(copy.EnumKeyStates(), 1u);
    copy.GetTimer()->SetTime(77.0f);
    EXPECT_EQ(object.GetTimer()->GetTime(), 0.0f);
}

}  // namespace
}  // namespace brio::misc::anim

#include "editors/background/background_object_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/settings.h"
#include "engine/gui/image_widget.h"
#include "game/common/setting_flag.h"
#include "tests/game/world/background_fixture.h"

namespace tarn::bge {
namespace {

using V = Vector<float>;
using brio::graphics::Color;

/// The application holds the particle description "smoke" (20 particles a second that live five
/// seconds); no image resources are loaded.
class ObjectControlTest : public test::BackgroundFixture {
protected:
    /// The first element of a document.
    const brio::core::CSettingsGroup& Parse(const std::string& xml) {
        m_Doc = std::make_unique<brio::core::CSettings>();
        const std::string text = "<?xml version=\"1.0\"?>" + xml;
        EXPECT_TRUE(m_Doc->ParseXml(text.data(), text.size()));
        return *m_Doc->GetFirstChildRef();
    }
    static CBackgroundObjectState& State(const CBackgroundObjectControl& object, std::size_t i) {
        return *dynamic_cast<CBackgroundObjectState*>(object.GetKeyStates().at(i).get());
    }
    /// A key state of the object's present properties at the time.
    static void Key(CBackgroundObjectControl& object, float time, V position, V size, float angle,
                    Color color) {
        object.SetOffset(position.x, position.y);
        object.SetSize(size.x, size.y);
        object.SetAngle(angle);
        object.SetColor(color);
        object.AddKeyState(time);
    }

    std::unique_ptr<brio::core::CSettings> m_Doc;
};

TEST_F(ObjectControlTest, WrittenAndReadBackKeepsEverything) {
    boost::intrusive_ptr<CPathEditor> path(new CPathEditor(nullptr));
    path->AddPoint(V(0, 0));
    path->AddPoint(V(100, 0));
    struct Case {
        bool particles;
        int behavior;
        const char* element;
        const char* behaviorName;
    };
    const Case cases[] = {{false, AnimLoop, "<image ", "\"loop\""},
                          {true, AnimPingPong, "<particle_system ", "\"pingpong\""},
                          {false, AnimInverse, "<image ", "\"inverse\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviorName);
        auto make = [&c]() -> CBackgroundObjectControl::Ptr {
            if (c.particles) return new CBackgroundParticleSystemObjectControl(L"smoke");
            return new CBackgroundImageObjectControl(L"missing picture");
        };
        CBackgroundObjectControl::Ptr object = make();
        object->SetName(L"tree \"a\" <&> \u00e9");
        object->SetDescription(L"second\tline");
        object->SetMaintainRatio(true);
        object->SetNoDrag(true);
        object->SetAdditive(true);
        object->SetFixEmitter(true);
        object->SetBeginTime(0.25f);
        object->SetAnimationBehavior(c.behavior);
        object->SetPath(path);
        object->SetVerticalFlip(true);
        Key(*object, 0, V(10, 20), V(30, 40), 15, Color(1, 2, 3, 4));
        object->SetVerticalFlip(false);
        object->SetHorizontalFlip(true);
        object->SetLayer(3);
        object->SetPathPosition(PathPosition(1, 0.625f));
        Key(*object, 1.5f, V(-5, 7.5f), V(12, 8), -90, Color(200, 100, 50, 25));
        State(*object, 0).SetBeginAnim(true);
        State(*object, 1).SetAcc(0.5f);
        object->SetSnap(true);

        std::string written;
        object->Write(written, 1, "ignored");
        EXPECT_EQ(written.rfind(std::string("\t") + c.element, 0), 0u) << written;
        EXPECT_NE(written.find(std::string("behavior=") + c.behaviorName), std::string::npos);
        EXPECT_NE(written.find("name=\"tree &quot;a&quot; &lt;&amp;&gt; \xc3\xa9\""), std::string::npos);

        const brio::core::CSettingsGroup& element = Parse(written);
        CBackgroundObjectControl::Ptr read = make();
        read->Load(element);
        EXPECT_EQ(element.GetIntValue(L"path"), path->GetPath().GetId());
        read->SetPath(path);
        read->SetSnap(ReadFlag(element, L"snap"));
        EXPECT_EQ(read->GetName(), object->GetName());
        EXPECT_EQ(read->GetDescription(), L"second\tline");
        EXPECT_TRUE(read->IsMaintainRatio());
        EXPECT_TRUE(read->IsNoDrag());
        EXPECT_TRUE(read->IsAdditive());
        EXPECT_TRUE(read->IsFixEmitter());
        EXPECT_TRUE(read->IsSnap());
        EXPECT_FLOAT_EQ(read->GetBeginTime(), 0.25f);
        EXPECT_EQ(read->GetAnimationBehavior(), c.behavior);
        ASSERT_EQ(read->GetKeyStates().size(), 2u);
        EXPECT_TRUE(State(*read, 0).IsVerticalFlip());
        EXPECT_TRUE(State(*read, 1).IsHorizontalFlip());
        EXPECT_EQ(State(*read, 1).GetLayer(), 3);
        EXPECT_EQ(State(*read, 1).GetPathPosition(), PathPosition(1, 0.625f));
        EXPECT_EQ(State(*read, 1).GetColor().b, 50);
        std::string again;
        read->Write(again, 1, "");
        EXPECT_EQ(again, written);
    }
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"missing picture"));
}

TEST_F(ObjectControlTest, NumbersThatAreNoNumbersLoadAsZero) {
    CBackgroundImageObjectControl object(L"x");
    object.Load(Parse(R"(<image name="n" begin_time="soon" layer="top" no_drag="maybe">
        <animation behavior="loop"><state time="later" x="1" red="lots"/></animation></image>)"));
    EXPECT_EQ(object.GetName(), L"n");
    EXPECT_EQ(object.GetBeginTime(), 0);
    EXPECT_FALSE(object.IsNoDrag());
    ASSERT_EQ(object.GetKeyStates().size(), 1u);
    EXPECT_EQ(State(object, 0).GetTime(), 0);
    EXPECT_EQ(State(object, 0).GetColor().r, 0);
    EXPECT_EQ(State(object, 0).GetPosition().x, 1);
    EXPECT_TRUE(m_Log.HasRecord(L"core", L"soon"));
    EXPECT_TRUE(m_Log.HasRecord(L"core", L"lots"));
}

TEST_F(ObjectControlTest, KeyStatesAddedAtATimeThatIsTaken) {
    CBackgroundObjectControl object(L"x");
    object.AddKeyState(0);
    object.AddKeyState(1);
    object.AddKeyState(2);
    object.SetOffset(30, 40);
    object.AddKeyStateAt(1, true);
    // No second state at 1 s: the one there takes the object as it is now.
    ASSERT_EQ(object.GetKeyStates().size(), 3u);
    const bool begin[] = {true, true, false};  // the one before and the one at 1 s
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(object.GetKeyStates()[i]->IsBeginAnim(), begin[i]) << i;
    EXPECT_FLOAT_EQ(object.GetKeyStates()[1]->GetTime(), 1);
    EXPECT_EQ(State(object, 1).GetPosition(), V(30, 40));
    object.AddKeyStateAt(1.5f, false);
    EXPECT_EQ(object.GetKeyStates().size(), 4u);

    object.SelectKeyStateAt(2);
    ASSERT_NE(object.GetSelectedKeyState(), nullptr);
    object.SelectAnimationAt(0.5f);
    ASSERT_NE(object.GetSelectedAnimation(), nullptr);
    object.KeepFirstKeyStateOnly();
    ASSERT_EQ(object.GetKeyStates().size(), 1u);
    EXPECT_EQ(object.GetSelectedKeyState(), object.GetKeyStates()[0].get());
    EXPECT_EQ(object.GetSelectedAnimation(), nullptr);  // its segment went with the key states
}

TEST_F(ObjectControlTest, DraggedKeyStatesAndPathPlaces) {
    boost::intrusive_ptr<CPathEditor> path(new CPathEditor(nullptr)), other(new CPathEditor(nullptr));
    CBackgroundObjectControl::Ptr object(new CBackgroundObjectControl(L"x"));
    Key(*object, 0, V(1, 2), V(4, 4), 0, Color());
    EXPECT_TRUE(object->SetPath(path));
    EXPECT_FALSE(object->SetPath(path));
    Key(*object, 1, V(5, 6), V(4, 4), 0, Color());
    EXPECT_EQ(path->GetAttached().size(), 3u);  // two key states and the object
    object->RememberKeyStatePositions();
    object->MoveKeyStates(V(10, -1));
    EXPECT_EQ(State(*object, 0).GetPosition(), V(11, 1));
    EXPECT_EQ(State(*object, 1).GetPosition(), V(15, 5));

    EXPECT_TRUE(object->RemoveKeyState(object->GetKeyStates()[1].get()));
    EXPECT_EQ(path->GetAttached().size(), 2u);
    object->SetPath(other);
    EXPECT_TRUE(path->GetAttached().empty());
    EXPECT_EQ(other->GetAttached().size(), 2u);
    EXPECT_EQ(object->CAnimatedObject::GetPath(), &other->GetPath());
    object.reset();
    EXPECT_TRUE(other->GetAttached().empty());
}

TEST_F(ObjectControlTest, PastedAnimationScalesByTheSourcesRatios) {
    CBackgroundObjectControl source(L"s"), target(L"t");
    Key(source, 0, V(0, 0), V(10, 20), 30, Color(100, 50, 0, 255));
    Key(source, 2, V(7, 8), V(20, 10), 45, Color(100, 49, 9, 255));
    source.SetAnimationBehavior(AnimPingPong);
    Key(target, 0, V(50, 60), V(4, 6), 10, Color(80, 70, 60, 50));
    target.CopyAnimationFrom(source);

    EXPECT_EQ(target.GetAnimationBehavior(), AnimPingPong);
    ASSERT_EQ(target.GetKeyStates().size(), 2u);
    const CBackgroundObjectState& first = State(target, 0);
    EXPECT_EQ(first.GetPosition(), V(0, 0));  // the source's place, the target's own looks
    EXPECT_EQ(first.GetSize(), V(4, 6));
    EXPECT_EQ(first.GetAngle(), 10);
    EXPECT_EQ(target.GetOffset(), V(0, 0));
    const CBackgroundObjectState& next = State(target, 1);
    EXPECT_FLOAT_EQ(next.GetTime(), 2);
    EXPECT_EQ(next.GetPosition(), V(7, 8));
    EXPECT_EQ(next.GetSize(), V(8, 3));
    EXPECT_FLOAT_EQ(next.GetAngle(), 25);
    // Red quotient 1, green 49 / 50 = 0, blue over a first channel of 0 keeps the target's.
    EXPECT_EQ(next.GetColor(), Color(80, 0, 60, 50));

    CBackgroundObjectControl empty(L"e");
    target.CopyAnimationFrom(empty);
    EXPECT_EQ(target.GetKeyStates().size(), 2u);
}

TEST_F(ObjectControlTest, ParticleSystemsRunAheadByTheirBeginTime) {
    CBackgroundParticleSystemObjectControl smoke(L"smoke");
    EXPECT_EQ(smoke.GetSize(), V(20, 20));
    EXPECT_FALSE(smoke.CanTile());
    EXPECT_FALSE(smoke.CanResize());
    EXPECT_TRUE(smoke.HasEmitter());
    const std::pair<float, unsigned int> cases[] = {{2, 40}, {0.5f, 10}, {0, 0}, {-1, 0}};
    for (const auto& [seconds, particles] : cases) {
        smoke.SetBeginTime(seconds);
        EXPECT_EQ(smoke.GetBeginTime(), seconds);
        EXPECT_EQ(smoke.GetEmitter().GetParticleCount(), particles) << seconds;
    }
    smoke.Load(Parse(R"(<particle_system begin_time="2"><animation/></particle_system>)"));
    EXPECT_EQ(smoke.GetEmitter().GetParticleCount(), 40u);

    CBackgroundParticleSystemObjectControl unknown(L"fog");
    EXPECT_EQ(unknown.GetEmitter().GetParticleCount(), 0u);
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"fog"));
    CBackgroundImageObjectControl image(L"x");
    EXPECT_TRUE(image.CanTile() && image.CanResize() && !image.HasEmitter());
    EXPECT_NE(dynamic_cast<CBackgroundParticleSystemObjectControl*>(smoke.Clone().get()), nullptr);
    EXPECT_NE(dynamic_cast<CBackgroundImageObjectControl*>(image.Clone().get()), nullptr);
}

}  // namespace
}  // namespace tarn::bge

// Level object records: templates on bricks, brick sizes by shape, special objects and their
// parameters, copies, key states and selections.
#include <gtest/gtest.h>

#include <vector>

#include "editors/common/path_editor_control.h"
#include "engine/gui/window.h"
#include "game/level_data/level_object.h"
#include "game/level_data/animation.h"
#include "game/world/gl_content_fixture.h"
#include "game/world/xml_fixture.h"
#include "level_data_fixture.h"

namespace tarn::le {
namespace {

using test::LevelDataTest;

class LevelRecordTest : public LevelDataTest {};

TEST_F(LevelRecordTest, FirstTemplateGivesDefaultsLaterOnesOnlyReshape) {
    const BrickTemplatePtr first = MakeTemplate(
        R"(<brick_template id="box" shape="0" size="60 20" max_hp="4" flag="3" mass="2.5" angle="0.5" score="30"
           light_k="0.5" physical_state="3" move_restraint="1 0"><effect id="blink" type="phasing_effect"/></brick_template>)");
    const BrickTemplatePtr second = MakeTemplate(
        R"(<brick_template id="ball" shape="2" size="10 10" max_hp="7" flag="16" mass="9" angle="1" score="5"
           light_k="3" physical_state="4" move_restraint="0 1"/>)");

    Brick brick;
    brick.SetTemplate(*first);
    EXPECT_EQ(brick.Template, first);
    EXPECT_EQ(brick.Mass, 2.5f);
    EXPECT_EQ(brick.LightK, 0.5f);
    EXPECT_EQ(brick.Size, Vector<float>(60, 20));
    EXPECT_EQ(brick.Angle, 0.5f);
    EXPECT_EQ(brick.Flags, 3u);
    EXPECT_EQ(brick.PhysicalState, 3);
    EXPECT_EQ(brick.RestrainDir, Vector<float>(1, 0));
    EXPECT_EQ(brick.Hp, 4);
    EXPECT_EQ(brick.Score, 30);
    ASSERT_EQ(brick.Effects.size(), 1u);
    EXPECT_NE(brick.Effects[0], first->GetEffects()[0]);  // a clone
    EXPECT_TRUE(brick.Effects[0]->Equals(*first->GetEffects()[0]));

    brick.SetTemplate(*second);
    EXPECT_EQ(brick.Template, second);
    EXPECT_EQ(brick.Mass, 2.5f);
    EXPECT_EQ(brick.LightK, 0.5f);
    EXPECT_EQ(brick.Size, Vector<float>(60, 60));  // the circle's height
    EXPECT_EQ(brick.Angle, 0.5f);
    EXPECT_EQ(brick.Flags, 3u);
    EXPECT_EQ(brick.PhysicalState, 3);
    EXPECT_EQ(brick.RestrainDir, Vector<float>(1, 0));
    EXPECT_EQ(brick.Hp, 7);
    EXPECT_EQ(brick.Score, 5);
    EXPECT_TRUE(brick.Effects.empty());
}

TEST_F(LevelRecordTest, SizeFollowsTheTemplateShape) {
    struct Case {
        const char* shape;
        float width, height;
        Vector<float> expected;
    } const cases[] = {
        {nullptr, -5, -3, {0, 0}},
        {"0", -5, -3, {0, 0}},
        {"0", 40, 10, {40, 10}},
        {"2", 40, 10, {40, 40}},
        {"1", 40, 10, {40, 34.641016f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape ? c.shape : "none");
        Brick brick;
        if (c.shape) brick.SetTemplate(*MakeTemplate(std::string("<brick_template id=\"t\" shape=\"") + c.shape + "\"/>"));
        brick.SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(brick.Size.x, c.expected.x);
        EXPECT_NEAR(brick.Size.y, c.expected.y, 1e-3);
    }
}

TEST_F(LevelRecordTest, NewAnimationStartsAtPointZero) {
    const AnimationData animation;
    EXPECT_EQ(animation.PathPos, PathPosition(0, 0.0f));
    const Brick brick;
    EXPECT_EQ(brick.Hp, 1);
    EXPECT_EQ(brick.Mass, 1.0f);
    EXPECT_EQ(brick.Color, brio::graphics::Color(255, 255, 255, 255));
    const Light light;
    EXPECT_EQ(light.InnerCircle, 30.0f);
    EXPECT_EQ(light.OuterCircle, 100.0f);
}

TEST_F(LevelRecordTest, FillAnimationAddsCopiesOfTheStates) {
    Image image;
    for (float t : {0.0f, 2.0f}) {
        ControlStatePtr state(new CControlState);
        state->SetTime(t);
        state->SetPosition({t * 10, 0});
        image.Animation.States.push_back(state);
    }
    const Image copy = image;
    EXPECT_EQ(copy.Animation.States[0], image.Animation.States[0]);  // copies share the states

    CAnimation animation;
    image.FillAnimation(animation);
    ASSERT_EQ(animation.GetKeyStates().size(), 2u);
    const auto* second = dynamic_cast<const CControlState*>(animation.GetKeyStates()[1].get());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, image.Animation.States[1].get());
    EXPECT_EQ(second->GetPosition(), Vector<float>(20, 0));
}

class SpecialObjectTest : public LevelDataTest {
protected:
    SpecialObjectTest() {
        LoadSettings(R"(<Game><SpecialObjects><group>
            <special_object id="black_hole_special_object" image_id="sun" particle_id="swirl"/>
            <special_object id="entrance_portal_special_object" image_id="white"/>
            <special_object id="ball_generator" image_id="white"/></group></SpecialObjects></Game>)");
    }
};

TEST_F(SpecialObjectTest, TemplateChoosesTheParameterKindAndTheImageSize) {
    test::GlContent content;  // textures "sun" 10 x 10 and "white" 4 x 4
    ASSERT_TRUE(content.Open());
    CSpecialObject hole;
    hole.SetTemplate(BlackHoleTemplateId);
    ASSERT_NE(dynamic_cast<CBlackHoleParam*>(hole.GetParam().get()), nullptr);
    EXPECT_EQ(hole.ImageId, L"sun");
    EXPECT_EQ(hole.ParticleId, L"swirl");
    EXPECT_EQ(hole.Size, Vector<float>(10, 10));

    CSpecialObject portal;
    portal.SetTemplate(EntrancePortalTemplateId);
    EXPECT_NE(dynamic_cast<CPortalParam*>(portal.GetParam().get()), nullptr);
    EXPECT_EQ(portal.ParticleId, L"");
    EXPECT_EQ(portal.Size, Vector<float>(4, 4));

    CSpecialObject generator;
    generator.SetTemplate(L"ball_generator");
    ASSERT_NE(generator.GetParam(), nullptr);
    EXPECT_EQ(typeid(*generator.GetParam()), typeid(CSpecialObjectParam));
}

TEST_F(SpecialObjectTest, UnknownTemplateChangesOnlyTheId) {
    m_App.GetSettings().RemoveChild(m_App.GetSettings().GetFirstChild());
    CSpecialObject hole;
    hole.Size = {3, 4};
    hole.SetTemplate(BlackHoleTemplateId);
    EXPECT_EQ(hole.Template, BlackHoleTemplateId);
    EXPECT_EQ(hole.GetParam(), nullptr);
    EXPECT_EQ(hole.Size, Vector<float>(3, 4));
}

TEST_F(SpecialObjectTest, CopiesOwnTheirParameters) {
    CSpecialObject portal;
    portal.SetTemplate(EntrancePortalTemplateId);
    static_cast<CPortalParam&>(*portal.Param).SetExitPortal(L"exit 1");
    CSpecialObject copy(portal);
    static_cast<CPortalParam&>(*copy.Param).SetExitPortal(L"exit 2");
    CSpecialObject assigned;
    assigned = copy;
    static_cast<CPortalParam&>(*assigned.Param).SetExitPortal(L"exit 3");
    EXPECT_EQ(static_cast<CPortalParam&>(*portal.Param).GetExitPortal(), L"exit 1");
    EXPECT_EQ(static_cast<CPortalParam&>(*copy.Param).GetExitPortal(), L"exit 2");
    EXPECT_EQ(assigned.Template, EntrancePortalTemplateId);

    const CSpecialObject bare;
    const CSpecialObject bareCopy(bare);
    EXPECT_EQ(bareCopy.Param, nullptr);
}

TEST_F(LevelRecordTest, BlackHoleParameters) {
    struct Case {
        const char* element;
        float radius, mass;
        bool clockwise;
    } const cases[] = {
        {R"(<o clockwise="True"/>)", 7, 2, false},         // exact comparison
        {R"(<o clockwise="true"/>)", 7, 2, true},
        {R"(<o mass="4"/>)", 7, 4, false},                 // a missing radius keeps the old one
        {R"(<o radius="" mass="x"/>)", 0, 2, false},       // empty is 0, a bad number keeps the value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        CBlackHoleParam hole;
        hole.SetRadius(7);
        hole.SetMass(2);
        hole.Load(test::Parse(c.element)->GetFirstChild());
        EXPECT_EQ(hole.GetRadius(), c.radius);
        EXPECT_EQ(hole.GetMass(), c.mass);
        EXPECT_EQ(hole.IsClockwise(), c.clockwise);
    }

    CBlackHoleParam hole;
    hole.SetRadius(50);
    hole.SetMass(1.5f);
    hole.SetClockwise(true);
    brio::misc::CXmlWriter writer(false);
    {
        brio::misc::CXmlElement element(writer, "special_object");
        hole.Write(element);
    }
    EXPECT_EQ(test::WrittenText(writer), "<special_object radius=\"50\" mass=\"1.500\" clockwise=\"true\" />\n");

    hole.SetMass(-3);
    hole.SetRadius(-1);
    EXPECT_EQ(hole.GetMass(), 0.0f);
    EXPECT_EQ(hole.GetRadius(), 0.0f);
}

TEST_F(LevelRecordTest, ParameterClonesAreIndependent) {
    CPortalParam portal;
    portal.SetExitPortal(L"a");
    const SpecialObjectParamPtr clone = portal.Clone();
    static_cast<CPortalParam&>(*clone).SetExitPortal(L"b");
    EXPECT_EQ(portal.GetExitPortal(), L"a");

    CBlackHoleParam hole;
    hole.SetRadius(5);
    const SpecialObjectParamPtr holeClone = hole.Clone();
    static_cast<CBlackHoleParam&>(*holeClone).SetRadius(9);
    EXPECT_EQ(hole.GetRadius(), 5.0f);
    EXPECT_EQ(static_cast<CBlackHoleParam&>(*holeClone).GetRadius(), 9.0f);
}

TEST_F(LevelRecordTest, EditDialogKindFollowsTheParameterAndTheSameTemplateFlag) {
    std::vector<EditDialogKind> asked;
    EditDialogMaker previous = SetEditDialogMaker(
        [&asked](EditDialogKind kind, CLevelEditorMainWindow*, const SpecialObjectControls&, LayerList*,
                 const boost::intrusive_ptr<CPathEditorControl>&) {
            asked.push_back(kind);
            return EditDialogPtr(new brio::gui::CWindow());
        });
    CSpecialObjectParam plain;
    CBlackHoleParam hole;
    CPortalParam portal;
    const SpecialObjectControls none;
    const boost::intrusive_ptr<CPathEditorControl> noPaths;
    for (const bool same : {true, false})
        for (CSpecialObjectParam* param : {&plain, static_cast<CSpecialObjectParam*>(&hole),
                                           static_cast<CSpecialObjectParam*>(&portal)})
            EXPECT_TRUE(param->CreateEditDialog(nullptr, none, nullptr, noPaths, same));
    const std::vector<EditDialogKind> expected = {
        EditDialogKind::Generic, EditDialogKind::BlackHole, EditDialogKind::Portal,
        EditDialogKind::Generic, EditDialogKind::Generic,   EditDialogKind::Generic};
    EXPECT_EQ(asked, expected);

    SetEditDialogMaker(nullptr);
    EXPECT_EQ(hole.CreateEditDialog(nullptr, none, nullptr, noPaths, true), nullptr);
    SetEditDialogMaker(std::move(previous));
}

TEST_F(LevelRecordTest, ControlStateKeys) {
    const CControlState fresh;
    EXPECT_EQ(fresh.GetColor(), (brio::graphics::Color{255, 255, 255, 255}));
    EXPECT_EQ(fresh.GetSize(), (Vector<float>{0, 0}));
    EXPECT_EQ(fresh.GetPosition(), (Vector<float>{0, 0}));
    EXPECT_EQ(fresh.GetAngle(), 0.0f);
    EXPECT_EQ(fresh.GetTime(), 0.0f);
    EXPECT_FALSE(fresh.IsBeginAnim());
    EXPECT_EQ(fresh.GetPathPosition(), (PathPosition{1, 0.0f}));

    CControlState state;
    state.SetTime(2);
    state.SetPosition({10, 20});
    state.SetSize({50, 26});
    brio::misc::CXmlWriter writer(false);
    {
        brio::misc::CXmlElement element(writer, "state");
        state.Write(element);
    }
    EXPECT_EQ(test::WrittenText(writer),
              "<state t=\"2\" ba=\"0\" pp=\"1\" pc=\"0\" ps=\"10 20\" a=\"0\" sz=\"50 26\" cl=\"-1\" />\n");
    state.SetTime(1.5f);
    brio::misc::CXmlWriter fraction(false);
    {
        brio::misc::CXmlElement element(fraction, "state");
        state.Write(element);
    }
    EXPECT_EQ(test::WrittenText(fraction).rfind("<state t=\"1.500\" ", 0), 0u) << test::WrittenText(fraction);

    struct Case {
        const char* element;
        Vector<float> pos, size;
        brio::graphics::Color color;
    } const cases[] = {
        {R"(<state x="5" ps="1 2" sz="3"/>)", {5, 0}, {3, 0}, {0, 0, 0, 0}},
        {R"(<state ps="1 2" cl="#128"/>)", {1, 2}, {0, 0}, {255, 255, 255, 128}},
        {R"(<state width="7" height="8" red="1"/>)", {0, 0}, {7, 8}, {1, 0, 0, 0}},
        {R"(<state ps="1 2" cl=""/>)", {1, 2}, {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        CControlState read;
        read.Load(test::Parse(c.element)->GetFirstChild());
        EXPECT_EQ(read.GetPosition(), c.pos);
        EXPECT_EQ(read.GetSize(), c.size);
        EXPECT_EQ(read.GetColor(), c.color);
    }

    CControlState clamped;
    clamped.Load(test::Parse(R"(<state t="1" pp="2" pc="1.7"/>)")->GetFirstChild());
    EXPECT_EQ(clamped.GetPathPosition(), (PathPosition{2, 1.0f}));
}

TEST_F(LevelRecordTest, SelectionReadsEveryChildsId) {
    Selection selection;
    selection.Load(test::Parse(R"(<selection id="walls"><o id="a"/><x/><any id="c"/></selection>)")->GetFirstChild());
    EXPECT_EQ(selection.Name, L"walls");
    EXPECT_EQ(selection.Ids, (std::vector<std::wstring>{L"a", L"", L"c"}));
    brio::misc::CXmlWriter writer(false);
    {
        brio::misc::CXmlElement root(writer, "level");
        selection.Write(root);
    }
    EXPECT_EQ(test::WrittenText(writer),
              "<level >\n<selection id=\"walls\" >\n<o id=\"a\" />\n<o id=\"\" />\n<o id=\"c\" />\n</selection>\n</level>\n");
}

}  // namespace
}  // namespace tarn::le

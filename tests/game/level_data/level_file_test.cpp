// The level document: the reader's rules element by element (absent attributes, old key forms, the
// old flag bit, first-wins tables, damaged numbers) and the writer's exact text.
#include <gtest/gtest.h>

#include "game/level_data/level.h"
#include "game/level_data/animation.h"
#include "game/world/xml_fixture.h"
#include "game/world/gl_content_fixture.h"
#include "level_data_fixture.h"

namespace tarn::le {
namespace {

using brio::graphics::Color;

class LevelFileTest : public test::LevelDataTest {
protected:
    LevelFileTest() {
        LoadTemplates(R"(<brick_template id="red" shape="0" size="50 26" max_hp="3"/>)");
        LoadSettings(R"(<Game><SpecialObjects><special_object id="black_hole_special_object" image_id="sun"/>
                        <special_object id="entrance_portal_special_object" image_id="white"/></SpecialObjects></Game>)");
    }
    static std::string Document(const std::string& layerBody, const std::string& rootRest = "") {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<level " + rootRest + "><layer id=\"l\">" + layerBody +
               "</layer></level>";
    }
    static Brick ReadBrick(const std::string& element) {
        const LevelData data = ReadLevel(Document(element));
        EXPECT_EQ(data.Layers.size(), 1u);
        EXPECT_EQ(data.Layers[0].Objects.Bricks.size(), 1u);
        return data.Layers.empty() || data.Layers[0].Objects.Bricks.empty() ? Brick() : data.Layers[0].Objects.Bricks[0];
    }
};

TEST_F(LevelFileTest, BrickAttributes) {
    struct Case {
        const char* element;
        std::uint32_t flags;
        std::int32_t state;
        bool hasTemplate;
    } const cases[] = {
        {R"(<brick flags="8" ps="3" template="red"/>)", 48, 3, true},
        {R"(<brick flags="9" template="nothing"/>)", 49, 0, false},
        {R"(<brick flags="2" ps=""/>)", 2, 0, false},
        {R"(<brick/>)", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const Brick brick = ReadBrick(c.element);
        EXPECT_EQ(brick.Flags, c.flags);
        EXPECT_EQ(brick.PhysicalState, c.state);
        EXPECT_EQ(brick.Template != nullptr, c.hasTemplate);
    }

    // A template no set holds is kept by id and written back.
    const Brick unknown = ReadBrick(R"(<brick template="nothing"/>)");
    EXPECT_EQ(unknown.TemplateId, L"nothing");
    brio::misc::CXmlWriter writer(false);
    {
        brio::misc::CXmlElement root(writer, "layer");
        unknown.Write(root);
    }
    EXPECT_NE(test::WrittenText(writer).find(" template=\"nothing\" "), std::string::npos) << test::WrittenText(writer);

    // A record read over an older state takes state 0 when ps is absent.
    Brick brick;
    brick.PhysicalState = 4;
    brick.Load(test::Parse("<brick/>")->GetFirstChild());
    EXPECT_EQ(brick.PhysicalState, 0);
}

TEST_F(LevelFileTest, Animations) {
    struct Case {
        const char* element;
        std::int32_t behaviour;
        PathPosition position;
        bool snap;
        std::size_t states;
    } const cases[] = {
        {R"(<image><anim is="1" pp="2" pc="0.5"/></image>)", 0, {2, 0.5f}, true, 0},
        {R"(<image><anim beh="7" pc="1.5"><state t="1"/><stat t="2"/><state t="3"/></anim></image>)", 0, {0, 1.0f}, false, 2},
        {R"(<image><anim beh="2" pc="-1"/></image>)", 2, {0, 0.0f}, false, 0},
        {R"(<image><animation is_snap="5" pos_point="3" pos_coef="0.25" behavior="1"><state time="1"/></animation>
             <anim beh="2"/></image>)", 1, {3, 0.25f}, true, 1},
        {R"(<image/>)", 0, {0, 0.0f}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const LevelData data = ReadLevel(Document(c.element));
        ASSERT_EQ(data.Layers[0].Objects.Images.size(), 1u);
        const AnimationData& animation = data.Layers[0].Objects.Images[0].Animation;
        EXPECT_EQ(animation.Behavior, c.behaviour);
        EXPECT_EQ(animation.PathPos, c.position);
        EXPECT_EQ(animation.IsSnap, c.snap);
        EXPECT_EQ(animation.States.size(), c.states);
    }
}

TEST_F(LevelFileTest, RootListsAndTables) {
    const LevelData data = ReadLevel(R"x(<?xml version="1.0"?>
        <anything mwb="5" uid0="4" uid6="9" only_board_shadow="true" script="run()">
          <brick_bonus id="life" chance="0.5"/><random_bonus id="life" chance="2"/><brick_bonus id="life" chance="0.9"/>
          <brick_bonus id="gun"/>
          <dir_light dir_x="0" dir_y="1" shadow_alpha="100"/>
          <path id="4" name="empty"/>
          <path id="5" name="two"><p x="0" y="0"/><p x="10" y="0"/></path>
          <selection id="s"><o id="a"/></selection>
          <layer id="second" layer="2" anim="1"><keypoint frame="3" time="40" mt="true"/></layer>
        </anything>)x");
    EXPECT_EQ(data.MinBricksForWarp, 5);
    EXPECT_EQ(data.Uids[0], 4);
    EXPECT_EQ(data.Uids[1], 1);
    EXPECT_EQ(data.Uids[6], 9);
    EXPECT_TRUE(data.OnlyBoardShadow);
    EXPECT_EQ(data.Script, "run()");
    EXPECT_EQ(data.BrickBonuses, (BonusMap{{L"gun", 0.0f}, {L"life", 0.5f}}));
    EXPECT_EQ(data.RandomBonuses, (BonusMap{{L"life", 2.0f}}));
    EXPECT_EQ(data.DirLight.GetDirection(), Vector<float>(0, 1));
    EXPECT_EQ(data.DirLight.GetShadowAlpha(), 100);
    ASSERT_EQ(data.Paths.size(), 1u);
    EXPECT_EQ(data.Paths[0].GetName(), L"two");
    ASSERT_EQ(data.Selections.size(), 1u);
    ASSERT_EQ(data.Layers.size(), 1u);
    EXPECT_EQ(data.Layers[0].Layer, 2u);
    EXPECT_EQ(data.Layers[0].Anim, 1);
    ASSERT_EQ(data.Layers[0].KeyPoints.size(), 1u);
    EXPECT_EQ(data.Layers[0].KeyPoints[0].Time, 40);
    EXPECT_TRUE(data.Layers[0].KeyPoints[0].Mt);
}

TEST_F(LevelFileTest, CommonAttributes) {
    const LevelData data = ReadLevel(Document(
        R"(<point_light id="a" pos="1.5 2" size="3" color="#128 255 0 0" angle="0.25" layer="-1" inner_circle="5"/>
           <point_light color="-16711936"/><point_light color=""/>)"));
    const auto& lights = data.Layers[0].Objects.Lights;
    ASSERT_EQ(lights.size(), 3u);
    EXPECT_EQ(lights[0].Id, L"a");
    EXPECT_EQ(lights[0].Pos, Vector<float>(1.5f, 2));
    EXPECT_EQ(lights[0].Size, Vector<float>(3, 0));
    EXPECT_EQ(lights[0].Color, Color(255, 0, 0, 128));
    EXPECT_EQ(lights[0].Angle, 0.25f);
    EXPECT_EQ(lights[0].Layer, -1);
    EXPECT_EQ(lights[0].InnerCircle, 5.0f);
    EXPECT_EQ(lights[0].OuterCircle, 100.0f);
    EXPECT_EQ(lights[1].Color, Color(0, 255, 0, 255));
    EXPECT_EQ(lights[2].Color, Color(0, 0, 0, 0));
}

TEST_F(LevelFileTest, NumberThatIsNoNumberKeepsTheFieldAndTheRestLoads) {
    const LevelData data =
        ReadLevel(Document(R"(<brick hp="lots" mass="2" score="1x"/><brick hp="4"/>)", R"(mwb="many" uid0="7")"));
    ASSERT_EQ(data.Layers[0].Objects.Bricks.size(), 2u);
    EXPECT_EQ(data.Layers[0].Objects.Bricks[0].Hp, 1);
    EXPECT_EQ(data.Layers[0].Objects.Bricks[0].Mass, 2.0f);
    EXPECT_EQ(data.Layers[0].Objects.Bricks[0].Score, 0);
    EXPECT_EQ(data.Layers[0].Objects.Bricks[1].Hp, 4);
    EXPECT_EQ(data.MinBricksForWarp, 3);
    EXPECT_EQ(data.Uids[0], 7);
    EXPECT_FALSE(m_Log.FindRecords(L"core", L"lots").empty());
}

TEST_F(LevelFileTest, KeyStateTextThatIsNoNumberReadsZeroAndTheRestLoads) {
    const LevelData data = ReadLevel(Document(
        R"(<brick id="a"><anim><state t="soon" ps="5 6" sz="x 2" cl="1"/></anim></brick><whatever/><brick id="b"/>)"));
    const auto& bricks = data.Layers[0].Objects.Bricks;
    ASSERT_EQ(bricks.size(), 2u);
    ASSERT_EQ(bricks[0].Animation.States.size(), 1u);
    const CControlState& state = *bricks[0].Animation.States[0];
    EXPECT_EQ(state.GetTime(), 0.0f);
    EXPECT_EQ(state.GetPosition(), Vector<float>(5, 6));
    EXPECT_EQ(bricks[1].Id, L"b");
    EXPECT_FALSE(m_Log.FindRecords(L"core", L"soon").empty());
}

TEST_F(LevelFileTest, SpecialObjectsKeepStoredValues) {
    test::GlContent content;  // the black hole's image "sun" is 10 x 10
    ASSERT_TRUE(content.Open());
    const LevelData data = ReadLevel(Document(
        R"(<special_object tepmlate="black_hole_special_object" radius="40" mass="2" size="10 20"/>
           <special_object tepmlate="black_hole_special_object"/>
           <special_object tepmlate="entrance_portal_special_object" exit_portal="out"/>
           <special_object tepmlate="unknown" size="3 4" radius="9"/>
           <special_object template="black_hole_special_object"/>)"));
    const auto& objects = data.Layers[0].Objects.SpecialObjects;
    ASSERT_EQ(objects.size(), 5u);
    const auto* hole = dynamic_cast<const CBlackHoleParam*>(objects[0].Param.get());
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->GetRadius(), 40.0f);
    EXPECT_EQ(hole->GetMass(), 2.0f);
    EXPECT_EQ(objects[0].Size, Vector<float>(10, 20));
    EXPECT_EQ(objects[1].Size, Vector<float>(10, 10));
    EXPECT_EQ(static_cast<const CPortalParam&>(*objects[2].Param).GetExitPortal(), L"out");
    EXPECT_EQ(typeid(*objects[3].Param), typeid(CSpecialObjectParam));
    EXPECT_EQ(objects[3].Size, Vector<float>(3, 4));
    EXPECT_EQ(objects[3].ImageId, L"");
    EXPECT_EQ(objects[4].Template, L"");  // only the old spelling is read
}

TEST_F(LevelFileTest, BrickChildrenEffectsAndBonuses) {
    const Brick brick = ReadBrick(R"(<brick template="red"><bonus id="b" chance="1"/><bonus id="a" chance="0.5"/>
        <bonus id="a" chance="3"/><effect id="blink" type="phasing_effect" phasing_period="500"/><predefined_effect id="x"/></brick>)");
    EXPECT_EQ(brick.Bonuses, (BonusMap{{L"a", 0.5f}, {L"b", 1.0f}}));
    ASSERT_EQ(brick.Effects.size(), 2u);
    EXPECT_EQ(brick.Effects[0]->GetType(), L"phasing_effect");

    // Written and read back, the effect data are equal.
    LevelData data;
    data.Layers.emplace_back();
    data.Layers[0].Objects.Bricks.push_back(brick);
    const LevelData back = ReadLevel(WriteLevel(data));
    const Brick& again = back.Layers[0].Objects.Bricks[0];
    ASSERT_EQ(again.Effects.size(), 2u);  // the id outside the catalogue is kept
    EXPECT_TRUE(again.Effects[0]->Equals(*brick.Effects[0]));
    EXPECT_TRUE(again.Effects[1]->Equals(*brick.Effects[1]));
    EXPECT_EQ(again.Bonuses, brick.Bonuses);
}

// A level with one of everything, built here, against the stored document.
LevelData FixtureLevel() {
    LevelData data;
    data.OnlyBoardShadow = true;
    data.ChangeEffect = L"fade";
    data.MinBricksForWarp = 4;
    data.Uids = {3, 1, 2, 1, 1, 2, 1};
    data.Script = "if a < b then go('x') end";
    data.DirLight.SetDirection({0.5f, 1});
    data.BrickBonuses = {{L"life", 0.5f}, {L"gun", 2}};
    data.RandomBonuses = {{L"slow", 0.0f}};

    Layer layer;
    layer.Id = L"Layer 1";
    layer.Layer = 1;
    layer.KeyPoints.push_back({0, 0, false});
    layer.KeyPoints.push_back({24, 1000, true});

    Brick brick;
    brick.SetTemplate(*CBrickTemplateSets::Instance().FindTemplate(L"red"));
    brick.Id = L"brick \"1\" & <2>\t'";
    brick.Pos = {100, 50.25f};
    brick.Color = Color(255, 0, 0, 128);
    brick.Bonuses = {{L"life", 1}};
    brick.Scripts[1] = "hit()";
    brick.Group = L"row";
    ControlStatePtr state(new CControlState);
    state->SetTime(1.5f);
    state->SetBeginAnim(true);
    state->SetPathPosition({2, 0.5f});
    brick.Animation.States.push_back(state);
    brick.Animation.Behavior = AnimLoop;
    brick.Animation.Path = L"Path 1";
    layer.Objects.Bricks.push_back(brick);

    Image image;
    image.Id = L"image 1";
    image.image.SetImage(L"sun");
    image.Size = {10, 10};
    layer.Objects.Images.push_back(image);

    CSpecialObject hole;
    hole.Template = BlackHoleTemplateId;
    auto* param = new CBlackHoleParam;
    param->SetRadius(50);
    param->SetMass(1.5f);
    param->SetClockwise(true);
    hole.Param.reset(param);
    layer.Objects.SpecialObjects.push_back(hole);
    CSpecialObject bare;  // no parameter object: written without parameter attributes
    bare.Template = L"ball_generator";
    layer.Objects.SpecialObjects.push_back(bare);

    Light light;
    light.Angle = 0.0001f;
    layer.Objects.Lights.push_back(light);

    ObjectGroup group;
    group.Object.Id = L"group 1";
    group.Object.Pos = {5, 5};
    group.Objects.Images.push_back(image);
    layer.Groups.push_back(group);
    data.Layers.push_back(layer);

    CPath path;  // read, for an id of its own
    path.Load(test::Parse(R"(<path id="6" name="Path 1"><p x="0" y="0"/><p x="100" y="0" line="1"/></path>)")->GetFirstChild());
    data.Paths.push_back(path);

    data.Selections.push_back({L"all", {L"image 1", L"group 1"}});
    return data;
}

TEST_F(LevelFileTest, WriterTextEqualsTheStoredDocument) {
    const std::string written = WriteLevel(FixtureLevel());
    EXPECT_EQ(written, Golden("fixture_level.xml"));
    // Read back and written again, the text is the same but for the angle 0.0001 written as "0.000".
    std::string again = written;
    again.replace(again.find("angle=\"0.000\""), 13, "angle=\"0\"");
    EXPECT_EQ(WriteLevel(ReadLevel(written)), again);
}

}  // namespace
}  // namespace tarn::le

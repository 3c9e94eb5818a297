// Building a layer's controls and tree nodes from its level record, and writing them back in tree
// order.
#include "editors/level/layer_build.h"

#include <gtest/gtest.h>

#include "controls_fixture.h"

namespace tarn::le {
namespace {

using test::ChildTexts;
using test::ControlsTest;
using test::Names;
using Texts = std::vector<std::wstring>;

class LayerBuildTest : public ControlsTest {
protected:
    LayerPtr Build(const Layer& record) {
        LayerPtr layer = AddLayer(&record);
        BuildLayerControls(*layer, record, *m_Tree, m_Paths.get());
        return layer;
    }
    static ObjectGroup Group(const std::wstring& id, std::int32_t layer) {
        ObjectGroup group;
        group.Object.Id = id;
        group.Object.Layer = layer;
        return group;
    }
    static Brick BrickOn(const std::wstring& id, std::int32_t layer,
                         std::int32_t state = CBrickTemplate::PhysicalStatic) {
        Brick brick = StaticBrick(id);
        brick.Layer = layer;
        brick.PhysicalState = state;
        return brick;
    }

    /// The node's control written into the lists, numbered on from counter.
    static void Append(const TreeNode& node, ObjectLists& lists, int& counter) {
        CControl* control = NodeControl(&node);
        switch (node.GetUserType()) {
            case TreeNodeBrick:
                CBrickControl::AppendBrickRecord(node, lists.Bricks, counter);
                break;
            case TreeNodeImage:
                static_cast<CImageControl*>(control)->AppendImageRecord(lists.Images, counter);
                break;
            case TreeNodeLight:
                static_cast<CLightControl*>(control)->AppendLightRecord(lists.Lights, counter);
                break;
            case TreeNodeSpecialObject:
                CSpecialObjectControl::AppendSpecialObjectRecord(node, lists.SpecialObjects, counter);
                break;
        }
    }
    /// The layer written as the commit walks the tree: each node in order, a group before its members.
    static Layer Write(const CLayer& layer, const Layer& original) {
        Layer record;
        record.Id = original.Id;
        record.Layer = original.Layer;
        layer.WriteRecord(record);
        int counter = 1;
        for (const TreeNode* node = layer.GetNode()->GetFirstChild(); node; node = node->GetNextSibling()) {
            if (node->GetUserType() != TreeNodeGroup) {
                Append(*node, record.Objects, counter);
                continue;
            }
            record.Groups.emplace_back();
            ObjectGroup& group = record.Groups.back();
            static_cast<CGroupControl*>(NodeControl(node))->WriteRecord(group.Object);
            group.Object.Layer = counter++;
            for (const TreeNode* member = node->GetFirstChild(); member; member = member->GetNextSibling())
                Append(*member, group.Objects, counter);
        }
        return record;
    }
    static std::string Text(const Layer& record) {
        brio::misc::CXmlWriter writer(false);
        {
            brio::misc::CXmlElement root(writer, "layers");
            record.Write(root);
        }
        return tarn::test::WrittenText(writer);
    }
};

TEST_F(LayerBuildTest, TheNumbersGiveTheTreeAndTheControlList) {
    struct Case {
        const char* name;
        Layer record;
        Texts layerNodes, groupNodes, controls;
    };
    Layer example;
    example.Objects.Bricks = {BrickOn(L"brick 1", 1)};
    example.Groups = {Group(L"group 2", 2)};
    example.Groups[0].Objects.Images = {Named<Image>(L"image 3", 3)};
    example.Groups[0].Objects.Bricks = {BrickOn(L"brick 4", 4)};
    example.Objects.Lights = {Named<Light>(L"light 5", 5)};

    Layer ties;
    ties.Objects.Bricks = {BrickOn(L"brick", 1)};
    ties.Groups = {Group(L"group", 1)};
    ties.Groups[0].Objects.Images = {Named<Image>(L"image", 2)};
    ties.Groups[0].Objects.SpecialObjects = {Named<CSpecialObject>(L"special", 2)};
    ties.Groups[0].Objects.Lights = {Named<Light>(L"light", 2)};

    Layer moving;
    moving.Objects.Images = {Named<Image>(L"first", 1)};
    moving.Groups = {Group(L"group", 2)};
    moving.Groups[0].Objects.Images = {Named<Image>(L"member", 3)};
    moving.Groups[0].Objects.Bricks = {BrickOn(L"loose", 4, CBrickTemplate::PhysicalDynamic)};

    Layer empty;
    empty.Objects.Bricks = {BrickOn(L"brick", 1)};
    empty.Groups = {Group(L"group", 2)};
    empty.Objects.Images = {Named<Image>(L"image", 3)};

    Layer largest;  // a record numbered 0xFFFFFFFF comes last
    largest.Objects.Bricks = {BrickOn(L"last", -1), BrickOn(L"after it", 2)};
    largest.Objects.Images = {Named<Image>(L"image", 7)};

    const Case cases[] = {
        {"the example",
         example,
         {L"brick 1", L"group 2", L"light 5"},
         {L"image 3", L"brick 4"},
         {L"brick 1", L"group 2", L"image 3", L"brick 4", L"light 5"}},
        {"equal numbers",
         ties,
         {L"group", L"brick"},
         {L"light", L"image", L"special"},
         {L"group", L"light", L"image", L"special", L"brick"}},
        {"a moving brick in a group",
         moving,
         {L"first", L"group", L"loose"},
         {L"member"},
         {L"loose", L"first", L"group", L"member"}},
        {"a group without members",
         empty,
         {L"brick", L"group", L"image"},
         {},
         {L"brick", L"group", L"image"}},
        {"the largest number",
         largest,
         {L"image", L"last", L"after it"},
         {},
         {L"image", L"last", L"after it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LayerPtr layer = Build(c.record);
        EXPECT_EQ(ChildTexts(layer->GetNode()), c.layerNodes);
        EXPECT_EQ(Names(layer->GetControls()), c.controls);
        const TreeNode* group = layer->GetNode()->GetFirstChild();
        while (group && group->GetUserType() != TreeNodeGroup) group = group->GetNextSibling();
        if (group) {
            EXPECT_TRUE(group->ReadFlag(TreeNode::FlagGroup));
            EXPECT_EQ(ChildTexts(group), c.groupNodes);
        }
        // One count from the layer's list, one more from a group's entry; the nodes hold none.
        for (const ControlPtr& control : layer->GetControls()) {
            EXPECT_EQ(NodeControl(control->GetNode()), control.get());
            EXPECT_EQ(control->GetRefCount(), control->GetParentGroup() ? 2 : 1);
        }
    }
}

TEST_F(LayerBuildTest, ASpecialObjectWithoutKeyStatesKeepsItsAnimationBlock) {
    CSpecialObject record = Named<CSpecialObject>(L"generator");
    record.Template = L"ball_generator";
    record.Animation.Behavior = AnimPingPong;
    record.Animation.IsSnap = true;
    record.Animation.Path = L"line";
    record.Animation.PathPos = {1, 0.25f};
    record.Pos = {25, 0};  // on the path at that position
    const auto object = Make<CSpecialObjectControl>(record, TreeNodeSpecialObject);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"ball_generator").size(), 1u);  // no such template here

    CSpecialObject written;
    object->WriteRecord(written);
    EXPECT_EQ(written.Template, L"ball_generator");
    EXPECT_EQ(written.Animation.Behavior, AnimPingPong);
    EXPECT_TRUE(written.Animation.IsSnap);
    EXPECT_EQ(written.Animation.Path, L"line");
    EXPECT_EQ(written.Animation.PathPos, (PathPosition{1, 0.25f}));
    EXPECT_TRUE(written.Animation.States.empty());
}

TEST_F(LayerBuildTest, ALayerWrittenBackInTreeOrderGivesEqualRecords) {
    const auto state = [](float time, const LevelObjectRecord& object) {
        ControlStatePtr s(new CControlState);
        s->SetTime(time);
        s->SetPosition(object.Pos);
        s->SetSize(object.Size);
        s->SetAngle(object.Angle);
        s->SetColor(object.Color);
        s->SetPathPosition(object.Animation.PathPos);
        return s;
    };
    Layer record;
    record.Id = L"front";
    record.Anim = AnimLoop;
    record.KeyPoints = {{0, 0, true}, {20, 1000, false}};

    Brick brick = BrickOn(L"brick", 1);
    brick.TemplateId = L"missing";  // written back by id
    brick.Animation.States = {state(0, brick), state(1, brick)};
    brick.Animation.States[0]->SetBeginAnim(true);
    brick.Animation.Behavior = AnimLoop;
    record.Objects.Bricks = {brick};

    ObjectGroup group = Group(L"group", 2);
    group.Object.Size = {30, 30};
    group.Object.Animation.Behavior = AnimLoop;
    group.Object.Animation.States = {state(0, group.Object), state(1, group.Object)};
    group.Object.Animation.States[0]->SetBeginAnim(true);
    Image member = Named<Image>(L"member", 3);
    member.Pos = {20, 30};
    member.Animation.Behavior = AnimLoop;
    member.Animation.States = {state(0, member), state(1, member)};
    member.Animation.States[0]->SetBeginAnim(true);
    group.Objects.Images = {member};
    group.Objects.Bricks = {BrickOn(L"member brick", 4)};
    record.Groups = {group};

    Light light = Named<Light>(L"light", 5);
    light.InnerCircle = 10;
    light.OuterCircle = 40;
    light.Size = {15, 15};
    record.Objects.Lights = {light};
    CSpecialObject special = Named<CSpecialObject>(L"special", 6);
    special.Animation.IsSnap = true;
    special.Animation.Path = L"line";
    special.Animation.PathPos = {1, 0.0f};  // the path's start, where it stands
    record.Objects.SpecialObjects = {special};
    for (LevelObjectRecord* object : {static_cast<LevelObjectRecord*>(&record.Objects.Lights[0]),
                                      static_cast<LevelObjectRecord*>(&record.Objects.SpecialObjects[0])}) {
        object->Animation.Behavior = AnimLoop;
        object->Animation.States = {state(0, *object), state(1, *object)};
        object->Animation.States[0]->SetBeginAnim(true);
    }

    const LayerPtr layer = Build(record);
    const Layer written = Write(*layer, record);
    EXPECT_EQ(Text(written), Text(record));

    // Built again from what was written: the same tree and list.
    const LayerPtr again = Build(written);
    EXPECT_EQ(ChildTexts(again->GetNode()), ChildTexts(layer->GetNode()));
    EXPECT_EQ(Names(again->GetControls()), Names(layer->GetControls()));
}

}  // namespace
}  // namespace tarn::le

// The level editor's controls: building from records, setters and their rules, key states, groups,
// clones and the write-back.
#include <gtest/gtest.h>

#include <cmath>

#include "controls_fixture.h"

namespace tarn::le {
namespace {

using brio::graphics::Color;
using test::ControlsTest;

TEST_F(ControlsTest, SnappingKeepsAControlOnItsPath) {
    Image record = Named<Image>(L"sign");
    record.Pos = {30, 0};
    record.Animation.IsSnap = true;
    record.Animation.Path = L"line";
    const auto image = Make<CImageControl>(record, TreeNodeImage);
    ASSERT_EQ(image->GetPathEditor(), m_Line);
    EXPECT_NEAR(image->GetPos().x, 30.0f, 0.001f);

    const PathPosition before = image->GetPathPosition();
    const Vector<float> onPath = image->GetPos();
    image->SetPos(onPath.x + 0.005f, 0.005f);  // within 0.01 of its path point: stays there
    EXPECT_EQ(image->GetPathPosition(), before);
    EXPECT_EQ(image->GetPos(), onPath);

    image->SetPos(70, 20);  // farther: the nearest point of the path
    EXPECT_NEAR(image->GetPos().x, 70.0f, 0.01f);
    EXPECT_NEAR(image->GetPos().y, 0.0f, 0.01f);
    EXPECT_EQ(image->GetData().Pos, image->GetPos());

    // Leaving the path detaches every position from it.
    image->AddKeyState(0);
    EXPECT_FALSE(m_Line->GetAttached().empty());
    image->SetPathEditor(nullptr);
    EXPECT_TRUE(m_Line->GetAttached().empty());
    EXPECT_EQ(image->GetPath(), nullptr);
}

TEST_F(ControlsTest, ApplyStateTakesTheFirstStateWholeOrInterpolates) {
    const auto image = Make<CImageControl>(Named<Image>(L"sign"), TreeNodeImage);
    CControlState from, to;
    from.SetPosition({10, 20});
    from.SetSize({4, 6});
    from.SetAngle(0.5f);
    from.SetColor(Color(0, 0, 0, 0));
    to.SetPosition({30, 40});
    to.SetSize({8, 10});
    to.SetAngle(1.5f);
    to.SetColor(Color(255, 255, 255, 255));

    ASSERT_TRUE(image->ApplyState(&from, &to, 0.0f));
    EXPECT_EQ(image->GetPos(), Vector<float>(10, 20));
    EXPECT_EQ(image->GetSize(), Vector<float>(4, 6));
    EXPECT_EQ(image->GetAngle(), 0.5f);
    EXPECT_EQ(image->GetColor(), Color(0, 0, 0, 0));

    ASSERT_TRUE(image->ApplyState(&from, &to, 0.5f));
    EXPECT_EQ(image->GetPos(), Vector<float>(20, 30));
    EXPECT_EQ(image->GetSize(), Vector<float>(6, 8));
    EXPECT_EQ(image->GetAngle(), 1.0f);
    EXPECT_EQ(image->GetColor(), Color(127, 127, 127, 127));
    EXPECT_EQ(image->GetData().Color, Color(127, 127, 127, 127));

    ASSERT_TRUE(image->ApplyState(&to, nullptr, 0.7f));  // no next state
    EXPECT_EQ(image->GetPos(), Vector<float>(30, 40));
}

TEST_F(ControlsTest, ColoursAreStoredWithinTheChannelRange) {
    const auto image = Make<CImageControl>(Named<Image>(L"sign"), TreeNodeImage);
    image->SetColor(Color(300, -5, 128, 256));
    EXPECT_EQ(image->GetColor().r, 255);
    EXPECT_EQ(image->GetColor().g, 0);
    EXPECT_EQ(image->GetColor().a, 255);
    image->AddKeyState(0);
    EXPECT_EQ(image->GetKeyState(0)->GetColor().ToPacked(), 0xFFFF0080u);  // no channel spills into another
}

TEST_F(ControlsTest, ALightKeepsItsFixedSizeAndLeavesItsRecordsSizeAndAngle) {
    Light record = Named<Light>(L"lamp");
    record.Size = {3, 4};
    const auto light = Make<CLightControl>(record, TreeNodeLight);
    light->SetSize(100, 50);
    light->SetAngle(1.0f);
    EXPECT_EQ(light->GetSize(), Vector<float>(15, 15));
    EXPECT_EQ(light->GetAngle(), 1.0f);

    Light written;
    light->WriteRecord(written);
    EXPECT_EQ(written.Size, Vector<float>(3, 4));
    EXPECT_EQ(written.Angle, 0.0f);
    EXPECT_EQ(written.InnerCircle, 30.0f);
    EXPECT_EQ(written.OuterCircle, 100.0f);
    EXPECT_FALSE(light->IsResizable());
    EXPECT_TRUE(light->IsProportional());
}

TEST_F(ControlsTest, BrickSizeHitPointsScoreAndLightCoefficient) {
    const BrickTemplatePtr circle = MakeTemplate(R"(<brick_template id="ball" shape="2" max_hp="3"/>)");
    const BrickTemplatePtr triangle = MakeTemplate(R"(<brick_template id="wedge" shape="1" max_hp="0"/>)");
    struct Case {
        const char* name;
        BrickTemplatePtr brickTemplate;
        Vector<float> asked, size;
    } const cases[] = {
        {"circle", circle, {40, 10}, {40, 40}},
        {"triangle", triangle, {40, 10}, {40, 34.641f}},
        {"no template, negative width", nullptr, {-5, 10}, {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brick record = StaticBrick(L"b");
        record.Template = c.brickTemplate;
        const auto brick = Make<CBrickControl>(record, TreeNodeBrick);
        brick->SetSize(c.asked.x, c.asked.y);
        EXPECT_EQ(brick->GetSize().x, c.size.x);
        EXPECT_NEAR(brick->GetSize().y, c.size.y, 0.001f);
        EXPECT_EQ(brick->GetData().Size, brick->GetSize());
        EXPECT_EQ(brick->IsProportional(), c.brickTemplate != nullptr);
    }

    Brick record = StaticBrick(L"b");
    record.Template = circle;
    const auto brick = Make<CBrickControl>(record, TreeNodeBrick);
    const struct { std::int32_t asked, hp; } hps[] = {{0, 1}, {7, 3}, {2, 2}};
    for (const auto& h : hps) {
        brick->SetHp(h.asked);
        EXPECT_EQ(brick->GetData().Hp, h.hp) << h.asked;
    }
    const auto bare = Make<CBrickControl>(StaticBrick(L"bare"), TreeNodeBrick);
    bare->SetHp(0);
    EXPECT_EQ(bare->GetData().Hp, 0);

    brick->SetScore(-5);
    EXPECT_EQ(brick->GetData().Score, 0);
    brick->SetLightK(1.5f);
    EXPECT_EQ(brick->GetData().LightK, 1.0f);
}

TEST_F(ControlsTest, ABrickWithoutItsTemplateIsLoggedAndWrittenBackAsRead) {
    Brick record = StaticBrick(L"lost");
    record.TemplateId = L"nowhere";
    const auto brick = Make<CBrickControl>(record, TreeNodeBrick);
    EXPECT_EQ(brick->GetHpImage(), nullptr);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"nowhere").size(), 1u);
    Brick written;
    brick->WriteRecord(written);
    EXPECT_EQ(written.TemplateId, L"nowhere");
    EXPECT_EQ(written.Id, L"lost");
}

TEST_F(ControlsTest, AnImageWithoutItsPictureIsLoggedAndKeepsItsId) {
    Image record = Named<Image>(L"sign");
    record.image.SetImage(L"no_such_picture");
    const auto image = Make<CImageControl>(record, TreeNodeImage);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"no_such_picture").size(), 1u);
    Image written;
    image->WriteRecord(written);
    EXPECT_EQ(written.image.GetImageId(), L"no_such_picture");
}

TEST_F(ControlsTest, HitsUseTheUnturnedRectangleAndTouchingIsNoHit) {
    Image record = Named<Image>(L"sign");
    record.Pos = {20, 20};
    record.Size = {20, 10};  // from (10, 15) to (30, 25)
    record.Angle = 1.0f;
    const auto image = Make<CImageControl>(record, TreeNodeImage);
    const struct {
        brio::misc::Rect<float> rect;
        bool hit;
    } cases[] = {
        {{30, 15, 5, 5}, false},  // sharing the right edge
        {{5, 25, 10, 5}, false},  // sharing the bottom edge
        {{0, 0, 10, 15}, false},  // touching the corner
        {{29, 24, 5, 5}, true},
        {{28, 10, 1, 2}, false},  // inside the turned shape's reach, outside the unturned one
        {{12, 16, 1, 1}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(image->IsIntersects(c.rect), c.hit) << c.rect.x << " " << c.rect.y;

    const brio::misc::Poly<4> poly = image->GetPoly();  // the corners turned about the pivot
    for (unsigned int i = 0; i < 4; ++i) {
        const Vector<float> d = poly.Point(i) - Vector<float>(20, 20);
        EXPECT_NEAR(d.x * d.x + d.y * d.y, 125.0f, 0.01f);
    }
}

TEST_F(ControlsTest, AMemberOfAGroupIsStaticWithoutKeyStatesAndFollowsTheGroup) {
    LevelObjectRecord groupRecord = Named<LevelObjectRecord>(L"g");
    groupRecord.Pos = {100, 100};
    const auto group = Make<CGroupControl>(groupRecord, TreeNodeGroup);
    EXPECT_EQ(group->GetSize(), Vector<float>(30, 30));  // no icon here

    Brick record = StaticBrick(L"b", 110, 100);
    record.PhysicalState = CBrickTemplate::PhysicalDynamic;
    const auto brick = Make<CBrickControl>(record, TreeNodeBrick, group->GetNode());
    EXPECT_FALSE(brick->HasAnimation());
    brick->SetPhysicalState(CBrickTemplate::PhysicalStatic);
    brick->SetSnap(true);
    brick->AddKeyState(0);
    brick->AddKeyState(1);
    ASSERT_TRUE(brick->HasAnimation());

    group->AddMember(*brick, nullptr);
    EXPECT_EQ(brick->GetData().PhysicalState, CBrickTemplate::PhysicalStatic);
    EXPECT_TRUE(brick->GetKeyStates().empty());
    EXPECT_FALSE(brick->IsSnap());
    EXPECT_FALSE(brick->HasAnimation());
    EXPECT_EQ(brick->GetParentGroup(), group.get());

    group->SetAngle(3.14159265f / 2.0f);  // a quarter turn carries the member round
    EXPECT_NEAR(brick->GetPos().x, 100.0f, 0.001f);
    EXPECT_NEAR(brick->GetPos().y, 110.0f, 0.001f);
    group->SetPos(0, 0);
    EXPECT_NEAR(brick->GetPos().y, 10.0f, 0.001f);
    group->SetColor(Color(128, 255, 255, 255));
    EXPECT_EQ(brick->GetColor().r, 128);

    group->RemoveMember(*brick);
    EXPECT_EQ(brick->GetParentGroup(), nullptr);
    EXPECT_TRUE(group->GetMembers().empty());
}

TEST_F(ControlsTest, ACloneHasEqualKeyStatesOfItsOwn) {
    const auto image = Make<CImageControl>(Named<Image>(L"sign"), TreeNodeImage);
    image->SetPos(5, 6);
    image->AddKeyState(0);
    image->SetPos(7, 8);
    image->AddKeyState(2);
    image->SetSelected(true);

    TreeNode* node = AddNode(TreeNodeImage);
    const ControlPtr copy = image->Clone(node);
    EXPECT_EQ(reinterpret_cast<CControl*>(node->GetUserData()), copy.get());
    EXPECT_EQ(copy->GetNode(), node);
    EXPECT_EQ(copy->GetName(), L"sign");
    EXPECT_TRUE(copy->IsSelected());
    ASSERT_EQ(copy->GetKeyStates().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(copy->GetKeyState(i), image->GetKeyState(i));
        EXPECT_EQ(copy->GetKeyState(i)->GetPosition(), image->GetKeyState(i)->GetPosition());
        EXPECT_EQ(copy->GetKeyState(i)->GetTime(), image->GetKeyState(i)->GetTime());
    }
    copy->GetKeyState(0)->SetPosition({1, 1});
    EXPECT_EQ(image->GetKeyState(0)->GetPosition(), Vector<float>(5, 6));
}

TEST_F(ControlsTest, AGroupAddedToALayerPutsItsMembersRightAfterItself) {
    const LayerPtr layer = AddLayer();
    const auto first = Make<CImageControl>(Named<Image>(L"first"), TreeNodeImage, layer->GetNode());
    layer->AddControl(first, nullptr);
    const auto group = Make<CGroupControl>(Named<LevelObjectRecord>(L"g"), TreeNodeGroup, layer->GetNode());
    const auto a = Make<CImageControl>(Named<Image>(L"a"), TreeNodeImage, group->GetNode());
    const auto b = Make<CLightControl>(Named<Light>(L"b"), TreeNodeLight, group->GetNode());
    group->AddMember(*a, nullptr);
    group->AddMember(*b, a.get());

    layer->AddControl(group, first.get());
    EXPECT_EQ(test::Names(layer->GetControls()), (std::vector<std::wstring>{L"first", L"g", L"a", L"b"}));
    layer->RemoveControl(*group);
    EXPECT_EQ(test::Names(layer->GetControls()), (std::vector<std::wstring>{L"first"}));
}

TEST_F(ControlsTest, WritingBackCopiesTheRecordAndTheAnimationBlock) {
    Image record = Named<Image>(L"sign", 9);
    record.Animation.Behavior = AnimLoop;
    record.Animation.Path = L"line";
    const auto image = Make<CImageControl>(record, TreeNodeImage);
    image->SetPos(40, 0);
    image->AddKeyState(0);
    image->AddKeyState(1.5f);

    std::vector<Image> list;
    int counter = 4;
    image->AppendImageRecord(list, counter);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(counter, 5);
    const Image& written = list[0];
    EXPECT_EQ(written.Layer, 4);
    EXPECT_EQ(written.Id, L"sign");
    EXPECT_EQ(written.Pos, Vector<float>(40, 0));
    EXPECT_EQ(written.Animation.Behavior, AnimLoop);
    EXPECT_EQ(written.Animation.Path, L"line");
    ASSERT_EQ(written.Animation.States.size(), 2u);
    EXPECT_EQ(written.Animation.States[1]->GetTime(), 1.5f);
}

}  // namespace
}  // namespace tarn::le

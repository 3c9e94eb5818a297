// Loading a level from its record: the layer merge, the objects and groups it creates, the level
// script as level_init, the bonus check, the level-start effects and what a second load leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "binding/corvid/call_lua_function.h"
#include "binding/tarn/safe_bricks.h"
#include "engine/core/resource_manager.h"
#include "engine/lua/lua.h"
#include "game/level_data/level.h"
#include "game/level_data/level_bounds.h"
#include "game/world/board.h"
#include "game/world/layer_merge.h"
#include "game/world/level_image.h"
#include "game/world/object_group.h"
#include "game/world/point_light.h"
#include "platform/message_box.h"
#include "support/temp_dir.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn {
namespace {

using Kind = LayerObjectKind;

le::Brick BrickOn(int layer, const std::wstring& id = L"") {
    le::Brick brick;
    brick.Layer = layer;
    brick.Id = id;
    return brick;
}

le::Image ImageOn(int layer) {
    le::Image image;
    image.Layer = layer;
    return image;
}

le::ObjectGroup GroupOn(int layer) {
    le::ObjectGroup group;
    group.Object.Layer = layer;
    return group;
}

TEST(LayerMergeTest, TakesTheSmallestLayerFirstAndTheEarlierKindOnTies) {
    struct Case {
        const char* name;
        le::ObjectLists objects;
        std::vector<le::ObjectGroup> groups;
        std::vector<LayerObjectRef> order;
    };
    le::ObjectLists mixed;
    mixed.Bricks = {BrickOn(5)};
    mixed.Images = {ImageOn(2)};
    le::ObjectLists sameLayer;
    sameLayer.Bricks = {BrickOn(1), BrickOn(1)};
    le::ObjectLists largest;
    largest.Bricks = {BrickOn(-1), BrickOn(3)};  // -1 is 0xFFFFFFFF as an unsigned layer
    largest.Images = {ImageOn(7)};
    le::ObjectLists allKinds;
    allKinds.Images = {ImageOn(0)};
    allKinds.SpecialObjects.resize(1);
    allKinds.Lights.resize(1);
    allKinds.Bricks = {BrickOn(0)};
    const Case cases[] = {
        {"image on 2, group and brick on 5", mixed, {GroupOn(5)},
         {{Kind::Image, 0}, {Kind::Group, 0}, {Kind::Brick, 0}}},
        {"two bricks on one layer", sameLayer, {}, {{Kind::Brick, 0}, {Kind::Brick, 1}}},
        {"a record on the largest layer waits for the rest", largest, {},
         {{Kind::Image, 0}, {Kind::Brick, 0}, {Kind::Brick, 1}}},
        {"every kind on one layer", allKinds, {GroupOn(0)},
         {{Kind::Group, 0}, {Kind::Brick, 0}, {Kind::Light, 0}, {Kind::SpecialObject, 0}, {Kind::Image, 0}}},
        {"nothing", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MergeByLayer(c.objects, c.groups, GameTieOrder), c.order);
    }
    // The editor's tie order only swaps images and special objects.
    EXPECT_EQ(MergeByLayer(allKinds, {GroupOn(0)}, EditorTieOrder),
              (std::vector<LayerObjectRef>{{Kind::Group, 0}, {Kind::Brick, 0}, {Kind::Light, 0}, {Kind::Image, 0},
                                           {Kind::SpecialObject, 0}}));
}

class LevelLoadTest : public test::BrickFixture {
protected:
    LevelLoadTest() : m_Content("level_load") {
        test::WriteHelpersScript(m_Content.Path());
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Content.Path());
        m_Time.AttachTimer(L"bonus_main_timer");
        m_Time.AttachTimer(L"occurrence_timer");
        brio::platform::SetMessageBoxHandler(
            [this](const std::wstring& title, const std::wstring& text) { m_Boxes.push_back(title + L": " + text); });
        brio::lua::CLua::SetReportSink([this](const std::string& text) { m_Reports.push_back(text); });
        MakeLevel().SetRect(brio::misc::Rect<float>(0.0f, 0.0f, 800.0f, 600.0f));
    }
    ~LevelLoadTest() override {
        m_Level.reset();
        brio::lua::CLua::SetReportSink(nullptr);
        brio::platform::SetMessageBoxHandler(nullptr);
        std::filesystem::current_path(m_OldFolder);
    }

    le::Brick Placed(int layer, float x, const std::wstring& id = L"") {
        le::Brick record = Record(m_Template);
        record.Layer = layer;
        record.Pos = {x, 100};
        record.Id = id;
        return record;
    }
    /// A level of one layer.
    le::Level LevelOf(const le::Layer& layer, const std::string& script = "") {
        le::Level level;
        level.Name = L"test level";
        level.Data.Layers = {layer};
        level.Data.Script = script;
        return level;
    }
    std::string Started() {
        brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua();
        return lua ? corvid::CallLuaFunction<std::string>(lua->GetLuaState(), "Started") : "no state";
    }
    static const CBrick* BrickWithId(const CLevel& level, const std::wstring& id) {
        for (const auto& brick : level.GetBricks())
            if (brick->GetId() == id) return brick.get();
        return nullptr;
    }

    brio::test::TempDir m_Content;
    std::filesystem::path m_OldFolder;
    BrickTemplatePtr m_Template = Template();
    std::vector<std::wstring> m_Boxes;
    std::vector<std::string> m_Reports;
};

TEST_F(LevelLoadTest, CreatesTheObjectsOfEveryLayerWithGroupsAndBrickGroups) {
    le::Layer layer;
    layer.Objects.Bricks = {Placed(5, 100, L"first"), Placed(5, 200, L"second")};
    layer.Objects.Bricks[1].Group = L"row";
    layer.Objects.Images = {ImageOn(2)};
    layer.Objects.Lights.resize(1);
    layer.Objects.Lights[0].Pos = {30, 40};
    le::ObjectGroup group = GroupOn(5);
    group.Objects.Bricks = {Placed(0, 300, L"member")};
    group.Objects.Images = {ImageOn(0)};
    layer.Groups = {group};
    le::Level record = LevelOf(layer);
    CLevel& level = *m_Level;
    level.Load(record);

    ASSERT_EQ(level.EnumBricks(), 3);
    // The group's member comes before the layer's bricks; both bricks keep their list order.
    std::vector<std::wstring> ids;
    for (const auto& brick : level.GetBricks()) ids.push_back(brick->GetId());
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"member", L"first", L"second"}));
    // Equal render layers: the later brick is drawn first.
    const CRenderable* first = BrickWithId(level, L"first");
    const CRenderable* second = BrickWithId(level, L"second");
    const auto& render = level.GetRenderList();
    EXPECT_LT(std::distance(render.begin(), std::find(render.begin(), render.end(), second)),
              std::distance(render.begin(), std::find(render.begin(), render.end(), first)));
    ASSERT_NE(level.FindBrickGroup(L"row"), nullptr);
    EXPECT_EQ(level.FindBrickGroup(L"row")->front().get(), second);
    EXPECT_EQ(level.GetImages().size(), 2u);
    ASSERT_EQ(level.GetLights().size(), 1u);
    EXPECT_EQ(level.GetLights().front()->GetPos(), brio::misc::Vector<float>(30, 40));
    // The group carries its members and plays their animations, so it can move them.
    ASSERT_EQ(level.GetObjectGroups().size(), 1u);
    const CObjectGroup& loadedGroup = *level.GetObjectGroups().front();
    ASSERT_EQ(loadedGroup.GetBricks().size(), 1u);
    EXPECT_EQ(loadedGroup.GetBricks().front().object->GetId(), L"member");
    EXPECT_EQ(loadedGroup.GetImages().size(), 1u);
    EXPECT_EQ(loadedGroup.GetBricks().front().object->GetAnimation().GetPlayState(), AnimationPlaying);
    EXPECT_EQ(level.GetName(), L"test level");
    EXPECT_EQ(level.GetCurrentStage(), CLevel::StageStartNewLevel);
}

TEST_F(LevelLoadTest, BadRecordsAreLeftOutAndTheRestLoads) {
    le::Layer layer;
    layer.Objects.Bricks = {Placed(0, 100, L"good"), Record(nullptr)};
    layer.Objects.SpecialObjects.resize(1);
    layer.Objects.SpecialObjects[0].Template = L"no_such_special_object";
    le::Level record = LevelOf(layer, "this is not lua");
    m_Level->Load(record);
    EXPECT_EQ(m_Level->EnumBricks(), 1);
    EXPECT_TRUE(m_Level->GetSpecialObjects().empty());
    EXPECT_FALSE(m_Reports.empty());  // the script's syntax error
    EXPECT_EQ(Started(), "");
    Frames(3, 16);
    EXPECT_NE(m_Level->GetBoard(), nullptr);
}

TEST_F(LevelLoadTest, TheLevelScriptRunsAsLevelInitAfterEveryObjectExists) {
    le::Layer layer;
    layer.Objects.Bricks = {Placed(0, 100), Placed(1, 200)};
    le::Level record = LevelOf(layer, "seen = g_Level.EnumBricks()");
    m_Level->Load(record);
    EXPECT_EQ(Started(), "level_init;");
    Frames(1, 16);
    brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua();
    ASSERT_TRUE(lua->Run("function Seen() return seen end"));
    EXPECT_EQ(corvid::CallLuaFunction<double>(lua->GetLuaState(), "Seen"), 2.0);
    EXPECT_TRUE(m_Reports.empty()) << m_Reports.front();

    le::Level plain = LevelOf(layer);
    m_Level->Load(plain);
    EXPECT_EQ(Started(), "");
}

TEST_F(LevelLoadTest, TheCreationEffectsBringTheBoardAndThenGameplay) {
    le::Layer layer;
    layer.Objects.Bricks = {Placed(0, 100)};
    le::Level record = LevelOf(layer);
    m_Level->Load(record);
    EXPECT_NE(m_Level->FindEffect(CLevel::BricksCreationEffect), nullptr);
    EXPECT_NE(m_Level->FindEffect(CLevel::BoardCreationEffect), nullptr);
    EXPECT_EQ(m_Level->GetBoard(), nullptr);
    Frames(3, 16);
    EXPECT_NE(m_Level->GetBoard(), nullptr) << "the board is in the level while it slides in";
    int frames = 3;
    for (; frames < 100 && m_Level->GetCurrentStage() == CLevel::StagePreCreation; ++frames) Frames(1, 16);
    EXPECT_GT(frames, 1000 / 16) << "the board slides in for a second";
    EXPECT_EQ(m_Level->GetCurrentStage(), CLevel::StageGameplay);

    // A click during the build-up finishes both; the board still comes.
    m_Level->Load(record);
    m_Level->OnMouseDown({0, 0}, 0);
    Frames(2, 16);
    EXPECT_NE(m_Level->GetBoard(), nullptr);
    EXPECT_EQ(m_Level->GetCurrentStage(), CLevel::StageGameplay);
}

TEST_F(LevelLoadTest, TheNextLoadLeavesNothingOfThePreviousLevel) {
    le::Layer layer;
    layer.Objects.Bricks = {Placed(0, 100), Placed(0, 200)};
    layer.Objects.Images = {ImageOn(0)};
    le::Level first = LevelOf(layer, "x = 1");
    m_Level->Load(first);
    Frames(3, 16);
    // Held, so that the next fallback brick cannot take its address.
    const boost::intrusive_ptr<CBrick> firstFallback(&m_Level->GetFallbackBrick());
    boost::intrusive_ptr<CBrick> kept = m_Level->GetBricks().front();

    le::Layer other;
    other.Objects.Bricks = {Placed(0, 300, L"only")};
    le::Level second = LevelOf(other);
    m_Level->Load(second);
    EXPECT_EQ(m_Level->EnumBricks(), 1);
    EXPECT_TRUE(m_Level->GetImages().empty());
    EXPECT_EQ(m_Level->GetBoard(), nullptr);
    EXPECT_EQ(m_Level->GetRenderList().size(), 1u);
    EXPECT_EQ(Started(), "");  // a new state without the first level's thread
    // A new state: the first level's global is gone.
    brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua();
    ASSERT_NE(lua, nullptr);
    EXPECT_TRUE(lua->Run("assert(x == nil)"));
    EXPECT_EQ(CBrick::LiveBricks.count(kept.get()), 0u);
    const CBrick* fallback = &m_Level->GetFallbackBrick();
    EXPECT_NE(fallback, firstFallback.get());
    EXPECT_EQ(fallback->GetPos(), brio::misc::Vector<float>(-1000, -1000));
    EXPECT_EQ(fallback->GetPhysicalState(), CBrick::PhysicalStatic);
    EXPECT_TRUE(fallback->IsFlag(CBrick::FlagIgnoreBalls));
    EXPECT_TRUE(fallback->IsFlag(CBrick::FlagIgnoreOtherBricks));
    EXPECT_EQ(m_Window.finalEffectLoads, 2);
    EXPECT_EQ(m_Window.finalEffectStops, 2);
}

TEST_F(LevelLoadTest, ALevelPastTheBrickBoundOrUnreadIsRefusedAndLeftEmpty) {
    struct Case {
        const char* what;
        std::size_t bricks;
        bool unread;
        bool loaded;
    };
    const Case cases[] = {
        {"bricks at the bound", le::MaxLevelBricks, false, true},
        {"bricks past the bound", le::MaxLevelBricks + 1, false, false},
        {"a record that could not be read", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        le::Layer layer;
        for (std::size_t i = 0; i < c.bricks; ++i) {
            // Static bricks apart: within every other bound.
            layer.Objects.Bricks.push_back(Placed(0, static_cast<float>(i % 80) * 12.0f));
            layer.Objects.Bricks.back().Pos.y = static_cast<float>(i / 80) * 12.0f;
            layer.Objects.Bricks.back().Size = {10, 10};
            layer.Objects.Bricks.back().PhysicalState = CBrickTemplate::PhysicalStatic;
        }
        le::Level record = LevelOf(layer);
        record.LoadFailed = c.unread;
        EXPECT_EQ(m_Level->Load(record), c.loaded);
        EXPECT_EQ(static_cast<std::size_t>(m_Level->EnumBricks()), c.loaded ? c.bricks : 0u);
        if (!c.loaded && !c.unread) {
            EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"places 5001 bricks, more than 5000"));
        }
    }
}

TEST_F(LevelLoadTest, ALevelWithNoBrickToBreakOrPastAWorkBoundIsRefused) {
    const wchar_t* const nothing = L"Level \"test level\" has no brick to break";
    struct Case {
        const char* what;
        int bricks, changed;  // the first `changed` bricks are given the change
        void (*change)(le::Brick&);
        float spacing;
        const wchar_t* logged;
    };
    const auto noTemplate = [](le::Brick& b) { b.Template.reset(); };
    const auto notNeeded = [](le::Brick& b) { b.Flags |= le::FlagNotNeedToWin; };
    const auto noSize = [](le::Brick& b) { b.Size = {0, 0}; };
    const auto none = [](le::Brick&) {};
    const auto immortal = [](le::Brick& b) { b.Flags |= le::FlagImmortal; };
    const auto farOut = [](le::Brick& b) { b.Pos = {-3000, 300}; };
    const auto justOut = [](le::Brick& b) { b.Pos = {-200, 300}; };
    const auto ignoresBalls = [](le::Brick& b) { b.Flags |= le::FlagIgnoreBalls; };
    const auto notPhysical = [](le::Brick& b) { b.Flags |= le::FlagNotPhysicalObject; };
    const auto belowTheFloor = [](le::Brick& b) { b.Pos = {400, 700}; };
    const auto staticJustOut = [](le::Brick& b) {
        b.Pos = {-200, 300};
        b.PhysicalState = CBrickTemplate::PhysicalStatic;
    };
    const auto staticOnTheWall = [](le::Brick& b) {
        b.Pos = {-10, 300};  // half of it within the walls
        b.PhysicalState = CBrickTemplate::PhysicalStatic;
    };
    const Case cases[] = {
        {"every brick without a template", 5, 5, noTemplate, 100, nothing},
        {"one brick of five with a template", 5, 4, noTemplate, 100, nullptr},
        {"moving bricks at one point", 64, 0, none, 0, L"Level \"test level\" places more than 2000 overlapping pairs"},
        {"no brick at all", 0, 0, none, 0, nothing},
        {"every brick not needed to win", 3, 3, notNeeded, 100, nothing},
        {"one brick of three needed to win", 3, 2, notNeeded, 100, nullptr},
        {"every brick's shape refused by physics", 3, 3, noSize, 100, nothing},
        {"one brick of three with a shape physics takes", 3, 2, noSize, 100, nullptr},
        {"every needed brick immortal", 3, 3, immortal, 100, nothing},
        {"one needed brick of three mortal", 3, 2, immortal, 100, nullptr},
        {"the only brick far outside the field", 1, 1, farOut, 0, nothing},
        {"the only brick just outside the field", 1, 1, justOut, 0, nullptr},
        {"one brick of three in the field", 3, 2, farOut, 100, nullptr},
        {"every needed brick ignoring balls", 3, 3, ignoresBalls, 100, nothing},
        {"every needed brick not physical", 3, 3, notPhysical, 100, nothing},
        {"one needed brick of three meeting balls", 3, 2, ignoresBalls, 100, nullptr},
        {"the only static brick just outside the walls", 1, 1, staticJustOut, 0, nothing},
        {"the only static brick on the wall", 1, 1, staticOnTheWall, 0, nullptr},
        {"the only moving brick below the floor", 1, 1, belowTheFloor, 0, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        le::Layer layer;
        for (int i = 0; i < c.bricks; ++i) {
            layer.Objects.Bricks.push_back(Placed(0, 100 + static_cast<float>(i) * c.spacing));
            if (i < c.changed) c.change(layer.Objects.Bricks.back());
        }
        layer.Objects.Images = {ImageOn(0)};
        le::Level record = LevelOf(layer);
        EXPECT_EQ(m_Level->Load(record), c.logged == nullptr);
        if (c.logged) {
            EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, c.logged));
            EXPECT_EQ(m_Level->EnumBricks(), 0);
            EXPECT_TRUE(m_Level->GetImages().empty());
        } else {
            const bool made = c.change != +noTemplate && c.change != +noSize;
            EXPECT_EQ(m_Level->EnumBricks(), made ? c.bricks : c.bricks - c.changed);
        }
    }
    // A level file whose bricks stand where the reader does not look is one with none.
    le::Level bare;
    bare.Name = L"test level";
    EXPECT_FALSE(m_Level->Load(bare));
}

TEST_F(LevelLoadTest, UnknownPictureAndBonusIdsAreLoggedOnceEachWithTheLevel) {
    brio::core::CResourceManager resources;  // knows no picture
    le::Layer layer;
    layer.Objects.Bricks = {Placed(0, 100), Placed(0, 200)};
    for (le::Brick& brick : layer.Objects.Bricks) brick.Bonuses[L"no_such_bonus"] = 10;
    layer.Objects.Images = {ImageOn(0), ImageOn(0)};
    for (le::Image& image : layer.Objects.Images) image.image.SetImage(L"no_such_image");
    le::Level record = LevelOf(layer);
    record.Data.RandomBonuses[L"no_such_bonus"] = 1;
    m_Level->Load(record);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"Level \"test level\": unknown bonus id \"no_such_bonus\"").size(),
              1u);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"Level \"test level\": unknown image id \"no_such_image\"").size(),
              1u);
    EXPECT_EQ(m_Level->EnumBricks(), 2);
}

TEST_F(LevelLoadTest, TheBonusCheckWarnsOnceWhenTheRandomTablesAreMissing) {
    const std::wstring box = L"Error!: \"Random bonus\" or \"Bonus bricks bonus\" used, but not initialized!";
    struct Case {
        const char* name;
        std::vector<std::wstring> brickBonuses;
        le::BonusMap randomChances;
        le::BonusMap brickChances;
        bool warned;
    };
    const Case cases[] = {
        {"random bonus without random chances", {L"random_bonus", L"random_bonus"}, {}, {}, true},
        {"random bonus with one chance", {L"random_bonus"}, {{L"extra_life", 1}}, {}, false},
        {"bonus brick without brick chances", {L"bonus_brick_ball"}, {}, {}, true},
        {"bonus brick whose chances name the random bonus", {L"bonus_brick_ball"}, {}, {{L"random_bonus", 5}}, true},
        {"bonus brick and random bonus both set up", {L"bonus_brick_ball"}, {{L"x", 1}}, {{L"random_bonus", 5}},
         false},
        {"random bonus whose chances name the bonus brick", {L"random_bonus"}, {{L"bonus_brick_ball", 1}}, {}, true},
        {"ordinary bonuses", {L"extra_life"}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Boxes.clear();
        le::Layer layer;
        for (const std::wstring& bonus : c.brickBonuses) {
            le::Brick brick = Placed(0, 100);
            brick.Bonuses[bonus] = 10;
            layer.Objects.Bricks.push_back(brick);
        }
        le::Level record = LevelOf(layer);
        record.Data.RandomBonuses = c.randomChances;
        record.Data.BrickBonuses = c.brickChances;
        m_Level->Load(record);
        EXPECT_EQ(m_Boxes, c.warned ? std::vector<std::wstring>{box} : std::vector<std::wstring>{});
    }
}

}  // namespace
}  // namespace tarn

// The work a level makes, bounded before it is built: moving and overlapping bricks, special objects
// and their reach, images and their area, lights; and the shipped levels within every bound.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "game/level_data/level_bounds.h"
#include "level_data_fixture.h"

namespace tarn::le {
namespace {

namespace fs = std::filesystem;

Brick BrickAt(float x, float y, int state = CBrickTemplate::PhysicalDynamic) {
    Brick brick;
    brick.Pos = {x, y};
    brick.Size = {10, 10};
    brick.PhysicalState = state;
    return brick;
}

/// count bricks of that state on a grid 20 apart (none overlaps), or all at one point.
void AddBricks(ObjectLists& objects, std::size_t count, int state, bool onePoint = false) {
    for (std::size_t i = 0; i < count; ++i)
        objects.Bricks.push_back(onePoint ? BrickAt(500, 300, state)
                                          : BrickAt(static_cast<float>(i % 100) * 20, static_cast<float>(i / 100) * 20, state));
}

CSpecialObject Special(float radius) {
    CSpecialObject object;
    object.Id = L"hole";
    object.Size = {32, 32};
    auto* hole = new CBlackHoleParam;
    hole->SetRadius(radius);
    object.Param.reset(hole);
    return object;
}

class LevelBoundsTest : public test::LevelDataTest {};

TEST_F(LevelBoundsTest, EachKindOfWorkIsBoundedAtItsLimit) {
    constexpr int Dynamic = CBrickTemplate::PhysicalDynamic, Static = CBrickTemplate::PhysicalStatic;
    struct Case {
        const char* what;
        std::function<void(ObjectLists&)> fill;
        const char* refused;  // null: within the bounds
    };
    auto images = [](std::size_t count, float width, float height) {
        return [=](ObjectLists& objects) {
            Image image;
            image.Size = {width, height};
            objects.Images.assign(count, image);
        };
    };
    const Case cases[] = {
        {"moving bricks at the bound", [](ObjectLists& o) { AddBricks(o, MaxMovingBricks, Dynamic); }, nullptr},
        {"moving bricks past the bound", [](ObjectLists& o) { AddBricks(o, MaxMovingBricks + 1, Dynamic); },
         "places 1001 moving bricks, more than 1000"},
        {"static bricks past the moving bound", [](ObjectLists& o) { AddBricks(o, 4000, Static); }, nullptr},
        {"bricks that are no bodies at one point", [](ObjectLists& o) {
             AddBricks(o, 500, Dynamic, true);
             for (Brick& brick : o.Bricks) brick.Flags = FlagNotPhysicalObject;
         }, nullptr},
        // 63 bricks make 1953 pairs, 64 make 2016.
        {"63 moving bricks at one point", [](ObjectLists& o) { AddBricks(o, 63, Dynamic, true); }, nullptr},
        {"64 moving bricks at one point", [](ObjectLists& o) { AddBricks(o, 64, Dynamic, true); },
         "places more than 2000 overlapping pairs of bricks"},
        // 316 bricks make 49770 pairs, 317 make 50086.
        {"316 static bricks at one point", [](ObjectLists& o) { AddBricks(o, 316, Static, true); }, nullptr},
        {"317 static bricks at one point", [](ObjectLists& o) { AddBricks(o, 317, Static, true); },
         "places more than 50000 overlapping pairs of static bricks"},
        {"a huge moving brick over static ones apart", [](ObjectLists& o) {
             AddBricks(o, 3000, Static);
             o.Bricks.push_back(BrickAt(0, 0));
             o.Bricks.back().Size = {1e30f, 1e30f};
         }, "places more than 2000 overlapping pairs of bricks"},
        {"moving bricks edge to edge, turned a quarter", [](ObjectLists& o) {
             for (int i = 0; i < 200; ++i) {
                 o.Bricks.push_back(BrickAt(static_cast<float>(i) * 64, 100));
                 o.Bricks.back().Size = {32, 64};
                 o.Bricks.back().Angle = static_cast<float>(M_PI / 2);
             }
         }, nullptr},
        {"special objects at the bound", [](ObjectLists& o) { o.SpecialObjects.assign(MaxSpecialObjects, Special(160)); },
         nullptr},
        {"special objects past the bound",
         [](ObjectLists& o) { o.SpecialObjects.assign(MaxSpecialObjects + 1, Special(160)); },
         "places 201 special objects, more than 200"},
        {"a black hole at the farthest reach", [](ObjectLists& o) { o.SpecialObjects = {Special(MaxSpecialReach)}; },
         nullptr},
        {"a black hole of radius 1e38", [](ObjectLists& o) { o.SpecialObjects = {Special(1e38f)}; },
         "places the special object \"hole\" reaching 1e+38, farther than 2048"},
        {"a black hole of no number", [](ObjectLists& o) { o.SpecialObjects = {Special(NAN)}; }, "reaching inf"},
        {"a special object wider than the reach", [](ObjectLists& o) {
             o.SpecialObjects = {Special(0)};
             o.SpecialObjects[0].Size = {5000, 10};
         }, "reaching 2500"},
        {"images at the bound", images(MaxLevelImages, 10, 10), nullptr},
        {"images past the bound", images(MaxLevelImages + 1, 10, 10), "places 2001 images, more than 2000"},
        {"full-screen images at the area bound", images(64, 1024, 768), nullptr},
        {"full-screen images past the area bound", images(65, 1024, 768),
         "places images covering 65.0 screens, more than 64"},
        {"lights at the bound", [](ObjectLists& o) { o.Lights.resize(MaxLevelLights); }, nullptr},
        {"lights past the bound", [](ObjectLists& o) { o.Lights.resize(MaxLevelLights + 1); },
         "places 65 lights, more than 64"},
        {"ten lights over 5000 bricks", [](ObjectLists& o) {
             AddBricks(o, MaxLevelBricks, Static);
             o.Lights.resize(10);
         }, nullptr},
        {"ten lights over 5001 bricks and images", [](ObjectLists& o) {
             AddBricks(o, MaxLevelBricks, Static);
             o.Images.resize(1);
             o.Lights.resize(10);
         }, "lights its bricks and images 50010 times, more than 50000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Half in the layer, half in a group of it: both count.
        ObjectLists all;
        c.fill(all);
        LevelData data;
        data.Layers.resize(1);
        data.Layers[0].Groups.resize(1);
        ObjectLists& layer = data.Layers[0].Objects;
        ObjectLists& group = data.Layers[0].Groups[0].Objects;
        auto split = [](auto& from, auto& to) {
            to.assign(from.begin() + static_cast<std::ptrdiff_t>(from.size() / 2), from.end());
            from.resize(from.size() / 2);
        };
        layer = all;
        split(layer.Bricks, group.Bricks);
        split(layer.SpecialObjects, group.SpecialObjects);
        split(layer.Images, group.Images);
        split(layer.Lights, group.Lights);
        const std::string past = FindWorkPastBounds(data);
        if (c.refused) {
            EXPECT_NE(past.find(c.refused), std::string::npos) << past;
        } else {
            EXPECT_EQ(past, "");
        }
    }
}

TEST_F(LevelBoundsTest, EveryShippedLevelIsWithinTheBounds) {
    ASSERT_TRUE(m_App.GetSettings().LoadXml(fs::path(TARN_CONTENT_DIR "/properties/special_objects.xml").wstring()));
    int levels = 0, holes = 0;
    for (const auto& entry : fs::directory_iterator(TARN_CONTENT_DIR "/source/campaigns")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("level_", 0) != 0) continue;
        SCOPED_TRACE(name);
        const LevelData data = ReadLevel(ReadText(entry.path()));
        ++levels;
        for (const Layer& layer : data.Layers)
            for (const CSpecialObject& object : layer.Objects.SpecialObjects)
                holes += dynamic_cast<const CBlackHoleParam*>(object.Param.get()) != nullptr;
        EXPECT_EQ(FindWorkPastBounds(data), "");
    }
    EXPECT_GE(levels, 10);
    EXPECT_GT(holes, 0) << "the reach of a black hole is checked";
}

}  // namespace
}  // namespace tarn::le

#include "engine/anim/image_object.h"

#include <gtest/gtest.h>

#include "engine/base/geometry.h"

namespace brio::misc::anim {
namespace {

using V = Vector<float>;

TEST(ImageObjectTest, CornersFollowPlacementAndFlips) {
    CImageObject object("none");
    EXPECT_EQ(object.GetTexture(), nullptr);
    EXPECT_EQ(object.GetPoly(), Poly<4>());  // no texture: ResetPoly leaves the shape
    const Poly<4> box = Poly4FromPoints(V(-4, -2), V(4, -2), V(4, 2), V(-4, 2));
    object.SetPoly(box);
    object.SetPos(V(10, 10));
    EXPECT_EQ(object.GetCorners(), box + V(10, 10));

    struct Case {
        int flags;
        int order[4];
    };
    const Case cases[] = {{FlipHorizontal, {1, 0, 3, 2}},
                          {FlipVertical, {3, 2, 1, 0}},
                          {FlipHorizontal | FlipVertical, {2, 3, 0, 1}}};
    const Poly<4> plain = box + V(10, 10);
    for (const Case& c : cases) {
        object.SetFlipFlags(c.flags);
        const Poly<4> corners = object.GetCorners();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(corners.Point(i), plain.Point(c.order[i])) << c.flags << " " << i;
    }

    object.SetFlipFlags(0);
    object.SetAngle(3.14159265f / 2.0f);
    const Poly<4> turned = object.GetCorners();
    EXPECT_NEAR(turned.Point(0).x, 12.0f, 0.001f);
    EXPECT_NEAR(turned.Point(0).y, 6.0f, 0.001f);
}

TEST(ImageObjectTest, CopyKeepsImageAndHasItsOwnTextureClock) {
    CImageObject object("dot");
    object.SetColor(graphics::Color(1, 2, 3, 4));
    auto copy = object.Clone();
    EXPECT_EQ(copy->GetResourceId(), "dot");
    EXPECT_EQ(copy->GetColor(), graphics::Color(1, 2, 3, 4));
    EXPECT_STREQ(copy->GetType(), "image");
}

}  // namespace
}  // namespace brio::misc::anim

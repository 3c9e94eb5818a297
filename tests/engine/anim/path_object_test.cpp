#include "engine/anim/path_object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/settings.h"
#include "engine/misc/xml_writer.h"

namespace brio::misc::anim {
namespace {

using V = Vector<float>;

class CNoPaths : public CClipObject::LoadPathHelper {
public:
    CPathObject* FindPath(const std::string&) const override { return nullptr; }
};

TEST(PathObjectTest, ContainsWithinThreeUnitsOfTheCurve) {
    CPathObject object;
    object.SetClosed(false);
    object.GetPathData().AddAbsPoint(V(0, 0), V(0, 0), V(0, 0));
    object.GetPathData().AddAbsPoint(V(100, 0), V(100, 0), V(100, 0));
    EXPECT_TRUE(object.IsContains(V(50, 3)));
    EXPECT_FALSE(object.IsContains(V(50, 3.01f)));
    EXPECT_FALSE(CPathObject().IsContains(V(0, 0)));
}

TEST(PathObjectTest, PlacementSlotsMoveThePathLocation) {
    CPathObject object;
    object.SetPosition(V(5, 6));
    object.SetAngle(0.5f);
    EXPECT_EQ(object.GetPathData().GetLocation().Pos, V(5, 6));
    EXPECT_EQ(object.GetLocation().Angle, 0.5f);
    object.SetColor(graphics::Color(1, 2, 3, 4));
    object.SetFlipFlags(3);
    EXPECT_EQ(object.GetColor(), graphics::Color(255, 255, 255, 255));
    EXPECT_EQ(object.GetFlipFlags(), 0);
}

TEST(PathObjectTest, PathDataSavesAndLoads) {
    CPathObject object;
    object.SetId("track");
    object.SetClosed(false);
    object.GetPathData().AddAbsPoint(V(0, 0), V(30, -20), V(0, 0));
    object.GetPathData().AddAbsPoint(V(100, 50), V(100, 50), V(70, 80));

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
    EXPECT_NE(xml.find("<path closed=\"0\" >"), std::string::npos) << xml;

    auto settings = std::make_unique<core::CSettings>();
    ASSERT_TRUE(settings->ParseXml(xml.data(), xml.size()));
    CPathObject loaded;
    loaded.Load(settings->GetFirstChild().GetFirstChild(), CNoPaths());
    EXPECT_EQ(loaded.GetId(), "track");
    EXPECT_FALSE(loaded.IsClosed());
    ASSERT_EQ(loaded.GetPathData().EnumPoints(), 2);
    ASSERT_EQ(loaded.GetPathData().EnumSegments(), 1);
    // Local coordinates are written with three decimals: a tenth of a unit at this size.
    for (float c : {0.0f, 0.3f, 1.0f}) {
        const V expected = object.GetPathData().GetPosByCoef(c);
        const V actual = loaded.GetPathData().GetPosByCoef(c);
        EXPECT_NEAR(actual.x, expected.x, 0.1f);
        EXPECT_NEAR(actual.y, expected.y, 0.1f);
    }
}

}  // namespace
}  // namespace brio::misc::anim

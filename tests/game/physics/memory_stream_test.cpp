// The cooking streams and the convex cooker.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/physics/convex_cooker.h"
#include "game/physics/memory_stream.h"

namespace tarn::physics {
namespace {

using brio::misc::Vector;

TEST(MemoryWriteBufferTest, GrowsByTheNeededSizePlus4096AndKeepsTheBytesInOrder) {
    std::vector<std::uint8_t> first(10), second(5000);
    for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint8_t>(i + 1);
    for (std::size_t i = 0; i < second.size(); ++i) second[i] = static_cast<std::uint8_t>(i * 7);

    MemoryWriteBuffer writer;
    EXPECT_EQ(writer.GetCapacity(), 0u);
    EXPECT_EQ(&writer.StoreBuffer(first.data(), 10), &writer);
    EXPECT_EQ(writer.GetCapacity(), 4106u);
    writer.StoreBuffer(second.data(), 5000);
    EXPECT_EQ(writer.GetCapacity(), 9106u);
    ASSERT_EQ(writer.GetSize(), 5010u);
    std::vector<std::uint8_t> all(first);
    all.insert(all.end(), second.begin(), second.end());
    EXPECT_EQ(std::vector<std::uint8_t>(writer.GetData(), writer.GetData() + 5010), all);
    // The writer cannot be read back through the interface.
    EXPECT_EQ(writer.ReadDword(), 0u);
    EXPECT_EQ(writer.ReadDouble(), 0.0);
}

TEST(MemoryReadBufferTest, ReadsBackWhatTheWriterStored) {
    MemoryWriteBuffer writer;
    writer.StoreDword(0xDEADBEEFu).StoreFloat(-2.75f).StoreByte(7).StoreWord(0x1234).StoreDouble(1e300);
    MemoryReadBuffer reader(writer.GetData(), writer.GetSize());
    EXPECT_EQ(reader.ReadDword(), 0xDEADBEEFu);
    EXPECT_EQ(reader.ReadFloat(), -2.75f);
    EXPECT_EQ(reader.ReadByte(), 7);
    EXPECT_EQ(reader.ReadWord(), 0x1234);
    EXPECT_EQ(reader.ReadDouble(), 1e300);
    EXPECT_FALSE(reader.IsFailed());
    EXPECT_EQ(reader.GetRemaining(), 0u);
}

TEST(MemoryReadBufferTest, RefusesToReadPastItsLength) {
    const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    MemoryReadBuffer reader(bytes, 6);
    EXPECT_EQ(reader.ReadDword(), 0x04030201u);
    EXPECT_EQ(reader.ReadDword(), 0u);  // two bytes left
    EXPECT_TRUE(reader.IsFailed());
    std::uint8_t block[4] = {9, 9, 9, 9};
    reader.ReadBuffer(block, 4);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(reader.ReadWord(), 0x0605);  // what fits is still read
}

TEST(ConvexCookerTest, CooksTheHullAndRefusesDegeneratePointSets) {
    struct Case {
        const char* name;
        std::vector<Vector<float>> points;
        int expected;  // hull points, 0 refused
    } const cases[] = {
        {"triangle", {{0, -2}, {-1, 1}, {1, 1}}, 3},
        {"square with an inner point", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}}, 4},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, 0},
        {"two points welded", {{0, 0}, {0.0001f, 0}, {1, 0}}, 0},
        {"too small an area", {{0, 0}, {0.01f, 0}, {0, 0.01f}}, 0},
        {"not a number", {{0, 0}, {1, 0}, {0, NAN}}, 0},
        {"nine corners", {{1, 0}, {0.77f, 0.64f}, {0.17f, 0.98f}, {-0.5f, 0.87f}, {-0.94f, 0.34f},
                          {-0.94f, -0.34f}, {-0.5f, -0.87f}, {0.17f, -0.98f}, {0.77f, -0.64f}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryWriteBuffer writer;
        const bool cooked = CookConvexHull(c.points.data(), static_cast<int>(c.points.size()), 0.005f, 0.001f, writer);
        EXPECT_EQ(cooked, c.expected != 0);
        if (!cooked) {
            EXPECT_EQ(writer.GetSize(), 0u);
            continue;
        }
        MemoryReadBuffer reader(writer.GetData(), writer.GetSize());
        Vector<float> hull[MaxHullPoints];
        EXPECT_EQ(ReadConvexHull(reader, hull), c.expected);
    }
}

TEST(ConvexCookerTest, AShortStreamReadsNoHull) {
    const Vector<float> points[3] = {{0, -2}, {-1, 1}, {1, 1}};
    MemoryWriteBuffer writer;
    ASSERT_TRUE(CookConvexHull(points, 3, 0.005f, 0.001f, writer));
    MemoryReadBuffer reader(writer.GetData(), writer.GetSize() - 4);
    Vector<float> hull[MaxHullPoints];
    EXPECT_EQ(ReadConvexHull(reader, hull), 0);
}

}  // namespace
}  // namespace tarn::physics

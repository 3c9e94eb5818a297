#include "engine/graphics/image_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/core/log.h"
#include "support/log_service.h"
#include "tests/engine/graphics/image_codec_test_files.h"

namespace brio::graphics {
namespace {

using codec_test::Bytes;
using codec_test::GifImage;
using codec_test::PngImage;

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

std::vector<uint32_t> Pixels(const ImageBuffer& image) {
    if (!image.pixels) return {};
    return std::vector<uint32_t>(image.pixels.get(), image.pixels.get() + size_t(image.width) * image.height);
}

// Largest difference of any channel between two equally long pixel lists.
int MaxChannelError(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int s = 0; s < 32; s += 8)
            worst = std::max(worst, std::abs(int((a[i] >> s) & 0xFF) - int((b[i] >> s) & 0xFF)));
    return worst;
}

class ImageCodecTest : public ::testing::Test {
protected:
    void SetUp() override { m_Log.Clear(); }

    // Error records of the "graphics" channel that name the file.
    size_t GraphicsErrors(const std::string& file) {
        return m_Log.FindRecords(L"graphics", std::wstring(file.begin(), file.end())).size();
    }

    std::wstring Put(const std::string& name, const Bytes& bytes) {
        codec_test::WriteFile(m_Folder / name, bytes);
        return m_Folder.Wide(name);
    }
    std::wstring PutPng(const std::string& name, const PngImage& png) {
        EXPECT_TRUE(codec_test::WritePng(m_Folder / name, png));
        return m_Folder.Wide(name);
    }
    std::wstring PutJpeg(const std::string& name, int width, int height, int components, const Bytes& samples,
                         int quality = 100) {
        EXPECT_TRUE(
            codec_test::WriteJpeg(m_Folder / name, width, height, components, samples, quality, true));
        return m_Folder.Wide(name);
    }
    std::wstring Path(const std::string& name) const { return m_Folder.Wide(name); }

    codec_test::TempFolder m_Folder;
    test::LogService& m_Log = test::LogService::Instance();
};

// ---------------------------------------------------------------------------------------------------
// PNG

struct PngCase {
    const char* name;
    std::function<void(PngImage&, std::vector<uint32_t>&)> make;
};

void SixColourPalette(PngImage& png) {
    png.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}, {200, 100, 50}, {1, 2, 3}};
}
uint32_t SixColourArgb(const PngImage& png, int index) {
    const png_color& c = png.palette[size_t(index)];
    const uint32_t alpha = size_t(index) < png.transparency.size() ? png.transparency[size_t(index)] : 255;
    return Argb(alpha, c.red, c.green, c.blue);
}

const PngCase kPngCases[] = {
    {"palette 8-bit with transparency",
     [](PngImage& png, std::vector<uint32_t>& expected) {
         png.width = 5, png.height = 4, png.colourType = PNG_COLOR_TYPE_PALETTE;
         SixColourPalette(png);
         png.transparency = {0, 128, 255};
         for (uint32_t y = 0; y < png.height; ++y)
             for (uint32_t x = 0; x < png.width; ++x) {
                 const int index = int((x + 2 * y) % 6);
                 png.rows.push_back(uint8_t(index));
                 expected.push_back(SixColourArgb(png, index));
             }
     }},
    {"palette 4-bit, odd width",
     [](PngImage& png, std::vector<uint32_t>& expected) {
         png.width = 7, png.height = 3, png.colourType = PNG_COLOR_TYPE_PALETTE, png.bitDepth = 4;
         SixColourPalette(png);
         for (uint32_t y = 0; y < png.height; ++y) {
             Bytes row(4, 0);
             for (uint32_t x = 0; x < png.width; ++x) {
                 const int index = int((3 * x + y) % 6);
                 row[x / 2] |= uint8_t(index << (x % 2 ? 0 : 4));
                 expected.push_back(SixColourArgb(png, index));
             }
             png.rows.insert(png.rows.end(), row.begin(), row.end());
         }
     }},
    {"RGB",
     [](PngImage& png, std::vector<uint32_t>& expected) {
         png.width = 5, png.height = 3, png.colourType = PNG_COLOR_TYPE_RGB;
         for (uint32_t y = 0; y < png.height; ++y)
             for (uint32_t x = 0; x < png.width; ++x) {
                 const uint8_t r = uint8_t(40 * x), g = uint8_t(70 * y), b = uint8_t(x * y + 3);
                 png.rows.insert(png.rows.end(), {r, g, b});
                 expected.push_back(Argb(255, r, g, b));
             }
     }},
    {"RGBA",
     [](PngImage& png, std::vector<uint32_t>& expected) {
         png.width = 4, png.height = 4, png.colourType = PNG_COLOR_TYPE_RGBA;
         for (uint32_t y = 0; y < png.height; ++y)
             for (uint32_t x = 0; x < png.width; ++x) {
                 const uint8_t r = uint8_t(60 * x), g = uint8_t(50 * y), b = uint8_t(7 * x + y),
                               a = uint8_t(16 * (x + 4 * y));
                 png.rows.insert(png.rows.end(), {r, g, b, a});
                 expected.push_back(Argb(a, r, g, b));
             }
     }},
    {"grey 8-bit",
     [](PngImage& png, std::vector<uint32_t>& expected) {
         png.width = 6, png.height = 2, png.colourType = PNG_COLOR_TYPE_GRAY;
         for (uint32_t i = 0; i < 12; ++i) {
             const uint8_t g = uint8_t(i * 21);
             png.rows.push_back(g);
             expected.push_back(Argb(255, g, g, g));
         }
     }},
    {"grey 2-bit",
     [](PngImage& png, std::vector<uint32_t>& expected) {
         png.width = 5, png.height = 2, png.colourType = PNG_COLOR_TYPE_GRAY, png.bitDepth = 2;
         for (uint32_t y = 0; y < png.height; ++y) {
             Bytes row(2, 0);
             for (uint32_t x = 0; x < png.width; ++x) {
                 const uint32_t level = (x + y) % 4;
                 row[x / 4] |= uint8_t(level << (6 - 2 * (x % 4)));
                 expected.push_back(Argb(255, level * 85, level * 85, level * 85));
             }
             png.rows.insert(png.rows.end(), row.begin(), row.end());
         }
     }},
    {"grey with alpha",
     [](PngImage& png, std::vector<uint32_t>& expected) {
         png.width = 3, png.height = 2, png.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
         for (uint32_t i = 0; i < 6; ++i) {
             const uint8_t g = uint8_t(40 * i), a = uint8_t(255 - 30 * i);
             png.rows.insert(png.rows.end(), {g, a});
             expected.push_back(Argb(a, g, g, g));
         }
     }},
    {"interlaced RGBA",
     [](PngImage& png, std::vector<uint32_t>& expected) {
         png.width = 9, png.height = 11, png.colourType = PNG_COLOR_TYPE_RGBA, png.interlaced = true;
         for (uint32_t y = 0; y < png.height; ++y)
             for (uint32_t x = 0; x < png.width; ++x) {
                 const uint8_t r = uint8_t(25 * x), g = uint8_t(23 * y), b = uint8_t(x ^ y),
                               a = uint8_t(200 + x);
                 png.rows.insert(png.rows.end(), {r, g, b, a});
                 expected.push_back(Argb(a, r, g, b));
             }
     }},
    {"interlaced palette",
     [](PngImage& png, std::vector<uint32_t>& expected) {
         png.width = 10, png.height = 10, png.colourType = PNG_COLOR_TYPE_PALETTE, png.interlaced = true;
         SixColourPalette(png);
         for (uint32_t i = 0; i < 100; ++i) {
             png.rows.push_back(uint8_t(i * 7 % 6));
             expected.push_back(SixColourArgb(png, int(i * 7 % 6)));
         }
     }},
};

TEST_F(ImageCodecTest, PngFilesDecodeToTheirPixels) {
    for (const PngCase& test : kPngCases) {
        SCOPED_TRACE(test.name);
        PngImage png;
        std::vector<uint32_t> expected;
        test.make(png, expected);
        const std::wstring path = PutPng("case.png", png);

        ImageBuffer image;
        ASSERT_TRUE(LoadPng(path, image));
        EXPECT_EQ(image.width, int32_t(png.width));
        EXPECT_EQ(image.height, int32_t(png.height));
        EXPECT_EQ(image.format, kImageBufferFormat);
        EXPECT_EQ(Pixels(image), expected);

        int32_t width = 0, height = 0;
        ASSERT_TRUE(GetPngSize(path, width, height));
        EXPECT_EQ(width, int32_t(png.width));
        EXPECT_EQ(height, int32_t(png.height));
    }
}

// ---------------------------------------------------------------------------------------------------
// JPEG

Bytes RgbRamp(int width, int height) {
    Bytes samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) samples.insert(samples.end(), {uint8_t(8 * x), uint8_t(8 * y), 128});
    return samples;
}

TEST_F(ImageCodecTest, JpegFilesDecodeWithinTheirTolerance) {
    struct Case {
        const char* name;
        int components;
    };
    for (const Case& test : {Case{"baseline RGB", 3}, Case{"grey", 1}}) {
        SCOPED_TRACE(test.name);
        const int width = 24, height = 16;
        Bytes samples;
        std::vector<uint32_t> expected;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t r = uint8_t(8 * x), g = uint8_t(8 * y);
                if (test.components == 3) {
                    samples.insert(samples.end(), {r, g, 128});
                    expected.push_back(Argb(255, r, g, 128));
                } else {
                    samples.push_back(uint8_t(r + g));
                    expected.push_back(Argb(255, uint8_t(r + g), uint8_t(r + g), uint8_t(r + g)));
                }
            }
        const std::wstring path = PutJpeg("case.jpg", width, height, test.components, samples);

        ImageBuffer image;
        ASSERT_TRUE(LoadJpeg(path, image));
        ASSERT_EQ(image.width, width);
        ASSERT_EQ(image.height, height);
        EXPECT_LE(MaxChannelError(Pixels(image), expected), 4);
        for (uint32_t p : Pixels(image)) ASSERT_EQ(p >> 24, 255u);

        // The same bytes from memory decode to the same pixels.
        const Bytes bytes = codec_test::ReadFile(m_Folder / "case.jpg");
        ImageBuffer fromMemory;
        ASSERT_TRUE(LoadJpegFromMemory(bytes.data(), bytes.size(), fromMemory));
        EXPECT_EQ(Pixels(fromMemory), Pixels(image));

        int32_t w = 0, h = 0;
        ASSERT_TRUE(GetJpegSize(path, w, h));
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
    }
}

TEST_F(ImageCodecTest, SavedJpegReadsBackWithinJpegTolerance) {
    const int width = 40, height = 24;
    std::vector<uint32_t> source;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            source.push_back(Argb(17, uint32_t(6 * x), uint32_t(10 * y), uint32_t(255 - 5 * x)));
    const std::wstring path = Path("saved.jpg");
    ASSERT_TRUE(SaveJpeg(path, source.data(), width, height, 95));

    ImageBuffer image;
    ASSERT_TRUE(LoadJpeg(path, image));
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    std::vector<uint32_t> opaque = source;
    for (uint32_t& p : opaque) p |= 0xFF000000u;  // the alpha byte is not stored
    EXPECT_LE(MaxChannelError(Pixels(image), opaque), 12);

    // Quality above 100 writes quality 100.
    ASSERT_TRUE(SaveJpeg(Path("q100.jpg"), source.data(), width, height, 100));
    ASSERT_TRUE(SaveJpeg(Path("q150.jpg"), source.data(), width, height, 150));
    EXPECT_EQ(codec_test::ReadFile(m_Folder / "q150.jpg"), codec_test::ReadFile(m_Folder / "q100.jpg"));
}

TEST_F(ImageCodecTest, SaveJpegFailsCleanly) {
    const uint32_t pixel = 0;
    EXPECT_FALSE(SaveJpeg(Path("no_such_folder/out.jpg"), &pixel, 1, 1, 70));
    EXPECT_FALSE(SaveJpeg(Path("empty.jpg"), nullptr, 1, 1, 70));
    EXPECT_FALSE(SaveJpeg(Path("empty.jpg"), &pixel, 0, 1, 70));
    // Wider than the format allows: the library's error leaves no half-written file behind.
    std::vector<uint32_t> wide(70000, 0);
    EXPECT_FALSE(SaveJpeg(Path("wide.jpg"), wide.data(), 70000, 1, 70));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "wide.jpg"));
}

// ---------------------------------------------------------------------------------------------------
// GIF

std::vector<uint32_t> Opaque(const std::vector<uint32_t>& table, const Bytes& indices, int transparent = -1) {
    std::vector<uint32_t> out;
    for (uint8_t i : indices) out.push_back(int(i) == transparent ? 0 : 0xFF000000u | table[i]);
    return out;
}

TEST_F(ImageCodecTest, GifFilesDecodeToTheirPixels) {
    const std::vector<uint32_t> eight = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456,
                                         0xABCDEF, 0x808080, 0x010203, 0xFFFFFF};
    struct Case {
        const char* name;
        GifImage gif;
        std::vector<uint32_t> expected;
    };
    std::vector<Case> cases;
    {
        GifImage gif;
        gif.width = 4, gif.height = 3, gif.global = eight, gif.minimumCodeSize = 3;
        gif.indices = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4};
        cases.push_back({"global table", gif, Opaque(eight, gif.indices)});
    }
    {
        GifImage gif;
        gif.width = 6, gif.height = 2, gif.global = eight, gif.minimumCodeSize = 3, gif.transparent = 5;
        gif.indices = {5, 0, 5, 1, 5, 2, 3, 5, 5, 5, 4, 7};
        cases.push_back({"transparent index 5", gif, Opaque(eight, gif.indices, 5)});
    }
    {
        GifImage gif;
        gif.width = 3, gif.height = 3, gif.interlaced = true, gif.global = eight, gif.minimumCodeSize = 3;
        gif.indices = {0, 0, 0, 1, 1, 1, 2, 2, 2};  // stored as rows 0, 2, 1
        cases.push_back({"interlaced, height 3", gif, Opaque(eight, gif.indices)});
    }
    {
        GifImage gif;
        gif.width = 5, gif.height = 19, gif.interlaced = true, gif.global = eight, gif.minimumCodeSize = 3;
        for (int y = 0; y < gif.height; ++y)
            for (int x = 0; x < gif.width; ++x) gif.indices.push_back(uint8_t((y * 3 + x) % 8));
        cases.push_back({"interlaced, all four passes", gif, Opaque(eight, gif.indices)});
    }
    {
        GifImage gif;
        gif.width = 2, gif.height = 2, gif.global = {0x111111, 0x222222},
        gif.local = {0xAA0000, 0x00BB00, 0x0000CC, 0xDDDDDD};
        gif.minimumCodeSize = 2, gif.otherExtensions = true;
        gif.indices = {3, 2, 1, 0};
        cases.push_back({"local table and other extensions", gif, Opaque(gif.local, gif.indices)});
    }
    {
        // Long runs and noise: dictionary strings, the code-equals-next case and growing code sizes.
        std::vector<uint32_t> table(256);
        for (uint32_t i = 0; i < 256; ++i) table[i] = i * 0x010101u;
        GifImage gif;
        gif.width = 97, gif.height = 61, gif.global = table, gif.minimumCodeSize = 8;
        uint32_t seed = 12345;
        for (int i = 0; i < gif.width * gif.height; ++i) {
            seed = seed * 1103515245u + 12345u;
            gif.indices.push_back(i % 500 < 250 ? uint8_t(i / 500) : uint8_t(seed >> 24));
        }
        cases.push_back({"runs and noise", gif, Opaque(table, gif.indices)});
        gif.deferClear = true;
        gif.height = 161;
        for (int i = 0; i < gif.width * 100; ++i) {
            seed = seed * 1103515245u + 12345u;
            gif.indices.push_back(uint8_t(seed >> 24));
        }
        cases.push_back({"full dictionary without a clear", gif, Opaque(table, gif.indices)});
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::wstring path = Put("case.gif", codec_test::MakeGif(test.gif));
        ImageBuffer image;
        ASSERT_TRUE(LoadGif(path, image));
        EXPECT_EQ(image.width, test.gif.width);
        EXPECT_EQ(image.height, test.gif.height);
        EXPECT_EQ(Pixels(image), test.expected);
    }
}

// ---------------------------------------------------------------------------------------------------
// TGA

TEST_F(ImageCodecTest, TgaOf32BitsFromTheTopLeftDecodes) {
    const std::vector<uint32_t> pixels = {0x80FF0000, 0xFF00FF00, 0x000000FF,
                                          0x12345678, 0xFFFFFFFF, 0x01020304};
    ImageBuffer image;
    ASSERT_TRUE(LoadTga(Put("plain.tga", codec_test::MakeTga(3, 2, pixels)), image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(Pixels(image), pixels);

    ImageBuffer withId;
    ASSERT_TRUE(LoadTga(Put("id.tga", codec_test::MakeTga(3, 2, pixels, 32, 0x28, 2, "an id")), withId));
    EXPECT_EQ(Pixels(withId), pixels);
}

// ---------------------------------------------------------------------------------------------------
// Choice of format, masks, size probes

std::vector<uint32_t> Solid(size_t count, uint32_t colour) {
    return std::vector<uint32_t>(count, colour);
}

TEST_F(ImageCodecTest, ExtensionChoosesTheDecoder) {
    const std::vector<uint32_t> red = Solid(4, 0xFFFF0000), green = Solid(4, 0xFF00FF00);
    Put("pic.tga", codec_test::MakeTga(2, 2, green));
    PngImage png;
    png.width = 2, png.height = 2, png.colourType = PNG_COLOR_TYPE_RGB;
    for (int i = 0; i < 4; ++i) png.rows.insert(png.rows.end(), {255, 0, 0});
    PutPng("pic.png", png);

    ImageBuffer image;
    ASSERT_TRUE(LoadImage(Path("pic.PNG"), false, image));  // opens pic.png
    EXPECT_EQ(Pixels(image), red);
    ASSERT_TRUE(LoadImage(Path("pic.Tga"), false, image));
    EXPECT_EQ(Pixels(image), green);
    ASSERT_TRUE(LoadImage(Path("pic"), false, image));  // the first format that decodes
    EXPECT_EQ(Pixels(image), red);

    ImageBuffer none;
    m_Log.Clear();
    EXPECT_FALSE(LoadImage(Path("pic.bmp"), false, none));
    EXPECT_EQ(GraphicsErrors("pic.bmp"), 1u);
    EXPECT_FALSE(LoadImage(Path("pic.jpeg"), false, none));
    EXPECT_FALSE(LoadImage(Path("pic.jpg"), false, none));
    EXPECT_TRUE(none.IsEmpty());

    // Without a PNG the search goes on to the later formats; a broken one is passed over.
    Put("other.png", {1, 2, 3});
    Put("other.tga", codec_test::MakeTga(2, 2, green));
    ASSERT_TRUE(LoadImage(Path("other"), false, image));
    EXPECT_EQ(Pixels(image), green);

    int32_t width = 0, height = 0;
    ASSERT_TRUE(GetImageSize(Path("pic"), width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_FALSE(GetImageSize(Path("pic.tga"), width, height));
    Put("anim.gif", codec_test::MakeGif([] {
            GifImage gif;
            gif.width = 1, gif.height = 1, gif.global = {0, 0}, gif.minimumCodeSize = 2, gif.indices = {1};
            return gif;
        }()));
    m_Log.Clear();
    EXPECT_FALSE(GetImageSize(Path("anim.gif"), width, height));
    EXPECT_EQ(GraphicsErrors("anim.gif"), 1u);
    EXPECT_FALSE(GetImageSize(Path("missing.png"), width, height));
}

TEST_F(ImageCodecTest, MaskFileSuppliesAlpha) {
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < 6; ++i) colours.push_back(0xFF000000u | (i * 0x203040u));
    // Mask blues 0, 50, ..., 250 in a grey JPEG (blue = grey) and in a TGA.
    Bytes grey;
    std::vector<uint32_t> mask;
    for (uint32_t i = 0; i < 6; ++i) {
        grey.push_back(uint8_t(50 * i));
        mask.push_back(0x00AB0000u | (50 * i));
    }
    Put("sprite.tga", codec_test::MakeTga(3, 2, colours));
    PutJpeg("_sprite.jpg", 3, 2, 1, grey);

    ImageBuffer image;
    ASSERT_TRUE(LoadImage(Path("sprite.tga"), true, image));
    const std::vector<uint32_t> masked = Pixels(image);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(masked[i] & 0xFFFFFF, colours[i] & 0xFFFFFF);
        EXPECT_NEAR(int(masked[i] >> 24), int(50 * i), 2);
    }
    ASSERT_TRUE(LoadImage(Path("sprite.tga"), false, image));
    EXPECT_EQ(Pixels(image), colours);

    // "name_" when "_name" is missing; the mask's blue byte exactly.
    Put("ball.tga", codec_test::MakeTga(3, 2, colours));
    Put("ball_.tga", codec_test::MakeTga(3, 2, mask));
    ASSERT_TRUE(LoadImage(Path("ball.tga"), true, image));
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Pixels(image)[i], (colours[i] & 0xFFFFFF) | ((50 * i) << 24));

    // A mask of another size changes nothing; a missing one is no failure.
    Put("wide.tga", codec_test::MakeTga(3, 2, colours));
    Put("_wide.tga", codec_test::MakeTga(2, 3, mask));
    ASSERT_TRUE(LoadImage(Path("wide.tga"), true, image));
    EXPECT_EQ(Pixels(image), colours);
    // A name with dots keeps them in the mask's name.
    Put("hero.v2.tga", codec_test::MakeTga(3, 2, colours));
    Put("_hero.v2.tga", codec_test::MakeTga(3, 2, mask));
    ASSERT_TRUE(LoadImage(Path("hero.v2.tga"), true, image));
    EXPECT_EQ(Pixels(image)[5] >> 24, 250u);
    Put("alone.tga", codec_test::MakeTga(3, 2, colours));
    m_Log.Clear();
    ASSERT_TRUE(LoadImage(Path("alone.tga"), true, image));
    EXPECT_EQ(Pixels(image), colours);
    EXPECT_TRUE(m_Log.FindRecords(L"graphics", L"").empty());
}

// ---------------------------------------------------------------------------------------------------
// Bad input: refused, image left empty, no read outside the data (the sanitizers watch).

Bytes Cut(Bytes bytes, size_t keep) {
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

TEST_F(ImageCodecTest, BadFilesAreRefused) {
    PngImage rgb;
    rgb.width = 16, rgb.height = 16, rgb.colourType = PNG_COLOR_TYPE_RGB;
    for (int i = 0; i < 256; ++i)
        rgb.rows.insert(rgb.rows.end(), {uint8_t(i), uint8_t(3 * i), uint8_t(7 * i)});
    PutPng("good.png", rgb);
    const Bytes png = codec_test::ReadFile(m_Folder / "good.png");

    PngImage deep = rgb;
    deep.bitDepth = 16;
    deep.rows.resize(deep.rows.size() * 2);
    PutPng("deep.png", deep);

    PngImage huge;
    huge.width = uint32_t(kMaxImageDimension) + 1, huge.height = 1, huge.colourType = PNG_COLOR_TYPE_GRAY;
    huge.rows.resize(huge.width);
    PutPng("huge.png", huge);

    PngImage pastPalette;
    pastPalette.width = 4, pastPalette.height = 1, pastPalette.colourType = PNG_COLOR_TYPE_PALETTE;
    pastPalette.palette = {{1, 2, 3}, {4, 5, 6}};
    pastPalette.rows = {0, 1, 5, 0};
    PutPng("past_palette.png", pastPalette);

    Bytes corruptPng = png;
    for (size_t i = png.size() / 2; i < png.size() / 2 + 8; ++i) corruptPng[i] ^= 0x5A;

    PutJpeg("good.jpg", 32, 32, 3, RgbRamp(32, 32));
    const Bytes jpeg = codec_test::ReadFile(m_Folder / "good.jpg");
    Bytes corruptJpeg = jpeg;
    for (size_t i = 2; i < 40; ++i) corruptJpeg[i] = uint8_t(i * 37);
    PutJpeg("huge.jpg", kMaxImageDimension + 8, 8, 1, Bytes(size_t(kMaxImageDimension + 8) * 8, 0x80), 50);

    GifImage gif;
    gif.width = 8, gif.height = 8, gif.global = {0x000000, 0x111111, 0x222222, 0x333333},
    gif.minimumCodeSize = 3;
    for (int i = 0; i < 64; ++i) gif.indices.push_back(uint8_t(i % 4));
    const Bytes goodGif = codec_test::MakeGif(gif);
    GifImage overIndex = gif;
    overIndex.indices[10] = 6;  // past the four colours
    GifImage noTable = gif;
    noTable.global.clear();
    GifImage wideGif = gif;
    wideGif.width = kMaxImageDimension + 1, wideGif.height = 1,
    wideGif.indices.assign(size_t(wideGif.width), 0);
    Bytes gif88 = goodGif;
    gif88[4] = '8';
    Bytes zeroWidth = goodGif;
    const size_t descriptor = 6 + 7 + 12 + 1;  // after the table, at the image separator
    zeroWidth[descriptor + 5] = 0, zeroWidth[descriptor + 6] = 0;
    Bytes noImage(goodGif.begin(), goodGif.begin() + descriptor);
    noImage.push_back(0x3B);

    const std::vector<uint32_t> tgaPixels = Solid(16, 0xFF336699);
    const Bytes tga = codec_test::MakeTga(4, 4, tgaPixels);

    using Loader = bool (*)(const std::wstring&, ImageBuffer&);
    struct Case {
        const char* name;
        const char* file;
        Bytes bytes;  // written unless empty
        Loader load;
    };
    const Case cases[] = {
        {"truncated PNG", "cut.png", Cut(png, png.size() / 2), LoadPng},
        {"PNG header only", "head.png", Cut(png, 30), LoadPng},
        {"corrupt PNG", "corrupt.png", corruptPng, LoadPng},
        {"16-bit PNG", "deep.png", {}, LoadPng},
        {"PNG beyond the texture limit", "huge.png", {}, LoadPng},
        {"PNG index past the palette", "past_palette.png", {}, LoadPng},
        {"truncated JPEG", "cut.jpg", Cut(jpeg, jpeg.size() / 2), LoadJpeg},
        {"corrupt JPEG", "corrupt.jpg", corruptJpeg, LoadJpeg},
        {"JPEG of two bytes", "tiny.jpg", {0xFF, 0xD8}, LoadJpeg},
        {"JPEG beyond the texture limit", "huge.jpg", {}, LoadJpeg},
        {"truncated GIF", "cut.gif", Cut(goodGif, goodGif.size() - 8), LoadGif},
        {"GIF cut in its table", "table.gif", Cut(goodGif, 15), LoadGif},
        {"GIF index past the palette", "over.gif", codec_test::MakeGif(overIndex), LoadGif},
        {"GIF without colour table", "notable.gif", codec_test::MakeGif(noTable), LoadGif},
        {"GIF beyond the texture limit", "wide.gif", codec_test::MakeGif(wideGif), LoadGif},
        {"GIF88 signature", "gif88.gif", gif88, LoadGif},
        {"GIF of width 0", "zero.gif", zeroWidth, LoadGif},
        {"GIF without image", "noimage.gif", noImage, LoadGif},
        {"truncated TGA", "cut.tga", Cut(tga, tga.size() - 1), LoadTga},
        {"TGA header only", "head.tga", Cut(tga, 18), LoadTga},
        {"TGA of 24 bits", "rgb.tga", codec_test::MakeTga(2, 2, Solid(3, 0), 24, 0x28), LoadTga},
        {"TGA from the bottom left", "bottom.tga", codec_test::MakeTga(4, 4, tgaPixels, 32, 0x08), LoadTga},
        {"compressed TGA", "rle.tga", codec_test::MakeTga(4, 4, tgaPixels, 32, 0x28, 10), LoadTga},
        {"TGA beyond the texture limit", "wide.tga", codec_test::MakeTga(kMaxImageDimension + 1, 1, {}),
         LoadTga},
        {"missing PNG", "missing.png", {}, LoadPng},
        {"missing JPEG", "missing.jpg", {}, LoadJpeg},
        {"missing GIF", "missing.gif", {}, LoadGif},
        {"missing TGA", "missing.tga", {}, LoadTga},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        if (!test.bytes.empty()) Put(test.file, test.bytes);
        m_Log.Clear();
        ImageBuffer image;
        EXPECT_FALSE(test.load(Path(test.file), image));
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(m_Log.HasRecord(L"graphics", core::Error,
                                    std::wstring(test.file, test.file + strlen(test.file))));
        ImageBuffer viaLoadImage;
        EXPECT_FALSE(LoadImage(Path(test.file), true, viaLoadImage));
        EXPECT_TRUE(viaLoadImage.IsEmpty());
    }

    int32_t width = 7, height = 7;
    EXPECT_FALSE(GetPngSize(Path("deep.png"), width, height));
    EXPECT_FALSE(GetPngSize(Path("huge.png"), width, height));
    EXPECT_FALSE(GetJpegSize(Path("huge.jpg"), width, height));
    EXPECT_FALSE(GetJpegSize(Path("tiny.jpg"), width, height));
    EXPECT_EQ(width, 7);

    // In memory: a cut copy, nothing at all, and a null pointer.
    ImageBuffer image;
    m_Log.Clear();
    EXPECT_FALSE(LoadJpegFromMemory(jpeg.data(), jpeg.size() / 2, image));
    EXPECT_TRUE(m_Log.HasRecord(L"graphics", core::Error, L"Premature end of JPEG file"));
    EXPECT_FALSE(LoadJpegFromMemory(jpeg.data(), 0, image));
    EXPECT_FALSE(LoadJpegFromMemory(nullptr, 100, image));
    EXPECT_TRUE(image.IsEmpty());
}

TEST_F(ImageCodecTest, FailedDecodeLeavesTheImageAlone) {
    ImageBuffer image;
    Put("pic.tga", codec_test::MakeTga(1, 1, {0xFF123456}));
    ASSERT_TRUE(LoadTga(Path("pic.tga"), image));
    Put("bad.tga", {1, 2, 3});
    EXPECT_FALSE(LoadTga(Path("bad.tga"), image));
    m_Log.Clear();
    EXPECT_FALSE(LoadImage(Path("nothing"), false, image));
    EXPECT_EQ(GraphicsErrors("nothing"), 1u);  // one line for the four files tried
    EXPECT_EQ(Pixels(image), std::vector<uint32_t>{0xFF123456});
}

// ---------------------------------------------------------------------------------------------------
// Box filter

TEST(DownscaleImageTest, AveragesEachByteOverItsBox) {
    // 4 x 2 to 2 x 1: boxes of 2 x 2.
    const uint32_t source[8] = {0x10203040, 0x30405060, 0x00000000, 0xFFFFFFFF,
                                0x10203040, 0x30405060, 0x01010101, 0xFFFFFFFF};
    uint32_t target[2] = {};
    DownscaleImage(source, 4, 2, target, 2, 1);
    EXPECT_EQ(target[0], 0x20304050u);
    EXPECT_EQ(target[1], 0x7F7F7F7Fu);  // (0 + 255 + 1 + 255) / 4 = 127 per byte

    // 3 x 3 to 2 x 2: steps of 1.5, boxes of one pixel at 0 and 1.5 (truncated to 1).
    uint32_t square[9];
    for (uint32_t i = 0; i < 9; ++i) square[i] = i;
    uint32_t two[4] = {};
    DownscaleImage(square, 3, 3, two, 2, 2);
    EXPECT_EQ(two[0], 0u);
    EXPECT_EQ(two[1], 1u);
    EXPECT_EQ(two[2], 3u);
    EXPECT_EQ(two[3], 4u);
}

TEST(DownscaleImageTest, EdgeSizesAreSafe) {
    const uint32_t source[4] = {1, 2, 3, 4};
    uint32_t target[16] = {};
    DownscaleImage(source, 2, 2, target, 0, 4);  // nothing happens
    EXPECT_EQ(target[0], 0u);
    DownscaleImage(source, 2, 2, target, 4, 4);  // enlargement: the pixel under each target pixel
    const uint32_t expected[16] = {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4};
    EXPECT_EQ(std::vector<uint32_t>(target, target + 16), std::vector<uint32_t>(expected, expected + 16));
}

}  // namespace
}  // namespace brio::graphics

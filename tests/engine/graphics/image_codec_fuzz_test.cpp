// Mutated copies of small valid images through every decoder: each either decodes to a sane image or
// is refused; the sanitizers catch any read outside the data. Seeded, so every run sees the same files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "engine/core/log.h"
#include "engine/graphics/image_codec.h"
#include "support/log_service.h"
#include "tests/engine/graphics/image_codec_test_files.h"

namespace brio::graphics {
namespace {

using codec_test::Bytes;

constexpr int kMutationsPerSeed = 600;

Bytes Mutate(const Bytes& seed, std::mt19937& random) {
    Bytes bytes = seed;
    auto pick = [&](size_t size) { return size_t(random() % std::max<size_t>(size, 1)); };
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        switch (random() % 6) {
            case 0:  // flip one bit
                bytes[pick(bytes.size())] ^= uint8_t(1u << (random() % 8));
                break;
            case 1:  // a random byte
                bytes[pick(bytes.size())] = uint8_t(random());
                break;
            case 2:  // an extreme byte, often a length or size field
                bytes[pick(bytes.size())] = random() % 2 ? 0xFF : 0x00;
                break;
            case 3:  // cut the tail
                bytes.resize(pick(bytes.size()));
                break;
            case 4:  // drop a byte
                bytes.erase(bytes.begin() + std::ptrdiff_t(pick(bytes.size())));
                break;
            default:  // insert a byte
                bytes.insert(bytes.begin() + std::ptrdiff_t(pick(bytes.size())), uint8_t(random()));
                break;
        }
    }
    return bytes;
}

void ExpectSane(bool decoded, const ImageBuffer& image) {
    if (!decoded) {
        ASSERT_TRUE(image.IsEmpty());
        return;
    }
    ASSERT_FALSE(image.IsEmpty());
    ASSERT_GT(image.width, 0);
    ASSERT_GT(image.height, 0);
    ASSERT_LE(image.width, kMaxImageDimension);
    ASSERT_LE(image.height, kMaxImageDimension);
    // Touch every pixel so that a short buffer shows.
    uint32_t sum = 0;
    for (size_t i = 0; i < size_t(image.width) * size_t(image.height); ++i) sum += image.pixels[i];
    (void)sum;
}

struct Seed {
    const char* file;
    Bytes bytes;
    bool (*load)(const std::wstring&, ImageBuffer&);
};

std::vector<Seed> MakeSeeds(const codec_test::TempFolder& folder) {
    std::vector<Seed> seeds;

    codec_test::PngImage rgba;
    rgba.width = 8, rgba.height = 6, rgba.colourType = PNG_COLOR_TYPE_RGBA;
    for (int i = 0; i < 48; ++i)
        rgba.rows.insert(rgba.rows.end(), {uint8_t(i), uint8_t(5 * i), uint8_t(9 * i), uint8_t(255 - i)});
    codec_test::PngImage palette;
    palette.width = 9, palette.height = 7, palette.colourType = PNG_COLOR_TYPE_PALETTE, palette.bitDepth = 4;
    palette.interlaced = true;
    palette.palette = {{1, 2, 3}, {40, 50, 60}, {200, 0, 9}, {7, 7, 7}};
    palette.transparency = {0, 128};
    for (int i = 0; i < 7 * 5; ++i) palette.rows.push_back(uint8_t((i * 0x13) & 0x33));
    for (const auto* png : {&rgba, &palette}) {
        const std::string path = folder / "seed.png";
        EXPECT_TRUE(codec_test::WritePng(path, *png));
        seeds.push_back({"fuzz.png", codec_test::ReadFile(path), LoadPng});
    }

    Bytes rgb, grey;
    for (int i = 0; i < 16 * 16; ++i) {
        rgb.insert(rgb.end(), {uint8_t(i), uint8_t(3 * i), uint8_t(200 - i / 2)});
        grey.push_back(uint8_t(i ^ 0x55));
    }
    EXPECT_TRUE(codec_test::WriteJpeg(folder / "seed.jpg", 16, 16, 3, rgb, 80, false));
    seeds.push_back({"fuzz.jpg", codec_test::ReadFile(folder / "seed.jpg"), LoadJpeg});
    EXPECT_TRUE(codec_test::WriteJpeg(folder / "seed.jpg", 16, 16, 1, grey, 60, false));
    seeds.push_back({"fuzz.jpg", codec_test::ReadFile(folder / "seed.jpg"), LoadJpeg});

    codec_test::GifImage gif;
    gif.width = 11, gif.height = 9, gif.interlaced = true, gif.transparent = 2, gif.otherExtensions = true;
    gif.global = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    gif.minimumCodeSize = 2;
    for (int i = 0; i < 99; ++i) gif.indices.push_back(uint8_t(i % 7 < 4 ? 1 : i % 4));
    seeds.push_back({"fuzz.gif", codec_test::MakeGif(gif), LoadGif});
    codec_test::GifImage local;
    local.width = 6, local.height = 4, local.local = std::vector<uint32_t>(16, 0x123456);
    local.minimumCodeSize = 4;
    for (int i = 0; i < 24; ++i) local.indices.push_back(uint8_t(i % 16));
    seeds.push_back({"fuzz.gif", codec_test::MakeGif(local), LoadGif});

    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 20; ++i) pixels.push_back(i * 0x01030507u);
    seeds.push_back({"fuzz.tga", codec_test::MakeTga(5, 4, pixels), LoadTga});
    return seeds;
}

void PutBigEndian(Bytes& bytes, size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * (count - 1 - i)));
}

void PutLittleEndian(Bytes& bytes, size_t at, uint32_t value) {
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

// The seed with its header claiming width x height pixels (checksums kept valid).
Bytes Claim(const Seed& seed, uint32_t width, uint32_t height) {
    Bytes bytes = seed.bytes;
    const std::string file = seed.file;
    if (file == "fuzz.png") {  // IHDR: length, type, width, height, ..., CRC over type and data
        PutBigEndian(bytes, 16, width, 4);
        PutBigEndian(bytes, 20, height, 4);
        PutBigEndian(bytes, 29, uint32_t(crc32(0, bytes.data() + 12, 17)), 4);
    } else if (file == "fuzz.jpg") {  // the frame header: marker, length, precision, height, width
        for (size_t i = 0; i + 8 < bytes.size(); ++i) {
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
                PutBigEndian(bytes, i + 5, height, 2);
                PutBigEndian(bytes, i + 7, width, 2);
                break;
            }
        }
    } else if (file == "fuzz.gif") {  // the screen and the image descriptor
        PutLittleEndian(bytes, 6, width);
        PutLittleEndian(bytes, 8, height);
        for (size_t i = 13; i + 9 < bytes.size(); ++i) {
            if (bytes[i] == 0x2C && bytes[i + 1] == 0 && bytes[i + 2] == 0 && bytes[i + 3] == 0 &&
                bytes[i + 4] == 0) {
                PutLittleEndian(bytes, i + 5, width);
                PutLittleEndian(bytes, i + 7, height);
                break;
            }
        }
    } else {
        PutLittleEndian(bytes, 12, width);
        PutLittleEndian(bytes, 14, height);
    }
    return bytes;
}

// Headers that claim the largest image the decoders take, over the few bytes of the seeds: refused
// from the header before the pixels are allocated, and so are mutations of them.
TEST(ImageCodecFuzzTest, ClaimsBeyondTheDataAreRefusedBeforeAllocating) {
    test::LogService& log = test::LogService::Instance();
    codec_test::TempFolder folder;
    std::mt19937 random(20261227);
    int loads = 0;
    for (const Seed& seed : MakeSeeds(folder)) {
        SCOPED_TRACE(seed.file);
        const std::wstring path = folder.Wide(seed.file);
        for (const auto& [width, height] :
             {std::pair<uint32_t, uint32_t>{kMaxImageDimension, kMaxImageDimension},
              {kMaxImageDimension, 2048}}) {
            const Bytes claim = Claim(seed, width, height);
            codec_test::WriteFile(folder / seed.file, claim);
            log.Clear();
            ImageBuffer image;
            EXPECT_FALSE(seed.load(path, image));
            EXPECT_TRUE(log.HasRecord(L"graphics", core::Error, L"bytes can hold"));
            if (seed.load == LoadJpeg) {
                ImageBuffer fromMemory;
                EXPECT_FALSE(LoadJpegFromMemory(claim.data(), claim.size(), fromMemory));
            }
            for (int m = 0; m < kMutationsPerSeed / 6; ++m) {
                codec_test::WriteFile(folder / seed.file, Mutate(claim, random));
                ImageBuffer mutated;
                ExpectSane(seed.load(path, mutated), mutated);
                ++loads;
                if (HasFatalFailure()) return;
            }
        }
    }
    EXPECT_EQ(loads, 7 * 2 * (kMutationsPerSeed / 6));
}

TEST(ImageCodecFuzzTest, MutatedImagesDecodeOrAreRefused) {
    test::LogService::Instance();  // the refusals log as they would in the game
    int loads = 0;
    codec_test::TempFolder folder;
    std::mt19937 random(20261226);
    for (const Seed& seed : MakeSeeds(folder)) {
        SCOPED_TRACE(seed.file);
        const std::wstring path = folder.Wide(seed.file);
        const bool jpeg = seed.load == LoadJpeg;
        for (int m = 0; m < kMutationsPerSeed; ++m) {
            const Bytes bytes = Mutate(seed.bytes, random);
            codec_test::WriteFile(folder / seed.file, bytes);
            ImageBuffer image;
            ExpectSane(seed.load(path, image), image);
            ImageBuffer masked;
            ExpectSane(LoadImage(path, true, masked), masked);
            int32_t width = 0, height = 0;
            if (GetImageSize(path, width, height)) {
                EXPECT_GT(width, 0);
                EXPECT_GT(height, 0);
            }
            if (jpeg) {
                // Exactly sized, so that the sanitizers see a read past the end.
                std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
                std::copy(bytes.begin(), bytes.end(), copy.get());
                ImageBuffer fromMemory;
                ExpectSane(LoadJpegFromMemory(copy.get(), bytes.size(), fromMemory), fromMemory);
            }
            ++loads;
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_EQ(loads, 7 * kMutationsPerSeed);  // every mutation went through; no time is measured
}

}  // namespace
}  // namespace brio::graphics

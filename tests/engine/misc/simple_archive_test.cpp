#include "engine/misc/simple_archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace brio::misc {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::uint32_t U32At(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24;
}
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

struct IndexRecord {
    std::u16string name;
    std::size_t at;  // offset of the data-offset field in the file
    std::uint32_t offset, size, packed;
};

// Walks the index of a well-formed archive.
std::vector<IndexRecord> ParseIndex(const Bytes& file) {
    std::vector<IndexRecord> records;
    std::size_t p = SimpleArchiveHeaderSize;
    for (std::uint32_t i = 0; i < U32At(file, 8); ++i) {
        IndexRecord r;
        for (char16_t c; (c = static_cast<char16_t>(file[p] | file[p + 1] << 8)) != 0; p += 2)
            r.name.push_back(c);
        p += 2;
        r.at = p;
        r.offset = U32At(file, p);
        r.size = U32At(file, p + 4);
        r.packed = U32At(file, p + 8);
        p += 12;
        records.push_back(r);
    }
    return records;
}

class SimpleArchiveTest : public ::testing::Test {
protected:
    std::wstring PathOf(const std::string& name) const { return (m_Dir / name).wstring(); }
    Bytes Load(const std::wstring& path) const {
        std::ifstream in(fs::path(path), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void Store(const std::wstring& path, const Bytes& bytes) const {
        std::ofstream(fs::path(path), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Reads an entry into a vector; false when the reader refuses it.
    static bool Read(CSimpleArchiveFSReader& reader, const std::wstring& name, Bytes& out) {
        unsigned char* data = reinterpret_cast<unsigned char*>(1);
        std::uint32_t size = 1;
        const bool ok = reader.ReadEntry(name, data, size);
        if (!ok) {
            EXPECT_EQ(data, nullptr);
            EXPECT_EQ(size, 0u);
            return false;
        }
        EXPECT_NE(data, nullptr);
        out.assign(data, data + size);
        std::free(data);
        return true;
    }
    // A small archive of three entries; returns its bytes.
    Bytes MakeSample(const std::wstring& path) {
        const std::string big(5000, 'x');
        CSimpleArchiveWriter writer;
        writer.AddEntry(L"level10", "ten ten ten", 11, false);
        writer.AddEntry(L"header", big.data(), static_cast<std::uint32_t>(big.size()), false);
        writer.AddEntry(L"level2", "two", 3, false);
        EXPECT_TRUE(writer.Save(path));
        return Load(path);
    }

    brio::test::TempDir m_Temp{"simple_archive"};
    const fs::path& m_Dir = m_Temp.Path();
};

TEST_F(SimpleArchiveTest, EmptyArchiveIsTwelveBytes) {
    const std::wstring path = PathOf("empty.qbx");
    CSimpleArchiveWriter writer;
    ASSERT_TRUE(writer.Save(path));
    const Bytes file = Load(path);
    ASSERT_EQ(file.size(), 12u);
    EXPECT_EQ(U32At(file, 0), SimpleArchiveMagic);
    EXPECT_EQ(U32At(file, 4), 0u);
    EXPECT_EQ(U32At(file, 8), 0u);

    CSimpleArchiveFSReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(reader.IsOpen());
    Bytes out;
    EXPECT_FALSE(Read(reader, L"header", out));
    EXPECT_TRUE(reader.Close());
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.Close());
}

TEST_F(SimpleArchiveTest, EntriesAreOrderedByUtf16CodeUnits) {
    const std::wstring path = PathOf("order.qbx");
    CSimpleArchiveWriter writer;
    // U+FFFD is above every surrogate, so it sorts after U+1F600 in UTF-16 (not in UTF-32).
    for (const wchar_t* name : {L"level10", L"header", L"level2", L"\uFFFD", L"\U0001F600", L"level"}) {
        writer.AddEntry(name, "x", 1, false);
    }
    ASSERT_TRUE(writer.Save(path));
    const Bytes file = Load(path);
    const std::vector<IndexRecord> records = ParseIndex(file);
    std::vector<std::u16string> names;
    std::uint32_t expectedOffset = 0;
    std::size_t indexSize = 0;
    for (const IndexRecord& r : records) {
        names.push_back(r.name);
        EXPECT_EQ(r.offset, expectedOffset);
        expectedOffset += r.packed;
        indexSize += 2 * (r.name.size() + 1) + 12;
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"header", u"level", u"level10", u"level2", u"\U0001F600",
                                                  u"\uFFFD"}));
    EXPECT_EQ(U32At(file, 4), indexSize);
    EXPECT_EQ(file.size(), 12 + indexSize + expectedOffset);
}

TEST_F(SimpleArchiveTest, SavedEntriesReadBackByteIdentical) {
    const std::wstring path = PathOf("round.qbx");
    Bytes binary;
    for (int i = 0; i < 3000; ++i) binary.push_back(static_cast<unsigned char>((i * 7919) >> 3));
    binary[0] = 0;
    binary[1] = 0;
    const std::wstring unicodeName = L"\u0423\u0440\u043e\u0432\u0435\u043d\u044c \U0001F600";

    CSimpleArchiveWriter writer;
    auto* owned = static_cast<unsigned char*>(std::malloc(4));
    std::memcpy(owned, "old!", 4);
    writer.AddEntry(L"dup", owned, 4, true);
    writer.AddEntry(L"dup", "new", 3, false);  // frees the owned buffer
    writer.AddEntry(L"binary", binary.data(), static_cast<std::uint32_t>(binary.size()), false);
    writer.AddEntry(L"empty", nullptr, 0, false);
    writer.AddEntry(unicodeName.c_str(), "u", 1, false);
    auto* kept = static_cast<unsigned char*>(std::malloc(2));
    std::memcpy(kept, "ok", 2);
    writer.AddEntry(L"owned", kept, 2, true);
    writer.AddEntry(L"owned", kept, 2, false);  // the same buffer again: still owned, not freed
    ASSERT_TRUE(writer.Save(path));
    ASSERT_TRUE(writer.Save(path));  // entries stay in the writer

    const Bytes file = Load(path);
    EXPECT_EQ(U32At(file, 8), 5u);
    for (const IndexRecord& r : ParseIndex(file)) {
        if (r.name == u"empty") {
            EXPECT_EQ(r.size, 0u);
            EXPECT_GT(r.packed, 0u);
        }
    }

    CSimpleArchiveFSReader reader;
    ASSERT_TRUE(reader.Open(path));
    Bytes out;
    ASSERT_TRUE(Read(reader, L"binary", out));
    EXPECT_EQ(out, binary);
    ASSERT_TRUE(Read(reader, L"dup", out));
    EXPECT_EQ(out, ToBytes("new"));
    ASSERT_TRUE(Read(reader, L"empty", out));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(Read(reader, unicodeName, out));
    EXPECT_EQ(out, ToBytes("u"));
    ASSERT_TRUE(Read(reader, L"owned", out));
    EXPECT_EQ(out, ToBytes("ok"));
    EXPECT_FALSE(Read(reader, L"Binary", out));
    EXPECT_FALSE(Read(reader, L"bin", out));
}

TEST_F(SimpleArchiveTest, DamagedEntryFailsAloneAndOthersStillRead) {
    const std::wstring path = PathOf("damaged.qbx");
    Bytes file = MakeSample(path);
    const std::vector<IndexRecord> records = ParseIndex(file);
    const std::size_t dataStart = 12 + U32At(file, 4);
    // Flip a byte inside the deflate data of "level10" (records are header, level10, level2).
    ASSERT_EQ(records[1].name, u"level10");
    file[dataStart + records[1].offset + records[1].packed / 2] ^= 0x55;
    Store(path, file);

    CSimpleArchiveFSReader reader;
    ASSERT_TRUE(reader.Open(path));
    Bytes out;
    EXPECT_FALSE(Read(reader, L"level10", out));
    ASSERT_TRUE(Read(reader, L"level2", out));
    EXPECT_EQ(out, ToBytes("two"));
    ASSERT_TRUE(Read(reader, L"header", out));
    EXPECT_EQ(out.size(), 5000u);
}

TEST_F(SimpleArchiveTest, LyingIndexIsRefusedOrFailsItsEntry) {
    const std::wstring path = PathOf("lies.qbx");
    const Bytes good = MakeSample(path);
    const std::vector<IndexRecord> records = ParseIndex(good);
    const IndexRecord& level2 = records[2];
    const std::size_t dataStart = 12 + U32At(good, 4);

    struct Case {
        const char* what;
        void (*mutate)(Bytes&, const IndexRecord&, std::size_t dataStart);
        bool opens;  // when it opens, "level2" must fail while "header" reads
    };
    const Case cases[] = {
        {"missing file", [](Bytes& f, const IndexRecord&, std::size_t) { f.clear(); }, false},
        {"short header", [](Bytes& f, const IndexRecord&, std::size_t) { f.resize(11); }, false},
        {"wrong magic", [](Bytes& f, const IndexRecord&, std::size_t) { f[0] ^= 1; }, false},
        {"index past end", [](Bytes& f, const IndexRecord&, std::size_t) { PutU32(f, 4, 0xFFFFFFF0u); },
         false},
        {"huge count", [](Bytes& f, const IndexRecord&, std::size_t) { PutU32(f, 8, 0x40000000u); }, false},
        {"count too small", [](Bytes& f, const IndexRecord&, std::size_t) { PutU32(f, 8, 2); }, false},
        {"name without end",
         [](Bytes& f, const IndexRecord&, std::size_t ds) {
             // One record of the smallest size whose name never ends inside the index.
             PutU32(f, 8, 1);
             PutU32(f, 4, 14);
             f.resize(ds);
             for (std::size_t i = 12; i < 12 + 14; ++i) f[i] = 'a';
         },
         false},
        {"truncated index", [](Bytes& f, const IndexRecord& r, std::size_t) { f.resize(r.at + 6); }, false},
        {"offset past end", [](Bytes& f, const IndexRecord& r, std::size_t) { PutU32(f, r.at, 0xFFFFFF00u); },
         true},
        {"packed past end",
         [](Bytes& f, const IndexRecord& r, std::size_t) { PutU32(f, r.at + 8, 0xFFFFFF00u); }, true},
        {"size too large",
         [](Bytes& f, const IndexRecord& r, std::size_t) { PutU32(f, r.at + 4, r.size + 1); }, true},
        {"size too small",
         [](Bytes& f, const IndexRecord& r, std::size_t) { PutU32(f, r.at + 4, r.size - 1); }, true},
        {"impossible size",
         [](Bytes& f, const IndexRecord& r, std::size_t) { PutU32(f, r.at + 4, 0xFFFFFFFFu); }, true},
        {"truncated data", [](Bytes& f, const IndexRecord&, std::size_t) { f.pop_back(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = good;
        c.mutate(file, level2, dataStart);
        const std::wstring bad = PathOf("bad.qbx");
        fs::remove(fs::path(bad));
        if (!file.empty() || std::string(c.what) != "missing file") Store(bad, file);

        CSimpleArchiveFSReader reader;
        EXPECT_EQ(reader.Open(bad), c.opens);
        EXPECT_EQ(reader.IsOpen(), c.opens);
        Bytes out;
        EXPECT_FALSE(Read(reader, L"level2", out));
        EXPECT_EQ(Read(reader, L"header", out), c.opens);
    }
}

TEST_F(SimpleArchiveTest, MutatedArchivesNeverCrashTheReader) {
    const std::wstring path = PathOf("fuzz.qbx");
    const Bytes good = MakeSample(path);
    const std::wstring bad = PathOf("mutated.qbx");
    std::mt19937 random(1234);
    const wchar_t* names[] = {L"header", L"level10", L"level2"};
    for (int round = 0; round < 1500; ++round) {
        Bytes file = good;
        if (round < 200) {
            file.resize(random() % good.size());
        } else {
            const int flips = 1 + random() % 4;
            for (int i = 0; i < flips; ++i) {
                // Bias towards the header and index, where the lies matter most.
                const std::size_t at = (random() % 2) ? random() % 64 : random() % file.size();
                file[at] = static_cast<unsigned char>(random());
            }
        }
        Store(bad, file);
        CSimpleArchiveFSReader reader;
        if (!reader.Open(bad)) continue;
        for (const wchar_t* name : names) {
            unsigned char* data = nullptr;
            std::uint32_t size = 0;
            if (reader.ReadEntry(name, data, size)) std::free(data);
        }
    }
}

TEST_F(SimpleArchiveTest, SaveReplacesAtomicallyAndFailureKeepsTheOldFile) {
    const std::wstring path = PathOf("camp.qbx");
    MakeSample(path);
    CSimpleArchiveFSReader old;
    ASSERT_TRUE(old.Open(path));

    CSimpleArchiveWriter writer;
    writer.AddEntry(L"level2", "second", 6, false);
    ASSERT_TRUE(writer.Save(path));
    // The open reader still sees the archive it mapped; a new one sees the new file.
    Bytes out;
    ASSERT_TRUE(Read(old, L"level2", out));
    EXPECT_EQ(out, ToBytes("two"));
    CSimpleArchiveFSReader fresh;
    ASSERT_TRUE(fresh.Open(path));
    ASSERT_TRUE(Read(fresh, L"level2", out));
    EXPECT_EQ(out, ToBytes("second"));

    // No temporary file is left behind, also after a failed save.
    const std::wstring directory = PathOf("occupied");
    fs::create_directories(fs::path(directory) / "inside");
    EXPECT_FALSE(writer.Save(directory));
    EXPECT_TRUE(fs::is_directory(fs::path(directory) / "inside"));
    EXPECT_FALSE(writer.Save(PathOf("no/such/folder/camp.qbx")));
    std::vector<std::string> files;
    for (const auto& item : fs::directory_iterator(m_Dir)) files.push_back(item.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"camp.qbx", "occupied"}));
}

}  // namespace
}  // namespace brio::misc

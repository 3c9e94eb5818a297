// Levels read on demand, campaigns in their archives, the collection with its counters, thumbnails,
// and a campaign of a test content folder read, changed, saved and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/graphics/image_codec.h"
#include "engine/misc/simple_archive.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level_bounds.h"
#include "game/world/gl_content_fixture.h"
#include "game/world/xml_fixture.h"
#include "level_data_fixture.h"
#include "platform/atomic_file.h"
#include "platform/path.h"

namespace tarn::le {
namespace {

namespace fs = std::filesystem;

class CampaignTest : public test::LevelDataTest {
protected:
    /// An archive of the named entries, written by the engine's writer.
    static void WriteArchive(const fs::path& path, const std::vector<std::pair<std::wstring, std::string>>& entries) {
        brio::misc::CSimpleArchiveWriter writer;
        for (const auto& [name, bytes] : entries) writer.AddEntry(name.c_str(), bytes.data(), bytes.size(), false);
        ASSERT_TRUE(writer.Save(path.wstring()));
    }
    /// The entry's bytes; "<missing>" when the archive lacks it.
    static std::string Entry(const fs::path& path, const std::wstring& name) {
        brio::misc::CSimpleArchiveFSReader reader;
        if (!reader.Open(path.wstring())) return "<no archive>";
        unsigned char* data = nullptr;
        std::uint32_t size = 0;
        if (!reader.ReadEntry(name, data, size)) return "<missing>";
        const std::string bytes(reinterpret_cast<char*>(data), size);
        std::free(data);
        return bytes;
    }
    static std::string Header(const std::string& attributes, const std::string& levels) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<campaign " + attributes + ">" + levels + "</campaign>";
    }
    static std::string LevelText(const std::string& attributes, const std::string& body = "") {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<level " + attributes + ">" + body + "</level>";
    }
    static std::vector<std::uint32_t> Picture(int width, int height, std::uint32_t color) {
        return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, color);
    }
};

TEST_F(CampaignTest, NewLevelCountersAndNextUid) {
    Level level;
    EXPECT_EQ(level.GetData().Uids, (std::array<std::int32_t, 7>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(level.NextUid(UidBrick), 1);
    EXPECT_EQ(level.NextUid(UidBrick), 2);
    EXPECT_EQ(level.NextUid(7), 0);  // refused, logged
    EXPECT_EQ(level.NextUid(-1), 0);
    EXPECT_FALSE(m_Log.FindRecords(L"lua", L"no name counter").empty());
    EXPECT_NE(WriteLevel(level.GetData()).find("uid0=\"3\" uid1=\"1\""), std::string::npos);
}

TEST_F(CampaignTest, MissingEntryIsLoggedOnceAndGivesEmptyContents) {
    WriteArchive("c.qbx", {{L"header", Header("", R"(<level id="a" file="9"/>)")}});
    CCampaign campaign;
    ASSERT_TRUE(campaign.Load(L"c.qbx", false));
    Level& level = *campaign.GetLevel(0);
    EXPECT_FALSE(level.Loaded);
    EXPECT_TRUE(level.GetData().Layers.empty());
    EXPECT_TRUE(level.GetData().Layers.empty());
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"Level file \"9\" is missing from campaign file!").size(), 1u);
}

TEST_F(CampaignTest, ClearCacheKeepsWhatTheFileDoesNotRestore) {
    WriteArchive("c.qbx", {{L"header", Header("", R"(<level file="1"/>)")},
                           {L"1", LevelText(R"x(mwb="5" uid2="4" script="go()")x", R"(<layer/><brick_bonus id="x"/>)")}});
    CCampaign campaign;
    ASSERT_TRUE(campaign.Load(L"c.qbx", true));
    Level& level = *campaign.GetLevel(0);
    EXPECT_TRUE(level.Loaded);
    EXPECT_EQ(level.Data.MinBricksForWarp, 5);
    level.ClearCache();
    EXPECT_FALSE(level.Loaded);
    EXPECT_TRUE(level.Data.Script.empty());
    EXPECT_TRUE(level.Data.BrickBonuses.empty());
    EXPECT_EQ(level.Data.MinBricksForWarp, 5);

    WriteArchive("c.qbx", {{L"header", Header("", R"(<level file="1"/>)")}, {L"1", LevelText("", "<layer/>")}});
    EXPECT_EQ(level.GetLayers().size(), 1u);  // read anew, not appended to the old
    EXPECT_EQ(level.Data.MinBricksForWarp, 5);
    EXPECT_EQ(level.Data.Uids[2], 4);
}

TEST_F(CampaignTest, CopiesShareAThumbnailSetBeforeThem) {
    Level level;
    const Level before = level;
    const auto pixels = Picture(4, 4, 0xFF00FF00u);
    level.SetThumbnail(pixels.data(), 4, 4);
    const Level after = level;
    EXPECT_EQ(before.Thumbnail, nullptr);
    EXPECT_EQ(after.Thumbnail, level.Thumbnail);
    ASSERT_EQ(level.Thumbnail->size(), 128u * 128u);
    EXPECT_EQ((*level.Thumbnail)[0], 0xFF00FF00u);
}

TEST_F(CampaignTest, NewCampaignSavedWithForce) {
    CCampaign campaign;
    campaign.SetFilePath(L"000001.qbx");
    campaign.SetId(L"First & best");
    campaign.AddLevel(Level()).Name = L"level 1";
    campaign.AddLevel(Level());
    EXPECT_EQ(campaign.GetLevel(0)->Campaign, &campaign);
    ASSERT_TRUE(campaign.Save(true));
    EXPECT_EQ(campaign.GetLevel(0)->File, L"1");
    EXPECT_EQ(campaign.GetLevel(1)->File, L"2");
    const std::string header = Entry("000001.qbx", L"header");
    EXPECT_NE(header.find("freelevelfile=\"3\""), std::string::npos) << header;
    EXPECT_NE(header.find("<level id=\"\" name=\"level 1\" background=\"\" file=\"1\" />"), std::string::npos);
    EXPECT_EQ(Entry("000001.qbx", L"1").rfind("<?xml", 0), 0u);
    EXPECT_NE(Entry("000001.qbx", L"2"), "<missing>");

    CCampaign back;
    ASSERT_TRUE(back.Load(L"000001.qbx", false));
    EXPECT_EQ(back.GetId(), L"First & best");
    EXPECT_EQ(back.GetGUIDStr(), campaign.GetGUIDStr());
    EXPECT_EQ(back.GetFreeLevelFile(), 3);
    EXPECT_EQ(back.GetLastUpdate().wYear, campaign.GetLastUpdate().wYear);
    ASSERT_EQ(back.EnumLevels(), 2);
    EXPECT_EQ(back.GetLevel(0)->Name, L"level 1");
}

TEST_F(CampaignTest, OnlyModifiedEditableCampaignsAreWrittenUnlessForced) {
    CCampaigns campaigns;
    CCampaign locked;
    locked.RemFlags(CCampaign::FlagEditable);
    locked.SetModified();
    locked.SetFilePath(L"locked.qbx");
    campaigns.AddCampaign(locked, false);
    CCampaign unchanged;
    unchanged.SetFilePath(L"unchanged.qbx");
    campaigns.AddCampaign(unchanged, false);
    EXPECT_TRUE(campaigns.Save());
    EXPECT_FALSE(fs::exists("locked.qbx"));
    EXPECT_FALSE(fs::exists("unchanged.qbx"));
    EXPECT_TRUE(campaigns.GetCampaign(0)->Save(true));
    EXPECT_TRUE(fs::exists("locked.qbx"));
}

TEST_F(CampaignTest, MakeFilePathSkipsExistingArchives) {
    fs::create_directories("user");
    WriteText("user/000007.qbx", "");
    WriteText("user/000008.qbx", "");
    CCampaigns campaigns;
    campaigns.SetFolder(L"user");
    campaigns.SetUIdFileName(7);
    EXPECT_EQ(campaigns.MakeFilePath(), L"user/000009.qbx");
    EXPECT_EQ(campaigns.GetUIdFileName(), 10u);

    campaigns.SetFolder(L"made/here");
    EXPECT_TRUE(fs::is_directory("made/here"));
}

TEST_F(CampaignTest, HeaderDefaults) {
    struct Case {
        const char* header;
        const char* settings;
        brio::misc::Vector<int> version;
    } const cases[] = {
        {"", "<Game><About><version x=\"2\" y=\"5\"/></About></Game>", {2, 5}},
        {"min_version=\"\"", "<Game><version y=\"5\"/></Game>", {0, 5}},
        {"", nullptr, {-1, -1}},
        {"min_version=\"3\"", nullptr, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        while (m_App.GetSettings().GetFirstChildRef()) m_App.GetSettings().RemoveChild(m_App.GetSettings().GetFirstChild());
        if (c.settings) LoadSettings(c.settings);
        CCampaign campaign;
        campaign.ReadHeader(test::Parse(std::string("<campaign ") + c.header + "/>")->GetFirstChild());
        EXPECT_EQ(campaign.GetMinVersion(), c.version);
        EXPECT_EQ(campaign.GetLastUpdate(), SYSTEMTIME());
    }
}

TEST_F(CampaignTest, LoadingTwiceAppendsTwice) {
    WriteArchive("c.qbx", {{L"header", Header("ulevelid=\"4\"", R"(<level id="a"/><level id="b"/>)")}});
    CCampaign campaign;
    ASSERT_TRUE(campaign.Load(L"c.qbx", false));
    ASSERT_TRUE(campaign.Load(L"c.qbx", false));
    EXPECT_EQ(campaign.EnumLevels(), 4);
    EXPECT_EQ(campaign.GetLevel(3)->Id, L"b");
    EXPECT_EQ(campaign.NextLevelNumber(), 4);
}

TEST_F(CampaignTest, RemovedLevelsAreGoneAfterSaveAndThumbnailsStay) {
    CCampaign campaign;
    campaign.SetFilePath(L"c.qbx");
    Level& first = campaign.AddLevel(Level());
    campaign.AddLevel(Level());
    const auto capture = Picture(1024, 768, 0xFF2040C0u);
    first.SetThumbnail(capture.data(), 1024, 768);
    campaign.GetLevel(1)->SetThumbnail(capture.data(), 1024, 768);
    ASSERT_TRUE(campaign.Save(true));
    EXPECT_FALSE(first.HasPendingThumbnail());

    const std::string jpeg = Entry("c.qbx", L"2_thumbnail");
    brio::graphics::ImageBuffer picture;
    ASSERT_TRUE(brio::graphics::LoadJpegFromMemory(jpeg.data(), jpeg.size(), picture));
    EXPECT_EQ(picture.width, 128);
    EXPECT_EQ(picture.height, 128);
    EXPECT_NEAR(static_cast<int>((picture.pixels[64 * 128 + 64] >> 8) & 0xFF), 0x40, 8);

    campaign.RemoveLevel(first);
    campaign.MoveLevel(*campaign.GetLevel(0), true);  // already first: nothing
    ASSERT_TRUE(campaign.Save(true));
    EXPECT_EQ(Entry("c.qbx", L"1"), "<missing>");
    EXPECT_EQ(Entry("c.qbx", L"1_thumbnail"), "<missing>");
    EXPECT_EQ(Entry("c.qbx", L"2_thumbnail"), jpeg);  // copied from the previous archive
}

TEST_F(CampaignTest, LevelOrder) {
    CCampaign campaign;
    for (const wchar_t* id : {L"a", L"b", L"c"}) campaign.AddLevel(Level()).Id = id;
    campaign.MoveLevel(*campaign.GetLevel(2), true);
    campaign.MoveLevel(*campaign.GetLevel(0), false);
    std::wstring order;
    for (Level& level : campaign.GetLevels()) order += level.Id;
    EXPECT_EQ(order, L"cab");
    EXPECT_EQ(campaign.IndexOfLevel(*campaign.GetLevel(1)), 1);
    EXPECT_EQ(campaign.IndexOfLevel(Level()), -1);
    EXPECT_EQ(campaign.GetLevel(3), nullptr);
}

TEST_F(CampaignTest, InfoFileHasCrLfLines) {
    fs::create_directories("properties/campaigns");
    CCampaigns campaigns;
    campaigns.Load();  // no misc.xml yet: the counters start at 1
    EXPECT_EQ(campaigns.NextCampaignNumber(), 1u);
    campaigns.WriteInfo();
    EXPECT_EQ(ReadText("properties/campaigns/misc.xml"),
              "<?xml version=\"1.0\"?>\r\n<CampaignsInfo ucampaignid=\"2\" uidfilename=\"1\">\r\n</CampaignsInfo>\r\n");
    CCampaigns again;
    again.Load();
    EXPECT_EQ(again.NextCampaignNumber(), 2u);
}

TEST_F(CampaignTest, InfoIsWrittenOnlyOnceItWasRead) {
    fs::create_directories("properties/campaigns");
    const std::string kept = "<?xml version=\"1.0\"?>\n<CampaignsInfo ucampaignid=\"7\" uidfilename=\"9\"/>\n";
    WriteText("properties/campaigns/misc.xml", kept);
    CCampaigns unread;
    unread.WriteInfo();
    EXPECT_EQ(ReadText("properties/campaigns/misc.xml"), kept) << "the counters on disk are not reset to 1";

    CCampaigns campaigns;
    campaigns.Load();
    EXPECT_EQ(campaigns.NextCampaignNumber(), 7u);
    campaigns.Clear();  // as at exit: the counters stay read
    campaigns.WriteInfo();
    CCampaigns again;
    again.Load();
    EXPECT_EQ(again.NextCampaignNumber(), 8u);
    EXPECT_EQ(again.GetUIdFileName(), 9u);
}

TEST_F(CampaignTest, WithAUserFolderTheCountersLiveThere) {
    CCampaigns none;
    none.SetFolder(L"data/campaigns");
    none.Load();
    EXPECT_TRUE(m_Log.FindRecords(L"core", L"misc.xml").empty()) << "a first start has no counters";
    EXPECT_EQ(none.NextCampaignNumber(), 1u);

    const std::string shipped = "<?xml version=\"1.0\"?>\r\n<CampaignsInfo ucampaignid=\"7\" uidfilename=\"1\">\r\n</CampaignsInfo>\r\n";
    fs::create_directories("properties/campaigns");
    WriteText("properties/campaigns/misc.xml", shipped);
    CCampaigns campaigns;
    campaigns.SetFolder(L"data/campaigns");
    campaigns.Load();
    EXPECT_EQ(campaigns.NextCampaignNumber(), 7u) << "the shipped counters, on a user's first start";
    campaigns.WriteInfo();
    EXPECT_TRUE(fs::exists("data/campaigns/misc.xml"));
    EXPECT_EQ(ReadText("properties/campaigns/misc.xml"), shipped);
    CCampaigns again;
    again.SetFolder(L"data/campaigns");
    again.Load();
    EXPECT_EQ(again.NextCampaignNumber(), 8u);
}

TEST_F(CampaignTest, AnInfoFileOfAnotherKindIsSetAsideAndAKilledSavesTemporaryGoes) {
    fs::create_directories("data/campaigns");
    const std::string other = "<?xml version=\"1.0\"?>\n<Other ucampaignid=\"7\" uidfilename=\"9\"/>\n";
    WriteText("data/campaigns/misc.xml", other);
    // Of a process that is gone: above the largest process id Linux gives.
    WriteText("data/campaigns/misc.xml.tmp4194305_1", "<CampaignsInfo");
    CCampaigns campaigns;
    campaigns.SetFolder(L"data/campaigns");
    campaigns.Load();
    EXPECT_EQ(campaigns.NextCampaignNumber(), 1u);
    EXPECT_EQ(ReadText("data/campaigns/misc.xml.bad"), other);
    EXPECT_FALSE(fs::exists("data/campaigns/misc.xml"));
    EXPECT_FALSE(fs::exists("data/campaigns/misc.xml.tmp4194305_1"));
    EXPECT_FALSE(m_Log.FindRecords(L"lua", L"misc.xml is damaged; kept as").empty());
}

TEST_F(CampaignTest, AHugeCampaignIdGuidAndLevelNameAreCutWhereRead) {
    const std::string id(1000000, 'c'), guid(100000, 'g'), name(100000, 'n');
    WriteArchive("c.qbx", {{L"header", Header("id=\"" + id + "\" guid=\"" + guid + "\"",
                                              "<level id=\"a\" name=\"" + name + "\" file=\"1\"/>")},
                           {L"1", LevelText("")}});
    CCampaign campaign;
    ASSERT_TRUE(campaign.Load(L"c.qbx", false));
    EXPECT_EQ(campaign.GetId(), std::wstring(MaxNameLength, L'c'));
    EXPECT_EQ(campaign.GetGUIDStr(), std::wstring(MaxNameLength, L'g'));
    EXPECT_EQ(campaign.GetLevel(0)->Name, std::wstring(MaxNameLength, L'n'));
    campaign.SetGUIDStr(std::wstring(MaxNameLength + 1, L'h'));
    EXPECT_EQ(campaign.GetGUIDStr(), std::wstring(MaxNameLength, L'h'));
}

TEST_F(CampaignTest, TheCampaignCounterStaysInItsRangeAndTheFileCounterIsWrittenAsRead) {
    struct Case {
        const char* ucampaignid;
        std::uint32_t first, second;
        bool refused;
    } const cases[] = {
        {"2147483646", 2147483646u, 2147483647u, false},
        {"2147483647", 2147483647u, 2147483647u, false},  // at the end it repeats
        {"2147483648", 1u, 2u, true},
        {"4294967295", 1u, 2u, true},
        {"-1", 1u, 2u, true},
    };
    fs::create_directories("properties/campaigns");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ucampaignid);
        m_Log.Clear();
        WriteText("properties/campaigns/misc.xml",
                  std::string("<?xml version=\"1.0\"?>\n<CampaignsInfo ucampaignid=\"") + c.ucampaignid +
                      "\" uidfilename=\"4294967295\"/>\n");
        CCampaigns campaigns;
        campaigns.Load();
        EXPECT_EQ(campaigns.NextCampaignNumber(), c.first);
        EXPECT_EQ(campaigns.NextCampaignNumber(), c.second);
        EXPECT_EQ(m_Log.FindRecords(L"lua", L"the campaign counter is past its range").empty(), !c.refused);
        campaigns.WriteInfo();
        EXPECT_NE(ReadText("properties/campaigns/misc.xml").find("uidfilename=\"4294967295\""),
                  std::string::npos);
    }
}

TEST_F(CampaignTest, AHeaderCounterPastItsRangeRefusesTheFileAndOneAtItsEndNumbersOnWithoutOverflow) {
    struct Case {
        const char* attributes;
        bool loads;
        std::int32_t first, second;  ///< NextLevelNumber twice
    } const cases[] = {
        {"ulevelid=\"2147483646\"", true, 2147483646, 2147483647},
        {"ulevelid=\"2147483647\"", true, 2147483647, 2147483647},
        {"ulevelid=\"0\" freelevelfile=\"2147483647\"", true, 0, 1},
        {"ulevelid=\"2147483648\"", false, 0, 0},
        {"ulevelid=\"4294967295\"", false, 0, 0},
        {"ulevelid=\"-1\"", false, 0, 0},
        {"ulevelid=\"12x\"", false, 0, 0},
        {"freelevelfile=\"4294967295\"", false, 0, 0},
        {"freelevelfile=\"99999999999\"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        m_Log.Clear();
        WriteArchive("c.qbx", {{L"header", Header(c.attributes, R"(<level id="a"/>)")}});
        CCampaign campaign;
        EXPECT_EQ(campaign.Load(L"c.qbx", false), c.loads);
        EXPECT_EQ(m_Log.FindRecords(L"lua", L"has a counter past its range").empty(), c.loads);
        if (!c.loads) continue;
        EXPECT_EQ(campaign.NextLevelNumber(), c.first);
        EXPECT_EQ(campaign.NextLevelNumber(), c.second);
    }
}

TEST_F(CampaignTest, ANewLevelFileNumberPastTheCountersEndIsRefusedAndTheArchiveKept) {
    struct Case {
        const char* freelevelfile;
        bool saved;
    } const cases[] = {{"2147483646", true}, {"2147483647", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freelevelfile);
        m_Log.Clear();
        const std::string header =
            Header("flags=\"1\" freelevelfile=\"" + std::string(c.freelevelfile) + "\"",
                   R"(<level id="a" file="1"/>)");
        WriteArchive("c.qbx", {{L"header", header}, {L"1", LevelText("")}});
        const std::string before = ReadText("c.qbx");
        CCampaign campaign;
        ASSERT_TRUE(campaign.Load(L"c.qbx", false));
        campaign.AddLevel(Level());
        EXPECT_EQ(campaign.Save(true), c.saved);
        if (c.saved) {
            EXPECT_EQ(campaign.GetLevel(1)->File, L"2147483646");
            EXPECT_EQ(campaign.GetFreeLevelFile(), 2147483647);
        } else {
            EXPECT_FALSE(m_Log.FindRecords(L"lua", L"its level file counter is at its end").empty());
            EXPECT_EQ(ReadText("c.qbx"), before);
            EXPECT_TRUE(campaign.GetLevel(1)->File.empty());
        }
    }
}

TEST_F(CampaignTest, APathHoldingAZeroIsRefusedAndTheFileBeforeTheZeroIsLeftAlone) {
    WriteText("victim", "kept");
    const std::wstring path(L"victim\0.qbx", 11);
    CCampaign campaign;
    campaign.SetFilePath(L"own.qbx");
    campaign.SetFilePath(path);
    EXPECT_EQ(campaign.GetFilePath(), L"own.qbx");
    EXPECT_FALSE(campaign.Load(path, false));
    // A path that got in by another door is refused where it would be used.
    const_cast<std::wstring&>(campaign.GetFilePath()) = path;
    EXPECT_FALSE(campaign.Save(true));
    CCampaigns campaigns;
    campaigns.AddCampaign(campaign, false);
    campaigns.RemoveCampaign(campaign.GetGUIDStr());
    EXPECT_EQ(campaigns.EnumCampaigns(), 0);
    EXPECT_EQ(ReadText("victim"), "kept");
    EXPECT_GE(m_Log.FindRecords(L"lua", L"holds a zero character").size(), 4u);
}

TEST_F(CampaignTest, BadArchivesAreLeftOutWithALogLine) {
    fs::create_directories("properties/campaigns");
    WriteText("properties/campaigns/000001.qbx", "not an archive");
    WriteArchive("properties/campaigns/000002.qbx", {{L"other", "x"}});
    WriteArchive("properties/campaigns/000003.qbx", {{L"header", "<campaign"}});
    WriteArchive("properties/campaigns/000004.qbx",
                 {{L"header", Header("id=\"good\"", R"(<level file="1"/>)")}, {L"1", "garbage <"}});
    std::string truncated = ReadText("properties/campaigns/000004.qbx");
    WriteText("properties/campaigns/000005.qbx", truncated.substr(0, truncated.size() / 2));
    CCampaigns campaigns;
    campaigns.Load();  // misc.xml is missing too
    ASSERT_EQ(campaigns.EnumCampaigns(), 1);
    EXPECT_EQ(campaigns.GetCampaign(0)->GetId(), L"good");
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"is left out").size(), 4u);
    EXPECT_FALSE(m_Log.FindRecords(L"lua", L"Header is not present in campaign file!").empty());

    Level& level = *campaigns.GetCampaign(0)->GetLevel(0);
    EXPECT_TRUE(level.GetLayers().empty());
    EXPECT_FALSE(m_Log.FindRecords(L"lua", L"Level file \"1\" of campaign file").empty());
}

TEST_F(CampaignTest, LevelEntriesAreBoundedInSizeAndElementsAndAreLevels) {
    // The level element and children up to the count; blanks fill the entry up to the size.
    auto level = [](std::size_t elements, std::size_t size) {
        std::string text = LevelText("", "");
        std::string children;
        for (std::size_t i = 1; i < elements; ++i) children += "<x/>";
        text.insert(text.size() - std::string("</level>").size(), children);
        if (text.size() < size)
            text.insert(text.size() - std::string("</level>").size(), size - text.size(), ' ');
        return text;
    };
    struct Case {
        const char* what;
        std::string entry;
        bool failed;
        const wchar_t* channel;
        const wchar_t* logged;
    };
    const Case cases[] = {
        {"size at the bound", level(2, MaxEntrySize), false, nullptr, nullptr},
        {"size past the bound", level(2, MaxEntrySize + 1), true, L"misc",
         L"unpacks to 4194305 bytes, more than"},
        {"elements at the bound", level(MaxLevelElements, 0), false, nullptr, nullptr},
        {"elements past the bound", level(MaxLevelElements + 1, 0), true, L"lua",
         L"holds 50001 elements, more than 50000"},
        {"an entry of another kind", "<?xml version=\"1.0\"?>\n<campaign><layer/></campaign>", true, L"lua", L"is no level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        WriteArchive("c.qbx", {{L"header", Header("", R"(<level id="a" file="1"/>)")}, {L"1", c.entry}});
        CCampaign campaign;
        ASSERT_TRUE(campaign.Load(L"c.qbx", false));
        Level& record = *campaign.GetLevel(0);
        record.GetData();
        EXPECT_EQ(record.LoadFailed, c.failed);
        if (c.logged) {
            EXPECT_FALSE(m_Log.FindRecords(c.channel, c.logged).empty());
        }
        // Saved again, an entry that could not be read is kept as it was, not written empty.
        campaign.AddFlags(CCampaign::FlagEditable);
        campaign.SetModified();
        ASSERT_TRUE(campaign.Save(false));
        CCampaign again;
        ASSERT_TRUE(again.Load(L"c.qbx", false));
        m_Log.Clear();
        again.GetLevel(0)->GetData();
        EXPECT_EQ(again.GetLevel(0)->LoadFailed, c.failed);
        if (c.logged) {
            EXPECT_FALSE(m_Log.FindRecords(c.channel, c.logged).empty());
        }
    }
}

TEST_F(CampaignTest, UnknownEffectIdsAreLoggedOnceEachWithTheLevel) {
    const std::string brick =
        R"(<brick><predefined_effect id="no_such_effect"/><effect id="odd" type="no_type"/></brick>)";
    WriteArchive("c.qbx", {{L"header", Header("", R"(<level id="a" name="Ann's level" file="1"/>)")},
                           {L"1", LevelText("", "<layer>" + brick + brick + "</layer>")}});
    CCampaign campaign;
    ASSERT_TRUE(campaign.Load(L"c.qbx", false));
    campaign.GetLevel(0)->GetData();
    EXPECT_EQ(
        m_Log.FindRecords(L"lua", L"Level \"Ann's level\": unknown effect id \"no_such_effect\"").size(), 1u);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"Level \"Ann's level\": unknown effect id \"odd\"").size(), 1u);
}

TEST_F(CampaignTest, FailedSaveKeepsTheCampaignModified) {
    CCampaign campaign;
    campaign.SetFilePath(L"no/such/folder/c.qbx");
    campaign.SetModified();
    campaign.AddLevel(Level());
    EXPECT_FALSE(campaign.Save(false));
    EXPECT_TRUE(campaign.IsModified());
}

// The collection's save reports the info file and every campaign it could not write, by path, and a
// write that fails halfway leaves no file behind.
TEST_F(CampaignTest, CollectionSaveNamesEveryFileItCouldNotWrite) {
    fs::create_directories("properties/campaigns");
    CCampaigns campaigns;
    campaigns.Load();
    CCampaign campaign;
    campaign.AddLevel(Level());
    campaigns.AddCampaign(campaign, false);
    CCampaign& added = *campaigns.GetCampaign(0);
    added.SetModified();
    brio::platform::CAtomicFile::SetWriteFault(8);
    std::vector<std::wstring> failed;
    EXPECT_FALSE(campaigns.Save(&failed));
    brio::platform::CAtomicFile::SetWriteFault(brio::platform::CAtomicFile::FaultNone);
    EXPECT_EQ(failed, (std::vector<std::wstring>{campaigns.GetInfoPath(), added.GetFilePath()}));
    EXPECT_TRUE(added.IsModified());
    EXPECT_TRUE(fs::is_empty("properties/campaigns")) << "no file and no temporary file";
    failed.clear();
    EXPECT_TRUE(campaigns.Save(&failed));
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(added.IsModified());
    EXPECT_TRUE(fs::exists(brio::platform::NativePath(added.GetFilePath())));
}

TEST_F(CampaignTest, AddedCopyOwnsItsLevels) {
    fs::create_directories("properties/campaigns");
    CCampaign source;
    source.AddLevel(Level());
    CCampaigns campaigns;
    campaigns.AddCampaign(source, true);
    CCampaign& copy = *campaigns.GetCampaign(0);
    EXPECT_EQ(copy.GetFilePath(), L"properties/campaigns/000001.qbx");
    EXPECT_EQ(copy.GetLevel(0)->Campaign, &copy);
    EXPECT_TRUE(fs::exists("properties/campaigns/000001.qbx"));
    EXPECT_EQ(source.GetLevel(0)->File, L"");
    EXPECT_EQ(campaigns.IndexOfCampaign(copy), 0);
    EXPECT_EQ(campaigns.IndexOfCampaign(source), -1);
    campaigns.AddCampaign(copy, false);  // already held: nothing
    EXPECT_EQ(campaigns.EnumCampaigns(), 1);

    EXPECT_EQ(campaigns.GetCampaignByGUID(source.GetGUIDStr()), &copy);
    campaigns.RemoveCampaign(source);
    EXPECT_EQ(campaigns.EnumCampaigns(), 0);
    EXPECT_FALSE(fs::exists("properties/campaigns/000001.qbx"));
}

TEST_F(CampaignTest, ThumbnailsFollowTheLevels) {
    test::GlContent content;  // a renderer for the pictures' surfaces; the current folder is its own
    ASSERT_TRUE(content.Open());
    CCampaign campaign;
    campaign.SetFilePath(L"c.qbx");
    EXPECT_TRUE(campaign.GetLevelThumbnail(0)->GetFrames().size() == 1u);  // before loading: the empty one
    EXPECT_EQ(campaign.GetLevelThumbnail(0)->GetWidth(), 0);
    campaign.AddLevel(Level());
    const auto capture = Picture(256, 256, 0xFFFFFFFFu);
    campaign.AddLevel(Level()).SetThumbnail(capture.data(), 256, 256);
    ASSERT_TRUE(campaign.Save(true));

    campaign.LoadLevelsThumbnails();
    EXPECT_EQ(campaign.GetLevelThumbnail(0)->GetWidth(), 0);
    EXPECT_TRUE(campaign.GetLevelThumbnail(0)->GetFrames().empty());
    EXPECT_EQ(campaign.GetLevelThumbnail(1)->GetWidth(), 128);
    ASSERT_EQ(campaign.GetLevelThumbnail(1)->GetFrames().size(), 1u);
    EXPECT_EQ(campaign.GetLevelThumbnail(2)->GetWidth(), 0);
    EXPECT_EQ(campaign.GetLevelThumbnail(-1)->GetFrames().size(), 1u);
}

TEST_F(CampaignTest, ContentFolderCampaignEndToEnd) {
    test::GlContent content;  // the current folder is the content folder from here on
    ASSERT_TRUE(content.Open());
    LoadTemplates(R"(<brick_template id="red"/>)");
    fs::create_directories("properties/campaigns");
    const auto picture = Picture(128, 128, 0xFF808080u);
    std::vector<unsigned char> jpeg;
    ASSERT_TRUE(brio::graphics::SaveJpegToMemory(picture.data(), 128, 128, 70, jpeg));
    WriteArchive("properties/campaigns/000001.qbx",
                 {{L"header", Header(R"(id="test" guid="abc" flags="3" min_version="1 2" last_update="2025 5 6 7 8 9")",
                                     R"(<level id="l1" name="One" file="1"/><level id="l2" name="Two" file="2"/>)")},
                  {L"1", LevelText("mwb=\"2\"")},
                  {L"2", LevelText(R"(mwb="6" uid0="3")", R"(<layer id="Layer 1"><brick id="brick 1" pos="10 20" template="red" hp="2"/>
                      </layer><selection id="s"><o id="brick 1"/></selection>)")},
                  {L"2_thumbnail", std::string(jpeg.begin(), jpeg.end())}});

    CCampaigns campaigns;
    campaigns.Load();
    ASSERT_EQ(campaigns.EnumCampaigns(), 1);
    CCampaign& campaign = *campaigns.GetCampaign(0);
    EXPECT_EQ(campaign.GetId(), L"test");
    EXPECT_EQ(campaign.GetMinVersion(), brio::misc::Vector<int>(1, 2));
    EXPECT_EQ(campaign.GetLastUpdate().wSecond, 9);
    ASSERT_EQ(campaign.EnumLevels(), 2);
    Level& second = *campaign.GetLevel(1);
    EXPECT_FALSE(second.Loaded);
    LevelData& data = second.GetData();
    ASSERT_EQ(data.Layers.size(), 1u);
    ASSERT_EQ(data.Layers[0].Objects.Bricks.size(), 1u);
    EXPECT_NE(data.Layers[0].Objects.Bricks[0].Template, nullptr);
    EXPECT_EQ(data.MinBricksForWarp, 6);

    Brick added = data.Layers[0].Objects.Bricks[0];
    added.Id = L"brick " + std::to_wstring(second.NextUid(UidBrick));
    added.Pos = {30, 20};
    data.Layers[0].Objects.Bricks.push_back(added);
    data.MinBricksForWarp = 8;
    const std::string changed = WriteLevel(data);
    campaign.SetModified();
    ASSERT_TRUE(campaigns.Save());

    CCampaigns reread;
    reread.Load();
    ASSERT_EQ(reread.EnumCampaigns(), 1);
    Level& back = *reread.GetCampaign(0)->GetLevel(1);
    EXPECT_EQ(WriteLevel(back.GetData()), changed);
    EXPECT_EQ(back.GetData().Layers[0].Objects.Bricks[1].Id, L"brick 3");
    EXPECT_EQ(reread.GetCampaign(0)->GetLevel(0)->GetData().MinBricksForWarp, 2);  // copied unread

    reread.GetCampaign(0)->LoadLevelsThumbnails();
    const brio::graphics::CAnimatedTexture* thumbnail = reread.GetCampaign(0)->GetLevelThumbnail(1);
    EXPECT_EQ(thumbnail->GetWidth(), 128);
    EXPECT_EQ(thumbnail->GetHeight(), 128);
    ASSERT_EQ(thumbnail->GetFrames().size(), 1u);
    EXPECT_NE(thumbnail->GetTexture(0), nullptr);
}

}  // namespace
}  // namespace tarn::le

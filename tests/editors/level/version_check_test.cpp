#include "editors/level/version_check.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/settings.h"

namespace tarn::le {
namespace {

using brio::misc::Vector;

TEST(VersionCheckTest, TheProgramsVersionFromTheSettings) {
    const std::pair<const char*, Vector<int>> cases[] = {
        {R"(<Game><settings><version x="1" y="4"/></settings></Game>)", {1, 4}},
        {R"(<Game><version y="4"/></Game>)", {-1, 4}},
        {R"(<Game><versions x="1" y="4"/></Game>)", {-1, -1}},
    };
    for (const auto& [xml, version] : cases) {
        brio::core::CSettings settings;
        const std::string text = std::string("<?xml version=\"1.0\"?>") + xml;
        ASSERT_TRUE(settings.ParseXml(text.data(), text.size()));
        EXPECT_EQ(GetProgramVersion(settings), version) << xml;
    }
}

TEST(VersionCheckTest, ACampaignNeedingANewerProgramIsRefused) {
    struct Case {
        Vector<int> minimum, program;
        bool supported;
    };
    const Case cases[] = {
        {{1, 4}, {1, 4}, true},                               // equal
        {{1, 5}, {1, 4}, false},                              // same x, greater y
        {{1, 3}, {1, 4}, true},     {{2, 0}, {1, 9}, false},  // greater x, whatever y
        {{0, 9}, {1, 0}, true},                               // smaller x, whatever y
        {{0, 0}, {-1, -1}, false},  // no "version" group: every real minimum is refused
        {{-1, -1}, {-1, -1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionSupported(c.minimum, c.program), c.supported)
            << c.minimum.x << "." << c.minimum.y << " on " << c.program.x << "." << c.program.y;
}

}  // namespace
}  // namespace tarn::le

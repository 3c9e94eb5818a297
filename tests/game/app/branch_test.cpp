// The branding on a small content folder: the splash fades, logo rows, linked logos, missing files
// and ids, and the loading window waiting for it.
#include "game/app/branch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/system_integration.h"
#include "engine/graphics/color.h"
#include "game/app/load_window.h"
#include "game/app/tarn_app.h"
#include "platform/url_opener.h"
#include "tests/engine/graphics/image_codec_test_files.h"
#include "tests/game/app/app_fixture.h"

namespace tarn {
namespace {

class BranchTest : public test::AppFixture {
protected:
    BranchTest() {
        m_App = std::make_unique<CTarnApp>([this] { return m_Now.load(); });
        m_App->SetTickWait([this] { m_Now = m_Now + 20.0; });
        m_App->SetSystemIntegration(&m_Window);
        EXPECT_TRUE(m_App->Init());
    }
    /// A branch.xml whose resources are pictures of the given sizes.
    void WriteBranch(const std::string& body, const std::vector<std::pair<std::string, std::pair<int, int>>>& pictures) {
        std::filesystem::create_directories(m_Dir.Path() / "branch");
        std::string resources = "<Resources>";
        for (const auto& [name, size] : pictures) {
            const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.first * size.second), 0xFFFF0000u);
            codec_test::WriteFile((m_Dir.Path() / "branch" / (name + ".tga")).string(), codec_test::MakeTga(size.first, size.second, pixels));
            resources += "<image id=\"" + name + "\" file=\"branch\\" + name + ".tga\"/>";
        }
        Write("branch/branch.xml", "<root>" + resources + "</Resources>" + body + "</root>");
    }
    boost::intrusive_ptr<CBranch> Make(const std::wstring& id = L"loading") {
        return boost::intrusive_ptr<CBranch>(
            new CBranch(m_Dir.Path().wstring(), L"branch\\branch.xml", id));
    }
    /// The logos in the order they were added (a child added later stands before the others).
    static std::vector<brio::gui::CBaseWidget*> Logos(CBranch& branch) {
        std::vector<brio::gui::CBaseWidget*> logos;
        for (const auto& child : branch.GetChildren())
            if (child.get() != branch.GetSplashWidget()) logos.insert(logos.begin(), child.get());
        return logos;
    }
    void Advance(CBranch& branch, double ms) {
        m_Now = m_Now + ms;
        branch.UpdateTree();
    }

    brio::core::CStandaloneApplication m_Window{false, true};
    std::unique_ptr<CTarnApp> m_App;
};

TEST_F(BranchTest, SplashesFadeInHoldAndFadeOut) {
    WriteBranch(R"(<Branch id="other"><Splash image="b"/></Branch>
        <Branch id="loading"><Splash image="a" time="1000" show_time="200"/>
        <Splash image="missing"/><Splash image="b" time="100" show_time="200"/></Branch>)",
                {{"a", {8, 4}}, {"b", {2, 2}}});
    auto branch = Make();
    branch->UpdateTree();
    EXPECT_TRUE(Logos(*branch).empty());
    brio::gui::CBaseWidget* splash = branch->GetSplashWidget();
    EXPECT_EQ(splash->GetSize(), brio::misc::Vector<float>(8, 4));
    const struct {
        double at;
        int alpha;
    } steps[] = {{100, 127}, {100, 255}, {600, 255}, {100, 127}, {50, 63}};
    double now = 0;
    for (const auto& s : steps) {
        now += s.at;
        Advance(*branch, s.at);
        EXPECT_EQ(splash->GetColor().a, s.alpha) << now;
    }
    Advance(*branch, 50);  // 1000 ms: the missing picture is skipped, "b" starts
    EXPECT_EQ(splash->GetSize(), brio::misc::Vector<float>(2, 2));
    EXPECT_EQ(splash->GetColor().a, 0);
    for (int step = 0; step < 4; ++step) {
        Advance(*branch, 25);
        EXPECT_LE(splash->GetColor().a, 127);
    }
    EXPECT_FALSE(branch->IsFinished());
    Advance(*branch, 0);  // 100 ms: the queue is over
    Advance(*branch, 0);
    EXPECT_TRUE(branch->IsFinished());
    EXPECT_EQ(splash->GetColor(), brio::graphics::Color(0, 0, 0, 0));
}

TEST_F(BranchTest, LogoRowsAndFinalLogos) {
    WriteBranch(R"(<Branch id="loading">
        <LogosGroup x="10" y="20" dx="5" align="bottom"><Logo image="w100"/><Logo image="w80"/><Logo image="w60"/></LogosGroup>
        <LogosGroup x="10" y="20" dx="5" direction="left" align="center"><Logo image="w100"/><Logo image="w80"/><Logo image="w60"/></LogosGroup>
        <Logo image="w60" x="3" y="4" url="https://example.org/"/></Branch>)",
                {{"w100", {100, 50}}, {"w80", {80, 30}}, {"w60", {60, 30}}});
    auto branch = Make();
    ASSERT_EQ(Logos(*branch).size(), 6u);  // the final logo waits for the splashes
    std::vector<float> xs, ys;
    for (brio::gui::CBaseWidget* logo : Logos(*branch)) {
        xs.push_back(logo->GetOffset().x);
        ys.push_back(logo->GetOffset().y);
    }
    EXPECT_EQ(xs, (std::vector<float>{10, 115, 195, 10, -75, -135}));
    EXPECT_EQ(ys, (std::vector<float>{20, 40, 40, 20, 30, 30}));
    branch->UpdateTree();
    ASSERT_TRUE(branch->IsFinished());
    ASSERT_EQ(Logos(*branch).size(), 7u);
    std::vector<std::wstring> opened;
    brio::platform::SetUrlHandler([&](const std::wstring& url) { opened.push_back(url); });
    brio::gui::CWidget* link = nullptr;
    for (brio::gui::CBaseWidget* logo : Logos(*branch))
        if (logo->GetOffset() == brio::misc::Vector<float>(3, 4)) link = dynamic_cast<brio::gui::CWidget*>(logo);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetOffset(), brio::misc::Vector<float>(3, 4));
    branch->OnChildAction(L"pressed", link);
    branch->OnChildAction(L"pressed", dynamic_cast<brio::gui::CWidget*>(Logos(*branch).front()));
    brio::platform::SetUrlHandler(nullptr);
    EXPECT_EQ(opened, std::vector<std::wstring>{L"https://example.org/"});
}

TEST_F(BranchTest, AMissingFileOrIdFinishesAtOnceAndTheLoadingWindowWaits) {
    auto none = Make();  // no branch.xml
    none->UpdateTree();
    EXPECT_TRUE(none->IsFinished());
    WriteBranch(R"(<Branch id="other"><Splash image="a"/></Branch>)", {{"a", {4, 4}}});
    auto other = Make();
    other->UpdateTree();
    EXPECT_TRUE(other->IsFinished());

    WriteBranch(R"(<Branch id="loading"><Splash image="a" time="300"/></Branch>)", {{"a", {4, 4}}});
    boost::intrusive_ptr<CLoadWindow> window(new CLoadWindow());
    ASSERT_NE(window->GetBranding(), nullptr);
    window->UpdateTree();
    EXPECT_EQ(m_App->GetState(), brio::core::StateNothingLoaded);
    m_Now = m_Now + 400.0;
    window->UpdateTree();  // the splash ends
    window->UpdateTree();  // the branding finishes
    window->UpdateTree();  // loading starts
    for (int wait = 0; wait < 500 && m_App->GetState() != brio::core::StateLoaded; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(m_App->GetState(), brio::core::StateLoaded);
    window->UpdateTree();  // the scripts start; the window is done
    EXPECT_TRUE(window->GetFlags() & brio::gui::FlagDead);
}

}  // namespace
}  // namespace tarn

// The branding: the splash fade, the rows of logos, the linked logos, and the files or ids that give
// nothing to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <fstream>
#include <vector>

#include "engine/core/system_integration.h"
#include "engine/core/timer.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/image_widget.h"
#include "game/app/branch.h"
#include "game/app/load_window.h"
#include "game/app/tarn_app.h"
#include "game/common/gui_helpers.h"
#include "tests/engine/graphics/image_codec_test_files.h"
#include "tests/game/app/app_fixture.h"

namespace tarn {
namespace {

TEST(SplashAlpha, FadesInHoldsAndFadesOut) {
    const struct {
        float elapsed;
        int time, showTime, alpha;
    } cases[] = {
        {0, 1000, 200, 0},   {100, 1000, 200, 127}, {200, 1000, 200, 255}, {500, 1000, 200, 255},
        {800, 1000, 200, 255}, {900, 1000, 200, 127}, {1000, 1000, 200, 0},
        {99, 100, 200, 126},  // a splash shorter than its fade never gets past half
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplashAlpha(c.elapsed, c.time, c.showTime), c.alpha) << c.elapsed << " of " << c.time;
}

class BranchTest : public test::AppFixture {
protected:
    BranchTest() {
        m_App = std::make_unique<CTarnApp>([this] { return m_Now.load(); });
        m_App->SetTickWait([this] { m_Now = m_Now + 20.0; });
        m_App->SetSystemIntegration(&m_System);
        EXPECT_TRUE(m_App->Init());
        m_App->ChangeScreenMode(false, true, 1024, 768);
        for (const auto& [name, width, height] : {std::tuple{"w100", 100, 50}, {"w80", 80, 30}, {"w60", 60, 30},
                                                   {"splash", 400, 300}})
            WriteTga(std::string("branch/") + name + ".tga", width, height);
    }
    ~BranchTest() override {
        CBranch::SetUrlOpener(nullptr);
        m_App.reset();
    }
    void WriteTga(const std::string& name, int width, int height) {
        std::filesystem::create_directories((m_Dir.Path() / name).parent_path());
        codec_test::WriteFile((m_Dir.Path() / name).string(),
                              codec_test::MakeTga(width, height, std::vector<std::uint32_t>(width * height, 0xFF204080u)));
    }
    /// branch/branch.xml with the logo pictures as resources and these elements in a Branch "loading".
    void WriteBranch(const std::string& body, const std::string& id = "loading") {
        Write("branch/branch.xml",
              "<root><Resources><image id=\"w100\" file=\"branch/w100.tga\"/><image id=\"w80\" file=\"branch/w80.tga\"/>"
              "<image id=\"w60\" file=\"branch/w60.tga\"/><image id=\"splash\" file=\"branch/splash.tga\"/></Resources>"
              "<Branch id=\"other\"><Splash image=\"splash\"/></Branch><Branch id=\"" + id + "\">" + body +
              "</Branch></root>");
    }
    boost::intrusive_ptr<CBranch> Make() {
        return new CBranch(m_Dir.Path().wstring(), L"branch\\branch.xml", L"loading");
    }
    void At(double ms) {
        m_Now = ms;
        m_App->GetTimeManager().Update();
    }
    std::vector<brio::misc::Vector<float>> LogoOffsets(const CBranch& branch) {
        std::vector<brio::misc::Vector<float>> out;
        for (const auto& child : branch.GetChildren())
            if (child.get() != &branch.GetSplashWidget()) out.push_back(child->GetOffset());
        return out;
    }

    brio::core::CStandaloneApplication m_System{false, true};
    std::unique_ptr<CTarnApp> m_App;
};

TEST_F(BranchTest, TheSplashFadesOnTheApplicationClock) {
    WriteBranch("<Splash image=\"splash\" time=\"1000\" show_time=\"200\"/><Splash image=\"splash\" time=\"100\"/>");
    At(0);
    boost::intrusive_ptr<CBranch> branch = Make();
    const struct {
        double at;
        int alpha;
    } steps[] = {{100, 127}, {200, 255}, {800, 255}, {999, 1}};
    for (const auto& step : steps) {
        At(step.at);
        branch->DoUpdate();
        EXPECT_EQ(branch->GetSplashWidget().GetColor().a, step.alpha) << step.at;
    }
    const brio::misc::Vector<int> screen = GuiSourceResolution();  // centred
    EXPECT_EQ(branch->GetSplashWidget().GetOffset(),
              (brio::misc::Vector<float>{(screen.x - 400) * 0.5f, (screen.y - 300) * 0.5f}));
    At(1000);
    branch->DoUpdate();  // the second splash starts
    EXPECT_EQ(branch->GetSplashWidget().GetColor().a, 0);
    EXPECT_FALSE(branch->IsFinished());
    int highest = 0;
    for (double t = 1000; !branch->IsFinished() && t < 1300; t += 10) {
        At(t);
        branch->DoUpdate();
        highest = std::max(highest, static_cast<int>(branch->GetSplashWidget().GetColor().a));
    }
    EXPECT_LE(highest, 127);
    EXPECT_TRUE(branch->IsFinished());
}

TEST_F(BranchTest, LogoGroupsAreLaidOutInRows) {
    const struct {
        const char* group;
        std::vector<brio::misc::Vector<float>> offsets;
    } cases[] = {
        {"x=\"10\" y=\"20\" dx=\"5\"", {{10, 20}, {115, 20}, {195, 20}}},
        {"x=\"10\" y=\"20\" dx=\"5\" direction=\"left\"", {{10, 20}, {-75, 20}, {-135, 20}}},
        {"x=\"10\" y=\"20\" dx=\"5\" align=\"bottom\"", {{10, 20}, {115, 40}, {195, 40}}},
        {"x=\"10\" y=\"20\" dx=\"5\" align=\"center\"", {{10, 20}, {115, 30}, {195, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        WriteBranch(std::string("<LogosGroup ") + c.group +
                    "><Logo image=\"w100\" x=\"500\"/><Logo image=\"w80\"/><Logo image=\"w60\"/></LogosGroup>");
        boost::intrusive_ptr<CBranch> branch = Make();
        std::vector<brio::misc::Vector<float>> offsets = LogoOffsets(*branch);
        std::sort(offsets.begin(), offsets.end(), [](const auto& a, const auto& b) { return a.x > b.x; });
        std::vector<brio::misc::Vector<float>> expected = c.offsets;
        std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.x > b.x; });
        EXPECT_EQ(offsets, expected);
    }
}

TEST_F(BranchTest, LogosOfTheBranchShowAfterTheSplashesAndLinksOpen) {
    WriteBranch("<Logo image=\"w100\" x=\"1\" y=\"2\" url=\"https://example.org/a\"/><Logo image=\"w80\"/>"
                "<Splash image=\"splash\" time=\"100\"/>");
    std::vector<std::string> opened;
    CBranch::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    At(0);
    boost::intrusive_ptr<CBranch> branch = Make();
    EXPECT_TRUE(LogoOffsets(*branch).empty());
    At(100);
    branch->DoUpdate();
    branch->DoUpdate();
    ASSERT_TRUE(branch->IsFinished());
    ASSERT_EQ(LogoOffsets(*branch).size(), 2u);
    EXPECT_EQ(branch->GetSplashWidget().GetColor().a, 0);
    for (const auto& child : branch->GetChildren()) {
        if (child.get() == &branch->GetSplashWidget()) continue;
        branch->OnChildAction(L"pressed", child.get());
        const bool linked = dynamic_cast<brio::gui::CButtonWidget*>(child.get()) != nullptr;
        EXPECT_EQ(linked, child->GetOffset() == (brio::misc::Vector<float>{1, 2}));
    }
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a"});
    branch->OnChildAction(L"pressed", nullptr);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(BranchTest, NothingToShowFinishesAtTheFirstUpdate) {
    for (const int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        std::filesystem::remove(m_Dir.Path() / "branch/branch.xml");
        if (variant == 1) WriteBranch("<Splash image=\"splash\"/>", "elsewhere");
        if (variant == 2) WriteBranch("<Splash image=\"no_such_picture\"/>");
        boost::intrusive_ptr<CBranch> branch = Make();
        EXPECT_FALSE(branch->IsFinished());
        branch->DoUpdate();
        EXPECT_TRUE(branch->IsFinished());
    }
    EXPECT_EQ(std::filesystem::current_path(), m_Dir.Path());
}

TEST_F(BranchTest, TheLoadingWindowWaitsForTheBranding) {
    WriteBranch("<Splash image=\"splash\" time=\"300\"/>");
    m_App->SetGameFolder(m_Dir.Path().wstring());
    At(0);
    boost::intrusive_ptr<CLoadWindow> window(new CLoadWindow);
    ASSERT_NE(window->GetBranch(), nullptr);
    window->Load(brio::core::CSettingsGroup::GetEmptyGroup(), brio::core::CSettingsGroup::GetEmptyGroup());
    for (const double t : {20.0, 150.0, 290.0}) {
        At(t);
        window->UpdateTree();
        EXPECT_EQ(m_App->GetState(), brio::core::StateNothingLoaded) << t;
        EXPECT_EQ(window->GetColor().a, 0) << t;  // loading has not started
    }
    At(300);
    window->UpdateTree();  // the splash ends
    window->UpdateTree();  // the branding finishes
    EXPECT_EQ(window->GetColor().a, 255);  // loading started
}

}  // namespace
}  // namespace tarn

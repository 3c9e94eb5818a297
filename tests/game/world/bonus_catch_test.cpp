// Caught bonuses: what the catch shows at once (info text, floating name, burst, sound) and what the
// next update applies (the bonus score, the kind's script in the main script host), by the level's
// stage and test play; random kinds; the help bubble on the top window; a brick's capsule caught by
// the board through the physics step.
#include <gtest/gtest.h>

#include <string>

#include "binding/corvid/call_lua_function.h"
#include "engine/base/text_conversion.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/widget_factory.h"
#include "engine/gui/window.h"
#include "engine/lua/lua.h"
#include "game/effects/float_text_effect.h"
#include "game/physics/physics_manager.h"
#include "game/player/profile_manager.h"
#include "game/render/bubble_help_window.h"
#include "game/render/info_panel.h"
#include "game/world/gem.h"
#include "game/world/world_random.h"
#include "support/temp_dir.h"
#include "tests/game/effects/test_font.h"
#include "tests/game/fx/particle_fixture.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn {
namespace {

/// A current profile that shows bubble help, for the scope of a test.
class HelpingProfile {
public:
    explicit HelpingProfile(const char* folder) : m_Folder(folder) {
        CProfileManager& profiles = CProfileManager::Instance();
        profiles.SetFolder(m_Folder.Path().wstring());
        profiles.Load();
        profiles.CreateProfile(L"player", true)->SetShow(true);
    }
    ~HelpingProfile() { CProfileManager::Instance().DeleteProfile(L"player"); }

private:
    brio::test::TempDir m_Folder;
};

/// The application's main window for the scope of a test.
class TopWindow {
public:
    explicit TopWindow(brio::core::CApplication& app) : m_App(app) {
        m_App.SetMainWindow(window);
        m_App.GetGuiRoot().Update();
    }
    ~TopWindow() {
        m_App.GetGuiRoot().ReleaseWindows();
        window->RemoveChildWindow();
    }
    boost::intrusive_ptr<brio::gui::CWindow> window{new brio::gui::CWindow()};

private:
    brio::core::CApplication& m_App;
};

class BonusCatchTest : public test::BrickFixture {
protected:
    BonusCatchTest() {
        brio::lua::CLua::SetMessageBoxFunction(nullptr);
        brio::lua::CLua::SetReportSink([this](const std::string& text) { m_Reports += text + "\n"; });
        m_Main.LoadScript(std::string(TARN_TEST_DATA_DIR "/level_content/scripts/bonuses.lua").c_str());
        LoadSettings(test::TestParticlesXml);
        LoadSettings(R"(<?xml version="1.0"?><Bonuses>
            <bonus id="extra_life" script="apply_extra_life" icon_template="icon" bonus_name="Extra life" sound="catch"/>
            <bonus id="fast_ball" script="apply_fast_ball" icon_template="icon" bonus_name="Fast ball"/>
            <bonus id="random_bonus" icon_template="icon" bonus_name="Random"/>
            <bonus id="extra_points" script="apply_extra_points" icon_template="icon" bonus_name="Extra points"/>
            <bonus id="broken" script="no_such_function" bonus_name="Broken"/></Bonuses>)");
        LoadSettings(R"(<?xml version="1.0"?><GUITemplates><bonus_icon_template id="icon" text_color="#255 1 2 3"
            text_effect_color="#255 4 5 6" apply_particle_system="burst_fx"/></GUITemplates>)");
        LoadSettings(R"(<?xml version="1.0"?><Effects><effect id="burst_fx"><particle id="burst"/></effect>
            <effect id="float_text_effect" font="small" time="1000"/></Effects>)");
        LoadSettings(R"(<?xml version="1.0"?><Constants><bonus score="50"><speeds min_start_speed="300"
            max_start_speed="300"/><direction direction="90" spread="0"/></bonus>
            <bubble_help><actions><action name="extra_life"/><action name="fast_ball"/><action name="first_gem"/></actions></bubble_help>
            <difficulty_levels><gems_for_getting_life normal="7"/></difficulty_levels>
            <gems><sizes def_size="30"/><score for_catch="25"/><effects apply_effect="burst_fx"/>
            <text_effect text="Gem!" color="#255 7 8 9"/></gems></Constants>)");
        LoadFinishSettings();
        m_Label = new brio::gui::CLabelWidget(nullptr, L"", L"information_value", 0, 0);
        m_Hud->AddWidget(m_Label);
        SetInfoPanelWindow(m_Hud.get());
    }
    ~BonusCatchTest() override {
        SetInfoPanelWindow(nullptr);
        SetRandomSource(nullptr);
        brio::lua::CLua::SetReportSink({});
    }

    boost::intrusive_ptr<CBonus> Added(const wchar_t* id, bool thrown = false) {
        boost::intrusive_ptr<CBonus> bonus(new CBonus(id, {400, 300}, 0, thrown));
        m_Level->AddBonus(bonus);
        return bonus;
    }
    /// The level in gameplay, held there by a brick it needs.
    CLevel& PlayingLevel(bool testPlay = false) {
        CLevel& level = MakeLevel(testPlay);
        level.SetRect({0, 0, 800, 600});
        level.AddBrick(new test::FakeBrick(true));
        Frames(2);
        EXPECT_EQ(level.GetCurrentStage(), CLevel::StageGameplay);
        return level;
    }
    /// Ends the level's gameplay: its stop-balls stage follows.
    void StopBalls() {
        m_Level->SetComplete();
        Frames(1);
        ASSERT_EQ(m_Level->GetCurrentStage(), CLevel::StageStopBalls);
    }
    std::string Calls() { return corvid::CallLuaFunction<std::string>(m_Main.GetLuaState(), "BonusCalls"); }
    const CFloatTextEffect* FloatText() const {
        for (const EffectPtr& effect : m_Level->GetEffects())
            if (auto* text = dynamic_cast<const CFloatTextEffect*>(effect.get())) return text;
        return nullptr;
    }

    test::TestFont m_Font;
    brio::lua::CLua m_Main{L"main", false};
    std::string m_Reports;
    boost::intrusive_ptr<brio::gui::CWindow> m_Hud{new brio::gui::CWindow()};
    boost::intrusive_ptr<brio::gui::CLabelWidget> m_Label;
};

TEST_F(BonusCatchTest, TheCatchShowsAtOnceAndTheNextUpdateApplies) {
    PlayingLevel();
    const auto bonus = Added(L"extra_life");
    const std::size_t particles = m_Level->GetParticleSystems().size();
    bonus->OnCaught(*bonus);
    bonus->OnCaught(*bonus);  // a second report in the same step
    EXPECT_EQ(m_Label->GetText(), L"Extra life\n+50");
    EXPECT_EQ(m_Label->GetColor().r, 1);
    EXPECT_EQ(m_Level->GetParticleSystems().size(), particles + 1);
    const CFloatTextEffect* text = FloatText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), L"Extra life");
    EXPECT_EQ(text->GetColor(), brio::graphics::Color(4, 5, 6, 0));
    EXPECT_EQ(m_Player.GetScore(), 0);
    EXPECT_EQ(Calls(), "");

    Frames(2);
    EXPECT_EQ(m_Player.GetScore(), 50);
    EXPECT_EQ(Calls(), "life:extra_life");
    EXPECT_TRUE(m_Level->GetBonuses().empty());
}

TEST_F(BonusCatchTest, TheInfoPanelSaysWhatTheCatchGave) {
    // The kind's own points come on top of every bonus's 50.
    static CPlayer* player = nullptr;
    player = &m_Player;
    lua_register(m_Main.GetLuaState(), "add_points", [](lua_State* L) {
        player->AddScore(static_cast<int>(lua_tointeger(L, 1)));
        return 0;
    });
    ASSERT_EQ(luaL_dostring(m_Main.GetLuaState(), "function apply_extra_points(id) add_points(1000) end"), 0);
    const struct {
        const wchar_t* id;
        const wchar_t* caught;
        const wchar_t* applied;
    } cases[] = {
        {L"extra_points", L"Extra points\n+50", L"Extra points\n+1050"},
        {L"fast_ball", L"Fast ball\n+50", L"Fast ball\n+50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(c.id));
        PlayingLevel();
        const int score = m_Player.GetScore();
        const auto bonus = Added(c.id);
        bonus->OnCaught(*bonus);
        EXPECT_EQ(m_Label->GetText(), c.caught);
        Frames(1);
        EXPECT_EQ(m_Label->GetText(), c.applied);
        EXPECT_EQ(std::to_wstring(m_Player.GetScore() - score),
                  std::wstring(c.applied).substr(std::wstring(c.applied).find(L'+') + 1));
    }
    player = nullptr;
}

TEST_F(BonusCatchTest, AfterGameplayOnlyLivesAndPointsApplyOutsideTestPlay) {
    const struct {
        bool testPlay;
        bool stopBalls;
        const wchar_t* id;
        const char* calls;
    } cases[] = {
        {false, false, L"fast_ball", "fast:fast_ball"},
        {false, true, L"extra_life", "life:extra_life"},
        {false, true, L"fast_ball", ""},
        {true, true, L"fast_ball", "fast:fast_ball"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.testPlay << c.stopBalls << c.calls);
        PlayingLevel(c.testPlay);
        if (c.stopBalls) StopBalls();
        const int score = m_Player.GetScore();
        const std::string before = Calls();
        const auto bonus = Added(c.id);
        bonus->OnCaught(*bonus);
        EXPECT_EQ(FloatText() != nullptr, *c.calls != 0);
        Frames(1);
        EXPECT_EQ(m_Player.GetScore(), score + 50);
        EXPECT_EQ(Calls(), before + (before.empty() || !*c.calls ? "" : ",") + c.calls);
        EXPECT_TRUE(bonus->IsDead());
    }
}

TEST_F(BonusCatchTest, ARandomBonusTakesAKindFromTheLevelsChances) {
    PlayingLevel();
    const auto unresolved = Added(L"random_bonus");
    EXPECT_EQ(unresolved->GetId(), L"random_bonus");
    unresolved->OnCaught(*unresolved);
    EXPECT_EQ(m_Label->GetText(), L"Random\n+50");
    EXPECT_EQ(FloatText(), nullptr);
    Frames(1);
    EXPECT_EQ(m_Player.GetScore(), 50);
    EXPECT_EQ(Calls(), "");

    m_Level->GetRandomBonuses() = {{L"extra_life", 30}, {L"fast_ball", 70}};
    const struct {
        int draw;
        const wchar_t* id;
        const wchar_t* script;
    } cases[] = {{2000, L"extra_life", L"apply_extra_life"}, {15000, L"fast_ball", L"apply_fast_ball"}};
    for (const auto& c : cases) {
        SetRandomSource([&c] { return c.draw; });
        const auto bonus = Added(L"random_bonus");
        EXPECT_EQ(bonus->GetId(), c.id);
        EXPECT_EQ(bonus->GetScript(), c.script);
    }
}

TEST_F(BonusCatchTest, MissingFunctionsKindsAndTemplatesStillScore) {
    PlayingLevel();
    const auto broken = Added(L"broken");
    broken->OnCaught(*broken);
    EXPECT_EQ(m_Label->GetText(), L"Broken\n+50");
    EXPECT_EQ(m_Label->GetColor(), brio::graphics::Color(0, 0, 0, 0));  // no icon template
    Frames(1);
    EXPECT_NE(m_Reports.find("CallLuaFunction: error - can't find function no_such_function."), std::string::npos);
    EXPECT_EQ(m_Player.GetScore(), 50);
    EXPECT_TRUE(broken->IsDead());

    m_Level->GetRandomBonuses() = {{L"ghost", 100}};  // a kind the settings lack
    const auto ghost = Added(L"random_bonus");
    ASSERT_EQ(ghost->GetId(), L"ghost");
    ghost->OnCaught(*ghost);
    EXPECT_EQ(m_Label->GetText(), L"\n+50");
    Frames(1);
    EXPECT_EQ(m_Player.GetScore(), 100);
}

TEST_F(BonusCatchTest, TheHelpBubbleOpensOnTheTopWindowOncePerProfile) {
    const HelpingProfile profile("bonus_help");
    TopWindow holder(m_App);
    brio::gui::CWindow* top = holder.window.get();
    boost::intrusive_ptr<brio::gui::CWidget> levelWidget(new brio::gui::CWidget(L"tarn_level_widget"));
    levelWidget->SetOffset(30, 20);
    top->AddWidget(levelWidget);
    PlayingLevel();

    const auto fall = [&] {
        const auto bonus = Added(L"extra_life", true);
        bonus->GetBody().SetVelocity(0, 5);
        bonus->Update();
        bonus->Update();
    };
    fall();
    const auto* bubble = dynamic_cast<CBubbleHelpWindow*>(top->GetChildWindow().get());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetHostWindow(), top);
    EXPECT_EQ(corvid::CallLuaFunction<std::string>(m_Main.GetLuaState(), "HelpCalls"), "1:extra_life");
    top->RemoveChildWindow();
    fall();
    EXPECT_FALSE(top->GetChildWindow());
    EXPECT_EQ(corvid::CallLuaFunction<std::string>(m_Main.GetLuaState(), "HelpCalls"), "1:extra_life");
}

TEST_F(BonusCatchTest, ABubbleOverABubbleIsReleasedWithItsHost) {
    const HelpingProfile profile("bonus_help");
    TopWindow holder(m_App);
    brio::gui::CWindow* top = holder.window.get();
    PlayingLevel();
    brio::misc::CWeakRef first, second;
    for (const wchar_t* kind : {L"extra_life", L"fast_ball"}) {
        const auto bonus = Added(kind, true);
        bonus->GetBody().SetVelocity(0, 5);
        bonus->Update();
        bonus->Update();
    }
    auto* outer = dynamic_cast<CBubbleHelpWindow*>(top->GetChildWindow().get());
    ASSERT_NE(outer, nullptr);
    auto* inner = dynamic_cast<CBubbleHelpWindow*>(outer->GetChildWindow().get());
    ASSERT_NE(inner, nullptr);  // the second hint opened over the first, its top window
    EXPECT_EQ(inner->GetHostWindow(), outer);
    first = brio::misc::CWeakRef(*outer);
    second = brio::misc::CWeakRef(*inner);
    top->RemoveChildWindow();
    top->UpdateTree();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

/// A ball that breaks what it hits.
class HittingBall : public CBall {
public:
    void HitBrick(physics::IPhysicsOwner& brick, const brio::misc::Vector<float>& point,
                  const brio::misc::Vector<float>& /*normal*/) override {
        if (auto* hit = dynamic_cast<CBrick*>(&brick)) hit->Hit(point);
    }
};

TEST_F(BonusCatchTest, ABricksCapsuleFallsOntoTheBoardAndApplies) {
    const HelpingProfile profile("bonus_catch");
    TopWindow top(m_App);

    CLevel& level = PlayingLevel();
    level.SetRect({0, 0, 800, 800});
    physics::CPhysicsManager::Instance().CreateWalls();
    le::Brick record = Record(Template(), 1);
    record.Pos = {400, 300};
    record.PhysicalState = CBrick::PhysicalStatic;
    record.Bonuses = {{L"extra_life", 100}};
    level.AddBrick(Make(record));
    boost::intrusive_ptr<CBoard> board(new CBoard(&level));
    board->SetPos(400, 700);
    level.SetBoard(board);
    HittingBall ball;
    ball.GetBody().SetPos(400, 450);
    ball.GetBody().SetVelocity(0, -400);
    const auto step = [] {
        physics::CPhysicsManager::Instance().Simulate(20);
        physics::CPhysicsManager::Instance().FetchResults();
    };
    const auto frame = [&] {
        Advance(20);
        step();
        level.Update();
    };
    for (int i = 0; i < 50 && level.GetBonuses().empty(); ++i) frame();
    ASSERT_EQ(level.GetBonuses().size(), 1u);
    ball.GetBody().SetPos(700, 100);
    ball.GetBody().SetVelocity(0, 0);
    const boost::intrusive_ptr<CBonus> capsule = level.GetBonuses().front();
    for (int i = 0; i < 100 && !capsule->IsCaught(); ++i) {
        Advance(20);
        step();
        if (!capsule->IsCaught()) level.Update();
    }
    ASSERT_TRUE(capsule->IsCaught());
    EXPECT_EQ(m_Label->GetText(), L"Extra life\n+50");
    EXPECT_NE(FloatText(), nullptr);
    EXPECT_EQ(m_Player.GetScore(), 0);
    level.Update();
    EXPECT_EQ(m_Player.GetScore(), 50);
    EXPECT_EQ(Calls(), "life:extra_life");
    EXPECT_TRUE(level.GetBonuses().empty());
    EXPECT_EQ(corvid::CallLuaFunction<std::string>(m_Main.GetLuaState(), "HelpCalls"), "1:extra_life");
    EXPECT_TRUE(dynamic_cast<CBubbleHelpWindow*>(top.window->GetChildWindow().get()));
}

TEST_F(BonusCatchTest, ACaughtGemFloatsItsTextAndBurstsParticles) {
    PlayingLevel();
    boost::intrusive_ptr<CGem> gem(new CGem(L""));
    gem->SetPos(400, 300);
    m_Level->AddGem(gem);
    const std::size_t particles = m_Level->GetParticleSystems().size();
    CBoard board;
    gem->OnBoardTrigger(board);
    EXPECT_EQ(m_Level->GetParticleSystems().size(), particles + 1);
    const CFloatTextEffect* text = FloatText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), L"Gem!");
    EXPECT_EQ(text->GetColor(), brio::graphics::Color(7, 8, 9, 0));
    EXPECT_EQ(m_Player.GetScore(), 25);
}

TEST_F(BonusCatchTest, TheGemHintOpensOnTheTopWindowWithTheLifeCount) {
    brio::gui::RegisterWidgetTypes();
    LoadSettings(R"(<?xml version="1.0"?><GUI><window id="tarn_gem_info_window" width="100" height="40">
        <label_widget id="bonus_info_label" text="a life every %i gems" width="90" height="20"/></window></GUI>)");
    const HelpingProfile profile("gem_hint_window");
    TopWindow top(m_App);
    PlayingLevel();
    boost::intrusive_ptr<CGem> gem(new CGem(L""));
    gem->SetPos(400, 300);
    m_Level->AddGem(gem);
    gem->SetVelocity(0, 5);
    gem->Update();
    const auto* hint = dynamic_cast<CBubbleHelpWindow*>(top.window->GetChildWindow().get());
    ASSERT_NE(hint, nullptr);
    const auto label = boost::dynamic_pointer_cast<brio::gui::CLabelWidget>(
        const_cast<CBubbleHelpWindow*>(hint)->GetWidget(L"bonus_info_label", true));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetText(), L"a life every 7 gems");
}

}  // namespace
}  // namespace tarn

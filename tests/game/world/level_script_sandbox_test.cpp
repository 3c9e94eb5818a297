// A campaign from anyone: its level and brick scripts run in a sandbox. What reaches the machine is
// absent or refused with a plain Lua error, a script that loops or allocates for ever ends with one
// report, and the level plays on; nothing appears outside the test's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "binding/corvid/corvid.h"
#include "binding/tarn/level_bindings.h"
#include "engine/base/text_conversion.h"
#include "engine/lua/level_sandbox.h"
#include "engine/lua/lua.h"
#include "game/level_data/brick_template_sets.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level.h"
#include "game/level_data/level_bounds.h"
#include "game/physics/physics_manager.h"
#include "game/world/script_syntax.h"
#include "platform/message_box.h"
#include "support/footprint_audit.h"
#include "support/offered_calls.h"
#include "support/temp_dir.h"
#include "tests/game/world/level_fixture.h"

namespace tarn {
namespace {

constexpr const char* BrickSetsXml = R"(<?xml version="1.0"?><TarnSettings><setting id="test"><BrickTemplates>
    <brick_template id="plain" max_hp="3"><image hp="0" image_id="red"/><image hp="1" image_id="red"/>
    <image hp="2" image_id="red"/><image hp="3" image_id="red"/></brick_template></BrickTemplates></setting>
    </TarnSettings>)";

/// The process's resident kilobytes now (VmRSS); 0 when unknown.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

/// The processor time of this thread, in milliseconds: an update's work, which a busy machine does
/// not lengthen.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// Counts its own runs, one a frame.
constexpr const char* LevelScript = "ticks = 0\nwhile true do ticks = ticks + 1 Wait(0) end";

/// Statements that reach the machine or the game outside the level, each trying to leave a file in
/// the folder `out` (a Lua variable).
const char* const Refused[] = {
    "os.execute('touch ' .. out .. '/execute')",
    "os.remove(out .. '/keep')",
    "os.getenv('HOME')",
    "io.open(out .. '/open', 'w')",
    "io.popen('touch ' .. out .. '/popen')",
    "lfs.mkdir(out .. '/mkdir')",
    "package.loadlib('libc.so.6', 'system')",
    "require 'lfs'",
    "dofile(out .. '/keep')",
    "loadfile(out .. '/keep')",
    "debug.getregistry()",
    "brio.lua.CLua('escape', false)",
    "brio.lua.CLua.GetLua('main')",
    "brio.misc.CXmlWriter().SaveToFile(out .. '/xml')",
    "brio.misc.CXmlElement(brio.misc.CXmlWriter(), 'kept' .. string.rep('n', 1e5))",
    "brio.misc.WriteFile(out .. '/write', 'x', false, false)",
    "brio.misc.ShDeleteFile(out .. '/keep')",
    "brio.misc.Compress(out .. '/keep', out .. '/compressed')",
    "brio.misc.SetCurrentDirectory(out)",
    "brio.gui.CWindow()",
    // The engine's managers: the game's own timers and fonts are not a level's to free.
    "local tm = brio.core.g_Application.GetTimeManager() "
    "tm.RemoveTimer(tm.GetTimer(_T('brick_feedback_timer')))",
    "brio.core.g_Application.GetResourceManager().RemoveFont(_T('regular_font'))",
    "brio.core.g_Application.GetResourceManager().CollectUnusedResources()",
    "brio.core.g_Application.GetSettings()",
    "brio.misc.anim.CPath()",
    "__cast_unsafe(g_Level, 'std.string').append('x')",
    "tarn.g_ProfileManager.Instance().Save()",
    "tarn.g_GameOptions.Instance().Save()",
    "tarn.g_RecordTable.Instance().Save()",
};

class LevelScriptSandboxTest : public test::LevelFixture {
protected:
    LevelScriptSandboxTest() : m_Content("level_sandbox"), m_Outside("level_sandbox_outside") {
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Content.Path());
        std::ofstream(m_Outside.Path() / "keep") << "x = 1\n";
        for (const wchar_t* timer : {L"visual_effects_timer", L"brick_feedback_timer", L"bonus_main_timer",
                                     L"occurrence_timer", L"script_timer"})
            m_Time.AttachTimer(timer);
        brio::platform::SetMessageBoxHandler(
            [this](const std::wstring& title, const std::wstring&) { m_Boxes.push_back(title); });
        LoadPlaySettings("board");
    }
    ~LevelScriptSandboxTest() override {
        m_Level.reset();
        m_Player.SetCampaign(nullptr);
        CBrickTemplateSets::Instance().Clear();
        brio::platform::SetMessageBoxHandler(nullptr);
        std::filesystem::current_path(m_OldFolder);
    }

    /// A level with that script and one brick per ball-collision script, named by the brick's id (a
    /// brick without a script when none is given: a level needs one to break).
    static le::Level MakeRecord(const std::string& levelScript,
                                std::vector<std::pair<std::wstring, std::string>> bricks) {
        le::Level level;
        level.Name = L"stranger's";
        le::Layer layer;
        float x = 100;
        if (bricks.empty()) bricks.emplace_back(L"plain", "");
        for (const auto& [id, script] : bricks) {
            le::Brick brick;
            brick.Id = id;
            brick.SetTemplate(*CBrickTemplateSets::Instance().FindTemplate(L"plain"));
            brick.Pos = {x += 100, 200};
            brick.SetSize(50, 26);
            brick.Hp = 3;
            brick.Scripts = {"", script, ""};
            layer.Objects.Bricks.push_back(brick);
        }
        level.Data.Layers.push_back(layer);
        level.Data.Script = levelScript;
        return level;
    }
    /// A campaign of that one level; the game's own script helpers.
    void InstallCampaign(const std::string& levelScript,
                         const std::vector<std::pair<std::wstring, std::string>>& bricks) {
        InstallCampaign([&] { return MakeRecord(levelScript, bricks); });
    }
    /// A campaign of the one level `level` makes once the campaign's templates are in place.
    void InstallCampaign(const std::function<le::Level()>& level) {
        test::InstallTestCampaign(
            m_Content.Path(), BrickSetsXml,
            [&](const std::wstring& path) {
                le::CCampaign campaign;
                campaign.SetFilePath(path);
                campaign.AddLevel(level());
                EXPECT_TRUE(campaign.Save(true));
            },
            m_Campaigns, m_Player);
        std::filesystem::copy_file(std::filesystem::path(TARN_CONTENT_DIR) / "scripts" / "helpers.lua",
                                   m_Content.Path() / "scripts" / "helpers.lua",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    CLevel& LoadLevel() {
        CLevel& level = MakeLevel();
        m_Reports = Reported([&] { level.Load(*m_Player.GetCampaign()->GetLevel(0)); });
        return level;
    }
    /// The lines the level's quiet report wrote to standard error while `run` ran.
    static std::vector<std::string> Reported(const std::function<void()>& run) {
        testing::internal::CaptureStderr();
        run();
        std::istringstream text(testing::internal::GetCapturedStderr());
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
    brio::lua::CLua& Lua() { return *CScriptThreadManager::Instance().GetLua(); }
    double Global(const char* name) {
        lua_State* L = Lua().GetLuaState();
        lua_getglobal(L, name);
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }
    CBrick* BrickWithId(const std::wstring& id) {
        for (const auto& brick : m_Level->GetBricks())
            if (brick->GetId() == id) return brick.get();
        return nullptr;
    }
    /// Updates of 20 ms, the game's 50 a second.
    void Updates(int count) {
        for (int i = 0; i < count; ++i) {
            Advance(20);
            m_Level->Update();
        }
    }
    /// What the scripts left outside the test's folder.
    std::vector<std::string> OutsideFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Outside.Path()))
            if (entry.path().filename() != "keep") names.push_back(entry.path().filename().string());
        return names;
    }
    std::string OutsideVariable() const { return "out = '" + m_Outside.Path().string() + "'\n"; }

    brio::test::TempDir m_Content;
    brio::test::TempDir m_Outside;
    std::filesystem::path m_OldFolder;
    le::CCampaigns m_Campaigns;
    std::vector<std::wstring> m_Boxes;
    std::vector<std::string> m_Reports;
};

TEST_F(LevelScriptSandboxTest, WhatReachesTheMachineIsAbsentOrRefusedAndTheNextCallRuns) {
    InstallCampaign("", {});
    LoadLevel();
    ASSERT_TRUE(Lua().Run(OutsideVariable()));
    for (const char* statement : Refused) {
        SCOPED_TRACE(statement);
        bool ran = true;
        m_Reports = Reported([&] { ran = Lua().Run(statement); });
        EXPECT_FALSE(ran);
        ASSERT_FALSE(m_Reports.empty());
        EXPECT_EQ(m_Reports.back().find("[string \""), 0u) << m_Reports.back();  // a plain Lua error
        // A refused method is unknown to its class; the binding says so first, as for any name.
        for (std::size_t i = 0; i + 1 < m_Reports.size(); ++i)
            EXPECT_EQ(m_Reports[i].find("MetaOperatorIndex: error - unknown symbol "), 0u) << m_Reports[i];
        EXPECT_TRUE(Lua().Run("after = 1"));
    }
    EXPECT_TRUE(OutsideFiles().empty());
    EXPECT_TRUE(std::filesystem::exists(m_Outside.Path() / "keep"));
    EXPECT_TRUE(m_Boxes.empty());
    // What a level plays with stays.
    EXPECT_TRUE(
        Lua().Run("assert(g_Level.EnumBricks() == 1 and g_Level.GetRect().GetUnion and "
                  "brio.graphics.Color(1, 2, 3, 4) and brio.misc.FloatVector(1, 2).Dot and "
                  "_T('x').size() == 1 and std.sqrt(4) == 2 and os.time and string.format)"));
}

/// Everything a level state offers: each bound class ("name") with its methods, members and
/// operators ("name:method", "name:x", "name:__add", "name:()" for its constructors), each path of the
/// globals below the bound classes' tables, a key that is no string ("path[type]"), and what a
/// metatable a script can read holds ("path#key"; a class table's __call is its constructors).
std::set<std::string> Offered(brio::lua::CLua& lua) {
    std::set<std::string> offered;
    for (const auto& [type, cls] : lua.GetClasses()) {
        const std::string name = cls->GetQualifiedName().c_str();
        offered.insert(name);
        if (cls->HasConstructors()) offered.insert(name + ":()");
        cls->RemoveMethodsIf([&](const corvid::impl::ShortString& method) {  // asks each name, removes none
            if (std::strcmp(method.c_str(), corvid::impl::GenericClass::ConstructorName) != 0)
                offered.insert(name + ":" + method.c_str());
            return false;
        });
    }
    EXPECT_TRUE(lua.Run(R"lua(
        offered_paths = nil
        local seen, offered = {}, {}
        local function offer(name) offered[#offered + 1] = name end
        local function metatable(v, name, bound)
            local mt = getmetatable(v)
            if type(mt) ~= "table" then return end
            for k in pairs(mt) do
                offer(bound and k == "__call" and name .. ":()" or name .. "#" .. tostring(k))
            end
        end
        local function walk(t, prefix)
            seen[t] = true
            for k, v in pairs(t) do
                if type(k) ~= "string" then
                    offer(prefix .. "[" .. type(k) .. "]")
                elseif k ~= "__CORVID_LUANAMESPACEDESCRIPTIONTAG" then
                    local name = prefix == "" and k or prefix .. "." .. k
                    offer(name)
                    local bound = type(v) == "table" and rawget(v, "__CORVID_LUANAMESPACEDESCRIPTIONTAG")
                    if (type(v) == "table" or type(v) == "userdata") and not seen[v] then
                        metatable(v, name, bound)
                    end
                    if type(v) == "table" and not seen[v] and not bound then
                        walk(v, name)
                    end
                end
            end
        end
        metatable(_G, "_G")
        metatable("", "<string>")
        walk(_G, "")
        offered_paths = offered)lua"));
    lua_State* L = lua.GetLuaState();
    lua_getglobal(L, "offered_paths");
    for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
        lua_rawgeti(L, -1, i);
        offered.insert(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return offered;
}

/// The same names out of the list, with the namespaces above its items.
std::set<std::string> Listed(const brio::lua::ReachList& list, const brio::lua::CLua& lua) {
    std::set<std::string> listed;
    for (const brio::lua::ReachableItem& entry : list) {
        const std::string item = entry.item;
        const bool cls = lua.FindClassByName(entry.item) != nullptr;
        for (std::size_t dot = item.find('.'); dot != std::string::npos; dot = item.find('.', dot + 1))
            listed.insert(item.substr(0, dot));
        if (!item.empty()) listed.insert(item);
        std::istringstream members(entry.members ? entry.members : "");
        for (std::string member; members >> member;)
            listed.insert(cls ? item + ":" + member : item.empty() ? member : item + "." + member);
    }
    return listed;
}

TEST_F(LevelScriptSandboxTest, ALevelStateOffersWhatItsListHoldsAndNothingElse) {
    InstallCampaign("", {});
    LoadLevel();
    std::set<std::string> listed = Listed(LevelStateReach(), Lua());
    for (const char* helper : {"CreateScript", "ManageThreads", "Wait"})
        listed.insert(helper);  // helpers.lua
    listed.insert("<string>#__index");  // the string library
    const std::set<std::string> offered = Offered(Lua());
    std::vector<std::string> unlisted, absent;
    std::set_difference(offered.begin(), offered.end(), listed.begin(), listed.end(),
                        std::back_inserter(unlisted));
    std::set_difference(listed.begin(), listed.end(), offered.begin(), offered.end(),
                        std::back_inserter(absent));
    EXPECT_TRUE(unlisted.empty()) << "offered but not listed: " << ::testing::PrintToString(unlisted);
    EXPECT_TRUE(absent.empty()) << "listed but not offered: " << ::testing::PrintToString(absent);
    // No object's metatable is a script's to read or to replace.
    lua_State* L = Lua().GetLuaState();
    for (const auto& [type, cls] : Lua().GetClasses()) {
        lua_getglobal(L, "getmetatable");
        cls->CreateReferenceUserdata(L, nullptr, false);
        lua_call(L, 1, 1);
        EXPECT_TRUE(lua_isboolean(L, -1) && !lua_toboolean(L, -1)) << cls->GetQualifiedName().c_str();
        lua_pop(L, 1);
    }
    // The list is the insert filter: what a later declaration brings past it stays out.
    Lua().Insert(corvid::Namespace("brio")->AddFunction(corvid::Function("Unlisted", &GetElapsedTime)));
    EXPECT_EQ(Offered(Lua()), offered);
}

// Closed by default for work as the list is for reach: every C function of a level state, the engine's
// and the level declaration's, is priced by its arguments before it runs or on a list of calls of
// bounded work.
TEST_F(LevelScriptSandboxTest, EveryCallALevelStateOffersIsPricedOrOfBoundedWork) {
    InstallCampaign("", {});
    LoadLevel();
    const std::map<std::string, bool> calls = brio::test::OfferedCalls(
        Lua(),
        "local s, v = std.string(), SafeBrickVectorT() objects = {s, _T('x'), s.begin(), s.rbegin(), "
        "brio.misc.FloatVector(1, 2), brio.misc.FloatRect(0, 0, 1, 1), brio.graphics.Color(1, 2, 3, 4), "
        "g_Level, g_Level.GetBrick('plain'), g_Level.GetBrickTest('plain'), g_Level.GetAllBricks(), "
        "g_Level.GetBricks(), g_Level.GetBalls(), g_Level.GetPlayer(), v, v.begin(), v.rbegin(), "
        "CBonus(_T('none'), brio.misc.FloatVector(1, 2), 1, true)}");
    const std::vector<std::string> unlisted = brio::test::UnlistedCalls(
        calls, {&brio::lua::EngineLevelBoundedCalls(), &LevelDeclarationBoundedCalls(),
                &LevelDeclarationPricedCalls()});
    EXPECT_TRUE(unlisted.empty()) << "neither priced nor of bounded work: "
                                  << ::testing::PrintToString(unlisted);
    // The walk sees the level's classes, their bases, operators and objects, and the root's functions.
    for (const char* name :
         {"CLevel:GetBrickTest", "CLevel:CreateBrick", "CBrick:SetPos", "CLevelObject:IsDead",
          "CSafeBrickIterator:__add", "SafeBrickVectorT:remove", "CBonus:()", "SafeBrickVectorT:__gc", "Error",
          "GetElapsedTime", "std.string:find", "table.sort"})
        EXPECT_EQ(calls.count(name), 1u) << name;
    EXPECT_EQ(calls.count("CLevel:GetGameWindow"), 0u);
}

// The level declaration states each call's work where it registers it: a call registered without it
// stays out of a level state, and past the calls kept out on purpose this test names it.
TEST(LevelDeclarationWorkTest, EveryCallTheLevelRegistersStatesItsWorkOrIsKeptOutOnPurpose) {
    const std::unique_ptr<corvid::impl::DeclaratedNamespace> level(DeclareLevelBindings());
    std::set<std::string> unreached;
    const auto check = [&](const std::string& item, const std::string& member) {
        if (!brio::lua::Reaches(LevelStateReach(), item.c_str(), member.c_str()))
            unreached.insert(item + ":" + member);
    };
    for (const corvid::impl::GenericClass* cls : level->GetClasses()) {
        const std::string name = cls->GetQualifiedName().c_str();
        if (cls->HasConstructors()) check(name, corvid::impl::GenericClass::ConstructorName);
        for (const auto& [method, overloads] : cls->GetMethods()) check(name, method.c_str());
        for (const auto& [op, overloads] : cls->GetOperators()) check(name, corvid::impl::OperatorNames[op]);
        for (const auto& [member, property] : cls->GetMembers()) check(name, member.c_str());
    }
    for (const corvid::impl::GenericFunction* function : level->GetFunctions())
        check("", function->GetQualifiedName().c_str());
    // The window is outside the level.
    EXPECT_EQ(unreached, std::set<std::string>{"CLevel:GetGameWindow"});
}

TEST_F(LevelScriptSandboxTest, BrickScriptsThatLoopAllocateOrReachOutEndWithOneReportAndTheLevelPlaysOn) {
    std::string reaching = OutsideVariable() + "refused = 0\n";
    for (const char* statement : Refused)
        reaching +=
            "if not pcall(function() " + std::string(statement) + " end) then refused = refused + 1 end\n";
    reaching += "os.execute('touch ' .. out .. '/last')";
    InstallCampaign(LevelScript,
                    {{L"loops", "while true do end"},
                     {L"allocates", "local t = {} while true do t[#t + 1] = string.rep('x', 1000 + #t) end"},
                     {L"reaches", reaching}});
    CLevel& level = LoadLevel();
    ASSERT_EQ(level.EnumBricks(), 3);
    EXPECT_TRUE(m_Reports.empty()) << m_Reports.front();

    const struct {
        const wchar_t* brick;
        const char* report;
        std::size_t binding;  ///< reports of the binding before it: the refused methods tried
    } cases[] = {
        {L"loops", "script stopped: it ran past its budget of", 0},
        {L"allocates", "script stopped: it ran past its budget of", 0},  // allocating is work
        {L"reaches", "attempt to call field 'execute' (a nil value)", 0},
    };
    CBall ball;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.brick, c.brick + std::wcslen(c.brick)));
        const double ticks = Global("ticks");
        CBrick* brick = BrickWithId(c.brick);
        ASSERT_NE(brick, nullptr);
        m_Reports = Reported([&] {
            brick->OnBallCollision(ball);
            Updates(50);
        });
        ASSERT_EQ(m_Reports.size(), c.binding + 1);
        EXPECT_EQ(m_Reports.back().find("Script thread 'brick_script"), 0u) << m_Reports.back();
        EXPECT_NE(m_Reports.back().find(c.report), std::string::npos) << m_Reports.back();
        // One second on the game's clock: the level's own script ran at every update.
        EXPECT_EQ(Global("ticks"), ticks + 50);
    }
    EXPECT_EQ(Global("refused"), static_cast<double>(std::size(Refused)));
    EXPECT_TRUE(OutsideFiles().empty());
    EXPECT_TRUE(m_Boxes.empty());
    ASSERT_TRUE(Lua().Run("collectgarbage()"));
    EXPECT_LT(Lua().GetMemoryUsed(), std::size_t{16} << 20);  // the endless table is gone
}

TEST_F(LevelScriptSandboxTest, ALevelScriptThatDoesNotCompilePlaysTheLevelWithoutItAndIsLoggedOnce) {
    InstallCampaign("this is not lua", {{L"brick", "hit = true"}});
    CLevel& level = LoadLevel();
    ASSERT_EQ(m_Reports.size(), 1u);
    EXPECT_NE(m_Reports[0].find("'=' expected"), std::string::npos) << m_Reports[0];
    EXPECT_TRUE(m_Boxes.empty());
    CBall ball;
    const std::vector<std::string> later = Reported([&] {
        level.GetBricks().front()->OnBallCollision(ball);
        Updates(5);
    });
    EXPECT_TRUE(later.empty()) << later.front();
    ASSERT_TRUE(Lua().Run("hit_number = hit and 1 or 0"));
    EXPECT_EQ(Global("hit_number"), 1.0);
}

TEST_F(LevelScriptSandboxTest, LevelAndBrickScriptErrorsNameTheLinesOfTheirOwnText) {
    const struct {
        const char* level;
        const char* brick;   ///< the ball-collision script of the one brick, run by a hit
        const char* report;  ///< within the one report
    } cases[] = {
        {"x = 1\nthis is not lua", "",
         "Level \"stranger's\", Init Level script, line 2: '=' expected near 'is'"},
        {"x = 1\nif x then\ny = 2", "",
         "Level \"stranger's\", Init Level script, line 3: 'end' expected near '<eof>'"},
        {"x = 1\n\nerror('three')", "", "]:3: three"},
        {"Wait(0)\nlocal t\nt.x = 1", "", "]:3: attempt to index local 't'"},
        {"", "x = 1\nerror('two')", "]:2: two"},
        {"", "(type)('a statement that starts with a bracket')\nerror('two')", "]:2: two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + c.brick);
        InstallCampaign(c.level, {{L"brick", c.brick}});
        CLevel& level = LoadLevel();
        std::vector<std::string> reports = m_Reports;
        const std::vector<std::string> later = Reported([&] {
            CBall ball;
            level.GetBricks().front()->OnBallCollision(ball);
            Updates(3);
        });
        reports.insert(reports.end(), later.begin(), later.end());
        ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(reports);
        EXPECT_NE(reports[0].find(c.report), std::string::npos) << reports[0];
        m_Level.reset();
        m_Player.SetCampaign(nullptr);
        m_Campaigns.Clear();
    }
}

/// "local x = 1 return x" and count times the word after it ("or x", "and x").
std::string Chain(const char* word, int count) {
    std::string text = "local x = 1 return x";
    for (int i = 0; i < count; ++i) text += std::string(" ") + word + " x";
    return text;
}

// The compiler's work grows with the square of a text's jump words, and no hook sees it: a level whose
// script texts pass the compiler's bounds is refused at its load, uncompiled, in a fraction of a frame.
TEST_F(LevelScriptSandboxTest, ScriptTextsPastTheCompilersBoundsRefuseTheLevelAtItsLoadUncompiled) {
    const std::string atBound = Chain("or", static_cast<int>(brio::lua::MaxCompiledJumps) - 1);
    const struct {
        const char* name;
        std::string levelScript;
        std::vector<std::string> brickScripts;
        const char* logged;  ///< part of the load's log line; null: the level loads
    } cases[] = {
        {"an and chain as the level's text",
         "local x = 1 if x" + Chain("and", 40000).substr(20) + " then end",
         {},
         "its script is 240025 bytes long, more than the compiler takes (65536)"},
        {"an or chain as the level's text", Chain("or", 20000), {}, "its script is 100020 bytes long"},
        {"an and chain as a brick's text",
         "",
         {Chain("and", 40000)},
         "a script of brick \"b0\" is 240020 bytes long"},
        {"a short and chain as a brick's text",
         "",
         {"", Chain("and", 10000)},
         "a script of brick \"b1\" has 10000 of the words and, or, elseif and break, more than the compiler "
         "takes (2000)"},
        {"a long text",
         "local s = '" + std::string(brio::lua::MaxCompiledBytes, 's') + "'",
         {},
         "its script is 65548 bytes long, more than the compiler takes (65536)"},
        {"bricks whose texts together pass a load's compiling",
         "",
         {atBound, atBound, atBound, atBound},
         "its scripts are 4"},
        {"a chain at the bound", atBound, {atBound}, nullptr},
    };
    InstallCampaign("", {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Log.Clear();
        std::vector<std::pair<std::wstring, std::string>> bricks;
        for (const std::string& script : c.brickScripts)
            bricks.emplace_back(L"b" + std::to_wstring(bricks.size()), script);
        le::Level record = MakeRecord(c.levelScript, bricks);
        CLevel& level = MakeLevel();
        const double start = ThreadMilliseconds();
        bool loaded = false;
        m_Reports = Reported([&] { loaded = level.Load(record); });
        const double work = ThreadMilliseconds() - start;
        EXPECT_LE(work, 1000.0);  // each text took seconds
        EXPECT_EQ(loaded, c.logged == nullptr);
        if (c.logged) {
            EXPECT_TRUE(m_Log.HasRecord(
                L"lua", brio::core::Error,
                L"Level \"stranger's\" cannot be played here: " + brio::misc::Utf8ToWide(c.logged)));
        } else {
            EXPECT_TRUE(m_Reports.empty()) << m_Reports.front();
        }
        m_Level.reset();
    }
}

// With TARN_HOSTILE_MEASURE set each row prints its slowest update.
TEST_F(LevelScriptSandboxTest, HostileScriptsEndWithOneReportWithinTheirUpdatesAndTheLevelCloses) {
    // Level scripts start after one update; a brick's script text can close its function and run at
    // the brick's creation. Where a call's budget and the update's time are near, either may come
    // first (a sanitizer's build takes longer for each instruction): those rows are loose.
    const std::string burn = "for i = 1, 1e6 do end ";
    const struct {
        const char* name;
        std::string levelScript;
        std::string brickScript;
        const char* report;  ///< in the last report; null for none, or any
        int update;          ///< the update whose scripts made the first report (0: the load)
        bool stopped;        ///< the state is stopped (the update's budget), or the level's scripts go on
        std::size_t reports = 1;
        /// Ended by whichever limit comes first (a call's budget, the update's, its time): at any
        /// update, the state stopped or not.
        bool loose = false;
    } cases[] = {
        {"finalizer", "P = newproxy(true) getmetatable(P).__gc = function() while true do end end", "",
         "attempt to call global 'newproxy'", 1, false},
        // The binding's own state is nowhere a script reaches: what it writes under the old names of
        // the class metatables and the host is its own.
        {"a class finalizer called",
         "local s = _T(string.rep('x', 64)) local it = s.begin() "
         "__CORVID_LUAOPERATORCLOSURESSTORAGE['std.wstring'].__gc(s) print(it.value)",
         "", "attempt to index global '__CORVID_LUAOPERATORCLOSURESSTORAGE' (a nil value)", 1, false},
        {"a class finalizer replaced",
         "__CORVID_LUAOPERATORCLOSURESSTORAGE = {['brio.misc.FloatVector'] = {__gc = function() while true "
         "do end end}} for i = 1, 100 do local v = brio.misc.FloatVector(i, i) end collectgarbage()",
         "", nullptr, -1, false, 0},
        {"the host taken",
         "___CORVID_HOST_PTR = nil local v = brio.misc.FloatVector(3, 4) assert(v.Dot(v) == 25)", "", nullptr,
         -1, false, 0},
        {"a host written",
         "___CORVID_HOST_PTR = _T('x') assert(std.sqrt(4) == 2) "
         "___CORVID_HOST_PTR = next(__CORVID_LUAOPERATORCLOSURESSTORAGE)",
         "", "bad argument #1 to 'next'", 1, false},
        // Overloads of classes the level does not bind are no candidates, and cost no report.
        {"vector arithmetic",
         "local s, v = brio.misc.FloatVector(0, 0), brio.misc.FloatVector(1, 2) for i = 1, 1000 do s = s + v "
         "end "
         "assert(s == brio.misc.FloatVector(1000, 2000) and s.Dot(v) == 5000 and (s - v * 2).X == 998)",
         "", nullptr, -1, false, 0},
        {"globals that raise",
         "rawset(_G, '___CORVID_HOST_PTR', nil) "
         "setmetatable(_G, {__index = function(t, k) error('no global ' .. tostring(k)) end}) error('ends')",
         "", "ends", 1, false},
        {"message handler",
         "while true do xpcall(function() while true do end end, function(e) while true do end end) end", "",
         "stopped", 1, false, 1, true},
        {"pattern a* x12", "string.find(string.rep('a', 30), string.rep('a*', 12) .. 'b')", "",
         "pattern too complex for a subject of 30 characters", 1, false},
        {"pattern a* x40", "string.match(string.rep('a', 60), string.rep('a*', 40) .. 'b')", "",
         "pattern too complex for a subject of 60 characters", 1, false},
        {"pattern a- x60", "string.gsub(string.rep('a', 80), string.rep('a-', 60) .. 'b', '')", "",
         "pattern too complex for a subject of 80 characters", 1, false},
        {"pattern at brick creation", "",
         "end string.find(string.rep('a', 30), string.rep('a*', 12) .. 'b') function unused()",
         "pattern too complex for a subject of 30 characters", 0, false},
        {"settings groups", "for i = 1, 1e5 do brio.core.CSettingsGroup(_T(string.rep('z', 1000))) end", "",
         "attempt to index field 'core' (a nil value)", 1, false},
        {"engine calls", "while true do local text = _T(string.rep('z', 1000)) end", "", "stopped", 1, false,
         1, true},
        // What the engine holds for the state's objects counts against its memory; garbage is
        // collected first.
        {"engine strings kept",
         "local z, keep = _T(string.rep('z', 1e5)), {} for i = 1, 400 do keep[i] = std.wstring(z) "
         "if i % 8 == 0 then Wait(0) end end",
         "", "not enough memory", 21, false},
        {"engine strings let go",
         "local z = _T(string.rep('z', 1e5)) for i = 1, 400 do local text = std.wstring(z) "
         "if i % 8 == 0 then Wait(0) end end",
         "", nullptr, -1, false, 0},
        {"a growing string",
         "local s = std.wstring() local z = _T(string.rep('z', 1e5)) "
         "while true do for i = 1, 10 do s.append(z) end Wait(0) end",
         "", nullptr, 16, false, 1, true},
        {"growth behind pcall",
         "local s = std.wstring() local z = _T(string.rep('z', 1e5)) while true do pcall(s.append, z) end",
         "", "stopped", 1, false, 1, true},
        {"an XML writer",
         "local w = brio.misc.CXmlWriter() local z = string.rep('z', 1e5) while true do w.Write(z, -1) end",
         "", "attempt to call field 'CXmlWriter' (a nil value)", 1, false},
        {"threads of one update",
         "function spin() while true do " + burn +
             "Wait(0) end end "
             "for t = 1, 30 do CreateScript('spin') end",
         "", "scripts stopped: one update ran past their", 1, true},
        {"error objects",
         "local e = setmetatable({}, {__tostring = function() while true do end end}) "
         "while true do pcall(error, e) end",
         "", "stopped", 1, false, 1, true},
        {"sort",
         "local t = {} for i = 1, 1e5 do t[i] = -i if i % 2e4 == 0 then Wait(0) end end table.sort(t)", "",
         "table.sort: 100000 elements are more than a script's budget sorts", 6, false},
        // Reports are work too: two of 60 KB take the thread's budget.
        {"reports", "local s = string.rep('x', 6e4) for i = 1, 2000 do Error(s) end", "",
         "script stopped: it ran past its budget of", 1, false, 3},
        // What a bound call logs is counted before it is written: a brick joined to itself logs
        // each time, and a report's text is priced before a byte of it is written.
        {"a brick joined to itself",
         "local b = g_Level.GetBrick('plain') while true do for i = 1, 1000 do b.Connect(b) end Wait(0) end",
         "", "script stopped: it ran past its budget of", 1, false},
        {"a report of 12 MiB",
         "local piece = string.rep('x', 2^18) for i = 1, 2 do Wait(0) piece = piece .. piece end "
         "local s = std.string() for i = 1, 12 do Wait(0) s.append(piece) end Wait(0) Error(s)",
         "", "a report of 12582912 bytes is more work than a script's budget allows", 16, false},
        {"resumes", "while true do coroutine.resume(coroutine.create(function() " + burn + "end)) end", "",
         "scripts stopped: one update ran past their", 1, true},
        {"string.rep", "while true do local s = string.rep('x', 6e7) end", "",
         "string.rep: a result of 60000000 bytes is more than a script's budget makes", 1, false},
        {"allocation", "local t = {} while true do t[#t + 1] = {} end", "", "stopped", 1, false, 1, true},
        {"allocation up to the limit",
         "local s, t = string.rep('x', 1e6), {} while true do for i = 1, 3 do t[#t + 1] = s .. #t end "
         "Wait(0) end",
         "", nullptr, 21, false, 1, true},
        {"collections",
         "local t = {} for i = 1, 1e5 do t[i] = {} if i % 2e4 == 0 then Wait(0) end end "
         "while true do collectgarbage() end",
         "", "stopped", 6, false, 1, true},
        {"collector pace", "collectgarbage('setstepmul', 1e9)", "", "option 'setstepmul' is not available", 1,
         false},
        {"gsub", "local s = 'a' for i = 1, 21 do s = s .. s Wait(0) end s:gsub('a', 'b')", "",
         "pattern too complex for a subject of 2097152 characters", 22, false},
        // The clip classes are no level's (their counted calls are the plain sandbox's rows); calls
        // that do C work no count sees, or instructions on long strings, are stopped by the clock.
        {"path points",
         "local p = brio.misc.anim.CPath() local v = brio.misc.FloatVector(1, 1) "
         "while true do p.AddAbsPoint(v, v, v) end",
         "", "attempt to index field 'anim' (a nil value)", 1, false},
        {"key states of a kept closure",
         "local o = brio.misc.anim.CPathObject() local s = brio.misc.anim.CClipObjectState() "
         "local insert = o.InsertKeyState local i = 0 while true do i = i + 1 insert(i, true, s, false) end",
         "", "attempt to index field 'anim' (a nil value)", 1, false},
        {"insertions at the front",
         "local t = {} for i = 1, 2e5 do t[i] = i if i % 4e4 == 0 then Wait(0) end end "
         "while true do table.insert(t, 1, 0) end",
         "", "stopped", 6, false, 1, true},
        {"removals at the front",
         "local t = {} for i = 1, 2e5 do t[i] = i if i % 4e4 == 0 then Wait(0) end end "
         "while true do table.remove(t, 1) end",
         "", "stopped", 6, false, 1, true},
        {"comparisons of long strings",
         "local a = string.rep('\\0', 2e6) Wait(0) local b = a .. 'x' Wait(0) "
         "while true do local c = a < b end",
         "", "stopped", 1, true, 1, true},
        {"sort of long strings",
         "local a = string.rep('\\0', 1e6) Wait(0) local t = {} for i = 1, 2000 do t[i] = a .. '' end "
         "table.sort(t, function(x, y) return x < y end)",
         "", "stopped", 1, false, 1, true},
        {"loading spaces", "local s = string.rep(' ', 1.5e6) Wait(0) while true do loadstring(s) end", "",
         "stopped", 1, false, 1, true},
        {"numbers of spaces", "local s = string.rep(' ', 1.5e6) Wait(0) while true do tonumber(s) end", "",
         "stopped", 1, false, 1, true},
        // Every library call is priced before it runs or of bounded work, gfind (gmatch's older
        // name) and the comparisons of a sort of strings too; print is no level's.
        {"comparisons of long strings made in steps",
         "local a = string.rep('\\0', 5e5) for i = 1, 2 do Wait(0) a = a .. a end Wait(0) local b = a .. 'x' "
         "Wait(0) while true do local c = a < b end",
         "", "one update ran past their time", 5, true},
        {"comparisons of long strings in a thread made before them",
         "local a, b local loop = coroutine.wrap(function() while true do local c = a < b end end) "
         "a = string.rep('\\0', 5e5) for i = 1, 2 do Wait(0) a = a .. a end Wait(0) b = a .. 'x' Wait(0) "
         "loop()",
         "", "one update ran past their time", 5, true},
        {"gfind of a deep pattern", "local p = string.rep('a?', 524288) Wait(0) string.gfind('x', p .. p)()",
         "", "pattern too complex (it nests more than 200 items)", 2, false},
        {"gfind of a costly pattern", "string.gfind(string.rep('a', 5000), string.rep('a*', 30) .. 'b')()",
         "", "pattern too complex for a subject of 5000 characters", 1, false},
        {"sort of one long string of zeros",
         "local s = string.rep('\\0', 393216) Wait(0) s = s .. s Wait(0) s = s .. s Wait(0) local t = {} "
         "for i = 1, 1000 do t[i] = s end table.sort(t)",
         "", "table.sort: 1000 strings of 1572864 bytes are more than a script's budget sorts", 4, false},
        {"sort of many references to a long string",
         "local s = string.rep('x', 375000) for i = 1, 2 do Wait(0) s = s .. s end Wait(0) local t = {} "
         "for i = 1, 5e4 do t[i] = s end table.sort(t)",
         "", "table.sort: 50000 strings of 1500000 bytes are more than a script's budget sorts", 4, false},
        {"a string's search for a long needle",
         "local piece = string.rep('a', 2^18) for i = 1, 2 do Wait(0) piece = piece .. piece end "
         "local s = std.string() for i = 1, 12 do Wait(0) s.append(piece) end Wait(0) "
         "local needle = piece:sub(2) .. 'b' Wait(0) found = s.find(needle, 0) found = "
         "s.find_first_of(needle, 0)",
         "", "search from a script too costly", 17, false, 2},
        {"print", "for i = 1, 100 do print(string.rep('x', 1e6)) end", "",
         "attempt to call global 'print' (a nil value)", 1, false},
        {"maxn", "local t = {} for i = 1, 1e4 do t[-i] = i end table.maxn(t)", "",
         "attempt to call field 'maxn' (a nil value)", 1, false},
        {"concat of numbers",
         "local t = {} for i = 1, 2e5 do t[i] = i if i % 5e4 == 0 then Wait(0) end end table.concat(t)", "",
         "table.concat: joining the elements is more work than a script's budget allows", 5, false},
        {"upper of a long text",
         "local s = string.rep('x', 375000) for i = 1, 2 do Wait(0) s = s .. s end Wait(0) "
         "while true do s:upper() end",
         "", "script stopped: it ran past its budget of", 4, false},
        {"reverse of a long text",
         "local s = string.rep('x', 375000) for i = 1, 2 do Wait(0) s = s .. s end Wait(0) "
         "while true do s:reverse() end",
         "", "script stopped: it ran past its budget of", 4, false},
        // A single call is bounded by the work it will do before it starts.
        {"a long set", "string.find(string.rep('a', 1e5), '[' .. string.rep('b', 1e6) .. ']')", "",
         "pattern too complex for a subject of 100000 characters", 1, false},
        {"a long frontier", "string.gsub(string.rep('a', 3000), '%f[' .. string.rep('b', 3000) .. ']', '')",
         "", "pattern too complex for a subject of 3000 characters", 1, false},
        {"repeating nothing", "string.rep('', 2^31 - 1)", "", "string.rep: 2147483647 repetitions", 1, false},
        {"repeating nothing often", "while true do local s = ('').rep('', 1e6) end", "", "stopped", 1, false,
         1, true},
        {"a long replacement", "local r = string.rep('r', 5e5) local s = string.rep('a', 1e4) s:gsub('a', r)",
         "", "pattern and replacement too costly for a subject of 10000 characters", 1, false},
        {"a long date format", "os.date(string.rep('%c', 2e5))", "", "os.date: the format is more work", 1,
         false},
        {"wide format items",
         "local n = {} for i = 1, 4000 do n[i] = 1e308 end string.format(string.rep('%99.99f', 4000), "
         "unpack(n))",
         "", "string.format: the text is more work", 1, false},
        // Each comparison of these runs a millisecond: the update's deadline stops the next one.
        {"zero-byte strings compared",
         "local s = string.rep('\\0', 60000) local t = s .. '' while true do local b = s < t end", "",
         "scripts stopped: one update ran past their time of", 1, true},
        {"zero-byte strings compared in a brick's script", "",
         "end local s = string.rep('\\0', 60000) local t = s .. '' while true do local b = s < t end "
         "function unused()",
         "scripts stopped: one update ran past their time of", 0, true},
        // The compiler's work is bounded before it starts.
        {"an or chain through loadstring",
         "assert(loadstring('local x = 1 return x' .. string.rep(' or x', 30000)))", "",
         "the text is not compiled: it is 150020 bytes long, more than the compiler takes (65536)", 1, false},
        {"an and chain through load", "assert(load('return 1' .. string.rep(' and 1', 10000)))", "",
         "the text is not compiled: it has 10000 of the words and, or, elseif and break", 1, false},
        {"quoted format items",
         "local s = string.rep('q', 5e5) string.format(string.rep('%q', 12), s, s, s, s, s, s, s, s, s, s, "
         "s, s)",
         "", "string.format: the text is more work", 1, false},
    };
    constexpr int UpdateCount = 25;
    const bool measure = std::getenv("TARN_HOSTILE_MEASURE") != nullptr;  // each row's slowest update
    InstallCampaign("", {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double slowest = 0;
        std::vector<std::pair<std::wstring, std::string>> bricks;
        if (!c.brickScript.empty()) bricks.emplace_back(L"hostile", c.brickScript);
        le::Level record = MakeRecord("Wait(0) " + c.levelScript, bricks);
        CLevel& level = MakeLevel();
        m_Reports = Reported([&] { level.Load(record); });
        std::vector<std::string> reports = m_Reports;
        int reportedAt = reports.empty() ? -1 : 0;
        for (int update = 1; update <= UpdateCount; ++update) {
            const auto start = std::chrono::steady_clock::now();
            const std::vector<std::string> more = Reported([&] { Updates(1); });
            slowest = std::max(
                slowest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (!more.empty() && reportedAt < 0) reportedAt = update;
            reports.insert(reports.end(), more.begin(), more.end());
        }
        if (measure) std::printf("%-45s slowest update %7.1f ms\n", c.name, slowest);
        // A loose row's script may meet its first limit in one thread and the update's clock after it.
        const bool clockedAfter = c.loose && reports.size() == c.reports + 1 &&
                                  reports.back().find("one update ran past their time") != std::string::npos;
        EXPECT_EQ(reports.size(), c.reports + (clockedAfter ? 1 : 0))
            << ::testing::PrintToString(reports).substr(0, 400);
        if (c.report) {
            const std::string last = reports.empty() ? std::string() : reports.back();
            EXPECT_NE(last.find(c.report), std::string::npos) << last.substr(0, 200);
        }
        if (c.loose) {
            EXPECT_GE(reportedAt, 0);
        } else {
            EXPECT_EQ(reportedAt, c.update);
            EXPECT_EQ(Lua().IsStopped(), c.stopped);
        }
        EXPECT_EQ(Lua().Run("after = 1"), !Lua().IsStopped());
        EXPECT_LE(Lua().GetMemoryUsed(), std::size_t{64 + 5} << 20);
        // What the state counts for its objects is what they hold.
        const brio::test::FootprintAudit audit = brio::test::AuditFootprints(Lua());
        EXPECT_EQ(audit.live + audit.givenUp, audit.counted);
        // The level and its state close without running script code.
        m_Level.reset();
    }
    EXPECT_TRUE(m_Boxes.empty());
}

// What the level's interface makes and moves holds the level's bounds while it plays, and what a
// level state cannot reach stays out of it: each row ends with one report, and the level plays on.
// With TARN_HOSTILE_MEASURE set each row prints its first and its slowest later update and the
// process's largest resident size during them; TARN_HOSTILE_ROW=text runs only the rows whose name
// holds the text.
TEST_F(LevelScriptSandboxTest, WhatScriptsMakeMoveAndReachHoldsTheLevelsBoundsWithOneReport) {
    /// Bricks in a grid that overlaps nowhere, moving or static, of 50 by 26 or as wide as given.
    struct Grid {
        int count = 0;
        bool moving = false;
        float width = 50;
    };
    const std::string eachBrick = "local it = g_Level.GetAllBricks() while not it.IsEnd() do ";
    const struct {
        const char* name;
        Grid grid;
        std::string levelScript;
        const char* report;
    } cases[] = {
        {"the game's timers",
         {},
         "local tm = brio.core.g_Application.GetTimeManager()",
         "attempt to index field 'core' (a nil value)"},
        {"an unchecked cast",
         {},
         "__cast_unsafe(g_Level, 'std.string').append('x')",
         "attempt to call global '__cast_unsafe' (a nil value)"},
        {"bricks made each update",
         {},
         "for u = 1, 10 do for i = 1, 1000 do g_Level.CreateBrick('b' .. u .. '_' .. i, 'plain', "
         "(i % 40) * 60, u * 300 + math.floor(i / 40) * 30) end Wait(0) end",
         "Refused: a level plays with 1000 moving bricks at most"},
        {"bricks made on one spot",
         {8},
         "for i = 1, 3000 do g_Level.CreateBrick('s' .. i, 'plain', 500, 300) end",
         "Refused: a level plays with 2000 overlapping pairs of bricks at most, one of them moving"},
        {"explosions",
         {},
         "for u = 1, 5 do for i = 1, 5000 do g_Level.AddExplosion('none', 500, 300) end Wait(0) end",
         "Refused: a script adds explosions while the level holds fewer than 64"},
        {"bonuses",
         {},
         "for u = 1, 5 do for i = 1, 5000 do g_Level.CreateBonus('test_bonus', 500, 300, 1) end Wait(0) end",
         "Refused: a script adds bonuses while the level holds fewer than 100"},
        {"moving bricks moved to one point",
         {1000, true},
         eachBrick + "it.SetPos(500, 300) it.Next() end",
         "Refused: a level plays with 2000 overlapping pairs of bricks at most, one of them moving"},
        {"moving bricks grown over each other",
         {1000, true},
         eachBrick + "it.SetSize(3000, 3000) it.Next() end",
         "Refused: a level plays with 2000 overlapping pairs of bricks at most, one of them moving"},
        {"a brick union grown",
         {1},
         "local u = g_Level.PrivateGetBrickUnion('none') local b = g_Level.GetBrick('g0') "
         "while true do u.push_back(b) end",
         // The list is the script's own: its memory, or the work of growing it, stops the script.
         "not enough memory|script stopped: it ran past its budget of"},
        {"static bricks set moving",
         {2000, false},
         eachBrick + "it.SetPhysicalState(CBrick.PhysicalNoRotation) it.Next() end",
         "Refused: a level plays with 1000 moving bricks at most"},
        // Objects the scene holds whoever keeps them, and every way a brick is moved or turned.
        {"bonuses made and kept",
         {},
         "local keep, at = {}, brio.misc.FloatVector(500, 300) for u = 1, 10 do for i = 1, 1000 do "
         "keep[#keep + 1] = CBonus(_T('test_bonus'), at, 1, true) end Wait(0) end",
         "Refused: a script makes objects while the scene holds fewer than 6000 bodies"},
        {"joints",
         {2, true},
         "local a, b = g_Level.GetBrick('g0'), g_Level.GetBrick('g1') for u = 1, 5 do for i = 1, 14000 do "
         "if u % 2 == 0 then a.Connect(b) else a.ConnectFixed(b) end end Wait(0) end",
         nullptr},
        {"a brick added again",
         {12},
         "for u = 1, 5 do local it = g_Level.GetBricks() while not it.IsEnd() do "
         "for i = 1, 400 do g_Level.AddBrick(it.Get()) end it.Next() end Wait(0) end",
         "Refused: a brick is added to its level once"},
        {"static bricks moved to one point",
         {5000, false},
         eachBrick + "it.MoveTo(500, 300, 1000) it.Next() end",
         "Refused: a level plays with 50000 overlapping pairs of static bricks at most"},
        {"static bricks moved by a delta along their rows",
         {5000, false},
         eachBrick + "it.MoveByDelta(-6000, 0, 1000) it.Next() end",
         "Refused: a level plays with 50000 overlapping pairs of static bricks at most"},
        {"static bricks turned round one point",
         {5000, false},
         eachBrick + "it.Rotate(500, 300, 360, 1000) it.Next() end",
         "Refused: a level plays with 50000 overlapping pairs of static bricks at most"},
        {"long moving bricks turned",
         {600, true, 1000},
         eachBrick + "it.SetAngle(90) it.Next() end",
         "Refused: a level plays with 2000 overlapping pairs of bricks at most, one of them moving"},
        // Calls whose work grows with the level's bricks or a text are priced before they run.
        {"a brick looked up by a long id",
         {2000},
         "g_Level.GetBrickTest(string.rep('x', 20000))",
         "Looking a brick up by its id is more work than a script's budget allows"},
        {"bricks counted in a loop",
         {2000},
         "while true do g_Level.EnumNeedToWinBricks() end",
         "script stopped: it ran past its budget of"},
        {"a handle list reversed in a loop",
         {1},
         "local v = SafeBrickVectorT(100000, g_Level.GetBrick('g0')) while true do v.reverse() end",
         "script stopped: it ran past its budget of"},
        {"forces that are no number",
         {100, true},
         "g_Level.GetBrick('g0').ApplyForceOverTime(1 / 0, 0 / 0, 0, 100000)",
         "ApplyForceOverTime: the force is not a number"},
    };
    const bool measure = std::getenv("TARN_HOSTILE_MEASURE") != nullptr;
    constexpr int UpdateCount = 12;
    InstallCampaign("", {});
    LoadSettings(R"(<?xml version="1.0"?><Bonuses><bonus id="test_bonus" bonus_name="Test"/></Bonuses>)");
    const char* only = std::getenv("TARN_HOSTILE_ROW");  // a part of one row's name, to measure it alone
    for (const auto& c : cases) {
        if (only && !std::strstr(c.name, only)) continue;
        SCOPED_TRACE(c.name);
        le::Level record = MakeRecord(
            "ticks = 0 function tick() while true do ticks = ticks + 1 Wait(0) end end CreateScript('tick') "
            "Wait(0) " +
                c.levelScript,
            {});
        le::Layer& layer = record.Data.Layers.front();
        if (c.grid.count > 0) layer.Objects.Bricks.clear();  // the grid's bricks are the ones to break
        for (int i = 0; i < c.grid.count; ++i) {
            le::Brick brick;
            brick.Id = L"g" + std::to_wstring(i);
            brick.SetTemplate(*CBrickTemplateSets::Instance().FindTemplate(L"plain"));
            const int perRow = c.grid.width > 50 ? 6 : 100;
            brick.Pos = {static_cast<float>(i % perRow) * (c.grid.width + 10), static_cast<float>(i / perRow) * 30};
            brick.SetSize(c.grid.width, 26);
            brick.PhysicalState =
                c.grid.moving ? CBrickTemplate::PhysicalDynamic : CBrickTemplate::PhysicalStatic;
            layer.Objects.Bricks.push_back(brick);
        }
        CLevel& level = MakeLevel();
        m_Reports = Reported([&] { level.Load(record); });
        ASSERT_TRUE(m_Reports.empty()) << m_Reports.front();
        ASSERT_EQ(level.EnumBricks(), std::max(c.grid.count, 1));
        std::vector<std::string> reports;
        double first = 0, slowest = 0;  ///< the first update, which makes the bodies' contacts; the others
        double longestWork = 0;         ///< the most processor time of one update
        long largest = 0;
        for (int update = 1; update <= UpdateCount; ++update) {
            const auto start = std::chrono::steady_clock::now();
            const double work = ThreadMilliseconds();
            // A frame as the game runs it: the level's update, then the physics step.
            const std::vector<std::string> more = Reported([&] {
                Advance(20);
                level.Update();
                physics::CPhysicsManager::Instance().Simulate(20);
                physics::CPhysicsManager::Instance().FetchResults();
            });
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            (update == 1 ? first : slowest) = std::max(update == 1 ? first : slowest, ms);
            longestWork = std::max(longestWork, ThreadMilliseconds() - work);
            largest = std::max(largest, ResidentKilobytes());
            reports.insert(reports.end(), more.begin(), more.end());
        }
        if (measure)
            std::printf("%-40s first update %7.1f ms, slowest later %7.1f ms, resident %5ld MB\n", c.name,
                        first, slowest, largest / 1024);
        // The row's refusal, and where the update's clock comes first (a sanitizer's build takes longer
        // for each call), the clock's stop after it or in its place: the state stopped with one report.
        const bool clocked = Lua().IsStopped();
#if !defined(__SANITIZE_ADDRESS__)
        // A loop of priced calls meets its budget long before the clock.
        if (std::strstr(c.name, "in a loop")) {
            EXPECT_FALSE(clocked);
        }
#endif
        if (c.report) {
            ASSERT_GE(reports.size(), 1u);
        }
        EXPECT_LE(physics::CPhysicsManager::Instance().GetBodyCount(), physics::MaxBodies);
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(longestWork, 1000.0);
#endif
        ASSERT_LE(reports.size(), clocked ? 2u : 1u) << ::testing::PrintToString(reports);
        bool named = false;  // one of the row's texts, separated by '|'
        std::istringstream texts(c.report ? c.report : "");
        for (std::string text; std::getline(texts, text, '|');)
            named = named || reports.front().find(text) != std::string::npos;
        if (clocked) {
            EXPECT_NE(reports.back().find("scripts stopped: one update ran past their time"),
                      std::string::npos)
                << reports.back();
        } else if (!c.report) {
            // Held by the scene's bounds, which tell the log and no script.
            EXPECT_TRUE(reports.empty()) << reports.front();
            EXPECT_GE(Global("ticks"), UpdateCount - 2.0);
        } else {
            EXPECT_TRUE(named) << reports.back();
            // The level plays on: its other thread ran at every update after the first.
            EXPECT_GE(Global("ticks"), UpdateCount - 2.0);
        }
        EXPECT_LE(static_cast<std::size_t>(level.EnumBricks()), le::MaxLevelBricks);
        EXPECT_LE(static_cast<std::size_t>(level.EnumBonuses()), MaxScriptBonuses);
        m_Level.reset();
    }
    EXPECT_TRUE(m_Boxes.empty());
}

// Whatever makes a level's work, a level whose updates keep running far past their time ends with its
// message: its work is measured on a clock the test drives (each update takes what the row gives it).
TEST_F(LevelScriptSandboxTest, ALevelWhoseUpdatesKeepRunningFarPastTheirTimeEndsWithItsMessage) {
    using std::chrono::milliseconds;
    const struct {
        const char* name;
        milliseconds (*work)(int update);
        int endsAt;  ///< the update that ends the level; 0 for none of them
    } cases[] = {
        {"every update 300 ms", [](int) { return milliseconds(300); }, 10},
        {"every update at the limit", [](int) { return SlowUpdate; }, 0},
        {"one update of 5 s", [](int) { return milliseconds(5000); }, 1},
        {"every other update 400 ms", [](int u) { return milliseconds(u % 2 ? 400 : 10); }, 15},
        {"bursts of slow updates between a second of fast ones",
         [](int u) { return milliseconds(u % 60 < 5 ? 500 : 10); }, 0},
    };
    constexpr int UpdateCount = 150;
    InstallCampaign("", {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Log.Clear();
        CLevel& level = LoadLevel();
        ASSERT_GT(level.EnumBricks(), 0);
        std::chrono::nanoseconds now{0};
        int readings = 0, update = 0;
        // Read at an update's start and its end: the end finds the update's work done.
        level.SetWorkClock([&] {
            if (readings++ % 2 == 1) now += c.work(update);
            return now;
        });
        int endedAt = 0;
        for (update = 1; update <= UpdateCount && !endedAt; ++update) {
            Updates(1);
            if (level.IsOverrun()) endedAt = update;
        }
        EXPECT_EQ(endedAt, c.endsAt);
        const bool logged = m_Log.HasRecord(L"lua", brio::core::Error,
                                            L"Level \"stranger's\" cannot be played here: its updates ran past "
                                            L"250 ms for 3 s");
        EXPECT_EQ(logged, c.endsAt > 0);
        if (c.endsAt > 0) {
            EXPECT_EQ(level.EnumBricks(), 0);  // cleared: nothing of it runs
            Updates(1);
            EXPECT_TRUE(level.IsOverrun());
        }
        m_Level.reset();
    }
}

// The load is the level's work as an update is: a load far past its time ends the level with the
// update's message, and the level stays ended.
TEST_F(LevelScriptSandboxTest, ALoadFarPastItsTimeEndsTheLevelWithItsMessage) {
    InstallCampaign(LevelScript, {});
    CLevel& level = MakeLevel();
    std::chrono::nanoseconds now{0};
    level.SetWorkClock([&] { return now += std::chrono::milliseconds(5000); });  // each reading 5 s on
    m_Reports = Reported([&] { level.Load(*m_Player.GetCampaign()->GetLevel(0)); });
    EXPECT_TRUE(level.IsOverrun());
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error,
                                L"Level \"stranger's\" cannot be played here: its updates ran past 250 ms for 3 s"));
    EXPECT_EQ(level.EnumBricks(), 0);
    Updates(3);
    EXPECT_TRUE(level.IsOverrun());
    EXPECT_EQ(level.EnumBricks(), 0);
}

// ---- the work of every call a level reaches, at the largest input its price or bound admits ----

/// What a level state's scripts hand to a call, by kind, each made at the input's size n (a global
/// N) outside the budget: a number (half the size: a count, a position, a value), a text, the
/// standard strings std.string and _T make, a list, a vector, a colour, a rectangle, a brick, a brick's
/// handle, a list of n of them, the receiver's first position, a function, a coroutine, a source text of n
/// jump words, a module of the scripts folder, true, a member's name, a character, nil; and the object each
/// class's calls are made on.
constexpr const char* CallInputs = R"lua(
local brick, handle = g_Level.GetBrickTest('b1'), g_Level.GetBrick('b1')
local function text(n) return string.rep('a', n) end
input = {
    n = function(n) return math.floor(n / 2) end,
    s = text,
    S = function(n) return std.string(text(n)) end,
    W = function(n) return _T(text(n)) end,
    t = function(n) local t = {} for i = 1, n do t[i] = i end return t end,
    v = function(n) return brio.misc.FloatVector(n, n) end,
    c = function(n) return brio.graphics.Color(n, n, n, n) end,
    r = function(n) return brio.misc.FloatRect(0, 0, n, n) end,
    b = function() return brick end,
    H = function() return handle end,
    h = function(n) return SafeBrickVectorT(n, handle) end,
    i = function() return o.begin() end,
    f = function() return function() end end,
    k = function() return coroutine.create(function() end) end,
    l = function(n) return 'local x = 1 return x' .. string.rep(' or x', n) end,
    m = function() return 'worst' end,
    y = function() return true end,
    K = function(n) return 'Get' .. text(n) end,
    q = function() return 'a' end,
    z = function() return nil end,
}
local function list(n) return SafeBrickVectorT(n, handle) end
receiver = {
    ['std.string'] = input.S,
    ['std.wstring'] = input.W,
    ['std.string.iterator'] = function(n) return input.S(n).begin() end,
    ['std.string.reverse_iterator'] = function(n) return input.S(n).rbegin() end,
    ['std.wstring.iterator'] = function(n) return input.W(n).begin() end,
    ['std.wstring.reverse_iterator'] = function(n) return input.W(n).rbegin() end,
    ['brio.misc.FloatVector'] = input.v,
    ['brio.misc.FloatRect'] = input.r,
    ['brio.graphics.Color'] = input.c,
    CLevel = function() return g_Level end,
    CPlayer = function() return g_Level.GetPlayer() end,
    CBoard = function() return g_Level.GetBoard() end,
    CBall = function() return g_Level.GetBalls().Get().get() end,
    CBallPtrT = function() return g_Level.GetBalls().Get() end,
    CBrickPtrT = function() return g_Level.GetBricks().Get() end,
    -- No call gives these: the program hands them over.
    CBoardPtrT = function() return board end,
    CBonusPtrT = function() return bonus end,
    CBonus = function() return CBonus(_T('none'), brio.misc.FloatVector(1, 2), 1, true) end,
    CBrick = input.b,
    CLevelObject = input.b,
    CAnimatedObject = input.b,
    CEffectOwner = input.b,
    CSafeBrick = input.H,
    CSafeBrickIterator = function() return g_Level.GetAllBricks() end,
    ['CLevel.BrickIterator'] = function() return g_Level.GetBricks() end,
    ['CLevel.BallIterator'] = function() return g_Level.GetBalls() end,
    SafeBrickVectorT = list,
    ['SafeBrickVectorT.iterator'] = function(n) return list(n).begin() end,
    ['SafeBrickVectorT.reverse_iterator'] = function(n) return list(n).rbegin() end,
}
)lua";

/// The largest size of each input kind that is made: a few of each fit the state's memory at once.
std::size_t LargestInput(char kind) {
    switch (kind) {
        case 'h':
            return std::size_t{1} << 18;
        case 't':
        case 'W':
            return std::size_t{1} << 20;
        case 'l':
            return std::size_t{1} << 19;  // five bytes each
        case 'S':
        case 's':
        case 'K':
            return std::size_t{1} << 22;
        default:
            return std::size_t{1} << 24;
    }
}

/// Argument lists tried on each call, by their kinds; every one a call takes is measured.
const char* const CallShapes[] = {
    "",     "n",   "nn",   "nnn",  "nnnn", "s",   "sn",  "snn", "ss",   "ssn", "S",  "Sn",   "Snn",
    "nS",   "nnS", "nSnn", "W",    "Wn",   "Wnn", "nW",  "nnW", "nWnn", "t",   "tn", "tnn",  "ts",
    "tsnn", "tf",  "v",    "vn",   "vv",   "vvn", "c",   "r",   "b",    "bn",  "bv", "bvn",  "h",
    "hn",   "f",   "ff",   "fn",   "k",    "kn",  "l",   "m",   "y",    "z",   "zW", "Wvny", "nv",
    "vnn",  "o",   "H",    "nH",   "i",    "iH",  "inH", "ii",  "iS",   "iW",  "in", "inn",  "ih",
    "iii",  "K",   "Kn",   "snnn", "ssnn", "ft",  "nt",  "tt",  "q",    "nq",
};

/// The statement that makes the call, by its name as OfferedCalls gives it, on the globals `o`
/// (the receiver) and a1, a2, ... (the arguments); the made calls ("ipairs()") are made first.
std::string CallStatement(const std::string& name, std::size_t arguments) {
    std::string args;
    for (std::size_t i = 1; i <= arguments; ++i) args += (i > 1 ? ", a" : "a") + std::to_string(i);
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos) {
        if (name == "coroutine.yield")  // from a coroutine
            return "local _ = coroutine.wrap(function() coroutine.yield(" + args + ") end)()";
        if (name.size() > 2 && name.compare(name.size() - 2, 2, "()") == 0)
            return "fn = " + name.substr(0, name.size() - 2) + "(" + args + ") local _ = fn(" + args + ")";
        return "local _ = " + name + "(" + args + ")";
    }
    const std::string cls = name.substr(0, colon), member = name.substr(colon + 1);
    static const std::map<std::string, std::string> operators = {
        {"__add", "o + a1"},     {"__sub", "o - a1"},           {"__mul", "o * a1"},  {"__div", "o / a1"},
        {"__unm", "-o"},         {"__eq", "o == a1"},           {"__lt", "o < a1"},   {"__le", "o <= a1"},
        {"__concat", "o .. a1"}, {"__tostring", "tostring(o)"}, {"__index", "o[a1]"},
    };
    if (member == "()") return "local _ = " + cls + "(" + args + ")";
    if (member == "__newindex") return "o[a1] = a2";
    if (member == "__gc") return "o = nil collectgarbage()";  // a collection releases it
    if (const auto op = operators.find(member); op != operators.end()) return "local _ = " + op->second;
    // A method is called; a property is read, or written with the first argument.
    return "local m = o." + member + " if type(m) == 'function' then local _ = m(" + args + ") " +
           (arguments ? "else o." + member + " = a1 " : "") + "end";
}

/// What one call did, measured outside the sandbox's count.
struct CallSample {
    bool ran = false;  ///< admitted: it ran, to its end or until the budget stopped what followed
    std::string report;
    std::uint64_t counted = 0;  ///< the work the state counted for it
    double milliseconds = 0;    ///< processor time of the thread
    std::size_t grown = 0;      ///< allocator growth of the state
    std::size_t records = 0, recordBytes = 0;
    std::vector<std::string> lines;  ///< its reports
};

/// The calls are measured in this many runs of their own, which the test runner runs side by side.
constexpr std::size_t CallWorkShards = 16;

/// Measures the calls whose place in the list of offered calls leaves this remainder by CallWorkShards.
class LevelCallWorkTest : public LevelScriptSandboxTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    /// Runs setup outside every budget (the test owns the state), then the call as a script call of an
    /// update of its own.
    CallSample Sample(const std::string& setup, const std::string& call, std::size_t n, bool records) {
        lua_State* L = Lua().GetLuaState();
        brio::lua::ScriptLimits& limits = brio::lua::LimitsOf(L);
        CallSample sample;
        // What the sample before made is gone first, and with it a memory refusal's reserve.
        const auto run = [&](const std::string& text) {
            bool done = false;
            Reported([&] {  // a failing setup's reports are not the call's
                done = luaL_loadstring(L, text.c_str()) == 0 && lua_pcall(L, 0, 0, 0) == 0;
            });
            if (!done) {
                sample.report = "setup: " + std::string(lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
                lua_pop(L, 1);
            }
            return done;
        };
        const std::uint64_t budget = std::exchange(limits.budget, 0);
        const std::uint64_t updateBudget = std::exchange(limits.updateBudget, 0);
        run("o, fn, a1, a2, a3, a4 = nil collectgarbage()");
        limits.overLimit = false;
        const bool made = run("N = " + std::to_string(n) + " " + setup);
        limits.budget = budget;
        limits.updateBudget = updateBudget;
        if (!made) return sample;
        lua_gc(L, LUA_GCCOLLECT, 0);
        limits.overLimit = false;
        limits.stopped = limits.timeStopped = false;
        Lua().BeginUpdate();
        if (records) m_Log.Clear();
        const std::size_t before = brio::lua::HeldMemory(limits);
        bool ok = false;
        const std::vector<std::string> reports = Reported([&] {
            const double start = ThreadMilliseconds();
            ok = Lua().Run(call);
            sample.milliseconds = ThreadMilliseconds() - start;
        });
        sample.counted = limits.updateCount;
        sample.grown = brio::lua::HeldMemory(limits) - std::min(before, brio::lua::HeldMemory(limits));
        if (!reports.empty()) sample.report = reports.front();
        sample.lines = reports;
        // Refused: its arguments matched no overload or were of the wrong kinds, or its price or bound,
        // or the memory, refused it; an error or report of its own (a brick not found, an unknown
        // member) is its work, and what the budget stopped after it had run, it ran.
        bool refused = false;
        for (const std::string& line : reports)
            for (const char* refusal :
                 {"Can't match", "more work than", "too costly", "too complex", "more than a script's budget",
                  "not enough memory", "panic", "attempt to", "bad argument"})
                refused = refused || line.find(refusal) != std::string::npos;
        sample.ran = !refused;
        if (records)
            for (const brio::test::LogRecord& record : m_Log.GetRecords()) {
                ++sample.records;
                sample.recordBytes += record.text.size();
            }
        return sample;
    }
};

/// A priced call's work at its largest input is measured against what the state counted for it: its
/// processor time within this many times the time of as many instructions.
constexpr double CountedTimeSlack = 5;
/// Work too small for the thread's clock to tell from the call around it.
constexpr std::uint64_t SmallestTimedWork = 200000;

// Each C function a level state offers, the engine's and the level declaration's, run at the largest
// input its price or bound admits (the largest size each of its argument lists runs at): its processor
// time, the bytes it makes and the records it writes stay within an update's bounds, and a priced
// call's time within that of the work counted for it, so that a price too low fails here. A call
// without a way to run it fails too.
TEST_P(LevelCallWorkTest, EveryCallALevelReachesAtItsLargestInputWorksWithinAnUpdatesBound) {
    // The most bricks the loader takes, static and apart.
    InstallCampaign([] {
        le::Level level = MakeRecord("", {});
        std::vector<le::Brick>& bricks = level.Data.Layers.front().Objects.Bricks;
        bricks.resize(le::MaxLevelBricks, bricks.front());
        for (std::size_t i = 0; i < bricks.size(); ++i) {
            bricks[i].Id = L"b" + std::to_wstring(i + 1);
            bricks[i].Pos = {static_cast<float>(i % 80) * 12.0f, static_cast<float>(i / 80) * 12.0f};
            bricks[i].SetSize(10, 10);
            bricks[i].PhysicalState = CBrickTemplate::PhysicalStatic;
        }
        return level;
    });
    // The worst module the compiler takes: its bytes, and a chain of its jump words.
    {
        std::string text = "local x = 1 return x";
        for (std::size_t i = 0; i < brio::lua::MaxCompiledJumps; ++i) text += " or x";
        text += "\n--" + std::string(brio::lua::MaxCompiledBytes - text.size() - 3, '-');
        std::ofstream(m_Content.Path() / "scripts" / "worst.lua") << text;
    }
    LoadLevel();
    ASSERT_EQ(m_Level->EnumBricks(), static_cast<int>(le::MaxLevelBricks))
        << ::testing::PrintToString(m_Reports);
    m_Level->SetBoard(CLevel::BoardPtr(new CBoard(m_Level.get())));
    m_Level->AddBall(CLevel::BallPtr(new CBall(m_Level.get())));
    lua_State* L = Lua().GetLuaState();
    corvid::impl::ResultPusher<CLevel::BoardPtr>::Push(L, &Lua(), CLevel::BoardPtr(m_Level->GetBoard()));
    lua_setglobal(L, "board");
    corvid::impl::ResultPusher<CLevel::BonusPtr>::Push(
        L, &Lua(), CLevel::BonusPtr(new CBonus(L"none", {1, 2}, 1, true)));
    lua_setglobal(L, "bonus");
    const brio::lua::StateOptions options = LevelScriptOptions();
    const double updateMilliseconds = static_cast<double>(options.updateTime.count());
    ASSERT_TRUE(Lua().Run(CallInputs));
    // The time of one instruction's work.
    double unit = 1e9;
    for (int i = 0; i < 3; ++i) {
        const CallSample loop = Sample("", "local x = 0 for i = 1, 4e5 do x = x + i end", 0, false);
        ASSERT_TRUE(loop.ran) << loop.report;
        unit = std::min(unit, loop.milliseconds / static_cast<double>(loop.counted));
    }
    const std::map<std::string, bool> calls = brio::test::OfferedCalls(
        Lua(),
        "objects = {std.string(), _T(''), std.string().begin(), _T('').rbegin(), SafeBrickVectorT().begin(), "
        "g_Level, g_Level.GetBrick('b1'), g_Level.GetBrickTest('b1'), g_Level.GetAllBricks(), "
        "g_Level.GetBricks(), g_Level.GetBalls(), g_Level.GetPlayer(), brio.misc.FloatVector(1, 2), "
        "brio.misc.FloatRect(0, 0, 1, 1), brio.graphics.Color(1, 2, 3, 4)}");
    std::vector<std::string> unmade;
    std::size_t place = 0;
    for (const auto& [name, priced] : calls) {
        if (place++ % CallWorkShards != GetParam()) continue;
        const std::size_t colon = name.find(':');
        const std::string receiver =
            colon == std::string::npos ? "" : "o = receiver['" + name.substr(0, colon) + "'](N) ";
        // A class no script can name is made by the binding only: its constructors are never called.
        // The binding's const forms: no call a level makes gives a const object.
        if (name.find("const_") != std::string::npos || name.find(".Const") != std::string::npos) continue;
        bool named = true;
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ":()") == 0)
            Reported([&] { named = Lua().Run("assert(" + name.substr(0, colon) + ")"); });
        if (!named) continue;
        // Priced by the sandbox, or declared priced.
        const std::size_t split = colon != std::string::npos ? colon : name.rfind('.');
        const bool isPriced =
            priced ||
            brio::lua::Reaches(LevelDeclarationPricedCalls(),
                               split == std::string::npos ? "" : name.substr(0, split).c_str(),
                               split == std::string::npos ? name.c_str() : name.substr(split + 1).c_str());
        int measured = 0;
        CallSample probe;
        for (const char* shape : CallShapes) {
            std::string setup = receiver;
            // The receivers of sizes: standard strings and handle lists.
            std::size_t largest = LargestInput(name.rfind("std.wstring", 0) == 0        ? 'W'
                                               : name.rfind("std.string", 0) == 0       ? 'S'
                                               : name.rfind("SafeBrickVectorT", 0) == 0 ? 'h'
                                                                                        : 'n');
            for (std::size_t i = 0; shape[i]; ++i) {
                const bool self = shape[i] == 'o';
                setup += "a" + std::to_string(i + 1) + " = " +
                         (self ? std::string("receiver['") + name.substr(0, colon) + "'](N) "
                               : std::string("input.") + shape[i] + "(N) ");
                largest = std::min(largest, LargestInput(shape[i]));
            }
            if (shape[0] == 'o' && colon == std::string::npos) continue;
            const std::string call = CallStatement(name, std::strlen(shape));
            // Each argument list once: the operators take one operand, some calls none.
            const std::size_t count = std::strlen(shape);
            if (count && call.find("a" + std::to_string(count)) == std::string::npos) continue;
            CallSample sample = Sample(setup, call, 4, true);
            if (!sample.ran) {
                if (!shape[0]) probe = sample;
                continue;
            }
            // The largest size it runs at: by eights up to the largest made, then halfway between, three
            // times.
            std::size_t ran = 4, refused = 0;
            const auto tryAt = [&](std::size_t n) {
                CallSample tried = Sample(setup, call, n, true);
                if (tried.ran) sample = tried;
                (tried.ran ? ran : refused) = n;
            };
            for (std::size_t n = 32; n <= largest && !refused; n *= 8) tryAt(n);
            if (!refused && ran < largest) tryAt(largest);
            for (int step = 0; refused && step < 3; ++step) tryAt(ran + (refused - ran) / 2);
            // Its time is the shorter of two runs: a busy machine lengthens some.
            const CallSample again = Sample(setup, call, ran, false);
            if (again.ran) sample.milliseconds = std::min(sample.milliseconds, again.milliseconds);
            SCOPED_TRACE(name + " (" + shape + ") at " + std::to_string(ran) + ": " + sample.report);
            ++measured;
            EXPECT_TRUE(sample.ran);
            EXPECT_LE(sample.milliseconds, updateMilliseconds);
            if (isPriced) {
                EXPECT_LE(sample.milliseconds,
                          CountedTimeSlack * unit *
                              static_cast<double>(std::max(sample.counted, SmallestTimedWork)))
                    << "counted " << sample.counted;
            }
            EXPECT_LE(sample.grown + sample.recordBytes, options.memoryLimit);
            EXPECT_LE(sample.records, options.instructionBudget / brio::lua::ReportWork(0) + 1);
        }
        // A call whose every overload takes a value of a class the state does not bind ("unknown
        // type") is one no script can make.
        bool candidates = false, callable = false;
        for (const std::string& line : probe.lines) {
            if (line.find("candidates are:") != std::string::npos)
                candidates = true;
            else if (line.rfind("Parameters are:", 0) == 0)
                candidates = false;
            else if (candidates && line.find("unknown type") == std::string::npos)
                callable = true;
        }
        if (measured == 0 &&
            (callable || probe.lines.empty() || probe.lines[0].find("Can't match") == std::string::npos))
            unmade.push_back(name + " (" + probe.report + ")");
    }
    std::string listed;
    for (const std::string& name : unmade) listed += "\n  " + name;
    EXPECT_TRUE(unmade.empty()) << "no input maker for:" << listed;
}

INSTANTIATE_TEST_SUITE_P(Shards, LevelCallWorkTest, ::testing::Range<std::size_t>(0, CallWorkShards));

}  // namespace
}  // namespace tarn

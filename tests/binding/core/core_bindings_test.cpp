// brio.core: log channels, the application, settings trees, shared group pointers, timers and their
// owning handles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "binding/corvid/corvid.h"
#include "binding/std/std_bindings.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/timer.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "support/temp_dir.h"
#include "tests/engine/graphics/image_codec_test_files.h"

namespace brio::core {
namespace {

class CoreBindingTest : public ::testing::Test {
protected:
    CoreBindingTest() { Open(); }
    ~CoreBindingTest() override { lua::CLua::SetReportSink(nullptr); }

    /// A fresh script state; g_Application is taken from the application as it is now.
    void Open() {
        m_Lua.reset();
        m_Lua = std::make_unique<lua::CLua>(L"", false);
        lua::CLua::SetMessageBoxFunction(nullptr);
        lua::CLua::SetReportSink([this](const std::string& text) { m_Reports += text + "\n"; });
        corvid::RegisterStdBindings(*m_Lua);
        core::RegisterBindings(*m_Lua);
    }

    std::string Eval(const std::string& expression) {
        if (!m_Lua->Run("__result = tostring(" + expression + ")")) return "error: " + m_Reports;
        lua_State* L = m_Lua->GetLuaState();
        lua_getglobal(L, "__result");
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return text;
    }
    /// The native object behind a script global.
    void* Object(const char* global) {
        lua_State* L = m_Lua->GetLuaState();
        lua_getglobal(L, global);
        corvid::impl::UserdataRecord* record = corvid::impl::ToRecord(L, -1);
        void* object = record ? record->object : nullptr;
        lua_pop(L, 1);
        return object;
    }
    void Collect() { lua_gc(m_Lua->GetLuaState(), LUA_GCCOLLECT, 0); }

    std::unique_ptr<lua::CLua> m_Lua;
    std::string m_Reports;
};

TEST_F(CoreBindingTest, LevelsAndLogChannels) {
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"brio.core.CLogClient.Trace", "0"},
        {"brio.core.CLogClient.Info", "10"},
        {"brio.core.CLogClient.Warning", "20"},
        {"brio.core.CLogClient.Error", "30"},
        {"brio.core.CLogClient.Critical", "40"},
        {"brio.core.CLogClient.Fatal", "50"},
        {"brio.core.g_Application", "nil"},  // no application in this process yet
        {"type(brio.core.GetLog().LogString(brio.core.CLogClient.Info, 'text'))", "boolean"},
        {"brio.core.GetLog().LogString(brio.core.CLogClient.Info, nil)", "false"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    ASSERT_TRUE(m_Lua->Run("log = brio.core.GetLog()"));
    EXPECT_EQ(Object("log"), &lua::GetLog());
    EXPECT_EQ(m_Reports, "");
}

TEST_F(CoreBindingTest, ApplicationReachesWritableForms) {
    CApplication app;
    Open();
    ASSERT_TRUE(
        m_Lua->Run("app = brio.core.g_Application\n"
                   "log = app.GetLog()\n"
                   "app.GetSettings().AddChild(brio.core.CSettingsGroup('extra'), 'extra')\n"
                   "timer = app.GetTimeManager().AttachTimer('script', nil)"));
    EXPECT_EQ(Object("app"), &app);
    EXPECT_EQ(Object("log"), &core::GetLog());
    EXPECT_NE(app.GetSettings().GetChildRef(L"extra"), nullptr);
    EXPECT_EQ(Object("timer"), app.GetTimeManager().GetTimer(L"script"));
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"app.GetRenderer()", "nil"},
        {"app.GetResourceManager()", "nil"},
        {"app.GetAudioManager()", "nil"},
        {"app.GetTimeManager().AttachTimer('script', nil)", "nil"},
        {"app.GetTimeManager().AttachTimer('', nil) ~= app.GetTimeManager().AttachTimer('', nil)", "true"},
        {"app.GetTimeManager().GetTimer('') ", "nil"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    m_Lua.reset();  // script references die before the application
}

TEST_F(CoreBindingTest, GroupLookupsAreReadOnly) {
    ASSERT_TRUE(
        m_Lua->Run("root = brio.core.CSettingsGroup('root')\n"
                   "root.AddChild(brio.core.CSettingsGroup('child'), 'child')\n"
                   "root.AddChild(brio.core.CSettingsGroup('child'), '')"));
    Collect();  // the temporaries' groups now live in the child list alone
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"root.EnumChildren('')", "2"},
        {"root.EnumChildren('child')", "2"},
        {"root.GetChild('child', false).GetId()", "child"},
        {"root.GetChild('none', false).GetId()", ""},
        {"root.GetChild('none', false).EnumChildren('')", "0"},
        {"root.GetChildRef('none', false)", "nil"},
        {"root.GetNamedChildRef('child', false).GetId()", "child"},
        {"root.GetFirstChild().GetNextSiblingRef().GetId()", "child"},
        {"root.GetFirstChild().GetNextSiblingRef().GetNextSiblingRef()", "nil"},
        {"root.GetAttribute(3)", ""},
        {"brio.core.SettingsGroupPtrT(nil).get()", "nil"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    EXPECT_EQ(m_Reports, "");

    // Refused by the dispatcher: nothing is called.
    EXPECT_TRUE(m_Lua->Run("root.GetChild('child', false).AddChild(brio.core.CSettingsGroup('x'), '')"));
    EXPECT_NE(m_Reports.find("Can't match method"), std::string::npos) << m_Reports;
    m_Reports.clear();
    EXPECT_TRUE(m_Lua->Run("root.CopyTo(root.GetChild('child', false))"));
    EXPECT_NE(m_Reports.find("Can't match method"), std::string::npos) << m_Reports;
    EXPECT_EQ(Eval("root.GetChild('child', false).EnumChildren('')"), "0");
}

TEST_F(CoreBindingTest, SharedPointersNeverShareOwnership) {
    // A script-owned group is adopted; a tree, an engine-held group or one already shared is copied.
    CSettings engineTree;
    m_Lua->Insert(corvid::Namespace("")->AddConstant(corvid::Constant("engine", &engineTree)));
    ASSERT_TRUE(
        m_Lua->Run("g = brio.core.CSettingsGroup('own')\n"
                   "adopted = brio.core.SettingsGroupPtrT(g)\n"
                   "fromTree = brio.core.SettingsGroupPtrT(brio.core.CSettings())\n"
                   "fromEngine = brio.core.SettingsGroupPtrT(engine)\n"
                   "again = brio.core.SettingsGroupPtrT(adopted.get())\n"
                   "engine.AddChild(adopted, 'own')"));
    ASSERT_TRUE(m_Lua->Run("raw = adopted.get()"));
    EXPECT_EQ(Object("g"), Object("raw"));
    EXPECT_EQ(Object("g"), &engineTree.GetChild(L"own"));
    ASSERT_TRUE(m_Lua->Run("g = nil"));
    Collect();
    EXPECT_EQ(Eval("adopted.get().GetId()"), "own");
    EXPECT_EQ(Eval("again.get() ~= adopted.get()"), "true");
    ASSERT_TRUE(m_Lua->Run("adopted = nil; fromTree = nil; fromEngine = nil; again = nil"));
    Collect();
    EXPECT_EQ(engineTree.EnumChildren(L"own"), 1u);
    EXPECT_EQ(m_Reports, "");
    m_Lua.reset();
}

TEST_F(CoreBindingTest, TimersAndTimeManager) {
    CTimeManager time{[] { return 0.0; }};
    m_Lua->Insert(corvid::Namespace("")->AddConstant(corvid::Constant("time", &time)));
    ASSERT_TRUE(
        m_Lua->Run("t = time.AttachTimer('t', nil)\n"
                   "child = t.AttachTimer('c')\n"
                   "t.SetK(2); t.SetTime(5); t.Pause(true)"));
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"t.GetId()", "t"},
        {"t.GetK()", "2"},
        {"t.GetTime()", "5"},
        {"t.IsPaused()", "true"},
        {"t.GetFrameDelta()", "0"},
        {"t.GetChildTimer('c') ~= nil", "true"},
        {"t.GetChildTimer('')", "nil"},
        {"time.GetTimer('c') ~= nil", "true"},
        {"time.GetTime()", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    ASSERT_TRUE(m_Lua->Run("time.RemoveTimer(t); t = nil; child = nil; time.RemoveTimer(nil)"));
    EXPECT_EQ(time.GetTimer(L"t"), nullptr);
    EXPECT_EQ(time.GetTimer(L"c"), nullptr);
    EXPECT_EQ(m_Reports, "");
}

TEST_F(CoreBindingTest, TimerWrappersOwnOnlyTheClonesTheyMake) {
    CTimeManager time{[] { return 0.0; }};
    m_Lua->Insert(corvid::Namespace("")->AddConstant(corvid::Constant("time", &time)));
    ASSERT_TRUE(
        m_Lua->Run("t = time.AttachTimer('w', nil); t.AttachTimer('wc'); t.SetTime(7)\n"
                   "w = brio.core.CTimerWrapper(t)\n"
                   "copy = brio.core.CTimerWrapper(w)\n"
                   "clone = copy.Get()\n"
                   "empty = brio.core.CTimerWrapper(nil)\n"
                   "t = nil"));
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"w.Get().GetId()", "w"},
        {"clone ~= w.Get()", "true"},
        {"clone.GetId()", ""},  // anonymous, under the same parent
        {"clone.GetTime()", "7"},
        {"empty.Get()", "nil"},
        {"brio.core.CTimerWrapper(empty).Get()", "nil"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    auto* clone = static_cast<CTimer*>(Object("clone"));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetParent(), time.GetRoot());
    EXPECT_EQ(clone->GetChildren().size(), 1u);  // the child is cloned too
    EXPECT_EQ(time.GetRoot()->GetChildren().size(), 2u);

    // A wrapper of a timer pointer borrows it: collected, it leaves the timer; the clone that a
    // copy made goes with the copy.
    ASSERT_TRUE(m_Lua->Run("w = nil"));
    Collect();
    EXPECT_NE(time.GetTimer(L"w"), nullptr);
    EXPECT_NE(time.GetTimer(L"wc"), nullptr);
    EXPECT_EQ(time.GetRoot()->GetChildren().size(), 2u);
    ASSERT_TRUE(m_Lua->Run("clone = nil; copy = nil"));
    Collect();
    EXPECT_EQ(time.GetRoot()->GetChildren().size(), 1u);
    EXPECT_NE(time.GetTimer(L"w"), nullptr);
    EXPECT_EQ(m_Reports, "");
    m_Lua.reset();  // before the time manager
}

TEST_F(CoreBindingTest, AWrapperNeverDestroysATimerItDidNotMakeNorReachesOneDestroyedElsewhere) {
    CTimeManager time{[] { return 0.0; }};
    time.AttachTimer(L"main")->AttachTimer(L"sub");
    m_Lua->Insert(corvid::Namespace("")->AddConstant(corvid::Constant("time", &time)));
    const char* const holds[] = {
        "a = brio.core.CTimerWrapper(time.GetTimer('main'))",
        "a, b = brio.core.CTimerWrapper(time.GetTimer('main')), "
        "brio.core.CTimerWrapper(time.GetTimer('main'))",
        "a = brio.core.CTimerWrapper(brio.core.CTimerWrapper(time.GetTimer('main')))",
    };
    for (const char* hold : holds) {
        ASSERT_TRUE(m_Lua->Run(hold)) << hold;
        ASSERT_TRUE(m_Lua->Run("a, b = nil, nil"));
        Collect();
        ASSERT_NE(time.GetTimer(L"main"), nullptr) << hold;
        EXPECT_NE(time.GetTimer(L"sub"), nullptr) << hold;
    }
    // A clone the program destroys: the wrapper gives nil and its end destroys nothing more.
    ASSERT_TRUE(m_Lua->Run("c = brio.core.CTimerWrapper(brio.core.CTimerWrapper(time.GetTimer('main')))"));
    for (CTimer* clone : time.GetRoot()->GetChildren())
        if (clone->GetId().empty()) {
            clone->Destroy();
            break;
        }
    EXPECT_EQ(Eval("c.Get()"), "nil");
    ASSERT_TRUE(m_Lua->Run("c = nil"));
    Collect();
    EXPECT_EQ(time.GetRoot()->GetChildren().size(), 1u);
    EXPECT_EQ(m_Reports, "");
    m_Lua.reset();  // before the time manager
}

TEST_F(CoreBindingTest, ResourceLookupsThatMissGiveNil) {
    CResourceManager resources;
    m_Lua->Insert(corvid::Namespace("")->AddConstant(corvid::Constant("rm", &resources)));
    // An empty group: nothing to load.
    ASSERT_TRUE(m_Lua->Run("rm.LoadResources(brio.core.CSettingsGroup('Textures'))"));
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"rm.GetTexture('none')", "nil"},
        {"rm.GetFont('none')", "nil"},
        {"rm.GetSurface('none')", "nil"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    ASSERT_TRUE(m_Lua->Run("rm.CollectUnusedResources()"));
    EXPECT_EQ(resources.GetSurfaceCount(), 0u);
    EXPECT_EQ(m_Reports, "");
}

TEST_F(CoreBindingTest, ASurfaceAScriptLoadedLivesWhileItsHandleDoesAndGoesWithIt) {
    test::TempDir dir{"core_surfaces"};
    codec_test::PngImage png;  // load on demand reads only the size, of a PNG or JPEG
    png.width = 3;
    png.height = 2;
    png.colourType = PNG_COLOR_TYPE_RGBA;
    png.rows.assign(3 * 2 * 4, 0xFF);
    ASSERT_TRUE(codec_test::WritePng((dir.Path() / "a.png").string(), png));
    CResourceManager resources;
    m_Lua->Insert(corvid::Namespace("")->AddConstant(corvid::Constant("rm", &resources)));
    const std::string path = (dir.Path() / "a.png").string();
    ASSERT_TRUE(m_Lua->Run("s = rm.LoadSurface('" + path + "', false, true) t = rm.LoadSurface('" + path +
                           "', false, true) missing = rm.LoadSurface('none.png', false, true)"));
    EXPECT_EQ(Eval("missing"), "nil");
    // Collected at every level's end, removed by name or by handle: the handles keep it.
    for (const std::string& removal :
         {std::string(), std::string("rm.RemoveSurface(s)"), "rm.RemoveSurface('" + path + "')"}) {
        ASSERT_TRUE(m_Lua->Run(removal + " rm.CollectUnusedResources()")) << removal;
        EXPECT_EQ(Eval("s.GetWidth() .. 'x' .. t.GetHeight()"), "3x2") << removal;
        EXPECT_EQ(resources.GetSurfaceCount(), 1u) << removal;
    }
    // The last handle gone, the next collection destroys it.
    ASSERT_TRUE(m_Lua->Run("s = nil collectgarbage() rm.CollectUnusedResources()"));
    EXPECT_EQ(resources.GetSurfaceCount(), 1u);
    ASSERT_TRUE(m_Lua->Run("t = nil collectgarbage() rm.CollectUnusedResources()"));
    EXPECT_EQ(resources.GetSurfaceCount(), 0u);
    // A handle whose surface its owner destroyed anyway (the manager gone) is refused.
    auto owner = std::make_unique<CResourceManager>();
    m_Lua->Insert(corvid::Namespace("")->AddConstant(corvid::Constant("other", owner.get())));
    ASSERT_TRUE(m_Lua->Run("u = other.LoadSurface('" + path + "', false, true)"));
    owner.reset();
    m_Reports.clear();
    m_Lua->Run("u.GetWidth()");
    EXPECT_NE(m_Reports.find("the surface is gone"), std::string::npos) << m_Reports;
    EXPECT_TRUE(m_Lua->Run("u = nil collectgarbage()"));
}

}  // namespace
}  // namespace brio::core

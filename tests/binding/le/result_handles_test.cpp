// Every bound result a script keeps that refers into an object (a reference, a pointer, an element, or
// a copy of a dependent class such as a position) is valid exactly as long as that object: the walk
// reaches each from the roots a script has, ends its owner by every way a call can end it and uses it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>

#include "binding/corvid/corvid.h"
#include "engine/core/application.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/system_integration.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/time_line_widget.h"
#include "engine/gui/widget_factory.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "game/common/script_registrations.h"
#include "game/level_data/brick_template_sets.h"
#include "game/level_data/level_object.h"
#include "game/player/player.h"
#include "game/player/profile.h"
#include "game/player/profile_manager.h"
#include "game/player/statistics.h"
#include "game/world/brick.h"
#include "game/world/level.h"
#include "support/temp_dir.h"
#include "tests/engine/graphics/image_codec_test_files.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace tarn::test {
namespace {

namespace ci = corvid::impl;

/// An application on a window of its own (the offscreen driver) in a folder of the test, with a picture
/// and a font "walk" in its resource manager: the states made while it runs reach it, its renderer, resource
/// manager and time manager from g_Application.
class RunningApplication {
public:
    RunningApplication() : m_Dir("result_walk"), m_Previous(std::filesystem::current_path()) {
        std::filesystem::current_path(m_Dir.Path());
        std::ofstream("game.xml") << R"(<?xml version="1.0"?><settings product="Walk" log="false"/>)";
        codec_test::WriteFile("walk.tga", codec_test::MakeTga(8, 8, std::vector<std::uint32_t>(64, 0xFFFFFFFFu)));
        std::ofstream("walk.xml") << R"(<?xml version="1.0"?><data><Font PixHeight="8" Space="3"/>
            <Char Code="w" Rect="0 0 4 7" Width="5"/></data>)";
        m_App.SetSystemIntegration(&m_System);
        if (!m_App.Init()) return;
        brio::core::CFrameRenderer* renderer = m_App.GetRenderer();
        if (!Resources() || !renderer || !renderer->GetRenderer()) return;
        Resources()->SetRenderer(renderer->GetRenderer());
        m_Running = Restock();
        s_Running = this;
    }
    ~RunningApplication() {
        s_Running = nullptr;
        std::filesystem::current_path(m_Previous);
    }
    /// False when no window, renderer or picture could be made.
    bool IsRunning() const { return m_Running; }

    /// __restock(): the picture and the font "walk" are back in the running application's resource
    /// manager (a way of the walk removed them); nothing when no application runs.
    static int LuaRestock(lua_State*) {
        if (s_Running) s_Running->Restock();
        return 0;
    }

private:
    brio::core::CResourceManager* Resources() {
        return dynamic_cast<brio::core::CResourceManager*>(m_App.GetResourceManager());
    }
    bool Restock() {
        const char* xml = nullptr;
        if (!Resources()->GetTexture(L"walk"))
            xml = R"(<?xml version="1.0"?><R><image id="walk" file="walk.tga"/><font id="walk" file="walk.xml" image="walk"/></R>)";
        else if (!Resources()->GetFont(L"walk"))
            xml = R"(<?xml version="1.0"?><R><font id="walk" file="walk.xml" image="walk"/></R>)";
        brio::core::CSettings descriptions;
        if (xml && descriptions.ParseXml(xml, std::strlen(xml))) Resources()->LoadResources(descriptions);
        return Resources()->GetTexture(L"walk") && Resources()->GetFont(L"walk");
    }

    static inline RunningApplication* s_Running = nullptr;
    brio::test::TempDir m_Dir;
    std::filesystem::path m_Previous;
    brio::core::CStandaloneApplication m_System{false, true};
    brio::core::CApplication m_App;
    bool m_Running = false;
};

/// A running level of one brick, beside the application: __level() hands it to a script (a new one once a
/// way ended it or emptied it), __endLevel() ends it, __clearLevel() clears its lists, __updateLevel()
/// runs an update (a dead brick leaves).
class RunningLevel {
public:
    RunningLevel() { s_Running = this; }
    ~RunningLevel() { s_Running = nullptr; }

    static int LuaLevel(lua_State* L) {
        return s_Running ? ci::CreateCustomLuaVariable<ci::ByPtr>(L, nullptr, &s_Running->Level()) : 0;
    }
    static int LuaEnd(lua_State*) {
        if (s_Running) s_Running->m_Level.reset();
        return 0;
    }
    static int LuaClear(lua_State*) {
        if (s_Running && s_Running->m_Level) s_Running->m_Level->Clear();
        return 0;
    }
    static int LuaUpdate(lua_State*) {
        if (s_Running && s_Running->m_Level) s_Running->m_Level->Update();
        return 0;
    }

private:
    CLevel& Level() {
        if (!m_Level || m_Level->EnumBricks() == 0) {
            m_Level = std::make_unique<CLevel>(nullptr, &m_Player, false);
            m_Level->AddBrick(CLevel::BrickPtr(new CBrick(m_Level.get())));
        }
        return *m_Level;
    }

    static inline RunningLevel* s_Running = nullptr;
    CPlayer m_Player{nullptr};
    std::unique_ptr<CLevel> m_Level;
};

/// Brick sets of the walk's own: __template() hands a script their template "walk" (the sets loaded
/// again once a way cleared them), __clearTemplates() clears the sets; they are cleared at the end.
class RunningTemplates {
public:
    RunningTemplates() { std::ofstream(std::filesystem::path(FileName)) << SetsXml; }
    ~RunningTemplates() { CBrickTemplateSets::Instance().Clear(); }

    static int LuaTemplate(lua_State* L) {
        CBrickTemplateSets& sets = CBrickTemplateSets::Instance();
        if (!sets.FindTemplate(L"walk")) sets.LoadFile(FileName, L"TarnSettings", false);
        const BrickTemplatePtr found = sets.FindTemplate(L"walk");
        return found ? ci::CreateCustomLuaVariable<ci::ByPtr>(L, nullptr, found.get()) : 0;
    }
    static int LuaClear(lua_State*) {
        CBrickTemplateSets::Instance().Clear();
        return 0;
    }

private:
    static constexpr const wchar_t* FileName = L"walk_templates.xml";
    static constexpr const char* SetsXml = R"(<?xml version="1.0"?><TarnSettings><setting id="walk">
        <BrickTemplates><brick_template id="walk" max_hp="1"><image hp="0" image_id="walk"/>
        <image hp="1" image_id="walk"/></brick_template></BrickTemplates></setting></TarnSettings>)";
};

/// A time line the walk is handed, as the editors make one: __timeLine() hands it to a script with a bar of
/// user data 0 and key points at frames 10 and 20 (a new one once a way dropped it or took its bars),
/// __dropTimeLine() drops it.
class RunningTimeLine {
public:
    RunningTimeLine() {
        brio::gui::RegisterWidgetTypes();
        s_Running = this;
    }
    ~RunningTimeLine() { s_Running = nullptr; }

    static int LuaTimeLine(lua_State* L) {
        brio::gui::CTimeLineWidget* timeLine = s_Running ? s_Running->TimeLine() : nullptr;
        return timeLine ? ci::CreateCustomLuaVariable<ci::ByPtr>(L, nullptr, timeLine) : 0;
    }
    static int LuaDrop(lua_State*) {
        if (s_Running) s_Running->m_TimeLine.reset();
        return 0;
    }

private:
    brio::gui::CTimeLineWidget* TimeLine() {
        if (m_TimeLine && m_TimeLine->EnumAnimationBars() > 0) return m_TimeLine.get();
        static constexpr const char* Xml = R"(<?xml version="1.0"?><time_line_widget id="walk" width="120"
            height="40" frames_per_second="30" total_frames="20" pixels_per_frame="4">
            <label_widget id="panel_labels" width="20" height="40"/>
            <label_widget id="panel_bars" x="20" width="100" height="40"/></time_line_widget>)";
        brio::core::CSettings description;
        if (!description.ParseXml(Xml, std::strlen(Xml)) || description.GetChildren().empty()) return nullptr;
        m_TimeLine.reset(new brio::gui::CTimeLineWidget());
        m_TimeLine->Load(*description.GetChildren().front(), brio::core::CSettingsGroup::GetEmptyGroup());
        brio::gui::CTimeLineWidget::CAnimationBarWidget* bar = m_TimeLine->AddAnimationBar(L"walk", 0);
        if (!bar) return nullptr;
        bar->InsertKeyPoint(10, false, 0);
        bar->InsertKeyPoint(20, true, 0);
        return m_TimeLine.get();
    }

    static inline RunningTimeLine* s_Running = nullptr;
    boost::intrusive_ptr<brio::gui::CTimeLineWidget> m_TimeLine;
};

/// __brick(): a level editor's brick record of the script's own (no native list lends its records to a
/// script), with an id, a position and a size; its drop ends it.
int HandBrick(lua_State* L) {
    le::Brick brick;
    brick.Id = L"walk";
    brick.Pos = {1, 2};
    brick.Size = {3, 4};
    return ci::CreateCustomLuaVariable<ci::ByVal>(L, nullptr, brick, false);
}

/// __played(object): what only a played game makes: a profile manager gets a current profile "played"
/// (a name of its own, that its deletion finds) that has played a level of a campaign, the statistics
/// a record of a player.
int AddPlayed(lua_State* L) {
    ci::UserdataRecord* record = ci::ToRecord(L, 1);
    if (!record || !record->object) return 0;
    const std::string cls = record->cls->GetQualifiedName().c_str();
    if (cls == "tarn.CProfileManager") {
        CampaignInfo campaign(L"walk", 0, L"walk");
        campaign.AddDifficultyLevel(L"Easy");
        static_cast<CProfileManager*>(record->object)->CreateProfile(L"played", true)->AddCampaign(campaign);
    } else if (cls == "tarn.CStatistics") {
        static_cast<CStatistics*>(record->object)->AddRecord(CPlayer(nullptr));
    }
    return 0;
}

/// The states scripts run in: the game's main state, the background editor's, a level's.
std::vector<std::unique_ptr<brio::lua::CLua>> MakeStates() {
    std::vector<std::unique_ptr<brio::lua::CLua>> states;
    for (const bool backgroundEditor : {false, true}) {
        auto lua = std::make_unique<brio::lua::CLua>(L"", false);
        brio::lua::RegisterEngineBindings(*lua);
        RunScriptRegistrations(*lua, ScriptTable::MainState);
        RunScriptRegistrations(*lua, backgroundEditor);
        states.push_back(std::move(lua));
    }
    auto level = std::make_unique<brio::lua::CLua>(L"", false);
    brio::lua::RegisterLevelEngineBindings(*level);
    RunScriptRegistrations(*level, ScriptTable::LevelState);
    states.push_back(std::move(level));
    return states;
}

/// What a result hands a script, as the walk names it: "ref" and "elem" refer into an object, "pos"
/// is a copy of a dependent class (it points into the object it came from), "copy" is the script's
/// own; "" for a plain value.
const char* KindOf(const corvid::CHost& host, const ci::ResultShape& shape, ci::GenericClass*& cls) {
    cls = shape.type ? host.FindClass(std::type_index(*shape.type)) : nullptr;
    if (shape.kind == ci::ResultShape::Plain || !cls) return "";  // an unbound class is pushed as nothing
    if (shape.kind == ci::ResultShape::Element) return "elem";
    if (shape.kind == ci::ResultShape::Reference) return "ref";
    return cls->IsDependent() ? "pos" : "copy";
}

/// The parameter list of a signature text "Name(a, b) const".
std::string ParametersOf(const std::string& signature) {
    const std::size_t open = signature.find('('), close = signature.rfind(')');
    return open == std::string::npos || close == std::string::npos || close < open
               ? std::string()
               : signature.substr(open + 1, close - open - 1);
}

void SetField(lua_State* L, const char* key, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
    lua_setfield(L, -2, key);
}

/// Appends {name, params, const, kind, result} to the list at the top of the stack: every call whose
/// result is an object, and every property and call without arguments (what a use reads).
void PushEntry(lua_State* L, const corvid::CHost& host, const std::string& name, const std::string& params,
               bool isConst, const ci::ResultShape& shape) {
    ci::GenericClass* cls = nullptr;
    const char* kind = KindOf(host, shape, cls);
    if (!*kind && params != "" && params != "member") return;  // used only without arguments
    lua_createtable(L, 0, 5);
    SetField(L, "name", name);
    SetField(L, "params", params);
    lua_pushboolean(L, isConst);
    lua_setfield(L, -2, "const");
    SetField(L, "kind", *kind ? kind : "plain");
    SetField(L, "result", cls ? cls->GetQualifiedName().c_str() : "");
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
}

/// Global __registry: classes[name] = {ctor, dependent, tracked, bases = {names}, calls = {entries}} and
/// functions = {entries} (entries as PushEntry makes them, name qualified for functions) of every call whose
/// result is an object.
void ExportRegistry(brio::lua::CLua& lua) {
    lua_State* L = lua.GetLuaState();
    const corvid::CHost& host = lua;
    lua_newtable(L);
    lua_newtable(L);
    for (const auto& [type, cls] : host.GetClasses()) {
        lua_newtable(L);
        lua_pushboolean(L, cls->HasConstructors());
        lua_setfield(L, -2, "ctor");
        lua_pushboolean(L, cls->IsDependent());
        lua_setfield(L, -2, "dependent");
        lua_pushboolean(L, cls->IsTracked());
        lua_setfield(L, -2, "tracked");
        lua_newtable(L);
        for (const auto& [otherType, other] : host.GetClasses())
            if (other != cls && cls->CanConvert(otherType)) {
                lua_pushstring(L, other->GetQualifiedName().c_str());
                lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
            }
        lua_setfield(L, -2, "bases");
        lua_newtable(L);
        for (const auto& [name, overloads] : cls->GetMethods())
            for (const ci::GenericMethod* method : overloads)
                PushEntry(L, host, name.c_str(), ParametersOf(method->GetSignature(&lua).c_str()),
                          method->IsConst(), method->GetResult());
        for (const auto& [op, overloads] : cls->GetOperators())
            for (const ci::GenericMethod* method : overloads)
                PushEntry(L, host, method->GetName().c_str(), "operator", true, method->GetResult());
        for (const auto& [name, member] : cls->GetMembers())
            PushEntry(L, host, name.c_str(), "member", true, member->GetResult());
        lua_setfield(L, -2, "calls");
        lua_setfield(L, -2, cls->GetQualifiedName().c_str());
    }
    lua_setfield(L, -2, "classes");
    lua_newtable(L);
    for (const auto& [name, overloads] : host.GetFunctions())
        for (const ci::GenericFunction* function : overloads)
            PushEntry(L, host, name.c_str(), ParametersOf(function->GetSignature(&lua).c_str()), false,
                      function->GetResult());
    lua_setfield(L, -2, "functions");
    lua_setglobal(L, "__registry");
}

/// The reports the state gave since the last call, as the walk's __reports() returns them.
std::string g_Reports;

int TakeReports(lua_State* L) {
    lua_pushlstring(L, g_Reports.data(), g_Reports.size());
    g_Reports.clear();
    return 1;
}

/// The use the walk is making, named when a sanitizer ends the run.
std::string g_Probe;

int SetProbe(lua_State* L) {
    g_Probe = luaL_checkstring(L, 1);
    return 0;
}

#if defined(__SANITIZE_ADDRESS__)
void NameProbe() {
    std::fprintf(stderr, "the walk was using: %s\n", g_Probe.c_str());
}
#endif

/// __class(value): the qualified class name of a bound object, whether Lua owns it, whether it is
/// const and whether its object is there; nil otherwise.
int ClassOf(lua_State* L) {
    ci::UserdataRecord* record = ci::ToRecord(L, 1);
    if (!record) return 0;
    lua_pushstring(L, record->cls->GetQualifiedName().c_str());
    lua_pushboolean(L, record->owned);
    lua_pushboolean(L, record->isConst);
    lua_pushboolean(L, record->object != nullptr);
    return 4;
}

/// The walk. Roots: the functions and constructors callable with arguments it can make. From each
/// object it calls what returns an object (numbers, strings and objects the object itself hands out
/// as arguments), up to MaxDepth steps, and takes every result of the kinds that refer into an object:
/// a few paths to each, one more through an object held elsewhere that can go by itself, and every
/// path through a part some call removes. Each is then taken afresh once per way to end each object
/// of its path (the drop of the script's own root with a full collection included), and used: its
/// properties read, its const calls without arguments made, a position stepped. Returns {key = {ends
/// = n, reached = path}} and the list of faults found.
constexpr const char* WalkScript = R"lua(
local R = __registry
local MaxDepth, PathsPerClass, PathsPerResult = 4, 2, 2
local long = string.rep('w', 300)

-- The ways a call ends an object, by class (a way takes the object and the object it came from). A
-- container's edits end its positions and elements; removal from what holds it ends a part.
local function containerWays()
    return {
        clear = function(o) o.clear() end,
        erase = function(o) o.erase(o.begin()) end,
    }
end
local function stringWays()
    return {
        clear = function(o) o.clear() end,
        assign = function(o) o.assign(long) end,
        erase = function(o) o.erase(0, 1) end,
    }
end
-- The running level ends, or its clear ends its objects; a brick dead leaves with the next update.
local function levelWays()
    return {
        End = function() __endLevel() end,
        Clear = function() __clearLevel() end,
    }
end
local function brickWays()
    return {
        Destroy = function(o)
            o.SetDead(true)
            __updateLevel()
        end,
    }
end
-- Edits end the positions and elements of the object edited (a const one takes none).
local edits = {
    ['std.string'] = stringWays(),
    ['std.wstring'] = stringWays(),
    ['brio.graphics.CRenderer.ResolutionsT'] = containerWays(),
    ['tarn.SafeBrickVectorT'] = containerWays(),
    ['SafeBrickVectorT'] = containerWays(),
    ['brio.gui.CTreeWidget.SelectedNodesT'] = containerWays(),
    ['brio.misc.anim.CPath'] = {
        DeletePoint = function(o) o.DeletePoint(o.GetPoint(0)) end,
    },
    ['tarn.CGameOptions'] = {
        RestoreOptions = function(o) o.RestoreOptions() end,
    },
    ['CLevel'] = levelWays(),
    ['tarn.CLevel'] = levelWays(),
    ['tarn.CBrickTemplate'] = {
        ClearTemplates = function() __clearTemplates() end,
    },
    ['CBrick'] = brickWays(),
    ['tarn.CBrick'] = brickWays(),
    ['brio.gui.CEditWidget'] = {
        SetText = function(o) o.SetText(long) end,
    },
    ['tarn.CStatistics'] = {
        Clear = function(o) o.Clear() end,
    },
    -- The time line the walk is handed: a bar's removal, its clear, its drop; a bar's key point removed.
    ['brio.gui.CTimeLineWidget'] = {
        RemoveAnimationBar = function(o) o.RemoveAnimationBar(o.GetAnimationBarByUserData(0)) end,
        Clear = function(o) o.Clear() end,
        Drop = function() __dropTimeLine() end,
    },
    ['brio.gui.CTimeLineWidget.CAnimationBarWidget'] = {
        RemoveKeyPoint = function(o) o.RemoveKeyPoint(o.GetKeyPointByFrame(10)) end,
        Clear = function(o) o.Clear() end,
    },
    ['tarn.CRecordTable'] = {
        AddRecord = function(o) o.AddRecord(tarn.CProfile(), 'Easy', 1000000, 0, 'walk') end,
        ClearTable = function(o) o.ClearTable('Local', 'Easy') end,
    },
    ['brio.misc.anim.CClipObject'] = {
        ClearKeyStates = function(o) o.ClearKeyStates() end,
        DeleteKeyState = function(o) o.DeleteKeyState(o.FindKeyState(0), false) end,
    },
}
-- Removals end a part through the object that holds it (of the class holder).
local function removedBy(holder, call)
    return {holder = holder, [call] = function(o, from) from[call](o) end}
end
local removals = {
    ['tarn.le.CCampaign'] = {
        holder = 'tarn.le.CCampaigns',
        RemoveCampaign = function(o, from) from.RemoveCampaign(o) end,
    },
    ['tarn.CProfile'] = {
        holder = 'tarn.CProfileManager',
        DeleteProfile = function(o, from) from.DeleteProfile(tostring(o.GetName())) end,
    },
    ['brio.gui.CTreeWidget.CNode'] = removedBy('brio.gui.CTreeWidget', 'RemoveNode'),
    ['brio.graphics.CAnimatedTexture'] = removedBy('brio.core.CResourceManager', 'RemoveTexture'),
    ['brio.graphics.CFont'] = removedBy('brio.core.CResourceManager', 'RemoveFont'),
    ['brio.core.CSurfaceUse'] = removedBy('brio.core.CResourceManager', 'RemoveSurface'),
    -- A surface's path, by the surface's removal.
    ['std.wstring'] = {
        holder = 'brio.core.CResourceManager',
        RemoveSurface = function(o, from) from.RemoveSurface(from.GetSurface('walk.tga')) end,
    },
    ['brio.core.CTimer'] = removedBy('brio.core.CTimeManager', 'RemoveTimer'),
}

-- Arguments of calls that find nothing with those the walk makes, by the call (or made from the object).
local arguments = {
    ['tarn.CRecordTable.GetRecords'] = {'Local', 'Easy'},
    -- The running application's picture, back after a way removed it.
    ['brio.core.CResourceManager.GetTexture'] = function()
        __restock()
        return {'walk'}
    end,
    ['brio.core.CResourceManager.GetFont'] = function()
        __restock()
        return {'walk'}
    end,
    ['brio.core.CResourceManager.LoadSurface'] = {'walk.tga', false, false},
    -- The path of a surface the manager holds: the script's hold on it drops (the manager keeps it).
    ['brio.core.CResourceManager.GetSurfacePath'] = function(o)
        o.LoadSurface('walk.tga', false, false)
        return {o.GetSurface('walk.tga')}
    end,
    -- A timer of the walk's own at the top (a way removes it).
    ['brio.core.CTimeManager.GetTimer'] = function(o)
        if not o.GetTimer('walk') then o.AttachTimer('walk', nil) end
        return {'walk'}
    end,
}

-- What a new object of a class holds before the walk takes positions into it.
local fills = {
    ['std.string'] = function(o) o.assign('walk') end,
    ['std.wstring'] = function(o) o.assign('walk') end,
    ['tarn.le.CCampaigns'] = function(o)
        local c = tarn.le.CCampaign()
        c.SetGUIDStr('walk')
        o.AddCampaign(c, false)
    end,
    ['tarn.CProfile'] = function(o) o.AddCampaign(tarn.CampaignInfo('walk', 0, 'walk')) end,
    ['tarn.CProfileManager'] = function(o)
        if o.EnumProfiles() == 0 then
            o.CreateProfile('walk', false).AddCampaign(tarn.CampaignInfo('walk', 0, 'walk'))
        end
        if not o.GetCurrentProfile() then __played(o) end
    end,
    ['tarn.CStatistics'] = function(o)
        if not o.GetCurrentRecord() then __played(o) end
    end,
    ['brio.misc.anim.CPath'] = function(o)
        local v = brio.misc.FloatVector(0, 0)
        o.AddAbsPoint(v, v, v)
        o.AddAbsPoint(v, v, v)
    end,
    ['brio.misc.anim.CClipObject'] = function(o)
        o.InsertKeyState(0, true, brio.misc.anim.CClipObjectState(), false)
        o.InsertKeyState(10, true, brio.misc.anim.CClipObjectState(), false)
        -- A path object the object keeps, that the script drops at once.
        local path = brio.misc.anim.CPathObject()
        path.InsertKeyState(0, true, brio.misc.anim.CClipObjectState(), false)
        o.SetPath(path)
    end,
    ['brio.gui.CTreeWidget'] = function(o)
        local top = o.AddNode(brio.graphics.CImage('walk'), 'walk', 0, 0)
        o.AddNode(brio.graphics.CImage('walk'), 'walk', top, 0, 0)
    end,
}

local function classTable(name)
    local t = _G
    for part in name:gmatch('[^.]+') do
        if type(t) ~= 'table' and type(t) ~= 'userdata' then return nil end
        local ok, v = pcall(function() return t[part] end)
        if not ok then return nil end
        t = v
    end
    return t
end

-- Every class an object of cls is also seen as: itself and what it converts to.
local function viewsOf(cls)
    local views = {cls}
    local entry = R.classes[cls]
    if entry then for _, b in ipairs(entry.bases) do views[#views + 1] = b end end
    return views
end

local function waysIn(table, cls)
    local found = {}
    for _, view in ipairs(viewsOf(cls)) do
        for name, fn in pairs(table[view] or {}) do found[name] = fn end
    end
    return found
end

-- The ways to end an object of cls held by an object of holder (nil for a root).
local function waysFor(cls, isConst, holder)
    local found = {}
    if holder then
        local holderViews = {}
        for _, view in ipairs(viewsOf(holder)) do holderViews[view] = true end
        for _, view in ipairs(viewsOf(cls)) do
            local entry = removals[view]
            if entry and holderViews[entry.holder] then
                for name, fn in pairs(entry) do
                    if name ~= 'holder' then found[name] = fn end
                end
            end
        end
    end
    if not isConst then
        for name, fn in pairs(waysIn(edits, cls)) do found[name] = fn end
    end
    return found
end

-- Arguments for a parameter list, or nil: numbers, strings, and objects obj hands out without
-- arguments (a position for erase or insert).
local function argsFor(params, obj, objCls)
    if params == '' then return {} end
    local args = {}
    for p in (params .. ', '):gmatch('(.-), ') do
        local t = p:gsub('^const ', ''):gsub('[&*]$', '')
        if t == 'bool' then args[#args + 1] = false
        elseif t == 'char' or t == 'wchar_t' then args[#args + 1] = 'w'
        elseif t == 'std.string' or t == 'std.wstring' or t == 'char' or t == 'wchar_t' then
            args[#args + 1] = 'walk'
        elseif not t:find('.', 1, true) then args[#args + 1] = 0
        else
            local made
            if obj then
                for _, view in ipairs(viewsOf(objCls)) do
                    for _, e in ipairs((R.classes[view] or {calls = {}}).calls) do
                        if not made and e.result == t and e.params == '' then
                            local ok, v = pcall(function() return obj[e.name]() end)
                            if ok and v ~= nil then made = v end
                        end
                    end
                end
            end
            if made == nil then
                local ctor = R.classes[t] and R.classes[t].ctor and classTable(t)
                if ctor then
                    local ok, v = pcall(ctor)
                    if ok and v ~= nil then made = v end
                end
            end
            if made == nil then return nil end
            args[#args + 1] = made
        end
    end
    return args
end

-- One step: the call entry e of the last object of a chain.
local function step(obj, cls, e, view)
    if e.params == 'member' then return obj[e.name] end
    if e.params == 'operator' then
        if e.name == '__add' then return obj + 0 end
        if e.name == '__sub' then return obj - 0 end
        return nil
    end
    local args = arguments[view .. '.' .. e.name] or argsFor(e.params, obj, cls)
    if type(args) == 'function' then args = args(obj) end
    if not args then return nil end
    return obj[e.name](unpack(args))
end

local walked, faults, candidates = {}, {}, {}
local function fault(text) faults[#faults + 1] = text end

-- A node is a chain: make() returns the list of its objects afresh, from the root.
local queue, seen = {}, {}
-- A path through an object held elsewhere that can go by itself (tracked, not the script's) may lose it
-- while the walk holds what came from it.
-- A shared root (an object a namespace holds) is never made const: __const marks the object itself.
local function push(make, desc, parent, shared)
    local ok, xs = pcall(make)
    __reports()
    if not ok or type(xs) ~= 'table' or xs[#xs] == nil then return end
    local cls, owned, isConst = __class(xs[#xs])
    if not cls then return end
    -- One path for each chain of classes (and of the calls that hand out a part some call removes: one
    -- hands out a new part, another one filled before), a few for each class.
    local seenAs = isConst and cls .. ' const' or cls
    local removable = parent and next(waysFor(cls, true, parent.cls)) ~= nil
    local chain = (parent and parent.chain or '') .. '>' .. (removable and desc:match('[^.]*$') .. ':' or '') .. seenAs
    if seen[chain] then return end
    seen[chain] = true
    local ended = parent and (parent.ended or removable)
    local held = parent and (parent.held or (not owned and R.classes[cls].tracked))
    local count = (held and 'held ' or '') .. seenAs
    seen[count] = (seen[count] or 0) + 1
    if seen[count] > PathsPerClass and not ended then return end
    queue[#queue + 1] = {
        make = make, desc = desc, depth = parent and parent.depth + 1 or 0, cls = cls, isConst = isConst,
        chain = chain, ended = ended, held = held, shared = shared,
    }
end

-- A root: a new object of a constructor, or a function's result, filled.
local function root(fn, args, desc, shared)
    push(function()
        local o = fn(unpack(args))
        for _, view in ipairs(viewsOf(__class(o) or '')) do
            if fills[view] then fills[view](o) end
        end
        return {o}
    end, desc, nil, shared)
end
-- The arguments a constructor is tried with (the first it takes makes the root).
local ctorArgs = {{}, {'walk'}, {0}, {'walk', false}, {'walk', 0}, {0, 0}, {'walk', 0, 'walk'}, {'walk', 'walk', 0, 0}, {0, 0, 0, 0}}
-- The arguments of constructors that take none of those.
local constructions = {
    ['brio.gui.CEditWidget'] = function()
        local image = brio.graphics.CImage('walk')
        return {image, image, 'walk', nil, brio.gui.FloatInsets(0, 0, 0, 0), 'walk', 0, 0}
    end,
}
for name, list in pairs(R.classes) do
    local ctor = list.ctor and classTable(name)
    if ctor then
        for _, args in ipairs(constructions[name] and {constructions[name]()} or ctorArgs) do
            local ok, o = pcall(ctor, unpack(args))
            local refused = __reports() ~= ''
            if ok and o ~= nil and not refused then
                root(ctor, args, name .. '()')
                break
            end
        end
    end
end
-- The objects the namespaces hold (an application's, when one runs).
local function constants(t, name, depth, visited)
    if depth > 4 or visited[t] then return end
    visited[t] = true
    for k, v in pairs(t) do
        if type(k) == 'string' then
            if type(v) == 'table' then constants(v, name .. k .. '.', depth + 1, visited)
            elseif type(v) == 'userdata' and __class(v) then root(function() return v end, {}, name .. k, true)
            end
        end
    end
end
constants(_G, '', 0, {})
root(__level, {}, '__level()', true)
root(__template, {}, '__template()', true)
root(__brick, {}, '__brick()')
root(__timeLine, {}, '__timeLine()', true)
for _, e in ipairs(R.functions) do
    local fn = classTable(e.name)
    local args = fn and argsFor(e.params)
    if args then root(fn, args, e.name .. '()') end
end

local head = 1
while head <= #queue do
    local node = queue[head]
    head = head + 1
    -- The object as a const handle to it sees it.
    if node.depth + 1 < MaxDepth and not node.isConst and not node.shared then
        push(function()
            local xs = node.make()
            xs[#xs] = __const(xs[#xs])
            return xs
        end, node.desc .. '.const', node)
    end
    for _, view in ipairs(viewsOf(node.cls)) do
        for _, e in ipairs((R.classes[view] or {calls = {}}).calls) do
            local make = function()
                local xs = node.make()
                local v = step(xs[#xs], node.cls, e, view)
                xs[#xs + 1] = v
                return xs
            end
            local desc = node.desc .. '.' .. e.name
            if e.kind == 'plain' then
                -- a plain value reaches nothing
            elseif e.kind ~= 'copy' then
                local key = view .. '.' .. e.name
                -- A few paths to the result, and every chain of classes with a way to end an object.
                local list = candidates[key] or {chains = {}, plain = 0, held = 0}
                candidates[key] = list
                local kind = node.held and 'held' or 'plain'
                if not list.chains[node.chain] and (node.ended or list[kind] < PathsPerResult) then
                    list.chains[node.chain] = true
                    if not node.ended then list[kind] = list[kind] + 1 end
                    list[#list + 1] = {make = make, desc = desc}
                end
            end
            if e.kind ~= 'plain' and node.depth + 1 < MaxDepth then
                push(make, desc, node)
            end
        end
    end
end

-- Uses a result: its properties, its const calls without arguments, a step of a position. Every
-- report must say the object is gone.
local function use(r, desc)
    local cls = __class(r)
    if not cls then return end
    local function try(what, fn)
        local ok, err = pcall(fn)
        local reports = __reports()
        if not ok then reports = reports .. tostring(err) end
        if reports == '' or reports:find('the object is gone', 1, true) then return end
        if reports:find('C++ exception in', 1, true) then return end  -- refused by the native code
        if reports:find('unknown symbol', 1, true) then
            local _, _, _, alive = __class(r)
            if alive then return end  -- a name of a class the object converts to, not its own
        end
        fault(desc .. ': ' .. what .. ' answered ' .. reports)
    end
    try('tostring', function() return tostring(r) end)
    for _, e in ipairs(R.classes[cls].dependent and R.classes[cls].calls or {}) do
        if e.params == 'operator' then
            try(e.name .. ' 1', function() return tostring(e.name == '__add' and r + 1 or r - 1) end)
        end
    end
    for _, view in ipairs(viewsOf(cls)) do
        for _, e in ipairs((R.classes[view] or {calls = {}}).calls) do
            if e.params == 'member' then try(e.name, function() return r[e.name] end)
            elseif e.params == '' and e.const then try(e.name .. '()', function() return r[e.name]() end)
            end
        end
    end
end

for key, list in pairs(candidates) do
    for _, c in ipairs(__walkedBefore[key] and {} or list) do
        local ok, xs = pcall(c.make)
        __reports()
        if ok and type(xs) == 'table' and xs[#xs] ~= nil then
            local entry = walked[key] or {ends = 0, reached = c.desc}
            walked[key] = entry
            local n = #xs - 1
            -- The ways: the script drops its root, and a full collection follows ...
            local probes = {}
            local _, rootOwned = __class(xs[1])
            if rootOwned then probes[#probes + 1] = {at = 0, name = 'drop'} end
            -- ... or a call ends an object of the chain, the result itself by its removal from the
            -- object that handed it out.
            for i = 1, n + 1 do
                local cls, _, isConst = __class(xs[i])
                if cls then
                    for name, fn in pairs(waysFor(cls, isConst or i > n, xs[i - 1] and __class(xs[i - 1]))) do
                        probes[#probes + 1] = {at = i, name = name, fn = fn}
                    end
                end
            end
            xs = nil
            for _, p in ipairs(probes) do
                __probing(c.desc .. ' after ' .. p.name)
                local ok2, ys = pcall(c.make)
                __reports()
                if ok2 and type(ys) == 'table' and ys[#ys] ~= nil then
                    local r = ys[#ys]
                    local applies = true
                    if p.fn then
                        local okWay, err = pcall(p.fn, ys[p.at], ys[p.at - 1])
                        local refusal = __reports()
                        applies = okWay and refusal == ''  -- refused: this object cannot end so
                        if __walkDebug and print and not applies then print('refused', tostring(err), refusal) end
                    end
                    ys = nil
                    if not p.fn then collectgarbage('collect') end
                    use(r, c.desc .. ' after ' .. p.name)
                    r = nil
                    if applies then entry.ends = entry.ends + 1 end
                    if __walkDebug and print then print('probe', key, p.name, applies, c.desc) end
                end
            end
        end
    end
end
return walked, faults
)lua";

/// What the walk found in one state.
struct Walked {
    std::map<std::string, std::string> reached;  ///< result key -> a path that reaches it
    std::set<std::string> ended;                 ///< results whose owner the walk ended at least once
    std::vector<std::string> faults;
};

/// Walks the state; the results walked in an earlier state (their classes are the same) are left out.
Walked Walk(brio::lua::CLua& lua, const std::set<std::string>& walkedBefore) {
    ExportRegistry(lua);
    lua_State* L = lua.GetLuaState();
    lua_register(L, "__reports", &TakeReports);
    lua_register(L, "__class", &ClassOf);
    lua_register(L, "__probing", &SetProbe);
    lua_register(L, "__restock", &RunningApplication::LuaRestock);
    lua_register(L, "__played", &AddPlayed);
    lua_register(L, "__brick", &HandBrick);
    lua_register(L, "__timeLine", &RunningTimeLine::LuaTimeLine);
    lua_register(L, "__dropTimeLine", &RunningTimeLine::LuaDrop);
    lua_register(L, "__level", &RunningLevel::LuaLevel);
    lua_register(L, "__endLevel", &RunningLevel::LuaEnd);
    lua_register(L, "__clearLevel", &RunningLevel::LuaClear);
    lua_register(L, "__updateLevel", &RunningLevel::LuaUpdate);
    lua_register(L, "__template", &RunningTemplates::LuaTemplate);
    lua_register(L, "__clearTemplates", &RunningTemplates::LuaClear);
    // With WALK_DEBUG set the walk prints every use, the way that ended its owner and its path.
    lua_pushboolean(L, std::getenv("WALK_DEBUG") != nullptr);
    lua_setglobal(L, "__walkDebug");
    lua_newtable(L);
    for (const std::string& key : walkedBefore) {
        lua_pushboolean(L, true);
        lua_setfield(L, -2, key.c_str());
    }
    lua_setglobal(L, "__walkedBefore");
    Walked walked;
    if (luaL_loadstring(L, WalkScript) != 0 || lua_pcall(L, 0, 2, 0) != 0) {
        walked.faults.push_back(std::string("the walk failed: ") + lua_tostring(L, -1));
        lua_pop(L, 1);
        return walked;
    }
    lua_pushnil(L);
    while (lua_next(L, -3)) {
        const std::string key = lua_tostring(L, -2);
        lua_getfield(L, -1, "reached");
        walked.reached[key] = lua_tostring(L, -1);
        lua_getfield(L, -2, "ends");
        if (lua_tonumber(L, -1) > 0) walked.ended.insert(key);
        lua_pop(L, 3);
    }
    for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
        lua_rawgeti(L, -1, i);
        walked.faults.push_back(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return walked;
}

/// "Class.name" of every registered call whose result refers into an object, with its kind.
std::map<std::string, std::string> ReferringResults(const corvid::CHost& host) {
    std::map<std::string, std::string> found;
    const auto consider = [&](const std::string& name, const ci::ResultShape& shape) {
        ci::GenericClass* cls = nullptr;
        const std::string kind = KindOf(host, shape, cls);
        if (!kind.empty() && kind != "copy" && !cls->IsTracked()) found[name] = kind;
    };
    for (const auto& [type, cls] : host.GetClasses()) {
        const std::string owner = cls->GetQualifiedName().c_str();
        for (const auto& [name, overloads] : cls->GetMethods())
            for (const ci::GenericMethod* method : overloads)
                consider(owner + "." + name.c_str(), method->GetResult());
        for (const auto& [op, overloads] : cls->GetOperators())
            for (const ci::GenericMethod* method : overloads)
                consider(owner + "." + method->GetName().c_str(), method->GetResult());
        for (const auto& [name, member] : cls->GetMembers())
            consider(owner + "." + name.c_str(), member->GetResult());
    }
    return found;
}

/// Results the walk does not reach or end yet: each must leave this list once it does (the walk
/// grows by roots, fills and ways above).
const std::set<std::string> g_NotYetWalked = {
    // The application's objects and what it lends: the states keep g_Application as a bare pointer (the
    // application is not tracked), so an application that ends under them cannot be walked yet.
    "brio.core.CApplication.GetAppDataFolder",
    "brio.core.CApplication.GetAudioManager",
    "brio.core.CApplication.GetLog",
    "brio.core.CApplication.GetRenderer",
    "brio.core.CApplication.GetResourceManager",
    "brio.core.CApplication.GetTimeManager",
    "brio.graphics.CRenderer.GetColor",
    "brio.graphics.CRenderer.GetMatrix",
    "brio.graphics.CRenderer.GetScale",
};

TEST(ResultHandlesTest, EveryResultThatRefersIntoAnObjectIsGoneWithItsOwner) {
    brio::lua::CLua::SetMessageBoxFunction(nullptr);
    brio::lua::CLua::SetReportSink([](const std::string& text) { g_Reports += text; });
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(&NameProbe);
#endif
    const RunningApplication app;
    ASSERT_TRUE(app.IsRunning());
    const RunningLevel level;
    const RunningTemplates templates;
    const RunningTimeLine timeLine;
    std::map<std::string, std::string> registered;
    std::map<std::string, std::string> reached;
    std::set<std::string> ended;
    for (const auto& state : MakeStates()) {
        registered.merge(ReferringResults(*state));
        Walked walked = Walk(*state, ended);
        for (const std::string& fault : walked.faults) ADD_FAILURE() << fault;
        reached.merge(walked.reached);
        ended.insert(walked.ended.begin(), walked.ended.end());
    }
    brio::lua::CLua::SetReportSink({});
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(nullptr);
#endif
    for (const auto& [key, kind] : registered) {
        const bool walked = reached.count(key) && ended.count(key);
        if (g_NotYetWalked.count(key))
            EXPECT_FALSE(walked) << key << " is walked now: take it off the list of those not yet walked";
        else if (!reached.count(key))
            ADD_FAILURE() << key << " (" << kind << ") is reached from no root the walk has";
        else if (!ended.count(key))
            ADD_FAILURE() << key << " (" << kind << ") has an owner no way of the walk ends (reached as "
                          << reached[key] << ")";
    }
    for (const std::string& key : g_NotYetWalked)
        EXPECT_TRUE(registered.count(key)) << key << " is no longer a registered result";
}

}  // namespace
}  // namespace tarn::test

// The Lua widget: its overload table made by ".__CreateInstance", its handlers answering by the
// bool-result rule or leaving the event to the widget's routing, and its ".Load".
#include "engine/gui/lua_widget.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/gui/checkbox_widget.h"
#include "tests/engine/gui/widget_content.h"

namespace brio::gui {
namespace {

using namespace test_content;
using B = CBaseWidget;

class LuaWidget : public WidgetContent {
protected:
    void SetUp() override {
        WidgetContent::SetUp();
        lua.Run(R"(
            made = 0
            probe = {}
            function probe.__CreateInstance() made = made + 1 return "probe_1" end
            probe_1 = {}
            function probe_1.OnMouseDown(w, p, button, keys, broadcast) return not broadcast end
            function probe_1.OnKeyDown(w, key) return key end
            function probe_1.OnChildAction(w, e, s) seen = (seen or "") .. e .. ";" end
            function probe_1.Load(w, d, t) loaded = (loaded or 0) + 1 end
            quiet = {}
            function quiet.__CreateInstance() return "quiet_1" end
            quiet_1 = {}
            failing = {}
            function failing.__CreateInstance() error("no instance") end
            tabled = {}
            function tabled.__CreateInstance() return {} end
        )");
    }
    std::string Global(const char* name) {
        lua_State* L = lua.GetLuaState();
        lua_getglobal(L, name);
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "nil";
        lua_pop(L, 1);
        return text;
    }
};

TEST_F(LuaWidget, OverloadTableComesFromCreateInstance) {
    CLuaWidget widget(L"w", 0, 0);
    EXPECT_STREQ(widget.GetOverloadTable(), "");
    widget.SetOverloadTable("probe");  // no state yet: stored, nothing called
    EXPECT_STREQ(widget.GetOverloadTable(), "probe");
    EXPECT_EQ(Global("made"), "0");
    widget.SetLua(L"none");
    EXPECT_EQ(widget.GetLua(), nullptr);
    widget.SetLua(L"widgets");
    EXPECT_EQ(widget.GetLua(), &lua);
    struct Case {
        const char* table;
        const char* stored;
        const char* report;
    };
    const Case cases[] = {
        {"probe", "probe_1", ""},
        {"missing", "", "CallLuaFunction: error - can't find function missing.__CreateInstance."},
        {"failing", "", "no instance"},
        {"tabled", "", "CallLuaFunction: return value can't be converted to desired type."},
    };
    for (const Case& c : cases) {
        reports.clear();
        widget.SetOverloadTable(c.table);
        EXPECT_STREQ(widget.GetOverloadTable(), c.stored) << c.table;
        if (*c.report)
            EXPECT_NE(reports.find(c.report), std::string::npos) << c.table << ": " << reports;
        else
            EXPECT_EQ(reports, "") << c.table;
    }
    EXPECT_EQ(Global("made"), "1");
}

TEST_F(LuaWidget, HandlersAnswerFirstAndMissingOnesLeaveTheRouting) {
    boost::intrusive_ptr<EventLog> parent(new EventLog());
    struct Case {
        const char* table;
        bool child;
        bool pressHandled;
        int childPresses;
        const char* what;
    };
    const Case cases[] = {
        {"probe", true, true, 0, "the script takes the press before the child"},
        {"quiet", true, true, 1, "no handler: the child under the point takes it"},
        {"quiet", false, false, 0, "no handler, no child"},
    };
    for (const Case& c : cases) {
        boost::intrusive_ptr<CLuaWidget> widget(new CLuaWidget(L"lw", 0, 0));
        widget->SetSize(20, 20);
        widget->SetLua(L"widgets");
        widget->SetOverloadTable(c.table);
        boost::intrusive_ptr<CCheckboxWidget> box(new CCheckboxWidget());
        box->SetSize(10, 10);
        if (c.child) widget->AddWidget(box);
        reports.clear();
        EXPECT_EQ(widget->OnMouseDown({5, 5}, B::LeftButton, 0, false), c.pressHandled) << c.what;
        widget->OnMouseUp({5, 5}, B::LeftButton, 0, false);
        EXPECT_EQ(box->IsChecked(), c.childPresses == 1) << c.what;
        EXPECT_FALSE(widget->OnMouseMove({5, 5}, 0, false)) << c.what;  // no handler anywhere
        EXPECT_EQ(reports, "") << c.what;
    }
    boost::intrusive_ptr<CLuaWidget> widget(new CLuaWidget(L"lw", 0, 0));
    widget->SetLua(L"widgets");
    widget->SetOverloadTable("probe");
    EXPECT_TRUE(widget->OnKeyDown(7, 0, 0, false));  // a number: true unless 0
    EXPECT_FALSE(widget->OnKeyDown(0, 0, 0, false));
    // Child actions go to the script when it has the handler, else on to the parent.
    parent->AddWidget(widget);
    boost::intrusive_ptr<CCheckboxWidget> box(new CCheckboxWidget());
    widget->AddWidget(box);
    box->Check(true, true);
    EXPECT_EQ(Global("seen"), "check_changed;");
    EXPECT_EQ(parent->Take(), L"");
    widget->SetOverloadTable("quiet");
    box->Check(true, true);
    EXPECT_EQ(parent->Take(), L" check_changed");  // the box has no id
}

TEST_F(LuaWidget, ADrawThatEmptiesItsParentEndsTheWidgetsAfterTheDraw) {
    // The script's DoDraw empties the parent: the drawn widget, its sibling and the child it still
    // draws after the script go only once the parent's draw is done.
    static CWidget* drawnParent = nullptr;
    lua_register(lua.GetLuaState(), "EmptyParent", [](lua_State*) {
        drawnParent->RemoveAllWidgets();
        return 0;
    });
    lua.Run(
        "emptying = {} function emptying.__CreateInstance() return 'emptying_1' end\n"
        "emptying_1 = {} function emptying_1.DoDraw(w) drawn = (drawn or 0) + 1 EmptyParent() end");
    boost::intrusive_ptr<CWidget> parent(new CWidget(L"p"));
    drawnParent = parent.get();
    boost::intrusive_ptr<CLuaWidget> widget(new CLuaWidget(L"lw", 0, 0));
    widget->SetLua(L"widgets");
    widget->SetOverloadTable("emptying");
    widget->AddWidget(new CCheckboxWidget());
    parent->AddWidget(widget);
    parent->AddWidget(new CCheckboxWidget());
    widget.reset();
    reports.clear();
    parent->Render(nullptr);
    EXPECT_TRUE(parent->GetChildren().empty());
    EXPECT_EQ(reports, "");
    EXPECT_EQ(Global("drawn"), "1");
    drawnParent = nullptr;
}

TEST_F(LuaWidget, LoadCallsTheTablesLoad) {
    LoadSettings({R"(<?xml version="1.0"?><GUI>
        <window id="w"><lua_widget id="probe" lua="widgets" lua_overload_table="probe" width="9"/>
                       <lua_widget id="quiet" lua="widgets" lua_overload_table="quiet"/>
                       <lua_widget id="plain"/></window></GUI>)"});
    const boost::intrusive_ptr<CWindow> w = LoadWindow(L"w");
    auto probe = boost::dynamic_pointer_cast<CLuaWidget>(w->GetWidget(L"probe", false));
    ASSERT_NE(probe, nullptr);
    EXPECT_STREQ(probe->GetOverloadTable(), "probe_1");
    EXPECT_EQ(probe->GetSize().x, 9.0f);
    EXPECT_EQ(Global("loaded"), "1");
    EXPECT_NE(reports.find("can't find function quiet_1.Load."), std::string::npos) << reports;
    EXPECT_EQ(reports.find("plain"), std::string::npos);
}

}  // namespace
}  // namespace brio::gui

#include "engine/gui/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/base_window.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/effect.h"
#include "engine/gui/image_box_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/widget_factory.h"
#include "support/log_service.h"

namespace brio::gui {
namespace {

using misc::Vector;

/// The log service starts before any test of the program logs (the client connects only once).
class LogEnvironment : public ::testing::Environment {
public:
    void SetUp() override { test::LogService::Instance(); }
};
::testing::Environment* const g_LogEnvironment = ::testing::AddGlobalTestEnvironment(new LogEnvironment);

class Probe : public CWidget {
public:
    Probe(const std::wstring& id, unsigned int layer = LayerTop, int mask = 0,
          std::vector<std::wstring>* log = nullptr)
        : CWidget(id, layer, mask), m_Log(log) {}
    bool OnMouseDown(const Vector<int>& p, MouseButtons, int, bool broadcast) override {
        if (m_Log)
            m_Log->push_back(GetId() + (broadcast ? L" b " : L" ") + std::to_wstring(p.x) + L"," +
                             std::to_wstring(p.y));
        return true;
    }
    void OnHiddenChanged(bool hidden) override { hiddenChanges.push_back(hidden); }
    void SetFocused(bool focused) override {
        CWidget::SetFocused(focused);
        focusChanges.push_back(focused);
    }
    std::vector<bool> hiddenChanges;
    std::vector<bool> focusChanges;

private:
    std::vector<std::wstring>* m_Log;
};

std::vector<std::wstring> Ids(const CBaseWidget& w) {
    std::vector<std::wstring> ids;
    for (const auto& child : w.GetChildren()) ids.push_back(child->GetId());
    return ids;
}

TEST(Widget, ChildrenKeepDescendingLayerOrder) {
    CBaseWindow root(L"root");
    root.AddWidget(new Probe(L"a"));  // layer 0 -> 1
    root.AddWidget(new Probe(L"top", LayerAlwaysOnTop));
    root.AddWidget(new Probe(L"five", 5));
    root.AddWidget(new Probe(L"b"));  // takes 5, the first not always-on-top
    root.AddWidget(new Probe(L"three", 3));
    EXPECT_EQ(Ids(root), (std::vector<std::wstring>{L"top", L"b", L"five", L"three", L"a"}));
    boost::intrusive_ptr<CWidget> a = root.GetWidget(L"a", false);
    a->SetLayer(10);
    EXPECT_EQ(Ids(root), (std::vector<std::wstring>{L"top", L"a", L"b", L"five", L"three"}));
    root.AddWidget(a);  // already a child: nothing
    EXPECT_EQ(root.GetChildren().size(), 5u);
    EXPECT_EQ(a->GetParent(), &root);
}

TEST(Widget, DeadChildrenLeaveAtTheUpdateAndLookupsGoDeep) {
    CBaseWindow root(L"root");
    boost::intrusive_ptr<Probe> outer(new Probe(L"outer"));
    outer->AddWidget(new Probe(L"inner"));
    root.AddWidget(outer);
    EXPECT_EQ(root.GetWidget(L"inner", false), nullptr);
    EXPECT_NE(root.GetWidget(L"inner", true), nullptr);
    Probe stranger(L"x");
    EXPECT_FALSE(root.RemoveWidget(&stranger));
    EXPECT_TRUE(root.RemoveWidget(outer.get()));
    EXPECT_EQ(root.GetChildren().size(), 1u);  // until the update
    root.UpdateTree();
    EXPECT_TRUE(root.GetChildren().empty());
    EXPECT_EQ(outer->GetParent(), nullptr);
}

TEST(Widget, FlagsHooksAndAdaptPos) {
    Probe w(L"w");
    w.AddFlags(FlagHidden | FlagClipDraw);
    w.AddFlags(FlagHidden);
    w.RemFlags(FlagHidden);
    EXPECT_EQ(w.hiddenChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(w.GetFlags(), FlagClipDraw);

    w.SetOffset(10.9f, 20.0f);
    EXPECT_EQ(w.AdaptPos({15, 25}), Vector<int>(5, 5));
    w.SetRotation(misc::MatrixRotation(static_cast<float>(M_PI / 2)));  // (x, y) -> (-y, x)
    const Vector<int> local = w.AdaptPos({10, 30});                     // (0, 10) before the rotation
    EXPECT_EQ(local, Vector<int>(10, 0));
}

TEST(Widget, InputGoesToTheChildUnderThePointOrByBroadcastMask) {
    std::vector<std::wstring> log;
    CBaseWindow root(L"root");
    boost::intrusive_ptr<Probe> left(new Probe(L"left", 2, 0, &log));
    boost::intrusive_ptr<Probe> right(new Probe(L"right", 1, BroadcastOnMouseDown, &log));
    left->SetSize(50, 50);
    right->SetOffset(50, 0);
    right->SetSize(50, 50);
    root.AddWidget(left);
    root.AddWidget(right);
    EXPECT_TRUE(root.OnMouseDown({60, 10}, CBaseWidget::LeftButton, 0, false));
    EXPECT_TRUE(root.OnMouseDown({5, 5}, CBaseWidget::LeftButton, 0, true));
    EXPECT_FALSE(root.OnMouseDown({500, 5}, CBaseWidget::LeftButton, 0, false));
    right->AddFlags(FlagDisabled);
    EXPECT_FALSE(root.OnMouseDown({60, 10}, CBaseWidget::LeftButton, 0, false));
    EXPECT_EQ(log, (std::vector<std::wstring>{L"right 10,10", L"right b -45,5"}));
}

/// Records where its own origin lands on the virtual screen each time it draws.
class OriginProbe : public CWidget {
public:
    using CWidget::CWidget;
    void DoDraw(graphics::CRenderer* renderer) override {
        origins.push_back(Vector<float>(0, 0).Transform(renderer->GetMatrix()));
        CWidget::DoDraw(renderer);
    }
    std::vector<Vector<float>> origins;
};

struct NoHost : graphics::IRendererHost {
    platform::WindowHandle* GetWindowHandle() override { return nullptr; }
    bool IsShutDown() const override { return false; }
};

TEST(Widget, RenderPlacesTheSubtreeAndRestoresTheState) {
    NoHost host;
    graphics::CRenderer renderer(&host, nullptr);
    boost::intrusive_ptr<OriginProbe> parent(new OriginProbe(L"parent"));
    boost::intrusive_ptr<OriginProbe> child(new OriginProbe(L"child"));
    parent->SetOffset(30, 40);
    child->SetOffset(5, 6);
    parent->AddWidget(child);

    parent->Render(&renderer);
    ASSERT_EQ(parent->origins.size(), 1u);
    ASSERT_EQ(child->origins.size(), 1u);
    EXPECT_FLOAT_EQ(parent->origins[0].x, 30.0f);
    EXPECT_FLOAT_EQ(parent->origins[0].y, 40.0f);
    EXPECT_FLOAT_EQ(child->origins[0].x, 35.0f);
    EXPECT_FLOAT_EQ(child->origins[0].y, 46.0f);
    EXPECT_TRUE(renderer.GetMatrix() == misc::MatrixIdentity());

    // A half turn of the parent turns the child's offset about the parent's origin.
    parent->SetRotation(misc::MatrixRotation(3.14159265f));
    parent->AddFlags(FlagClipDraw);
    parent->Render(&renderer);
    ASSERT_EQ(child->origins.size(), 2u);
    EXPECT_NEAR(child->origins[1].x, 25.0f, 1e-4f);
    EXPECT_NEAR(child->origins[1].y, 34.0f, 1e-4f);
    EXPECT_TRUE(renderer.GetMatrix() == misc::MatrixIdentity());

    // Offsets are drawn at whole pixels unless FlagDrawFloatRect.
    child->SetOffset(30.6f, 40.4f);
    child->Render(&renderer);
    child->AddFlags(FlagDrawFloatRect);
    child->Render(&renderer);
    ASSERT_EQ(child->origins.size(), 4u);
    EXPECT_EQ(child->origins[2], Vector<float>(31, 40));
    EXPECT_NEAR(child->origins[3].x, 30.6f, 1e-4f);
    EXPECT_NEAR(child->origins[3].y, 40.4f, 1e-4f);
}

TEST(Window, FocusAndChildWindows) {
    boost::intrusive_ptr<CBaseWindow> window(new CBaseWindow(L"w"));
    boost::intrusive_ptr<Probe> a(new Probe(L"a"));
    boost::intrusive_ptr<Probe> b(new Probe(L"b"));
    window->AddWidget(a);
    window->AddWidget(b);
    a->SetChildFocused(a.get());  // climbs to the window
    b->AddFlags(FlagHidden);
    window->SetChildFocused(b.get());
    EXPECT_EQ(a->focusChanges, (std::vector<bool>{true, false}));
    EXPECT_TRUE(b->focusChanges.empty());  // hidden: not told, but stored
    EXPECT_EQ(window->GetFocusedWidget(), b.get());

    boost::intrusive_ptr<CBaseWindow> child(new CBaseWindow(L"c"));
    child->SetOffset(5, 6);
    window->SetOffset(1, 1);
    window->AddChildWindow(child);
    EXPECT_EQ(child->GetParentWindow(), window.get());
    EXPECT_EQ(child->GetAbsPos(true), Vector<float>(6, 7));
    EXPECT_EQ(child->GetAbsPos(false), Vector<float>(0, 0));
    window->RemoveChildWindow();
    EXPECT_EQ(window->GetChildWindow(), nullptr);
    EXPECT_EQ(child->GetParentWindow(), nullptr);
}

TEST(Window, AWindowThatLeavesItsParentByAnyWayIsClosedAndNotRunAgain) {
    using WindowPtr = CBaseWindow::WindowPtr;
    struct Case {
        const char* how;
        std::function<void(WindowPtr& parent, CBaseWindow& child)> leave;
    };
    const Case cases[] = {
        {"closed", [](WindowPtr& parent, CBaseWindow&) { parent->RemoveChildWindow(); }},
        {"dead",
         [](WindowPtr& parent, CBaseWindow& child) {
             child.AddFlags(FlagDead);
             parent->UpdateTree();
         }},
        {"replaced",
         [](WindowPtr& parent, CBaseWindow&) { parent->AddChildWindow(WindowPtr(new CBaseWindow)); }},
        {"parent destroyed", [](WindowPtr& parent, CBaseWindow&) { parent.reset(); }},
    };
    for (const Case& c : cases) {
        WindowPtr parent(new CBaseWindow(L"parent"));
        const WindowPtr child(new CBaseWindow(L"child"));
        parent->AddChildWindow(child);
        EXPECT_FALSE(child->IsClosed()) << c.how;
        c.leave(parent, *child);
        EXPECT_TRUE(child->IsClosed()) << c.how;
        EXPECT_EQ(child->GetParentWindow(), nullptr) << c.how;
        const WindowPtr other(new CBaseWindow(L"other"));
        EXPECT_EQ(other->DoModal(child), 0) << c.how;
        EXPECT_EQ(other->GetChildWindow(), nullptr) << c.how << ": refused before it opens";
    }
}

TEST(Widget, TheLoopCheckFollowsWhatAWidgetDrawsBesidesItsChildren) {
    // outer holds the box, the box draws shown: shown may not take outer.
    const boost::intrusive_ptr<CWidget> outer(new CWidget(L"outer"));
    const boost::intrusive_ptr<CImageBoxWidget> box(new CImageBoxWidget());
    outer->AddWidget(box);
    const boost::intrusive_ptr<CWidget> shown(new CWidget(L"shown"));
    box->SetContent(shown.get());
    EXPECT_FALSE(shown->CanTakeChild(outer.get()));
    shown->AddWidget(outer);
    EXPECT_TRUE(shown->GetChildren().empty());
    outer->Render(nullptr);  // ends
    box->SetContent(nullptr);
    EXPECT_TRUE(shown->CanTakeChild(outer.get()));
}

/// Records its own steps into a shared log.
class Recorder : public CWidget {
public:
    Recorder(const std::wstring& id, std::vector<std::wstring>& log) : CWidget(id), m_Log(log) {}
    void DoUpdate() override { m_Log.push_back(GetId() + L" update"); }
    bool OnMouseMove(const Vector<int>& p, int, bool broadcast) override {
        return Note(L"move", p, broadcast);
    }
    bool OnMouseDown(const Vector<int>& p, MouseButtons, int, bool broadcast) override {
        return Note(L"down", p, broadcast);
    }
    bool OnMouseUp(const Vector<int>& p, MouseButtons, int, bool broadcast) override {
        return Note(L"up", p, broadcast);
    }

private:
    bool Note(const wchar_t* what, const Vector<int>& p, bool broadcast) {
        if (broadcast) return false;
        m_Log.push_back(GetId() + L" " + what + L" " + std::to_wstring(p.x) + L"," + std::to_wstring(p.y));
        return true;
    }
    std::vector<std::wstring>& m_Log;
};

class RecordingEffect : public CEffect {
public:
    RecordingEffect(const std::wstring& name, std::vector<std::wstring>& log) : m_Name(name), m_Log(log) {}
    void InitWidget(CBaseWidget& w) override { m_Log.push_back(m_Name + L" init " + w.GetId()); }
    void UpdateWidget(CBaseWidget& w) override {
        m_Log.push_back(m_Name + L" update, children " + std::to_wstring(w.GetChildren().size()));
    }

private:
    std::wstring m_Name;
    std::vector<std::wstring>& m_Log;
};

TEST(Widget, UpdateTreeDropsTheDeadThenRunsEffectsChildrenAndItself) {
    std::vector<std::wstring> log;
    boost::intrusive_ptr<Recorder> root(new Recorder(L"root", log));
    boost::intrusive_ptr<Recorder> dead(new Recorder(L"dead", log));
    root->AddWidget(new Recorder(L"child", log));
    root->AddWidget(dead);
    boost::intrusive_ptr<CEffect> gone(new RecordingEffect(L"gone", log));
    root->AddEffect(gone);
    root->AddEffect(new RecordingEffect(L"kept", log));
    root->AddEffect(nullptr);
    root->RemoveWidget(dead);
    gone->SetDead(true);
    root->UpdateTree();
    root->AddFlags(FlagDisabled);  // its own update stops, its children's goes on
    root->UpdateTree();
    EXPECT_EQ(log, (std::vector<std::wstring>{L"gone init root", L"kept init root",
                                              L"kept update, children 1", L"child update", L"root update",
                                              L"kept update, children 1", L"child update"}));
    EXPECT_EQ(root->GetEffects().size(), 1u);
    root->RemoveAllEffects();
    EXPECT_TRUE(root->GetEffects().empty());
}

TEST(Widget, PolyAndAdaptPosThroughOffsetAndRotation) {
    const misc::Matrix<float> quarter(0, 1, 0, -1, 0, 0, 0, 0, 1);  // (x, y) -> (-y, x)
    struct Case {
        Vector<float> offset;
        bool turned;
        Vector<float> corners[4];
        Vector<int> point;
        Vector<int> local;
    };
    const Case cases[] = {
        {{3.9f, 4.1f}, false, {{3.9f, 4.1f}, {13.9f, 4.1f}, {13.9f, 24.1f}, {3.9f, 24.1f}}, {10, 10}, {7, 6}},
        {{100, 50}, true, {{100, 50}, {100, 60}, {80, 60}, {80, 50}}, {95, 55}, {5, 5}},
        {{100.7f, 50.2f},
         true,
         {{100.7f, 50.2f}, {100.7f, 60.2f}, {80.7f, 60.2f}, {80.7f, 50.2f}},
         {90, 52},
         {2, 10}},
    };
    for (const Case& c : cases) {
        Probe w(L"w");
        w.SetSize(10, 20);
        w.SetOffset(c.offset.x, c.offset.y);
        if (c.turned) w.SetRotation(quarter);
        const misc::Poly<4> poly = w.GetPoly();
        for (unsigned int i = 0; i < 4; ++i) {
            EXPECT_NEAR(poly.Point(i).x, c.corners[i].x, 1e-4f) << i;
            EXPECT_NEAR(poly.Point(i).y, c.corners[i].y, 1e-4f) << i;
        }
        EXPECT_EQ(w.AdaptPos(c.point), c.local) << c.offset.x;
    }
}

TEST(Widget, AdaptPosOfAWidgetPastTheIntRangeClampsToTheRange) {
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();
    Probe w(L"w");
    w.SetOffset(-3e9f, 3e9f);
    EXPECT_EQ(w.AdaptPos({0, 0}), Vector<int>(max, min));
    EXPECT_EQ(w.AdaptPos({max, min}), Vector<int>(max, min));
    w.SetOffset(3e9f, -3e9f);
    EXPECT_EQ(w.AdaptPos({min, max}), Vector<int>(min, max));
    w.SetOffset(0, 0);
    w.SetRotation(misc::Matrix<float>(0, 1, 0, -1, 0, 0, 0, 0, 1));
    EXPECT_EQ(w.AdaptPos({min, max}), Vector<int>(max, max));
}

TEST(Widget, GetWidgetsWalksTheChildrenAndStartsOverAfterTheEnd) {
    CBaseWindow root(L"root");
    EXPECT_TRUE(root.GetWidgets().IsEnd());
    EXPECT_TRUE(static_cast<const CBaseWindow&>(root).GetWidgets().IsEnd());
    EXPECT_EQ(root.GetWidgets().Get(), nullptr);  // an empty element, not the list's end
    root.AddWidget(new Probe(L"a", 3));
    root.AddWidget(new Probe(L"b", 2));
    root.AddWidget(new Probe(L"c", 1));
    std::vector<std::wstring> ids;
    CBaseWidget::WidgetIteratorT it = root.GetWidgets();
    for (; !it.IsEnd(); it.Next()) ids.push_back(it.Get()->GetId());
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(it.Get(), nullptr);
    it.Next();  // from the end to the first child again
    ASSERT_FALSE(it.IsEnd());
    EXPECT_EQ(it.Get()->GetId(), L"a");
    CBaseWidget::ConstWidgetIteratorT constant = static_cast<const CBaseWindow&>(root).GetWidgets();
    constant.Next();
    EXPECT_EQ(constant.Get()->GetId(), L"b");
    misc::CGenericIterator<std::list<int>> none;
    EXPECT_TRUE(none.IsEnd());
    none.Next();
    EXPECT_EQ(none.Get(), 0);
}

TEST(Widget, AnchorsFollowTheParentsNewSize) {
    struct Case {
        int anchors;
        Vector<float> offset;
        Vector<float> size;
    };
    const Case cases[] = {
        {AnchorLeft | AnchorTop, {10, 10}, {20, 20}},
        {AnchorLeft | AnchorRight | AnchorTop, {10, 10}, {70, 20}},
        {AnchorRight | AnchorTop, {60, 10}, {20, 20}},
        {AnchorLeft | AnchorTop | AnchorBottom, {10, 10}, {20, 40}},
        {AnchorRight | AnchorBottom, {60, 30}, {20, 20}},
        {AnchorLeft | AnchorRight | AnchorTop | AnchorBottom, {10, 10}, {70, 40}},
        {0, {10, 10}, {20, 20}},
    };
    for (const Case& c : cases) {
        CBaseWindow parent(L"p");
        parent.SetSize(100, 100);
        boost::intrusive_ptr<Probe> child(new Probe(L"c"));
        child->SetOffset(10, 10);
        child->SetSize(20, 20);
        child->SetAnchors(c.anchors);
        parent.AddWidget(child);
        parent.SetSize(150, 120);
        EXPECT_EQ(child->GetOffset(), c.offset) << c.anchors;
        EXPECT_EQ(child->GetSize(), c.size) << c.anchors;
        parent.RemoveAllWidgets();
    }
}

TEST(Widget, APressedChildKeepsTheMovesAndTheReleaseUntilTheRelease) {
    std::vector<std::wstring> log;
    CBaseWindow window(L"w");
    boost::intrusive_ptr<Recorder> left(new Recorder(L"left", log));
    boost::intrusive_ptr<Recorder> right(new Recorder(L"right", log));
    left->SetSize(50, 50);
    right->SetOffset(50, 0);
    right->SetSize(50, 50);
    window.AddWidget(left);
    window.AddWidget(right);
    using B = CBaseWidget;
    window.OnMouseDown({10, 10}, B::LeftButton, 0, false);
    window.OnMouseMove({80, 10}, 0, false);                  // over the right child: still the left one's
    window.OnMouseDown({80, 10}, B::RightButton, 0, false);  // other buttons go by the pointer
    window.OnMouseUp({80, 10}, B::LeftButton, 0, false);
    window.OnMouseMove({80, 10}, 0, false);  // released: by the pointer again
    EXPECT_EQ(log, (std::vector<std::wstring>{L"left down 10,10", L"left move 80,10", L"right down 30,10",
                                              L"left up 80,10", L"right move 30,10"}));
    // A captured child that becomes hidden loses the capture.
    log.clear();
    window.OnMouseDown({10, 10}, B::LeftButton, 0, false);
    left->AddFlags(FlagHidden);
    window.OnMouseMove({80, 10}, 0, false);
    EXPECT_EQ(log, (std::vector<std::wstring>{L"left down 10,10", L"right move 30,10"}));
}

std::unique_ptr<core::CSettings> Parse(const std::string& xml) {
    auto tree = std::make_unique<core::CSettings>();
    const std::string text = "<?xml version=\"1.0\"?>" + xml;
    EXPECT_TRUE(tree->ParseXml(text.data(), text.size()));
    return tree;
}

TEST(Widget, LayoutBoxStacksTheDescribedChildrenInDocumentOrder) {
    RegisterWidgetTypes();
    auto tree = Parse(R"(<widget id="box" x="5" y="6" width="100" height="10">
        <insets left="2" top="3" right="4" bottom="5"/>
        <layout direction="vertical" gap="5" stretch="true" fit="true"/>
        <image_widget id="a" width="10" height="10"/>
        <image_widget id="hidden" width="10" height="99"/>
        <image_widget id="b" width="30" height="20" anchors="15"/>
        <image_widget id="c" width="10" height="30" layer="7"/>
      </widget>)");
    CWidget box;
    box.Load(tree->GetFirstChild(), core::CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(box.GetId(), L"box");
    EXPECT_EQ(box.GetOffset(), Vector<float>(5, 6));
    EXPECT_EQ(box.GetInsets(), (Insets<float>(2, 3, 4, 5)));
    box.GetWidget(L"hidden", false)->AddFlags(FlagHidden);
    box.UpdateLayout();
    struct Case {
        const wchar_t* id;
        Vector<float> offset;
        Vector<float> size;
    };
    const Case cases[] = {{L"a", {2, 3}, {94, 10}}, {L"b", {2, 18}, {94, 20}}, {L"c", {2, 43}, {94, 30}}};
    for (const Case& c : cases) {
        const boost::intrusive_ptr<CWidget> w = box.GetWidget(c.id, false);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->GetOffset(), c.offset) << c.id;
        EXPECT_EQ(w->GetSize(), c.size) << c.id;
    }
    EXPECT_EQ(box.GetSize(), Vector<float>(100, 78));  // fit: 3 + 10 + 5 + 20 + 5 + 30 + 5
    EXPECT_EQ(box.GetWidget(L"c", false)->GetLayer(), 7u);

    // Moved by hand, the children go back to the computed places; without a box nothing moves.
    box.GetWidget(L"a", false)->SetOffset(50, 50);
    box.UpdateLayoutOffsets();
    EXPECT_EQ(box.GetWidget(L"a", false)->GetOffset(), Vector<float>(2, 3));
    box.RemoveAllWidgets();
    EXPECT_EQ(box.GetLayoutBox(), nullptr);
    box.UpdateLayout();

    // Left to right, neither stretched nor fitted.
    auto row = Parse(R"(<widget width="100" height="50"><insets left="2" top="3"/>
        <layout direction="horizontal" gap="5"/>
        <image_widget id="a" width="10" height="10"/><image_widget id="b" width="30" height="20"/>
      </widget>)");
    CWidget strip;
    strip.Load(row->GetFirstChild(), core::CSettingsGroup::GetEmptyGroup());
    strip.UpdateLayout();
    EXPECT_EQ(strip.GetWidget(L"a", false)->GetOffset(), Vector<float>(2, 3));
    EXPECT_EQ(strip.GetWidget(L"b", false)->GetOffset(), Vector<float>(17, 3));
    EXPECT_EQ(strip.GetWidget(L"b", false)->GetSize(), Vector<float>(30, 20));
    EXPECT_EQ(strip.GetSize(), Vector<float>(100, 50));
    EXPECT_EQ(strip.GetLayoutBox()->GetContentSize(), Vector<float>(47, 23));
}

TEST(Widget, FactoryMakesTheBuiltInTypes) {
    RegisterWidgetTypes();
    RegisterWidgetTypes();  // registered types stay as they are
    const std::unique_ptr<CWidget> label(GetWidgetFactory().CreateObject(L"label_widget"));
    const std::unique_ptr<CWidget> image(GetWidgetFactory().CreateObject(L"image_widget"));
    const std::unique_ptr<CWidget> button(GetWidgetFactory().CreateObject(L"button_widget"));
    EXPECT_NE(dynamic_cast<CLabelWidget*>(label.get()), nullptr);
    EXPECT_NE(dynamic_cast<CImageWidget*>(image.get()), nullptr);
    EXPECT_NE(dynamic_cast<CButtonWidget*>(button.get()), nullptr);
    EXPECT_EQ(button->GetBroadcastMask(), BroadcastOnMouseMove | BroadcastOnMouseUp);
}

TEST(Widget, BadDescriptionsAreLoggedAndSkipped) {
    auto& log = test::LogService::Instance();
    log.Clear();
    RegisterWidgetTypes();
    auto tree = Parse(R"(<widget id="w" x="twelve" y="4" color="#255 1 2 3">
        <no_such_widget id="ghost"/>
        <image_widget id="pic" width="7" height="8" layer="top"/>
        <cell text="not a widget"/>
      </widget>)");
    CWidget w;
    w.SetOffset(1, 1);
    w.Load(tree->GetFirstChild(), core::CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(w.GetOffset(), Vector<float>(1, 4));  // the bad x keeps its value
    EXPECT_EQ(w.GetColor(), graphics::Color(1, 2, 3, 255));
    ASSERT_EQ(w.GetChildren().size(), 1u);
    EXPECT_EQ(w.GetChildren().front()->GetSize(), Vector<float>(7, 8));
    EXPECT_TRUE(log.HasRecord(L"gui", core::Warning, L"<widget> id=\"w\": \"x\" is \"twelve\""));
    EXPECT_TRUE(log.HasRecord(L"gui", core::Warning, L"<no_such_widget> id=\"ghost\": unknown widget type"));
    EXPECT_TRUE(log.HasRecord(L"gui", core::Warning, L"<image_widget> id=\"pic\": \"layer\""));
    EXPECT_EQ(log.FindRecords(L"gui", L"cell").size(), 0u);
}

}  // namespace
}  // namespace brio::gui

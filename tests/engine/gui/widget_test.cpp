#include "engine/gui/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/renderer.h"
#include "engine/gui/base_window.h"

namespace brio::gui {
namespace {

using misc::Vector;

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

}  // namespace
}  // namespace brio::gui

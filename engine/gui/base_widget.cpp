#include "engine/gui/base_widget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/effect.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/image_box_widget.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_factory.h"

namespace brio::gui {

namespace {

/// The settings value "debug_render" of the group "settings", read once per run (false while there
/// is no application or the loader runs).
bool IsDebugRender() {
    static int state = -1;
    if (state < 0) {
        const core::CApplication* app = core::GetApplication();
        if (!app) return false;
        if (app->IsLoading()) return false;  // read once the loader has ended
        state = app->GetSettings().GetChild(L"settings").GetValue(L"debug_render") == L"true" ? 1 : 0;
    }
    return state == 1;
}

const graphics::Color DebugOutlineColor{255, 0, 255, 255};

/// Element names of widget types end so; other child elements belong to the widget that reads them.
constexpr std::wstring_view WidgetTypeSuffix = L"_widget";

bool NamesWidgetType(const std::wstring& name) {
    return name.size() >= WidgetTypeSuffix.size() &&
           name.compare(name.size() - WidgetTypeSuffix.size(), WidgetTypeSuffix.size(), WidgetTypeSuffix) ==
               0;
}

}  // namespace

CBaseWidget::CBaseWidget(const std::wstring& id) : m_Id(id) {}

CBaseWidget::~CBaseWidget() {
    RemoveAllWidgets();
    CImageBoxWidget::ForgetContent(this);
}

void CBaseWidget::SetOffset(float x, float y) {
    m_Offset = {x, y};
}

void CBaseWidget::SetSize(float width, float height) {
    const misc::Vector<float> old = m_Size;
    m_Size = {width, height};
    if (m_Layout) {
        m_Layout->Compute(*this);
        m_Layout->Place();
    }
    if (old != m_Size) {
        // The layout box places its children; the others follow their anchors.
        const WidgetList children = m_Children;
        for (const WidgetPtr& child : children)
            if (!m_Layout || !m_Layout->Holds(child.get())) child->OnParentResized(old);
    }
}

misc::Vector<float> CBaseWidget::GetPreferredSize() const {
    return {0.0f, 0.0f};
}

void CBaseWidget::SetRotation(const misc::Matrix<float>& rotation) {
    m_Rotation = rotation;
}

void CBaseWidget::SetColor(const graphics::Color& color) {
    m_Color = color;
}

misc::Poly<4> CBaseWidget::GetPoly() const {
    misc::Poly<4> poly;
    poly.Point(1) = {m_Size.x, 0.0f};
    poly.Point(2) = {m_Size.x, m_Size.y};
    poly.Point(3) = {0.0f, m_Size.y};
    for (unsigned int i = 0; i < 4; ++i) poly.Point(i) = poly.Point(i).Transform(m_Rotation) + m_Offset;
    return poly;
}

void CBaseWidget::SetFlags(int flags) {
    if ((flags ^ m_Flags) & FlagHidden) OnHiddenChanged((flags & FlagHidden) != 0);
    if ((flags ^ m_Flags) & FlagDisabled) OnDisabledChanged((flags & FlagDisabled) != 0);
    m_Flags = flags;
}

misc::Vector<int> CBaseWidget::AdaptPos(const misc::Vector<int>& point) const {
    // In 64 bits: a widget far past the int range still gives every point a local position, which
    // the conversion back to int clamps to the range's nearest end.
    const auto along = [](int p, float offset) {
        return static_cast<float>(std::int64_t(p) - misc::TruncateToInt(offset));
    };
    const misc::Vector<float> local(along(point.x, m_Offset.x), along(point.y, m_Offset.y));
    if (m_Rotation == misc::MatrixIdentity()) return misc::Vector<int>(local);
    return misc::Vector<int>(local.Transform(misc::MatrixInvert(m_Rotation)));
}

bool CBaseWidget::CanTakeChild(const CBaseWidget* child) const {
    // The tree below the child holds no loop, so the walk ends.
    std::vector<const CBaseWidget*> pending{child};
    while (!pending.empty()) {
        const CBaseWidget* next = pending.back();
        pending.pop_back();
        if (!next) continue;
        if (next == this) return false;
        for (const WidgetPtr& below : next->m_Children) pending.push_back(below.get());
        next->ListDrawnWidgets(pending);
    }
    return true;
}

void CBaseWidget::AddWidget(const WidgetPtr& widget) {
    if (!widget || std::find(m_Children.begin(), m_Children.end(), widget) != m_Children.end()) return;
    if (!CanTakeChild(widget.get())) {
        GetLog().LogFormat(core::Error, L"AddWidget: the widget \"%ls\" cannot become its own child or ancestor",
                           widget->GetId().c_str());
        return;
    }
    if (widget->m_Layer == LayerTop) {
        unsigned int layer = 1;
        for (const WidgetPtr& child : m_Children)
            if (child->m_Layer != LayerAlwaysOnTop) {
                layer = child->m_Layer;
                break;
            }
        widget->m_Layer = layer;
    }
    auto at = std::find_if(m_Children.begin(), m_Children.end(),
                           [&](const WidgetPtr& child) { return child->m_Layer <= widget->m_Layer; });
    m_Children.insert(at, widget);
    widget->SetParent(this);
}

void CBaseWidget::OnChildLayerChanged(CWidget* child) {
    const WidgetPtr held(child);
    auto it = std::find(m_Children.begin(), m_Children.end(), held);
    if (it == m_Children.end()) return;
    m_Children.erase(it);
    if (child->m_Layer == LayerTop) child->m_Layer = 1;
    auto at = std::find_if(m_Children.begin(), m_Children.end(),
                           [&](const WidgetPtr& other) { return other->m_Layer <= child->m_Layer; });
    m_Children.insert(at, held);
}

bool CBaseWidget::RemoveWidget(CWidget* widget) {
    if (!widget || widget->GetParent() != this) return false;
    widget->AddFlags(FlagDead);
    return true;
}

void CBaseWidget::RemoveAllWidgets() {
    for (const WidgetPtr& child : m_Children) child->ResetParent();
    m_Children.clear();
    m_Layout.reset();
    m_Captured.reset();
}

void CBaseWidget::RemoveDeadWidgets() {
    for (auto it = m_Children.begin(); it != m_Children.end();) {
        if ((*it)->GetFlags() & FlagDead) {
            if (m_Layout) m_Layout->RemoveItem(it->get());
            if (m_Captured == *it) m_Captured.reset();
            (*it)->ResetParent();
            it = m_Children.erase(it);
        } else {
            ++it;
        }
    }
}

CBaseWidget::WidgetPtr CBaseWidget::GetWidget(const std::wstring& id, bool deep) {
    return static_cast<const CBaseWidget*>(this)->GetWidget(id, deep);
}

const CBaseWidget::WidgetPtr CBaseWidget::GetWidget(const std::wstring& id, bool deep) const {
    for (const WidgetPtr& child : m_Children)
        if (child->GetId() == id) return child;
    if (deep)
        for (const WidgetPtr& child : m_Children)
            if (WidgetPtr found = static_cast<const CWidget&>(*child).GetWidget(id, true)) return found;
    return WidgetPtr();
}

void CBaseWidget::AddEffect(const EffectPtr& effect) {
    if (!effect) return;
    m_Effects.push_back(effect);
    effect->InitWidget(*this);
}

void CBaseWidget::UpdateTree() {
    RemoveDeadWidgets();
    m_Effects.remove_if([](const EffectPtr& effect) { return effect->IsDead(); });
    // An effect or a child may change the lists while it runs: walk counted copies.
    const std::list<EffectPtr> effects = m_Effects;
    for (const EffectPtr& effect : effects) effect->UpdateWidget(*this);
    const WidgetList children = m_Children;
    for (const WidgetPtr& child : children) child->UpdateTree();
    if (!(m_Flags & FlagDisabled)) DoUpdate();
}

void CBaseWidget::Render(graphics::CRenderer* renderer) {
    if (!renderer) {
        DoDraw(renderer);
        RenderOverlay(renderer);
        return;
    }
    renderer->PushState();
    const graphics::CRendererStateGuard pop(renderer);
    // The rotation acts first, then the move to the offset (the parent's coordinates).
    const misc::Vector<float> offset =
        (m_Flags & FlagDrawFloatRect) ? m_Offset
                                      : misc::Vector<float>(std::round(m_Offset.x), std::round(m_Offset.y));
    renderer->ApplyMatrix(misc::MatrixTranslation(offset.x, offset.y));
    renderer->ApplyMatrix(m_Rotation);
    renderer->SetColor(renderer->GetColor() * m_Color);
    if (m_Flags & FlagClipDraw) {
        misc::Poly<4> rect;
        rect.Point(1) = {m_Size.x, 0.0f};
        rect.Point(2) = {m_Size.x, m_Size.y};
        rect.Point(3) = {0.0f, m_Size.y};
        renderer->SetClipPoly(rect);
    }
    DoDraw(renderer);
    RenderOverlay(renderer);
}

void CBaseWidget::DoDraw(graphics::CRenderer* renderer) {
    const std::list<EffectPtr> effects = m_Effects;
    for (const EffectPtr& effect : effects) effect->PreDraw(*this, renderer);
    // A child's draw may run a script that changes the list: walk a counted copy.
    const WidgetList children = m_Children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!((*it)->GetFlags() & FlagHidden)) (*it)->Render(renderer);
    for (const EffectPtr& effect : effects) effect->PostDraw(*this, renderer);
    if (renderer && IsDebugRender())
        graphics::RenderRect(renderer, misc::Rect<float>(0.0f, 0.0f, m_Size.x, m_Size.y), DebugOutlineColor);
}

void CBaseWidget::SetLayoutBox(std::unique_ptr<CLayoutBox> box) {
    m_Layout = std::move(box);
}

void CBaseWidget::UpdateLayout() {
    if (!m_Layout) return;
    for (CWidget* item : m_Layout->GetItems()) item->UpdateLayout();
    m_Layout->Compute(*this);
    if (m_Layout->IsFit()) {
        const misc::Vector<float> content = m_Layout->GetContentSize();
        SetSize(content.x, content.y);  // lays the box out again
    } else {
        m_Layout->Place();
    }
}

void CBaseWidget::UpdateLayoutOffsets() {
    if (m_Layout) m_Layout->Place();
}

void CBaseWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    using namespace description;
    if (description.IsValue(L"id")) m_Id = description.GetValue(L"id");
    misc::Vector<float> offset = m_Offset;
    ReadFloat(description, L"x", offset.x);
    ReadFloat(description, L"y", offset.y);
    SetOffset(offset.x, offset.y);
    misc::Vector<float> size = m_Size;
    const bool sized = ReadFloat(description, L"width", size.x) | ReadFloat(description, L"height", size.y);
    graphics::Color color = m_Color;
    if (ReadColor(description, L"color", color)) SetColor(color);
    if (const core::CSettingsGroup* insets = description.GetChildRef(L"insets"))
        SetInsets(ReadInsets(*insets));
    if (const core::CSettingsGroup* layout = description.GetChildRef(L"layout"))
        SetLayoutBox(std::make_unique<CLayoutBox>(CLayoutBox::FromDescription(*layout)));
    if (sized) SetSize(size.x, size.y);
    LoadChildren(description, templates);
}

void CBaseWidget::LoadChildren(const core::CSettingsGroup& description,
                               const core::CSettingsGroup& templates) {
    for (const core::CSettingsGroup::Ptr& element : description.GetChildren()) {
        const std::wstring& type = element->GetId();
        if (!NamesWidgetType(type)) continue;
        WidgetPtr child;
        try {
            child = GetWidgetFactory().CreateObject(type);
        } catch (const std::exception&) {
            description::LogProblem(*element, L"unknown widget type, skipped");
            continue;
        }
        if (!child) {
            description::LogProblem(*element, L"the widget type made no widget, skipped");
            continue;
        }
        child->Load(*element, templates);
        AddWidget(child);
        if (m_Layout) m_Layout->AddItem(child.get());
    }
}

bool CBaseWidget::IsInputChild(const CWidget& child) const {
    return (child.GetFlags() & (FlagDisabled | FlagDead | FlagHidden)) == 0;
}

CWidget* CBaseWidget::ChildAt(const misc::Vector<int>& point) const {
    for (const WidgetPtr& child : m_Children) {
        if (!IsInputChild(*child)) continue;
        const misc::Vector<int> local = child->AdaptPos(point);
        const misc::Vector<float>& size = child->GetSize();
        if (local.x >= 0 && local.y >= 0 && local.x < size.x && local.y < size.y) return child.get();
    }
    return nullptr;
}

template <typename Call>
bool CBaseWidget::RouteMouse(const misc::Vector<int>& point, int bit, bool broadcast, Call call) {
    if (!broadcast) {
        CWidget* child = ChildAt(point);
        if (!child) return false;
        WidgetPtr hold(child);
        return call(*child, child->AdaptPos(point));
    }
    bool handled = false;
    const WidgetList children = m_Children;
    for (const WidgetPtr& child : children)
        if (IsInputChild(*child) && (child->GetChildrenBroadcastMask() & bit))
            handled = call(*child, child->AdaptPos(point)) || handled;
    return handled;
}

template <typename Call>
bool CBaseWidget::RouteKey(int bit, bool broadcast, Call call) {
    bool handled = false;
    const WidgetList children = m_Children;
    for (const WidgetPtr& child : children) {
        if (!IsInputChild(*child)) continue;
        if (broadcast && !(child->GetChildrenBroadcastMask() & bit)) continue;
        handled = call(*child) || handled;
        if (handled && !broadcast) return true;
    }
    return handled;
}

bool CBaseWidget::OnChar(wchar_t ch, int keys, int data, bool broadcast) {
    return RouteKey(BroadcastOnChar, broadcast,
                    [&](CWidget& w) { return w.OnChar(ch, keys, data, broadcast); });
}

bool CBaseWidget::OnKeyDown(int key, int keys, int data, bool broadcast) {
    return RouteKey(BroadcastOnKeyDown, broadcast,
                    [&](CWidget& w) { return w.OnKeyDown(key, keys, data, broadcast); });
}

bool CBaseWidget::OnKeyUp(int key, int keys, int data, bool broadcast) {
    return RouteKey(BroadcastOnKeyUp, broadcast,
                    [&](CWidget& w) { return w.OnKeyUp(key, keys, data, broadcast); });
}

CWidget* CBaseWidget::CapturedChild() const {
    if (!m_Captured || m_Captured->GetParent() != this || !IsInputChild(*m_Captured)) return nullptr;
    return m_Captured.get();
}

bool CBaseWidget::OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) {
    if (!broadcast)
        if (CWidget* captured = CapturedChild()) {
            const WidgetPtr hold(captured);
            return captured->OnMouseMove(captured->AdaptPos(point), keys, false);
        }
    return RouteMouse(point, BroadcastOnMouseMove, broadcast, [&](CWidget& w, const misc::Vector<int>& p) {
        return w.OnMouseMove(p, keys, broadcast);
    });
}

bool CBaseWidget::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    return RouteMouse(point, BroadcastOnMouseDown, broadcast, [&](CWidget& w, const misc::Vector<int>& p) {
        const bool handled = w.OnMouseDown(p, button, keys, broadcast);
        if (handled && !broadcast && button == LeftButton) m_Captured = &w;
        return handled;
    });
}

bool CBaseWidget::OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (!broadcast && button == LeftButton) {
        const WidgetPtr captured(CapturedChild());
        m_Captured.reset();
        if (captured) return captured->OnMouseUp(captured->AdaptPos(point), button, keys, false);
    }
    return RouteMouse(point, BroadcastOnMouseUp, broadcast, [&](CWidget& w, const misc::Vector<int>& p) {
        return w.OnMouseUp(p, button, keys, broadcast);
    });
}

bool CBaseWidget::OnDoubleClick(const misc::Vector<int>& point, int keys, bool broadcast) {
    return RouteMouse(point, BroadcastOnDoubleClick, broadcast, [&](CWidget& w, const misc::Vector<int>& p) {
        return w.OnDoubleClick(p, keys, broadcast);
    });
}

bool CBaseWidget::OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) {
    return RouteMouse(point, BroadcastOnMouseWheel, broadcast, [&](CWidget& w, const misc::Vector<int>& p) {
        return w.OnMouseWheel(p, delta, keys, broadcast);
    });
}

void CBaseWidget::OnChildAction(const std::wstring&, CWidget*) {}

void CBaseWidget::SetChildFocused(CWidget*) {}

}  // namespace brio::gui

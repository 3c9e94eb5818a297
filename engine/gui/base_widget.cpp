#include "engine/gui/base_widget.h"

#include <algorithm>

#include "engine/graphics/renderer.h"
#include "engine/gui/widget.h"
#include "engine/base/poly.h"

namespace brio::gui {

CBaseWidget::CBaseWidget(const std::wstring& id) : m_Id(id) {}

CBaseWidget::~CBaseWidget() {
    RemoveAllWidgets();
}

void CBaseWidget::SetOffset(float x, float y) {
    m_Offset = {x, y};
}

void CBaseWidget::SetSize(float width, float height) {
    const misc::Vector<float> old = m_Size;
    m_Size = {width, height};
    UpdateLayout();
    if (old != m_Size)
        for (const WidgetPtr& child : m_Children) child->OnParentResized(old);
}

void CBaseWidget::SetRotation(const misc::Matrix<float>& rotation) {
    m_Rotation = rotation;
}

void CBaseWidget::SetFlags(int flags) {
    if ((flags ^ m_Flags) & FlagHidden) OnHiddenChanged((flags & FlagHidden) != 0);
    if ((flags ^ m_Flags) & FlagDisabled) OnDisabledChanged((flags & FlagDisabled) != 0);
    m_Flags = flags;
}

misc::Vector<int> CBaseWidget::AdaptPos(const misc::Vector<int>& point) const {
    const misc::Vector<float> local(static_cast<float>(point.x - misc::TruncateToInt(m_Offset.x)),
                                    static_cast<float>(point.y - misc::TruncateToInt(m_Offset.y)));
    if (m_Rotation == misc::MatrixIdentity()) return misc::Vector<int>(local);
    return misc::Vector<int>(local.Transform(misc::MatrixInvert(m_Rotation)));
}

void CBaseWidget::AddWidget(const WidgetPtr& widget) {
    if (!widget || std::find(m_Children.begin(), m_Children.end(), widget) != m_Children.end()) return;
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
}

void CBaseWidget::RemoveDeadWidgets() {
    for (auto it = m_Children.begin(); it != m_Children.end();) {
        if ((*it)->GetFlags() & FlagDead) {
            (*it)->ResetParent();
            it = m_Children.erase(it);
        } else {
            ++it;
        }
    }
}

CBaseWidget::WidgetPtr CBaseWidget::GetWidget(const std::wstring& id, bool deep) const {
    for (const WidgetPtr& child : m_Children)
        if (child->GetId() == id) return child;
    if (deep)
        for (const WidgetPtr& child : m_Children)
            if (WidgetPtr found = child->GetWidget(id, true)) return found;
    return WidgetPtr();
}

void CBaseWidget::UpdateTree() {
    RemoveDeadWidgets();
    // A child may change the list while it updates: walk a counted copy.
    const WidgetList children = m_Children;
    for (const WidgetPtr& child : children) child->UpdateTree();
    if (!(m_Flags & FlagDisabled)) DoUpdate();
}

void CBaseWidget::Render(graphics::CRenderer* renderer) {
    if (!renderer) {
        DoDraw(renderer);
        return;
    }
    renderer->PushState();
    const graphics::CRendererStateGuard pop(renderer);
    // The rotation acts first, then the move to the offset (the parent's coordinates).
    renderer->ApplyMatrix(misc::MatrixTranslation(m_Offset.x, m_Offset.y));
    renderer->ApplyMatrix(m_Rotation);
    if (m_Flags & FlagClipDraw) {
        misc::Poly<4> rect;
        rect.Point(1) = {m_Size.x, 0.0f};
        rect.Point(2) = {m_Size.x, m_Size.y};
        rect.Point(3) = {0.0f, m_Size.y};
        renderer->SetClipPoly(rect);
    }
    DoDraw(renderer);
}

void CBaseWidget::DoDraw(graphics::CRenderer* renderer) {
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it)
        if (!((*it)->GetFlags() & FlagHidden)) (*it)->Render(renderer);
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

bool CBaseWidget::OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) {
    return RouteMouse(point, BroadcastOnMouseMove, broadcast, [&](CWidget& w, const misc::Vector<int>& p) {
        return w.OnMouseMove(p, keys, broadcast);
    });
}

bool CBaseWidget::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    return RouteMouse(point, BroadcastOnMouseDown, broadcast, [&](CWidget& w, const misc::Vector<int>& p) {
        return w.OnMouseDown(p, button, keys, broadcast);
    });
}

bool CBaseWidget::OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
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

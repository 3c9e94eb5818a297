#include "engine/gui/widget.h"

namespace brio::gui {

CWidget::CWidget(const std::wstring& id, unsigned int layer, int broadcastMask)
    : CBaseWidget(id), m_Layer(layer), m_BroadcastMask(broadcastMask) {}

void CWidget::SetLayer(unsigned int layer) {
    m_Layer = layer;
    if (m_Parent) m_Parent->OnChildLayerChanged(this);
}

int CWidget::GetChildrenBroadcastMask() const {
    int mask = m_BroadcastMask;
    for (const WidgetPtr& child : m_Children) mask |= child->GetChildrenBroadcastMask();
    return mask;
}

void CWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    if (m_Parent) m_Parent->OnChildAction(event, sender);
}

void CWidget::SetChildFocused(CWidget* widget) {
    if (m_Parent) m_Parent->SetChildFocused(widget);
}

}  // namespace brio::gui

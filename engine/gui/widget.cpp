#include "engine/gui/widget.h"

#include "engine/gui/gui_description.h"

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

void CWidget::OnParentResized(const misc::Vector<float>& oldSize) {
    if (!m_Parent) return;
    const misc::Vector<float> grown = m_Parent->GetSize() - oldSize;
    misc::Vector<float> offset = m_Offset;
    misc::Vector<float> size = m_Size;
    if ((m_Anchors & (AnchorLeft | AnchorRight)) == (AnchorLeft | AnchorRight))
        size.x += grown.x;
    else if (m_Anchors & AnchorRight)
        offset.x += grown.x;
    if ((m_Anchors & (AnchorTop | AnchorBottom)) == (AnchorTop | AnchorBottom))
        size.y += grown.y;
    else if (m_Anchors & AnchorBottom)
        offset.y += grown.y;
    if (offset != m_Offset) SetOffset(offset.x, offset.y);
    if (size != m_Size) SetSize(size.x, size.y);
}

void CWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    CBaseWidget::Load(description, templates);
    description::ReadString(description, L"tool_tip_text", m_ToolTipText);
    description::ReadInt(description, L"anchors", m_Anchors);
    unsigned int layer = m_Layer;
    if (description::ReadUnsigned(description, L"layer", layer)) SetLayer(layer);
}

}  // namespace brio::gui

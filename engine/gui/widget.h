// The base of every concrete widget: a parent that receives its events, a layer, a broadcast mask,
// anchors (how it follows a resize of its parent), a tool tip text and the keyboard focus.
#pragma once

#include "engine/gui/base_widget.h"

namespace brio::gui {

constexpr int AnchorLeft = 1;
constexpr int AnchorRight = 2;
constexpr int AnchorTop = 4;
constexpr int AnchorBottom = 8;

class CWidget : public CBaseWidget {
public:
    /// Layer 0 takes the next free layer when the widget is added to a parent.
    explicit CWidget(const std::wstring& id = std::wstring(), unsigned int layer = LayerTop,
                     int broadcastMask = 0);

    /// The parent that receives the widget's events (not counted); AddWidget sets it.
    virtual void SetParent(CBaseWidget* parent) { m_Parent = parent; }
    virtual void ResetParent() { m_Parent = nullptr; }
    CBaseWidget* GetParent() const { return m_Parent; }

    /// Stores the layer; the parent sorts its children again.
    void SetLayer(unsigned int layer);
    unsigned int GetLayer() const { return m_Layer; }
    void SetAnchors(int anchors) { m_Anchors = anchors; }
    int GetAnchors() const { return m_Anchors; }
    int GetBroadcastMask() const { return m_BroadcastMask; }
    /// The own mask joined with every descendant's.
    int GetChildrenBroadcastMask() const;

    bool IsFocused() const { return m_Focused; }
    virtual void SetFocused(bool focused) { m_Focused = focused; }

    /// Passes the event on to the parent.
    void OnChildAction(const std::wstring& event, CWidget* sender) override;
    /// Passes the call on to the parent, so that it reaches the window.
    void SetChildFocused(CWidget* widget) override;
    /// Called by the parent's SetSize with its old size. Left and right anchors together stretch the
    /// widget with the parent, the right one alone keeps its distance to the right edge; the same
    /// vertically with top and bottom. Otherwise it stays where it is.
    virtual void OnParentResized(const misc::Vector<float>& oldSize);

    /// The base keys (CBaseWidget::Load), then "tool_tip_text", "anchors" and "layer".
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    const std::wstring& GetToolTipText() const { return m_ToolTipText; }
    void SetToolTipText(const std::wstring& text) { m_ToolTipText = text; }

protected:
    /// The widget's own event to its parent (nothing without one), past its own OnChildAction.
    void RaiseEvent(const std::wstring& event) {
        if (m_Parent) m_Parent->OnChildAction(event, this);
    }

private:
    friend class CBaseWidget;

    CBaseWidget* m_Parent = nullptr;
    unsigned int m_Layer;
    int m_BroadcastMask;
    int m_Anchors = AnchorLeft | AnchorTop;
    bool m_Focused = false;
    std::wstring m_ToolTipText;
};

}  // namespace brio::gui

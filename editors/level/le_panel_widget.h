// The level editor's side and tool panels (widget type "le_panel_widget"): a background picture
// ("back_image") that sets the panel's size unless the element gives one and always covers the
// panel, and, unless "dragable" is anything but exactly "true", a drag by any point no child takes,
// with any button. The panel gets the pointer moves and the release wherever the pointer goes.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "engine/gui/image_widget.h"

namespace tarn::le {

class CPanelWidget : public brio::gui::CWidget {
public:
    CPanelWidget();
    ~CPanelWidget() override;

    bool IsDragable() const { return m_Dragable; }
    bool IsDragging() const { return m_Dragging; }
    brio::gui::CImageWidget* GetBackImage() const { return m_BackImage.get(); }

    /// Follows the pointer while dragging.
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    /// A press no child takes starts a drag when dragable; the panel takes it either way.
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    /// The last move, then the drag ends.
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                   bool broadcast) override;
    /// "back_image" and "dragable", then the widget's keys and children.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;

private:
    void Follow(const brio::misc::Vector<int>& point);

    bool m_Dragable = true;
    bool m_Dragging = false;
    brio::misc::Vector<float> m_GrabPoint;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_BackImage;
};

/// Registers "le_panel_widget" with the widget factory.
struct RegisterPanelWidget {
    RegisterPanelWidget();
};

}  // namespace tarn::le

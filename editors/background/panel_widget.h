// A container that draws one picture under its children, stretched over its whole size: the
// background editor's movable tools panel. Widget type "panel_widget"; the element's "back_image"
// names the picture, drawn as a box image.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/gui/image_widget.h"

namespace tarn::bge {

class CPanelWidget : public brio::gui::CWidget {
public:
    /// The picture of that texture id (none for an empty or unknown id), as the first child.
    explicit CPanelWidget(const std::wstring& backImage);
    ~CPanelWidget() override;

    /// The picture keeps the panel's size.
    void SetSize(float width, float height) override;
    /// A new picture from "back_image" in place of the old one, at (0, 0) under every child, then the
    /// base keys and the children.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;

    /// Whether a press on the panel's free area may drag it (from construction on).
    bool IsMovable() const { return m_Movable; }
    const boost::intrusive_ptr<brio::gui::CImageWidget>& GetBackImage() const { return m_BackImage; }

private:
    boost::intrusive_ptr<brio::gui::CImageWidget> m_BackImage;
    bool m_Movable = true;
};

/// The factory's creator: a panel without picture; Load follows.
brio::gui::CWidget* CreatePanelWidget();

/// Registers "panel_widget" with the widget factory.
struct RegisterPanelWidget {
    RegisterPanelWidget();
};

}  // namespace tarn::bge

#include "editors/background/panel_widget.h"

#include "engine/core/settings_group.h"
#include "game/common/widget_registration.h"

namespace tarn::bge {

using brio::gui::CImageWidget;

CPanelWidget::CPanelWidget(const std::wstring& backImage)
    : m_BackImage(new CImageWidget(backImage, std::wstring(), brio::gui::LayerTop, 0)) {
    AddWidget(m_BackImage);
}

CPanelWidget::~CPanelWidget() {
    m_BackImage.reset();
}

void CPanelWidget::SetSize(float width, float height) {
    CWidget::SetSize(width, height);
    // The base constructor sizes the panel before the picture exists.
    if (m_BackImage) m_BackImage->SetSize(GetSize().x, GetSize().y);
}

void CPanelWidget::Load(const brio::core::CSettingsGroup& description,
                        const brio::core::CSettingsGroup& templates) {
    RemoveWidget(m_BackImage);
    RemoveDeadWidgets();
    m_BackImage.reset(
        new CImageWidget(description.GetValue(L"back_image"), std::wstring(), brio::gui::LayerTop, 0));
    m_BackImage->GetImage().SetFlags(brio::graphics::CImage::FlagBoxImage);
    m_BackImage->SetOffset(0, 0);
    m_BackImage->SetSize(GetSize().x, GetSize().y);
    AddWidget(m_BackImage);
    CWidget::Load(description, templates);
}

brio::gui::CWidget* CreatePanelWidget() {
    return new CPanelWidget(std::wstring());
}

RegisterPanelWidget::RegisterPanelWidget() {
    RegisterWidgetType(L"panel_widget", &CreatePanelWidget);
}

}  // namespace tarn::bge

#include "game/gui/fixed_slider_widget.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/image_widget.h"
#include "game/common/gui_helpers.h"
#include "game/common/widget_registration.h"

namespace tarn {

using brio::gui::CImageWidget;

namespace {

constexpr int AllAnchors =
    brio::gui::AnchorLeft | brio::gui::AnchorRight | brio::gui::AnchorTop | brio::gui::AnchorBottom;
constexpr int BoxPicture = brio::graphics::CImage::FlagBoxImage | brio::graphics::CImage::FlagIntDest;

boost::intrusive_ptr<CImageWidget> MakePicture(const brio::graphics::CImage& image) {
    boost::intrusive_ptr<CImageWidget> widget(new CImageWidget(image, std::wstring(), 0, 0));
    widget->SetAnchors(AllAnchors);
    widget->AddFlags(brio::gui::FlagHidden);
    return widget;
}

}  // namespace

CFixedSliderWidget::CFixedSliderWidget()
    : CFixedSliderWidget(brio::graphics::CImage(), brio::graphics::CImage(), brio::graphics::CImage(),
                         std::wstring(), 0, 0) {}

CFixedSliderWidget::CFixedSliderWidget(const brio::graphics::CImage& back,
                                       const brio::graphics::CImage& select,
                                       const brio::graphics::CImage& blink, const std::wstring& id,
                                       unsigned int layer, int broadcastMask)
    : CValueWidget(id, layer,
                   broadcastMask | brio::gui::BroadcastOnMouseMove | brio::gui::BroadcastOnMouseUp) {
    boost::intrusive_ptr<CImageWidget> backWidget = MakePicture(back);
    backWidget->GetImage().SetFlags(backWidget->GetImage().GetFlags() | BoxPicture);
    ReplacePictures(backWidget, MakePicture(select), MakePicture(blink));
}

CFixedSliderWidget::~CFixedSliderWidget() = default;

void CFixedSliderWidget::ReplacePictures(const boost::intrusive_ptr<CImageWidget>& back,
                                         const boost::intrusive_ptr<CImageWidget>& select,
                                         const boost::intrusive_ptr<CImageWidget>& blink) {
    for (CImageWidget* old : {m_Back.get(), m_Select.get(), m_Blink.get()})
        if (old) RemoveWidget(old);
    m_Back = back;
    m_Select = select;
    m_Blink = blink;
    const brio::misc::Vector<float> size = GetPreferredSize();
    SetSize(size.x, size.y);
    m_Back->SetOffset(0, 0);
    AddWidget(m_Back);
    AddWidget(m_Select);
    AddWidget(m_Blink);
}

void CFixedSliderWidget::SetValue(int value, bool notify) {
    m_Value = std::clamp(value, m_MinValue, std::max(m_MinValue, m_MaxValue));
    if (notify) OnValueChanged();
}

brio::misc::Vector<float> CFixedSliderWidget::GetPreferredSize() const {
    return m_Back ? m_Back->GetPreferredSize() : brio::misc::Vector<float>();
}

void CFixedSliderWidget::SetSize(float width, float /*height*/) {
    CValueWidget::SetSize(width, GetPreferredSize().y);
}

int CFixedSliderWidget::StepAt(int x) const {
    int step = 0;
    if (m_Size.x != 0.0f) {
        const float b = static_cast<float>(x) / m_Size.x * static_cast<float>(m_MaxValue);
        step = static_cast<int>(b);
        if (b - static_cast<float>(step) >= 0.1f) ++step;
    }
    return std::clamp(step, m_MinValue, std::max(m_MinValue, m_MaxValue));
}

float CFixedSliderWidget::StepX(int step) const {
    if (m_MaxValue <= 0) return 0.0f;
    return static_cast<float>(step) / static_cast<float>(m_MaxValue) * m_Size.x;
}

bool CFixedSliderWidget::OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) {
    if (!m_Editable) return false;
    CValueWidget::OnMouseMove(point, keys, broadcast);
    const float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
    if (x > 0 && x <= m_Size.x && y > 0 && y <= m_Size.y) {
        m_HoverValue = StepAt(point.x);
        return true;
    }
    m_HoverValue = -1;
    return false;
}

bool CFixedSliderWidget::OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                                     bool broadcast) {
    CValueWidget::OnMouseDown(point, button, keys, broadcast);
    if (!m_Editable) return false;
    const float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
    if (x < 0 || x >= m_Size.x || y < 0 || y >= m_Size.y) return false;
    m_Value = StepAt(point.x);
    OnValueChanged();
    return true;
}

void CFixedSliderWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    if (renderer) {
        m_Back->Render(renderer);
        const int low = m_HoverValue == -1 ? m_Value : std::min(m_HoverValue, m_Value);
        {
            renderer->PushState();
            const brio::graphics::CRendererStateGuard pop(renderer);
            renderer->SetClipPoly(RectPoly(0, 0, StepX(low), m_Size.y));
            m_Select->Render(renderer);
        }
        if (m_HoverValue != -1) {
            CImageWidget* preview = m_HoverValue <= m_Value ? m_Select.get() : m_Blink.get();
            const int high = std::max(m_HoverValue, m_Value);
            renderer->PushState();
            const brio::graphics::CRendererStateGuard pop(renderer);
            renderer->SetColor(brio::graphics::Color(254, 254, 254, 150));
            renderer->SetClipPoly(RectPoly(StepX(low), 0, StepX(high), m_Size.y));
            preview->Render(renderer);
        }
    }
    CValueWidget::DoDraw(renderer);
}

void CFixedSliderWidget::Load(const brio::core::CSettingsGroup& description,
                              const brio::core::CSettingsGroup& templates) {
    const brio::core::CSettingsGroup& tmpl =
        brio::gui::description::FindTemplate(description, templates, L"fixed_slider");
    ReadTemplateInt(tmpl, L"min_value", m_MinValue);
    ReadTemplateInt(tmpl, L"max_value", m_MaxValue);
    if (description.IsValue(L"editable_flag")) m_Editable = description.GetValue(L"editable_flag") == L"true";
    SetInsets(brio::gui::description::ReadInsets(tmpl.GetChild(L"insets")));
    auto picture = [&](const wchar_t* key) {
        boost::intrusive_ptr<CImageWidget> widget(new CImageWidget(tmpl.GetValue(key), std::wstring(), 0, 0));
        widget->SetAnchors(AllAnchors);
        widget->AddFlags(brio::gui::FlagHidden);
        return widget;
    };
    const auto back = picture(L"back_image");
    const auto select = picture(L"select_image");
    ReplacePictures(back, select, picture(L"blink_image"));
    int value = 0;
    ReadTemplateInt(description, L"value", value);
    SetValue(value, true);
    CValueWidget::Load(description, templates);
}

RegisterFixedSliderWidget::RegisterFixedSliderWidget() {
    RegisterWidgetType<CFixedSliderWidget>(L"fixed_slider_widget");
}

}  // namespace tarn

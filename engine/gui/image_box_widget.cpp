#include "engine/gui/image_box_widget.h"

#include <algorithm>
#include <vector>

namespace brio::gui {

namespace {

/// The boxes that show a content.
std::vector<CImageBoxWidget*>& Showing() {
    // Never destroyed: widgets may still be destroyed while the program ends.
    static auto* boxes = new std::vector<CImageBoxWidget*>;
    return *boxes;
}

}  // namespace

CImageBoxWidget::CImageBoxWidget() = default;

CImageBoxWidget::~CImageBoxWidget() {
    SetContent(nullptr);
}

void CImageBoxWidget::SetContent(CWidget* content) {
    std::vector<CImageBoxWidget*>& boxes = Showing();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
    m_Content = content;
    if (m_Content) boxes.push_back(this);
    Centre();
}

void CImageBoxWidget::ForgetContent(const CBaseWidget* widget) {
    for (CImageBoxWidget* box : std::vector<CImageBoxWidget*>(Showing()))
        if (box->m_Content == widget) box->SetContent(nullptr);
}

void CImageBoxWidget::SetSize(float width, float height) {
    CWidget::SetSize(width, height);
    Centre();
}

void CImageBoxWidget::Centre() {
    if (!m_Content) return;
    const misc::Vector<float>& size = m_Content->GetSize();
    m_Content->SetOffset((m_Size.x - size.x) * 0.5f, (m_Size.y - size.y) * 0.5f);
}

void CImageBoxWidget::DoDraw(graphics::CRenderer* renderer) {
    CWidget::DoDraw(renderer);
    if (!m_Content) return;
    Centre();  // the content may have changed its size
    m_Content->Render(renderer);
}

}  // namespace brio::gui

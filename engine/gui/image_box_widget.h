// A frame that shows another widget centred in it without owning it or making it a child (the
// background editor's preview). The box forgets its content when that widget is destroyed.
#pragma once

#include "engine/gui/widget.h"

namespace brio::gui {

class CImageBoxWidget : public CWidget {
public:
    CImageBoxWidget();
    ~CImageBoxWidget() override;

    /// Keeps a plain pointer (null: nothing shown) and centres the content in the box.
    void SetContent(CWidget* content);
    CWidget* GetContent() const { return m_Content; }

    void SetSize(float width, float height) override;
    /// The children, then the content.
    void DoDraw(graphics::CRenderer* renderer) override;

    /// Every box showing the widget forgets it; the widget base calls it as a widget is destroyed.
    static void ForgetContent(const CBaseWidget* widget);

protected:
    void ListDrawnWidgets(std::vector<const CBaseWidget*>& drawn) const override {
        CWidget::ListDrawnWidgets(drawn);
        drawn.push_back(m_Content);
    }

private:
    void Centre();

    CWidget* m_Content = nullptr;
};

}  // namespace brio::gui

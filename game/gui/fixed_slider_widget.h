// A slider with a whole number of steps between min_value and max_value: a "select" picture drawn
// over a "back" picture up to value / max_value of the width. An editable slider takes its value from
// a press and, while the pointer moves over it, previews the step under the pointer translucent: the
// part that would be added in the "blink" picture, the part that would be removed in the select
// picture. The widget type "fixed_slider_widget"; description keys in docs/gui-descriptions.md.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "engine/graphics/image.h"
#include "engine/gui/value_widget.h"

namespace brio::gui {
class CImageWidget;
}

namespace tarn {

class CFixedSliderWidget : public brio::gui::CValueWidget {
public:
    /// Pictures without texture, empty id (the factory's "fixed_slider_widget").
    CFixedSliderWidget();
    /// The slider takes the back picture's size; it also gets every mouse move and release.
    CFixedSliderWidget(const brio::graphics::CImage& back, const brio::graphics::CImage& select,
                       const brio::graphics::CImage& blink, const std::wstring& id, unsigned int layer,
                       int broadcastMask);
    ~CFixedSliderWidget() override;

    /// Clamped into min_value..max_value; raises "value_changed" with notify.
    void SetValue(int value, bool notify);
    int GetValue() const { return m_Value; }
    int GetMinValue() const { return m_MinValue; }
    int GetMaxValue() const { return m_MaxValue; }
    /// The step under the pointer, or -1.
    int GetHoverValue() const { return m_HoverValue; }
    bool IsEditable() const { return m_Editable; }
    void SetEditable(bool editable) { m_Editable = editable; }

    /// The back picture's texture size.
    brio::misc::Vector<float> GetPreferredSize() const override;
    /// The height always follows the back picture.
    void SetSize(float width, float height) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void DoDraw(brio::graphics::CRenderer* renderer) override;

private:
    int StepAt(int x) const;
    /// The x of a step's end; 0 while max_value is not positive.
    float StepX(int step) const;
    void ReplacePictures(const boost::intrusive_ptr<brio::gui::CImageWidget>& back,
                         const boost::intrusive_ptr<brio::gui::CImageWidget>& select,
                         const boost::intrusive_ptr<brio::gui::CImageWidget>& blink);

    int m_Value = 2;
    int m_MaxValue = 1;
    int m_MinValue = 0;
    int m_HoverValue = -1;
    bool m_Editable = false;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_Back;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_Select;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_Blink;
};

struct RegisterFixedSliderWidget {
    RegisterFixedSliderWidget();
};

}  // namespace tarn

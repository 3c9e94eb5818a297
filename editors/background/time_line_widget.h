// The background editor's time line for the selected object: a time scale strip, a thumb at the
// current time, key points at the times of the object's states and animation bars between them, a
// close button and an optional scroll bar. Clicks and drags on the strip (its row of time labels too)
// set the current time, key points are selected and dragged, bars are selected, the wheel zooms, and a
// press on the frame outside the strip moves the whole time line. It owns no animation data:
// the owner fills it (ClearKeyPoints, InsertKeyPoint), reads the selection and listens for
// "key_point_selected", "animation_selected", "key_point_changed", "value_changed" and
// "timeline_hide". Widget type "timeline_widget", loaded from an element and its "timeline_template".
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <list>
#include <string>

#include "editors/common/scale_labels.h"
#include "engine/gui/image_widget.h"

namespace brio::graphics {
class CFont;
}
namespace brio::gui {
class CButtonWidget;
class CScrollWidget;
}  // namespace brio::gui

namespace tarn::bge {

/// "mm:ss:hh" (minutes go on past 59, hundredths truncated).
std::wstring FormatTime(float seconds);

class CTimeLineWidget : public brio::gui::CWidget {
public:
    /// The time axis: seconds per step, pixels per step, the time at the left edge, the length and
    /// the current time; X(t) = (t - offset) / scale * step + L, L being half the width of a label.
    class CScaleWidget : public brio::gui::CImageWidget {
    public:
        /// Draws the ticks in the markers' row and the time labels in the row of their own under it
        /// (the strip's foot, as high as the font's line); it has the strip's size.
        class CScaleDrawer : public brio::gui::CWidget {
        public:
            CScaleDrawer(const float* scale, const float* offset, const float* length, const int* step,
                         const brio::graphics::CFont* font);
            void DoDraw(brio::graphics::CRenderer* renderer) override;
            /// Where the labels' row starts: the markers' row ends there.
            float GetLabelRowTop() const;
            /// The labels as they are drawn, in the drawer's coordinates.
            ScaleLabelRow PlaceLabels() const;

        private:
            /// Calls visit(time, x) for each labelled tick, left to right.
            template <class Visit>
            void ForEachLabelTick(Visit visit) const;

            const float* m_Scale;
            const float* m_Offset;
            const float* m_Length;
            const int* m_Step;
            const brio::graphics::CFont* m_Font;
        };

        static constexpr float MinScale = 0.1f;
        static constexpr float MaxScale = 60.0f;

        /// Without a font there are no ticks or labels and L keeps its value.
        CScaleWidget(const brio::graphics::CImage& image, const brio::graphics::CFont* font, const std::wstring& id,
                     unsigned int layer, int broadcastMask);

        /// Clamped to 0.1 .. 60.
        void SetScale(float scale);
        /// The time at a pixel of the axis (x - L), clamped to 0 .. length.
        void SetValueFromPixel(float px);
        void SetSize(float width, float height) override;
        /// The x of a time in the strip's coordinates.
        float TimeToX(float time) const;
        /// The height of the row of the thumb, the key points and the bars, above the labels' row.
        float GetMarkerRowHeight() const;
        /// Half the width of "00:00:00" in the last scale font; one value for every time line.
        static float HalfLabelWidth();
        const boost::intrusive_ptr<CScaleDrawer>& GetDrawer() const { return m_Drawer; }

        float scale = 1.0f;
        float offset = 0.0f;
        float length = 60.0f;
        float value = 0.0f;
        int step = 5;

    private:
        const brio::graphics::CFont* m_Font;
        boost::intrusive_ptr<CScaleDrawer> m_Drawer;
    };

    using ImagePtr = boost::intrusive_ptr<brio::gui::CImageWidget>;

    /// The label of the close box at the right end (in the template's font).
    static constexpr const wchar_t* CloseText = L"x";

    CTimeLineWidget(const brio::graphics::CImage& backImage, const brio::graphics::CImage& scaleImage,
                    const brio::graphics::CImage& thumbImage, const brio::graphics::CImage& closeImage,
                    const std::wstring& keyPointImage, const std::wstring& animationImage,
                    const boost::intrusive_ptr<brio::gui::CScrollWidget>& scroll, const std::wstring& id,
                    unsigned int layer, int broadcastMask);
    ~CTimeLineWidget() override;

    /// False (nothing changes) when a key point at or before the time lies within 0.001 of it;
    /// otherwise inserted in time order, selected, and the bars split or extended.
    bool InsertKeyPoint(float time);
    void ClearKeyPoints();
    void SelectKeyPoint(float time);
    void SetAnimationAssigned(float time);
    /// Selects the bar running at the time (none there: the selection stays).
    void SelectAnimationAt(float time);
    /// -1 without a selected key point.
    float GetSelectedKeyPointTime() const;
    void SetSelectedKeyPointTime(float time);
    /// The selected bar's start time, -1 without one.
    float GetSelectedAnimationStart() const;
    float GetValue() const { return m_Strip->value; }
    /// Ignored outside 0 .. length; the thumb is placed and "value_changed" sent in any case.
    void SetValue(float time);
    float GetScale() const { return m_Strip->scale; }
    void SetScale(float scale);
    void SetTimeOffset(float offset);
    /// Back to time 0, offset 0, scale 1 and no selection; the key points stay.
    void Reset();

    const boost::intrusive_ptr<CScaleWidget>& GetStrip() const { return m_Strip; }
    const ImagePtr& GetThumb() const { return m_Thumb; }
    const boost::intrusive_ptr<brio::gui::CButtonWidget>& GetCloseButton() const { return m_Close; }
    const boost::intrusive_ptr<brio::gui::CScrollWidget>& GetScroll() const { return m_Scroll; }
    /// Key point times in order, and the bars as (start, end) times.
    std::list<float> GetKeyPointTimes() const;
    std::list<std::pair<float, float>> GetAnimationTimes() const;
    /// The widget of the key point at that place of the list (null past the end).
    ImagePtr GetKeyPointWidget(std::size_t index) const;
    ImagePtr GetAnimationWidget(std::size_t index) const;

    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    /// Zooms; always handled.
    bool OnMouseWheel(const brio::misc::Vector<int>& point, int delta, int keys, bool broadcast) override;
    /// The element's "timeline_template", "width", "length", "value", "scale", "time_offset",
    /// "step_line", then the base keys; the template's images, font and scroll bar.
    void Load(const brio::core::CSettingsGroup& description, const brio::core::CSettingsGroup& templates) override;
    void DoDraw(brio::graphics::CRenderer* renderer) override;
    void DoUpdate() override;

private:
    struct KeyPoint {
        ImagePtr widget;
        float time;
        bool selected;
    };
    struct Animation {
        ImagePtr widget;
        KeyPoint* start;
        KeyPoint* end;
        bool selected;
        bool assigned;
    };

    void Raise(const wchar_t* event);
    void UpdateImage(KeyPoint& point) const;
    void UpdateImage(Animation& bar) const;
    /// The previous selection's flag cleared, the record's set (both pictures updated), the event sent.
    template <class Record>
    void Reselect(Record*& selected, Record* record, const wchar_t* event);
    void Select(KeyPoint* point);
    void SelectAnimation(Animation* bar);
    void PositionThumb();
    void PositionKeyPoints();
    void PositionAnimation(Animation& bar) const;
    void UpdateScroll();
    /// Adds a bar from start to end before the place, with its widget placed on the strip.
    void AddAnimation(std::list<Animation>::iterator place, KeyPoint* start, KeyPoint* end, bool selected,
                      bool assigned);
    /// The strip's x of a position of the time line, clamped to the strip.
    float ClampToStrip(float x) const;
    bool ThumbValueFromPixel(float px);
    static bool Contains(const brio::gui::CBaseWidget& widget, const brio::misc::Vector<float>& p);
    /// Hides the line and raises "timeline_hide".
    void Close();
    /// Moves the whole line by a distance in its own coordinates.
    void MoveBy(const brio::misc::Vector<float>& distance);

    ImagePtr m_Back;
    boost::intrusive_ptr<CScaleWidget> m_Strip;
    ImagePtr m_Thumb;
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_Close;
    std::wstring m_KeyPointImage;
    std::wstring m_AnimationImage;
    std::list<KeyPoint> m_KeyPoints;
    std::list<Animation> m_Animations;
    boost::intrusive_ptr<brio::gui::CScrollWidget> m_Scroll;
    bool m_ThumbDragging = false;
    KeyPoint* m_DraggedKeyPoint = nullptr;
    KeyPoint* m_SelectedKeyPoint = nullptr;
    Animation* m_SelectedAnimation = nullptr;
    bool m_Moving = false;
    brio::misc::Vector<float> m_GrabPoint;
};

/// The factory's creator: empty images and names, no scroll bar; Load follows.
brio::gui::CWidget* CreateTimeLineWidget();

/// Registers "timeline_widget" with the widget factory.
struct RegisterTimeLineWidget {
    RegisterTimeLineWidget();
};

}  // namespace tarn::bge

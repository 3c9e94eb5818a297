// The level editor's floating key-frame panel: a frame scale with time labels and a thumb at the
// current frame, one bar per animated layer (its name in a label on the left) carrying key points at
// frames and a segment between every two neighbours, two scroll bars and a close button. Frame f lies
// at x = 10 + f x step in the scale bar and in every bar. The owner fills it (AddAnimationBar,
// InsertKeyPoint), keeps the layers in step and listens for "value_changed" (current frame),
// "selected" (from the marker), "key_point_changed" (from the key point) and "timeline_close".
// Built by Load from the "le_timeline" element (docs/gui-descriptions.md).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editors/common/scale_labels.h"
#include "engine/graphics/image.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"

namespace brio::graphics {
class CFont;
}
namespace brio::gui {
class CScrollWidget;
}

namespace tarn::le {

/// "mm:ss": whole minutes (at least two digits, going on past 59), then the seconds of the minute.
std::wstring TimeToText(int seconds);

class CTimeLineWidget;

/// The current-frame marker: centred on the x it is given; a press on it starts a scale drag.
class CThumbWidget : public brio::gui::CImageWidget {
public:
    explicit CThumbWidget(const std::wstring& imageName);
    /// Left edge x - width / 2, top y.
    void SetOffset(float x, float y) override;
    /// "selected" to the parent (the scale bar).
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
};

class CTimeLineWidget : public brio::gui::CWidget {
public:
    class CAnimationBarWidget;

    /// A clickable marker (key point or segment): a press selects it and shows it pressed until the
    /// time line takes the selection away.
    class CSelectable : public brio::gui::CButtonWidget {
    public:
        explicit CSelectable(const std::wstring& imageName, const std::wstring& id);

        bool IsSelected() const { return m_Selected; }
        /// The flag and the pressed (selected) or normal look; raises nothing.
        void SetSelected(bool selected);
        /// The modifiers (Shift 1, Control 2, Alt 4) of the press that selected it.
        int GetKeys() const { return m_Keys; }
        /// "selected" to the parent when there is one.
        virtual void RaiseSelected();

        bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                         bool broadcast) override;
        /// The look stays as the selection has it.
        bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
        /// Nothing; handled.
        bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                       bool broadcast) override;

    protected:
        /// The size, with the state pictures stretched over it.
        void Stretch(float width, float height);

    private:
        bool m_Selected = false;
        int m_Keys = 0;
    };

    class CKeyPointWidget : public CSelectable {
    public:
        explicit CKeyPointWidget(const std::wstring& imageName);

        int GetFrame() const { return m_Frame; }
        /// Nothing while locked; else stores the frame and, with notify and a parent, "value_changed".
        void SetFrame(int frame, bool notify);
        bool IsInterpolate() const { return m_Interpolate; }
        void SetInterpolate(bool interpolate) { m_Interpolate = interpolate; }
        bool IsLock() const { return m_Lock; }
        void SetLock(bool lock) { m_Lock = lock; }
        /// The caller's datum, not owned.
        void* GetUserData() const { return m_UserData; }
        void SetUserData(void* data) { m_UserData = data; }
        /// Left edge x - width / 2, top 0 whatever y is.
        void SetOffset(float x, float y) override;

    private:
        void* m_UserData = nullptr;
        bool m_Interpolate = false;
        int m_Frame = 0;
        bool m_Lock = false;
    };
    using KeyPointPtr = boost::intrusive_ptr<CKeyPointWidget>;

    /// The segment between two neighbouring key points; "assigned" (interpolated) follows the left
    /// key point's interpolate flag.
    class CAnimationWidget : public CSelectable {
    public:
        CAnimationWidget(const KeyPointPtr& left, const KeyPointPtr& right, const std::wstring& normalImage,
                         const std::wstring& assignedImage);
        ~CAnimationWidget() override;

        CKeyPointWidget* GetLeft() const { return m_Left.get(); }
        CKeyPointWidget* GetRight() const { return m_Right.get(); }
        bool IsAssigned() const { return m_Assigned; }
        /// The flag and the left key point's interpolate flag; the look follows.
        void SetAssigned(bool on);
        /// From the left key point's centre to the right one's (0.001 wide at least), the look after
        /// the left key point's interpolate flag.
        void DoUpdate() override;

    private:
        friend class CAnimationBarWidget;
        void UpdateLook();

        KeyPointPtr m_Left;
        KeyPointPtr m_Right;
        bool m_Assigned = false;
        brio::graphics::CImage m_NormalImage;
        brio::graphics::CImage m_AssignedImage;
    };
    using AnimationPtr = boost::intrusive_ptr<CAnimationWidget>;
    using KeyPointList = std::list<KeyPointPtr>;
    using AnimationList = std::list<AnimationPtr>;

    /// One bar (id "animation_bar"): key points ascending by frame, segments left to right.
    class CAnimationBarWidget : public brio::gui::CImageWidget {
    public:
        CAnimationBarWidget(CTimeLineWidget& timeLine, int userData);
        ~CAnimationBarWidget() override;

        /// The key point at that frame when there is one; else a new one, with one new segment that
        /// joins it to its neighbour (a segment it falls inside now starts at it).
        CKeyPointWidget* InsertKeyPoint(int frame, bool interpolate, void* userData);
        /// The key point leaves with its segments; its neighbours are joined by one segment.
        void RemoveKeyPoint(CKeyPointWidget& point);
        const KeyPointList& GetKeyPoints() const { return m_KeyPoints; }
        const AnimationList& GetAnimations() const { return m_Animations; }
        /// The first key point with that frame, or null.
        CKeyPointWidget* GetKeyPointByFrame(int frame) const;
        /// The last key point whose frame is not greater, or null.
        CKeyPointWidget* GetNearestKeyPointByFrame(int frame) const;
        CKeyPointWidget* GetSelectedKeyPoint() const { return m_Selected; }
        int GetUserData() const { return m_UserData; }
        bool IsDragging() const { return m_Dragging; }
        /// Every marker leaves; no selection, no drag.
        void Clear();
        /// Every marker's selected flag and look cleared.
        void ClearSelection();
        /// Key points at their frames, then the segments between them.
        void PlaceMarkers();
        /// Forgets the time line (it is going away).
        void ResetTimeLine() { m_TimeLine = nullptr; }

        /// "selected" from a key point prepares its drag and sets the current frame; "selected" and
        /// "value_changed" of markers go on to the time line.
        void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
        /// While dragging, the broadcast move drags the selected key point (and its followers).
        bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
        bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                       bool broadcast) override;
        void DoUpdate() override;

    private:
        void NumberLayers();
        void AddAnimation(AnimationList::iterator place, const KeyPointPtr& left, const KeyPointPtr& right);

        CTimeLineWidget* m_TimeLine;
        KeyPointList m_KeyPoints;
        AnimationList m_Animations;
        CKeyPointWidget* m_Selected = nullptr;
        KeyPointPtr m_LeftNeighbour;
        KeyPointPtr m_RightNeighbour;
        std::vector<int> m_Followers;
        bool m_Dragging = false;
        int m_UserData;
    };

    /// Draws the ticks (frame f at x = f x step) of the visible frames in the markers' row and their
    /// time labels in the row of their own under it (the foot, as high as the font's line), each
    /// whole inside the part "panel_scale" shows.
    class CScaleDrawerWidget : public brio::gui::CWidget {
    public:
        explicit CScaleDrawerWidget(CTimeLineWidget& timeLine);
        /// The visible frames from the scale bar's place in "panel_scale".
        void UpdateRange(float scaleBarX, float scaleBarWidth);
        int GetFirstFrame() const { return m_First; }
        int GetLastFrame() const { return m_Last; }
        void ResetTimeLine() { m_TimeLine = nullptr; }
        void DoDraw(brio::graphics::CRenderer* renderer) override;
        /// Where the labels' row starts: the markers' row ends there.
        float GetLabelRowTop() const;
        /// The labels as they are drawn, in the drawer's coordinates.
        ScaleLabelRow PlaceLabels() const;

    private:
        /// Frames from one label to the next.
        int GetLabelEvery() const;

        CTimeLineWidget* m_TimeLine;
        int m_First = -1;
        int m_Last = -1;
        float m_ShownLeft = 0.0f;
        float m_ShownRight = 0.0f;
    };

    /// The frame scale (id "scale_bar"): a press or a drag on it sets the current frame.
    class CScaleBarWidget : public brio::gui::CImageWidget {
    public:
        CScaleBarWidget(CTimeLineWidget& timeLine, const std::wstring& imageName);
        ~CScaleBarWidget() override;

        /// Then the drawer's visible range.
        void SetOffset(float x, float y) override;
        /// The drawer gets the same size.
        void SetSize(float width, float height) override;
        /// "selected" from the thumb starts a drag.
        void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
        bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
        bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                         bool broadcast) override;
        bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                       bool broadcast) override;
        /// Makes the drawer and the thumb ("thumb_image" of the group); the rest of the group is the
        /// time line's own.
        void Load(const brio::core::CSettingsGroup& description,
                  const brio::core::CSettingsGroup& templates) override;
        /// The thumb at the current frame.
        void DoUpdate() override;

        CThumbWidget* GetThumb() const { return m_Thumb.get(); }
        CScaleDrawerWidget* GetDrawer() const { return m_Drawer.get(); }
        bool IsDragging() const { return m_Dragging; }
        void ResetTimeLine();

    private:
        void SetFrameAt(int x);

        CTimeLineWidget* m_TimeLine;
        boost::intrusive_ptr<CThumbWidget> m_Thumb;
        boost::intrusive_ptr<CScaleDrawerWidget> m_Drawer;
        bool m_Dragging = false;
    };

    using AnimationBarPtr = boost::intrusive_ptr<CAnimationBarWidget>;
    using LabelPtr = boost::intrusive_ptr<brio::gui::CLabelWidget>;
    using AnimationBarList = std::list<std::pair<AnimationBarPtr, LabelPtr>>;
    using WidgetPtr = boost::intrusive_ptr<brio::gui::CWidget>;

    /// Pixels from a bar's left edge to frame 0.
    static constexpr float FrameOrigin = 10.0f;

    /// A frame rate below 1 becomes 20, a step below 1 pixel per frame becomes 1.
    CTimeLineWidget(const std::wstring& id, int totalFrames, int framesPerSecond, float step);
    ~CTimeLineWidget() override;

    /// Null before Load has built the animations container.
    CAnimationBarWidget* AddAnimationBar(const std::wstring& name, int userData);
    /// Every bar cleared and taken out with its label.
    void Clear();
    const AnimationBarList& GetAnimationBars() const { return m_Bars; }

    /// Stored without a range check; with notify and a parent, "value_changed".
    void SetCurrentFrame(int frame, bool notify);
    int GetCurrentFrame() const { return m_CurrentFrame; }
    int GetTotalFrames() const { return m_TotalFrames; }
    int GetFramesPerSecond() const { return m_FramesPerSecond; }
    float GetStep() const { return m_Step; }
    /// Milliseconds: frame x (1000 / frames per second), the division an integer one.
    int FrameToTime(int frame) const;
    /// The frame under an x of a bar or of the scale bar: whole part of (x - 10) / step.
    int FrameAt(float x) const;
    const brio::graphics::CFont* GetFont() const { return m_Font; }
    /// The image id of "keypoint", "anim_normal", "anim_assigned" or "anim_bar" (empty when unknown).
    const std::wstring& GetImageId(const std::wstring& key) const;

    CScaleBarWidget* GetScaleBar() const { return m_ScaleBar.get(); }
    brio::gui::CScrollWidget* GetHorizontalScroll() const { return m_HorizontalScroll.get(); }
    brio::gui::CScrollWidget* GetVerticalScroll() const { return m_VerticalScroll.get(); }
    brio::gui::CWidget* GetAnimationsContainer() const { return m_AnimationsContainer.get(); }
    brio::gui::CWidget* GetLabelsContainer() const { return m_LabelsContainer.get(); }
    brio::gui::CWidget* GetScalePanel() const { return m_ScalePanel.get(); }
    bool IsDragging() const { return m_Dragging; }

    /// Markers' "selected" and "value_changed", the close button, the scroll bars.
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                   bool broadcast) override;
    /// Reads the element's keys and builds the panel from its children "button_close",
    /// "panel_labels", "panel_main", "panel_scale", "panel_animations" ("panel_animation_bar" gives
    /// a bar's height); without one of the four panels it logs and builds no bars.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;

private:
    void ReadKeys(const brio::core::CSettingsGroup& description);
    bool Build(const brio::core::CSettingsGroup& description, const brio::core::CSettingsGroup& templates);
    float ContentWidth() const;
    void UpdateSizes();
    void UpdateVerticalRange();
    void OnHorizontalScroll();
    void PlaceBars();
    void MoveTo(const brio::misc::Vector<int>& point);

    int m_TotalFrames;
    int m_FramesPerSecond;
    float m_Step;
    int m_CurrentFrame = 0;
    WidgetPtr m_ScalePanel;
    WidgetPtr m_AnimationsContainer;
    WidgetPtr m_LabelsContainer;
    boost::intrusive_ptr<CScaleBarWidget> m_ScaleBar;
    WidgetPtr m_MainPanel;
    WidgetPtr m_AnimationsPanel;
    AnimationBarList m_Bars;
    boost::intrusive_ptr<brio::gui::CScrollWidget> m_HorizontalScroll;
    boost::intrusive_ptr<brio::gui::CScrollWidget> m_VerticalScroll;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_Back;
    std::map<std::wstring, std::wstring> m_Images;
    const brio::graphics::CFont* m_Font = nullptr;
    float m_BarHeight = 0.0f;
    bool m_Dragging = false;
    brio::misc::Vector<float> m_PressPoint;
    brio::misc::Vector<float> m_PressOffset;
};

}  // namespace tarn::le

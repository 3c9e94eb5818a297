// A key-frame time line: one bar per animated item (with a label showing its name), each bar holding
// key points at whole frames in ascending order and one animation segment between every two
// neighbours. Key points and animations are selected with a press; a key point follows a drag of the
// pointer frame by frame. The time line tells its parent "key_point_selected", "animation_selected",
// "key_point_changed", "key_point_changing_ended", "value_changed" (the current frame) and
// "timeline_close". Loaded from "time_line_widget" elements (docs/gui-descriptions.md).
#pragma once

#include <list>
#include <utility>

#include "engine/graphics/image.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/misc/generic_iterator.h"

namespace brio::gui {

class CScrollWidget;

class CTimeLineWidget : public CWidget {
public:
    class CAnimationBarWidget;

    /// A key point or an animation: a button picture that shows the pressed state while selected.
    class CSelectable : public CButtonWidget {
    public:
        explicit CSelectable(const graphics::CImage& image);

        bool IsSelected() const { return m_Selected; }
        /// Shows the pressed picture while selected; raises nothing.
        void SetSelected(bool selected);
        /// The state pictures stretch over the new size.
        void SetSize(float width, float height) override;

        bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys,
                         bool broadcast) override;
        bool OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) override;
        bool OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys,
                       bool broadcast) override;

    protected:
        /// The bar it lies on, or null.
        CAnimationBarWidget* GetBar() const;
        virtual void OnPressed() = 0;
        /// A move of the pointer while pressed, in the bar's coordinates.
        virtual void OnDragged(float /*barX*/) {}
        virtual void OnReleased() {}

    private:
        bool m_Selected = false;
        bool m_Held = false;
    };

    class CKeyPointWidget : public CSelectable {
    public:
        explicit CKeyPointWidget(const graphics::CImage& image);

        /// Nothing while locked; else stores the frame and, with notify and a parent, raises "value_changed".
        void SetFrame(int frame, bool notify);
        int GetFrame() const { return m_Frame; }
        void SetInterpolate(bool interpolate) { m_Interpolate = interpolate; }
        bool IsInterpolate() const { return m_Interpolate; }
        void SetLock(bool lock) { m_Lock = lock; }
        bool IsLock() const { return m_Lock; }
        void SetTag(int tag) { m_Tag = tag; }
        int GetTag() const { return m_Tag; }

    protected:
        void OnPressed() override;
        void OnDragged(float barX) override;
        void OnReleased() override;

    private:
        int m_Tag = 0;
        bool m_Interpolate = false;
        int m_Frame = 0;
        bool m_Lock = false;
        bool m_Moved = false;
    };
    using KeyPointPtr = boost::intrusive_ptr<CKeyPointWidget>;

    class CAnimationWidget : public CSelectable {
    public:
        /// Between two key points, in the normal look.
        CAnimationWidget(const KeyPointPtr& left, const KeyPointPtr& right, const graphics::CImage& normal,
                         const graphics::CImage& assigned);

        /// Stores the flag, gives the left key point the same interpolate flag and shows the matching look.
        void SetAssigned(bool assigned);
        bool IsAssigned() const { return m_Assigned; }
        const CKeyPointWidget* GetLeft() const { return m_Left.get(); }
        const CKeyPointWidget* GetRight() const { return m_Right.get(); }

    protected:
        void OnPressed() override;

    private:
        friend class CAnimationBarWidget;

        KeyPointPtr m_Left;
        KeyPointPtr m_Right;
        bool m_Assigned = false;
        graphics::CImage m_NormalLook;
        graphics::CImage m_AssignedLook;
    };
    using AnimationPtr = boost::intrusive_ptr<CAnimationWidget>;
    using KeyPointList = std::list<KeyPointPtr>;
    using AnimationList = std::list<AnimationPtr>;
    using KeyPointIteratorT = misc::CGenericIterator<KeyPointList>;
    using ConstKeyPointIteratorT = misc::CConstGenericIterator<KeyPointList>;
    using AnimationIteratorT = misc::CGenericIterator<AnimationList>;
    using ConstAnimationIteratorT = misc::CConstGenericIterator<AnimationList>;

    /// One bar (id "animation_bar"): the key points and the animations between them, in frame order.
    class CAnimationBarWidget : public CImageWidget {
    public:
        CAnimationBarWidget(CTimeLineWidget& timeLine, int userData);
        ~CAnimationBarWidget() override;

        /// The key point at that frame unchanged when there is one; else a new one, with the animation
        /// that joins it to its neighbour (shortening the one it falls inside).
        CKeyPointWidget* InsertKeyPoint(int frame, bool interpolate, int tag);
        /// False when the key point is not on the bar (null included); takes one animation with it.
        bool RemoveKeyPoint(CKeyPointWidget* keyPoint);
        CKeyPointWidget* GetKeyPointByFrame(int frame);
        const CKeyPointWidget* GetKeyPointByFrame(int frame) const;
        /// The last key point whose frame is not greater; null when the first is later or none.
        CKeyPointWidget* GetNearestKeyPointByFrame(int frame);
        const CKeyPointWidget* GetNearestKeyPointByFrame(int frame) const;
        bool IsKeyPointSelected() const { return m_SelectedKeyPoint != nullptr; }
        CKeyPointWidget* GetSelectedKeyPoint() { return m_SelectedKeyPoint; }
        /// The first animation with its selected flag, or null.
        CAnimationWidget* GetSelectedAnimation();
        unsigned int EnumKeyPoints() { return static_cast<unsigned int>(m_KeyPoints.size()); }
        int GetUserData() const { return m_UserData; }
        /// Every animation, then every key point leaves; no selection.
        void Clear();
        KeyPointIteratorT GetKeyPoints() { return KeyPointIteratorT(m_KeyPoints); }
        ConstKeyPointIteratorT GetKeyPoints() const { return ConstKeyPointIteratorT(m_KeyPoints); }
        AnimationIteratorT GetAnimations() { return AnimationIteratorT(m_Animations); }
        ConstAnimationIteratorT GetAnimations() const { return ConstAnimationIteratorT(m_Animations); }

        /// Takes every selected flag away; raises nothing.
        void ClearSelection();
        /// Selects that key point or animation alone and raises "key_point_selected" or "animation_selected".
        void Select(CSelectable& part);
        /// Places the key points and animations at their frames.
        void LayoutParts();
        CTimeLineWidget* GetTimeLine() const { return m_TimeLine; }
        /// Forgets the time line (it is going away).
        void ResetTimeLine() { m_TimeLine = nullptr; }

        /// "value_changed" of a key point: laid out again, "key_point_changed" to the time line.
        void OnChildAction(const std::wstring& event, CWidget* sender) override;

    private:
        void NumberLayers();
        AnimationPtr MakeAnimation(const KeyPointPtr& left, const KeyPointPtr& right);

        CTimeLineWidget* m_TimeLine;
        int m_UserData;
        KeyPointList m_KeyPoints;
        AnimationList m_Animations;
        CKeyPointWidget* m_SelectedKeyPoint = nullptr;
    };

    using AnimationBarPtr = boost::intrusive_ptr<CAnimationBarWidget>;
    using LabelPtr = boost::intrusive_ptr<CLabelWidget>;
    using AnimationBarPair = std::pair<AnimationBarPtr, LabelPtr>;
    using AnimationBarList = std::list<AnimationBarPair>;
    using AnimationBarIteratorT = misc::CGenericIterator<AnimationBarList>;
    using ConstAnimationBarIteratorT = misc::CConstGenericIterator<AnimationBarList>;

    CTimeLineWidget();
    ~CTimeLineWidget() override;

    int GetCurrentFrame() const { return m_CurrentFrame; }
    /// Stores the frame (no range check); with notify and a parent, "value_changed".
    void SetCurrentFrame(int frame, bool notify);
    int GetFramesPerSecond() const { return m_FramesPerSecond; }
    int GetTotalFrames() const { return m_TotalFrames; }
    float GetPixelsPerFrame() const { return m_PixelsPerFrame; }
    float GetScaleOffset() const { return m_ScaleOffset; }
    bool IsDraggable() const { return m_Draggable; }
    void SetDraggable(bool draggable) { m_Draggable = draggable; }

    /// Milliseconds: (1000 / frames per second) x frame, divided first; 0 at 0 frames per second.
    int FrameToTime(int frame) const;
    /// (frames per second x milliseconds) / 1000, truncated toward zero.
    int TimeToFrame(int milliseconds) const;
    /// (x - scale offset) / pixels per frame, truncated toward zero; 0 at 0 pixels per frame.
    int GetFrameByPos(float x);
    float GetPosByFrame(int frame);

    unsigned int EnumAnimationBars() const { return static_cast<unsigned int>(m_Bars.size()); }
    /// Null without a bar panel ("panel_bars"); else a new bar in it and its label in "panel_labels".
    CAnimationBarWidget* AddAnimationBar(const std::wstring& name, int userData);
    CAnimationBarWidget* GetAnimationBarByUserData(int userData);
    const CAnimationBarWidget* GetAnimationBarByUserData(int userData) const;
    CKeyPointWidget* GetSelectedKeyPoint();
    CAnimationWidget* GetSelectedAnimation();
    /// False when the bar is not in the list; its key points and animations stay as they are.
    bool RemoveAnimationBar(CAnimationBarWidget& bar);
    /// Every bar cleared and taken out with its label.
    void Clear();
    AnimationBarIteratorT GetAnimationBars() { return AnimationBarIteratorT(m_Bars); }
    ConstAnimationBarIteratorT GetAnimationBars() const { return ConstAnimationBarIteratorT(m_Bars); }

    /// The bars and labels stacked in their panels, moved by the values of the first horizontal and the
    /// first vertical scroll bar among the descendants (whose ranges it sets: the scale's length and
    /// the bars' height, with the bar panel's size as page).
    void LayoutBars();
    void OnChildAction(const std::wstring& event, CWidget* sender) override;

    /// From the "time_line_template" and then the element: "frames_per_second", "total_frames",
    /// "pixels_per_frame", "scale_offset", "draggable", the part elements "keypoint", "anim_bar",
    /// "anim_assigned", "anim_normal" (each an "image"), the label keys of the bar names; then the base
    /// keys and the children (among them "panel_bars", "panel_labels", "panel_animation_bar",
    /// "button_close").
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;

    // The part pictures (set by Load).
    graphics::CImage& GetKeyPointLook() { return m_KeyPointLook; }
    graphics::CImage& GetBarLook() { return m_BarLook; }
    graphics::CImage& GetAnimationLook(bool assigned) { return assigned ? m_AssignedLook : m_NormalLook; }

private:
    void LoadKeys(const core::CSettingsGroup& group);
    CBaseWidget* BarPanel() { return FindPanel(L"panel_bars"); }
    CBaseWidget* LabelPanel() { return FindPanel(L"panel_labels"); }
    CBaseWidget* FindPanel(const std::wstring& id);
    static CScrollWidget* FindScrollBar(const CBaseWidget& parent, bool vertical);
    float BarHeight();

    int m_CurrentFrame = 0;
    int m_FramesPerSecond = 30;
    int m_TotalFrames = 100;
    float m_PixelsPerFrame = 4.0f;
    float m_ScaleOffset = 0.0f;
    bool m_Draggable = true;
    AnimationBarList m_Bars;
    graphics::CImage m_KeyPointLook;
    graphics::CImage m_BarLook;
    graphics::CImage m_NormalLook;
    graphics::CImage m_AssignedLook;
    /// The look of the bar names (font, justification).
    LabelPtr m_NameLook;
};

}  // namespace brio::gui

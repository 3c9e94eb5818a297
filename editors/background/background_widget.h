// The background editor's canvas of one background: its name and setting, its image and
// particle-system objects (child widgets, kept in layer order), its paths through a
// tarn::CPathEditorControl, the selected object, the current tool, a time line of the selected object's
// key states and a move/resize/rotate frame. The main window calls the operations from its controls and
// hears the events the canvas raises; the canvas reads a "background" group of
// "properties/backgrounds.xml" and writes its element. Not the game's background widget.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <deque>
#include <map>
#include <string>

#include "editors/background/background_object_control.h"
#include "editors/common/path_editor_control.h"
#include "engine/gui/widget.h"

namespace tarn {
class CFreeTransformWidget;
}

namespace tarn::bge {

class CTimeLineWidget;

// Tools.
constexpr int ToolSelect = 0;
constexpr int ToolCreatePath = 1;
constexpr int ToolEditPath = 2;
constexpr int ToolTransform = 3;

class CBackgroundWidget : public brio::gui::CWidget {
public:
    using Ptr = boost::intrusive_ptr<CBackgroundWidget>;
    using Objects = std::deque<CBackgroundObjectControl::Ptr>;

    /// Pictures of the frame's handles.
    static constexpr const wchar_t* TransformPointImage = L"gui_controls_transformpoint";
    static constexpr const wchar_t* RotationImage = L"gui_controls_rotation";
    static constexpr const wchar_t* PivotImage = L"gui_controls_pivot";

    /// An empty canvas with its path control, its time line (loaded from the "timeline_widget"
    /// "bge_imageobject_timeline" of "GUI") and its frame, both hidden.
    explicit CBackgroundWidget(const std::wstring& name);
    /// A canvas shares its objects with no other: what a save keeps is its written element.
    CBackgroundWidget(const CBackgroundWidget&) = delete;
    CBackgroundWidget& operator=(const CBackgroundWidget&) = delete;
    ~CBackgroundWidget() override;

    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    const std::wstring& GetSetting() const { return m_Setting; }
    /// False when the setting is that already.
    bool SetSetting(const std::wstring& setting);
    int GetTool() const { return m_Tool; }
    /// Values of 4 and above are ignored; a negative one is stored and no tool acts on the mouse.
    void SetTool(int tool);
    CBackgroundObjectControl* GetSelectedObject() const { return m_SelectedObject; }
    const Objects& GetObjects() const { return m_Objects; }
    const boost::intrusive_ptr<CPathEditorControl>& GetPathEditorControl() const { return m_PathControl; }
    const boost::intrusive_ptr<CTimeLineWidget>& GetTimeLine() const { return m_TimeLine; }
    const boost::intrusive_ptr<CFreeTransformWidget>& GetFrame() const { return m_Frame; }
    /// The resource and kind of the objects a right click makes.
    void SetResourceId(const std::wstring& id) { m_ResourceId = id; }
    void SetParticleMode(bool particles) { m_ParticleMode = particles; }
    /// Hides the frame's edge handles while set.
    void SetMaintainRatio(bool maintain);
    void SetDragWithStates(bool drag) { m_DragWithStates = drag; }
    void SetShowPaths(bool show) { m_ShowPaths = show; }
    bool IsShowPaths() const { return m_ShowPaths; }
    bool IsPlayingAll() const { return m_PlayingAll; }
    /// Drawn at that scale (above 0), the widget's matrix mapping the parent's points back to the
    /// picture's; the time line keeps its own size on the screen.
    void SetViewScale(float scale);
    float GetViewScale() const { return m_ViewScale; }
    /// The middle of the canvas as shown, in the parent's coordinates (where dialogs are centred).
    brio::misc::Vector<float> GetShownMiddle() const;
    /// The objects are sorted by layer at the next update.
    void InvalidateObjectOrder() { m_ResortRequested = true; }

    // Objects.
    /// Appended and added as a child; "on_add_object".
    void AddObject(const CBackgroundObjectControl::Ptr& object);
    /// Each appended and added as a child; one "on_add_object" for them all (none for none).
    void AddObjects(const Objects& objects);
    /// False without a selected object.
    bool RemoveSelectedObject();
    /// Null hides the time line; "on_select_object" when the selection changes.
    void SelectObject(CBackgroundObjectControl* object);
    /// A new object centred on the point with one key state at 0, named after its resource, selected.
    CBackgroundObjectControl* CreateImageObject(const std::wstring& resId,
                                                const brio::misc::Vector<float>& point);
    CBackgroundObjectControl* CreateParticleSystemObject(const std::wstring& resId,
                                                         const brio::misc::Vector<float>& point);
    /// The base name the first time, then with the suffix 0001 ... 9999, then 0001 again.
    std::wstring MakeUniqueName(const std::wstring& base);

    // Key states of the selected object; nothing without one.
    void InsertKeyPoint(bool interpolate);
    /// Never the key state at time 0.
    void RemoveKeyPoint();
    /// True when the selected segment's interpolation changed.
    bool EnableInterpolation();
    bool DisableInterpolation();
    bool PasteAnimation(const CBackgroundObjectControl& source);

    // Paths.
    /// Every object on the path leaves it (snap off, first key state only).
    void ReleasePath(const CPathEditorControl::PathPtr& path);
    void ReleaseSelectedObjectFromPath();
    void DeleteSelectedPath();
    /// Ends the path being created: one of at most one point is released ("delete_path"); a new one
    /// of more asks "dialog_lock_path" whether to close it.
    void EndPathCreation();

    // Playback.
    void PlayAll();
    void Play();
    void Stop();
    void Pause();

    // File.
    /// A "background" group: its setting, the paths of its "paths" child and the objects of its
    /// "objects" child. No event, no selection.
    void LoadObjects(const brio::core::CSettingsGroup& group);
    /// The "background" element, indented by that many tabs (the objects two more), lines ending in
    /// "\n".
    void Write(std::string& file, int indent) const;

    // Input and drawing.
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                   bool broadcast) override;
    bool OnDoubleClick(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// The children, then the key-state trails and the paths when shown, then the outline.
    void DoDraw(brio::graphics::CRenderer* renderer) override;
    /// Sorts the objects by layer when asked to.
    void DoUpdate() override;

    /// The last object whose outline holds the point, or null.
    CBackgroundObjectControl* FindObjectAt(const brio::misc::Vector<int>& point) const;

protected:
    /// Runs the "window" of "GUI" with that id modally over the application's top window, centred on
    /// the canvas; its result (0 when it cannot run, logged).
    virtual int RunDialog(const std::wstring& id);

private:
    void Raise(const wchar_t* event);
    template <class Control>
    CBackgroundObjectControl* CreateObject(const std::wstring& resId, const brio::misc::Vector<float>& point);
    /// Enables or disables the selected segment; false when it is so already.
    bool SetInterpolation(bool interpolate);
    void ResetToolView();
    void PlaceFrameOnObject();
    void ApplyFrameToObject();
    /// Refills the time line and selects its key point at the time.
    void RefillTimeLine(float time);
    void OnTimeLineAction(const std::wstring& event);
    bool IsTimeLineHit(const brio::misc::Vector<int>& point) const;
    /// The drag start's distance to the point.
    brio::misc::Vector<float> DragOffset(const brio::misc::Vector<int>& point) const;

    std::wstring m_Name;
    std::wstring m_Setting;
    int m_Tool = ToolSelect;
    boost::intrusive_ptr<CTimeLineWidget> m_TimeLine;
    Objects m_Objects;
    bool m_ResortRequested = false;
    bool m_TimeLineDragged = false;
    bool m_ObjectDragged = false;
    brio::misc::Vector<float> m_DragOrigin;
    brio::misc::Vector<float> m_DragStart;
    CBackgroundObjectControl* m_SelectedObject = nullptr;
    std::map<std::wstring, int> m_NameCounters;
    bool m_ParticleMode = false;
    std::wstring m_ResourceId;
    bool m_MaintainRatio = false;
    boost::intrusive_ptr<CPathEditorControl> m_PathControl;
    boost::intrusive_ptr<CFreeTransformWidget> m_Frame;
    bool m_PlayingAll = false;
    bool m_DragWithStates = false;
    bool m_ShowPaths = true;
    float m_ViewScale = 1.0f;
};

}  // namespace tarn::bge

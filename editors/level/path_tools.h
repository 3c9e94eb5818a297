// The level editor's three path tools over the canvas: selecting a path and moving, scaling or
// turning it whole with a transform frame (arrows nudge it), creating a path click by click (a right
// click finishes it), and editing points and handles with a context menu for straight or curved
// segments, inserting and deleting points. Positions reach the tools in view coordinates and are
// turned into level coordinates first; the objects that follow a path snapped move with it.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "editors/level/le_main_window.h"
#include "engine/base/rect.h"

namespace brio::gui {
class CContextMenu;
class CTreeWidget;
}  // namespace brio::gui

namespace tarn {
class CFreeTransformWidget;
class CPathEditor;
}  // namespace tarn

namespace tarn::le {

/// A tool's point (view coordinates) in level coordinates: minus the view's scroll offset.
brio::misc::Vector<float> ToolLevelPosition(const CLevelEditorMainWindow& window,
                                            const brio::misc::Vector<int>& point);
/// Every control of the layers that follows the path snapped is put at its own path position.
void PlaceSnappedControls(const CPathEditor* path, const LayerList& layers);
/// How many objects of the layers follow the path (snapped to it): they stop moving when it goes.
int CountPathFollowers(const CPathEditor& path, const LayerList& layers);
/// Every control that follows the path loses it and stops snapping.
void DetachFromPath(const CPathEditor& path, const LayerList& layers);
/// The tree's path node of that path, if any, leaves the tree.
void RemovePathNode(brio::gui::CTreeWidget& tree, const CPathEditor& path);

/// Tool 1 ("select_path").
class CLevelEditorMainWindow::CToolSelectPath : public CLevelEditorMainWindow::CToolWidget {
public:
    CToolSelectPath(CLevelEditorMainWindow& window, LayerList& layers, CPathEditorControl& paths);
    ~CToolSelectPath() override;

    /// Clears the path selection and reports "selection_changed".
    void Reset() override;
    /// To the tree: the current path's node alone selected. From it: the last selected path node's
    /// path (else the first path) becomes current; the frame follows, no event.
    void SyncSelection(brio::gui::CTreeWidget& tree, bool toTree) override;
    /// The frame around the current path (hidden without one); the path captures its shape.
    void UpdateFrame();
    void SelectionChanged();
    /// The captured shape of the current path put into the frame, the snapped objects following.
    void ApplyFrameToPath();
    CFreeTransformWidget* GetFrame() const { return m_Frame.get(); }
    /// The window's path editor control, which the path tools share.
    CPathEditorControl& GetPaths() const { return m_Paths; }

    /// Left presses select and start moving; a right press is swallowed, a middle one is not.
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                   bool broadcast) override;
    /// "path_double_click" over a path.
    bool OnDoubleClick(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    /// The arrows move the framed path by one unit.
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    /// The frame's "moved", "rotated" and "resized"; nothing else is passed on.
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;

private:
    bool IsFrameUsable() const;

    boost::intrusive_ptr<CFreeTransformWidget> m_Frame;
    brio::misc::Rect<float> m_CapturedRect;
    float m_CapturedAngle = 0.0f;
};

/// Tool 2 ("create_path"): left clicks add points, the first starting a new path ("add_path").
class CLevelEditorMainWindow::CToolCreatePath : public CLevelEditorMainWindow::CToolWidget {
public:
    CToolCreatePath(CLevelEditorMainWindow& window, LayerList& layers, CPathEditorControl& paths);
    ~CToolCreatePath() override;

    /// Finishes the path, then clears the selection.
    void Reset() override;
    /// Ends the path being made: open with two points or more; a shorter one releases its objects,
    /// reports "delete_path" while still current and is deleted.
    void FinishPath();

    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                   bool broadcast) override;
};

/// Tool 3 ("edit_path"): drags points and handles; a right press opens the point menu.
class CLevelEditorMainWindow::CToolEditPath : public CLevelEditorMainWindow::CToolWidget {
public:
    /// Item ids of the point menu.
    static constexpr int ItemStraight = 0, ItemCurve = 1, ItemInsertPoint = 2, ItemDeletePoint = 3,
                         ItemCancel = 4;

    CToolEditPath(CLevelEditorMainWindow& window, LayerList& layers, CPathEditorControl& paths);
    ~CToolEditPath() override;

    /// The menu opened last, while the tool holds it (the base's menu member).
    brio::gui::CContextMenu* GetMenu() const;

    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                   bool broadcast) override;
    /// The menu's "menu_item_selected"; other senders are ignored.
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;

protected:
    /// Enabled: the handles are shown. Disabled: the selection is cleared and the handles hidden.
    void OnDisabledChanged(bool disabled) override;

private:
    /// The menu for a right press at p, or none when p misses every point and segment.
    void OpenMenu(const brio::misc::Vector<float>& p);
    /// Deletes the selected point; a path left too short leaves the level, its objects and the tree.
    void DeletePoint();
};

}  // namespace tarn::le

// editors/background holds the background editor: canvases, objects, paths, time line, backgrounds file.
//
// The background editor's one window: a canvas (CBackgroundWidget) per background of
// "properties/backgrounds.xml", laid on top of each other with only the current one shown, beside a
// movable tools panel whose controls edit the current background, its objects, key states and paths.
// Scripts make it (tarn.bge.CBackgroundEditorMainWindow), load it from the window description
// "background_editor" and call LoadBackgrounds. Mouse, key and child-action events never reach the
// window's script table; its drawing and update callbacks do.
#pragma once

#include <array>
#include <boost/intrusive_ptr.hpp>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editors/background/background_widget.h"
#include "editors/background/backgrounds_file.h"
#include "editors/background/resource_lists.h"
#include "engine/gui/window.h"

namespace brio::gui {
class CButtonWidget;
class CCheckboxWidget;
class CComboBoxWidget;
class CEditWidget;
class CImageBoxWidget;
class CLabelWidget;
class CListWidget;
class CRadioButtonGroupWidget;
class CTabWidget;
}  // namespace brio::gui

namespace tarn::bge {

class CPanelWidget;

/// The window's controls, by number.
enum WidgetNumber {
    PanelTools,
    MainPanel,
    EditName,
    EditDescription,
    EditWidth,
    EditHeight,
    EditPositionX,
    EditPositionY,
    EditAngle,
    EditLayer,
    EditColorR,
    EditColorG,
    EditColorB,
    EditColorA,
    EditBeginTime,
    EditKeyPointNewPos,
    EditBackgroundName,
    EditPathName,
    CheckFixEmitter,
    CheckAdditive,
    CheckSnap,
    CheckNoDrag,
    CheckVerticalFlip,
    CheckHorizontalFlip,
    CheckInterpolateAnimation,
    CheckLockPath,
    CheckLinePath,
    CheckMaintainRatio,
    CheckDragWithStates,
    CheckShowPaths,
    LabelKeyPointCurPos,
    LabelLeftKeyPointPos,
    LabelRightKeyPointPos,
    ComboPath,
    ComboAnimBehavior,
    ComboSettings,
    ListGroups,
    ListObjects,
    ListBackgrounds,
    ListImages,
    RadioGroupTools,
    ButtonRemoveObject,
    ButtonTileObject,
    ButtonLoad,
    ButtonSave,
    ButtonSaveAll,
    ButtonAddBackground,
    ButtonRemoveBackground,
    ButtonInsertKeyPoint,
    ButtonRemoveKeyPoint,
    ButtonPlay,
    ButtonPlayAll,
    ButtonStop,
    ButtonPause,
    ButtonCopyAnimation,
    ButtonPasteAnimation,
    ButtonExit,
    ButtonInsertPathPoint,
    ButtonDeletePathPoint,
    PreviewWindow,
    WidgetCount
};

/// The id of a control in the window description.
const wchar_t* GetWidgetId(WidgetNumber number);

/// The smallest side a box takes, and the highest layer.
constexpr double MinTypedSide = 0.001, MaxTypedLayer = 1000.0;
/// A colour channel's largest value, and the longest time in seconds an emitter runs before it shows.
constexpr double MaxChannel = 255.0, MaxBeginTime = 3600.0;
/// The most copies one Tile makes; a tiling that needs more makes none, after a message.
constexpr std::size_t MaxTileCopies = 1024;
/// A place, size, angle or time as a field shows it: three decimals at most, no trailing zeros
/// ("12", "0.125", "-3.5").
std::wstring FormatFieldNumber(float value);

class CBackgroundEditorMainWindow : public brio::gui::CWindow {
public:
    using BackgroundPtr = CBackgroundWidget::Ptr;
    using Backgrounds = std::vector<BackgroundPtr>;

    CBackgroundEditorMainWindow();
    ~CBackgroundEditorMainWindow() override;

    /// The window, then its controls by id (a missing one is logged and its commands do nothing),
    /// the resource lists and the setting ids; the path-point buttons start disabled.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    /// Reads the backgrounds file and shows the first background's state.
    void LoadBackgrounds();

    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// A press goes to an open dialog alone, else to the tools panel (a press no control takes
    /// starts dragging it), else to the current background only.
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                   bool broadcast) override;
    bool OnDoubleClick(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    /// Control+C and Control+V copy and paste the selected path.
    bool OnChar(wchar_t ch, int keys, int data, bool broadcast) override;
    /// Enter and Escape reach an open dialog as "key_down_enter" and "key_down_escape"; a key the
    /// widgets leave is Insert (adds a key state) or Delete (asks to remove the selected object, else
    /// the selected path), and the result stays the widgets' (false).
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    /// Refills the object list once after a layer changed.
    void DoUpdate() override;
    void DoDraw(brio::graphics::CRenderer* renderer) override;

    // The state shown in the controls.
    /// Shows the background (or none) and hides the one shown before.
    void SetCurrentBackground(CBackgroundWidget* background);
    void ShowObjectProperties();
    void ShowPathProperties();
    /// The current background's objects, the selected one's line selected.
    void FillObjectList();
    /// Selects the line of the current background's selected object (none without one), unannounced.
    void ShowSelectedObjectLine();
    void FillPathList();
    /// Plain names.
    void FillBackgroundList();
    /// "*" before the name of each modified background.
    void UpdateBackgroundList();
    /// Flags the current background modified, when it is not yet.
    void MarkModified();
    /// The edit box being typed in loses the focus, so that its command takes what it shows (a press
    /// elsewhere, Enter, Tab and the saves run it first).
    void TakeTypedText();
    /// The direct child with the id of the content of page 0, 1, 2 or 3, the first found; or null.
    static brio::gui::CWidget* FindPanelWidget(const brio::gui::CTabWidget& tabs, const std::wstring& id);

    // The backgrounds file.
    /// Every background of the file as a canvas, the first one current; the canvases of before go.
    void ReadBackgrounds();
    /// A new empty background, current and modified (leaving asks about it), in the file once saved;
    /// its setting is that of the background shown before, else "level" when the settings offer it.
    void AddBackground();
    /// The box being typed in takes its text; then, after a question naming the backgrounds changed
    /// or removed since their last save, when there are any, ReadBackgrounds. No: nothing changes.
    void Reload();
    std::wstring MakeBackgroundName() const;
    /// Writes the file with the current background as it is now and every other as last saved; the
    /// background counts as saved only when the file was written (else a message says so). Without a
    /// current background only removals not yet saved are written. False when nothing was written.
    bool SaveBackground();
    /// Writes every background as it is now; false when the file was not written (nothing changes).
    bool SaveAllBackgrounds();
    /// Asks (naming the levels that play on it, when any), then takes the current background out of
    /// the list; the file loses it at the next save, and leaving asks about it until then.
    void RemoveBackground();
    /// Asks about each modified background, then shuts the application down, unless called off.
    void Exit();
    /// A close of the program's window asks as Exit does (a question already open answers first).
    bool OnCloseRequest() override;
    /// The run ends without Exit's questions all answered (SIGTERM, also while they are open): the work
    /// not yet saved is kept (KeepUnsavedWork), once; nothing after a finished Exit.
    void OnProgramEnd() override;
    /// The box being typed in takes its text, then every modified background but those Exit's questions
    /// were answered Skip (or Skip all) for, and every removal, is written as Exit's "Save all" would;
    /// a file that cannot be written is logged. False when something was to be kept and the file was
    /// not written.
    bool KeepUnsavedWork();

    // Commands of the controls.
    void OnObjectLineSelected();
    void OnNameEdited();
    void OnPathNameEdited();
    void OnDescriptionEdited();
    void OnLayerEdited();
    void OnPositionXEdited();
    void OnPositionYEdited();
    void OnAngleEdited();
    void OnWidthEdited();
    void OnHeightEdited();
    void OnColorEdited();
    void OnFixEmitterChecked();
    void OnVerticalFlipChecked();
    void OnHorizontalFlipChecked();
    void OnBeginTimeEdited();
    void OnMaintainRatioChecked();
    void OnAdditiveChecked();
    void InsertKeyPoint();
    void RemoveKeyPoint();
    void OnInterpolateChecked();
    void CopyAnimation();
    void PasteAnimation();
    void Play();
    void PlayAll();
    void Stop();
    void Pause();
    void OnAnimBehaviorSelected();
    void RemoveObject();
    /// Asks for the origin, then fills the background with copies of the object from it (at most
    /// MaxTileCopies, else none and a message).
    void TileObject();
    void OnToolChecked();
    void OnKeyPointTimeEdited();
    void OnSnapChecked();
    void OnPathLineSelected();
    void InsertPathPoint();
    void DeletePathPoint();
    void OnLockPathChecked();
    void OnLinePathChecked();
    /// An empty (or blank) name, or one another background holds, is refused with a message, as is a
    /// rename of a background that levels play on; the box shows the name again.
    void OnBackgroundNameEdited();
    void OnBackgroundLineSelected();
    void OnSettingSelected();
    void OnNoDragChecked();
    void OnDragWithStatesChecked();
    void OnShowPathsChecked();
    void CopyPath();
    void PastePath();
    void DeletePath();
    // Events of the current background.
    void OnSelectObject();
    void ShowKeyPointTimes();
    void ShowAnimationInterpolation();
    void ShowTool();
    void OnClickObject();
    void OnObjectChanged();
    void OnObjectAddedOrRemoved();
    // The resource lists.
    void OnGroupSelected();
    void OnResourceSelected();
    void ApplyResourceSelection();

    // How the questions are prepared before they run.
    /// Puts each text in place of the "%s" of the dialog's label of that id.
    static std::function<void(brio::gui::CWindow&)> FillIn(std::vector<std::pair<std::wstring, std::wstring>> texts);
    /// FillIn of "label_question".
    static std::function<void(brio::gui::CWindow&)> NameInQuestion(const std::wstring& text);
    /// The names joined in place of the "%s" of "label_question", as many as its width holds.
    static std::function<void(brio::gui::CWindow&)> NamesInQuestion(std::vector<std::wstring> names);

    const Backgrounds& GetBackgrounds() const { return m_Backgrounds; }
    CBackgroundWidget* GetCurrentBackground() const { return m_CurrentBackground; }
    CBackgroundObjectControl* GetCurrentObject() const { return m_CurrentObject.get(); }
    bool IsModified(const CBackgroundWidget* background) const;
    /// Null when the description lacks it.
    brio::gui::CWidget* GetControl(WidgetNumber number) const { return m_Controls[number]; }
    const std::wstring& GetPathClipboard() const { return m_PathClipboard; }
    const CResourceLists& GetResourceLists() const { return m_Resources; }

protected:
    /// Runs the "window" of "GUI" with that id modally over this window, centred on the current
    /// background, after `prepare` saw it; its result (0 when it cannot run, logged).
    virtual int RunDialog(const std::wstring& id,
                          const std::function<void(brio::gui::CWindow&)>& prepare = {});
    /// Ends the run (the application's shutdown).
    virtual void QuitEditor();
    /// The levels of the campaigns that play on the background (FindLevelsUsingBackground).
    virtual std::vector<std::wstring> FindLevelsUsing(const std::wstring& background);

private:
    using Command = void (CBackgroundEditorMainWindow::*)();
    struct Reaction {
        WidgetNumber sender;
        const wchar_t* event;
        Command command;
    };
    static const std::vector<Reaction>& ControlReactions();
    struct BackgroundReaction {
        const wchar_t* event;
        Command command;
    };
    static const std::vector<BackgroundReaction>& BackgroundReactions();

    template <class T>
    T* Get(WidgetNumber number) const {
        return static_cast<T*>(m_Controls[number]);
    }
    brio::gui::CEditWidget* Edit(WidgetNumber n) const;
    brio::gui::CCheckboxWidget* Check(WidgetNumber n) const;
    brio::gui::CListWidget* List(WidgetNumber n) const;
    brio::gui::CComboBoxWidget* Combo(WidgetNumber n) const;
    brio::gui::CLabelWidget* Label(WidgetNumber n) const;
    /// Finds the control in the tab pages and keeps it when it is of its kind; logs a missing one.
    void FindControl(const brio::gui::CTabWidget& tabs, WidgetNumber number);
    void KeepControl(WidgetNumber number, brio::gui::CWidget* widget);
    void EnableControl(WidgetNumber number, bool enabled);
    void SetEditText(WidgetNumber number, const std::wstring& text);
    void CheckControl(WidgetNumber number, bool checked);

    /// A canvas placed, sized and layered by the template.
    BackgroundPtr MakeCanvas(const std::wstring& name) const;
    /// Takes every canvas out of the window (the current one too).
    void RemoveCanvases();
    void RemoveCanvas(CBackgroundWidget* background);
    /// Shows "dialog_cannot_save_backgrounds".
    void ReportNotSaved();
    /// Selects line i of the background list with the event raised.
    void SelectBackgroundLine(int line);
    /// The position of the background in the list; -1 when it is not there.
    int IndexOf(const CBackgroundWidget* background) const;
    /// Writes the object into its selected key state.
    static void Capture(CBackgroundObjectControl& object);
    /// The current object and background, or false.
    bool HasObject() const { return m_CurrentBackground && m_CurrentObject; }
    /// A one-line edit box has the focus (in a box of many lines Enter and Tab are text).
    bool IsTypingOneLine() const;
    /// Writes the saved snapshots as they stand (after removals); false when the file was not written.
    bool WriteRemovals();
    void SaveBackgroundCommand();
    void SaveAllBackgroundsCommand();
    /// The box's number (ReadNumberBox) when it lies within low..high; else nothing, after the range
    /// window.
    std::optional<float> TypedNumber(const brio::gui::CEditWidget& edit, double low, double high);
    void OnSizeEdited(bool width);
    void OnPositionEdited(bool x);
    void EnablePathPointButtons();

    Backgrounds m_Backgrounds;
    CSavedBackgrounds m_Saved;
    CBackgroundWidget* m_CurrentBackground = nullptr;
    /// Held: an object removed from its background stays valid until the panel lets it go.
    CBackgroundObjectControl::Ptr m_CurrentObject;
    bool m_ObjectListPending = false;
    bool m_PanelDragging = false;
    brio::misc::Vector<float> m_DragStart;
    brio::misc::Vector<float> m_PanelStart;
    CBackgroundObjectControl::Ptr m_AnimationClipboard;
    std::wstring m_PathClipboard;
    const brio::core::CSettingsGroup* m_BackgroundTemplate = nullptr;
    std::array<brio::gui::CWidget*, WidgetCount> m_Controls{};
    /// The text each edit field was last given or left with: a focus loss on an unchanged field writes
    /// nothing (the fields show values to three decimals that may have more).
    std::array<std::wstring, WidgetCount> m_EditTexts{};
    std::map<const CBackgroundWidget*, bool> m_Modified;
    /// The names of the backgrounds removed since the file was last written.
    std::vector<std::wstring> m_RemovedUnsaved;
    /// Exit's questions were answered, or the program's end kept the work: nothing more is written.
    bool m_Left = false;
    /// The backgrounds the open Exit's questions were answered Skip for.
    std::set<const CBackgroundWidget*> m_Skipped;
    /// The program ends: no question is shown.
    bool m_Ending = false;
    CBackgroundsFile m_File;
    CResourceLists m_Resources;
};

/// A new window, for the script constructor.
CBackgroundEditorMainWindow* CreateBackgroundEditorMainWindow();

}  // namespace tarn::bge

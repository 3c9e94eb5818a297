// The brick-template editor's model: the edited copies of the registry's templates, the one being
// edited, the typed-value edits of its fields, and the commands that change the registry (new,
// commit, delete). The editor's window feeds it its controls and refills its form after a change.
//
//   CTemplateEditing editing(CBrickTemplateSets::Instance(), le::CCampaigns::Instance());
//   editing.Select(sets.FindTemplate(L"red"));
//   if (editing.ApplyWidth(widthEdit)) ... refill the form
//   editing.CommitTemplate();
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "editors/brick/editor_brick_template.h"
#include "editors/common/widget_helpers.h"
#include "game/level_data/brick_template_sets.h"

namespace brio::gui {
class CBaseWindow;
class CEditWidget;
class CSliderWidget;
}  // namespace brio::gui

namespace brio::sound {
class CAudioManager;
}

namespace tarn::le {
class CCampaigns;
}

namespace tarn {

/// The slider's value times the factor, stored when it differs from target by 0.001 or more. False
/// (target untouched) for a null slider or a smaller change.
bool UpdateFloatFromSlider(float& target, const boost::intrusive_ptr<brio::gui::CSliderWidget>& slider,
                           float factor);

}  // namespace tarn

namespace tarn::be {

/// The window shown when a delete is refused because a level uses the template.
constexpr const wchar_t* DeleteRefusedWindowId = L"brick_template_delete_window";
/// The window shown when a commit would rename a template that a level uses.
constexpr const wchar_t* RenameRefusedWindowId = L"brick_template_rename_window";
/// The window shown when a delete or a rename is refused because a campaign lays the template as its
/// bonus brick.
constexpr const wchar_t* BonusBrickRefusedWindowId = L"brick_template_bonus_brick_window";
/// The window shown when Add finds a picture on every hit point.
constexpr const wchar_t* ImagesFullWindowId = L"brick_template_images_full_window";
/// The windows shown when a typed id is refused: empty, or held by another template.
constexpr const wchar_t* IdEmptyWindowId = IdEmptyMessage;
constexpr const wchar_t* IdTakenWindowId = IdUsedMessage;
/// The question before the editor closes while an edit is not kept; its label "text" names them.
constexpr const wchar_t* UnkeptWindowId = L"brick_template_unkept_window";
/// The base of new template ids.
constexpr const wchar_t* NewTemplateIdBase = L"brick_template";
/// Degrees to radians as the angle edit converts them (3.1415 / 180 in single precision).
constexpr float DegreesToRadians = 0.017452778f;
/// The most hit points a template has, or takes from one hit on its hard side.
constexpr double MaxHitPoints = 1000.0;
/// The turn of a template either way, in degrees.
constexpr double MaxAngle = 360.0;
/// A template's smallest side; its largest is MaxPlacement.
constexpr double MinSide = 1.0;

/// base, "_", then n with zeros in front: four digits below 10, five from 10 to 99999, and no zeros
/// from 100000 on.
std::wstring MakeNumberedId(const std::wstring& base, std::int32_t n);
/// The angle as the form shows it, in degrees.
float AngleInDegrees(float radians);
/// True when a brick of a layer (or of a layer's group) of any level of any campaign has a template
/// of that id. Levels not yet read are read from their campaigns.
bool IsTemplateUsedByLevels(le::CCampaigns& campaigns, const std::wstring& id);
/// True when a campaign of the collection names the id as its bonus brick template.
bool IsBonusBrickTemplate(le::CCampaigns& campaigns, const std::wstring& id);

class CTemplateEditing {
public:
    /// Ordered by the registered template's address.
    using CopyMap = std::map<BrickTemplatePtr, EditorBrickTemplatePtr>;
    using EditPtr = boost::intrusive_ptr<brio::gui::CEditWidget>;
    using SliderPtr = boost::intrusive_ptr<brio::gui::CSliderWidget>;
    /// Opens a message window of that id over the editor.
    using MessageWindow = std::function<void(const std::wstring& windowId)>;

    enum class CommitResult {
        Committed,
        NoTemplate,
        NoImages,
        NoSet,
        IdTaken,
        UsedByLevel,
        UsedAsBonusBrick
    };
    enum class DeleteResult { Deleted, NoTemplate, NoSet, UsedByLevel, UsedAsBonusBrick };
    /// Whether a template's id is held outside the sets, which then must keep it.
    enum class Use { None, Level, BonusBrick };
    /// True when the opener holds a brick of that template id that no level record holds yet (the
    /// level editor's canvas).
    using CanvasUse = std::function<bool(const std::wstring& id)>;

    /// Neither is owned; both must outlive the model. Messages go to tarn::ModalWindow over the top
    /// window until SetMessageWindow.
    CTemplateEditing(CBrickTemplateSets& sets, le::CCampaigns& campaigns);

    void SetMessageWindow(MessageWindow show) { m_ShowMessage = std::move(show); }
    /// Runs a question window of that id with the names in its label "text": its answer.
    using QuestionWindow =
        std::function<int(const std::wstring& windowId, const std::vector<std::wstring>& names)>;
    /// RunLabelNamesWindow over the top window until set.
    void SetQuestionWindow(QuestionWindow ask) { m_Ask = std::move(ask); }
    /// Run after every commit that reached the registry (the level editor re-applies its bricks).
    void SetCommitListener(std::function<void()> listener) { m_OnCommit = std::move(listener); }
    void SetCanvasUse(CanvasUse use) { m_CanvasUse = std::move(use); }
    /// Every check before a template's id leaves the sets: the opener's canvas, every level of every
    /// campaign, and the campaigns' bonus brick.
    Use FindUse(const std::wstring& id) const;

    /// Makes the template the one being edited, with the copy it had or a new one; null edits none.
    void Select(const BrickTemplatePtr& registered);
    const BrickTemplatePtr& GetSelected() const { return m_Selected; }
    /// Null when none is selected.
    CEditorBrickTemplate* GetEdited() const { return m_Edited.get(); }
    const CopyMap& GetCopies() const { return m_Copies; }

    // The typed-value edits of the edited copy: true when the form is to be refilled, the copy having
    // changed or the text been refused (the box then shows the kept value again); false changes
    // nothing, also without an edited copy or control. Text that is no number, or a number out of the
    // box's range, is refused through CheckTypedRange, which names the range, over the range window's
    // parent.
    /// 0 to MaxMass.
    bool ApplyMass(const EditPtr& edit);
    /// MinSide to MaxPlacement; the size by the shape (a circle takes the width as height, a
    /// triangle width x sqrt(3) / 2).
    bool ApplyWidth(const EditPtr& edit);
    bool ApplyHeight(const EditPtr& edit);
    /// The edit holds degrees, -MaxAngle to MaxAngle.
    bool ApplyAngle(const EditPtr& edit);
    /// Whole, 1 to MaxHitPoints.
    bool ApplyMaxHp(const EditPtr& edit);
    /// Whole, 0 to MaxScore.
    bool ApplyScore(const EditPtr& edit);
    /// -MaxPlacement to MaxPlacement.
    bool ApplyRestrainX(const EditPtr& edit);
    bool ApplyRestrainY(const EditPtr& edit);
    /// Whole, 1 to MaxHitPoints.
    bool ApplyHpFromHardSide(const EditPtr& edit);
    /// The window the range refusals open over; the top window until set.
    void SetRangeWindowParent(brio::gui::CBaseWindow* parent) { m_RangeParent = parent; }
    /// Clamped to 0..1.
    bool ApplyLightK(const SliderPtr& slider);
    /// The id when no other template or copy holds it (the selected template's own id is free to
    /// its copy); an empty or taken id is refused with its message window.
    bool ApplyId(const std::wstring& id);

    // Choices from the form's lists (line numbers from 0).
    /// Line 0 rectangle 50 x 26, 1 triangle 50 wide, any other circle 50 x 50.
    bool ApplyShape(int line);
    bool ApplyPhysicalState(int line);
    /// The set the template moves to on commit.
    bool ApplySetting(const std::wstring& setting);
    /// Line 0 stands for none; other lines give their text.
    bool ApplySound(int line, const std::wstring& text);
    bool ApplyHardSideSound(int line, const std::wstring& text);
    bool ApplyFeedBack(int line, const std::wstring& text);
    /// Sets or clears the flag bit as the box is checked.
    bool ApplyFlag(bool checked, std::uint32_t bit);
    /// The current hp becomes the hp of that line of the images list (max hp past the end).
    bool OnImageLineSelected(int line);
    /// The copy takes the id of its top image when that id is free, the designer typed none for it
    /// and FindUse finds no use of the selected template; true when the id changed. Nothing is shown.
    bool TakeTopImageId();

    /// Stops the sound started last, then plays the sound of that line of a sound list (line 0
    /// stands for none) through the audio manager; no template needed.
    void PlaySound(int line, const std::wstring& soundId);
    /// The application's audio manager until set; null plays nothing.
    void SetAudioManager(brio::sound::CAudioManager* audio) { m_Audio = audio; }
    unsigned int GetSoundHandle() const { return m_SoundHandle; }

    /// False when a set holds a template of that id or an edited copy has it.
    bool IsIdFree(const std::wstring& id) const;

    /// A new template in the set of that id, with the first free numbered id, the shape of the shape
    /// filter's line (2 triangle, 3 circle, else rectangle) and a blank picture at hp 1; it becomes
    /// the selected one. Null, logged, when no set has that id; the id counter then stays.
    BrickTemplatePtr NewTemplate(const std::wstring& setting, int shapeLine);
    /// The program's start: the next new id is tried from 0 again.
    static void ResetNewIdCounter();

    /// Writes the edited copy back: into the registered template when its id and set stay, else as a
    /// new template of the copy's set in place of the old one, which then becomes the selected one.
    /// Refused without images, when the copy's set does not exist, with the id windows when the id is
    /// empty or another template of that set holds it, and (with the rename or bonus-brick window)
    /// when FindUse finds the old id in use.
    CommitResult CommitTemplate();
    /// The ids of the edited copies that differ from their templates (edits not kept), sorted.
    std::vector<std::wstring> UnkeptIds() const;
    /// True when the editor may close: every edit is kept, or UnkeptWindowId, naming the others, is
    /// answered with yes.
    bool MayClose() const;
    /// Removes the selected template from its set and forgets its copy; refused (with the delete or
    /// bonus-brick window) while FindUse finds it in use.
    DeleteResult DeleteTemplate();

private:
    bool IsIdFreeForEdited(const std::wstring& id) const;
    void ShowMessage(const std::wstring& windowId) const {
        if (m_ShowMessage) m_ShowMessage(windowId);
    }
    brio::gui::CBaseWindow* RangeParent() const;
    bool ApplyChoice(const std::wstring& (CBrickTemplate::*get)() const,
                     void (CBrickTemplate::*set)(const std::wstring&), int line, const std::wstring& text);

    CBrickTemplateSets& m_Sets;
    le::CCampaigns& m_Campaigns;
    CopyMap m_Copies;
    BrickTemplatePtr m_Selected;
    EditorBrickTemplatePtr m_Edited;
    MessageWindow m_ShowMessage;
    QuestionWindow m_Ask;
    std::function<void()> m_OnCommit;
    CanvasUse m_CanvasUse;
    brio::gui::CBaseWindow* m_RangeParent = nullptr;
    brio::sound::CAudioManager* m_Audio;
    /// The sound started last; 0 for none.
    unsigned int m_SoundHandle = 0;
};

}  // namespace tarn::be

#include "editors/level/path_dialog.h"

#include "editors/common/label_text_window.h"
#include "editors/common/path_editor.h"
#include "editors/common/path_editor_control.h"
#include "editors/common/widget_helpers.h"
#include "editors/level/layer.h"
#include "editors/level/path_distribution.h"
#include "editors/level/simple_dialogs.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/tree_widget.h"
#include "game/common/game_utils.h"

namespace tarn::le {

namespace {

constexpr const wchar_t* PathDialogId = L"dialog_path_edit";
constexpr const wchar_t* NameEmptyMessage = L"dialog_path_name_empty";
constexpr const wchar_t* NameUsedMessage = L"dialog_path_name_already_used";

/// The widget ids by key.
const wchar_t* const WidgetIds[] = {L"edit_path_name", L"check_lock_path", L"check_even_distribution",
                                    L"check_batch_moving"};

}  // namespace

CDialogPathEdit::CDialogPathEdit(std::wstring* name, bool* lock, bool* evenDistribution, bool* batchMoving,
                                 const boost::intrusive_ptr<CPathEditorControl>& paths)
    : m_Name(name),
      m_Lock(lock),
      m_EvenDistribution(evenDistribution),
      m_BatchMoving(batchMoving),
      m_Paths(paths) {}

CDialogPathEdit::~CDialogPathEdit() {
    m_Widgets.clear();
    m_Paths.reset();
}

void CDialogPathEdit::Load(const brio::core::CSettingsGroup& description,
                           const brio::core::CSettingsGroup& templates) {
    CDialog::Load(description, templates);
    m_Widgets.clear();
    for (int key = EditName; key <= CheckBatchMoving; ++key)
        if (const auto widget = GetWidget(WidgetIds[key], false)) m_Widgets[key] = widget.get();
    if (auto* edit = Find<brio::gui::CEditWidget>(EditName)) edit->SetText(*m_Name);
    const std::pair<WidgetKey, bool> flags[] = {{CheckLock, *m_Lock},
                                                {CheckEvenDistribution, *m_EvenDistribution},
                                                {CheckBatchMoving, *m_BatchMoving}};
    for (const auto& [key, value] : flags)
        if (auto* box = Find<brio::gui::CCheckboxWidget>(key)) box->Check(value, true);
}

bool CDialogPathEdit::Flag(WidgetKey key, bool value) const {
    const auto* box = Find<brio::gui::CCheckboxWidget>(key);
    return box ? box->GetState() == brio::gui::CCheckboxWidget::StateChecked : value;
}

bool CDialogPathEdit::IsNameUsed(const std::wstring& name) const {
    if (!m_Paths) return false;
    for (const CPathEditorControl::PathPtr& path : m_Paths->GetPaths())
        if (path->GetPath().GetName() == name) return true;
    return false;
}

bool CDialogPathEdit::Accepts(const std::wstring& name) {
    if (!ValidateId(this, name, NameEmptyMessage, IncorrectCharactersMessage, std::wstring())) return false;
    if (name != *m_Name && IsNameUsed(name)) {
        MessageWindow(NameUsedMessage, this);
        return false;
    }
    return true;
}

void CDialogPathEdit::OnOk() {
    SetChildFocused(nullptr);
    const auto* edit = Find<brio::gui::CEditWidget>(EditName);
    const std::wstring name = edit ? edit->GetText() : *m_Name;
    const bool lock = Flag(CheckLock, *m_Lock);
    const bool even = Flag(CheckEvenDistribution, *m_EvenDistribution);
    const bool batch = Flag(CheckBatchMoving, *m_BatchMoving);
    // The message runs its own loop first: one ended before it would not end this dialog's.
    const bool accepted = Accepts(name);
    CDialog::OnOk();
    if (!accepted) return;
    *m_Name = name;
    *m_Lock = lock;
    *m_EvenDistribution = even;
    *m_BatchMoving = batch;
}

bool EditPath(const boost::intrusive_ptr<CPathEditorControl>& paths, brio::gui::CTreeWidget& tree,
              const LayerList& layers, brio::gui::CBaseWindow* window) {
    const CPathEditorControl::PathPtr editor = paths ? paths->GetSelectedPath() : nullptr;
    if (!editor) return false;
    TreeNode* node = tree.FindNodeByUserData(reinterpret_cast<std::intptr_t>(editor.get()));
    if (!node) return false;
    CPath& path = editor->GetPath();
    std::wstring name = path.GetName();
    bool lock = path.IsClosed();
    bool even = path.IsEvenDistribution();
    bool batch = editor->IsBatchMoving();
    boost::intrusive_ptr<CDialogPathEdit> dialog(new CDialogPathEdit(&name, &lock, &even, &batch, paths));
    if (RunModalWindowFromGUI(*dialog, PathDialogId, window) == 0) return false;
    const bool changed = lock != path.IsClosed() || even != path.IsEvenDistribution();
    editor->SetName(name);
    editor->SetClosed(lock);
    path.SetEvenDistribution(even);
    editor->SetBatchMoving(batch);
    node->SetText(path.GetName());
    return changed && DistributeEvenly(layers, *paths, nullptr);
}

}  // namespace tarn::le

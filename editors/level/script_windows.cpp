#include "editors/level/script_windows.h"

#include <utility>

#include "engine/base/text_conversion.h"
#include "engine/gui/edit_widget.h"
#include "game/common/game_utils.h"
#include "game/render/info_panel.h"
#include "game/world/script_syntax.h"
#include "platform/message_box.h"

namespace tarn::le {

CScriptWindow::CScriptWindow(std::vector<std::string> texts) : m_Texts(std::move(texts)) {
    m_Shown.reserve(m_Texts.size());
    for (const std::string& text : m_Texts) m_Shown.push_back(brio::misc::ToWideString(text));
}

CScriptWindow::~CScriptWindow() = default;

void CScriptWindow::Load(const brio::core::CSettingsGroup& description,
                         const brio::core::CSettingsGroup& templates) {
    CDialog::Load(description, templates);
    m_Edits.assign(m_Texts.size(), nullptr);
    for (std::size_t i = 0; i < m_Texts.size(); ++i) {
        GetChildWidget(m_Edits[i], *this, L"script_" + std::to_wstring(i), false);
        if (m_Edits[i]) {
            m_Edits[i]->SetMaxChars(0);
            m_Edits[i]->SetText(m_Shown[i]);
        }
    }
}

std::vector<std::string> CScriptWindow::GetTexts() const {
    std::vector<std::string> texts = m_Texts;
    for (std::size_t i = 0; i < texts.size() && i < m_Edits.size(); ++i)
        if (m_Edits[i] && m_Edits[i]->GetText() != m_Shown[i])
            texts[i] = brio::misc::ToNarrowString(m_Edits[i]->GetText());
    return texts;
}

std::wstring CheckChangedScripts(const std::vector<std::string>& before,
                                 const std::vector<std::string>& after,
                                 const std::vector<ScriptField>& fields) {
    std::wstring report;
    for (std::size_t i = 0; i < after.size() && i < fields.size(); ++i) {
        if (!fields[i].head || (i < before.size() && after[i] == before[i])) continue;
        const std::string error = FindScriptSyntaxError(after[i], fields[i].head);
        if (error.empty()) continue;
        if (!report.empty()) report += L"\n";
        report += fields[i].name + L", " + brio::misc::ToWideString(error);
    }
    return report;
}

bool RunScriptWindow(const std::wstring& id, std::vector<std::string>& texts, brio::gui::CBaseWindow* parent,
                     const std::vector<ScriptField>& fields) {
    const boost::intrusive_ptr<CScriptWindow> window(new CScriptWindow(texts));
    if (RunModalWindowFromGUI(*window, id, parent) != 1) return false;
    std::vector<std::string> kept = window->GetTexts();
    const std::wstring errors = CheckChangedScripts(texts, kept, fields);
    texts = std::move(kept);
    if (!errors.empty()) brio::platform::ShowMessageBox(L"Script error", errors);
    return true;
}

}  // namespace tarn::le

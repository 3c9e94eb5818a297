// The script windows of the brick and level dialogs: a modal dialog of multi-line edits "script_0",
// "script_1", ... (one per text, from a window description such as "brick_script_window") over 8-bit
// script texts in the ANSI code page. The edits show the texts converted to wide text; after OK a text
// the user left as shown comes back byte for byte (also when it was not valid in the code page),
// another one converted back. Enter types a line break; OK, Cancel and Escape close the window.
// Texts changed and kept are checked as the scripts they are; what does not compile is shown by
// field and line of the typed text, and kept all the same.
//
//   std::vector<std::string> texts = {level.Script};
//   if (RunScriptWindow(L"level_script_window", texts, dialog, {{LevelScriptHead, LevelScriptField}}))
//       level.Script = texts[0];
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <vector>

#include "editors/common/dialog.h"

namespace brio::gui {
class CBaseWindow;
class CEditWidget;
}  // namespace brio::gui

namespace tarn::le {

class CScriptWindow : public CDialog {
public:
    explicit CScriptWindow(std::vector<std::string> texts);
    ~CScriptWindow() override;

    /// The window, then one edit per text, each given its text; a missing edit is logged and its text
    /// kept as it was.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    /// The texts as the edits hold them now (see above).
    std::vector<std::string> GetTexts() const;

private:
    std::vector<std::string> m_Texts;
    std::vector<std::wstring> m_Shown;
    std::vector<boost::intrusive_ptr<brio::gui::CEditWidget>> m_Edits;
};

/// What a text is: the head of the function it is the body of (game/world/script_syntax.h) and the
/// name of its field. A text without one is not checked.
struct ScriptField {
    const char* head;
    std::wstring name;
};

/// The syntax errors of the changed texts, one line each ("On Ball Collision, line 2: ..."); empty
/// when every changed text compiles.
std::wstring CheckChangedScripts(const std::vector<std::string>& before,
                                 const std::vector<std::string>& after,
                                 const std::vector<ScriptField>& fields);

/// Runs the window of that id modally over parent on the texts; after OK the texts are replaced and
/// true returned, after a message box of the syntax errors of the changed ones. Cancel, Escape or a
/// missing window leave them and give false.
bool RunScriptWindow(const std::wstring& id, std::vector<std::string>& texts, brio::gui::CBaseWindow* parent,
                     const std::vector<ScriptField>& fields = {});

}  // namespace tarn::le

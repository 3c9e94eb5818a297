#include "editors/common/label_text_window.h"

#include <boost/intrusive_ptr.hpp>

#include "engine/gui/label_widget.h"
#include "game/common/game_utils.h"

namespace tarn {

namespace {

/// The text with its first "%s" replaced by the value.
std::wstring WithValue(std::wstring text, const std::wstring& value) {
    const std::size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

std::wstring JoinCountedNames(const std::vector<std::wstring>& names, std::size_t shown) {
    std::wstring text;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) text += (i ? L", " : L"") + names[i];
    if (names.size() > shown) text += L" and " + std::to_wstring(names.size() - shown) + L" more";
    return text;
}

void CLabelTextWindow::Load(const brio::core::CSettingsGroup& description,
                            const brio::core::CSettingsGroup& templates) {
    COnKeyDownWindow::Load(description, templates);
    auto* label = dynamic_cast<brio::gui::CLabelWidget*>(GetWidget(m_LabelId, true).get());
    if (!label) return;
    if (m_FitNames) return FillNamesToFit(*label, m_Names);
    label->SetText(WithValue(label->GetText(), m_Value));
}

void FillNamesToFit(brio::gui::CLabelWidget& label, const std::vector<std::wstring>& names) {
    const std::wstring text = label.GetText();
    const auto fits = [&label, &text](const std::wstring& value) {
        label.SetText(WithValue(text, value));
        return label.GetPreferredSize().x <= label.GetSize().x;
    };
    for (std::size_t shown = names.size(); shown > 0; --shown)
        if (fits(JoinCountedNames(names, shown))) return;
    if (names.empty()) return;
    const std::wstring more = JoinCountedNames(names, 1).substr(names.front().size());
    for (std::size_t length = names.front().size(); length > 0; --length)
        if (fits(names.front().substr(0, length - 1) + L"..." + more)) return;
}

int MessageWindow(const std::wstring& windowId, brio::gui::CBaseWindow* parent) {
    const boost::intrusive_ptr<COnKeyDownWindow> window(new COnKeyDownWindow());
    return RunModalWindowFromGUI(*window, windowId, parent);
}

int RunLabelTextWindow(const std::wstring& windowId, const std::wstring& value,
                       brio::gui::CBaseWindow* parent) {
    const boost::intrusive_ptr<CLabelTextWindow> window(new CLabelTextWindow(L"text", value));
    return RunModalWindowFromGUI(*window, windowId, parent);
}

int RunLabelNamesWindow(const std::wstring& windowId, const std::vector<std::wstring>& names,
                        brio::gui::CBaseWindow* parent) {
    const boost::intrusive_ptr<CLabelTextWindow> window(new CLabelTextWindow(L"text", names));
    return RunModalWindowFromGUI(*window, windowId, parent);
}

}  // namespace tarn

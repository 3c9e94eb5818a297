// The number boxes' table of the brick-template editor's window tests: a box, the text typed into it,
// the value kept and the text shown afterwards, and the range a refusal names; with the range window's
// description and a modal step that notes the range and closes the window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gui/label_widget.h"
#include "engine/gui/window.h"

namespace tarn::be::test {

/// The number range window, its label "text" showing the range alone.
constexpr const char* NumberRangeWindow = R"(<window id="dialog_number_out_of_range" width="100" height="50">
    <label_widget id="text" text="%s"/></window>)";

template <class Get>
struct NumberBoxCase {
    const wchar_t* box;
    const wchar_t* typed;
    const Get& get;
    double kept;
    const wchar_t* shown;
    const wchar_t* refusal;  // the range the refusal names; null for a number taken
};

/// A step of the message's modal loop: notes the range the window over parent names and closes it.
inline std::function<void()> NoteRefusal(brio::gui::CBaseWindow& parent, std::vector<std::wstring>& named) {
    return [&parent, &named] {
        auto* message = dynamic_cast<brio::gui::CWindow*>(parent.GetChildWindow().get());
        ASSERT_TRUE(message);
        named.push_back(dynamic_cast<brio::gui::CLabelWidget&>(*message->GetWidget(L"text", true)).GetText());
        message->EndModal(1);
    };
}

/// What the case expects of the refusals noted.
inline std::vector<std::wstring> Refusals(const wchar_t* refusal) {
    return refusal ? std::vector<std::wstring>{refusal} : std::vector<std::wstring>();
}

}  // namespace tarn::be::test

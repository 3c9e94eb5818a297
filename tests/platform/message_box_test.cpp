// Message boxes: the shown text is broken into lines narrow enough for the screen.
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace brio::platform {
namespace {

std::string g_Shown;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(MessageBoxTest, LongLinesAreBrokenAtBlanksOrAfterEightyCharacters) {
    SetMessageBoxesEnabled(true);
    const MessageBoxShower previous =
        SetMessageBoxShower([](const char*, const char* text) { g_Shown = text; });
    const std::string words =
        "[string \"function brick_script0_ballcoll(self, ball)...\"]:3: script stopped: it "
        "ran past its budget of 1000000 instructions";
    const std::string run(170, 'x');
    const struct {
        std::wstring text;
        std::vector<std::string> lines;
    } cases[] = {
        {L"short\nlines stay", {"short", "lines stay"}},
        {std::wstring(words.begin(), words.end()),
         {"[string \"function brick_script0_ballcoll(self, ball)...\"]:3: script stopped: it",
          "ran past its budget of 1000000 instructions"}},
        {std::wstring(run.begin(), run.end()), {run.substr(0, 80), run.substr(80, 80), run.substr(160)}},
        // Characters, not bytes, are counted.
        {std::wstring(79, L'a') + L"\u00e9\u00e9", {std::string(79, 'a') + "\xc3\xa9", "\xc3\xa9"}},
    };
    for (const auto& c : cases) {
        ShowMessageBox(L"Lua Error!", c.text);
        EXPECT_EQ(Lines(g_Shown), c.lines);
    }
    SetMessageBoxShower(previous);
    SetMessageBoxesEnabled(false);
}

}  // namespace
}  // namespace brio::platform

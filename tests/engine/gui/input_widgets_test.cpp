// The input widgets under synthetic input: check box, edit box, scroll bar, slider, progress bar and
// image box, each inside a parent that records their events.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/gui/base_window.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/image_box_widget.h"
#include "engine/gui/progress_bar_widget.h"
#include "engine/gui/scroll_widget.h"
#include "engine/gui/slider_widget.h"
#include "platform/events.h"
#include "platform/fake/window_system.h"
#include "tests/engine/gui/widget_content.h"

namespace brio::gui {
namespace {

using misc::Vector;
using namespace test_content;
using B = CBaseWidget;

class InputWidgets : public test_content::WidgetContent {};

TEST(Checkbox, ChecksUncheckedAndGreyStates) {
    boost::intrusive_ptr<EventLog> parent(new EventLog());
    boost::intrusive_ptr<CCheckboxWidget> box(
        new CCheckboxWidget(graphics::CImage(), graphics::CImage(), nullptr, L"", L"box", 0, 1));
    EXPECT_EQ(box->GetBroadcastMask(), 1 | 8);
    box->SetSize(10, 10);
    parent->AddWidget(box);
    struct Step {
        std::function<void()> act;
        int state;
        const wchar_t* events;
        const char* what;
    };
    const Step steps[] = {
        {[&] { box->Check(true, false); }, 1, L"", "checked silently"},
        {[&] { box->Check(true, true); }, 1, L"box check_changed", "the same state, still an event"},
        {[&] { box->Check(false, true); }, 0, L"box check_changed", "unchecked"},
        {[&] { box->SetUnspecifiedState(); }, 2, L"", "grey, no event"},
        {[&] {
             Click(*parent, {5, 5});
         },
         1, L"box check_changed", "a click checks a grey box"},
        {[&] {
             Click(*parent, {5, 5});
         },
         0, L"box check_changed", "a click unchecks"},
        {[&] {
             parent->OnMouseDown({5, 5}, B::LeftButton, 0, false);
             parent->OnMouseUp({30, 5}, B::LeftButton, 0, false);
         },
         0, L"", "released outside"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(box->GetState(), s.state) << s.what;
        EXPECT_EQ(box->IsChecked(), s.state == 1) << s.what;
        EXPECT_EQ(parent->Take(), s.events) << s.what;
    }
}

TEST_F(InputWidgets, CheckboxPicturesAndCaption) {
    CCheckboxWidget box(graphics::CImage(L"blue"), graphics::CImage(L"red"), font, L"ab", L"box", 0, 0);
    EXPECT_EQ(box.GetSize(), Vector<float>(8 + 4 + 10, 8));  // box, gap, caption
    struct Case {
        std::function<void()> act;
        std::uint32_t color;
    };
    const Case cases[] = {
        {[&] { box.Check(false, false); }, Blue}, {[&] { box.Check(true, false); }, Red}, {[] {}, Red}};
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(PixelAfterDraw(box, 3, 3), c.color);
    }
    box.SetCheckTime(100);  // the mark fades out, then in again
    box.Check(false, false);
    EXPECT_EQ(PixelAfterDraw(box, 3, 3), Red);
    now += 50;
    time.Update();
    EXPECT_NEAR(static_cast<int>(PixelAfterDraw(box, 3, 3) >> 16), 128, 4);
    now += 60;
    time.Update();
    EXPECT_EQ(PixelAfterDraw(box, 3, 3), Blue);
    box.Check(true, false);
    EXPECT_EQ(PixelAfterDraw(box, 3, 3), Blue);
    now += 110;
    time.Update();
    EXPECT_EQ(PixelAfterDraw(box, 3, 3), Red);
    box.SetUnspecifiedState();  // no grey pictures: the box and mark vanish
    EXPECT_EQ(PixelAfterDraw(box, 3, 3), 0u);
    EXPECT_EQ(PixelAfterDraw(box, 13, 3), White);  // the caption's "a"
}

TEST_F(InputWidgets, EditKeysClipboardMouseAndFocus) {
    platform::CFakeWindowSystem fake;
    platform::ScopedWindowSystem scope{fake};
    boost::intrusive_ptr<CBaseWindow> window(new CBaseWindow());
    boost::intrusive_ptr<EventLog> parent(new EventLog());
    parent->SetSize(128, 96);
    window->SetSize(128, 96);
    window->AddWidget(parent);
    boost::intrusive_ptr<CEditWidget> edit(new CEditWidget(
        graphics::CImage(L"navy"), graphics::CImage(L"white"), L"", font, Insets<float>(), L"edit", 0, 0));
    EXPECT_EQ(edit->GetBroadcastMask(), 8 | 64);
    edit->SetSize(60, 10);
    edit->SetMaxChars(5);
    parent->AddWidget(edit);
    boost::intrusive_ptr<CEditWidget> other(
        new CEditWidget(graphics::CImage(), graphics::CImage(), L"", font, Insets<float>(), L"other", 0, 0));
    other->SetOffset(0, 20);
    other->SetSize(10, 10);
    parent->AddWidget(other);

    auto type = [&](const std::wstring& text) {
        for (wchar_t ch : text) window->OnChar(ch, 0, 0, false);
    };
    auto key = [&](int vk, int keys = 0) { window->OnKeyDown(vk, keys, 0, false); };
    struct Step {
        std::function<void()> act;
        const wchar_t* text;
        int selStart, selEnd, cursor;
        const wchar_t* events;
        const char* what;
    };
    const Step steps[] = {
        {[&] {
             Click(*window, {1, 5});
         },
         L"", 0, 0, 0, L"edit got_focus", "a click takes the focus"},
        {[&] { type(L"abcabc"); }, L"abcab", 5, 5, 5,
         L"edit text_changed; edit text_changed; edit text_changed; edit text_changed; edit text_changed",
         "typing stops at the maximum"},
        {[&] { key(platform::VK_HOME); }, L"abcab", 0, 0, 0, L"", "home"},
        {[&] { key(platform::VK_BACK); }, L"abcab", 0, 0, 0, L"", "backspace at the start"},
        {[&] { key(platform::VK_DELETE); }, L"bcab", 0, 0, 0, L"edit text_changed", "delete at the start"},
        {[&] { key(platform::VK_END); }, L"bcab", 4, 4, 4, L"", "end"},
        {[&] { key(platform::VK_DELETE); }, L"bcab", 4, 4, 4, L"", "delete at the end"},
        {[&] { key(platform::VK_BACK); }, L"bca", 3, 3, 3, L"edit text_changed", "backspace at the end"},
        {[&] { edit->SetText(L"abc"); }, L"abc", 3, 3, 3, L"", "SetText raises nothing"},
        {[&] { edit->SelectText(5, 1); }, L"abc", 1, 3, 3, L"", "clamped and ordered"},
        {[&] { type(std::wstring(1, 24)); }, L"a", 1, 1, 1, L"edit text_changed", "ctrl+x"},
        {[&] { type(std::wstring(1, 22)); }, L"abc", 3, 3, 3, L"edit text_changed", "ctrl+v"},
        {[&] {
             key(platform::VK_LEFT, ShiftPressed);
             key(platform::VK_LEFT, ShiftPressed);
         },
         L"abc", 1, 3, 1, L"", "shift+left selects"},
        {[&] { type(std::wstring(1, 3)); }, L"abc", 1, 3, 1, L"", "ctrl+c"},
        {[&] { key(platform::VK_RIGHT); }, L"abc", 3, 3, 3, L"", "right ends the selection at its end"},
        {[&] { key(platform::VK_LEFT); }, L"abc", 2, 2, 2, L"", "left"},
        {[&] { type(L"x"); }, L"abxc", 3, 3, 3, L"edit text_changed", "inserted at the caret"},
        {[&] {
             window->OnMouseDown({0, 5}, B::LeftButton, 0, false);
             window->OnMouseMove({11, 5}, 0, false);  // nearest to position 2 (10 pixels)
             window->OnMouseUp({11, 5}, B::LeftButton, 0, false);
         },
         L"abxc", 0, 2, 2, L"", "a drag selects"},
        {[&] {
             Click(*window, {3, 25});
         },
         L"abxc", 0, 2, 2, L"edit lost_focus; other got_focus", "another widget takes the focus"},
        {[&] { type(L"q"); }, L"abxc", 0, 2, 2, L"other text_changed", "keys go to the focused widget only"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(edit->GetText(), s.text) << s.what;
        EXPECT_EQ(edit->GetSelectionStart(), s.selStart) << s.what;
        EXPECT_EQ(edit->GetSelectionEnd(), s.selEnd) << s.what;
        EXPECT_EQ(edit->GetCursorPos(), s.cursor) << s.what;
        EXPECT_EQ(parent->Take(), s.events) << s.what;
    }
    EXPECT_EQ(fake.clipboard, "bc");
    EXPECT_EQ(other->GetText(), L"q");
}

TEST_F(InputWidgets, MultilineEditMovesByLinesAndKeepsLineEnds) {
    platform::CFakeWindowSystem fake;
    platform::ScopedWindowSystem scope{fake};
    boost::intrusive_ptr<CBaseWindow> window(new CBaseWindow());
    boost::intrusive_ptr<EventLog> parent(new EventLog());
    parent->SetSize(128, 96);
    window->SetSize(128, 96);
    window->AddWidget(parent);
    boost::intrusive_ptr<CEditWidget> edit(new CEditWidget(
        graphics::CImage(L"navy"), graphics::CImage(L"white"), L"", font, Insets<float>(), L"edit", 0, 0));
    boost::intrusive_ptr<CScrollWidget> bar(new CScrollWidget(
        graphics::CImage(), graphics::CImage(), graphics::CImage(), graphics::CImage(), true, L"bar", 0, 0));
    bar->SetSize(8, 10);
    edit->SetSize(48, 2 * font->GetLineHeight());  // two lines in view
    edit->SetMultiline(true);
    edit->SetScrollBar(bar);
    parent->AddWidget(edit);
    EXPECT_EQ(bar->GetOffset(), Vector<float>(40, 0));
    edit->SetText(L"abc\r\nab\ncab");
    Click(*window, {1, 1});
    parent->Take();

    auto type = [&](const std::wstring& text) {
        for (wchar_t ch : text) window->OnChar(ch, 0, 0, false);
    };
    auto key = [&](int vk, int keys = 0) { return window->OnKeyDown(vk, keys, 0, false); };
    struct Step {
        std::function<void()> act;
        const wchar_t* text;
        int cursor, selStart, selEnd, firstLine;
        const wchar_t* events;
        const char* what;
    };
    const Step steps[] = {
        {[&] { key(platform::VK_END); }, L"abc\r\nab\ncab", 3, 3, 3, 0, L"", "end of the line, before CR LF"},
        {[&] { key(platform::VK_RIGHT); }, L"abc\r\nab\ncab", 5, 5, 5, 0, L"", "right crosses CR LF at once"},
        {[&] { key(platform::VK_LEFT); }, L"abc\r\nab\ncab", 3, 3, 3, 0, L"", "left back before it"},
        {[&] { key(platform::VK_DOWN); }, L"abc\r\nab\ncab", 7, 7, 7, 0, L"", "down: the shorter line's end"},
        {[&] { key(platform::VK_DOWN); }, L"abc\r\nab\ncab", 10, 10, 10, 1, L"",
         "down keeps the column, scrolls"},
        {[&] { key(platform::VK_UP, ShiftPressed); }, L"abc\r\nab\ncab", 7, 7, 10, 1, L"",
         "shift+up selects"},
        {[&] { key(platform::VK_HOME); }, L"abc\r\nab\ncab", 5, 5, 5, 1, L"", "home of the line"},
        {[&] { key(platform::VK_BACK); }, L"abcab\ncab", 3, 3, 3, 0, L"edit text_changed",
         "backspace takes the whole CR LF"},
        {[&] { key(platform::VK_RETURN); }, L"abc\nab\ncab", 4, 4, 4, 0, L"edit text_changed",
         "enter types an LF"},
        {[&] { key(platform::VK_TAB); }, L"abc\n\tab\ncab", 5, 5, 5, 0, L"edit text_changed",
         "tab types a tab"},
        {[&] { type(L"\r\t"); }, L"abc\n\tab\ncab", 5, 5, 5, 0, L"", "their characters type nothing more"},
        {[&] { key(platform::VK_NEXT); }, L"abc\n\tab\ncab", 9, 9, 9, 1, L"",
         "page down, the nearest column"},
        {[&] { key(platform::VK_HOME, ControlPressed); }, L"abc\n\tab\ncab", 0, 0, 0, 0, L"",
         "ctrl+home: the text's start"},
        {[&] { key(platform::VK_END, ShiftPressed | ControlPressed); }, L"abc\n\tab\ncab", 11, 0, 11, 1, L"",
         "ctrl+shift+end selects all lines"},
        {[&] { type(std::wstring(1, 24)); }, L"", 0, 0, 0, 0, L"edit text_changed", "ctrl+x over lines"},
        {[&] { type(std::wstring(1, 22)); }, L"abc\n\tab\ncab", 11, 11, 11, 1, L"edit text_changed",
         "ctrl+v keeps the breaks"},
        {[&] { bar->SetValue(0); }, L"abc\n\tab\ncab", 11, 11, 11, 0, L"", "the bar scrolls the lines"},
        {[&] {
             Click(*window, {11, font->GetLineHeight() + 1});  // line 1 " ab": nearest to its end (13)
         },
         L"abc\n\tab\ncab", 7, 7, 7, 0, L"", "a click picks the line under it"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(edit->GetText(), s.text) << s.what;
        EXPECT_EQ(edit->GetCursorPos(), s.cursor) << s.what;
        EXPECT_EQ(edit->GetSelectionStart(), s.selStart) << s.what;
        EXPECT_EQ(edit->GetSelectionEnd(), s.selEnd) << s.what;
        EXPECT_EQ(edit->GetFirstLine(), s.firstLine) << s.what;
        EXPECT_EQ(parent->Take(), s.events) << s.what;
    }
    EXPECT_FLOAT_EQ(bar->GetMaxValue(), 3);
    EXPECT_FLOAT_EQ(bar->GetPageSize(), 2);
    EXPECT_TRUE(key(platform::VK_RETURN));  // taken: it does not reach a dialog's default button
}

TEST_F(InputWidgets, AnEditKeepsABoundedTextAndAFrameDrawsOnlyTheCharactersInView) {
    CEditWidget edit(graphics::CImage(L"navy"), graphics::CImage(L"red"), L"", font, Insets<float>(), L"edit",
                     0, 0);
    const int line = font->GetLineHeight();
    edit.SetSize(40, static_cast<float>(line));
    edit.SetText(std::wstring(1u << 20, L'a'));  // a megabyte
    EXPECT_EQ(edit.GetText().size(), MaxEditLength);
    edit.SetMaxChars(5);
    edit.SetText(L"abcdefg");
    EXPECT_EQ(edit.GetText(), L"abcde");
    edit.SetMaxChars(0);

    // With the caret at the end, a short text and the longest draw as many characters, and the same
    // pixels: the last ones.
    std::vector<std::pair<int, int>> ranges;
    std::vector<std::vector<std::uint32_t>> rows;
    for (const std::size_t length : {std::size_t{200}, MaxEditLength}) {
        edit.SetText(std::wstring(length - 1, L'a') + L"b");
        edit.SelectText(static_cast<int>(length), static_cast<int>(length));
        const auto [from, to] = edit.GetDrawnRange();
        EXPECT_EQ(to, static_cast<int>(length));
        ranges.push_back({from - static_cast<int>(length), to - from});
        rows.emplace_back();
        for (int x = 0; x < 40; ++x) rows.back().push_back(PixelAfterDraw(edit, x, line / 2));
    }
    EXPECT_EQ(ranges[0], ranges[1]);
    EXPECT_LE(ranges[1].second, 40 + 2);  // at most one a pixel, and one more each side
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_NE(std::count(rows[1].begin(), rows[1].end(), White), 0) << "the text is drawn";
}

TEST_F(InputWidgets, MultilineEditDrawsEachLineBelowTheOther) {
    CEditWidget edit(graphics::CImage(L"navy"), graphics::CImage(L"red"), L"", font, Insets<float>(), L"edit",
                     0, 0);
    const int line = font->GetLineHeight();
    edit.SetSize(40, 3 * line);
    edit.SetMultiline(true);
    edit.SetText(L"a\n\nbc");
    EXPECT_EQ(PixelAfterDraw(edit, 1, 1), White);             // "a"
    EXPECT_EQ(PixelAfterDraw(edit, 1, line + 1), Navy);       // the empty line
    EXPECT_EQ(PixelAfterDraw(edit, 6, 2 * line + 1), White);  // "c" of the third line
    EXPECT_EQ(PixelAfterDraw(edit, 11, 2 * line + 1), Navy);
}

TEST_F(InputWidgets, MultilineEditScrollsItsLinesWithItsBar) {
    boost::intrusive_ptr<CEditWidget> edit(new CEditWidget(
        graphics::CImage(L"navy"), graphics::CImage(L"red"), L"", font, Insets<float>(), L"edit", 0, 0));
    boost::intrusive_ptr<CScrollWidget> bar(new CScrollWidget(graphics::CImage(L"blue"),
                                                              graphics::CImage(L"red"), graphics::CImage(),
                                                              graphics::CImage(), true, L"bar", 0, 0));
    const int line = font->GetLineHeight();
    bar->SetSize(8, 10);
    edit->SetSize(48, 2 * line);  // two of the three lines in view
    edit->SetMultiline(true);
    edit->SetScrollBar(bar);
    edit->SetText(L"a\n\nc");
    struct Shot {
        int x, y;
        std::uint32_t color;
        const char* what;
    };
    const Shot top[] = {{1, 1, White, "line 0"},
                        {1, line + 1, Navy, "the empty line 1"},
                        {44, 1, Red, "the thumb at the top"},
                        {44, 2 * line - 2, Blue, "the track below it"}};
    for (const Shot& s : top) EXPECT_EQ(PixelAfterDraw(*edit, s.x, s.y), s.color) << s.what;
    edit->SelectText(4, 4);  // the caret on line 2 scrolls one line
    EXPECT_EQ(edit->GetFirstLine(), 1);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1);
    const Shot scrolled[] = {{1, 1, Navy, "line 1 at the top"},
                             {1, line + 1, White, "line 2 below it"},
                             {44, 1, Blue, "the track above the thumb"},
                             {44, 2 * line - 2, Red, "the thumb at the bottom"}};
    for (const Shot& s : scrolled) EXPECT_EQ(PixelAfterDraw(*edit, s.x, s.y), s.color) << s.what;
}

TEST_F(InputWidgets, EditDrawsTextSelectionAndCaret) {
    CEditWidget edit(graphics::CImage(L"navy"), graphics::CImage(L"red"), L"abc", font,
                     Insets<float>(2, 1, 2, 1), L"edit", 0, 0);
    edit.SetSize(40, 10);
    edit.SetEditColors(CEditWidget::ColorSelection, graphics::Color(0, 255, 0));
    edit.SetEditColors(static_cast<CEditWidget::EditColors>(7), graphics::Color(1, 1, 1));  // ignored
    edit.SelectText(1, 2);
    EXPECT_EQ(PixelAfterDraw(edit, 3, 3), White);   // "a" from the left inset
    EXPECT_EQ(PixelAfterDraw(edit, 11, 5), Green);  // the selection behind "b", past the glyph
    EXPECT_EQ(PixelAfterDraw(edit, 30, 5), Navy);
    edit.SetFocused(true);  // the caret shows at the selection's end: 2 + 10
    EXPECT_EQ(PixelAfterDraw(edit, 13, 5), Red);
    edit.SetTextJustification(JustifyRight);  // the text ends at the right inset: 38 - 15 = 23
    EXPECT_EQ(PixelAfterDraw(edit, 24, 3), White);
    EXPECT_EQ(PixelAfterDraw(edit, 3, 3), Navy);
}

TEST(Scroll, ValuesClampAndEveryValueRaisesItsEvent) {
    boost::intrusive_ptr<EventLog> parent(new EventLog());
    boost::intrusive_ptr<CScrollWidget> bar(new CScrollWidget(
        graphics::CImage(), graphics::CImage(), graphics::CImage(), graphics::CImage(), true, L"bar", 0, 0));
    EXPECT_EQ(bar->GetBroadcastMask(), 8 | 64);
    EXPECT_EQ(bar->GetValue(), 0.0f);  // a new bar
    EXPECT_EQ(bar->GetMaxValue(), 1.0f);
    EXPECT_EQ(bar->GetPageSize(), 1.0f);
    parent->AddWidget(bar);
    bar->SetMaxValue(10);
    bar->SetPageSize(2);
    struct Step {
        std::function<void()> act;
        float value, maximum, page;
        const wchar_t* events;
    };
    const Step steps[] = {
        {[&] { bar->SetValue(20); }, 8, 10, 2, L"bar value_changed"},
        {[&] { bar->SetValue(-1); }, 0, 10, 2, L"bar value_changed"},
        {[&] { bar->SetValue(4); }, 4, 10, 2, L"bar value_changed"},
        {[&] { bar->SetMaxValue(20); }, 8, 20, 2, L""},  // in proportion
        {[&] { bar->SetPageSize(50); }, 8, 20, 20, L""},
        {[&] { bar->SetPageSize(0); }, 8, 20, 1, L""},
        {[&] { bar->SetMaxValue(0.5f); }, 0.4f, 1, 1, L""},
        {[&] { bar->SetValue(3); }, 0, 1, 1, L"bar value_changed"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_FLOAT_EQ(bar->GetValue(), s.value);
        EXPECT_FLOAT_EQ(bar->GetMaxValue(), s.maximum);
        EXPECT_FLOAT_EQ(bar->GetPageSize(), s.page);
        EXPECT_EQ(parent->Take(), s.events);
    }
    CScrollWidget lonely;  // no parent: the event goes nowhere
    lonely.SetValue(1);
}

TEST_F(InputWidgets, ScrollThumbButtonsWheelAndThickness) {
    boost::intrusive_ptr<EventLog> parent(new EventLog());
    boost::intrusive_ptr<CScrollWidget> bar(
        new CScrollWidget(graphics::CImage(L"grey"), graphics::CImage(L"green"), graphics::CImage(L"button"),
                          graphics::CImage(L"button"), true, L"bar", 0, 0));
    parent->AddWidget(bar);
    bar->SetSize(0, 48);  // keeps the thickness of 8; the track is 8 .. 40
    EXPECT_EQ(bar->GetSize(), Vector<float>(8, 48));
    bar->SetMaxValue(10);
    bar->SetPageSize(2);  // a thumb of 8 on a room of 24 for values 0 to 8
    bar->SetButtonValue(3);
    bar->SetMouseWheelK(2);
    struct Step {
        std::function<void()> act;
        float value, thumbY;
        const char* what;
    };
    const Step steps[] = {
        {[&] { bar->SetValue(4); }, 4, 20, "set"},
        {[&] {
             parent->OnMouseDown({4, 22}, B::LeftButton, 0, false);
         },
         4, 20, "the thumb taken 2 below its top"},
        {[&] {
             parent->OnMouseMove({4, 34}, 0, false);
         },
         8, 32, "dragged down"},
        {[&] {
             parent->OnMouseMove({60, 13}, 0, false);
         },
         1, 11, "dragged outside the bar: the capture"},
        {[&] {
             parent->OnMouseUp({60, 13}, B::LeftButton, 0, false);
         },
         1, 11, "released"},
        {[&] {
             parent->OnMouseMove({4, 34}, 0, false);
         },
         1, 11, "no drag after the release"},
        {[&] {
             Click(*parent, {4, 44});
         },
         4, 20, "the bottom button steps by the button value"},
        {[&] {
             Click(*parent, {4, 3});
         },
         1, 11, "the top button"},
        {[&] {
             Click(*parent, {4, 36});
         },
         3, 17, "the track below the thumb pages"},
        {[&] {
             parent->OnMouseWheel({4, 30}, -2, 0, false);
         },
         7, 29, "the wheel: value - k * delta"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_FLOAT_EQ(bar->GetValue(), s.value) << s.what;
        EXPECT_FLOAT_EQ(bar->GetThumb()->GetOffset().y, s.thumbY) << s.what;
    }
    EXPECT_TRUE(bar->OnMouseWheel({4, 30}, 1, 0, false));
    EXPECT_EQ(parent->Take().find(L"pressed"), std::wstring::npos);  // the buttons' presses stay inside
    EXPECT_EQ(PixelAfterDraw(*parent, 4, 26), Green);                // the thumb at 23 .. 31
    EXPECT_EQ(PixelAfterDraw(*parent, 4, 12), Grey);
    EXPECT_EQ(PixelAfterDraw(*parent, 4, 2), Yellow);
}

TEST_F(InputWidgets, SliderValueThumbAndDrag) {
    boost::intrusive_ptr<EventLog> parent(new EventLog());
    boost::intrusive_ptr<CSliderWidget> slider(
        new CSliderWidget(graphics::CImage(L"grey"), graphics::CImage(L"red"), L"slider", 0, 0));
    EXPECT_EQ(slider->GetBroadcastMask(), 8 | 64);
    slider->SetInsets(Insets<float>(2, 0, 2, 0));
    slider->SetSize(52, 8);  // thumb places 2 .. 42
    parent->AddWidget(slider);
    struct Step {
        std::function<void()> act;
        float value, thumbX;
        const wchar_t* events;
    };
    const Step steps[] = {
        {[&] { slider->SetValue(1.5f, false); }, 1, 42, L""},
        {[&] { slider->SetValue(-1, true); }, 0, 2, L"slider value_changed"},
        {[&] { slider->SetValue(0.25f, true); }, 0.25f, 12, L"slider value_changed"},
        {[&] {
             parent->OnMouseDown({26, 4}, B::LeftButton, 0, false);
         },
         0.5f, 22, L"slider value_changed"},
        {[&] {
             parent->OnMouseMove({100, 50}, 0, false);
         },
         1, 42, L"slider value_changed"},
        {[&] {
             parent->OnMouseMove({120, 50}, 0, false);
         },
         1, 42, L""},
        {[&] {
             parent->OnMouseUp({120, 50}, B::LeftButton, 0, false);
         },
         1, 42, L""},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_FLOAT_EQ(slider->GetValue(), s.value);
        EXPECT_FLOAT_EQ(slider->GetThumb()->GetOffset().x, s.thumbX);
        EXPECT_EQ(parent->Take(), s.events);
    }
    EXPECT_EQ(PixelAfterDraw(*parent, 45, 4), Red);
    EXPECT_EQ(PixelAfterDraw(*parent, 20, 4), Grey);
}

TEST_F(InputWidgets, ProgressBarFillsFromTheLeft) {
    CProgressBarWidget bar(L"bar", 0, 0);
    bar.SetImages(graphics::CImage(L"grey"), graphics::CImage(L"green"));
    bar.SetInsets(Insets<float>(1, 1, 1, 1));
    bar.SetSize(42, 8);
    struct Case {
        float value, stored, width;
    };
    for (const Case& c : {Case{2, 1, 40}, Case{-1, 0, 0}, Case{0.5f, 0.5f, 20}}) {
        bar.SetValue(c.value);
        EXPECT_FLOAT_EQ(bar.GetValue(), c.stored);
        EXPECT_FLOAT_EQ(bar.GetProgressImage()->GetSize().x, c.width);
    }
    // The frame draws over the progress: a frame with a hole would show it; here the frame hides all
    // but what the test reads through an empty frame.
    CProgressBarWidget open;
    open.SetImages(graphics::CImage(), graphics::CImage(L"green"));
    open.SetSize(40, 8);
    open.SetValue(0.5f);
    EXPECT_EQ(PixelAfterDraw(open, 15, 4), Green);
    EXPECT_EQ(PixelAfterDraw(open, 25, 4), 0u);
}

TEST_F(InputWidgets, ImageBoxCentresItsContentAndForgetsItWhenDestroyed) {
    CImageBoxWidget box;
    box.SetSize(20, 20);
    boost::intrusive_ptr<CImageWidget> content(new CImageWidget(L"red", L"", 0, 0));
    box.SetContent(content.get());
    EXPECT_EQ(content->GetRefCount(), 1);  // no counted reference
    EXPECT_EQ(content->GetOffset(), Vector<float>(6, 6));
    EXPECT_EQ(PixelAfterDraw(box, 10, 10), Red);
    EXPECT_EQ(PixelAfterDraw(box, 3, 3), 0u);
    content.reset();
    EXPECT_EQ(box.GetContent(), nullptr);
    EXPECT_EQ(PixelAfterDraw(box, 10, 10), 0u);
    box.SetContent(nullptr);
}

}  // namespace
}  // namespace brio::gui

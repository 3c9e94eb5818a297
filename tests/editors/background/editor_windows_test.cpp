// The editors' windows as the content describes them, loaded with the content's fonts: every widget
// stands inside its window's frame and every caption inside its widget (a button's on its picture, the
// level time line's row names in their column), every label's text is drawn in a font and fits its
// width, every list shows whole lines and scrolls once it holds more than it shows (drop-down lists
// among them), every tree scrolls sideways, every drop-down's text (closed and open) stands inside its
// frame, opens inside its window and its open list hides what lies under it, every script box keeps its
// picture's borders, every scroll bar has its pictures, every button has a caption, every edit box has a
// label beside or above it and every drop-down one of its own, and every list's lines fit its width; a
// drop-down's lines (those the content fills in too) also fit its closed box beside the arrow. The background
// editor's time line spans its strip; its canvas shows the whole picture beside the tools panel; the time
// lines' labels stand whole in the scale and off its markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/scroll_widget.h"
#include "engine/gui/tab_widget.h"
#include "engine/gui/tree_widget.h"
#include "engine/gui/table_widget.h"
#include "engine/gui/widget_factory.h"
#include "engine/gui/window.h"
#include "editors/background/main_window.h"
#include "editors/background/time_line_widget.h"
#include "editors/common/label_text_window.h"
#include "editors/common/scale_labels.h"
#include "editors/level/le_time_line_widget.h"
#include "support/gl_window.h"
#include "support/log_service.h"

namespace tarn::test {
namespace {

namespace fs = std::filesystem;
using brio::core::CSettingsGroup;
using brio::gui::CWidget;

/// The game's own windows; every other window of the description belongs to an editor.
const std::set<std::wstring> kGameWindows = {
    L"loading",         L"main_menu",      L"profiles_menu",     L"campaigns_menu",
    L"options_menu",    L"records_menu",   L"credits_menu",      L"difficulty_menu",
    L"pause_menu",      L"game_options_menu", L"win_menu",       L"lose_menu",
    L"resolution_apply_dialog", L"tarn_game_window", L"tarn_gem_to_live_info_window",
    L"tarn_gem_info_window",    L"tarn_bonus_info_window",
};

/// "window/widget id", for the messages.
std::string Name(const std::wstring& window, const CWidget& widget) {
    return brio::misc::WideToUtf8(window + L"/" + widget.GetId());
}

/// The content loaded once for the suite: one device, one resource manager, one settings tree.
class EditorWindowsTest : public ::testing::Test {
protected:
    struct Content {
        Content() {
            previous = fs::current_path();
            fs::current_path(TARN_CONTENT_DIR);
            if (!window.IsOpen()) return;
            renderer = std::make_unique<brio::graphics::CRenderer>(&window);
            if (!renderer->InitWindow(false, true, 64, 64)) return;
            resources = std::make_unique<brio::core::CResourceManager>();
            resources->SetRenderer(renderer.get());
            for (const wchar_t* file : {L"properties/resources.xml", L"properties/fonts.xml",
                                        L"properties/guitemplates.xml", L"properties/gui.xml"})
                if (!settings.LoadXml(file)) return;
            resources->LoadResources(settings.GetChild(L"Resources"));
            resources->LoadResources(settings.GetChild(L"Fonts"));
            brio::gui::RegisterWidgetTypes();
            loaded = true;
        }
        ~Content() {
            resources.reset();
            renderer.reset();
            fs::current_path(previous);
        }
        brio::test::LogService& log = brio::test::LogService::Instance();  // before anything logs
        fs::path previous;
        brio::core::CSettings settings;
        brio::test::CGlWindow window{64, 64};
        std::unique_ptr<brio::graphics::CRenderer> renderer;
        std::unique_ptr<brio::core::CResourceManager> resources;
        bool loaded = false;
    };
    static void SetUpTestSuite() { s_Content = new Content(); }
    static void TearDownTestSuite() {
        delete s_Content;
        s_Content = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Content && s_Content->loaded); }

    /// Every window element below the group, nested ones too, by the element name ending in "window".
    static void CollectWindows(const CSettingsGroup& group, std::vector<const CSettingsGroup*>& found) {
        for (const CSettingsGroup::Ptr& child : group.GetChildren()) {
            const std::wstring& name = child->GetId();
            if (name.size() >= 6 && name.compare(name.size() - 6, 6, L"window") == 0 &&
                !child->GetValue(L"id").empty())
                found.push_back(child.get());
            CollectWindows(*child, found);
        }
    }
    /// Each editor window loaded from its description, with the walk run over its widgets, then
    /// afterWalk while the window lives (for changes the walk's iteration must not see).
    void ForEachEditorWidget(const std::function<void(const std::wstring&, CWidget&)>& visit,
                             const std::function<void()>& afterWalk = {}) {
        std::vector<const CSettingsGroup*> windows;
        CollectWindows(s_Content->settings.GetChild(L"GUI"), windows);
        int editors = 0;
        for (const CSettingsGroup* description : windows) {
            const std::wstring id = description->GetValue(L"id");
            if (kGameWindows.count(id)) continue;
            ++editors;
            const boost::intrusive_ptr<brio::gui::CWindow> window(new brio::gui::CWindow());
            window->Load(*description, brio::gui::description::GetTemplates(s_Content->settings));
            Walk(id, *window, visit);
            if (afterWalk) afterWalk();
        }
        EXPECT_GT(editors, 40) << "the editors' windows were found";
    }
    static void Walk(const std::wstring& window, const brio::gui::CBaseWidget& widget,
                     const std::function<void(const std::wstring&, CWidget&)>& visit) {
        for (const auto& child : widget.GetChildren()) {
            visit(window, *child);
            Walk(window, *child, visit);
        }
    }
    static Content* s_Content;
};

EditorWindowsTest::Content* EditorWindowsTest::s_Content = nullptr;

TEST_F(EditorWindowsTest, EveryLabelsTextFitsItsWidthInItsFont) {
    ForEachEditorWidget([](const std::wstring& window, const CWidget& widget) {
        const auto* label = dynamic_cast<const brio::gui::CLabelWidget*>(&widget);
        if (!label || label->GetText().empty()) return;
        const std::string what = Name(window, widget) + " \"" + brio::misc::WideToUtf8(label->GetText()) + "\"";
        EXPECT_NE(label->GetFont(), nullptr) << what << " is drawn in no font";
        EXPECT_LE(label->GetPreferredSize().x, label->GetSize().x + 0.5f) << what;
    });
}

/// Whether a label of text among the children of a parent ends just above the span from x to x + width at y.
bool HasLabelAbove(const brio::gui::CBaseWidget& parent, float x, float width, float y) {
    for (const auto& child : parent.GetChildren()) {
        const auto* label = dynamic_cast<const brio::gui::CLabelWidget*>(child.get());
        if (!label || label->GetText().empty()) continue;
        const auto o = label->GetOffset(), e = label->GetSize();
        if (o.x < x + width && o.x + e.x > x && o.y + e.y <= y + 1 && o.y + e.y >= y - 8) return true;
    }
    return false;
}

/// A label of text beside the box on its row (or beside the boxes of that row before it), or just above
/// it; a box in a table's cell may have its label above the table, over the box's column.
bool IsLabelled(const CWidget& box) {
    const brio::gui::CBaseWidget* parent = box.GetParent();
    if (!parent) return false;
    const auto at = box.GetOffset(), size = box.GetSize();
    if (HasLabelAbove(*parent, at.x, size.x, at.y)) return true;
    const auto* cell = dynamic_cast<const CWidget*>(parent);
    const auto* table = cell ? dynamic_cast<const brio::gui::CTableWidget*>(cell->GetParent()) : nullptr;
    if (table && table->GetParent() &&
        HasLabelAbove(*table->GetParent(), table->GetOffset().x + cell->GetOffset().x + at.x, size.x,
                      table->GetOffset().y))
        return true;
    const CWidget* nearest = nullptr;  // the nearest widget to the left on the box's row
    for (const auto& sibling : parent->GetChildren()) {
        const auto* other = dynamic_cast<const CWidget*>(sibling.get());
        if (!other || other == &box) continue;
        const auto o = other->GetOffset(), e = other->GetSize();
        const bool overlapsRow = o.y < at.y + size.y && o.y + e.y > at.y;
        if (overlapsRow && o.x + e.x <= at.x + 1 && (!nearest || o.x > nearest->GetOffset().x)) nearest = other;
    }
    if (!nearest) return false;
    if (const auto* label = dynamic_cast<const brio::gui::CLabelWidget*>(nearest)) return !label->GetText().empty();
    // A drop-down has a label of its own: one label before a row of them names none of them.
    if (dynamic_cast<const brio::gui::CComboBoxWidget*>(&box)) return false;
    const bool isBox = dynamic_cast<const brio::gui::CEditWidget*>(nearest) ||
                     dynamic_cast<const brio::gui::CComboBoxWidget*>(nearest);
    return isBox && IsLabelled(*nearest);
}

TEST_F(EditorWindowsTest, EveryLabelsTextLeavesRoomBeforeTheBoxBesideIt) {
    constexpr float Room = 4;  // pixels between a caption's last letter and the box it names
    ForEachEditorWidget([](const std::wstring& window, const CWidget& widget) {
        const auto* label = dynamic_cast<const brio::gui::CLabelWidget*>(&widget);
        if (!label || label->GetText().empty() || !label->GetParent()) return;
        const auto o = label->GetOffset(), e = label->GetSize();
        const float textEnd =
            o.x + label->GetPreferredSize().x;  // the captions beside boxes start at their left
        for (const auto& sibling : label->GetParent()->GetChildren()) {
            const auto* box = dynamic_cast<const CWidget*>(sibling.get());
            if (!box || !(dynamic_cast<const brio::gui::CEditWidget*>(box) ||
                          dynamic_cast<const brio::gui::CComboBoxWidget*>(box)))
                continue;
            const auto bo = box->GetOffset(), be = box->GetSize();
            const bool sameRow = bo.y < o.y + e.y && bo.y + be.y > o.y;
            if (sameRow && bo.x >= o.x + e.x - 1 && bo.x < textEnd + Room)
                ADD_FAILURE() << Name(window, widget) << " touches " << Name(window, *box);
        }
    });
}

TEST_F(EditorWindowsTest, TheLevelEditorsTemplateFiltersHaveLabels) {
    int filters = 0;
    ForEachEditorWidget([&filters](const std::wstring& window, const CWidget& widget) {
        if (window != L"tarn_le_window" || widget.GetId().rfind(L"filter_", 0) != 0) return;
        ++filters;
        EXPECT_TRUE(IsLabelled(widget)) << Name(window, widget);
    });
    EXPECT_EQ(filters, 4);
}

TEST_F(EditorWindowsTest, EveryEditAndComboBoxHasALabelBesideOrAboveIt) {
    int boxes = 0;
    ForEachEditorWidget([&boxes](const std::wstring& window, const CWidget& widget) {
        if (!dynamic_cast<const brio::gui::CEditWidget*>(&widget) &&
            !dynamic_cast<const brio::gui::CComboBoxWidget*>(&widget))
            return;
        ++boxes;
        EXPECT_TRUE(IsLabelled(widget)) << Name(window, widget);
    });
    EXPECT_GT(boxes, 50) << "the editors' boxes were found";
}

/// The width a list gives its lines: its own less the insets and a shown scroll bar.
float LineWidth(const brio::gui::CListWidget& list) {
    const brio::gui::CScrollWidget* scroll = list.GetScrollBar();
    const bool scrolls = scroll && !(scroll->GetFlags() & brio::gui::FlagHidden);
    return list.GetSize().x - list.GetInsets().Left - list.GetInsets().Right -
           (scrolls ? list.GetScrollWidth() : 0.0f);
}

TEST_F(EditorWindowsTest, EveryListsLinesFitItsWidth) {
    ForEachEditorWidget([](const std::wstring& window, const CWidget& widget) {
        const auto* list = dynamic_cast<const brio::gui::CListWidget*>(&widget);
        if (const auto* combo = dynamic_cast<const brio::gui::CComboBoxWidget*>(&widget)) list = combo->GetList();
        else if (dynamic_cast<const brio::gui::CComboBoxWidget*>(widget.GetParent())) return;  // met as its box
        if (!list) return;
        for (unsigned int i = 0; i < list->EnumLines(); ++i) {
            const boost::intrusive_ptr<brio::gui::CLabelWidget> line(
                new brio::gui::CLabelWidget(list->GetFont(), list->GetLine(i), std::wstring(), 0, 0));
            EXPECT_LE(line->GetPreferredSize().x, LineWidth(*list) + 0.5f)
                << Name(window, widget) << " \"" << brio::misc::WideToUtf8(list->GetLine(i)) << "\"";
        }
    });
}

/// The lines a drop-down is filled with from the content when its window opens, beside those of its
/// description: the sound boxes list the content's sounds.
std::vector<std::wstring> FilledLines(const CSettingsGroup& settings, const std::wstring& combo) {
    std::vector<std::wstring> lines;
    if (combo != L"brick_template_stroke_sound_combobox" &&
        combo != L"brick_template_stroke_by_hard_side_sound_edit")
        return lines;
    const CSettingsGroup* sounds =
        settings.GetChild(L"Resources").GetChildByAttributeRef(L"group", L"id", L"sounds", false);
    if (sounds)
        for (const CSettingsGroup::Ptr& sound : sounds->GetChildren())
            lines.push_back(sound->GetValue(L"id"));
    EXPECT_FALSE(lines.empty()) << "the content's sounds were found";
    return lines;
}

TEST_F(EditorWindowsTest, EveryDropDownsLinesFitItsClosedBox) {
    ForEachEditorWidget([](const std::wstring& window, const CWidget& widget) {
        const auto* combo = dynamic_cast<const brio::gui::CComboBoxWidget*>(&widget);
        if (!combo) return;
        const brio::gui::CLabelWidget* caption = combo->GetCaption();
        std::vector<std::wstring> lines = FilledLines(s_Content->settings, widget.GetId());
        for (unsigned int i = 0; i < combo->EnumLines(); ++i) lines.push_back(combo->GetLine(i));
        for (const std::wstring& text : lines) {
            const boost::intrusive_ptr<brio::gui::CLabelWidget> line(
                new brio::gui::CLabelWidget(caption->GetFont(), text, std::wstring(), 0, 0));
            EXPECT_LE(line->GetPreferredSize().x, caption->GetSize().x + 0.5f)
                << Name(window, widget) << " \"" << brio::misc::WideToUtf8(text) << "\"";
        }
    });
}

TEST_F(EditorWindowsTest, EveryListThatCanHoldMoreLinesThanItShowsScrolls) {
    int lists = 0;
    ForEachEditorWidget([&lists](const std::wstring& window, CWidget& widget) {
        auto* list = dynamic_cast<brio::gui::CListWidget*>(&widget);
        if (auto* combo = dynamic_cast<brio::gui::CComboBoxWidget*>(&widget)) list = combo->GetList();
        else if (dynamic_cast<const brio::gui::CComboBoxWidget*>(widget.GetParent())) return;  // met as its box
        if (!list || !list->GetFont()) return;
        ++lists;
        const std::string what = Name(window, widget);
        const unsigned int shown = static_cast<unsigned int>(list->GetListHeight());
        // The lines it shows stand whole in it: the last one is not cut.
        EXPECT_LE(list->CalcHeightToFitLines(shown), list->GetSize().y + 0.5f) << what << " shows " << shown;
        // Given one line more than it shows, it scrolls.
        while (list->EnumLines() <= shown) list->AddLine(L"line");
        const brio::gui::CScrollWidget* scroll = list->GetScrollBar();
        EXPECT_TRUE(scroll && !(scroll->GetFlags() & brio::gui::FlagHidden)) << what << " has no scroll bar";
    });
    EXPECT_GT(lists, 30) << "the editors' lists were found";
}

TEST_F(EditorWindowsTest, EveryDropDownsTextStandsInsideItsFrame) {
    ForEachEditorWidget([](const std::wstring& window, const CWidget& widget) {
        if (const auto* combo = dynamic_cast<const brio::gui::CComboBoxWidget*>(&widget)) {
            EXPECT_GT(widget.GetInsets().Left, 0.0f) << Name(window, widget);
            // The open list's lines stand off its frame on every side (the first and last are not cut).
            const auto& insets = combo->GetList()->GetInsets();
            EXPECT_TRUE(insets.Left > 0.0f && insets.Top > 0.0f && insets.Bottom > 0.0f)
                << Name(window, widget) << "'s open list";
        }
    });
}

TEST_F(EditorWindowsTest, AnOpenDropDownListHidesWhatLiesUnderIt) {
    brio::core::CSettings element;
    const std::string text = R"(<?xml version="1.0"?><combobox_widget combobox_template="combo" width="60"
        height="22"><line text=""/><line text=""/><line text=""/></combobox_widget>)";
    ASSERT_TRUE(element.ParseXml(text.data(), text.size()));
    const boost::intrusive_ptr<brio::gui::CComboBoxWidget> combo(new brio::gui::CComboBoxWidget());
    combo->Load(*element.GetFirstChildRef(), brio::gui::description::GetTemplates(s_Content->settings));
    combo->ShowList(true);
    brio::graphics::CRenderer& renderer = *s_Content->renderer;
    // The list's pixels drawn over black and over white.
    std::vector<std::uint32_t> drawn[2];
    for (int under = 0; under < 2; ++under) {
        ASSERT_TRUE(renderer.BeginScene());
        brio::misc::Poly<4> screen;
        screen.Point(0) = {0, 0};
        screen.Point(1) = {64, 0};
        screen.Point(2) = {64, 64};
        screen.Point(3) = {0, 64};
        const int c = under ? 255 : 0;
        renderer.RenderFilledPoly4(screen, brio::graphics::Color(c, c, c, 255));
        combo->Render(&renderer);
        std::unique_ptr<std::uint32_t[]> pixels;
        std::uint32_t width = 0, height = 0;
        ASSERT_TRUE(renderer.GrabBackBuffer(pixels, width, height, brio::misc::Rect<int>()));
        renderer.EndScene();
        for (int y = 30; y < 50; y += 4)
            for (int x = 10; x < 40; x += 6) drawn[under].push_back(pixels[y * width + x] & 0xFFFFFF);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
}

TEST_F(EditorWindowsTest, EveryButtonOfADescriptionSaysWhatItDoes) {
    int buttons = 0;
    ForEachEditorWidget([&buttons](const std::wstring& window, const CWidget& widget) {
        const auto* button = dynamic_cast<const brio::gui::CButtonWidget*>(&widget);
        // The arrows of drop-downs and scroll bars are parts of their widget, not controls of their own.
        if (!button || dynamic_cast<const brio::gui::CComboBoxWidget*>(widget.GetParent()) ||
            dynamic_cast<const brio::gui::CScrollWidget*>(widget.GetParent()))
            return;
        ++buttons;
        EXPECT_TRUE(button->GetLabel() && !button->GetLabel()->GetText().empty()) << Name(window, widget);
    });
    EXPECT_GT(buttons, 100) << "the editors' buttons were found";
    // The time lines are built outside any window, from their own elements.
    int timeLines = 0;
    std::function<void(const CSettingsGroup&, bool)> walk = [&](const CSettingsGroup& group, bool inTimeLine) {
        for (const CSettingsGroup::Ptr& child : group.GetChildren()) {
            const std::wstring& name = child->GetId();
            const bool timeLine = inTimeLine || name == L"le_timeline";
            if (name == L"le_timeline") ++timeLines;
            if (timeLine && name == L"button_widget") {
                EXPECT_FALSE(child->GetValue(L"text").empty()) << brio::misc::WideToUtf8(child->GetValue(L"id"));
            }
            walk(*child, timeLine);
        }
    };
    walk(s_Content->settings.GetChild(L"GUI"), false);
    EXPECT_EQ(timeLines, 1);
}

TEST_F(EditorWindowsTest, EveryScrollBarHasItsPictures) {
    ForEachEditorWidget([](const std::wstring& window, const CWidget& widget) {
        const auto* scroll = dynamic_cast<const brio::gui::CScrollWidget*>(&widget);
        if (!scroll) return;
        EXPECT_TRUE(scroll->GetThumb() && scroll->GetThumb()->GetImage().GetTexture()) << Name(window, widget);
    });
}

/// The widget's offset in its window: the offsets of it and its parents below the window.
brio::misc::Vector<float> InWindow(const CWidget& widget) {
    brio::misc::Vector<float> at(0, 0);
    for (const CWidget* w = &widget; w; w = dynamic_cast<const CWidget*>(w->GetParent())) at = at + w->GetOffset();
    return at;
}

/// Shown when its window is: neither it nor a parent is hidden, a tab's page aside (each page is
/// shown in its turn).
bool IsShown(const CWidget& widget) {
    for (const CWidget* w = &widget; w; w = dynamic_cast<const CWidget*>(w->GetParent()))
        if ((w->GetFlags() & brio::gui::FlagHidden) && !dynamic_cast<const brio::gui::CTabWidget*>(w->GetParent()))
            return false;
    return true;
}

TEST_F(EditorWindowsTest, EveryWidgetStandsInsideItsWindowsFrame) {
    ForEachEditorWidget([](const std::wstring& window, const CWidget& widget) {
        if (!IsShown(widget)) return;
        // The level editor's canvas is the level's size, scrolled in its view.
        if (widget.GetId() == L"object_widget") return;
        const CWidget* top = &widget;
        while (const auto* parent = dynamic_cast<const CWidget*>(top->GetParent())) top = parent;
        const brio::gui::CBaseWidget* root = top->GetParent();
        ASSERT_NE(root, nullptr);
        const auto at = InWindow(widget), size = widget.GetSize(), frame = root->GetSize();
        EXPECT_TRUE(at.x >= -0.5f && at.y >= -0.5f && at.x + size.x <= frame.x + 0.5f && at.y + size.y <= frame.y + 0.5f)
            << Name(window, widget) << " at " << at.x << ", " << at.y << " size " << size.x << " by " << size.y
            << " in " << frame.x << " by " << frame.y;
    });
}

TEST_F(EditorWindowsTest, EveryOpenDropDownStandsInsideItsWindowsFrame) {
    // Opened after the walk: an open box changes its layer, so its place among its siblings.
    std::vector<std::pair<std::wstring, brio::gui::CComboBoxWidget*>> shown;
    int opened = 0;
    ForEachEditorWidget(
        [&](const std::wstring& window, CWidget& widget) {
            if (auto* combo = dynamic_cast<brio::gui::CComboBoxWidget*>(&widget); combo && IsShown(widget))
                shown.emplace_back(window, combo);
        },
        [&] {
            for (const auto& [window, combo] : shown) {
                const CWidget* top = combo;
                while (const auto* parent = dynamic_cast<const CWidget*>(top->GetParent())) top = parent;
                const brio::misc::Vector<float> frame = top->GetParent()->GetSize();
                combo->ShowList(true);
                ++opened;
                const auto at = InWindow(*combo), size = combo->GetSize();
                EXPECT_TRUE(at.y >= -0.5f && at.y + size.y <= frame.y + 0.5f)
                    << Name(window, *combo) << " open from " << at.y << " to " << at.y + size.y << " in "
                    << frame.y;
                combo->ShowList(false);
            }
            shown.clear();
        });
    EXPECT_GT(opened, 20);
}

/// A button's caption on its picture; a label's text as high as the label, the label inside its parent.
void ExpectCaptionInside(const std::wstring& window, const CWidget& widget) {
    if (const auto* button = dynamic_cast<const brio::gui::CButtonWidget*>(&widget)) {
        const brio::gui::CImageWidget* picture = button->GetStateImage(0);
        if (button->GetLabel() && !button->GetLabel()->GetText().empty() && picture && picture->GetImage().GetTexture()) {
            const auto text = button->GetLabel()->GetPreferredSize(), size = picture->GetSize();
            EXPECT_TRUE(text.x <= size.x + 0.5f && text.y <= size.y + 0.5f)
                << Name(window, widget) << " \"" << brio::misc::WideToUtf8(button->GetLabel()->GetText()) << "\" is "
                << text.x << " by " << text.y << " on a picture of " << size.x << " by " << size.y;
        }
    }
    const auto* label = dynamic_cast<const brio::gui::CLabelWidget*>(&widget);
    const auto* parent = dynamic_cast<const CWidget*>(widget.GetParent());
    if (!label || label->GetText().empty() || !parent || !IsShown(widget)) return;
    const auto at = widget.GetOffset(), size = widget.GetSize(), frame = parent->GetSize();
    const auto text = label->GetPreferredSize();
    const std::string what = Name(window, widget) + " \"" + brio::misc::WideToUtf8(label->GetText()) + "\" in " +
                             brio::misc::WideToUtf8(parent->GetId());
    EXPECT_LE(text.x, size.x + 0.5f) << what << " is " << text.x << " wide in " << size.x;
    EXPECT_LE(text.y, size.y + 0.5f) << what << " is " << text.y << " high in " << size.y;
    EXPECT_TRUE(at.x >= -0.5f && at.y >= -0.5f && at.x + size.x <= frame.x + 0.5f && at.y + size.y <= frame.y + 0.5f)
        << what << " at " << at.x << ", " << at.y << " size " << size.x << " by " << size.y << " in " << frame.x
        << " by " << frame.y;
}

TEST_F(EditorWindowsTest, EveryCaptionStandsInsideItsWidget) {
    ForEachEditorWidget(&ExpectCaptionInside);
    // The level editor's time line is built outside any window, from its own element; its rows are
    // named by the layers.
    const CSettingsGroup* description =
        s_Content->settings.GetChild(L"GUI").GetChildByAttributeRef(L"le_timeline", L"id", L"main", true);
    ASSERT_NE(description, nullptr);
    const boost::intrusive_ptr<tarn::le::CTimeLineWidget> line(new tarn::le::CTimeLineWidget(L"", 0, 10, 5.0f));
    line->Load(*description, brio::gui::description::GetTemplates(s_Content->settings));
    const wchar_t* const rows[] = {L"Layer 1", L"Layer 12"};
    const CWidget* bars[] = {line->AddAnimationBar(rows[0], 0), line->AddAnimationBar(rows[1], 0)};
    ASSERT_TRUE(bars[0] && bars[1]);
    const CWidget* names[2] = {};
    Walk(L"le_timeline", *line, [&names, &rows](const std::wstring& window, CWidget& widget) {
        if (const auto* label = dynamic_cast<const brio::gui::CLabelWidget*>(&widget))
            for (std::size_t i = 0; i < 2; ++i)
                if (label->GetText() == rows[i]) names[i] = &widget;
        ExpectCaptionInside(window, widget);
    });
    ASSERT_TRUE(names[0] && names[1]);
    // Each name stands on its bar's row, off the time line's left border.
    constexpr float Border = 2;
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(InWindow(*names[i]).y, InWindow(*bars[i]).y) << i;
        EXPECT_GE(InWindow(*names[i]).x - line->GetOffset().x, Border) << i;
    }
}

// Names in a tree are the designer's, of any length: a tree scrolls sideways to show them whole.
TEST_F(EditorWindowsTest, EveryTreeScrollsSideways) {
    int trees = 0;
    ForEachEditorWidget([&trees](const std::wstring& window, const CWidget& widget) {
        const auto* tree = dynamic_cast<const brio::gui::CTreeWidget*>(&widget);
        if (!tree) return;
        ++trees;
        EXPECT_NE(tree->GetScrollBar(false), nullptr) << Name(window, widget);
    });
    EXPECT_GT(trees, 0);
}

// A script box is many times its picture's height: the picture is drawn as a box, so that its
// borders keep their width instead of growing into bands under the first and last lines.
TEST_F(EditorWindowsTest, EveryMultiLineBoxKeepsItsPicturesBorders) {
    int boxes = 0;
    ForEachEditorWidget([&boxes](const std::wstring& window, const CWidget& widget) {
        const auto* edit = dynamic_cast<const brio::gui::CEditWidget*>(&widget);
        if (!edit || !edit->IsMultiline()) return;
        ++boxes;
        const brio::graphics::CImage& picture = edit->GetBackImage()->GetImage();
        EXPECT_TRUE(picture.GetFlags() & brio::graphics::CImage::FlagBoxImage) << Name(window, widget);
        EXPECT_GT(widget.GetInsets().Top, 0.0f) << Name(window, widget) << ": the first line on the border";
    });
    EXPECT_GT(boxes, 2) << "the script boxes were found";
}

// The background editor's time line at its first scale: its ticks run from time 0 to its length over
// the whole strip, not a part of it.
TEST_F(EditorWindowsTest, TheBackgroundTimeLinesScaleSpansItsStrip) {
    const CSettingsGroup* description = s_Content->settings.GetChild(L"GUI").GetChildByAttributeRef(
        L"timeline_widget", L"id", L"bge_imageobject_timeline", true);
    ASSERT_NE(description, nullptr);
    const boost::intrusive_ptr<tarn::bge::CTimeLineWidget> line(
        static_cast<tarn::bge::CTimeLineWidget*>(tarn::bge::CreateTimeLineWidget()));
    line->Load(*description, brio::gui::description::GetTemplates(s_Content->settings));
    const tarn::bge::CTimeLineWidget::CScaleWidget& strip = *line->GetStrip();
    const float end = strip.TimeToX(strip.length), width = strip.GetSize().x;
    EXPECT_LE(end, width) << "the last second is past the strip";
    EXPECT_GE(end, width * 0.9f) << "the ticks end at " << end << " of " << width;

    // The close box at the right end shows its label in the shipped font, within the box.
    const brio::gui::CButtonWidget& close = *line->GetCloseButton();
    ASSERT_NE(close.GetLabel(), nullptr);
    EXPECT_EQ(close.GetLabel()->GetText(), tarn::bge::CTimeLineWidget::CloseText);
    const brio::misc::Vector<float> text = close.GetLabel()->GetPreferredSize();
    EXPECT_GT(text.x, 0) << "the font draws it";
    EXPECT_LE(text.x, close.GetSize().x);
    EXPECT_LE(text.y, close.GetSize().y);
    EXPECT_EQ(close.GetOffset().x + close.GetSize().x, line->GetSize().x);
}

/// The smallest upright rectangle around the widget's corners in its parent's coordinates, as
/// (left, top, right, bottom).
std::array<float, 4> Bounds(const brio::gui::CBaseWidget& widget) {
    const brio::misc::Poly<4> poly = widget.GetPoly();
    std::array<float, 4> box = {poly.Point(0).x, poly.Point(0).y, poly.Point(0).x, poly.Point(0).y};
    for (unsigned int i = 1; i < 4; ++i) {
        box[0] = std::min(box[0], poly.Point(i).x);
        box[1] = std::min(box[1], poly.Point(i).y);
        box[2] = std::max(box[2], poly.Point(i).x);
        box[3] = std::max(box[3], poly.Point(i).y);
    }
    return box;
}

// The background editor's canvas shows the whole 1024-wide picture beside the tools panel, not under
// it; a press on a shown point reaches that point of the picture, and the time line lies on the shown
// picture.
TEST_F(EditorWindowsTest, TheBackgroundCanvasIsShownWholeBesideTheToolsPanel) {
    const CSettingsGroup& gui = s_Content->settings.GetChild(L"GUI");
    const CSettingsGroup* description =
        gui.GetChildByAttributeRef(L"window", L"id", L"background_editor", true);
    ASSERT_NE(description, nullptr);
    const boost::intrusive_ptr<tarn::bge::CBackgroundEditorMainWindow> editor(
        new tarn::bge::CBackgroundEditorMainWindow());
    editor->Load(*description, brio::gui::description::GetTemplates(s_Content->settings));
    editor->AddBackground();
    tarn::bge::CBackgroundWidget* canvas = editor->GetCurrentBackground();
    const CWidget::WidgetPtr panel = editor->GetWidget(L"panel_tools", false);
    ASSERT_TRUE(canvas && panel);
    EXPECT_EQ(canvas->GetSize(), (brio::misc::Vector<float>{1024, 768}));
    const auto shown = Bounds(*canvas), tools = Bounds(*panel);
    EXPECT_LE(shown[2], tools[0]) << "the panel covers the picture from " << tools[0] << " to " << shown[2];
    const brio::misc::Vector<float> frame = editor->GetSize();
    EXPECT_TRUE(shown[0] >= 0 && shown[1] >= 0 && shown[2] <= frame.x && shown[3] <= frame.y)
        << shown[0] << ", " << shown[1] << " to " << shown[2] << ", " << shown[3];
    for (const brio::misc::Vector<int> point :
         {brio::misc::Vector<int>(0, 0), brio::misc::Vector<int>(1023, 767),
          brio::misc::Vector<int>(1000, 400), brio::misc::Vector<int>(517, 3)}) {
        const brio::misc::Vector<float> at =
            brio::misc::Vector<float>(point).Transform(canvas->GetRotation()) + canvas->GetOffset();
        const brio::misc::Vector<int> reached = canvas->AdaptPos(
            brio::misc::Vector<int>(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y))));
        EXPECT_LE(std::abs(reached.x - point.x) + std::abs(reached.y - point.y), 2)
            << point.x << ", " << point.y << " shown at " << at.x << ", " << at.y << " reaches " << reached.x
            << ", " << reached.y;
    }
    // The time line as the canvas shows it: on the picture, drawn at its own size.
    const CSettingsGroup* line =
        gui.GetChildByAttributeRef(L"timeline_widget", L"id", L"bge_imageobject_timeline", true);
    ASSERT_NE(line, nullptr);
    canvas->GetTimeLine()->Load(*line, brio::gui::description::GetTemplates(s_Content->settings));
    const auto strip = Bounds(*canvas->GetTimeLine());
    const brio::misc::Vector<float> size = canvas->GetTimeLine()->GetSize();
    EXPECT_NEAR((strip[2] - strip[0]) * canvas->GetViewScale(), size.x, 0.5f);
    EXPECT_TRUE(strip[0] >= 0 && strip[1] >= 0 && strip[2] <= canvas->GetSize().x &&
                strip[3] <= canvas->GetSize().y)
        << strip[0] << ", " << strip[1] << " to " << strip[2] << ", " << strip[3];
}

/// The widget's rectangle in its window (or its root), its parents neither turned nor scaled.
brio::misc::Rect<float> RectInWindow(const CWidget& widget) {
    const brio::misc::Vector<float> at = InWindow(widget);
    return {at.x, at.y, widget.GetSize().x, widget.GetSize().y};
}

/// The time labels of a scale, in the window: each lies whole inside `inside` (the part of the scale
/// shown) and meets none of the markers. Returns how many there are.
std::size_t ExpectLabelsApart(const std::string& what, const tarn::ScaleLabelRow& row, const CWidget& drawer,
                              const brio::misc::Rect<float>& inside,
                              const std::vector<const CWidget*>& markers) {
    const brio::misc::Vector<float> origin = InWindow(drawer);
    for (const tarn::ScaleLabelRow::Label& label : row.GetLabels()) {
        const brio::misc::Rect<float> at(origin.x + label.rect.x, origin.y + label.rect.y, label.rect.width,
                                         label.rect.height);
        const std::string name = what + " \"" + brio::misc::WideToUtf8(label.text) + "\"";
        EXPECT_TRUE(at.x >= inside.x - 0.5f && at.y >= inside.y - 0.5f &&
                    at.x + at.width <= inside.x + inside.width + 0.5f &&
                    at.y + at.height <= inside.y + inside.height + 0.5f)
            << name << " at " << at.x << ", " << at.y << " size " << at.width << " by " << at.height
            << " out of " << inside.x << ", " << inside.y << " size " << inside.width << " by "
            << inside.height;
        for (const CWidget* marker : markers) {
            const brio::misc::Rect<float> m = RectInWindow(*marker);
            EXPECT_FALSE(m.IsIntersects(at))
                << name << " at " << at.x << ", " << at.y << " under a marker at " << m.x << ", " << m.y
                << " size " << m.width << " by " << m.height;
        }
    }
    return row.GetLabels().size();
}

// Both time lines as the content builds them: their labels stand in a row of their own, whole inside
// the part of the scale shown (the first and the last too, at every zoom and scroll), and no key
// point, bar or current-time marker covers one.
TEST_F(EditorWindowsTest, TheTimeLinesLabelsStandWholeAndApartFromTheMarkers) {
    const CSettingsGroup& gui = s_Content->settings.GetChild(L"GUI");
    const CSettingsGroup& templates = brio::gui::description::GetTemplates(s_Content->settings);
    const CSettingsGroup* bge =
        gui.GetChildByAttributeRef(L"timeline_widget", L"id", L"bge_imageobject_timeline", true);
    ASSERT_NE(bge, nullptr);
    const boost::intrusive_ptr<tarn::bge::CTimeLineWidget> line(
        static_cast<tarn::bge::CTimeLineWidget*>(tarn::bge::CreateTimeLineWidget()));
    line->Load(*bge, templates);
    for (float t : {0.0f, 0.5f, 7.0f, 14.0f, 30.0f, 59.9f}) line->InsertKeyPoint(t);
    const tarn::bge::CTimeLineWidget::CScaleWidget& strip = *line->GetStrip();
    std::size_t labels = 0;  // a view may show no labelled tick: some show one
    for (const float scale : {1.0f, 0.1f, 0.3f, 5.0f})
        for (const float offset : {0.0f, 1.3f, 30.0f, 55.0f})
            for (const float now : {0.0f, 7.0f, 59.9f}) {
                line->SetScale(scale);
                line->SetTimeOffset(offset);
                line->SetValue(now);
                line->UpdateTree();
                std::vector<const CWidget*> markers = {line->GetThumb().get()};
                for (std::size_t i = 0; line->GetKeyPointWidget(i); ++i)
                    markers.push_back(line->GetKeyPointWidget(i).get());
                for (std::size_t i = 0; line->GetAnimationWidget(i); ++i)
                    markers.push_back(line->GetAnimationWidget(i).get());
                const std::string what = "background time line at scale " + std::to_string(scale) + " from " +
                                         std::to_string(offset) + " s, now " + std::to_string(now) + " s:";
                labels += ExpectLabelsApart(what, strip.GetDrawer()->PlaceLabels(), *strip.GetDrawer(),
                                            RectInWindow(strip), markers);
            }
    EXPECT_GT(labels, 100u);

    const CSettingsGroup* level = gui.GetChildByAttributeRef(L"le_timeline", L"id", L"main", true);
    ASSERT_NE(level, nullptr);
    const boost::intrusive_ptr<tarn::le::CTimeLineWidget> frames(
        new tarn::le::CTimeLineWidget(L"", 0, 10, 5.0f));
    frames->Load(*level, templates);
    tarn::le::CTimeLineWidget::CAnimationBarWidget* bar = frames->AddAnimationBar(L"Layer 1", 0);
    ASSERT_NE(bar, nullptr);
    for (int f : {0, 1, 10, 50, 300, frames->GetTotalFrames() - 1}) bar->InsertKeyPoint(f, false, nullptr);
    brio::gui::CScrollWidget& scroll = *frames->GetHorizontalScroll();
    labels = 0;
    const tarn::le::CTimeLineWidget::CScaleBarWidget& scaleBar = *frames->GetScaleBar();
    for (const float share : {0.0f, 0.013f, 0.5f, 0.77f, 1.0f})
        for (const int now : {0, 10, frames->GetTotalFrames() - 1}) {
            scroll.SetValue(share * (scroll.GetMaxValue() - scroll.GetPageSize()));
            frames->SetCurrentFrame(now, false);
            frames->UpdateTree();
            std::vector<const CWidget*> markers = {scaleBar.GetThumb()};
            for (const auto& point : bar->GetKeyPoints()) markers.push_back(point.get());
            for (const auto& segment : bar->GetAnimations()) markers.push_back(segment.get());
            labels += ExpectLabelsApart("level time line scrolled to " + std::to_string(share) + ", frame " +
                                            std::to_string(now) + ":",
                                        scaleBar.GetDrawer()->PlaceLabels(), *scaleBar.GetDrawer(),
                                        RectInWindow(*frames->GetScalePanel()), markers);
        }
    EXPECT_GT(labels, 100u);
}

// The question before removing a background names the levels on it, as many as its line holds.
TEST_F(EditorWindowsTest, TheRemoveQuestionNamesAsManyLevelsAsItsLineHolds) {
    const CSettingsGroup* description = s_Content->settings.GetChild(L"GUI").GetChildByAttributeRef(
        L"window", L"id", L"dialog_remove_background_in_use", true);
    ASSERT_NE(description, nullptr);
    const std::vector<std::vector<std::wstring>> cases = {
        {L"Checkerboard (Tarn)"},
        {L"Checkerboard (Tarn)", L"Rows on the move (Tarn)", L"Held by joints (Tarn)", L"A wall with a gate (Tarn)",
         L"The pyramid (Tarn)", L"Tunnels (Tarn)"},
        {std::wstring(300, L'W') + L" (Tarn)", L"Tunnels (Tarn)"},
    };
    for (const auto& names : cases) {
        const boost::intrusive_ptr<brio::gui::CWindow> dialog(new brio::gui::CWindow());
        dialog->Load(*description, brio::gui::description::GetTemplates(s_Content->settings));
        tarn::bge::CBackgroundEditorMainWindow::NamesInQuestion(names)(*dialog);
        const auto* label = dynamic_cast<const brio::gui::CLabelWidget*>(dialog->GetWidget(L"label_question", false).get());
        ASSERT_NE(label, nullptr);
        const std::string text = brio::misc::WideToUtf8(label->GetText());
        EXPECT_LE(label->GetPreferredSize().x, label->GetSize().x) << text;
        const bool cut = names.front().size() > 100;  // a name longer than the line ends in "..."
        EXPECT_NE(text.find(cut ? "W..." : "Checkerboard (Tarn)"), std::string::npos) << text;
        EXPECT_EQ(text.find("%s"), std::string::npos) << text;
        if (names.size() > 1) {
            EXPECT_NE(text.find(" more"), std::string::npos) << text;
        }
    }
}

// The template editor's question before it closes names the templates not kept, as many as its line holds.
TEST_F(EditorWindowsTest, TheUnkeptEditsQuestionNamesAsManyTemplatesAsItsLineHolds) {
    const CSettingsGroup* description = s_Content->settings.GetChild(L"GUI").GetChildByAttributeRef(
        L"window", L"id", L"brick_template_unkept_window", true);
    ASSERT_NE(description, nullptr);
    const struct {
        std::vector<std::wstring> names;
        const char* shown;  // the start of the names' line
    } cases[] = {
        {{L"bonus_brick"}, "Not kept: bonus_brick"},
        {{L"bonus_brick", L"glass_free"}, "Not kept: bonus_brick, glass_free"},
        {{L"bonus_brick", L"glass_free", L"circle_blue", L"brick_rect_cyan_2", L"brick_template_0001",
          L"brick_template_0002", L"triangle_red"},
         "Not kept: bonus_brick, glass_free"},
        {{std::wstring(300, L'w'), L"glass_free"}, "Not kept: www"},
    };
    for (const auto& c : cases) {
        const boost::intrusive_ptr<CLabelTextWindow> dialog(new CLabelTextWindow(L"text", c.names));
        dialog->Load(*description, brio::gui::description::GetTemplates(s_Content->settings));
        const auto* label = dynamic_cast<const brio::gui::CLabelWidget*>(dialog->GetWidget(L"text", true).get());
        ASSERT_NE(label, nullptr);
        const std::string text = brio::misc::WideToUtf8(label->GetText());
        EXPECT_LE(label->GetPreferredSize().x, label->GetSize().x) << text;
        EXPECT_LE(label->GetOffset().x + label->GetSize().x, dialog->GetSize().x) << text;
        EXPECT_EQ(text.rfind(c.shown, 0), 0u) << text;
        // Those left out are counted.
        EXPECT_EQ(text.find(" more") != std::string::npos, c.names.size() > 2 || c.names.front().size() > 100)
            << text;
    }
}

TEST_F(EditorWindowsTest, TheRemoveLevelQuestionShowsTheLevelsNameWholeOrCutOnItsOwnLine) {
    const CSettingsGroup* description = s_Content->settings.GetChild(L"GUI").GetChildByAttributeRef(
        L"window", L"id", L"dialog_delete_level_confirmation", true);
    ASSERT_NE(description, nullptr);
    for (const std::wstring& name : {std::wstring(L"The pyramid"), std::wstring(80, L'W')}) {
        const boost::intrusive_ptr<CLabelTextWindow> dialog(
            new CLabelTextWindow(L"text", std::vector<std::wstring>{name}));
        dialog->Load(*description, brio::gui::description::GetTemplates(s_Content->settings));
        for (const wchar_t* id : {L"question", L"text"}) {
            const auto* label = dynamic_cast<const brio::gui::CLabelWidget*>(dialog->GetWidget(id, true).get());
            ASSERT_NE(label, nullptr);
            const std::string text = brio::misc::WideToUtf8(label->GetText());
            EXPECT_LE(label->GetPreferredSize().x, label->GetSize().x) << text;
            EXPECT_LE(label->GetOffset().x + label->GetSize().x, dialog->GetSize().x) << text;
        }
        const std::wstring shown =
            dynamic_cast<const brio::gui::CLabelWidget&>(*dialog->GetWidget(L"text", true)).GetText();
        if (name.size() < 20) {
            EXPECT_EQ(shown, L"\"" + name + L"\"");
        } else {
            EXPECT_EQ(shown.rfind(L"\"WWW", 0), 0u) << brio::misc::WideToUtf8(shown);
            EXPECT_EQ(shown.substr(shown.size() - 4), L"...\"") << brio::misc::WideToUtf8(shown);
        }
    }
}

}  // namespace
}  // namespace tarn::test

// The resource lists as the window drives them: its dispatch of "line_selected" refills the id list
// and the preview, against a small settings tree of groups, images and particle systems.
#include "editors/background/resource_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/settings.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/image_box_widget.h"
#include "engine/gui/list_widget.h"
#include "tests/engine/gui/widget_content.h"

namespace tarn::bge {
namespace {

using brio::gui::CWidget;

/// A preview that records its destruction.
class Preview : public CWidget {
public:
    Preview(const std::wstring& id, std::vector<std::wstring>* destroyed)
        : CWidget(id), m_Destroyed(destroyed) {}
    ~Preview() override { m_Destroyed->push_back(GetId()); }

private:
    std::vector<std::wstring>* m_Destroyed;
};

/// The window's part: holds the controls and runs the lists on their events.
class Window : public CWidget {
public:
    Window(const brio::core::CSettingsGroup& root, const brio::graphics::CFont* font) : root(root) {
        groups->GetList()->SetFont(font);
        images->SetFont(font);
        for (const auto& w : {boost::intrusive_ptr<CWidget>(groups), boost::intrusive_ptr<CWidget>(images),
                              boost::intrusive_ptr<CWidget>(box)})
            AddWidget(w);
        lists.SetControls(groups.get(), images.get(), box.get());
    }
    void OnChildAction(const std::wstring& event, CWidget* sender) override {
        if (event != L"line_selected") return;
        if (sender == groups.get()) lists.FillResources(root);
        lists.ShowPreview();
    }
    std::vector<std::wstring> Lines() const {
        std::vector<std::wstring> lines;
        for (unsigned int i = 0; i < images->EnumLines(); ++i) lines.push_back(images->GetLine(i));
        return lines;
    }
    std::wstring Shown() const { return box->GetContent() ? box->GetContent()->GetId() : L"(none)"; }

    const brio::core::CSettingsGroup& root;
    std::vector<std::wstring> destroyed;
    boost::intrusive_ptr<brio::gui::CComboBoxWidget> groups{new brio::gui::CComboBoxWidget};
    boost::intrusive_ptr<brio::gui::CListWidget> images{new brio::gui::CListWidget};
    boost::intrusive_ptr<brio::gui::CImageBoxWidget> box{new brio::gui::CImageBoxWidget};
    /// The size each made preview takes (none: the widget's own).
    std::map<std::wstring, brio::misc::Vector<float>> sizes;
    CResourceLists lists{[this](const std::wstring& id, bool particles) -> CResourceLists::WidgetPtr {
        CResourceLists::WidgetPtr preview(new Preview(id + (particles ? L" particles" : L" image"), &destroyed));
        if (sizes.count(id)) preview->SetSize(sizes[id].x, sizes[id].y);
        return preview;
    }};
};

std::unique_ptr<brio::core::CSettings> Parse(const std::string& xml) {
    auto tree = std::make_unique<brio::core::CSettings>();
    const std::string text = "<?xml version=\"1.0\"?><root>" + xml + "</root>";
    EXPECT_TRUE(tree->ParseXml(text.data(), text.size()));
    return tree;
}

/// Lines need a font: the widget tests' content gives one.
using ResourceListsTest = brio::gui::test_content::WidgetContent;

const char* const kContent = R"(
    <Resources>
      <group id="trees"><image id="oak"/><folder><image id="pine"><image id="cone"/></image></folder><image id=""/>
        <sound id="wind"/></group>
      <group id="sky"><image id="cloud"/></group>
    </Resources>
    <Particles><particle id="snow"/><particle id=""/><particle id="rain"><particle id="drop"/></particle><other id="x"/>
    </Particles>
    <TarnSettings><setting id="forest"/><setting id=""/><other id="x"/><setting id="lake"/></TarnSettings>)";

TEST_F(ResourceListsTest, GroupsIdsAndPreviews) {
    const auto tree = Parse(std::string(kContent) +
                            R"(<bge_groups><image_group id="trees"/><image_group/><image_group id="sky"/>
                               <image_group id="nowhere"/></bge_groups>)");
    boost::intrusive_ptr<Window> w(new Window(tree->GetFirstChild(), font));
    w->lists.FillGroups(tree->GetFirstChild());
    ASSERT_EQ(w->groups->EnumLines(), 4u);
    EXPECT_EQ(w->groups->GetLine(0), L"trees");
    EXPECT_EQ(w->groups->GetLine(1), L"sky");
    EXPECT_EQ(w->groups->GetLine(3), kParticlesLine);
    EXPECT_EQ(w->groups->GetSelectedLine(), 0);
    // Each element's own "image" descendants come before it; empty ids and other elements are skipped.
    EXPECT_EQ(w->Lines(), (std::vector<std::wstring>{L"oak", L"cone", L"pine"}));
    EXPECT_EQ(w->Shown(), L"oak image");
    auto selection = w->lists.GetSelection();
    ASSERT_TRUE(selection);
    EXPECT_FALSE(selection->particles);
    EXPECT_EQ(selection->resourceId, L"oak");

    // Another resource replaces the preview; the old one is gone.
    const std::size_t gone = w->destroyed.size();
    w->images->SelectLine(2, true);
    EXPECT_EQ(w->Shown(), L"pine image");
    ASSERT_EQ(w->destroyed.size(), gone + 1);
    EXPECT_EQ(w->destroyed.back(), L"oak image");

    // The last line lists the direct "particle" children.
    w->groups->SelectLine(3, true);
    EXPECT_EQ(w->Lines(), (std::vector<std::wstring>{L"snow", L"rain"}));
    EXPECT_EQ(w->Shown(), L"snow particles");
    EXPECT_TRUE(w->lists.IsParticlesSelected());
    selection = w->lists.GetSelection();
    ASSERT_TRUE(selection);
    EXPECT_TRUE(selection->particles);
    EXPECT_EQ(selection->resourceId, L"snow");

    // A group that no "group" element has leaves the list empty and keeps the preview it had.
    w->groups->SelectLine(2, true);
    EXPECT_TRUE(w->Lines().empty());
    EXPECT_EQ(w->Shown(), L"(none)");
    EXPECT_EQ(w->lists.GetPreview()->GetId(), L"snow particles");
    EXPECT_FALSE(w->lists.GetSelection());
}

TEST_F(ResourceListsTest, APictureLargerThanThePreviewBoxShrinksToFitIt) {
    const auto tree = Parse(std::string(kContent) + R"(<bge_groups><image_group id="trees"/></bge_groups>)");
    boost::intrusive_ptr<Window> w(new Window(tree->GetFirstChild(), font));
    w->box->SetSize(320, 240);
    w->sizes = {{L"oak", {1024, 768}}, {L"cone", {2000, 100}}, {L"pine", {40, 20}}, {L"snow", {900, 900}}};
    w->lists.FillGroups(tree->GetFirstChild());
    const struct {
        int group, line;
        brio::misc::Vector<float> shown;
    } cases[] = {{0, 0, {320, 240}}, {0, 1, {320, 16}}, {0, 2, {40, 20}}, {1, 0, {900, 900}}};
    for (const auto& c : cases) {
        w->groups->SelectLine(c.group, true);
        w->images->SelectLine(c.line, true);
        ASSERT_NE(w->box->GetContent(), nullptr);
        EXPECT_EQ(w->box->GetContent()->GetSize(), c.shown) << brio::misc::WideToUtf8(w->Shown());
    }
}

TEST_F(ResourceListsTest, WithoutGroupsOnlyTheParticleSystems) {
    const auto tree = Parse(kContent);
    boost::intrusive_ptr<Window> w(new Window(tree->GetFirstChild(), font));
    w->lists.FillGroups(tree->GetFirstChild());
    ASSERT_EQ(w->groups->EnumLines(), 1u);
    EXPECT_EQ(w->groups->GetLine(0), kParticlesLine);
    EXPECT_EQ(w->Shown(), L"snow particles");

    // Without the controls nothing happens.
    CResourceLists bare{nullptr};
    bare.FillGroups(tree->GetFirstChild());
    bare.FillResources(tree->GetFirstChild());
    bare.ShowPreview();
    EXPECT_FALSE(bare.GetSelection());
    EXPECT_FALSE(bare.IsParticlesSelected());
}

TEST_F(ResourceListsTest, SettingsAreTheRootsTarnSettingsThenTheMusicAndFinalEffectSettings) {
    const auto tree = Parse(std::string(kContent) +
                            R"(<deeper><TarnSettings><setting id="hidden"/></TarnSettings></deeper>)"
                            R"(<Constants><sounds><music><setting id="menu"/><setting id="lake"/></music></sounds>)"
                            R"(<final_effects><setting id="level"/></final_effects></Constants>)");
    brio::gui::CComboBoxWidget settings;
    settings.GetList()->SetFont(font);
    FillSettings(settings, tree->GetFirstChild());
    ASSERT_EQ(settings.EnumLines(), 4u);
    EXPECT_EQ(settings.GetLine(0), L"forest");
    EXPECT_EQ(settings.GetLine(1), L"lake");
    EXPECT_EQ(settings.GetLine(2), L"menu");
    EXPECT_EQ(settings.GetLine(3), L"level");
    EXPECT_EQ(settings.GetSelectedLine(), -1);
}

TEST_F(ResourceListsTest, TheContentOffersTheSettingItsBackgroundsUse) {
    brio::core::CSettings content;
    for (const char* file : {"properties/settings.xml", "properties/constants.xml", "properties/backgrounds.xml"})
        ASSERT_TRUE(content.LoadXml((std::filesystem::path(TARN_CONTENT_DIR) / file).wstring())) << file;
    brio::gui::CComboBoxWidget settings;
    settings.GetList()->SetFont(font);
    FillSettings(settings, content);
    const brio::core::CSettingsGroup* background = content.GetChildRef(L"background", true);
    ASSERT_NE(background, nullptr);
    ASSERT_FALSE(background->GetValue(L"setting").empty());
    EXPECT_NE(settings.FindLine(background->GetValue(L"setting")), static_cast<unsigned int>(-1));
}

}  // namespace
}  // namespace tarn::bge

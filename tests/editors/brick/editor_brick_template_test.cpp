// The editor's working copy of a brick template: which picture the current hp shows, stepping and
// swapping between the hit-point pictures, and the clamps of the current and max hp.
#include "editors/brick/editor_brick_template.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/effects/effect_renderer.h"
#include "game/level_data/effect_data.h"
#include "game/world/brick_template_renderer.h"

namespace tarn::be {
namespace {

/// A template of that max hp with a picture named "img<hp>" at each hp.
EditorBrickTemplatePtr WithImages(int maxHp, const std::vector<int>& hps) {
    CBrickTemplate source;
    source.SetMaxHp(maxHp);
    EditorBrickTemplatePtr copy(new CEditorBrickTemplate(source));
    for (int hp : hps) copy->AddHpImage(CBrickTemplate::Image(L"img" + std::to_wstring(hp)), hp);
    return copy;
}

/// The picture names by key.
std::map<int, std::wstring> Pictures(const CEditorBrickTemplate& t) {
    std::map<int, std::wstring> out;
    for (const auto& [hp, image] : t.GetImages()) out[hp] = image.GetImageId();
    return out;
}

std::wstring Shown(const CEditorBrickTemplate& t) {
    const CBrickTemplate::Image* image = t.GetCurrentImage();
    return image ? image->GetImageId() : L"(none)";
}

TEST(EditorBrickTemplateTest, TheCurrentHpChoosesAndStepsThroughThePictures) {
    struct Case {
        const char* name;
        int maxHp;
        std::vector<int> hps;
        int current;
        const wchar_t* shown;
        bool hasPrev, hasNext;
        int afterNext, afterPrev;  // the current hp after SelectNextHpImage / SelectPrevHpImage from current
    };
    const Case cases[] = {
        {"between two keys", 3, {1, 3}, 2, L"img1", false, true, 3, 1},
        {"on the top key", 3, {1, 3}, 3, L"img3", true, false, 3, 1},
        {"a key above max hp", 3, {1, 5}, 1, L"img1", false, false, 3, 1},
        {"below every key", 5, {2, 4}, 0, L"img2", false, true, 2, 2},
        {"above every key", 9, {2, 4}, 9, L"img4", true, false, 9, 9},
        {"one picture", 3, {2}, 2, L"img2", false, false, 2, 2},
        {"no picture", 3, {}, 2, L"(none)", false, false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorBrickTemplatePtr t = WithImages(c.maxHp, c.hps);
        EXPECT_EQ(t->GetCurrentHp(), c.maxHp);  // a new copy starts at max hp
        t->SetCurrentHp(c.current);
        EXPECT_EQ(Shown(*t), c.shown);
        EXPECT_EQ(t->HasPrevHpImage(), c.hasPrev);
        EXPECT_EQ(t->HasNextHpImage(), c.hasNext);
        t->SelectNextHpImage();
        EXPECT_EQ(t->GetCurrentHp(), c.afterNext);
        t->SetCurrentHp(c.current);
        t->SelectPrevHpImage();
        EXPECT_EQ(t->GetCurrentHp(), c.afterPrev);
    }
}

TEST(EditorBrickTemplateTest, CurrentAndMaxHpAreClamped) {
    EditorBrickTemplatePtr t = WithImages(3, {1, 3});
    t->SetCurrentHp(-5);
    EXPECT_EQ(t->GetCurrentHp(), 0);
    t->SetCurrentHp(3 + 10);
    EXPECT_EQ(t->GetCurrentHp(), 3);
    t->SetMaxHp(0);
    EXPECT_EQ(t->GetMaxHp(), 1);
    EXPECT_EQ(t->GetCurrentHp(), 1);
    t->SetMaxHp(7);
    EXPECT_EQ(t->GetCurrentHp(), 1);  // raising max hp leaves the current hp

    EXPECT_EQ(WithImages(4, {})->GetHpImageIndex(2), -1);
    EXPECT_EQ(WithImages(4, {})->GetHpAtIndex(0), 4);
    EditorBrickTemplatePtr keys = WithImages(4, {1, 3});
    EXPECT_EQ(keys->GetHpImageIndex(3), 1);
    EXPECT_EQ(keys->GetHpImageIndex(9), 2);
    EXPECT_EQ(keys->GetHpAtIndex(1), 3);
    EXPECT_EQ(keys->GetHpAtIndex(2), 4);
    EXPECT_EQ(keys->GetHpAtIndex(-1), 4);
}

TEST(EditorBrickTemplateTest, SwapsMoveTheShownPictureAndKeepTheKeys) {
    struct Case {
        const char* name;
        std::vector<int> hps;
        int current;
        bool up;
        std::map<int, std::wstring> after;
    };
    const Case cases[] = {
        {"down from a key", {1, 3, 5}, 3, false, {{1, L"img3"}, {3, L"img1"}, {5, L"img5"}}},
        {"down between keys", {1, 3, 5}, 4, false, {{1, L"img3"}, {3, L"img1"}, {5, L"img5"}}},
        {"down from the lowest", {1, 3, 5}, 1, false, {{1, L"img1"}, {3, L"img3"}, {5, L"img5"}}},
        {"up from a key", {1, 3, 5}, 3, true, {{1, L"img1"}, {3, L"img5"}, {5, L"img3"}}},
        {"up from the top", {1, 3, 5}, 5, true, {{1, L"img1"}, {3, L"img3"}, {5, L"img5"}}},
        {"below every key, down", {2, 4}, 0, false, {{2, L"img2"}, {4, L"img4"}}},
        {"below every key, up", {2, 4}, 0, true, {{2, L"img2"}, {4, L"img4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorBrickTemplatePtr t = WithImages(5, c.hps);
        t->SetCurrentHp(c.current);
        if (c.up)
            t->SwapWithNextHpImage();
        else
            t->SwapWithPrevHpImage();
        EXPECT_EQ(Pictures(*t), c.after);
        EXPECT_EQ(t->GetCurrentHp(), c.current);
    }
}

TEST(EditorBrickTemplateTest, RemoveReplaceAndAddKeepOnePicturePerKey) {
    EditorBrickTemplatePtr t = WithImages(5, {1, 3});
    t->SetCurrentHp(2);
    // 3 is taken: the picture there takes the shown one's hp, so both stay.
    t->ReplaceCurrentHpImage(CBrickTemplate::Image(L"moved"), 3);
    EXPECT_EQ(Pictures(*t), (std::map<int, std::wstring>{{1, L"img3"}, {3, L"moved"}}));
    t->ReplaceCurrentHpImage(CBrickTemplate::Image(L"recoloured"), 1);  // its own hp
    EXPECT_EQ(Pictures(*t), (std::map<int, std::wstring>{{1, L"recoloured"}, {3, L"moved"}}));
    t->AddHpImage(CBrickTemplate::Image(L"again"), 3);
    t->AddHpImage(CBrickTemplate::Image(L"high"), 9);  // not clamped
    EXPECT_EQ(Pictures(*t), (std::map<int, std::wstring>{{1, L"recoloured"}, {3, L"moved"}, {9, L"high"}}));
    t->SetCurrentHp(5);
    t->ReplaceCurrentHpImage(CBrickTemplate::Image(L"new"), 4);
    EXPECT_EQ(Pictures(*t), (std::map<int, std::wstring>{{1, L"recoloured"}, {4, L"new"}, {9, L"high"}}));
    EXPECT_EQ(t->GetCurrentHp(), 5);
    t->RemoveCurrentHpImage();
    t->RemoveCurrentHpImage();
    t->RemoveCurrentHpImage();
    EXPECT_TRUE(t->GetImages().empty());
    t->RemoveCurrentHpImage();
    t->ReplaceCurrentHpImage(CBrickTemplate::Image(L"none"), 1);  // nothing to replace
    EXPECT_TRUE(t->GetImages().empty());
}

TEST(EditorBrickTemplateTest, ClonesKeepTheCurrentHpAndOwnTheirEffectsAndTheRendererShowsTheCurrentPicture) {
    EditorBrickTemplatePtr t = WithImages(3, {1, 3});
    t->AddEffect(new CBaseEffectData());
    t->SetCurrentHp(2);
    const boost::intrusive_ptr<CBrickTemplate> clone = t->Clone();
    auto* copy = dynamic_cast<CEditorBrickTemplate*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCurrentHp(), 2);
    ASSERT_EQ(copy->GetEffects().size(), 1u);
    EXPECT_NE(copy->GetEffects()[0], t->GetEffects()[0]);

    const BrickTemplateRendererPtr renderer = t->CreateRenderer(true);
    ASSERT_NE(renderer->GetImage(), nullptr);
    EXPECT_EQ(renderer->GetImage()->GetImageId(), L"img1");
    EXPECT_EQ(t->CreateRenderer(false)->GetImage()->GetImageId(), L"img3");
}

}  // namespace
}  // namespace tarn::be

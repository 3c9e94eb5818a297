// Effects on an owner: attaching, order, the update walk, finishing by name and drawing around the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/renderer.h"
#include "game/effects/effect_owner.h"
#include "engine/graphics/fake_device.h"
#include "support/log_service.h"

namespace tarn {
namespace {

/// Writes what happens to it into a shared log.
class FakeEffect : public CEffect {
public:
    FakeEffect(std::vector<std::string>& log, const std::string& tag, int order = 0, bool accept = true)
        : CEffect(std::wstring(tag.begin(), tag.end())), m_Log(log), m_Tag(tag), m_Accept(accept) {
        m_Order = order;
    }
    ~FakeEffect() override { m_Log.push_back("~" + m_Tag); }
    bool OnAttach() override {
        m_Log.push_back("attach " + m_Tag);
        if (onAttach) onAttach(*this);
        return m_Accept;
    }
    void OnDetach() override { m_Log.push_back("detach " + m_Tag); }
    void Update() override {
        m_Log.push_back("update " + m_Tag);
        if (onUpdate) onUpdate();
    }
    void PreDraw(brio::graphics::CRenderer& r) override {
        m_Log.push_back("pre " + m_Tag);
        r.SetColor(brio::graphics::Color(1, 2, 3, 4));
    }
    void PostDraw(brio::graphics::CRenderer&) override { m_Log.push_back("post " + m_Tag); }
    void OnOwnerDestroyed() override { m_Log.push_back("destroyed " + m_Tag); }

    std::function<void()> onUpdate;
    std::function<void(FakeEffect&)> onAttach;

private:
    std::vector<std::string>& m_Log;
    std::string m_Tag;
    bool m_Accept;
};

class Owner : public CEffectOwner {
public:
    explicit Owner(std::vector<std::string>& log) : m_Log(log) {}
    void DoUpdate() override { m_Log.push_back("own update"); }
    void DoDraw(brio::graphics::CRenderer& r) override {
        const auto c = r.GetColor();
        m_Log.push_back("own draw " + std::to_string(c.r) + std::to_string(c.a));
    }

private:
    std::vector<std::string>& m_Log;
};

std::vector<std::string> Names(const CEffectOwner& owner) {
    std::vector<std::string> names;
    for (const EffectPtr& e : owner.GetEffects()) names.emplace_back(e->GetName().begin(), e->GetName().end());
    return names;
}

using V = std::vector<std::string>;

TEST(EffectOwnerTest, AttachingPlacesEffectsAndRefusesWhatCannotBeAttached) {
    struct Case {
        const char* name;
        std::function<void(CEffectOwner&, std::vector<std::string>&)> run;
        V expectedList;
    } const cases[] = {
        {"the same effect twice",
         [](CEffectOwner& o, V& log) {
             EffectPtr e(new FakeEffect(log, "a"));
             EXPECT_TRUE(o.AddEffect(e));
             EXPECT_FALSE(o.AddEffect(e));
         },
         {"a"}},
        {"by order 0, 100, 0",
         [](CEffectOwner& o, V& log) {
             o.AddEffectByOrder(new FakeEffect(log, "first", 0));
             o.AddEffectByOrder(new FakeEffect(log, "hundred", 100));
             o.AddEffectByOrder(new FakeEffect(log, "second", 0));
         },
         {"second", "first", "hundred"}},
        {"before a name, or at the back for an unknown one",
         [](CEffectOwner& o, V& log) {
             o.AddEffect(new FakeEffect(log, "a"));
             o.AddEffect(new FakeEffect(log, "b"));
             EXPECT_TRUE(o.AddEffect(new FakeEffect(log, "c"), L"b"));
             EXPECT_TRUE(o.AddEffect(new FakeEffect(log, "d"), L"nobody"));
             o.AddEffectFront(new FakeEffect(log, "e"));
         },
         {"e", "a", "c", "b", "d"}},
        {"a refusing effect is never listed, nor attachable again",
         [](CEffectOwner& o, V& log) {
             EffectPtr refusing(new FakeEffect(log, "r", 0, false));
             EXPECT_FALSE(o.AddEffect(refusing));
             EXPECT_EQ(refusing->GetOwner(), &o);
             Owner other(log);
             EXPECT_FALSE(other.AddEffect(refusing));
             EXPECT_FALSE(o.AddEffect(nullptr));
         },
         {}},
        {"removing an unlisted effect",
         [](CEffectOwner& o, V& log) {
             o.AddEffect(new FakeEffect(log, "a"));
             EffectPtr stranger(new FakeEffect(log, "s"));
             log.clear();
             EXPECT_FALSE(o.RemoveEffect(stranger.get()));
             EXPECT_TRUE(log.empty());
         },
         {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Owner owner(log);
        c.run(owner, log);
        EXPECT_EQ(Names(owner), c.expectedList);
    }
}

TEST(EffectOwnerTest, UpdateWalkDetachesFinishedEffectsAndUpdatesTheRest) {
    std::vector<std::string> log;
    {
        Owner owner(log);
        auto* a = new FakeEffect(log, "a");
        auto* b = new FakeEffect(log, "b");
        auto* c = new FakeEffect(log, "c");
        owner.AddEffect(a);
        owner.AddEffect(b);
        owner.AddEffect(c);
        a->onUpdate = [&] {
            b->SetFinished();                          // finished before the walk reaches it
            a->SetFinished();                          // its own flag: stays until the next walk
            owner.AddEffect(new FakeEffect(log, "d"));  // at the back: updated in this walk
        };
        log.clear();
        owner.Update();
        EXPECT_EQ(log, (V{"own update", "update a", "attach d", "detach b", "~b", "update c", "update d"}));
        log.clear();
        owner.Update();
        EXPECT_EQ(log, (V{"own update", "detach a", "~a", "update c", "update d"}));
        log.clear();
        owner.NotifyOwnerDestroyed();
        EXPECT_EQ(log, (V{"destroyed c", "destroyed d"}));
        log.clear();
    }
    EXPECT_EQ(log, (V{"detach c", "detach d", "~c", "~d"}));
}

TEST(EffectOwnerTest, FindAndFinishByName) {
    std::vector<std::string> log;
    Owner owner(log);
    auto* unnamed = new FakeEffect(log, "");
    auto* rival = new FakeEffect(log, "rival");
    auto* twin = new FakeEffect(log, "self");
    owner.AddEffect(unnamed);
    owner.AddEffect(rival);
    owner.AddEffect(twin);
    EXPECT_EQ(owner.FindEffect(L""), nullptr);
    EXPECT_EQ(owner.FindEffect(L"rival"), rival);

    auto* self = new FakeEffect(log, "self");
    self->onAttach = [](FakeEffect& e) {
        const wchar_t* const names[] = {L"self", L"rival", L"missing"};
        e.FinishOwnerEffects(names, 3);
    };
    owner.AddEffect(self);
    EXPECT_TRUE(rival->IsFinished());
    EXPECT_FALSE(twin->IsFinished());
    EXPECT_FALSE(self->IsFinished());
}

struct NoWindowHost : brio::graphics::IRendererHost {
    brio::platform::WindowHandle* GetWindowHandle() override { return nullptr; }
    bool IsShutDown() const override { return false; }
};

TEST(EffectOwnerTest, DrawWrapsTheOwnDrawingInPushedState) {
    brio::test::LogService::Instance();  // before the renderer logs
    brio::test::FakeWorldScope fake;
    NoWindowHost host;
    brio::graphics::CRenderer renderer(&host, &brio::test::CreateFakeDirectDraw);
    std::vector<std::string> log;
    Owner owner(log);
    owner.AddEffect(new FakeEffect(log, "a"));
    owner.AddEffect(new FakeEffect(log, "b"));
    renderer.SetColor(brio::graphics::Color(9, 9, 9, 9));
    log.clear();
    owner.Draw(renderer);
    // The pre-draw colour reaches the owner's drawing and is gone afterwards.
    EXPECT_EQ(log, (V{"pre a", "pre b", "own draw 14", "post a", "post b"}));
    EXPECT_EQ(renderer.GetColor().r, 9);
}

}  // namespace
}  // namespace tarn

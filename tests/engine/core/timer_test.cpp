#include "engine/core/timer.h"

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/timer_wrapper.h"
#include "support/log_service.h"

namespace brio::core {
namespace {

// A manager on a clock the test moves by hand.
class TimerTest : public ::testing::Test {
protected:
    double m_Now = 1000.0;
    CTimeManager m_Manager{[this] { return m_Now; }};

    void Advance(double ms) {
        m_Now += ms;
        m_Manager.Update();
    }
};

TEST_F(TimerTest, ChildTimeIsParentTimesK) {
    CTimer* parent = m_Manager.AttachTimer(L"parent");
    CTimer* child = parent->AttachTimer(L"child");
    parent->SetK(2.0f);
    child->SetK(0.5f);
    Advance(40.0);
    EXPECT_FLOAT_EQ(m_Manager.GetRoot()->GetTime(), 40.0f);
    EXPECT_FLOAT_EQ(parent->GetTime(), 80.0f);
    EXPECT_FLOAT_EQ(child->GetTime(), 40.0f);
    EXPECT_FLOAT_EQ(child->GetFrameDelta(), 40.0f);

    parent->Pause(true);
    Advance(20.0);
    EXPECT_FLOAT_EQ(child->GetTime(), 40.0f);
    EXPECT_FLOAT_EQ(parent->GetFrameDelta(), 0.0f);
    EXPECT_FLOAT_EQ(child->GetFrameDelta(), 0.0f);
    EXPECT_FALSE(child->IsPaused());
}

TEST_F(TimerTest, PausesAreCounted) {
    CTimer* timer = m_Manager.AttachTimer(L"t");
    timer->Pause(false);  // not paused: stays at 0
    EXPECT_FALSE(timer->IsPaused());
    timer->Pause(true);
    timer->Pause(true);
    timer->Pause(false);
    EXPECT_TRUE(timer->IsPaused());
    timer->Pause(false);
    EXPECT_FALSE(timer->IsPaused());
    timer->Pause(true);
    timer->Pause(false);
    EXPECT_FALSE(timer->IsPaused());
}

TEST_F(TimerTest, ManagerPauseDropsTheGap) {
    CTimer* timer = m_Manager.AttachTimer(L"t");
    Advance(10.0);
    m_Manager.Pause(true);
    m_Now += 10000.0;  // ten seconds without any update
    m_Manager.Pause(false);
    Advance(5.0);
    EXPECT_FLOAT_EQ(timer->GetFrameDelta(), 5.0f);
    EXPECT_FLOAT_EQ(timer->GetTime(), 15.0f);

    // Two pauses of the manager need two resumes before time flows again.
    m_Manager.Pause(true);
    m_Manager.Pause(true);
    m_Manager.Pause(false);
    Advance(7.0);
    EXPECT_FLOAT_EQ(timer->GetFrameDelta(), 0.0f);
    m_Manager.Pause(false);
    Advance(3.0);
    EXPECT_FLOAT_EQ(timer->GetFrameDelta(), 3.0f);
}

TEST_F(TimerTest, IdsAreUniqueAndEmptyIdsAnonymous) {
    CTimer* a = m_Manager.AttachTimer(L"a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(m_Manager.AttachTimer(L"a"), nullptr);
    EXPECT_EQ(a->AttachTimer(L"a"), nullptr);  // unique in the whole tree, not per parent
    CTimer* anon1 = m_Manager.AttachTimer(L"");
    CTimer* anon2 = m_Manager.AttachTimer(L"");
    EXPECT_NE(anon1, nullptr);
    EXPECT_NE(anon1, anon2);
    EXPECT_EQ(m_Manager.GetTimer(L""), nullptr);
    EXPECT_EQ(m_Manager.GetRoot()->GetChildTimer(L""), nullptr);
    EXPECT_EQ(m_Manager.GetTimer(L"a"), a);
    EXPECT_EQ(m_Manager.GetRoot()->GetChildTimer(L"a"), a);
    EXPECT_EQ(m_Manager.GetTimer(L"missing"), nullptr);
    EXPECT_EQ(anon1->GetParent(), m_Manager.GetRoot());
}

TEST_F(TimerTest, DestroyRemovesTheSubtreeAndFreesIds) {
    CTimer* game = m_Manager.AttachTimer(L"game");
    CTimer* physics = game->AttachTimer(L"physics");
    physics->AttachTimer(L"deep");
    game->AttachTimer(L"");
    game->Destroy();
    EXPECT_EQ(m_Manager.GetTimer(L"game"), nullptr);
    EXPECT_EQ(m_Manager.GetTimer(L"physics"), nullptr);
    EXPECT_EQ(m_Manager.GetTimer(L"deep"), nullptr);
    EXPECT_TRUE(m_Manager.GetRoot()->GetChildren().empty());
    EXPECT_NE(m_Manager.AttachTimer(L"physics"), nullptr);
    EXPECT_NE(m_Manager.AttachTimer(L"deep"), nullptr);
    m_Manager.RemoveTimer(game);  // no longer registered: nothing happens
}

TEST_F(TimerTest, ARetiredTimerStopsAndLivesOnForItsHoldersUntilTheProgramRemovesIt) {
    CTimer* feedback = m_Manager.AttachTimer(L"feedback");
    CTimer* child = feedback->AttachTimer(L"child");
    Advance(20.0);
    m_Manager.RetireTimer(feedback);
    EXPECT_EQ(m_Manager.GetTimer(L"feedback"), nullptr);
    EXPECT_EQ(m_Manager.GetTimer(L"child"), nullptr);
    EXPECT_TRUE(m_Manager.GetRoot()->GetChildren().empty());
    Advance(20.0);
    // What holders read (freed memory before): a stopped timer.
    EXPECT_EQ(feedback->GetFrameDelta(), 0.0f);
    EXPECT_EQ(child->GetFrameDelta(), 0.0f);
    EXPECT_FLOAT_EQ(feedback->GetTime(), 20.0f);
    // Its id passes to a new timer, which the retired one's removal leaves registered.
    CTimer* next = m_Manager.AttachTimer(L"feedback");
    ASSERT_NE(next, nullptr);
    m_Manager.RemoveTimer(feedback);
    EXPECT_EQ(m_Manager.GetTimer(L"feedback"), next);
    m_Manager.RetireTimer(m_Manager.GetRoot());  // the root stays
    Advance(5.0);
    EXPECT_FLOAT_EQ(next->GetFrameDelta(), 5.0f);
}

TEST_F(TimerTest, CloneCopiesAPausedSubtreeAnonymously) {
    CTimer* source = m_Manager.AttachTimer(L"source");
    CTimer* c1 = source->AttachTimer(L"c1");
    CTimer* c2 = source->AttachTimer(L"c2");
    Advance(30.0);
    source->SetK(3.0f);
    c1->SetK(0.25f);
    c2->SetTime(7.0f);
    source->Pause(true);

    CTimer* copy = source->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetId().empty());
    EXPECT_EQ(copy->GetParent(), m_Manager.GetRoot());
    EXPECT_TRUE(copy->IsPaused());
    EXPECT_FLOAT_EQ(copy->GetTime(), 30.0f);
    EXPECT_FLOAT_EQ(copy->GetK(), 3.0f);
    ASSERT_EQ(copy->GetChildren().size(), 2u);
    float times = 0.0f, ks = 0.0f;
    for (CTimer* child : copy->GetChildren()) {
        EXPECT_TRUE(child->GetId().empty());
        EXPECT_EQ(child->GetParent(), copy);
        times += child->GetTime();
        ks += child->GetK();
    }
    EXPECT_FLOAT_EQ(times, 37.0f);
    EXPECT_FLOAT_EQ(ks, 1.25f);

    // A clone made under its own source does not clone itself.
    CTimer* inner = source->Clone(source);
    EXPECT_EQ(inner->GetParent(), source);
    EXPECT_EQ(inner->GetChildren().size(), 2u);
}

TEST_F(TimerTest, DetachedTimerKeepsItsTime) {
    CTimer* timer = m_Manager.AttachTimer(L"t");
    Advance(10.0);
    timer->SetParent(nullptr);
    EXPECT_EQ(m_Manager.GetRoot()->GetChildTimer(L"t"), nullptr);
    Advance(10.0);
    EXPECT_FLOAT_EQ(timer->GetTime(), 10.0f);
    timer->SetParent(m_Manager.GetRoot());
    Advance(10.0);
    EXPECT_FLOAT_EQ(timer->GetTime(), 20.0f);
    EXPECT_EQ(m_Manager.GetRoot()->GetChildTimer(L"t"), timer);
}

TEST_F(TimerTest, WrapperSharedByPointersLivesUntilTheLastLetsGo) {
    CTimer* timer = m_Manager.AttachTimer(L"tree");
    timer->AttachTimer(L"leaf");
    auto first = boost::shared_ptr<CTimerWrapper>(new CTimerWrapper(timer));
    auto second = first;
    CTimerWrapper assigned;
    assigned = *first;  // an independent clone
    ASSERT_NE(assigned.Get(), nullptr);
    EXPECT_NE(assigned.Get(), timer);
    first.reset();
    EXPECT_EQ(m_Manager.GetTimer(L"tree"), timer);
    second.reset();
    EXPECT_EQ(m_Manager.GetTimer(L"tree"), nullptr);
    EXPECT_EQ(m_Manager.GetTimer(L"leaf"), nullptr);
    EXPECT_EQ(assigned.Get()->GetChildren().size(), 1u);
}

TEST(TimeSource, MonotonicMilliseconds) {
    auto& log = brio::test::LogService::Instance();
    CTimeManager manager;
    EXPECT_TRUE(log.HasRecord(L"core", Info, L"Time system choose multimedia timer"));
    const double a = CTimeManager::MonotonicMilliseconds();
    const double b = CTimeManager::MonotonicMilliseconds();
    EXPECT_GE(b, a);
    EXPECT_GE(manager.GetTime(), 0.0f);
    EXPECT_LT(manager.GetTime(), 5000.0f);
}

}  // namespace
}  // namespace brio::core

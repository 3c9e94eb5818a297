#include "game/gui/thread_widget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/gui/window.h"
#include "support/log_service.h"
#include "support/loopback_servers.h"

namespace tarn {
namespace {

using brio::test::WaitUntil;

TEST(ThreadWidget, PlainWidgetDiesAtTheFirstUpdateAndLeavesAtTheNext) {
    brio::test::LogService::Instance();
    boost::intrusive_ptr<brio::gui::CWindow> window(new brio::gui::CWindow());
    CThreadWidgetPtrT widget(new CThreadWidget(L"worker"));
    widget->SetFlags(brio::gui::FlagHidden | brio::gui::FlagClipDraw);
    EXPECT_FALSE(widget->IsWorkStarted());
    window->AddWidget(widget);
    EXPECT_TRUE(widget->IsWorkStarted());
    // The empty work ends on its own; the frames of the game are far apart in comparison.
    ASSERT_TRUE(WaitUntil([&] { return widget->IsDone(); }));
    window->UpdateTree();
    EXPECT_EQ(widget->GetFlags(), brio::gui::FlagDead);
    EXPECT_TRUE(window->GetWidget(L"worker", false));
    window->UpdateTree();
    EXPECT_FALSE(window->GetWidget(L"worker", false));
    EXPECT_EQ(widget->GetRefCount(), 1);
}

TEST(ThreadWidget, WithoutAParentNothingRuns) {
    CThreadWidgetPtrT widget(new CThreadWidget(L"idle"));
    widget->SetParent(nullptr);
    widget->UpdateTree();
    EXPECT_FALSE(widget->IsWorkStarted());
    EXPECT_EQ(widget->GetFlags(), 0);
}

// Work that waits for the test to let it go.
class GatedWidget : public CThreadWidget {
public:
    GatedWidget(std::atomic<bool>& release, std::atomic<bool>& releasing, std::atomic<int>& runs,
                std::atomic<bool>& finished)
        : CThreadWidget(L"gated"),
          m_Release(release),
          m_Releasing(releasing),
          m_Runs(runs),
          m_Finished(finished) {}
    ~GatedWidget() override {
        m_Releasing = true;
        JoinWorker();
    }

protected:
    void DoWork() override {
        ++m_Runs;
        while (!m_Release) std::this_thread::yield();
        m_Finished = true;
    }

private:
    std::atomic<bool>& m_Release;
    std::atomic<bool>& m_Releasing;
    std::atomic<int>& m_Runs;
    std::atomic<bool>& m_Finished;
};

TEST(ThreadWidget, ReleasingWaitsForTheWorkAndASecondParentStartsNoOther) {
    std::atomic<bool> release{false}, releasing{false}, finished{false};
    std::atomic<int> runs{0};
    boost::intrusive_ptr<GatedWidget> widget(new GatedWidget(release, releasing, runs, finished));
    brio::gui::CWidget first(L"first"), second(L"second");
    widget->SetParent(&first);
    widget->SetParent(&second);
    EXPECT_EQ(widget->GetParent(), &second);
    ASSERT_TRUE(WaitUntil([&] { return runs == 1; }));
    widget->UpdateTree();
    EXPECT_EQ(widget->GetFlags(), 0);  // not done yet

    // Lets the work go only once the release has begun.
    std::thread opener([&] {
        while (!releasing) std::this_thread::yield();
        release = true;
    });
    widget.reset();
    EXPECT_TRUE(finished);
    opener.join();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace tarn

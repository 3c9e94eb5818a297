// A widget that runs one piece of work on a worker thread of its own. The work starts when the widget
// gets a parent; once it is done, the next update marks the widget dead and its parent drops it. A
// derived class puts its work into DoWork and takes the results over on the main thread in its own
// DoUpdate, after calling this class's DoUpdate. The widget draws nothing and takes no input.
//
// Derived classes that have members DoWork uses call JoinWorker first in their own destructor, so the
// work never outlives them.
#pragma once

#include <atomic>
#include <boost/intrusive_ptr.hpp>
#include <string>
#include <thread>

#include "engine/gui/widget.h"

namespace tarn {

class CThreadWidget : public brio::gui::CWidget {
public:
    explicit CThreadWidget(const std::wstring& id);
    /// Waits for the work without a time limit.
    ~CThreadWidget() override;

    /// Stores the parent; the first non-null parent starts the worker. Later calls start no other.
    void SetParent(brio::gui::CBaseWidget* parent) override;
    /// Once the work is done the flag word becomes exactly FlagDead.
    void DoUpdate() override;

    /// True once DoWork has returned; its results are visible to the caller from then on.
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    bool IsWorkStarted() const { return m_Started; }

protected:
    /// The work, on the worker thread; empty here. It must return in bounded time: releasing the
    /// widget waits for it.
    virtual void DoWork() {}
    /// Waits until the work has returned; nothing when none was started.
    void JoinWorker();

private:
    std::thread m_Worker;
    bool m_Started = false;
    std::atomic<bool> m_Done{false};
};

using CThreadWidgetPtrT = boost::intrusive_ptr<CThreadWidget>;

}  // namespace tarn

// A system integration whose nested message loop runs a list of steps, one after the other, until a
// step ends it with ExitLoop (CBaseWindow::EndModal does); the tests of modal windows install it in
// their application with SetSystemIntegration.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/system_integration.h"

namespace brio::test {

class SteppedModalLoop : public core::CSystemIntegration {
public:
    bool Init() override { return true; }
    void Run() override {}
    void RequestQuit() override {}
    void Shutdown() override {}
    platform::HWindow GetWindow() const override { return nullptr; }
    void RunModalLoop() override {
        ++loops;
        exit = false;
        for (std::size_t i = 0; i < steps.size() && !exit; ++i) steps[i]();
        exit = false;
    }
    void ExitLoop() override { exit = true; }
    bool CreateOrResizeWindow(bool, bool, unsigned int, unsigned int) override { return true; }
    platform::LResult WindowProc(platform::HWindow, std::uint32_t, platform::WParam,
                                 platform::LParam) override {
        return 0;
    }
    void MessageLoop() override {}

    std::vector<std::function<void()>> steps;
    int loops = 0;
    bool exit = false;
};

/// Nested modal runs share one queue of steps: a window opened by a step runs the next ones. The
/// answers a step queues run first, in the window its next action opens, within that step.
class QueuedModalLoop : public SteppedModalLoop {
public:
    void RunModalLoop() override {
        ++loops;
        exit = false;
        while (!exit && (!answers.empty() || next < steps.size())) {
            if (answers.empty()) {
                steps[next++]();
                continue;
            }
            const std::function<void()> answer = std::move(answers.front());
            answers.pop_front();
            answer();
        }
        exit = false;
    }
    std::size_t next = 0;
    std::deque<std::function<void()>> answers;
};

}  // namespace brio::test

// The processors the game's threads run on. The application pins its main thread to the lowest
// processor the process may use, and every thread started from it inherits that pin; helper threads
// that do parallel work (the image decoders, the software renderer's rasterizer threads, made with the
// GL context) take back every processor the process was given.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace brio::platform {

/// Pins the calling thread to the lowest processor it may use. The processors it had before are kept
/// (on the first call) for CAllProcessors. Nothing changes when the mask cannot be read.
void PinToLowestProcessor();

/// Number of processors the process was given, before any pin; at least 1.
int GetProcessorCount();

/// work(0) .. work(count - 1), each once, shared by the calling thread and helper threads with every
/// processor (as many threads in all as processors but the pinned one, at most `limit`); returns when
/// all are done. With a single processor or a single item everything runs on the calling thread. work
/// must be safe to run on several threads at once.
void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& work, std::size_t limit = 8);

/// For its lifetime the calling thread may run on every processor the process was given; then its
/// own mask comes back. Threads it starts meanwhile keep the wide mask.
class CAllProcessors {
public:
    CAllProcessors();
    ~CAllProcessors();
    CAllProcessors(const CAllProcessors&) = delete;
    CAllProcessors& operator=(const CAllProcessors&) = delete;

private:
    struct Mask;
    std::unique_ptr<Mask> m_Saved;  // the thread's own mask; null when nothing was changed
};

}  // namespace brio::platform

// The processors the game's threads run on: every thread keeps the processors the process was given;
// work that splits into independent items runs on helper threads beside the calling one.
#pragma once

#include <cstddef>
#include <functional>

namespace brio::platform {

/// Number of processors the calling thread may run on; at least 1.
int GetProcessorCount();

/// work(0) .. work(count - 1), each once, shared by the calling thread and helper threads (as many
/// threads in all as processors, at most `limit`); returns when all are done. With a single processor
/// or a single item everything runs on the calling thread. work must be safe to run on several
/// threads at once.
void RunInParallel(std::size_t count, const std::function<void(std::size_t)>& work, std::size_t limit = 8);

}  // namespace brio::platform

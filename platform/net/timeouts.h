// Time limits shared by the engine's network layers.
#pragma once

namespace brio::platform {

/// Longest wait for a connection to be accepted.
constexpr int NetConnectTimeoutMs = 60000;
/// Longest time a peer may neither take nor send anything while a transfer runs.
constexpr int NetIdleTimeoutMs = 30000;

}  // namespace brio::platform

// The network layer of the user services. Start-up and clean-up are counted:
// each successful start-up is matched by one clean-up. The host decides
// whether the network can start at all.
#pragma once

#include <cstdint>

namespace sdk::sys {

inline constexpr int32_t kNetErrorUnavailable = -1;  // the network cannot start
inline constexpr int32_t kNetErrorNotStarted = -2;   // a clean-up without a start-up

// 0, or kNetErrorUnavailable.
int32_t SysNetStartup();
// 0, or kNetErrorNotStarted when no start-up is left to end.
int32_t SysNetCleanup();

// Host side: whether later start-ups succeed (they do unless told otherwise).
void SetNetworkAvailable(bool available);
// Host side: start-ups not yet cleaned up.
uint32_t NetworkStartCount();

}  // namespace sdk::sys

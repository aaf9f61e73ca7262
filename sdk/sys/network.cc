/*
 * Keeps one process-wide count of network start-ups under a mutex, together with a switch the host
 * sets. The switch is read only at start-up, so turning it off leaves earlier start-ups counted
 * and still open to clean-up.
 */
#include "sdk/sys/network.h"

#include <mutex>

#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace sdk::sys {
namespace {

struct NetworkState {
  std::mutex mutex;
  bool available = true;
  uint32_t starts = 0;
};

NetworkState& Network() {
  static NetworkState state;
  return state;
}

}  // namespace

int32_t SysNetStartup() {
  NetworkState& network = Network();
  std::lock_guard lock(network.mutex);
  if (!network.available) {
    rex::log::Core().warn("the network layer is unavailable; its start-up fails");
    return kNetErrorUnavailable;
  }
  ++network.starts;
  return 0;
}

int32_t SysNetCleanup() {
  NetworkState& network = Network();
  std::lock_guard lock(network.mutex);
  // Without this check the unsigned count would wrap from 0 to 4294967295.
  if (network.starts == 0) {
    rex::log::Core().warn("a network clean-up without a start-up");
    return kNetErrorNotStarted;
  }
  --network.starts;
  return 0;
}

void SetNetworkAvailable(bool available) {
  NetworkState& network = Network();
  std::lock_guard lock(network.mutex);
  // Leaves the count alone: after two start-ups, switching off still leaves two clean-ups to make.
  network.available = available;
}

uint32_t NetworkStartCount() {
  NetworkState& network = Network();
  std::lock_guard lock(network.mutex);
  return network.starts;
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysNetStartup);
REX_FUNC(SysNetCleanup);

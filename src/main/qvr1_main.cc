// Process entry of qvr1.
#include "rex/guest_runtime.h"
#include "rex/logging/log.h"

int main() {
  rex::InitializeGuestRuntime();
  rex::log::Core().info("qvr1: guest runtime ready; the desktop shell is not built yet");
  return 0;
}

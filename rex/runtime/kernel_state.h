// The kernel's state for one runtime: the title's lifetime. Guest code ends the
// title when it sees the terminating flag; the application asks for it when the
// window closes.
#pragma once

#include <atomic>

namespace rex {
class Runtime;
}  // namespace rex

namespace rex::system {

class KernelState {
 public:
  // Asks the title to end: sets the terminating flag that guest code polls.
  void TerminateTitle() { terminating_title_.store(true); }
  bool is_terminating_title() const { return terminating_title_.load(); }
  // A new launch of the module starts with the flag clear.
  void BeginTitle() { terminating_title_.store(false); }

 private:
  std::atomic<bool> terminating_title_{false};
};

}  // namespace rex::system

namespace rex::kernel {

// The kernel initialiser the application names in its runtime configuration:
// gives the runtime its kernel state.
void InitializeKernel(Runtime& runtime);

}  // namespace rex::kernel

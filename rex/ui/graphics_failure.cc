#include "rex/ui/graphics_failure.h"

#include <atomic>

#include "rex/logging/log.h"
#include "rex/ui/message_box.h"

namespace rex::ui {
namespace {

constexpr const char* kTitle = "Graphics error";
std::atomic<bool> g_box_shown{false};

}  // namespace

void ReportGraphicsFailure(const std::string& what) {
  log::Core().error("Graphics: {}", what);
  // One box a run: the failures after the first are in the log it points to.
  if (g_box_shown.exchange(true)) return;
  ShowErrorMessageBox(nullptr, kTitle, what + ".\n\nLater graphics errors, if any, are in the log.");
}

}  // namespace rex::ui

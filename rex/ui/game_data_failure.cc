/*
 * Keeps one process-wide ending behind a mutex and runs it on the thread that reports.
 */
#include "rex/ui/game_data_failure.h"

#include <mutex>

#include "rex/logging/log.h"

namespace rex::ui {
namespace {

std::mutex ending_mutex;
GameDataFailureEnding& Ending() {
  static GameDataFailureEnding ending;
  return ending;
}

}  // namespace

void SetGameDataFailureEnding(GameDataFailureEnding ending) {
  std::lock_guard lock(ending_mutex);
  Ending() = std::move(ending);
}

void ReportGameDataFailure(const std::string& message) {
  log::Core().error("{}", message);
  GameDataFailureEnding ending;
  {
    // The copy lets the ending run unlocked, so one that never returns cannot leave the mutex
    // held.
    std::lock_guard lock(ending_mutex);
    ending = Ending();
  }
  if (ending) ending(message);
}

}  // namespace rex::ui

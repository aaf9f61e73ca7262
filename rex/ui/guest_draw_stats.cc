/*
 * Keeps one set of figures behind a mutex, so a reader gets the time and draws of one publication
 * with its count.
 */
#include "rex/ui/guest_draw_stats.h"

#include <mutex>

namespace rex::ui {
namespace {

std::mutex g_stats_mutex;
GuestDrawStats g_stats;

}  // namespace

void PublishGuestDrawStats(double draw_ms, uint32_t draws) {
  std::lock_guard lock(g_stats_mutex);
  g_stats.draw_ms = draw_ms;
  g_stats.draws = draws;
  ++g_stats.frames;
}

GuestDrawStats LatestGuestDrawStats() {
  std::lock_guard lock(g_stats_mutex);
  return g_stats;
}

}  // namespace rex::ui

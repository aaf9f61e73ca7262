/*
 * Moves points from pending to total frame by frame and writes both back to the shared record, so
 * the progress lives there and not in the task.
 */
#include "game/frontend/screen_m/screen_m_tally.h"

#include <algorithm>

#include "game/frontend/screen_m/constants.h"
#include "game/frontend/screen_m/screen_m_numbers.h"
#include "game/frontend/screen_m/screen_m_page.h"
#include "game/frontend/screen_m/screen_m_score.h"
#include "game/frontend/widgets/menu_sound.h"

namespace sm = screen_m;

bool ScreenMTallyFrame(uint32_t task) {
  ScreenMScore& score = *gScreenMScore;
  int32_t pending = score.pending;
  // Held in 64 bits because the sum of two 32-bit values can overflow before the clamp.
  int64_t total = score.total;
  if ((ScreenMFlowPressed() & sm::kGoBits) != 0) {
    total += pending;
    pending = 0;
  } else {
    // The last step takes what is left: 70 points go as 33, 33 and 4.
    const int32_t step = std::min(pending, sm::kTallyStep);
    pending -= step;
    total += step;
  }
  score.pending = pending;
  score.total = static_cast<int32_t>(std::clamp<int64_t>(total, 0, sm::kTotalCeiling));
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  if (pending != 0 && n % sm::kTickFrames == 0) MenuSoundPlay(sm::kSoundTick);
  ScreenMNumberSetA(0, pending);
  ScreenMNumberSetB(score.total);
  if (pending > 0) return false;
  MenuSoundPlay(sm::kSoundTallyDone);
  return true;
}

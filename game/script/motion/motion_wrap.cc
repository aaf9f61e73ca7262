/*
 * The time is moved across whichever end it passed, and the play count decides whether that
 * finishes the play.
 */
#include "game/script/motion/motion_wrap.h"

bool HeldMotionWrap(ScriptTaskWork& held, float& time) {
  const float end = held.end;
  const bool backwards = held.motion_step < 0.0f;
  if (held.play_count == kHeldMotionPlayOnce) {
    if (time > end - 1.0f) {
      // With end 30, a time of 30 leaves 1 here.
      time = time - (end - 1.0f);
    } else if (backwards && time < 0.0f) {
      time = time + (end - 1.0f);
    } else {
      return false;
    }
    held.play_count = 0;
    return true;
  }
  if (time >= end) {
    time = time - end;
  } else if (backwards && time < 0.0f) {
    time = time + end;
  } else {
    return false;
  }
  if (held.play_count == kHeldMotionPlayForever) return false;
  // A count of 3 wraps twice and finishes on the third pass; a count of 0 finishes on the first.
  const int32_t left = held.play_count - 1;
  held.play_count = static_cast<int8_t>(left);
  return left <= 0;
}

// The end rule of the held motion plays (the slot's motion binding and the
// slot's model instance): a play count of 1 ends on the step that passes the
// last frame (E - 1); other counts wrap the time by E at E and count a pass,
// -1 never ends. A negative step plays backwards: the time wraps up by the
// same amounts on passing below 0, so that a backwards play ends as a forward
// one does.
#pragma once

#include "game/script/engine/script_records.h"

inline constexpr int8_t kHeldMotionPlayOnce = 1;
inline constexpr int8_t kHeldMotionPlayForever = -1;

// Moves `time` across the ends of the play (end E at work +48, count at +43,
// step at +56); true when the play has run out.
bool HeldMotionWrap(ScriptTaskWork& held, float& time);

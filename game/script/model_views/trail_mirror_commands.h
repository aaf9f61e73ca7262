// The script commands that switch a thread's trail or mirror view on and off
// by installing the view's create function as the thread's post hook (one
// post hook per thread: switching a view on replaces any other; off clears the
// hook only while it still is the command's own). Each takes (work, thread),
// reads its words from the thread's stack (word 0 the last pushed) and
// returns 1. A model slot whose low byte lies outside 0..31 is refused
// (logged) when switching on.
#pragma once

#include <cstdint>

// Words 0 on/off, 1 model slot. On or off, the thread's trail ring starts over.
uint32_t EventCmdTrailViewSet(uint32_t work, uint32_t thread);
// Words 0 attach flag, 1 on/off, 2 model slot.
uint32_t EventCmdMirrorViewSet(uint32_t work, uint32_t thread);

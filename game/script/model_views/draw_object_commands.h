// The script commands that switch a thread's per-frame draw object on and off
// by installing its create function as the thread's post hook (one post hook
// per thread: switching a kind on replaces any other). Each takes (work,
// thread), reads its words from the thread's stack (word 0 the last pushed)
// and returns 1.
//
// The model-view commands bind the slot's model view on and unbind it off;
// off clears the post hook only while it still is the command's own. A model
// slot outside 0..31 is refused (logged) when switching on.
#pragma once

#include <cstdint>

// No words.
uint32_t EventCmdSnapshotObjectStart(uint32_t work, uint32_t thread);
// Words 0 attach flag, 1 on/off, 2 model slot.
uint32_t EventCmdInstanceViewSet(uint32_t work, uint32_t thread);
// Words 0 on/off, 1 model slot.
uint32_t EventCmdTrackedViewSet(uint32_t work, uint32_t thread);
uint32_t EventCmdPlainViewSet(uint32_t work, uint32_t thread);
// Words 0 on/off, 1 picture number; no model view.
uint32_t EventCmdSlotObjectSet(uint32_t work, uint32_t thread);

/*
 * Checks a model slot number before it indexes the calling context's row of the slot table;
 * callers must test the result for null.
 */
#include "game/script/command_helpers/command_arguments.h"

#include "rex/logging/log.h"

EventModelSlot* CommandModelSlot(uint32_t work, int32_t m, const char* command) {
  if (m < 0 || m >= kEventModelSlots) {
    rex::log::Get("script").error("{}: model slot {} does not exist (0..{}); the command does nothing", command, m,
                                  kEventModelSlots - 1);
    return nullptr;
  }
  return &(*gEventModelSlots)[CommandContextSlot(work)][m];
}

#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/bracket_states.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

void BracketPark(uint32_t task, const char* what) {
  rex::GuestPtr<TaskRecord>(task)->update = kTaskIdle;
  rex::log::Get("frontend").warn("bracket screen: the {} opening is not there yet; the screen waits", what);
}

}  // namespace

void BracketFirstRoundOpenState(uint32_t task) { BracketPark(task, "first-round"); }

void BracketRoundOpenState(uint32_t task) { BracketPark(task, "later-round"); }

REX_FUNC(BracketFirstRoundOpenState);
REX_FUNC(BracketRoundOpenState);

/*
 * Looks up the function name registered for a state's guest address and logs it after the screen's
 * name.
 */
#include "game/frontend/widgets/state_log.h"

#include "rex/cpu/function_table.h"
#include "rex/logging/log.h"

void FrontStateLog(std::string_view screen, uint32_t state) {
  const char* name = rex::FunctionTable::Instance().NameOf(state);
  rex::log::Get("frontend").info("{}: {}", screen, name != nullptr ? name : "an unnamed state");
}

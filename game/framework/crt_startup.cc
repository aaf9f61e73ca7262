/*
 * Builds a one-entry argument vector on the guest stack and hands it to GameMain once the global
 * initialisers have run.
 */
#include "game/framework/crt_startup.h"

#include <algorithm>

#include "game/framework/game_main.h"
#include "game/framework/global_initialisers.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// argv: {program path, null}, followed by the path's characters.
struct ArgumentVector {
  rex::be<uint32_t> pointers[2];
  char program[sizeof(kProgramPath)];
};

}  // namespace

uint32_t GameCrtStart(uint32_t /*argument*/) {
  rex::log::Cpu().info("C runtime start-up: global initialisers, then the game's main function");
  GlobalInitialisersRun();
  // Lives until GameMain returns, so argv stays valid for the whole run.
  rex::GuestLocal<ArgumentVector> argv;
  // The copy includes the terminating NUL, which the size of `program` counts.
  std::copy(std::begin(kProgramPath), std::end(kProgramPath), argv->program);
  argv->pointers[0] = argv.address() + offsetof(ArgumentVector, program);
  argv->pointers[1] = 0;
  return static_cast<uint32_t>(GameMain(1, argv.address()));
}

REX_FUNC(GameCrtStart);

// The words of the scene flow's module table (game/scene/flow/records/scene_modules.h)
// and of the battle scene's call table (game/scene/battle_scene/battle_scene_calls.h)
// filled with functions that note each call through them, by the entry's name
// and with its arguments, in the installed step watcher's list beside the
// steps it hears (tests/support/doubles/step_recorder.h): one function for each entry
// the tables' lists call with a signature, made from that name and signature.
// A call the watcher takes over gives the watcher's result; any other runs the
// function the word held before (none for a word of 0, which gives 0), and the
// calls it makes are not noted. The words that hold task updates and callbacks
// (the draw list's tasks, the textured element's update, the transition
// drawings, the menu cursor's sound) keep what they hold.
#pragma once

namespace qvr1::testing {

// Fills the words for its lifetime, over what the areas' joins wrote before it
// (a join after it writes its own functions back); the words hold what they
// held before when it ends.
class ModuleCallsNoted {
 public:
  ModuleCallsNoted();
  ~ModuleCallsNoted();
  ModuleCallsNoted(const ModuleCallsNoted&) = delete;
  ModuleCallsNoted& operator=(const ModuleCallsNoted&) = delete;
};

}  // namespace qvr1::testing

/*
 * Puts a noting routine into chosen slots of the state entry table, collects what it sees in one
 * list and restores the slots on destruction.
 */
#include "tests/game/battle/state_entries_noted.h"

#include <utility>

#include "game/battle/fighter/fighter_states.h"
#include "game/battle/state/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Shared by every StateEntriesNoted, as the table's routine gets no object; creating or destroying
// one empties it.
std::vector<qvr1::testing::NotedEntry> g_entries;

}  // namespace

void StateEntryNoted(uint32_t fighter, int32_t state) {
  const FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  g_entries.push_back({int32_t{f.player_index}, state, uint32_t{f.action_word}});
}
REX_FUNC(StateEntryNoted);

namespace qvr1::testing {

StateEntriesNoted::StateEntriesNoted(std::initializer_list<int32_t> states) {
  // Filled first so that the slots kept below hold real routines.
  FighterStateTablesFill();
  g_entries.clear();
  for (const int32_t state : states) {
    rex::be<uint32_t>& slot = gStateEntryTable->slots[state];
    kept_.push_back({state, slot});
    slot = rex::GuestAddressOfFunction<&StateEntryNoted>();
  }
}

StateEntriesNoted::~StateEntriesNoted() {
  for (const Kept& k : kept_) gStateEntryTable->slots[k.state] = k.routine;
  g_entries.clear();
}

std::vector<NotedEntry> StateEntriesNoted::Take() { return std::exchange(g_entries, {}); }

}  // namespace qvr1::testing

// A battle event handler for tests: every id of the dispatcher's table goes to
// one recording handler, which keeps the id the dispatcher stored and the four
// words of its copy of the event.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qvr1::testing {

struct HeardEvent {
  int32_t id;
  std::array<uint32_t, 4> words;
};

// The events heard since the last HearEveryEvent.
std::vector<HeardEvent>& HeardEvents();
// Fills every slot of the handler table with the recording handler and forgets what was heard.
void HearEveryEvent();

}  // namespace qvr1::testing

// The match announcement: the short screen between the bracket and the next
// match. It uncovers with sparks flying, the announcer names the round and
// both fighters, the transition models slide in wearing the two sides'
// packages, the next scene is requested (17 with the rounds played, or 5),
// and the screen covers with the models while the flow switches.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct AnnounceWork {
  rex::be<uint32_t> data_request;    // +0 file 931
  rex::be<uint32_t> sheet_request;   // +4 file 930, the last one requested
  rex::be<uint32_t> data;            // +8
  rex::be<uint32_t> sheet;           // +12
  rex::be<uint32_t> group;           // +16 one element
  rex::be<uint32_t> main_task;       // +20
  rex::be<uint32_t> spark_emitter;   // +24
  rex::be<uint32_t> voice_queue;     // +28 stream queue of channel 1
  rex::be<uint32_t> draw_list_task;  // +32
  rex::be<int32_t> live_sparks;      // +36
};
REX_CHECK_SIZE(AnnounceWork, 40);
REX_DECLARE_GLOBAL(AnnounceWork, gAnnounceWork);

// Requests the screen's files and clears the rest of the record.
void AnnounceLoad();
// Starts the screen's state task on its load state.
void AnnounceStart();
// Closes, destroys, frees and kills whatever the record still holds.
void AnnounceRelease();
// Queues the round's two voices.
void AnnounceRoundVoices();

void AnnounceLoadState(uint32_t task);
void AnnounceOpenState(uint32_t task);
void AnnounceVoiceState(uint32_t task);
void AnnounceWaitSidesState(uint32_t task);
void AnnounceNextSceneState(uint32_t task);
void AnnounceHoldState(uint32_t task);
void AnnounceModelsInState(uint32_t task);
void AnnounceNamesState(uint32_t task);
void AnnounceWaitVoicesState(uint32_t task);
void AnnounceCloseState(uint32_t task);
// The sparks: the emitter's state and each spark's.
void AnnounceSparkEmitterState(uint32_t task);
void AnnounceSparkState(uint32_t task);

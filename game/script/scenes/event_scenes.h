// The event-scene loaders: an event scene is a script bank that the scene flow
// loads and runs between other scenes. Two slots let the next scene load and
// start while the previous one winds down; the load slot advances when a scene
// is ended, the play slot when a scene is released.
#pragma once

#include <cstdint>

#include "game/scene/flow/signals/flow_words.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kEventSceneSlots = 2;

using EventSceneBytes = uint8_t[kEventSceneSlots];
using EventSceneWords = rex::be<uint32_t>[kEventSceneSlots];
using EventSceneContextWords = rex::be<int32_t>[kEventSceneSlots];

// Per slot: 1 once its scene has been ended by EventSceneSwapSlot, 0 after EventSceneStart.
REX_DECLARE_GLOBAL(EventSceneBytes, gEventSceneEnded);
// The loader task, 0 = none.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gEventSceneTask);
// The pending LoadRequest of a bank, 0 = none.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gEventSceneRequest);
// The slot the next EventSceneStart loads into and EventSceneSwapSlot ends.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gEventSceneLoadSlot);
// The slot the next EventSceneRelease releases.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gEventScenePlaySlot);
// The script context each slot's scene runs in.
REX_DECLARE_GLOBAL(EventSceneContextWords, gEventSceneContexts);
// The bank each slot's script runs from, 0 = none.
REX_DECLARE_GLOBAL(EventSceneWords, gEventSceneBanks);
// One byte per script context: set to 1 when the context's event scene has ended.
using EventSceneDoneBytes = uint8_t[2];
REX_DECLARE_GLOBAL(EventSceneDoneBytes, gEventSceneDoneFlags);
// Per slot: the refusal of a scene that cannot start, kept until the flow starts
// the scene (EventSceneSwapSlot hands it to the flow then); empty once handed on.
using EventSceneRefusals = FlowSceneRefusal[kEventSceneSlots];
REX_DECLARE_GLOBAL(EventSceneRefusals, gEventSceneRefusals);

// Releases what the load slot holds and starts loading the bank of event scene `id`.
void EventSceneStart(int32_t id);
// Starts the event scene the current scene request calls for, or does nothing.
void EventSceneStartForMode();
// The scene of `slot` cannot start without archive file `file`: the flow is
// told at once when it has started the scene (the slot has ended), else when it
// starts it.
void EventSceneCannotStart(int32_t slot, int32_t file);
// Posts the scene that follows the event scene, then ends the load slot.
void EventSceneRequestNext();
// The argument of scene 8 after the selected event scene of `selector` (the
// game state's +64); 0, logged under `caller`, for a selector outside the table.
int32_t EventSceneFollowArg(int32_t selector, const char* caller);
// Ends the scene of the load slot (its script sees its done byte, the flow the
// scene's refusal when it cannot start) and moves the load slot on.
void EventSceneSwapSlot();
// Stops the play slot's script, drops its bank, moves the play slot on and ends any pending load.
void EventSceneRelease();
// The same as EventSceneRelease.
void EventSceneEnd();
// Forgets the task, the request, both banks and the slot indexes without
// closing or freeing anything, and ends every script task.
void EventSceneReset();
// Does nothing.
void EventSceneNoOp();

// What the resource set's load, release and model chain do with its words: a
// request the loader may refuse, the taking over of a finished file, and the
// release of a word (request closed, task killed, pool block freed), each
// clearing the word and skipping a word of 0.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/frontend/resource_set/front_resource_set.h"
#include "game/services/loader/file_words.h"
#include "rex/base/byte_order.h"
#include "rex/logging/log.h"

inline rex::log::Logger& FrontSetLog() { return rex::log::Get("frontend"); }

// The name the resource set's file words are logged under.
inline constexpr std::string_view kFrontSetFileOwner = "resource set";

// A request for archive entry `id` (no handle), or 0 (logged) when the loader refuses it.
inline uint32_t FrontSetRequest(int32_t id) { return FileWordRequest(id, 0, kFrontSetFileOwner); }
// Whether the request in `word` has completed (done or failed).
inline bool FrontSetRequestOver(uint32_t word) { return !FileWordLoading(word); }
// Takes the data of the completed request in `word` over (see FileWordTakeData).
inline uint32_t FrontSetTakeFile(rex::be<uint32_t>& word) { return FileWordTakeData(word, kFrontSetFileOwner); }
void FrontSetCloseRequest(rex::be<uint32_t>& word);
// The six pool-block words of a model slot, in ascending order.
inline std::array<rex::be<uint32_t>*, kFrontSetSlotWords> FrontSetSlotWords(FrontSetModelSlot& slot) {
  return {&slot.model_data, &slot.motion, &slot.bind_motion, &slot.handle, &slot.model, &slot.package};
}
// Frees the words of model slots 0, 1 and 2 in ascending order (eighteen blocks at most).
void FrontSetFreeModelSlots();

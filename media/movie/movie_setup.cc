/*
 * Moves a set-up block between one guest global and a movie handle. The global is cleared and
 * filled first, then Load checks it and copies it into the handle; Store copies the other way and
 * also publishes the handle's buffer area. There is only one block, so a Store overwrites whatever
 * a caller had filled in.
 */
#include "media/movie/movie_setup.h"

#include <cstring>

#include "media/movie/movie_error.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MovieSetupBlock, gMovieSetupBlock);
REX_GLOBAL(MovieBufferAreaPublished, gMovieBufferArea);

namespace {

// The three parts of the block as the handle holds them, apart.
struct MovieSetupPart {
  uint32_t block_offset;
  uint32_t handle_offset;
  uint32_t size;
};
// In the block the parts follow each other without gaps: 36 + 8 + 64 = 108 bytes. Load and Store
// both walk this table, so a row added here is copied in both directions.
constexpr MovieSetupPart kMovieSetupParts[] = {
    {offsetof(MovieSetupBlock, header), kMovieHandleSetupHeader, sizeof(MovieSetupBlock::header)},
    {offsetof(MovieSetupBlock, pair), kMovieHandleSetupPair, sizeof(MovieSetupBlock::pair)},
    {offsetof(MovieSetupBlock, entries), kMovieHandleSetupEntries, sizeof(MovieSetupBlock::entries)},
};

constexpr int32_t kMovieSetupCountWord = 7;

}  // namespace

void MediaMovieSetupClear() {
  std::memset(rex::GuestPtr<uint8_t>(gMovieSetupBlock.address()), 0, sizeof(MovieSetupBlock));
}

int32_t MediaMovieSetupCheck(int32_t relaxed) {
  const MovieSetupBlock& block = *gMovieSetupBlock;
  const int32_t count = block.header[kMovieSetupCountWord];
  // The range test comes before the relaxed exit, and the count also bounds the loop over the
  // entries below: 16 passes, 0 and 17 fail.
  if (count <= 0 || count > kMovieSetupEntryWords) return -1;
  if (relaxed != 0) return 0;
  if (block.header[4] != 0 && block.header[8] != 0) return 0;
  for (const auto& word : block.pair) {
    if (word == 0) return -1;
  }
  // Just the first count entries are looked at; with a count of 3, entries 3 to 15 may hold
  // anything.
  for (int32_t index = 0; index < count; ++index) {
    if (block.entries[index] == 0) return -1;
  }
  return 0;
}

uint32_t MediaMovieSetupLoad(uint32_t handle, int32_t relaxed) {
  if (MediaMovieSetupCheck(relaxed) != 0) return MediaMovieError(0, kMovieSetupInvalid);
  for (const auto& part : kMovieSetupParts) {
    // Raw bytes are copied, so the big-endian words keep their order and need no conversion.
    std::memcpy(rex::GuestPtr<uint8_t>(handle + part.handle_offset),
                rex::GuestPtr<uint8_t>(gMovieSetupBlock.address() + part.block_offset), part.size);
  }
  return 0;
}

void MediaMovieSetupStore(uint32_t handle) {
  for (const auto& part : kMovieSetupParts) {
    std::memcpy(rex::GuestPtr<uint8_t>(gMovieSetupBlock.address() + part.block_offset),
                rex::GuestPtr<uint8_t>(handle + part.handle_offset), part.size);
  }
  const MovieBufferArea& area = rex::GuestPtr<MovieHandle>(handle)->buffer_area;
  gMovieBufferArea->base = area.base;
  gMovieBufferArea->size = static_cast<uint32_t>(static_cast<int32_t>(area.size));
  gMovieBufferArea->count = static_cast<uint32_t>(static_cast<int32_t>(area.count));
}

void MediaMovieClearBufferArea(uint32_t area) { std::memset(rex::GuestPtr<uint8_t>(area), 0, sizeof(MovieBufferArea)); }

uint32_t MediaMovieTestFlagWord(uint32_t handle) { return rex::GuestPtr<MovieHandle>(handle)->flag_word != 0 ? 1 : 0; }

REX_FUNC(MediaMovieSetupClear);
REX_FUNC(MediaMovieSetupCheck);
REX_FUNC(MediaMovieSetupLoad);
REX_FUNC(MediaMovieSetupStore);
REX_FUNC(MediaMovieClearBufferArea);
REX_FUNC(MediaMovieTestFlagWord);

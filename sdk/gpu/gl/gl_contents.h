// What the back end knows of a host texture's pixels (a depth texture's: its
// depth, as nothing reads the stencil of a resolve's destination), so that a pass which
// would write back what a target already holds can be left out, and a resolve
// of a surface that holds one cleared value can be a clear. Every change of a
// texture gives it a version no other state of any texture has had, so a copy
// names what it copied by that version alone. A whole colour clear of a
// surface waits: it is issued at the first GL use that reads or writes the
// pixels, and left out when another whole clear comes first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace sdk::gpu {

// The value a whole clear wrote: the colour of a colour texture, the depth of a depth texture.
struct GlClearValue {
  std::array<float, 4> colour{};
  float depth = 0;
  bool operator==(const GlClearValue&) const = default;
};

struct GlContents {
  uint64_t version = 0;
  // The version of another texture this one holds texel for texel at the same place, of the same size and
  // format (a resolve of a multisampled surface: the resolved samples); 0 for none.
  uint64_t copy_of = 0;
  // Every texel and sample holds this value: nothing wrote it since its whole clear.
  std::optional<GlClearValue> cleared;
  // The whole colour clear in `cleared` is not issued yet: GL's pixels are stale.
  bool clear_waiting = false;
  // The pixels are those the texture was made or uploaded with, not a draw's, clear's or copy's.
  bool made = false;
};

// The newest version given so far: every change from now on gives a higher one.
uint64_t LatestContentsVersion();
// The pixels changed in a way nothing tracks. A waiting clear is dropped: the
// caller issued it first, or the change overwrote every pixel.
void MarkChanged(GlContents& contents);
// The texture was made (its pixels undefined) or its pixels uploaded.
void MarkMade(GlContents& contents);
// Every texel and sample now holds `value`.
void MarkCleared(GlContents& contents, const GlClearValue& value);
// Every texel and sample holds `value` once the clear that waits is issued.
void MarkClearWaiting(GlContents& contents, const GlClearValue& value);
// `copy` now holds the whole of `original` as it is.
void MarkCopied(GlContents& copy, const GlContents& original);
// Whether `copy` holds the whole of `original` as it is now.
bool HoldsCopyOf(const GlContents& copy, const GlContents& original);

}  // namespace sdk::gpu

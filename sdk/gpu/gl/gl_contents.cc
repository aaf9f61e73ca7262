/*
 * Records what a texture's pixels hold by stamping each change with a new number from one shared
 * counter; the other marks go through MarkChanged first, which drops earlier claims.
 */
#include "sdk/gpu/gl/gl_contents.h"

namespace sdk::gpu {
namespace {

// Versions are counted on the GL thread, the only one that changes host textures.
uint64_t g_last_version = 0;

uint64_t NextVersion() { return ++g_last_version; }

}  // namespace

uint64_t LatestContentsVersion() { return g_last_version; }

void MarkChanged(GlContents& contents) {
  contents.version = NextVersion();
  contents.copy_of = 0;
  contents.cleared.reset();
  contents.clear_waiting = false;
  contents.made = false;
}

void MarkMade(GlContents& contents) {
  MarkChanged(contents);
  contents.made = true;
}

void MarkCleared(GlContents& contents, const GlClearValue& value) {
  MarkChanged(contents);
  contents.cleared = value;
}

void MarkClearWaiting(GlContents& contents, const GlClearValue& value) {
  MarkCleared(contents, value);
  contents.clear_waiting = true;
}

// The waiting flag is not carried over, so the original's waiting clear must be issued before its
// texels are copied.
void MarkCopied(GlContents& copy, const GlContents& original) {
  MarkChanged(copy);
  copy.copy_of = original.version;
  copy.cleared = original.cleared;
}

// Any later mark on either side ends the match. Version 0 is never handed out, and without its
// test an unmarked original would match every texture whose copy_of is 0.
bool HoldsCopyOf(const GlContents& copy, const GlContents& original) {
  return original.version != 0 && copy.copy_of == original.version;
}

}  // namespace sdk::gpu

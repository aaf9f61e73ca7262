// Small entry points through which game code reaches single operations of the
// renderer (gSystem's first component) without handling the platform object,
// and two copy routines. The forms named RenderWork... take the system work
// block, which serves only as a handle; the short forms pass gSystemWork. The
// renderer is looked up at every call.
#pragma once

#include <cstdint>

// Hands a pair of values to the renderer; nothing is read back (the result is
// always 0).
uint32_t RenderSetPlatformPair(uint32_t a, uint32_t b);
void RenderWorkSetPlatformPair(uint32_t work, int32_t a, int32_t b);
// The first word of the renderer's record A (a texture object).
uint32_t RenderQueryPlatformWord();
uint32_t RenderWorkQueryPlatformWord(uint32_t work);
// The first word of the renderer's record B (a texture object).
uint32_t RenderQueryPlatformWordB(uint32_t work);
// The scaled-parameter operation of the renderer, with the caller's values.
void RenderCallPlatformOp(uint32_t work, uint32_t first, uint32_t second, float value);
// Binds the texture to stage 0 and copies its description, with a zero entry
// word, to the work block's bound texture. A null texture unbinds stage 0 and
// clears the record.
void RenderCopyPlatformRecord(uint32_t work, uint32_t texture);
// The resource package bound in the work block's registry lists [RenderGetSystemPackage].
uint32_t RenderGetBoundPack(uint32_t work);
// Copies n 16-byte vectors.
void VecCopyN(uint32_t dst, uint32_t src, uint32_t n);
// Copies n bytes.
void CopyBytes(uint32_t dst, uint32_t src, uint32_t n);

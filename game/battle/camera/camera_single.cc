/*
 * Makes camera effects that each need a single node: take one from CameraNodeCreate, give up
 * quietly if it returns 0, then fill in its look, lifetime and geometry. The flash uses a disc
 * node, the others sprite nodes. Removal has its own path: a sprite node cut short is copied into
 * a fresh node whose start is the look it had reached and whose end is the look it began with.
 */
#include "game/battle/camera/camera_single.h"

#include <cstring>

#include "game/battle/camera/camera_node.h"
#include "game/battle/camera/camera_params.h"
#include "game/battle/camera/constants.h"
#include "game/core/math/vec4.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint16_t kCameraFlashFlags = 0x0400;
constexpr uint16_t kCameraHaloFlags = 0x0010;
constexpr uint16_t kCameraPuffFlags = 0x000C;
constexpr int8_t kCameraSingleDiscTexture = 4;

}  // namespace

void CameraModeFlash(uint32_t params) {
  const uint32_t node = CameraNodeCreate(kCameraDiscKind);
  if (node == 0u) return;
  CameraNode& n = CameraNodeAt(node);
  n.flags = kCameraFlashFlags;
  n.texture = kCameraSingleDiscTexture;
  n.lifetime = kCameraFlashLifetime;
  n.colour0_start = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  n.colour0_end = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  n.disc.position = CameraParamPosition(params);
  VecSetZero(rex::GuestAddressOf(&n.disc.direction));
  // Only the end sizes are written here; the start sizes stay as CameraNodeCreate left them.
  n.disc.width_end = kCameraFlashWidth;
  n.disc.height_end = kCameraFlashWidth;
  CameraNodeOrient(node);
}

void CameraModeHalo(uint32_t params) {
  const uint32_t node = CameraNodeCreate(kCameraSpriteKind);
  if (node == 0u) return;
  CameraNode& n = CameraNodeAt(node);
  n.flags = kCameraHaloFlags;
  n.texture = kCameraSingleDiscTexture;
  n.count = kCameraSprites;
  n.lifetime = kCameraHaloLifetime;
  const float(&h)[4] = kCameraHaloColour;
  n.colour0_start = Vec4{h[0], h[1], h[2], h[3]};
  n.colour0_end = Vec4{kCameraHaloEndColour[0], kCameraHaloEndColour[1], h[0], 0.0f};
  const Vec4 p = CameraParamPosition(params);
  float end = kCameraHaloSizeEnd;
  for (CameraSprite& s : n.sprites) {
    s.position = p;
    s.size_start = kCameraHaloSizeStart;
    s.size_end = end;
    // Each sprite ends at a fixed ratio of the one before: with an end size of 8 and a ratio of
    // 0.5 the four end at 8, 4, 2 and 1.
    end = end * kCameraHaloSizeRatio;
  }
}

void CameraPuffSpawn(uint32_t params) {
  const uint32_t node = CameraNodeCreate(kCameraSpriteKind);
  if (node == 0u) return;
  const CameraPuffParams& puff = *rex::GuestPtr<CameraPuffParams>(params);
  CameraNode& n = CameraNodeAt(node);
  n.flags = kCameraPuffFlags;
  n.texture = 0;
  n.count = 1;
  n.lifetime = puff.lifetime;
  n.colour0_start = puff.colour;
  n.colour0_end = puff.colour;
  // Start and end share red, green and blue, so the puff loses opacity without changing hue.
  n.colour0_end.w = 0.0f;
  n.sprites[0].position = puff.position;
  n.sprites[0].size_start = puff.size;
  n.sprites[0].size_end = puff.size * kCameraPuffSizeRatio;
  CameraNodeOrient(node);
}

void CameraPuffAt(const Vec4& position, const Vec4& colour, float lifetime, float size) {
  rex::GuestLocal<CameraPuffParams> puff;
  *puff = CameraPuffParams{position, colour, lifetime, size};
  CameraPuffSpawn(puff.address());
}

void CameraNodeFadeOnRemove(uint32_t node) {
  const CameraNode& n = CameraNodeAt(node);
  const float age = n.age;
  const float lifetime = n.lifetime;
  // A node that has lived its full time gets no continuation. Past this test lifetime is greater
  // than age, so with an age of 0 or more the division below cannot be by zero.
  if (!(age < lifetime)) return;
  const uint32_t cont = CameraNodeCreate(kCameraSpriteKind);
  if (cont == 0u) return;
  CameraNode& c = CameraNodeAt(cont);
  // The copy overwrites the new node's list links with the old node's, so they are saved first and
  // put back; otherwise the list would run through the wrong neighbours.
  const uint32_t prev = c.prev;
  const uint32_t next = c.next;
  std::memcpy(&c, &n, sizeof(CameraNode));
  c.prev = prev;
  c.next = next;
  const float t = age / lifetime;
  c.age = 0.0f;
  // Apart from rounding this is the age: a node cut at 5 of 20 takes 5 to play back.
  c.lifetime = lifetime - (lifetime - age);
  Vec4Lerp(rex::GuestAddressOf(&c.colour0_start), rex::GuestAddressOf(&n.colour0_start),
           rex::GuestAddressOf(&n.colour0_end), t);
  c.colour0_end = n.colour0_start;
  // The count is copied from the node and bounds the loop over the sprite array, so it is held
  // between 0 and the array's size.
  const int32_t count = c.count < 0 ? 0 : (c.count > kCameraSprites ? kCameraSprites : c.count);
  for (int32_t i = 0; i < count; ++i) {
    const CameraSprite& from = n.sprites[i];
    // Cut at t 0.25, a sprite growing from 2 to 10 has reached 4, so the continuation shrinks from
    // 4 to 2.
    c.sprites[i].size_start = from.size_start * (1.0f - t) + from.size_end * t;
    c.sprites[i].size_end = from.size_start;
  }
  CameraNodeOrient(cont);
}

REX_FUNC(CameraModeFlash);
REX_FUNC(CameraModeHalo);
REX_FUNC(CameraPuffSpawn);
REX_FUNC(CameraNodeFadeOnRemove);

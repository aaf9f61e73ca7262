// The camera effect nodes: 256-byte blocks of the node pool kept in three
// doubly linked lists by kind (0 sprite clusters, 1 streak pairs, 2 discs),
// filled by the camera modes and the per-player camera tasks, and aged, drawn
// and removed by the node draw task.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kCameraNodeKinds = 3;
inline constexpr int16_t kCameraSpriteKind = 0;
inline constexpr int16_t kCameraStreakKind = 1;
inline constexpr int16_t kCameraDiscKind = 2;
inline constexpr int32_t kCameraSprites = 4;
inline constexpr int32_t kCameraStreaks = 2;

// Behaviour bits of a node's flags word.
inline constexpr uint16_t kCameraNodeByCallback = 0x0001;  // no automatic ageing; start values
inline constexpr uint16_t kCameraNodeState44 = 0x0002;     // render state 0x44 instead of 0x48
inline constexpr uint16_t kCameraNodeModeField5 = 0x0004;  // draw-mode field 5 instead of 3
inline constexpr uint16_t kCameraNodeOwnSizes = 0x0010;    // every sprite or streak has its own sizes
inline constexpr uint16_t kCameraNodeMoveShared = 0x0020;  // move with the first one's speed
inline constexpr uint16_t kCameraNodeMoveOwn = 0x0040;     // move every one with its own speed
inline constexpr uint16_t kCameraNodeOwnHeight = 0x0080;   // discs: separate height values
inline constexpr uint16_t kCameraNodeSpin = 0x0100;        // discs: spin about the facing axis
inline constexpr uint16_t kCameraNodeKeepMatrix = 0x0200;  // discs: the orientation is kept
inline constexpr uint16_t kCameraNodeFaceCamera = 0x0400;  // discs: face the camera
inline constexpr uint16_t kCameraNodeWhiteCopy = 0x1000;   // sprites, streaks: a white copy on top

// The per-frame callback word a callback writes to have its node removed.
inline constexpr uint32_t kCameraNodeRemoveMe = 0xFFFFFFFFu;

struct CameraSprite {
  Vec4 position;               // +0
  Vec4 direction;              // +16 direction of motion
  rex::be<float> size_start;   // +32
  rex::be<float> size_end;     // +36
  rex::be<float> speed_start;  // +40
  rex::be<float> speed_end;    // +44
};
REX_CHECK_OFFSET(CameraSprite, size_start, 32);
REX_CHECK_OFFSET(CameraSprite, speed_end, 44);
REX_CHECK_SIZE(CameraSprite, 48);

struct CameraStreak {
  Vec4 end_a;                    // +0
  rex::be<float> speed_a_start;  // +16
  rex::be<float> speed_a_end;    // +20
  rex::be<float> width_a_start;  // +24
  rex::be<float> width_a_end;    // +28
  Vec4 end_b;                    // +32
  rex::be<float> speed_b_start;  // +48
  rex::be<float> speed_b_end;    // +52
  rex::be<float> width_b_start;  // +56
  rex::be<float> width_b_end;    // +60
  Vec4 axis;                     // +64 direction of motion and streak axis
};
REX_CHECK_OFFSET(CameraStreak, speed_a_start, 16);
REX_CHECK_OFFSET(CameraStreak, width_a_end, 28);
REX_CHECK_OFFSET(CameraStreak, end_b, 32);
REX_CHECK_OFFSET(CameraStreak, speed_b_start, 48);
REX_CHECK_OFFSET(CameraStreak, width_b_end, 60);
REX_CHECK_OFFSET(CameraStreak, axis, 64);
REX_CHECK_SIZE(CameraStreak, 80);

struct CameraDisc {
  Vec4 position;                // +64
  Vec4 facing;                  // +80 facing direction
  Matrix44 orientation;         // +96
  Vec4 direction;               // +160 direction of motion
  rex::be<float> width_start;   // +176
  rex::be<float> width_end;     // +180
  rex::be<float> height_start;  // +184
  rex::be<float> height_end;    // +188
  rex::be<float> speed_start;   // +192
  rex::be<float> speed_end;     // +196
  rex::be<float> spin_start;    // +200
  rex::be<float> spin_end;      // +204
  uint8_t free[48];             // +208
};

struct CameraStreakPair {
  Vec4 colour1_start;                    // +64
  Vec4 colour1_end;                      // +80
  CameraStreak streaks[kCameraStreaks];  // +96, +176
};

struct CameraNode {
  rex::be<uint32_t> prev;       // +0 toward first, 0 for the first
  rex::be<uint32_t> next;       // +4 toward last, 0 for the last
  rex::be<int16_t> kind;        // +8 the list number
  rex::be<uint16_t> flags;      // +10
  rex::be<uint32_t> per_frame;  // +12 guest routine called by the list pass; -1 asks for removal
  rex::be<uint32_t> on_remove;  // +16 guest routine called by CameraNodeRemove
  rex::be<int16_t> key;         // +20 owner key, 0 none
  int8_t texture;               // +22 index in the camera file's package
  int8_t count;                 // +23 sprites or streaks drawn
  rex::be<float> age;           // +24 in units of the battle's time step
  rex::be<float> lifetime;      // +28
  Vec4 colour0_start;           // +32
  Vec4 colour0_end;             // +48
  union {
    CameraSprite sprites[kCameraSprites];  // +64 list 0
    CameraStreakPair streak;               // +64 list 1
    CameraDisc disc;                       // +64 list 2
  };
};
REX_CHECK_OFFSET(CameraNode, kind, 8);
REX_CHECK_OFFSET(CameraNode, flags, 10);
REX_CHECK_OFFSET(CameraNode, per_frame, 12);
REX_CHECK_OFFSET(CameraNode, on_remove, 16);
REX_CHECK_OFFSET(CameraNode, key, 20);
REX_CHECK_OFFSET(CameraNode, texture, 22);
REX_CHECK_OFFSET(CameraNode, count, 23);
REX_CHECK_OFFSET(CameraNode, age, 24);
REX_CHECK_OFFSET(CameraNode, lifetime, 28);
REX_CHECK_OFFSET(CameraNode, colour0_start, 32);
REX_CHECK_OFFSET(CameraNode, colour0_end, 48);
REX_CHECK_OFFSET(CameraNode, sprites, 64);
REX_CHECK_OFFSET(CameraNode, streak.colour1_end, 80);
REX_CHECK_OFFSET(CameraNode, streak.streaks, 96);
REX_CHECK_OFFSET(CameraNode, disc.position, 64);
REX_CHECK_OFFSET(CameraNode, disc.facing, 80);
REX_CHECK_OFFSET(CameraNode, disc.orientation, 96);
REX_CHECK_OFFSET(CameraNode, disc.direction, 160);
REX_CHECK_OFFSET(CameraNode, disc.width_start, 176);
REX_CHECK_OFFSET(CameraNode, disc.height_start, 184);
REX_CHECK_OFFSET(CameraNode, disc.speed_start, 192);
REX_CHECK_OFFSET(CameraNode, disc.spin_start, 200);
REX_CHECK_OFFSET(CameraNode, disc.spin_end, 204);
REX_CHECK_SIZE(CameraNode, 256);

struct CameraNodeList {
  rex::be<uint32_t> first;  // +0 0 when empty
  rex::be<uint32_t> last;   // +4 0 when empty
  rex::be<int32_t> count;   // +8
};
REX_CHECK_SIZE(CameraNodeList, 12);

struct CameraNodeLists {
  CameraNodeList kinds[kCameraNodeKinds];
};

REX_DECLARE_GLOBAL(CameraNodeLists, gCameraNodeLists);

inline CameraNode& CameraNodeAt(uint32_t node) { return *rex::GuestPtr<CameraNode>(node); }
inline CameraNodeList& CameraNodeListOf(int32_t kind) { return gCameraNodeLists->kinds[kind]; }

// A zeroed node of `kind` appended to its list; 0 when the pool has no block.
uint32_t CameraNodeCreate(int32_t kind);
// A copy of `source` appended to its list; 0 when the pool has no block.
uint32_t CameraNodeClone(uint32_t source);
// Runs the node's on-remove callback, unlinks it and returns it to the pool.
void CameraNodeRemove(uint32_t node);
// Removes every node of the three lists whose key is `key`.
void CameraNodeRemoveByKey(int32_t key);
// A disc's orientation: the shortest rotation of +z onto its facing direction.
void CameraNodeOrient(uint32_t node);
// Every node back to the pool without callbacks; the three lists empty.
void CameraNodeFreeAll();
// Empties the three list heads without touching the nodes.
void CameraNodeListsClear();

// The parameter-block effects: a caller fills a block (script commands build
// them from arguments and random values) and the spawner copies it into a new
// effect record, which then ages on its own and ends at its lifetime. A is a
// camera-facing billboard of the stage's effect model that moves, changes
// colour and size and spins; B the model in 3D, thrown and tumbling (bouncing
// off a floor on one stage variant); C a flat coloured triangle on a parabola;
// D like A without spin, with its own mesh and draw mode. The priority of each
// kind is its tag for the kill commands.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

inline constexpr uint32_t kEffectParamPriorityA = 0x95000000;
inline constexpr uint32_t kEffectParamPriorityB = 0x96000000;
inline constexpr uint32_t kEffectParamPriorityC = 0x97000000;
inline constexpr uint32_t kEffectParamPriorityD = 0x98000000;

struct EffectParamBlockA {
  Vec4 velocity;               // +0x00
  Vec4 colour;                 // +0x10 at time 0
  Vec4 colour_rate;            // +0x20 per time unit
  rex::be<float> scale;        // +0x30
  rex::be<float> scale_rate;   // +0x34
  rex::be<float> spin_speed;   // +0x38
  rex::be<float> lifetime;     // +0x3C
  Vec4 start;                  // +0x40
  rex::be<float> spin_phase;   // +0x50 the spawner's
  rex::be<float> elapsed;      // +0x54
  rex::be<int32_t> mesh_kind;  // +0x58 0: mesh 15, else mesh 18
  uint8_t unused_92[4];
};
REX_CHECK_OFFSET(EffectParamBlockA, start, 0x40);
REX_CHECK_OFFSET(EffectParamBlockA, mesh_kind, 0x58);
REX_CHECK_SIZE(EffectParamBlockA, 96);

struct EffectParamBlockB {
  Vec4 position;                // +0x00
  Vec4 start_velocity;          // +0x10 per frame
  Vec4 spin;                    // +0x20 axis and speed
  Vec4 velocity;                // +0x30 the spawner's copy of the start velocity
  Vec4 acceleration;            // +0x40 per time unit
  rex::be<float> elapsed;       // +0x50
  rex::be<float> lifetime;      // +0x54
  rex::be<int32_t> size_class;  // +0x58 4 to 7: the mesh; outside: a larger or smaller scale
  uint8_t unused_92[36];
};
REX_CHECK_OFFSET(EffectParamBlockB, elapsed, 0x50);
REX_CHECK_SIZE(EffectParamBlockB, 128);

struct EffectParamBlockC {
  Vec4 start;               // +0x00
  Vec4 velocity;            // +0x10
  Vec4 spin;                // +0x20 about x, y and z
  Vec4 acceleration;        // +0x30
  Vec4 colour;              // +0x40 at time 0
  Vec4 colour_fall;         // +0x50 per time unit
  rex::be<float> size;      // +0x60
  rex::be<float> elapsed;   // +0x64
  rex::be<float> lifetime;  // +0x68
  uint8_t unused_108[4];
};
REX_CHECK_OFFSET(EffectParamBlockC, size, 0x60);
REX_CHECK_SIZE(EffectParamBlockC, 112);

struct EffectParamBlockD {
  Vec4 velocity;              // +0x00
  Vec4 colour;                // +0x10
  Vec4 colour_rate;           // +0x20
  rex::be<float> scale;       // +0x30
  rex::be<float> scale_rate;  // +0x34
  rex::be<float> lifetime;    // +0x38
  rex::be<int32_t> mesh;      // +0x3C for every node
  Vec4 start;                 // +0x40
  rex::be<float> elapsed;     // +0x50
  uint8_t unused_84[12];
};
REX_CHECK_OFFSET(EffectParamBlockD, elapsed, 0x50);
REX_CHECK_SIZE(EffectParamBlockD, 96);

// The source record of EffectSpawnFromPoint.
struct EffectPointSpawnRecord {
  Vec4 start;
  rex::be<float> alpha;
  rex::be<float> alpha_rate;
  rex::be<float> scale;
  rex::be<float> scale_rate;
  rex::be<float> spin_speed;
  rex::be<float> lifetime;
};
REX_CHECK_SIZE(EffectPointSpawnRecord, 40);

void EffectSpawnParamA(uint32_t block);
void EffectSpawnParamB(uint32_t block);
void EffectSpawnParamC(uint32_t block);
void EffectSpawnParamD(uint32_t block);
// An A block of a white billboard at the record's place with its alpha, scale, spin and lifetime.
void EffectSpawnFromPoint(uint32_t record);
// An A block of the 64 template bytes at `position`.
void EffectSpawnDefaultA(uint32_t template_block, uint32_t position);
void EffectSpawnStockA(uint32_t position);

void EffectParamUpdateA(uint32_t task);
void EffectParamUpdateB(uint32_t task);
void EffectParamUpdateC(uint32_t task);
void EffectParamUpdateD(uint32_t task);
void EffectParamDrawA(uint32_t task);
void EffectParamDrawB(uint32_t task);
void EffectParamDrawC(uint32_t task);
void EffectParamDrawD(uint32_t task);

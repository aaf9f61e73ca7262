// The attached parts' records: the part sets chosen by character and variant,
// the part definitions, the 32 part blocks with their chains of at most 16
// node records, the part tasks and the control task.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kAttachPartSlots = 4;        // model slots of a fighter
inline constexpr int32_t kAttachPartsPerSlot = 8;     // part numbers of one slot
inline constexpr int32_t kAttachPartMax = 32;         // parts of both fighters
inline constexpr int32_t kAttachPartNodeMax = 16;     // node records of a chain
inline constexpr int32_t kAttachPartSphereMax = 4;    // collision spheres of a part
inline constexpr int32_t kAttachPartLinkMax = 4;      // links of a part
inline constexpr int32_t kAttachPartDefCount = 58;    // part numbers 0 to 57
inline constexpr int32_t kAttachPartVariants = 7;     // set index = character x 7 + variant
inline constexpr int32_t kAttachPartSetCount = 175;   // characters 0 to 24
inline constexpr uint32_t kAttachPartNameBytes = 32;  // node names, zero-terminated

// The free-axis bits of a definition.
inline constexpr uint32_t kAttachAxisX = 0x1;
inline constexpr uint32_t kAttachAxisY = 0x2;
inline constexpr uint32_t kAttachAxisZ = 0x4;

struct AttachPartSlotParts {
  rex::be<int32_t> count;  // 0 to 8
  rex::be<int32_t> parts[kAttachPartsPerSlot];
};
REX_CHECK_SIZE(AttachPartSlotParts, 36);

struct AttachPartSet {
  AttachPartSlotParts slots[kAttachPartSlots];
};
REX_CHECK_SIZE(AttachPartSet, 144);

struct AttachPartSphere {
  char node[kAttachPartNameBytes];  // the body node carrying the sphere
  Vec4 centre;                      // +32 in that node's space
  rex::be<float> radius;            // +48
  uint8_t unused_52[12];
};
REX_CHECK_OFFSET(AttachPartSphere, radius, 48);
REX_CHECK_SIZE(AttachPartSphere, 64);

struct AttachPartLink {
  char node[kAttachPartNameBytes];  // the linked node
  // Response to the linked node's x, y and z angles: [axis][0] to positive
  // (or any) angles, [axis][1] to zero or negative ones (signed variant).
  Vec4 response[3][2];  // +32
};
REX_CHECK_SIZE(AttachPartLink, 128);

struct AttachPartDef {
  char root[kAttachPartNameBytes];  // +0 root node name
  rex::be<uint32_t> state;          // +32 the part task's first update function
  uint8_t unused_36[12];
  Vec4 gains;                                      // +48 the angle vector is scaled by it per component
  Vec4 upper;                                      // +64 added to the reference angles
  Vec4 lower;                                      // +80 subtracted from the reference angles
  Vec4 tip;                                        // +96 node-local tip direction of the restoring pull
  rex::be<float> restoring;                        // +112 restoring gain
  rex::be<float> blend;                            // +116 weight of the reference rotation
  rex::be<uint32_t> axes;                          // +120 kAttachAxis* bits
  rex::be<int32_t> sphere_count;                   // +124 0 to 4
  AttachPartSphere spheres[kAttachPartSphereMax];  // +128
  rex::be<int32_t> link_count;                     // +384 0 to 4
  uint8_t unused_388[12];
  AttachPartLink links[kAttachPartLinkMax];  // +400
};
REX_CHECK_OFFSET(AttachPartDef, gains, 48);
REX_CHECK_OFFSET(AttachPartDef, restoring, 112);
REX_CHECK_OFFSET(AttachPartDef, axes, 120);
REX_CHECK_OFFSET(AttachPartDef, spheres, 128);
REX_CHECK_OFFSET(AttachPartDef, link_count, 384);
REX_CHECK_OFFSET(AttachPartDef, links, 400);
REX_CHECK_SIZE(AttachPartDef, 912);

struct AttachSphereSlot {
  rex::be<int32_t> node;     // body node index, -1: not in the model
  rex::be<uint32_t> sphere;  // the AttachPartSphere
};
struct AttachLinkSlot {
  rex::be<int32_t> node;  // linked node index, -1: not in the model
  uint8_t unused_4[28];
  rex::be<uint32_t> link;  // +32 the AttachPartLink
  uint8_t unused_36[12];
};
REX_CHECK_SIZE(AttachLinkSlot, 48);

struct AttachPartNode {
  Vec4 position;                       // +0 world position
  Vec4 previous;                       // +16
  Vec4 velocity;                       // +32
  Vec4 velocity_prev;                  // +48
  Vec4 acceleration;                   // +64
  Matrix44 rotation;                   // +80 current local rotation
  Quat reference;                      // +144 reference local rotation
  rex::be<float> reference_angles[3];  // +160 x, y, z
  uint8_t unused_172[4];
  rex::be<int32_t> node;  // +176 index in the model
  uint8_t unused_180[4];
  rex::be<uint32_t> def;                           // +184 the AttachPartDef
  AttachSphereSlot spheres[kAttachPartSphereMax];  // +188
  uint8_t unused_220[4];
  AttachLinkSlot links[kAttachPartLinkMax];  // +224
  rex::be<uint32_t> parent;                  // +416 0 for record 0
  rex::be<uint32_t> child;                   // +420 first child record, 0: none
  rex::be<uint32_t> sibling;                 // +424 next sibling record, 0: none
  uint8_t unused_428[4];
};
REX_CHECK_OFFSET(AttachPartNode, rotation, 80);
REX_CHECK_OFFSET(AttachPartNode, reference, 144);
REX_CHECK_OFFSET(AttachPartNode, node, 176);
REX_CHECK_OFFSET(AttachPartNode, def, 184);
REX_CHECK_OFFSET(AttachPartNode, spheres, 188);
REX_CHECK_OFFSET(AttachPartNode, links, 224);
REX_CHECK_OFFSET(AttachPartNode, parent, 416);
REX_CHECK_SIZE(AttachPartNode, 432);

struct AttachPartWork {
  AttachPartNode nodes[kAttachPartNodeMax];  // record 0 the root, the rest in pre-order
  rex::be<int32_t> count;                    // +6912 records in use
  rex::be<uint32_t> fighter;                 // +6916 FighterWork
  rex::be<int16_t> slot;                     // +6920 model slot 0 to 3
  uint8_t unused_6922[2];
  rex::be<uint32_t> instance;  // +6924 the instance the chain was built on
};
REX_CHECK_OFFSET(AttachPartWork, count, 6912);
REX_CHECK_OFFSET(AttachPartWork, slot, 6920);
REX_CHECK_SIZE(AttachPartWork, 6928);

struct AttachPartBlocks {
  AttachPartWork blocks[kAttachPartMax];
};
struct AttachPartTaskWords {
  rex::be<uint32_t> tasks[kAttachPartMax];  // in creation order
};
struct AttachPartDefTable {
  AttachPartDef defs[kAttachPartDefCount];
};
struct AttachPartSetTable {
  AttachPartSet sets[kAttachPartSetCount];
};
REX_CHECK_SIZE(AttachPartBlocks, 221696);
REX_CHECK_SIZE(AttachPartTaskWords, 128);

REX_DECLARE_GLOBAL(rex::be<uint32_t>, gAttachPartControl);
REX_DECLARE_GLOBAL(AttachPartTaskWords, gAttachPartTasks);
REX_DECLARE_GLOBAL(AttachPartBlocks, gAttachPartWork);
// The project's part tables; they start empty (no character has parts) and
// are data a build fills in.
REX_DECLARE_GLOBAL(AttachPartDefTable, gAttachPartDefs);
REX_DECLARE_GLOBAL(AttachPartSetTable, gAttachPartSets);

// The two work words of a part task: its block and the restart flag.
struct AttachPartTaskWork {
  rex::be<uint32_t> block;
  rex::be<uint32_t> restarting;  // 1 while waiting in AttachPartRestartState
};
AttachPartTaskWork& AttachPartTaskWorkOf(uint32_t task);
// The guest address of a record held in guest memory.
template <typename T>
uint32_t AttachAddress(const T& record) {
  return rex::GuestAddressOf(&record);
}
inline AttachPartWork& AttachBlockAt(uint32_t block) { return *rex::GuestPtr<AttachPartWork>(block); }
inline AttachPartNode& AttachNodeAt(uint32_t node) { return *rex::GuestPtr<AttachPartNode>(node); }
inline const AttachPartDef& AttachDefAt(uint32_t def) { return *rex::GuestPtr<AttachPartDef>(def); }

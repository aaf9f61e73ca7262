/*
 * Replays the live effect nodes from host records, as a peer to the guest's node runner. Take
 * copies each node of the guest list into a typed record, chosen by the address of its update
 * function. Run then reads the frame's step, view position and hold flags, and visits each record:
 * Step ages its life, a Move overload advances it and a Draw overload issues the batch or model
 * calls. The helpers read the time step, view position and identity matrix that Run stores first,
 * so they have no meaning outside it. Vectors reach the draw calls as guest addresses in one
 * scratch block, whose slots are reused from draw to draw. The list makes no nodes, and a case it
 * does not cover ends the process.
 */
#include "bench/effect_host_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_anchored_sprite.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect/fx_sub_effect.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/node_pool.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/batch/billboard.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "sdk/crt/runtime.h"

namespace qvr1::bench {

namespace {

using qvr1::core::Float16;
using qvr1::core::Float4;
using qvr1::gf::Fma;

// The draw flags and overrides of the node kinds' batches and models.
constexpr uint32_t kBurstDrawFlags = 0x921;
constexpr uint32_t kStreakPlainFlags = 0x812;
constexpr uint32_t kStreakTexture = 1;
constexpr uint32_t kSpriteDrawFlags = 0x823;
// Given as the first argument of DrawModifyFlags before a draw and as the second after it; the two
// calls must stay paired, or the bit outlives the draw.
constexpr uint32_t kNoDepthWrite = 0x80000000u;
constexpr uint32_t kModelBlendBits = 0x700;
// Lies inside kModelBlendBits (0x200 within 0x700): the model draws hand over the whole field with
// this value for it, and give the field alone afterwards.
constexpr uint32_t kModelBlendAdd = 0x200;
constexpr uint32_t kModelEffectBit = 0x20000000u;
// Byte offset from a model handle to the word that takes the frame number.
constexpr uint32_t kModelFrameWordAt = 8;
// The common file's models and data blocks of E and F, and their data parameters.
constexpr int32_t kModelE = 4;
constexpr int32_t kDataE = 5;
// Kinds E and F use these fixed parameters with the common row's data, so the data block and
// parameter copied from their nodes are not read when they draw.
constexpr uint32_t kParamE = 0x00010200;
constexpr int32_t kModelF = 2;
constexpr int32_t kDataF = 3;
constexpr uint32_t kParamF = 0x00010100;

// The scratch block's slots.
enum Slot : int32_t { kColour, kRectangle, kSize, kNearColour, kFarColour, kAt, kFirstPoint };

Float4 HostOf(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

// Does not return, so callers need no fallback after it: a node the list cannot reproduce stops
// the run instead of giving a timing of different work.
[[noreturn]] void HostListDie(const char* why) {
  std::fprintf(stderr, "effect host list: %s\n", why);
  std::exit(1);
}

// Adds x, y and z but keeps the w of the first argument, so the order of the arguments matters: an
// offset put first passes on its own w, a point put first keeps the point's.
Float4 Sum(const Float4& a, const Float4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w}; }

// The sign survives the widening: a blend of -1 is passed on as 0xFFFFFFFF, not 0x0000FFFF.
uint64_t BlendEntry(int16_t blend) { return qvr1::fx::FxBlendEntry(static_cast<uint32_t>(int32_t{blend})); }

}  // namespace

// Walks from head.next until it meets the address of the tail, which marks the end and is not
// itself a node. Records are appended in list order without clearing nodes_, so this is meant to
// be called once per list. Later changes to the guest nodes do not reach the copies.
void EffectHostList::Take() {
  const uint32_t tail = rex::GuestAddressOf(&gFxNodeList->tail);
  for (uint32_t address = gFxNodeList->head.next; address != tail; address = FxNodeAt(address).next) {
    const FxNode& g = FxNodeAt(address);
    // A guest node carries no type of its own here: the address of its update function tells which
    // work layout lies behind it, so reading the work through another branch's accessor would mix
    // up its fields.
    const uint32_t update = g.update;
    // Value-initialised because not every branch fills every field: a timeline sets its work alone
    // and leaves life, colours and data at their defaults.
    Node n{};
    n.id = g.id;
    n.age = g.age;
    n.lifetime = g.lifetime;
    // Every kind keeps life, colours, blend, flags and data in the same order, each at its own place.
    const auto common = [&n](const auto& w) {
      n.life = w.life;
      n.life_rate = w.life_rate;
      n.colour_a = HostOf(w.colour_a);
      n.colour_b = HostOf(w.colour_b);
      n.blend = w.blend;
      n.flags = w.flags;
    };
    if (update == rex::GuestAddressOfFunction<&FxNodeTaskA>()) {
      const FxSpriteBurstWork& w = FxSpriteBurstWorkOf(address);
      common(w);
      n.data_block = w.data_block;
      n.data_param = w.data_param;
      Burst b{};
      b.count = w.count;
      b.acceleration = w.acceleration;
      b.gravity = w.gravity;
      b.size = w.size;
      b.size_speed = w.size_speed;
      b.size_accel = w.size_accel;
      b.texture_index = w.texture_index;
      // Copies every slot whatever the count is; Move and Draw limit themselves to the slots in
      // use.
      for (int32_t i = 0; i < kSprites; ++i) {
        b.positions[i] = HostOf(w.positions[i]);
        b.velocities[i] = HostOf(w.velocities[i]);
      }
      n.work = b;
    } else if (update == rex::GuestAddressOfFunction<&FxNodeTaskB>()) {
      const FxStreakPairWork& w = FxStreakPairWorkOf(address);
      common(w);
      n.data_block = w.data_block;
      n.data_param = w.data_param;
      n.work = Streaks{.origin = HostOf(w.origin),
                       .directions = {HostOf(w.directions[0]), HostOf(w.directions[1])},
                       .near_distance = w.near_distance,
                       .far_distance = w.far_distance,
                       .near_speed = w.near_speed,
                       .far_speed = w.far_speed,
                       .near_accel = w.near_accel,
                       .far_accel = w.far_accel,
                       .near_half_width = w.near_half_width,
                       .far_half_width = w.far_half_width};
    } else if (update == rex::GuestAddressOfFunction<&FxNodeTaskC>()) {
      const FxSpinStreakWork& w = FxSpinStreakWorkOf(address);
      common(w);
      n.data_block = w.data_block;
      n.data_param = w.data_param;
      n.work = SpinStreaks{.origin = HostOf(w.origin),
                           .directions = {HostOf(w.directions[0]), HostOf(w.directions[1])},
                           .angle = w.angle,
                           .spin_speed = w.spin_speed,
                           .length = w.length,
                           .length_speed = w.length_speed,
                           .length_accel = w.length_accel,
                           .near_half_width = w.near_half_width,
                           .far_half_width = w.far_half_width};
    } else if (update == rex::GuestAddressOfFunction<&FxNodeTaskD>() ||
               update == rex::GuestAddressOfFunction<&FxNodeTaskE>() ||
               update == rex::GuestAddressOfFunction<&FxNodeTaskF>()) {
      const FxModelWork& w = FxModelWorkOf(address);
      common(w);
      n.data_block = w.data_block;
      n.data_param = w.data_param;
      // D, E and F share one work layout, so the kind is kept as a value for Move, ModelMatrix and
      // Draw to branch on.
      const ModelKind kind = update == rex::GuestAddressOfFunction<&FxNodeTaskD>()   ? ModelKind::kD
                             : update == rex::GuestAddressOfFunction<&FxNodeTaskE>() ? ModelKind::kE
                                                                                     : ModelKind::kF;
      n.work = Model{.kind = kind,
                     .position = HostOf(w.position),
                     .direction = HostOf(w.direction),
                     .scale = HostOf(w.scale),
                     .scale_speed = HostOf(w.scale_speed),
                     .angle = w.angle,
                     .spin_speed = w.spin_speed,
                     .scroll_u = w.scroll_u,
                     .scroll_v = w.scroll_v,
                     .scroll_speed_u = w.scroll_speed_u,
                     .scroll_speed_v = w.scroll_speed_v,
                     .frame = w.frame,
                     .model = w.model};
    } else if (update == rex::GuestAddressOfFunction<&FxNodeTaskG>()) {
      const FxSpawnGBlock& w = FxAnchoredSpriteWorkOf(address);
      // Draw places a sprite from its fixed point alone, so one with an anchor would be drawn in
      // the wrong place.
      if (w.anchor != 0u) HostListDie("a sprite follows a fighter");
      common(w);
      n.data_block = w.data_block;
      n.data_param = w.data_param;
      n.work = Sprite{.fixed_point = HostOf(w.fixed_point),
                      .texture_rect = HostOf(w.texture_rect),
                      .size = w.size,
                      .size_speed = w.size_speed,
                      .size_accel = w.size_accel,
                      .pull = w.pull,
                      .texture_index = w.texture_index};
    } else if (const std::span<const EffectHostFiring> firings = EffectHostTimelineFirings(update); !firings.empty()) {
      // Reached when the lookup gave at least one firing; an empty answer falls through to the
      // failure below. The common fields are not copied, as the timeline's Step reads nothing but
      // the age and the firings.
      n.work = Timeline{firings};
    } else {
      HostListDie("a node's update function is neither a sub-effect's nor a timeline's it knows");
    }
    // The list does the work of the nodes the bench makes: untextured streaks, sprites at a fixed point.
    const bool streaks = std::holds_alternative<Streaks>(n.work) || std::holds_alternative<SpinStreaks>(n.work);
    // DrawQuads never sets the node's data block and uses one fixed texture index, so a textured
    // pair would not match the guest's drawing.
    if (streaks && n.data_block != 0u) HostListDie("a streak pair is textured");
    nodes_.push_back(n);
  }
  // The most nodes this list could hold: the pool's free blocks plus those its own nodes occupy.
  // In a pool of 100 blocks with 90 taken, 60 of them by listed nodes, that is 10 + 60 = 70. Fire
  // measures the list against it.
  room_ = static_cast<size_t>(kNodePoolBlocks - gNodePool->count) + gFxNodeList->count;
}

// Life is advanced first, and a node whose life falls below zero ends without being moved or
// drawn: life 0.04 at a rate of -0.05 and a step of 1 gives -0.01 and ends, while exactly 0 still
// draws. A held node skips all of this but is drawn as it stands, so a freeze keeps it on screen.
template <typename Work>
bool EffectHostList::Step(Node& n, Work& w, bool held) {
  if (!held) {
    n.life = Fma(n.life_rate, time_step_, n.life);
    if (n.life < 0.0f) return false;
    Move(n, w);
  }
  Draw(n, w);
  return true;
}

// Runs one frame in list order. The fields stored at the top must be set before the visit, as Move
// and Draw read them. Nodes that end are only marked in the loop and erased after it.
void EffectHostList::Run() {
  const FxSpawnContext& context = *gFxSpawnContext;
  const BattleWork& battle = *gBattleWorkBlock;
  time_step_ = context.time_step;
  view_position_ = HostOf(context.view_position);
  identity_ = qvr1::core::LoadMatrix(gMatrixIdentity.address());
  const bool frozen = context.freeze != 0;
  const bool focus = battle.focus_flag != 0;
  for (Node& n : nodes_) {
    // Only the low byte of the id is compared with the focus player, so an id of 0x0102 belongs to
    // player 2. A freeze holds every node; a focus holds that player's alone.
    const bool held = frozen || (focus && static_cast<uint8_t>(n.id) == battle.focus_player);
    // For a timeline the plain overload of Step wins over the template, so it needs no Move or
    // Draw of its own.
    if (!std::visit([&](auto& w) { return Step(n, w, held); }, n.work)) {
      n.ended = true;
      continue;
    }
    // A held node does not age, so its lifetime and colour blend resume where they stopped.
    if (held) continue;
    n.age = n.age + time_step_;
    // Checked after the draw, so a node is still drawn in the frame that ends it. With a lifetime
    // of 30 and a step of 1, age 30 stays and age 31 ends. A lifetime of zero or less sets no
    // limit by age.
    if (n.lifetime > 0.0f && n.age > n.lifetime) n.ended = true;
  }
  // Erasing inside the loop would invalidate its iterators. The remaining nodes keep their order,
  // and with it their drawing order.
  std::erase_if(nodes_, [](const Node& n) { return n.ended; });
}

// Works from the age before Run advances it. A firing is due when the whole age is a multiple of
// its period: with a period of 4, ages 0 and 8 fire and 9 does not. The period must not be zero.
// It never reports an end, so a timeline goes away by its lifetime alone.
bool EffectHostList::Step(Node& n, Timeline& w, bool held) {
  if (held) return true;
  const int32_t frame = qvr1::gf::ToInt32Saturating(n.age);
  for (const EffectHostFiring& firing : w.firings) {
    if (frame % firing.period != 0) continue;
    for (const EffectHostBurst& burst : firing.bursts) {
      for (int32_t place = 0; place < firing.places; ++place) Fire(burst);
    }
  }
  return true;
}

// Stands in for a spawn without making nodes: it draws the count and stops the run if the burst
// would have had room. The comparison with the runner therefore holds only while the list is full.
void EffectHostList::Fire(const EffectHostBurst& burst) const {
  // The random call must stay even though nothing is spawned: CheckPeer compares the generator's
  // next values, and a skipped call would shift them. The result is 1 to 3.
  const int32_t count = burst.count == kTlCountOneToThree ? sdk::crt::rand() % 3 + 1 : burst.count;
  // The nodes the burst's spawner makes of its count: four sprites or two streaks a node, a model each.
  int32_t nodes = 0;
  switch (burst.spawner) {
    case TimelineSpawner::kSprites:
      // Rounds up, as a last node may be partly filled: 5 sprites at four a node give (5 + 3) / 4
      // = 2 nodes.
      nodes = (count + kSprites - 1) / kSprites;
      break;
    case TimelineSpawner::kStreaks:
    case TimelineSpawner::kSpinStreaks:
      // Rounds down: 3 streaks at two a node give one node, and a single streak gives none, which
      // passes the check below.
      nodes = count / kStreaks;
      break;
    case TimelineSpawner::kModels:
    case TimelineSpawner::kModelsAlong:
      nodes = count;
      break;
    case TimelineSpawner::kAlignedModel:
      nodes = 1;
      break;
  }
  // Room is judged by the list's size before the burst, so one free place is enough to stop the
  // run, however many nodes the burst asks for.
  if (nodes > 0 && nodes_.size() < room_) HostListDie("a timeline's burst found room, and the list makes no nodes");
}

Float4 EffectHostList::Colour(const Node& n) const {
  Float4 colour = n.colour_a;
  // Blends from colour_a to colour_b over the lifetime. At age 10 of 40, t is 0.25, so x values of
  // 1.0 and 0.2 give 0.75 + 0.05 = 0.8. The flag needs a non-zero lifetime, as it is the divisor.
  if ((n.flags & kFxSubEffectColourBlend) != 0) {
    const float t = n.age / n.lifetime;
    const float keep = 1.0f - t;
    colour.x = n.colour_a.x * keep + n.colour_b.x * t;
    colour.y = n.colour_a.y * keep + n.colour_b.y * t;
    colour.z = n.colour_a.z * keep + n.colour_b.z * t;
  }
  // Alpha comes from life with or without the blend and replaces colour_a's w, unlike the streaks,
  // which multiply the two.
  colour.w = FxSubEffectAlpha(n.life);
  return colour;
}

// Stores a vector in a 16-byte slot and returns its guest address, so kAt, slot 5, lies 80 bytes
// in. The address is good only until the same slot is written again.
uint32_t EffectHostList::Put(int32_t slot, const Float4& value) {
  const uint32_t address = scratch_.address() + static_cast<uint32_t>(slot) * 16;
  qvr1::core::StoreVec(address, value);
  return address;
}

// Size moves by the old size speed, which changes afterwards: size 10, speed 2 and acceleration 1
// over a step of 1 give size 12, then speed 3. The velocities go the other way round and are
// updated before the positions.
void EffectHostList::Move(Node& /*n*/, Burst& w) const {
  const float s = time_step_;
  w.size = Fma(w.size_speed, s, w.size);
  w.size_speed = Fma(w.size_accel, s, w.size_speed);
  const float fall = (w.gravity * s) * qvr1::fx::FxImageFloat(qvr1::fx::kSpriteGravityScale);
  // The count is capped at the arrays' length, so a larger one cannot run past them and zero or
  // less moves nothing.
  for (int32_t i = 0; i < std::min(w.count, kSprites); ++i) {
    Float4& v = w.velocities[i];
    // Acceleration acts along the sprite's own course, and gravity then takes from y alone.
    // Without gravity, velocity (3, 0, 0) with acceleration 2 and a step of 0.5 gains 1 and
    // becomes 4, and the position then moves by 2.
    Float4 d = qvr1::core::WithLength(v, w.acceleration * s);
    d.y = d.y - fall;
    v.x = v.x + d.x;
    v.y = v.y + d.y;
    v.z = v.z + d.z;
    Float4& p = w.positions[i];
    p.x = p.x + v.x * s;
    p.y = p.y + v.y * s;
    p.z = p.z + v.z * s;
  }
}

void EffectHostList::Draw(const Node& n, const Burst& w) {
  const uint32_t colour = Put(kColour, Colour(n));
  const uint32_t rectangle = Put(kRectangle, {0.0f, 0.0f, 1.0f, 1.0f});
  const uint32_t size = Put(kSize, {w.size, w.size, 0.0f, 0.0f});
  *gModelDrawMode = 0u;
  TaskSetCurrentData(n.data_block, n.data_param);
  DrawSwapStateFlag(0, 1);
  DrawModifyFlags(kNoDepthWrite, 0, 0, 0, 0);
  // Lives until the function returns, so the node's draw mode still holds when the batch is
  // flushed.
  const FxDrawModeScope mode(n.flags);
  PrimBeginKind5(1, kBurstDrawFlags, colour, rectangle, w.texture_index, BlendEntry(n.blend), 0);
  // Every sprite's centre goes through the same slot, which relies on PrimBox being done with the
  // point when it returns.
  for (int32_t i = 0; i < std::min(w.count, kSprites); ++i) PrimBox(Put(kFirstPoint, w.positions[i]), size);
  // The flush comes before the flags are put back, so the batch goes out under the state set for
  // it.
  PrimFlush();
  DrawSwapStateFlag(0, 0);
  DrawModifyFlags(0, kNoDepthWrite, 0, 0, 0);
}

// The two ends move separately along the streak, each distance by its speed before that speed
// changes, so a streak can stretch, shrink or travel.
void EffectHostList::Move(Node& /*n*/, Streaks& w) const {
  const float s = time_step_;
  w.near_distance = Fma(w.near_speed, s, w.near_distance);
  w.far_distance = Fma(w.far_speed, s, w.far_distance);
  w.near_speed = Fma(w.near_accel, s, w.near_speed);
  w.far_speed = Fma(w.far_accel, s, w.far_speed);
}

// Both ends lie on a line from the origin along the direction, so the stored distances set their
// places and the direction's own length does not matter.
void EffectHostList::Draw(const Node& n, const Streaks& w) {
  Quad quads[kStreaks];
  for (int32_t k = 0; k < kStreaks; ++k) {
    const Float4 near_end = Sum(qvr1::core::WithLength(w.directions[k], w.near_distance), w.origin);
    const Float4 far_end = Sum(qvr1::core::WithLength(w.directions[k], w.far_distance), w.origin);
    quads[k] = StreakQuad(near_end, far_end, w.near_half_width, w.far_half_width);
  }
  DrawQuads(n, quads, true);
}

void EffectHostList::Move(Node& /*n*/, SpinStreaks& w) const {
  const float s = time_step_;
  w.angle = Fma(w.spin_speed, s, w.angle);
  w.length = Fma(w.length_speed, s, w.length);
  w.length_speed = Fma(w.length_accel, s, w.length_speed);
}

// The near end stays at the origin and the far end swings round it; only the length and the angle
// change from frame to frame.
void EffectHostList::Draw(const Node& n, const SpinStreaks& w) {
  using namespace qvr1::core;
  const Float4 x_axis{1.0f, 0.0f, 0.0f, 1.0f};
  const float radians = w.angle * qvr1::fx::FxImageFloat(qvr1::fx::kTiltSpreadToRadians);
  Quad quads[kStreaks];
  for (int32_t k = 0; k < kStreaks; ++k) {
    // The x axis turned onto the direction, then by the spin about the turned frame's y axis.
    const Float4 turn = QuatProduct(QuatBetween(x_axis, w.directions[k]), QuatOfEuler(0.0f, radians, 0.0f));
    // Turning the identity and applying it to the x axis gives the spun direction as a vector; at
    // angle 0 it is the stored direction again.
    const Float4 far_direction = MatrixTimesVector(MatrixTurnedByQuat(identity_, turn), x_axis);
    const Float4 far_end = Sum(WithLength(far_direction, w.length), w.origin);
    quads[k] = StreakQuad(w.origin, far_end, w.near_half_width, w.far_half_width);
  }
  DrawQuads(n, quads, false);
}

// Widens a line into a quad that faces the viewer: the cross product is at right angles to both
// the streak and the line of sight. For ends (0,0,0) and (10,0,0) seen from (0,0,5) it is
// (0,50,0), so a near half width of 1 puts the near corners at y -1 and 1. The corners come near
// pair first, which DrawQuads' colours depend on.
EffectHostList::Quad EffectHostList::StreakQuad(const Float4& near_end, const Float4& far_end, float near_half,
                                                float far_half) const {
  using namespace qvr1::core;
  const Float4 across = Cross(Difference(far_end, near_end), Difference(near_end, view_position_));
  const Float4 w_near = WithLength(across, near_half);
  const Float4 w_far = WithLength(across, far_half);
  return {{Difference(near_end, w_near), Sum(near_end, w_near), Difference(far_end, w_far), Sum(far_end, w_far)}};
}

void EffectHostList::DrawQuads(const Node& n, const Quad (&quads)[kStreaks], bool in_pairs) {
  const float alpha = FxSubEffectAlpha(n.life);
  // The near corners take colour_a and the far ones colour_b, so the gradient runs along the
  // streak and not over time as in Colour. Life fades both through their own alpha.
  const uint32_t near_colour = Put(kNearColour, {n.colour_a.x, n.colour_a.y, n.colour_a.z, n.colour_a.w * alpha});
  const uint32_t far_colour = Put(kFarColour, {n.colour_b.x, n.colour_b.y, n.colour_b.z, n.colour_b.w * alpha});
  const uint32_t colours[4] = {near_colour, near_colour, far_colour, far_colour};
  const uint64_t entry = BlendEntry(n.blend);
  DrawSwapStateFlag(0, 1);
  DrawModifyFlags(kNoDepthWrite, 0, 0, 0, 0);
  const FxDrawModeScope mode(n.flags);
  for (int32_t k = 0; k < kStreaks; ++k) {
    // Gives each quad a batch of its own: the first is flushed before the corner slots are written
    // again, the last after the loop.
    if (k > 0) PrimFlush();
    uint32_t corners[4];
    for (int32_t i = 0; i < 4; ++i) corners[i] = Put(kFirstPoint + i, quads[k].c[i]);
    PrimBeginKind7(kStreakTexture, kStreakPlainFlags, 0, 0, entry, 0);
    // Both ways send the same corners and colours in the same order; only the calls differ, two
    // vertices at a time or one.
    if (in_pairs) {
      PrimVertexColor2(corners[0], colours[0], corners[1], colours[1]);
      PrimVertexColor2(corners[2], colours[2], corners[3], colours[3]);
    } else {
      for (int32_t i = 0; i < 4; ++i) PrimVertexColor(corners[i], colours[i]);
    }
  }
  PrimFlush();
  DrawSwapStateFlag(0, 0);
  DrawModifyFlags(0, kNoDepthWrite, 0, 0, 0);
}

// F scrolls its texture and does not spin, D and E the reverse. The scale grows at a fixed speed
// for all three.
void EffectHostList::Move(Node& /*n*/, Model& w) const {
  const float s = time_step_;
  if (w.kind == ModelKind::kF) {
    w.scroll_u = FxScrollWrap(Fma(w.scroll_speed_u, s, w.scroll_u));
    w.scroll_v = FxScrollWrap(Fma(w.scroll_speed_v, s, w.scroll_v));
  } else {
    w.angle = Fma(w.spin_speed, s, w.angle);
  }
  w.scale.x = w.scale.x + w.scale_speed.x * s;
  w.scale.y = w.scale.y + w.scale_speed.y * s;
  w.scale.z = w.scale.z + w.scale_speed.z * s;
}

Float16 EffectHostList::ModelMatrix(const Node& n, const Model& w) const {
  using namespace qvr1::core;
  // D turns its x axis onto the direction and spins about it, E its y axis, F its z axis without a spin.
  const Float4 axis = w.kind == ModelKind::kD   ? Float4{1.0f, 0.0f, 0.0f, 1.0f}
                      : w.kind == ModelKind::kE ? Float4{0.0f, 1.0f, 0.0f, 1.0f}
                                                : Float4{0.0f, 0.0f, 1.0f, 1.0f};
  Float16 m = MatrixOfQuatAt(QuatBetween(axis, w.direction), w.position);
  const float radians = w.angle * qvr1::fx::FxImageFloat(qvr1::fx::kTiltSpreadToRadians);
  if (w.kind == ModelKind::kD) m = MatrixTurnedByQuat(m, QuatOfEuler(radians, 0.0f, 0.0f));
  if (w.kind == ModelKind::kE) m = MatrixTurnedByQuat(m, QuatOfEuler(0.0f, radians, 0.0f));
  // Scaling comes after the turn and the spin; the steps build on one another, so their order
  // decides the result.
  m = MatrixScaled(m, w.scale.x, w.scale.y, w.scale.z);
  // The scale alternates every two units of age: 0 and 1 are plain, 2 and 3 take the pulse, 4 is
  // plain again.
  if (w.kind == ModelKind::kF && qvr1::gf::ToInt32Saturating(n.age) % 4 >= 2) {
    const float pulse = qvr1::fx::kModelPulseScale;
    m = MatrixScaled(m, pulse, pulse, pulse);
  }
  return m;
}

void EffectHostList::Draw(const Node& n, const Model& w) {
  // The matrix sits just past the vector slots, so no Put to a valid slot overwrites it.
  const uint32_t matrix = scratch_.address() + kScratchSlots * 16;
  qvr1::core::StoreMatrix(matrix, ModelMatrix(n, w));
  const uint32_t colour = Put(kColour, Colour(n));
  const auto draw = [matrix](uint32_t model) {
    // A zero handle draws nothing, but the state calls around the draw still run.
    if (model == 0u) return;
    MatrixPush(matrix);
    HierDrawB(model);
    MatrixPop(1);
  };
  // The frame is written into the model itself. E's nodes all draw one common model, so each must
  // write its frame just before its own draw.
  const auto frame_word = [](uint32_t model, uint32_t frame) {
    if (model != 0u) rex::Store<uint32_t>(model + kModelFrameWordAt, frame);
  };
  *gModelDrawMode = 0u;
  if (w.kind == ModelKind::kD) {
    TaskSetCurrentData(n.data_block, n.data_param);
    const FxDrawModeScope mode(n.flags);
    DrawSwapStateFlag(0, 1);
    DrawModifyFlags(kModelBlendBits, 0, 0, kModelBlendAdd, 0);
    DrawModifyFlags(kNoDepthWrite, 0, 0, 0, 0);
    DrawModifyFlags(kModelEffectBit, 0, 0, kModelEffectBit, 0);
    // Of the three kinds, only D hands the node's blend to the draw mode; E and F use the flags
    // alone.
    DrawSwapModeQword(0, BlendEntry(n.blend));
    DrawSetGlobalColorVec(colour);
    *gTextureScrollU = 0.0f;
    *gTextureScrollV = 0.0f;
    frame_word(w.model, w.frame);
    draw(w.model);
    DrawSwapStateFlag(0, 0);
    DrawModifyFlags(0, kModelBlendBits, 0, 0, 0);
    DrawModifyFlags(0, kNoDepthWrite, 0, 0, 0);
    DrawModifyFlags(0, kModelEffectBit, 0, 0, 0);
  } else if (w.kind == ModelKind::kE) {
    // Looked up at each draw from the common row, so the handle copied from the node goes unused
    // for E, as it does for F.
    const uint32_t model = FxGetModelHandle(kModelE, kFxCommonRow);
    TaskSetCurrentData(FxGetResource(kDataE, kFxCommonRow), kParamE);
    const FxDrawModeScope mode(n.flags);
    DrawModifyFlags(kModelBlendBits, 0, 0, kModelBlendAdd, 0);
    DrawSetGlobalColorVec(colour);
    frame_word(model, w.frame);
    draw(model);
    DrawModifyFlags(0, kModelBlendBits, 0, 0, 0);
  } else {
    const uint32_t model = FxGetModelHandle(kModelF, kFxCommonRow);
    TaskSetCurrentData(FxGetResource(kDataF, kFxCommonRow), kParamF);
    DrawModifyFlags(kNoDepthWrite, 0, 0, 0, 0);
    DrawModifyFlags(kModelBlendBits, 0, 0, kModelBlendAdd, 0);
    DrawSetGlobalColorVec(colour);
    DrawSwapStateFlag(0, 1);
    *gTextureScrollU = w.scroll_u;
    *gTextureScrollV = w.scroll_v;
    // The scroll is global state: it must be set before this draw and zeroed after it, or later
    // draws would take over this node's scroll.
    draw(model);
    *gTextureScrollU = 0.0f;
    *gTextureScrollV = 0.0f;
    DrawSwapStateFlag(0, 0);
    DrawModifyFlags(0, kNoDepthWrite, 0, 0, 0);
    DrawModifyFlags(0, kModelBlendBits, 0, 0, 0);
  }
}

// The sprite stays at its fixed point; only its size changes, again by the old speed first.
void EffectHostList::Move(Node& /*n*/, Sprite& w) const {
  const float s = time_step_;
  w.size = Fma(w.size_speed, s, w.size);
  w.size_speed = Fma(w.size_accel, s, w.size_speed);
}

void EffectHostList::Draw(const Node& n, const Sprite& w) {
  const Float4& at = w.fixed_point;
  // Draws the sprite nearer to the viewer by a set distance: with the viewer 100 away, a pull of
  // 10 puts it 90 away. The stored point is not changed, so the pull does not add up over frames.
  const Float4 pull = qvr1::core::WithLength(qvr1::core::Difference(view_position_, at), w.pull);
  const uint32_t centre = Put(kAt, Sum(at, pull));
  const uint32_t colour = Put(kColour, Colour(n));
  const uint32_t size = Put(kSize, {w.size, w.size, 0.0f, 0.0f});
  const uint32_t rectangle = Put(kRectangle, w.texture_rect);
  *gModelDrawMode = 0u;
  TaskSetCurrentData(n.data_block, n.data_param);
  DrawSwapStateFlag(0, 1);
  const FxDrawModeScope mode(n.flags);
  PrimBeginKind5(1, kSpriteDrawFlags, 0, rectangle, w.texture_index, BlendEntry(n.blend), 0);
  // The colour goes with the box here, which is why the batch above is begun with 0 for it, where
  // the burst gives one colour to the whole batch.
  PrimBoxEx(centre, size, colour);
  PrimFlush();
  DrawSwapStateFlag(0, 0);
}

}  // namespace qvr1::bench

// The effect nodes' work done the plain host way, the peer of the effect
// frame benches: the live nodes of the guest list are taken once into one
// std::vector of host records in the list's order, and a frame steps each
// sub-effect's life, movement and age on host floats and draws it by the same
// render-core calls into the same batches (the records those calls read put in
// one scratch block; a model's matrix pushed for its draw), and fires each
// timeline on the frames it fires on, with no call by guest address, guest
// node record or matrix-stack arithmetic in between. Its arithmetic is the node
// tasks' step for step, through the math routines' host forms, so its frame
// draws exactly what the node runner's frame draws. A timeline's bursts look
// for room in the list before anything else (bench/effect_host_timelines.h),
// so the list fires its timelines only while it is full, as the timeline bench
// keeps it: a burst that finds room stops the bench.
#pragma once

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "bench/effect_host_timelines.h"
#include "game/core/math/rotation_values.h"
#include "tests/support/guest/guest_region.h"

namespace qvr1::bench {

class EffectHostList {
 public:
  // Takes every live node of the guest list, with room for as many as the
  // node pool holds beside the blocks other users have out; a node of a kind
  // it does not know, a textured streak pair or a sprite that follows a
  // fighter stops the bench.
  void Take();
  // One frame: each sub-effect's life, movement and draw and each timeline's
  // firing, then the node's age; ended nodes leave the list.
  void Run();
  size_t size() const { return nodes_.size(); }

 private:
  using Float4 = qvr1::core::Float4;
  static constexpr int32_t kSprites = 4;
  static constexpr int32_t kStreaks = 2;

  struct Burst {
    int32_t count;
    Float4 positions[kSprites];
    Float4 velocities[kSprites];
    float acceleration, gravity, size, size_speed, size_accel;
    int32_t texture_index;
  };
  struct Streaks {
    Float4 origin;
    Float4 directions[kStreaks];
    float near_distance, far_distance, near_speed, far_speed, near_accel, far_accel;
    float near_half_width, far_half_width;
  };
  struct SpinStreaks {
    Float4 origin;
    Float4 directions[kStreaks];
    float angle, spin_speed, length, length_speed, length_accel;
    float near_half_width, far_half_width;
  };
  // The three model sub-effects: D spins about x, E about y, F scrolls and pulses.
  enum class ModelKind { kD, kE, kF };
  struct Model {
    ModelKind kind;
    Float4 position, direction, scale, scale_speed;
    float angle, spin_speed, scroll_u, scroll_v, scroll_speed_u, scroll_speed_v;
    uint32_t frame, model;
  };
  struct Sprite {
    Float4 fixed_point, texture_rect;
    float size, size_speed, size_accel, pull;
    int32_t texture_index;
  };
  struct Timeline {
    std::span<const EffectHostFiring> firings;
  };
  // Life, colours, blend, flags and data are a sub-effect's.
  struct Node {
    int16_t id;
    float age, lifetime, life, life_rate;
    Float4 colour_a, colour_b;
    int16_t blend;
    uint16_t flags;
    uint32_t data_block, data_param;
    std::variant<Burst, Streaks, SpinStreaks, Model, Sprite, Timeline> work;
    bool ended = false;
  };
  // The corners of one streak's quad: two at the near end, two at the far end.
  struct Quad {
    Float4 c[4];
  };

  // The node's frame before its age: false when its life ended it.
  template <typename Work>
  bool Step(Node& n, Work& w, bool held);
  bool Step(Node& n, Timeline& w, bool held);
  // A timeline's burst: its count, then the look for room for the nodes it makes.
  void Fire(const EffectHostBurst& burst) const;
  Float4 Colour(const Node& n) const;
  void Move(Node& n, Burst& w) const;
  void Move(Node& n, Streaks& w) const;
  void Move(Node& n, SpinStreaks& w) const;
  void Move(Node& n, Model& w) const;
  void Move(Node& n, Sprite& w) const;
  void Draw(const Node& n, const Burst& w);
  void Draw(const Node& n, const Streaks& w);
  void Draw(const Node& n, const SpinStreaks& w);
  void Draw(const Node& n, const Model& w);
  void Draw(const Node& n, const Sprite& w);
  Quad StreakQuad(const Float4& near_end, const Float4& far_end, float near_half, float far_half) const;
  void DrawQuads(const Node& n, const Quad (&quads)[kStreaks], bool in_pairs);
  qvr1::core::Float16 ModelMatrix(const Node& n, const Model& w) const;
  // Puts a value in the scratch block's slot and answers the slot's address.
  uint32_t Put(int32_t slot, const Float4& value);

  std::vector<Node> nodes_;
  // The nodes the list holds at most.
  size_t room_ = 0;
  // The frame's inputs, read once at its start.
  float time_step_ = 0.0f;
  Float4 view_position_{};
  qvr1::core::Float16 identity_{};
  // Vectors and one matrix as the render core's calls read them.
  static constexpr int32_t kScratchSlots = 16;
  qvr1::testing::GuestRegion scratch_{kScratchSlots * 16 + 64};
};

}  // namespace qvr1::bench

// A synthetic fighter for every battle suite: its files made in the form the
// fighter core adopts them (each in a loaded file of the game pool, prepared
// as the run-once preparation leaves it) and the names and constants of the
// test image that loading reads. A model has the shape of
// tests/support/fighter/fighter_model_plan.h and a switch tree of the same
// shape whose one alternative per node shows that node (with a one-batch mesh
// each when a drawing test gives its geometry record); the motion banks hold clips
// that walk the root and turn the chest; the motion table (battle data chunk
// form A) lists action entries with event tracks; the command table has a
// root node; the script bank is a bare bank. The model files' pool
// (ModelFilePool: game pool and loader pools) must be in place first and
// outlive the fighter.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/model/support/model_builder.h"
#include "tests/support/fighter/fighter_model_plan.h"

struct FighterWork;

namespace qvr1::testing {

// The clips of every motion bank, and their frame counts.
inline constexpr int32_t kFighterClipFrames[] = {30, 20, 45};
// The root's walk per frame along +z in clip 0, and the chest's turn in clip 1.
inline constexpr float kFighterWalkPerFrame = 2.0f;

// One key of an event track: the frame, then the type's bytes 2 and 3 and words +4, +8 and +12.
struct EventKeyPlan {
  uint16_t frame = 0;
  uint8_t byte2 = 0;
  uint8_t byte3 = 0;
  uint32_t word4 = 0;
  uint32_t word8 = 0;
  uint32_t word12 = 0;
};
struct EventTrackPlan {
  uint16_t type = 0;
  std::vector<EventKeyPlan> keys{};
};
struct ActionPlan {
  int16_t clip = 0;
  int16_t slot = 0;  // motion slot of the clip
  int32_t frame_limit = 0;
  uint32_t flags = 0;
  int32_t overlay_a = -1;
  int32_t overlay_b = -1;
  std::vector<EventTrackPlan> tracks{};
};

struct FighterPlan {
  int32_t nodes = 28;                 // 20 bones, the strand, the named nodes, then fillers
  int32_t strand = 4;                 // nodes of the strand under the head
  int32_t models = 1;                 // model slots 0..models-1
  bool held_item = true;              // the model has the held-item node
  std::string root = "Hips";          // the root node's name (the model code's root-motion node by default)
  uint8_t banks = 0x31;               // bit k: motion bank k exists (0, 4 and 5 by default)
  std::vector<ActionPlan> actions{};  // empty: the default actions below
  uint32_t mesh_geometry = 0;         // non-zero: every shown node has a mesh over this geometry record
  uint32_t batch_ids = 0;             // the mesh of node n draws its batch as id batch_ids + n
};

// The actions of a fighter without actions of its own: 0 stands (clip 0 with
// a flag track), 1 attacks (clip 1, an attach point opened at frame 4 and
// closed at 12, frame events at 2 and 6), 2 is clip 2 held to 30 frames with
// both overlays.
std::vector<ActionPlan> DefaultFighterActions();
// The node plans of a model of the plan (depth-first pre-order).
std::vector<NodePlan> FighterModelNodes(const FighterPlan& plan);

class SyntheticFighter {
 public:
  explicit SyntheticFighter(const FighterPlan& plan = {});
  ~SyntheticFighter();
  SyntheticFighter(const SyntheticFighter&) = delete;
  SyntheticFighter& operator=(const SyntheticFighter&) = delete;

  uint32_t model(int32_t k) const { return models_[k]; }
  uint32_t bank(int32_t k) const { return banks_[k]; }
  uint32_t motion_table() const { return motion_table_; }
  uint32_t command_table() const { return command_table_; }
  uint32_t script_bank() const { return script_bank_; }
  const FighterPlan& plan() const { return plan_; }

  // Puts finished load requests of the files into the fighter's file words, as
  // the battle set-up's requests are once loaded: the models, the banks, the
  // motion table, the command table and the script bank.
  void Request(FighterWork& fighter) const;

 private:
  FighterPlan plan_;
  std::vector<std::unique_ptr<GuestFile>> files_{};
  std::array<uint32_t, 4> models_{};
  std::array<uint32_t, 8> banks_{};
  uint32_t motion_table_ = 0;
  uint32_t command_table_ = 0;
  uint32_t script_bank_ = 0;
};

// Writes into the test image what the fighter core reads there: the bone
// names, the named nodes' names, the per-character mesh scales and the
// constants of loading, skeleton and facing.
void WriteFighterImage();

}  // namespace qvr1::testing

/*
 * Builds a fighter's model, motion and battle data in guest memory and hands them over as finished
 * load requests. The SyntheticFighter constructor settles the plan, writes each block into a file
 * of its own that files_ owns, and keeps the guest addresses. Request turns those addresses into
 * the fighter's file words; a zero address marks an absent model or bank throughout.
 * WriteFighterImage is a separate step that the constructor does not take.
 */
#include "tests/support/fighter/fighter_builder.h"

#include <gtest/gtest.h>

#include <utility>

#include "game/battle/fighter_core/constants.h"
#include "game/battle/state/battle_data_prepare.h"
#include "game/battle/state/constants.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/data/prepared_blocks.h"
#include "rex/memory/guest_access.h"
#include "tests/game/services/loader_pools.h"

namespace qvr1::testing {
namespace {

// Each file takes this size whatever it holds: the default plan makes seven (one model, three
// banks, the two tables and the script bank), so 7 x 128 KiB = 896 KiB.
constexpr uint32_t kFighterFileBytes = 0x20000;
constexpr uint32_t kMotionTableActionCount = 16;  // the motion table's word +16
constexpr uint32_t kMotionTableActions = 20;
constexpr uint32_t kMotionTableReactions = 28;
constexpr uint32_t kActionEntryBytes = 64;
constexpr uint32_t kEventKeyBytes = 16;
constexpr uint32_t kCommandRootWord = 8;
constexpr uint32_t kScriptBankBytes = 64;
// Callers that write through files_.back() must do so before the next call, which makes another
// file the last one. The unique_ptr keeps each GuestFile in place when the vector grows.
uint32_t FileOf(std::vector<std::unique_ptr<GuestFile>>& files) {
  files.push_back(std::make_unique<GuestFile>(kFighterFileBytes));
  return files.back()->address();
}

MotionPlan FighterMotion() {
  MotionPlan motion;
  motion.track_names = {"Hips", "Chest"};
  for (size_t c = 0; c < std::size(kFighterClipFrames); ++c) {
    ClipPlan clip;
    clip.frames = kFighterClipFrames[c];
    TrackPlan root;
    root.rotation = {{0, 0, 0, 0}};
    // Only clip 0 walks: 2.0 a frame over 30 frames puts its last key at z = 60. The other clips
    // get two equal keys and stay in place.
    const float walk = c == 0 ? kFighterWalkPerFrame * static_cast<float>(clip.frames) : 0.0f;
    root.translation = {{0, 0.0f, 0.0f, 0.0f}, {clip.frames, 0.0f, 0.0f, walk}};
    TrackPlan chest;
    chest.rotation = {{0, 0, 0, 0}, {static_cast<int16_t>(clip.frames), 0, c == 1 ? int16_t{4096} : int16_t{0}, 0}};
    clip.tracks = {root, chest};
    motion.clips.push_back(clip);
  }
  return motion;
}

// One switch node per node, in the same tree, whose single alternative shows
// that node: a fighter's body is drawn through its switch tree, and its held
// item is the alternative of the item node's switch node.
std::vector<SwitchPlan> FighterSwitchTree(const FighterPlan& plan, const std::vector<NodePlan>& nodes) {
  std::vector<SwitchPlan> switches;
  for (size_t n = 0; n < nodes.size(); ++n) {
    // A copy, so that the mesh goes into the switch alternative only and the model's own nodes
    // stay as they were. With batch_ids 100, node 3 gets batch 103.
    NodePlan shown = nodes[n];
    if (plan.mesh_geometry != 0u) {
      shown.mesh =
          MeshPlan{.batches = {{.id = plan.batch_ids + static_cast<uint32_t>(n)}}, .geometry = plan.mesh_geometry};
    }
    // Switch n stands for node n, so a node's parent index holds in the switch list too.
    switches.push_back({.parent = nodes[n].parent, .alternatives = {shown}});
  }
  return switches;
}

// An action's index in the list is its index in the table: the address of action 2's entry is
// stored at pointers + 8. Entries, tracks and keys are reached by address, so their lists can
// differ in length as long as the file has room.
uint32_t WriteActions(GuestFile& file, const std::vector<ActionPlan>& actions) {
  const uint32_t table = file.Take(64);
  rex::Store<uint8_t>(table, '!');
  for (int i = 0; i < 3; ++i) rex::Store<uint8_t>(table + 1 + static_cast<uint32_t>(i), kBattleDataTagA[i]);
  PreparedBlockRecord(table);
  const uint32_t pointers = file.Take(static_cast<uint32_t>(actions.size()) * 4);
  rex::Store<int32_t>(table + kMotionTableActionCount, static_cast<int32_t>(actions.size()));
  rex::Store<uint32_t>(table + kMotionTableActions, pointers);
  rex::Store<uint32_t>(table + kMotionTableReactions, file.Take(16));
  for (size_t a = 0; a < actions.size(); ++a) {
    const ActionPlan& plan = actions[a];
    const uint32_t entry = file.Take(kActionEntryBytes);
    rex::Store<uint32_t>(pointers + 4 * static_cast<uint32_t>(a), entry);
    rex::Store<int16_t>(entry + 0, plan.clip);
    rex::Store<int16_t>(entry + 2, plan.slot);
    rex::Store<int32_t>(entry + 4, plan.frame_limit);
    rex::Store<uint32_t>(entry + 16, plan.flags);
    rex::Store<int32_t>(entry + 24, plan.overlay_a);
    rex::Store<int32_t>(entry + 28, plan.overlay_b);
    // An action without tracks, such as default action 2, stores a count of 0 and the loop below
    // writes nothing for it.
    rex::Store<int32_t>(entry + 40, static_cast<int32_t>(plan.tracks.size()));
    const uint32_t tracks = file.Take(static_cast<uint32_t>(plan.tracks.size()) * 8);
    rex::Store<uint32_t>(entry + 44, tracks);
    for (size_t t = 0; t < plan.tracks.size(); ++t) {
      const EventTrackPlan& track = plan.tracks[t];
      const uint32_t at = tracks + 8 * static_cast<uint32_t>(t);
      const uint32_t keys = file.Take(static_cast<uint32_t>(track.keys.size()) * kEventKeyBytes);
      rex::Store<uint16_t>(at, track.type);
      rex::Store<int16_t>(at + 2, static_cast<int16_t>(track.keys.size()));
      rex::Store<uint32_t>(at + 4, keys);
      for (size_t k = 0; k < track.keys.size(); ++k) {
        const EventKeyPlan& key = track.keys[k];
        const uint32_t k_at = keys + kEventKeyBytes * static_cast<uint32_t>(k);
        rex::Store<uint16_t>(k_at, key.frame);
        rex::Store<uint8_t>(k_at + 2, key.byte2);
        rex::Store<uint8_t>(k_at + 3, key.byte3);
        rex::Store<uint32_t>(k_at + 4, key.word4);
        rex::Store<uint32_t>(k_at + 8, key.word8);
        rex::Store<uint32_t>(k_at + 12, key.word12);
      }
    }
  }
  return table;
}

}  // namespace

std::vector<ActionPlan> DefaultFighterActions() {
  constexpr uint16_t kFlagTrack = 0;
  constexpr uint16_t kAttachTrack = 1;
  constexpr uint16_t kFrameEventTrack = 7;
  ActionPlan stand{.clip = 0, .slot = 0, .tracks = {{kFlagTrack, {{.frame = 0, .byte3 = 1}, {.frame = 20}}}}};
  // An attach point: id 1 opened at 4 (reaction block 0, kind 1, bone slot 7, radius 12), closed at 12.
  EventKeyPlan open{.frame = 4, .byte2 = 1, .byte3 = 1, .word4 = 0, .word8 = 0x00010007u, .word12 = 0x0C000000u};
  // Pairs with `open` by the id in byte2; byte3 is 1 to open and 0 to close. In `open`, 0x00010007
  // packs kind 1 above slot 7, and 0x0C000000 has the radius 12 in its top byte.
  EventKeyPlan close{.frame = 12, .byte2 = 1, .byte3 = 0};
  ActionPlan attack{
      .clip = 1,
      .slot = 0,
      .tracks = {{kAttachTrack, {open, close}},
                 {kFrameEventTrack, {{.frame = 2, .word4 = 1, .word8 = 40}, {.frame = 6, .word4 = 0, .word8 = 3}}}}};
  // The limit of 30 lies below clip 2's own 45 frames.
  ActionPlan held{.clip = 2, .slot = 0, .frame_limit = 30, .overlay_a = 0, .overlay_b = 1};
  return {stand, attack, held};
}

std::vector<NodePlan> FighterModelNodes(const FighterPlan& plan) {
  return FighterShapeNodes(
      {.nodes = plan.nodes, .strand = plan.strand, .held_item = plan.held_item, .root = plan.root});
}

SyntheticFighter::SyntheticFighter(const FighterPlan& plan) : plan_(plan) {
  // Stored back into plan_, so that plan().actions matches the motion table even when the caller
  // gave none.
  if (plan_.actions.empty()) plan_.actions = DefaultFighterActions();
  const std::vector<NodePlan> nodes = FighterModelNodes(plan_);
  const std::vector<SwitchPlan> switches = FighterSwitchTree(plan_, nodes);
  // A plan asking for 6 models gets 4, and one asking for 0 gets none. Each slot has its own file
  // of the same model, so the addresses differ.
  for (int32_t k = 0; k < plan_.models && k < 4; ++k) {
    FileOf(files_);
    models_[k] = WriteModelFile(*files_.back(), nodes, switches, 1);
  }
  const MotionPlan motion = FighterMotion();
  for (uint32_t k = 0; k < banks_.size(); ++k) {
    // The shift binds before the mask: with 0x31, k = 4 gives 3 & 1 = 1 and makes the bank, while
    // k = 1 gives 24 & 1 = 0 and leaves banks_[1] at 0.
    if ((plan_.banks >> k & 1u) == 0u) continue;
    FileOf(files_);
    banks_[k] = WriteMotionSet(*files_.back(), motion);
  }
  FileOf(files_);
  motion_table_ = WriteActions(*files_.back(), plan_.actions);
  command_table_ = FileOf(files_);
  // Claims the 16 header bytes written through command_table_, so that the root node taken below
  // lies after them.
  files_.back()->Take(kCommandRootWord + 8);
  rex::Store<uint8_t>(command_table_, '!');
  for (int i = 0; i < 3; ++i) rex::Store<uint8_t>(command_table_ + 1 + static_cast<uint32_t>(i), kBattleDataTagA[i]);
  PreparedBlockRecord(command_table_);
  rex::Store<uint32_t>(command_table_ + kCommandRootWord, files_.back()->Take(16));
  script_bank_ = FileOf(files_);
  files_.back()->Take(kScriptBankBytes);
}

SyntheticFighter::~SyntheticFighter() = default;

void SyntheticFighter::Request(FighterWork& fighter) const {
  // An empty slot's word is overwritten with 0, so nothing the fighter held there before remains.
  for (int32_t k = 0; k < 4; ++k) fighter.slot_files_a[k] = models_[k] == 0u ? 0u : LoaderPools::Finished(models_[k]);
  for (int32_t k = 0; k < 8; ++k) {
    // The default banks 0, 4 and 5 land in slot_files_b[0], extra_files[0] and extra_files[1].
    rex::be<uint32_t>& word = k < 4 ? fighter.slot_files_b[k] : fighter.extra_files[k - 4];
    word = banks_[k] == 0u ? 0u : LoaderPools::Finished(banks_[k]);
  }
  // The letters do not follow the order of building: the motion table is file_b and the command
  // table file_a.
  fighter.file_b = LoaderPools::Finished(motion_table_);
  fighter.file_a = LoaderPools::Finished(command_table_);
  fighter.file_c = LoaderPools::Finished(script_bank_);
}

void WriteFighterImage() {
  // The constants the fighter core shares with other code: 1.0, 0.0, -1.0,
  // the root lift's offset and the bone adjustment's y.
  const std::pair<uint32_t, float> shared[] = {{0x820007A4, 1.0f},
                                               {0x820007CC, 0.0f},
                                               {0x820007C8, -1.0f},
                                               {qvr1::fighter::kRootLiftOffset, 5.0f},
                                               {qvr1::fighter::kBoneAdjustY, 1.5f}};
  for (const auto& [address, value] : shared) rex::Store<float>(address, value);
  // These values are already bit patterns, floats included, so they are stored as integers. Coming
  // last, they win over the list above at a shared address.
  for (const ImageWord& word : FighterImageWords()) rex::Store<uint32_t>(word.address, word.value);
}

}  // namespace qvr1::testing

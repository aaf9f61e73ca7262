/*
 * Turns the loaded files of both fighters into working state and resets that state for each round.
 * FighterLoadFinish adopts the files of both fighters first, then prepares each one's models with
 * the other's motion banks, and last runs FighterPrepare; FighterPrepareRound later reruns
 * FighterPrepare without loading. The steps pass their results through FighterWork: file words
 * become data addresses, these become model instances and bound banks, and zero marks a slot that
 * stayed empty. Placement, gauges, form, model choice and skill counts then build on each other,
 * so their order inside FighterPrepare matters.
 */
#include "game/battle/fighter/model/fighter_load.h"

#include <algorithm>

#include "game/battle/aura/aura_records.h"
#include "game/battle/battle_log.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/command/command_nodes.h"
#include "game/battle/command/command_state.h"
#include "game/battle/fighter/forms/fighter_forms.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/motion/motion_step.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_data_prepare.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "game/core/constants.h"
#include "game/core/data/run_once.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/model/pose/world_walk.h"
#include "game/render/resources/loaded_file.h"
#include "game/render/resources/loader_records.h"
#include "game/render/shapes/proc_mesh.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::fighter::ImageFloat;

// The script bank's word that holds the handle's second load word, and the bank's smallest size.
constexpr uint32_t kScriptBankLoadWord = 28;
// The load word takes bytes 28 to 31, so a bank needs at least 32 bytes before FighterScriptTake
// may write there.
constexpr uint32_t kScriptBankMinBytes = kScriptBankLoadWord + 4;
// The motion slot of every model that holds the opponent's bank 5, and the own banks bound to slots 0 to 3.
constexpr int32_t kOpponentBankSlot = 4;
// Bank 5 is used twice: its owner binds it to slot 1 (4 + 1), and the opponent binds it to slot 4.
constexpr int32_t kOpponentBank = 5;
constexpr int32_t kOwnBankFirst = 4;
// Model creation flags of a fighter's instances: a saved pose.
constexpr uint32_t kFighterInstanceFlags = kInstanceSavedPose;
// The reference points whose bones are moved once per model.
constexpr int32_t kAdjustedPoints[] = {12, 13};
// Battle kinds whose start position comes from the stage record.
constexpr uint8_t kStageStartFirstKind = 1;
constexpr uint8_t kStageStartLastKind = 5;
// The evaluation limit from which a player's evaluations count.
constexpr int8_t kEvalLimitShown = 2;
// The voice cue's bank (player + 3) and request base.
constexpr int32_t kVoiceBankBase = 3;

// The held button of a controller that gives character 4 variant 1 its option node.
constexpr uint16_t kFighterOptionPadBit = 0x400;

// The stage's start record: a base position and a word that picks the opponent's offset.
FighterWork& LoadFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
FighterParams& LoadSetUp(const FighterWork& f) { return *rex::GuestPtr<FighterParams>(f.params); }

// Adopts a table file: its data is prepared once as battle data; 0 when it is missing.
uint32_t FighterTableTake(rex::be<uint32_t>& word, int32_t player, const char* what) {
  const uint32_t data = BattleFileTake(word);
  if (data == 0) {
    BattleLog().error("battle: fighter {} has no {}", player, what);
    return 0;
  }
  BattleDataPrepareLoaded(data);
  return data;
}

// Adopts the script bank: its load word comes from the handle; 0 when it is missing or too short.
uint32_t FighterScriptTake(rex::be<uint32_t>& word, int32_t player) {
  const uint32_t data = BattleFileTake(word);
  const LoadedData* loaded = data == 0 ? nullptr : &LoadedDataAt(word);
  if (loaded == nullptr || FileExtentAround(data).size < kScriptBankMinBytes) {
    BattleLog().error("battle: fighter {} has no script bank", player);
    return 0;
  }
  rex::Store<int32_t>(data + kScriptBankLoadWord, loaded->bytes_done);
  return data;
}

// Model k: its track state and instance. A model the model code refuses, or
// one without a root node, leaves the slot empty (logged).
void FighterModelAdopt(FighterWork& f, int32_t k) {
  const int32_t player = f.player_index;
  const uint32_t data = BattleFileTake(f.slot_files_a[k]);
  f.model_data[k] = data;
  // A slot without a model file is not an error and is not logged; the later loops skip it by its
  // zero instance.
  if (data == 0u) return;
  RunOnce(data);
  f.model_loaded[k] = SwitchSelectionCreate(data, 0);
  // A refused selection creates no instance, so the single zero test below covers both failures;
  // it counts on the slot's instance being zero on entry.
  if (f.model_loaded[k] != 0u) f.slot_instances[k] = ModelInstanceFromFile(f.model_loaded[k], kFighterInstanceFlags, 0);
  if (f.slot_instances[k] == 0u) {
    BattleLog().error("battle: model {} of fighter {} is refused", k, player);
    FighterModelSlotRelease(f, k);
    return;
  }
  // FighterModelsPrepare copies base_node into reference point 0 and height_node, so a model with
  // a negative root has to be dropped here.
  if (InstanceAt(f.slot_instances[k]).base_node < 0) {
    BattleLog().error("battle: model {} of fighter {} has no root node; it is left out", k, player);
    FighterModelSlotRelease(f, k);
  }
}

// The files of one fighter; false when a table the battle needs is missing.
bool FighterFilesAdopt(FighterWork& f) {
  const int32_t player = f.player_index;
  for (int32_t k = 0; k < kFighterModelSlots; ++k) FighterModelAdopt(f, k);
  for (int32_t k = 0; k < kFighterMotionBanks; ++k) {
    // The banks are spread over two file arrays: an index k below kFighterModelSlots reads
    // slot_files_b, and the rest read extra_files counted from 0 again.
    rex::be<uint32_t>& word = k < kFighterModelSlots ? f.slot_files_b[k] : f.extra_files[k - kFighterModelSlots];
    f.motion_banks[k] = BattleFileTake(word);
    if (f.motion_banks[k] != 0u) RunOnce(f.motion_banks[k]);
  }
  f.motion_table = FighterTableTake(f.file_b, player, "motion table");
  const uint32_t commands = FighterTableTake(f.file_a, player, "second table");
  const bool commands_sound = commands != 0u && CommandTableAccepted(commands, FileExtentAround(commands));
  // A table that is present but not accepted is stored as 0 and does not stop the load, because
  // the return below tests `commands`, not this outcome.
  f.command.command_table = commands_sound ? commands : 0u;
  f.script_bank = FighterScriptTake(f.file_c, player);
  return f.motion_table != 0u && commands != 0u && f.script_bank != 0u;
}

// The low byte of the node named by the image string at `name` in model 0 (0 without a model 0).
uint8_t FighterNodeByte(const FighterWork& f, uint32_t name) {
  if (f.slot_instances[0] == 0u) return 0;
  return static_cast<uint8_t>(ModelFindNode(InstanceAt(f.slot_instances[0]).model.address(), name));
}

// Character 21's held item: its node, whose track entry in model 0 is switched off.
void FighterHeldItemFind(FighterWork& f) {
  if (f.slot_instances[0] == 0u) return;
  const int32_t node = ModelFindNode(InstanceAt(f.slot_instances[0]).model.address(), qvr1::fighter::kHeldItemNodeName);
  f.held_item = static_cast<uint8_t>(node);
  const uint32_t selection = f.model_loaded[0];
  // The node's low byte is read as signed here, so at most entries 0 to 127 can pass: node 130
  // becomes -126 and is refused.
  const int32_t entry = static_cast<int8_t>(node);
  if (entry < 0 || entry >= rex::GuestPtr<SwitchSelection>(selection)->count) {
    BattleLog().error("battle: model 0 of fighter {} has no held-item node {}", int32_t{f.player_index}, entry);
    return;
  }
  SwitchSelectionEntries(selection)[entry].selected = -1;
}

// Character 4 variant 1 with the option bit on its controller's pad: the option node.
void FighterOptionNodeFind(FighterWork& f) {
  const int32_t port = f.command.pad_slot;
  constexpr int32_t kPads = static_cast<int32_t>(kPadCount);
  // The port goes through player_map to reach a pad record. A port out of range becomes -1, so the
  // one test below catches both a bad port and a bad map entry.
  const int32_t pad = port >= 0 && port < kPads ? int32_t{gPadBlock->player_map[port]} : -1;
  if (pad < 0 || pad >= kPads) {
    BattleLog().error("battle: fighter {} has no controller ({}) to read its option from", int32_t{f.player_index},
                      port);
    return;
  }
  // The button counts only if it is held at this moment of loading; the round preparation does not
  // read it again.
  if ((gPadBlock->records[pad].held & kFighterOptionPadBit) != 0) {
    f.option_node = FighterNodeByte(f, qvr1::fighter::kOptionNodeName);
  }
}

// The model-side preparation of one fighter with its opponent `o`.
void FighterModelsPrepare(FighterWork& f, const FighterWork& o) {
  for (int32_t k = 0; k < kFighterModelSlots; ++k) {
    const uint32_t instance = f.slot_instances[k];
    if (instance == 0u) continue;
    ModelInstance& model = InstanceAt(instance);
    f.bone_tables[k][0] = static_cast<int16_t>(model.base_node);
    for (int32_t j = 1; j < kFighterRefPointCount; ++j) {
      const uint32_t name =
          qvr1::fighter::kRefPointNames + static_cast<uint32_t>(j) * qvr1::fighter::kRefPointNameStride;
      f.bone_tables[k][j] = static_cast<int16_t>(ModelFindNode(model.model.address(), name));
    }
    for (int32_t s = 0; s < kOpponentBankSlot; ++s) {
      if (f.motion_banks[kOwnBankFirst + s] != 0u) MotionBind(instance, s, f.motion_banks[kOwnBankFirst + s]);
    }
    // The opponent's files must already be adopted here. FighterPlayActionMotion plays opponent
    // actions from this slot when their entry names a slot other than 0.
    if (o.motion_banks[kOpponentBank] != 0u) MotionBind(instance, kOpponentBankSlot, o.motion_banks[kOpponentBank]);
    model.height_row = int32_t{f.character};
    model.height_node = model.base_node;
  }
  const uint32_t fighter = rex::GuestAddressOf(&f);
  // The bones to move are found through the bone tables, so this has to follow the loop that fills
  // them.
  FighterAdjustBones(fighter);
  const int16_t character = f.character;
  if (character < 0 || character >= kCharacterCount) {
    BattleLog().error("battle: fighter {} has character {}, past the table; it gets no mesh", int32_t{f.player_index},
                      character);
  } else {
    // There is one scale per character, four bytes each: character 3 reads the float at offset 12.
    // The same factor goes into all three mesh sizes, and the range test above keeps the index
    // within the character count.
    const float s = ImageFloat(qvr1::fighter::kMeshScaleTable + 4u * static_cast<uint32_t>(character));
    MeshBuildProcedural(rex::GuestAddressOf(&f.proc_mesh[0]), kFighterMeshType,
                        s * ImageFloat(qvr1::fighter::kMeshSizeA), s * ImageFloat(qvr1::fighter::kMeshSizeB),
                        kFighterMeshSegments, s * ImageFloat(qvr1::fighter::kMeshSizeC));
  }
  f.extra_pattern_node =
      character == kFighterPatternCharacter ? FighterNodeByte(f, qvr1::fighter::kPatternNodeName) : uint8_t{0};
  if (character == kFighterHeldItemCharacter) FighterHeldItemFind(f);
  if (character == kFighterOptionCharacter && f.variant == kFighterOptionVariant) FighterOptionNodeFind(f);
}

// The start position: the stage record's base in battle kinds 1 to 5, else the battle's base vector.
void FighterPlace(FighterWork& f, const BattleWork& work) {
  const FighterParams* offset = &LoadSetUp(f);
  Vec4 base = work.params.base_vector;
  const uint8_t kind = work.params.battle_kind;
  if (kind >= kStageStartFirstKind && kind <= kStageStartLastKind) {
    // The module gets an address, so the record must lie in guest memory. It is cleared first, so
    // a module call that writes nothing leaves a zero base and the fighter's own offset.
    rex::GuestLocal<StageStartRecord> stage;
    *stage = StageStartRecord{};
    CallSceneModule<kModuleEffectStageParamGet>(stage.address());
    base = stage->base;
    if (stage->use_opponent_offset != 0) offset = &LoadSetUp(LoadFighter(f.opponent));
  }
  // The whole base is copied but only x, y and z receive the offset; w stays that of the base.
  f.position = base;
  f.position.x = f.position.x + offset->start_position.x;
  f.position.y = f.position.y + offset->start_position.y;
  f.position.z = f.position.z + offset->start_position.z;
}

}  // namespace

int32_t FighterLoadFinish(uint32_t /*task*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return 0;
  bool complete = true;
  // The call stands left of &&, so the second fighter's files are adopted and its gaps logged even
  // when the first one fails.
  for (FighterWork& f : work->fighters) complete = FighterFilesAdopt(f) && complete;
  if (!complete) return 0;
  // Each call binds a bank of the other fighter, so both must have adopted their files by now.
  FighterModelsPrepare(work->fighters[0], work->fighters[1]);
  FighterModelsPrepare(work->fighters[1], work->fighters[0]);
  StubNoOp();
  for (FighterWork& f : work->fighters) FighterPrepare(rex::GuestAddressOf(&f), 0);
  ComAiInstallStep();
  return 1;
}

void FighterPrepareRound() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  for (FighterWork& f : work->fighters) FighterPrepare(rex::GuestAddressOf(&f), 1);
  // A second loop is needed because turning toward the other fighter depends on both having been
  // placed.
  for (FighterWork& f : work->fighters) FighterUpdateFacing(rex::GuestAddressOf(&f), qvr1::core::ImageOne());
}

void FighterPrepare(uint32_t fighter, int32_t round_start) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  FighterWork& f = LoadFighter(fighter);
  const FighterParams& s = LoadSetUp(f);
  FighterPlace(f, *work);
  const float zero = qvr1::core::ImageZero();
  const float one = qvr1::core::ImageOne();
  // The maxima are set here only after loading, not again before a round. energy_max has to be in
  // place before FighterCountSkills, which may copy it into energy. After loading a fighter may
  // start above height zero, and the first glow point records that; before a round the height is
  // forced to zero.
  if (round_start == 0) {
    f.max_health = ImageFloat(qvr1::fighter::kStartMeterMax);
    f.energy_max = ImageFloat(qvr1::fighter::kStartEnergyMax);
    f.glow_points[0] = f.position.y > zero ? 1 : 0;
  } else {
    f.position.y = zero;
    f.glow_points[0] = 0;
  }
  f.hide_byte = 0;
  FighterSetForm(fighter, s.initial_form);
  FighterSelectModel(fighter);
  const float weights[kFighterContactLimbs] = {one, one, zero, zero, zero};
  for (int32_t i = 0; i < kFighterContactLimbs; ++i) f.contact_weights[i] = weights[i];
  f.hold_point = -1;
  // A negative set-up value means the carried gauge: -1 takes gCarryHealth, 300 gives 300.0, and 0
  // is a real value that starts the fighter at zero.
  f.health = s.value_b < 0 ? float{*gCarryHealth} : static_cast<float>(s.value_b);
  f.energy = s.value_c < 0 ? float{*gCarryEnergy} : static_cast<float>(s.value_c);
  f.motion_speed = one;
  f.speed_factor = one;
  f.motion_speed_once = one;
  f.mash_recovery_timer = zero;
  f.event_count_a = 0;
  f.flash_level = zero;
  f.event_count_b = 0;
  f.react_aux = 0;
  f.launch_contact_part = -1;
  f.script_control_frames = 0;
  f.eval_count = 0;
  f.pending_action = -1;
  f.goal_count_a = 0;
  f.goal_count_b = 0;
  f.state6_repeats = 0;
  f.score = 0;
  f.held_item_slot = 0;
  FighterClearFlagPair(fighter);
  FighterClearActionLog(fighter);
  // This must follow the energy line above, since a skill of kind kSkillKindGaugeLocked replaces
  // the starting energy with the maximum.
  FighterCountSkills(fighter);
  for (auto& stat : f.eval_stat) stat = 0;
  f.side = s.side_byte;
  MotionRecordInit(rex::GuestAddressOf(&f.motion), f.motion_table);
  CommandStateResetAll(rex::GuestAddressOf(&f.command));
  // State 0 is entered through its entry directly: stateActionPlayed stays as it is.
  FighterStateEntryCall(fighter, kFighterStateNeutral);
  f.pose_blend = one;
  f.pose_blend_rate = zero;
  FighterMotionStep(fighter);
  // FighterSelectModel may have activated an empty slot, so the instance can be zero. The motion
  // step comes first so that the world transforms and the saved pose belong to the newly entered
  // state.
  if (f.model_instance != 0u) {
    ModelComputeWorld(f.model_instance);
    ModelSavePose(f.model_instance);
  }
  FighterStopVoice(fighter, 1);
  FighterInitVoiceCue(fighter);
  FighterExtraSetMode(int32_t{f.player_index}, 0u);
  // The byte is read as signed: 3 is shown as 3, while 1, 0 or 0xFF (-1) stay below the limit of 2
  // and give -1.
  const int8_t limit = static_cast<int8_t>(s.count_byte);
  work->player_records[f.player_index & 1].count_shown = limit >= kEvalLimitShown ? int16_t{limit} : int16_t{-1};
}

// Model and bank are handled separately: an index out of range is logged and leaves that one
// unchanged while the other is still applied.
void FighterSelectModel(uint32_t fighter) {
  FighterWork& f = LoadFighter(fighter);
  const int32_t slot = f.model_slot;
  if (slot < 0 || slot >= kFighterModelSlots) {
    BattleLog().error("battle: fighter model slot {} is out of range; the model stays", slot);
  } else if (const uint32_t model = f.slot_instances[slot]; model != f.model_instance) {
    // The pose has to be copied while model_instance still names the old model; with no model on
    // either side there is no pose to carry.
    if (f.model_instance != 0u && model != 0u) ModelCopyPoseByName(model, f.model_instance);
    f.bone_source = rex::GuestAddressOf(&f.bone_tables[slot][0]);
    f.model_instance = model;
  }
  const int32_t bank = f.model_set;
  if (bank < 0 || bank >= kFighterMotionBanks) {
    BattleLog().error("battle: fighter motion bank {} is out of range; the bank stays", bank);
  } else if (f.motion_banks[bank] != f.motion_bank) {
    f.motion_bank = f.motion_banks[bank];
  }
}

void FighterAdjustBones(uint32_t fighter) {
  FighterWork& f = LoadFighter(fighter);
  for (int32_t k = 0; k < kFighterModelSlots; ++k) {
    if (f.slot_instances[k] == 0u) continue;
    const ModelInstance& model = InstanceAt(f.slot_instances[k]);
    for (const int32_t point : kAdjustedPoints) {
      const int32_t node = f.bone_tables[k][point];
      // A bone the model lacks is skipped for this point only; the other point and the later
      // models are still handled.
      if (node < 0 || node >= model.node_count) {
        BattleLog().error("battle: model {} of fighter {} lacks the bone of point {}", k, int32_t{f.player_index},
                          point);
        continue;
      }
      HierNode& n = model.model->nodes.get()[node];
      // The mark sits on the node of the model, not on the instance, so slots sharing a model, or
      // both points naming one node, move it a single time.
      if (n.fighter_mark != 0) continue;
      n.translation.x = n.translation.x + ImageFloat(qvr1::fighter::kBoneAdjustX);
      n.translation.y = n.translation.y - ImageFloat(qvr1::fighter::kBoneAdjustY);
      n.fighter_mark = 1;
    }
  }
}

void FighterCountSkills(uint32_t fighter) {
  FighterWork& f = LoadFighter(fighter);
  const FighterParams& s = LoadSetUp(f);
  for (auto& count : f.skill_kind_count) count = 0;
  // A skill_count larger than kSkillSlots is cut to it, so the loops below stay within the skill
  // slots.
  const int32_t entries = std::min<int32_t>(s.skill_count, kSkillSlots);
  for (int32_t i = 0; i < entries; ++i) {
    const int16_t id = s.skill_ids[i];
    if (id <= 0) continue;
    const SkillRecord* skill = SkillRecordOf(id);
    if (skill == nullptr) continue;
    const int32_t kind = skill->kind;
    if (kind >= kFighterSkillKinds) {
      BattleLog().error("battle: skill {} has kind {}, which no fighter counts", id, kind);
      continue;
    }
    f.skill_kind_count[kind] = static_cast<int8_t>(f.skill_kind_count[kind] + 1);
    // These two kinds work as flags: two such skills still give 1, also after a skill of kind
    // kSkillKindAllOwned has set them.
    if (kind == kSkillKindHeldA || kind == kSkillKindHeldB) f.skill_kind_count[kind] = 1;
    if (kind == kSkillKindGaugeLocked) f.energy = f.energy_max;
    if (kind == kSkillKindAllOwned) {
      f.skill_kind_count[kSkillKindHeldA] = 1;
      f.skill_kind_count[kSkillKindHeldB] = 1;
    }
  }
  if (f.skill_kind_count[kSkillKindAllOwned] > 0) {
    for (auto& form : f.form_available) form = 1;
    return;
  }
  f.form_available[0] = 1;
  for (int32_t k = 1; k < kFighterForms; ++k) {
    // Each form's skill id lies in the character row at a fixed stride whose first place belongs
    // to form 0, so form 2 reads two strides in.
    const int16_t form_skill = rex::Load<int16_t>(f.character_row + kCharParamsFormSkills +
                                                  static_cast<uint32_t>(k) * kCharParamsFormSkillStride);
    for (int32_t i = 0; i < entries; ++i) {
      // The test for a positive id keeps an empty slot from matching a form whose skill id is 0.
      if (s.skill_ids[i] > 0 && s.skill_ids[i] == form_skill) f.form_available[k] = 1;
    }
  }
}

void FighterInitVoiceCue(uint32_t fighter) {
  FighterWork& f = LoadFighter(fighter);
  const int32_t player = f.player_index;
  // Player 0 uses bank 3 and player 1 bank 4; the request number likewise moves up by
  // kVoiceRequestsPerPlayer for player 1.
  f.voice_cue.slot = player + kVoiceBankBase;
  f.voice_cue.request = kVoiceRequestBase + kVoiceRequestsPerPlayer * static_cast<uint32_t>(player);
  f.voice_cue.bank_size = 0u;
  f.voice_cue.sound = 0u;
}

void FighterClearActionLog(uint32_t fighter) {
  FighterWork& f = LoadFighter(fighter);
  // Equal ends mean an empty ring, so the old values can stay in the log;
  // FighterActionLogRepetition returns 0 before reading them.
  f.action_log_start = 0;
  f.action_log_end = 0;
}

REX_FUNC_AT(FighterLoadFinish, 0x820E4790);
REX_FUNC(FighterPrepareRound);
REX_FUNC(FighterPrepare);
REX_FUNC(FighterSelectModel);
REX_FUNC(FighterAdjustBones);
REX_FUNC(FighterCountSkills);
REX_FUNC(FighterInitVoiceCue);
REX_FUNC(FighterClearActionLog);

// SoundLibInit: the engine block and the library's own audio engine, the
// manager block with its tables, the settings, then the effect buses.
#include <algorithm>
#include <array>

#include "game/core/steps/step_watch.h"
#include "game/sound/library/config/categories.h"
#include "game/sound/library/config/speaker_layout.h"
#include "game/sound/library/core/alloc_hooks.h"
#include "game/sound/library/core/api_thread.h"
#include "game/sound/library/core/reverb_presets.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/files/sound_files.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/lifecycle/lib_release.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "sdk/audio/reverb/reverb_effect.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/audio/xa2_records.h"

namespace audio = sdk::audio;

namespace {

constexpr uint32_t kEngineProcessor = 16;
constexpr int32_t kFrameTimeAtStart = 16;
constexpr int32_t kOutputModeAtStart = 1;
// The size of the single word that ClearWord sets to 0.
constexpr uint32_t kRepeatGuardBytes = 4;
constexpr uint32_t kSmallBlockBytes = 1;

// Returns the code so that a failing step can log and leave in one statement. The cause goes to
// the log only; the caller gets the same kSoundLibFailed for each.
uint32_t Fail(std::string_view what) {
  rex::log::Get("sound").error("the sound library cannot start: {}", what);
  return kSoundLibFailed;
}

// Runs before the block is published, so a start that fails halfway leaves 0 for whatever was not
// made, and ReleaseEngine skips those. The bus count starts at the limit and MakeEffectBuses
// lowers it later.
void ClearState(SoundLibState& state) {
  state.effect_bus_count = kSoundEffectBusLimit;
  SoundLibResourcesInit(rex::GuestAddressOf(&state.resources));
  state.engine = 0;
  state.mastering_voice = 0;
  for (auto& voice : state.submix_voices) voice = 0;
  for (auto& effect : state.effects) effect = 0;
}

// The engine, its mastering voice and the output device's details; the file
// interface's defaults; the wave and voice tables attached to the state.
uint32_t SetUpEngine(SoundLibState& state) {
  // Each step needs the one before: the voice and the device details are both asked of the engine.
  // A failure returns with the state partly filled, and SoundLibInit then releases what exists.
  state.engine = QVR1_STEP(sdk::audio::Xa2Create, 0u, kEngineProcessor);
  if (state.engine == 0) return Fail("no audio engine");
  state.mastering_voice =
      rex::GuestVirtualCall<uint32_t>(state.engine, audio::kEngineCreateMasteringVoice, 0u, 0u, 0u, 0u, 0u);
  if (state.mastering_voice == 0) return Fail("no mastering voice");
  // MakeEffectBuses later takes the sample rate of its submix voices from these details.
  if (AudioCallFailed(rex::GuestVirtualCall<uint32_t>(state.engine, audio::kEngineGetDeviceDetails, 0u,
                                                      rex::GuestAddressOf(&state.device)))) {
    return Fail("the output device has no details");
  }
  SoundLibFileInstallDefaults();
  // The attach call takes the address of a word that holds the state's address, not the state's
  // address itself. The word has to be in guest memory and lives until this function returns.
  rex::GuestLocal<rex::be<uint32_t>> owner;
  *owner = rex::GuestAddressOf(&state);
  SoundLibResourcesAttach(rex::GuestAddressOf(&state.resources), owner.address());
  return kSoundLibOk;
}

void StartRequestDefaults(SoundStartRequest& request) {
  // Clearing comes first, as it would wipe the values set below. The indexes get -1 because 0 is a
  // valid index.
  request = {};
  request.volume = 1.0f;
  request.second_send = 1.0f;
  request.filter_a = 1.0f;
  request.filter_b = 1.0f;
  for (auto& level : request.matrix) level = 1.0f;
  request.format_code = 0xFFFFFFFFu;
  request.slot = -1;
  request.entry_index = -1;
  request.instance_index = -1;
}

void ManagerDefaults(SoundManager& manager) {
  manager.frame_time = kFrameTimeAtStart;
  manager.id_counter = 0;
  manager.output_mode = kOutputModeAtStart;
  manager.metering = 1;
  manager.mode_word_a = 0;
  manager.mode_word_b = 0;
  for (auto& level : manager.category_levels) level = kSoundLibMinLevel;
  for (auto& word : manager.category_words) word = 0;
  for (auto& request : manager.start_requests) StartRequestDefaults(request);
  // These levels hold only until ApplySettings replaces the whole set with the settings' general
  // levels.
  manager.levels = {kSoundLibDefaultHeadroom,
                    kSoundLibMinLevel,
                    kSoundLibDefaultFoldLevel,
                    kSoundLibDefaultKneeLevel,
                    kSoundLibDefaultKneeVolume,
                    0.0f,
                    {0, 0}};
  // The table pointers must be 0 before the first allocation. If the duck state finds no memory,
  // the three pointers made before it are set and the other six are still 0, which is how
  // ReleaseManager tells whether there is an instance or slot table to wind down.
  manager.slot_table = 0;
  manager.instance_table = 0;
  manager.repeat_guard = 0;
  manager.duck_state = 0;
  manager.small_block_a = 0;
  manager.settings = 0;
  manager.play_table = 0;
  manager.small_block_b = 0;
  manager.small_block_c = 0;
}

// Allocates one of the manager's blocks into `field`; false when there is no memory.
template <typename Field>
bool TakeBlock(Field& field, uint32_t size, uint32_t (*init)(uint32_t) = nullptr) {
  // The field takes what `init` returns, so an init routine must return its block's address.
  // Without one the block keeps the contents the allocator gave it. On failure the field is left
  // as it was.
  const uint32_t block = SoundLibAlloc(size);
  if (block == 0) return false;
  field = init != nullptr ? init(block) : block;
  return true;
}

uint32_t ClearWord(uint32_t block) {
  rex::Store<uint32_t>(block, 0);
  return block;
}

// The manager block and its tables, in the order of their pointers' making.
uint32_t SetUpManager() {
  // A manager block that already exists is kept with its tables; ApplySettings then brings its
  // counters and tables back to the start.
  if (SoundLibManager() != nullptr) return kSoundLibOk;
  const uint32_t block = SoundLibAlloc(sizeof(SoundManager));
  if (block == 0) return Fail("no memory for the manager block");
  // The block is published before its tables are made, so a failure among them still lets
  // ReleaseManager find and free it.
  gSoundLibBlocks->work = block;
  SoundManager& manager = *SoundLibManager();
  ManagerDefaults(manager);
  // The chain stops at the first block that fails. ReleaseManager gives the blocks back in exactly
  // the reverse of this order.
  const bool made = TakeBlock(manager.slot_table, sizeof(SoundLibSlotTable), SoundLibSlotTableInit) &&
                    TakeBlock(manager.instance_table, sizeof(SoundLibInstanceTable), SoundLibInstanceTableInit) &&
                    TakeBlock(manager.repeat_guard, kRepeatGuardBytes, ClearWord) &&
                    TakeBlock(manager.duck_state, sizeof(SoundLibDuckState), SoundLibDuckInit) &&
                    TakeBlock(manager.small_block_a, kSmallBlockBytes) &&
                    TakeBlock(manager.settings, sizeof(SoundLibCategoryConfig), SoundLibCategoryConfigInit) &&
                    TakeBlock(manager.small_block_b, kSmallBlockBytes) &&
                    TakeBlock(manager.small_block_c, kSmallBlockBytes) &&
                    TakeBlock(manager.play_table, sizeof(SoundLibPlayTable), SoundLibPlayTableInit);
  return made ? kSoundLibOk : Fail("no memory for the manager's tables");
}

// The settings' speaker layouts as output modes; mode 1 selected when there are two or more.
uint32_t ConfigureOutputModes(SoundManager& manager, const SoundLibCategoryConfig& settings) {
  const uint32_t count = settings.counts[kSoundTableOutputModes];
  for (uint32_t mode = 0; mode < count; ++mode) {
    const auto& a = settings.output_modes[mode].angles;
    const int32_t index = static_cast<int32_t>(mode);
    // Angle 3 is passed to neither call. The cast through int32_t reads each angle as a signed
    // whole number before it becomes a float.
    const uint32_t code = SoundLibSetSpeakerPanAngles(
        index, static_cast<float>(static_cast<int32_t>(a[0])), static_cast<float>(static_cast<int32_t>(a[1])),
        static_cast<float>(static_cast<int32_t>(a[2])), static_cast<float>(static_cast<int32_t>(a[4])),
        static_cast<float>(static_cast<int32_t>(a[5])));
    if (code != kSoundLibOk) return code;
    SoundLibSetSpeakerPositions(index, a[0], a[1], a[2], a[4], a[5]);
  }
  // Modes count from 0, so two layouts are the fewest for which mode 1 has one of its own. With
  // fewer, no layout is selected here.
  if (count >= 2) {
    manager.output_mode = kOutputModeAtStart;
    SoundLibSelectSpeakerLayout(kOutputModeAtStart);
  }
  return kSoundLibOk;
}

// The groups' limits and modes of table D, for the instance table.
uint32_t ConfigureGroups(const SoundManager& manager, const SoundLibCategoryConfig& settings) {
  // The settings keep limit and mode together per group, while the instance table takes two
  // separate lists by guest address. The lists can be local because SoundLibInstanceSetGroups
  // copies them. Until it has run, no instance can start.
  struct Lists {
    rex::be<int32_t> limits[kSoundGroupEntries];
    rex::be<uint32_t> modes[kSoundGroupEntries];
  };
  rex::GuestLocal<Lists> lists;
  for (uint32_t group = 0; group < kSoundGroupEntries; ++group) {
    lists->limits[group] = settings.groups[group].limit;
    lists->modes[group] = settings.groups[group].mode;
  }
  return SoundLibInstanceSetGroups(manager.instance_table, lists.address() + offsetof(Lists, limits),
                                   lists.address() + offsetof(Lists, modes), kSoundGroupEntries);
}

uint32_t ApplySettings(SoundLibState& state, uint32_t data, uint32_t size) {
  SoundManager& manager = *SoundLibManager();
  manager.output_mode = kOutputModeAtStart;
  manager.id_counter = 0;
  // Loading comes first because the steps below read the loaded settings. An error at any step
  // returns with the earlier ones applied, and SoundLibInit then takes the whole library down.
  if (const uint32_t code = SoundLibCategoryConfigLoad(manager.settings, data, size); code != kSoundLibOk) return code;
  const SoundLibCategoryConfig& settings = *manager.settings;
  SoundLibCategoryConfigure();
  manager.levels = settings.general;
  if (const uint32_t code = ConfigureOutputModes(manager, settings); code != kSoundLibOk) return code;
  if (const uint32_t code = ConfigureGroups(manager, settings); code != kSoundLibOk) return code;
  // The slot table is tied to the wave table inside the state, so SetUpEngine must have run.
  SoundLibSlotTableReset(manager.slot_table, rex::GuestAddressOf(&state.resources.waves));
  SoundLibPlayResetAll(manager.play_table);
  return kSoundLibOk;
}

// A reverb and a one-channel submix voice running it for each effect bus; the
// first failure leaves the remaining buses without them.
void MakeEffectBuses(SoundLibState& state) {
  // Nothing is returned because the library starts even without effects. The count is not lowered
  // after a failure: with three buses and a failure at bus 1, it stays 3, bus 0 works and bus 2
  // holds zeros, which the release skips.
  const uint32_t count = std::min<uint32_t>(*gSoundLibBusCount, kSoundEffectBusLimit);
  state.effect_bus_count = count;
  const uint32_t rate = state.device.output_format.format.samples_per_second;
  for (uint32_t bus = 0; bus < count; ++bus) {
    if (AudioCallFailed(QVR1_STEP(sdk::audio::Xa2CreateReverb, rex::GuestAddressOf(&state.effects[bus]), 0u))) {
      rex::log::Get("sound").error("effect bus {} has no reverb; it and the buses after it stay silent", bus);
      return;
    }
    struct Chain {
      audio::Xa2EffectChain chain;
      audio::Xa2EffectDescriptor descriptor;
    };
    rex::GuestLocal<Chain> chain;
    // The chain holds one effect, switched on from the start with one output channel to match the
    // voice's single channel. It points at the descriptor beside it, so both must stay in guest
    // memory during the call.
    chain->descriptor = {state.effects[bus], 1, 1};
    chain->chain = {1, chain.address() + offsetof(Chain, descriptor)};
    // No send list is given, so the voice feeds the mastering voice, which must exist by now. If
    // this fails, the bus keeps its reverb without a voice, and ReleaseEngine frees each on its
    // own.
    const uint32_t result = rex::GuestVirtualCall<uint32_t>(state.engine, audio::kEngineCreateSubmixVoice,
                                                            rex::GuestAddressOf(&state.submix_voices[bus]), 1u, rate,
                                                            0u, 0u, 0u, chain.address());
    if (AudioCallFailed(result)) {
      rex::log::Get("sound").error("effect bus {} has no submix voice; it and the buses after it stay silent", bus);
      return;
    }
  }
}

void ApplyBusPresets(const SoundLibState& state) {
  // Runs over the full bus count, including buses left without a reverb or voice when
  // MakeEffectBuses stopped early.
  for (uint32_t bus = 0; bus < state.effect_bus_count; ++bus) SoundLibApplyBusPreset(static_cast<int32_t>(bus));
}

}  // namespace

uint32_t SoundLibInit(uint32_t settings, uint32_t size) {
  SoundLibCheckThread("SoundLibInit");
  // The published state block is the mark of a started library.
  if (SoundLibStateBlock() != nullptr) return kSoundLibAlreadyStarted;
  const uint32_t block = SoundLibAlloc(sizeof(SoundLibState));
  if (block == 0) return Fail("no memory for the engine block");
  SoundLibState& state = *rex::GuestPtr<SoundLibState>(block);
  ClearState(state);
  // From here on a failure must go through SoundLibReleaseAll, which frees the block, clears this
  // pointer and undoes the thread binding; a later SoundLibInit can then start afresh.
  gSoundLibBlocks->state = block;
  SoundLibBindThread();

  uint32_t code = SetUpEngine(state);
  if (code == kSoundLibOk) code = SetUpManager();
  if (code == kSoundLibOk) code = ApplySettings(state, settings, size);
  if (code != kSoundLibOk) {
    SoundLibReleaseAll();
    return code;
  }
  // The buses come last because their failure does not undo the start, and they need the engine,
  // the mastering voice and the device's rate.
  MakeEffectBuses(state);
  ApplyBusPresets(state);
  return kSoundLibOk;
}

REX_FUNC(SoundLibInit);

/*
 * Builds the title and opens the menu. The first state waits out a countdown, starts the title
 * music, creates the label openings and picks the item count and first cursor position. The second
 * waits for the longest opening, then turns the labels into loops and creates the items, the
 * highlight, the panel and the caption. The states pass the counter, the cursor and the voice's
 * start through the main task's work, and the elements through the slots of the shared screen
 * work.
 */
#include <algorithm>

#include "game/frontend/hub/hub_caption.h"
#include "game/frontend/start_screen/constants.h"
#include "game/frontend/start_screen/start_screen_elements.h"
#include "game/frontend/start_screen/start_screen_states.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/save/save_services.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

namespace ss = start_screen;

struct SceneASlotImage {
  int32_t slot, set, image;
};
// Openings and loops name the same four slots: the element created for an opening is later
// restarted with the loop image of its slot.
constexpr SceneASlotImage kSceneALabelOpenings[] = {{9, 1, 8}, {10, 1, 11}, {11, 1, 16}, {12, 1, 19}};
constexpr SceneASlotImage kSceneALabelLoops[] = {{9, 1, 9}, {10, 1, 13}, {11, 1, 17}, {12, 1, 20}};
// In creation order: the cursor highlight and the panel element play once into
// their next image; the items hold.
constexpr SceneASlotImage kSceneAMenuElements[] = {{4, 1, 3}, {13, 2, 0}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}};
// The first two entries of the table above are the ones that play once. The items must stay last,
// because a two-item menu leaves out the table's end.
constexpr int32_t kSceneAOnceElements = 2;
constexpr int32_t kSceneACaptionCentreImage = 1;  // image 1 of the panel set marks the caption's centre
constexpr int32_t kSceneAHighlightImage = 3;

// Whether the save identity in use (the two 64-bit words at +208) is set.
bool SceneAIdentitySet(const GameState& state) {
  return std::any_of(state.identity, state.identity + 16, [](uint8_t b) { return b != 0; });
}

}  // namespace

void SceneATitleBuildState(uint32_t task) {
  SceneAMainWork& main = SceneAMain(task);
  const GameState& state = *gGameState;
  const float music = state.settings.volumes[0];
  // The old music fades with the countdown: the volume is proportional to the counter and reaches
  // 0 on the frame the counter reads 0. It has to be worked out before the decrement below.
  if (main.path == 0) {
    SoundCalls().StreamSetVolume(ss::kMusicChannel,
                                 music * static_cast<float>(main.counter.Get()) * ss::kMusicFadeStep);
  }
  if (!SceneACountReadZero(task)) return;
  if (main.path != 0) ScreenCalls().TransitionStartUncover(-1, 0u, 0u);
  // The fade has left the channel silent, so the full volume is restored before the title music
  // starts.
  SoundCalls().StreamSetVolume(ss::kMusicChannel, music);
  SoundCalls().StreamPause(ss::kMusicChannel, 0);
  SoundCalls().StreamPlay(ss::kMusicChannel, ss::kTitleMusic, 0);
  int32_t longest = 0;
  uint32_t k = 0;
  for (const SceneASlotImage& label : kSceneALabelOpenings) {
    const uint32_t anim = SceneAElementCreate(label.set, label.image, ss::kMenuDrawPriority + k++, 0, 0, 0);
    gSceneAWork->tasks[label.slot] = anim;
    longest = std::max(longest, SceneAElementLength(anim));
  }
  // The music delay word is reused for the voice. An opening of 100 frames stores 60, which the
  // counter reads after 40 decrements.
  main.counter = longest;
  // The voice resumes 40 frames into the opening; a shorter opening resumes it in its first frame.
  main.music_delay = longest < ss::kVoiceLead ? longest : longest - ss::kVoiceLead;
  const uint32_t slide = gSceneAWork->tasks[kSceneACursorSlideSlot];
  // The third item is left out only when the full intro ran and no save identity is set; the twin
  // path has three items in any case. The cursor starts on the last item, numbered from 0.
  if (main.path == 0 && !SceneAIdentitySet(state)) {
    main.item_count = 2;
    main.cursor = 1;
    SceneAElementSetOffset(slide, SceneAReferenceOffset(ss::kMenuSet, 14, 15));
  } else {
    main.cursor = 2;
    main.item_count = 3;
    *gSceneASavedUser = SaveGetActiveUser();
    SceneAElementSetOffset(slide, Vec4{0.0f, 0.0f, 0.0f, 1.0f});
  }
  // Paused before it is played, so the voice waits until SceneAMenuOpenState lets it go.
  SoundCalls().StreamPause(ss::kVoiceChannel, 1);
  SoundCalls().StreamPlay(ss::kVoiceChannel, ss::kMenuVoice, 0);
  SceneASwitchTo<&SceneAMenuOpenState>(task);
}

void SceneAMenuOpenState(uint32_t task) {
  SceneAMainWork& main = SceneAMain(task);
  const GameState& state = *gGameState;
  // Compared before the decrement, so that a delay equal to the starting counter still matches in
  // the first frame.
  if (main.counter == main.music_delay) {
    SoundCalls().StreamSetVolume(ss::kVoiceChannel, state.settings.volumes[2].Get());
    SoundCalls().StreamPause(ss::kVoiceChannel, 0);
  }
  SceneAWork& w = *gSceneAWork;
  if (!SceneACountReadZero(task)) return;
  SceneAPlaySound(ss::kSoundMenuOpen);
  for (const SceneASlotImage& label : kSceneALabelLoops) {
    const uint32_t anim = w.tasks[label.slot];
    // A label that could not be created is skipped; the others still loop.
    if (anim == 0) continue;
    rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->mode = 1;
    SceneAElementRestart(anim, label.set, label.image);
  }
  const int32_t cursor = main.cursor;
  if (const uint32_t slide = w.tasks[kSceneACursorSlideSlot]) {
    SceneAElementSetOffset(slide,
                           SceneAReferenceOffset(ss::kMenuSet, ss::kSlideFirstImage + cursor, ss::kSlideFirstImage));
    rex::Store<int32_t>(slide + kSceneASlideTargetWord, cursor);
    rex::GuestPtr<TaskRecord>(slide)->update = rex::GuestAddressOfFunction<&SceneACursorSlideAnimate>();
  }
  // Two once-played elements plus the items: a two-item menu creates four and stops before slot 3.
  const int32_t elements = main.item_count + 2;
  for (int32_t k = 0; k < elements; ++k) {
    const SceneASlotImage& e = kSceneAMenuElements[k];
    const bool once = k < kSceneAOnceElements;
    // The four labels took the first four draw priorities, so these go on from the fifth.
    const uint32_t priority = ss::kMenuDrawPriority + 4 + static_cast<uint32_t>(k);
    // The once-played ones name the next image of their own set: the highlight goes from image 3
    // to 4, the panel from 0 to 1.
    w.tasks[e.slot] =
        SceneAElementCreate(e.set, e.image, priority, once ? -1 : 0, once ? e.set : 0, once ? e.image + 1 : 0);
  }
  // The item images are numbered 0 to 2 like the cursor, so the cursor serves as image number
  // here. The slot is filled by the loop above, which must run first.
  SceneAElementSetOffset(w.tasks[kSceneAHighlightSlot],
                         SceneAReferenceOffset(ss::kMenuSet, cursor, kSceneAHighlightImage));
  const uint32_t caption =
      SceneATaskCreate(rex::GuestAddressOfFunction<&HubCaptionState>(), ss::kCaptionPriority, "A caption");
  w.tasks[kSceneACaptionSlot] = caption;
  if (caption != 0) {
    HubCaptionWork& c = *rex::GuestPtr<HubCaptionWork>(caption + kSpriteTaskWorkOffset);
    c.data = w.data_blocks[ss::kCaptionBlock];
    c.data_param = ss::kCaptionParam;
    // -1 matches no item, so no caption counts as shown while the cursor's own is lined up as the
    // next.
    c.shown = -1;
    c.next = cursor;
    c.fade = kHubCaptionFade;
    c.centre = SceneAReference(ss::kPanelSet, kSceneACaptionCentreImage);
  }
  // With this byte set, a later reset makes the set-up state show its message.
  FlowSetStateByte(1);
  SceneASwitchTo<&SceneAMenuState>(task);
}

REX_FUNC(SceneATitleBuildState);
REX_FUNC(SceneAMenuOpenState);

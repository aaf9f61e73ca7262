// The states of the start screen's main task (slot 0), in the order a run
// goes through them: the set-up (waits for the files, builds the intro
// elements, the quads and the draw-list passes), the intro and the START
// prompt, the title build-up and the menu's opening, the menu with its cursor
// settle and dialog waits, the menu's exit, and the start sequence that
// covers the screen and dispatches scene 5. Every counter lives in the main
// task's work words (SceneAMainWork).
#pragma once

#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/start_screen/start_screen.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"

void SceneASetupState(uint32_t task);
void SceneAIntroState(uint32_t task);
void SceneAPressStartState(uint32_t task);
void SceneAIntroReturnState(uint32_t task);
void SceneATitleBuildState(uint32_t task);
void SceneAMenuOpenState(uint32_t task);
void SceneAMenuState(uint32_t task);
void SceneACursorSettleState(uint32_t task);
void SceneADialogWaitState(uint32_t task);
void SceneADialogOneWaitState(uint32_t task);
void SceneAMenuExitState(uint32_t task);
void SceneAStartConfirmState(uint32_t task);
void SceneAConfirmWaitState(uint32_t task);
void SceneAExitCountdownState(uint32_t task);
// The caption fades out with no image to follow (a cursor move, the menu's close through item 0).
void SceneACaptionFadeOut();
// One frame of a menu dialog's wait: false while it is open; once it has
// ended it is closed, and true for its first choice. Any other answer takes
// the task back to the menu, gives player 0 its pad back, drops the third
// item when the sign-in state changed since the menu was built and restores
// the active user.
bool SceneADialogAccepted(uint32_t task);
// Removes the menu's third item: its pair ends and the item count becomes 2.
void SceneADropThirdItem();

inline SceneAMainWork& SceneAMain(uint32_t task) { return *rex::GuestPtr<SceneAMainWork>(task + 48); }

// Installs the state at guest address `state` as the task's next state, and
// logs it by name ("start screen: SceneAMenuState") as the flow logs its states.
void SceneASetState(uint32_t task, uint32_t state);
template <auto State>
void SceneASwitchTo(uint32_t task) {
  SceneASetState(task, rex::GuestAddressOfFunction<State>());
}

// One frame of a countdown: decrements the counter and tells whether it read
// 0 before (the states that act N + 1 frames after the counter was set to N).
bool SceneACountReadZero(uint32_t task);
// One frame of a countdown that acts when the counter steps from 1 to 0 (N frames).
bool SceneACountToZero(uint32_t task);
// The newly-pressed buttons of the pads of players 0 to 3, ORed.
uint16_t SceneAPressedButtons();
// Sound `sound` of bank 0 at the sound-effect volume.
void SceneAPlaySound(int32_t sound);
// A task of the screen's group and class; 0 (logged) when none could be made.
uint32_t SceneATaskCreate(uint32_t update, uint32_t priority, const char* name);

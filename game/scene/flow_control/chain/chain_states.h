// The scene states of the chain (task update functions of the flow task; each
// receives the flow task's record). A branch of the chain is a ring of
// three-state steps: the wait state of a scene prepares the next scene once
// the running one posts its choice, the switch state starts it once the cover
// has completed, and the done state releases the finished scene once the new
// one has signalled (flow_steps.h). The boot and idle states are in
// game/scene/flow_control/flow_states.h.
#pragma once

#include <cstdint>

// Start-up: the first screen (scene 0), the start screen (scene 3) and its
// demo events and demo battles.
void FlowScreenJWait(uint32_t task);
void FlowScreenJSwitch(uint32_t task);
void FlowScreenJDone(uint32_t task);
void FlowDemoEventWait(uint32_t task);
void FlowDemoEventEnd(uint32_t task);
void FlowSceneScreenAWait(uint32_t task);
// A second entry of FlowSceneScreenAWait, which it only runs.
void FlowSceneScreenAWait2(uint32_t task);
void FlowSceneScreenASwitch(uint32_t task);
void FlowSceneScreenADone(uint32_t task);
void FlowDemoBattleWait(uint32_t task);
void FlowDemoBattleEnd(uint32_t task);

// The top menu (scene 5, screen file K) and the large menu module.
void FlowScreenKWait(uint32_t task);
void FlowScreenKSwitch(uint32_t task);
void FlowScreenKDone(uint32_t task);
void FlowBigMenuWait(uint32_t task);
void FlowBigMenuSwitch(uint32_t task);
void FlowBigMenuDone(uint32_t task);

// Game mode 1: screen H, event scenes, battles, screens P, A and G, the flow screen.
void FlowM1ScreenHWait(uint32_t task);
void FlowM1ScreenHSwitch(uint32_t task);
void FlowM1ScreenHDone(uint32_t task);
void FlowM1ModeEventWait(uint32_t task);
void FlowM1ModeEventSwitch(uint32_t task);
void FlowM1ModeEventDone(uint32_t task);
void FlowM1EventWait(uint32_t task);
void FlowM1EventSwitch(uint32_t task);
void FlowM1EventDone(uint32_t task);
void FlowM1BattleWait(uint32_t task);
void FlowM1BattleSwitch(uint32_t task);
void FlowM1BattleDone(uint32_t task);
void FlowM1ScreenPWait(uint32_t task);
void FlowM1ScreenPSwitch(uint32_t task);
void FlowM1ScreenPDone(uint32_t task);
void FlowM1ScreenAWait(uint32_t task);
void FlowM1ScreenASwitch(uint32_t task);
void FlowM1ScreenADone(uint32_t task);
void FlowM1FlowScreenWait(uint32_t task);
void FlowM1FlowScreenSwitch(uint32_t task);
void FlowM1FlowScreenDone(uint32_t task);
void FlowM1ScreenGWait(uint32_t task);
void FlowM1ScreenGSwitch(uint32_t task);
void FlowM1ScreenGDone(uint32_t task);

// Game modes 2 and 4: the front menu and battles.
void FlowM2MenuWait(uint32_t task);
void FlowM2MenuSwitch(uint32_t task);
void FlowM2MenuDone(uint32_t task);
void FlowM2BattleWait(uint32_t task);
void FlowM2BattleSwitch(uint32_t task);
void FlowM2BattleDone(uint32_t task);
void FlowM4MenuWait(uint32_t task);
void FlowM4MenuSwitch(uint32_t task);
void FlowM4MenuDone(uint32_t task);
void FlowM4BattleWait(uint32_t task);
void FlowM4BattleSwitch(uint32_t task);
void FlowM4BattleDone(uint32_t task);

// Game mode 3: the front menu, the voice screen, battles and screen P.
void FlowM3MenuWait(uint32_t task);
void FlowM3MenuSwitch(uint32_t task);
void FlowM3MenuDone(uint32_t task);
void FlowM3VoiceWait(uint32_t task);
void FlowM3VoiceSwitch(uint32_t task);
void FlowM3VoiceDone(uint32_t task);
void FlowM3BattleWait(uint32_t task);
void FlowM3BattleSwitch(uint32_t task);
void FlowM3BattleDone(uint32_t task);
void FlowM3ScreenPWait(uint32_t task);
void FlowM3ScreenPSwitch(uint32_t task);
void FlowM3ScreenPDone(uint32_t task);

// Game mode 5: the pages of screen file M, event scenes, battles and screen G.
void FlowM5ScreenM1Wait(uint32_t task);
void FlowM5ScreenM1Switch(uint32_t task);
void FlowM5ScreenM1Done(uint32_t task);
void FlowM5ScreenM2Wait(uint32_t task);
void FlowM5ScreenM2Switch(uint32_t task);
void FlowM5ScreenM2Done(uint32_t task);
void FlowM5EventWait(uint32_t task);
void FlowM5EventSwitch(uint32_t task);
void FlowM5EventDone(uint32_t task);
void FlowM5BattleWait(uint32_t task);
void FlowM5BattleSwitch(uint32_t task);
void FlowM5BattleDone(uint32_t task);
void FlowM5PageBWait(uint32_t task);
void FlowM5PageBSwitch(uint32_t task);
void FlowM5PageBDone(uint32_t task);
void FlowM5PageCWait(uint32_t task);
void FlowM5PageCSwitch(uint32_t task);
void FlowM5PageCDone(uint32_t task);
void FlowM5ScreenGWait(uint32_t task);
void FlowM5ScreenGSwitch(uint32_t task);
void FlowM5ScreenGDone(uint32_t task);

// Game mode 6: the hub screen, the text menu, the text prompt and battles.
void FlowM6HubWait(uint32_t task);
void FlowM6HubSwitch(uint32_t task);
void FlowM6HubDone(uint32_t task);
void FlowM6MenuWait(uint32_t task);
void FlowM6MenuSwitch(uint32_t task);
void FlowM6MenuDone(uint32_t task);
void FlowM6BattleWait(uint32_t task);
void FlowM6BattleSwitch(uint32_t task);
void FlowM6BattleDone(uint32_t task);
void FlowM6PromptWait(uint32_t task);
void FlowM6PromptSwitch(uint32_t task);
void FlowM6PromptDone(uint32_t task);

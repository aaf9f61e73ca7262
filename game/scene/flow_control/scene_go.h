// The go-to-scene functions: each carries out one scene change of the normal
// path (called by a scene state or the dispatcher) by preparing the game
// state (committing or restoring the progress data, emptying the scene
// queue, the flow flag), setting the render mode and starting the next
// scene's module. The random battle is SceneGoBattle (battle_pick.h).
#pragma once

void SceneGoScreenK();
void SceneGoScreenH();
void SceneGoScreenG();
void SceneGoScreenA();
void SceneGoFlowScreenA();
void SceneGoFlowScreenB();
void SceneGoEventScene();
void SceneGoEventNext();
void SceneGoBattleDirect();
void SceneGoFrontMenu();
void SceneGoScreenM1();
void SceneGoScreenM2();

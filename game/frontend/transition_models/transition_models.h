// The transition model set: three animated models with a view of their own
// that the custom screen transitions draw over the picture (on the way into
// and out of a battle, out of the front-end menu, into the bracket screen and
// out of the match announcement). Two of the three can wear the per-side
// texture packages of the coming match's two sides instead of their own.
// The set loads its nine files, builds the instances, lights and view once
// they are in (at once, or on a task that polls), takes the per-side
// packages over, and lets everything go on release.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/render/view/view_params.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kTransitionModels = 3;
inline constexpr int32_t kTransitionSides = 2;

// Per slot: the model, its motion and its texture package.
inline constexpr int32_t kTransitionSlotFiles[kTransitionModels][3] = {
    {2408, 2407, 2405}, {2410, 2409, 2406}, {2412, 2411, 2413}};
// The per-side packages of each selection, side 0 then side 1; rows 22 and 23 hold none.
inline constexpr int32_t kTransitionSidePackages[25][kTransitionSides] = {
    {1351, 1352}, {1343, 1344}, {1345, 1346}, {1369, 1370}, {1353, 1354}, {1365, 1366}, {1357, 1358},
    {1367, 1368}, {1371, 1372}, {1359, 1360}, {1355, 1356}, {1349, 1350}, {1361, 1362}, {1373, 1374},
    {1339, 1340}, {1341, 1342}, {1329, 1330}, {1331, 1332}, {1333, 1334}, {1335, 1336}, {1337, 1338},
    {1363, 1364}, {-1, -1},     {-1, -1},     {1347, 1348}};

struct TransitionModelSlot {
  rex::be<uint32_t> model_request;    // +0
  rex::be<uint32_t> motion_request;   // +4
  rex::be<uint32_t> package_request;  // +8
  rex::be<uint32_t> model_data;       // +12 pool blocks once taken over
  rex::be<uint32_t> motion_data;      // +16
  rex::be<uint32_t> package_data;     // +20
  rex::be<uint32_t> model_handle;     // +24 the model's switch selection
  rex::be<uint32_t> instance;         // +28
};
REX_CHECK_SIZE(TransitionModelSlot, 32);

struct SceneScreenCWork {
  rex::be<uint32_t> ready;                            // +0 1 once the instances and the view are built
  rex::be<uint32_t> loader_task;                      // +4 the task that waits for the files, 0 for none
  Matrix44 view_matrix;                               // +8
  rex::be<float> depth_offset;                        // +72 z of the models' translation
  TransitionModelSlot slots[kTransitionModels];       // +76
  rex::be<uint32_t> side_requests[kTransitionSides];  // +172
  rex::be<uint32_t> side_data[kTransitionSides];      // +180
};
REX_CHECK_OFFSET(SceneScreenCWork, view_matrix, 8);
REX_CHECK_OFFSET(SceneScreenCWork, depth_offset, 72);
REX_CHECK_OFFSET(SceneScreenCWork, slots, 76);
REX_CHECK_OFFSET(SceneScreenCWork, side_requests, 172);
REX_CHECK_SIZE(SceneScreenCWork, 188);
REX_DECLARE_GLOBAL(SceneScreenCWork, gSceneScreenCWork);
// The light set the drawers apply: the default description, written by the
// set-up (the game's own values are not known).
REX_DECLARE_GLOBAL(ViewParams, gTransitionLightSet);

// Requests the nine files, slot by slot (model, motion, package), and
// clears the slots' data, handle and instance words.
void SceneScreenCLoad();
// Forgets everything but the view matrix, closing and freeing nothing (the
// scene dispatcher has shut the loader and the pool down before).
void SceneScreenCReset();
// 0 while the last file requested (slot 2's package) is loading, else 1:
// a request refused, failed or never issued is not waited for, and the
// set-up then builds only the models whose files came in.
uint32_t SceneScreenCLoadCheck();
// Builds the set at once when its files are in, else on a waiting task.
void SceneScreenCStart();
// The waiting task's state (also run directly, with no task): builds the
// instances, turns light slot 0 on and the others off, sets the scene lights'
// sum to (1, 1, 1, 0), writes the light set and builds the view.
void SceneScreenCSetupState(uint32_t task);
// Lets go of the whole set: the waiting task, the per-side packages, every
// request still open and every block taken over.
void SceneScreenRelease();
// Requests the per-side packages of the sides' selections (game-state words
// +36 and +40); a selection whose row holds no file requests nothing.
void SceneScreenCSideLoad();
// 1 once no per-side request is still loading.
uint32_t SceneScreenCSideLoadCheck();
// Takes the per-side packages over at once when they are in, else on a waiting task.
void SceneScreenCSideFinish();
void SceneScreenCSideFinishState(uint32_t task);
// Closes the per-side requests and frees the per-side packages.
void SceneScreenCSideRelease();

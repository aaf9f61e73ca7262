// Loading a stage: its data files are requested into the pending stage block,
// polled, taken over from the loader, relocated, built into the variant table
// and model slots, and switched in as the installed stage; or prepared in the
// background while a battle runs and switched in later. Also the release of a
// stage's data, the per-stage release hooks and two per-stage queries.
#pragma once

#include <cstdint>

// The battle's stage load: the three battle files of the stage row into the
// battle's file words, then the stage's data files. Stage numbers outside the
// table are refused, logged.
void EffectStageFilesLoad(int32_t stage);
// The scene and event steps' stage request.
void EffectStageRequest(int32_t stage);
// 1 once the pending stage is taken over or its last request is done or failed.
int32_t EffectStageLoadCheck();
// Takes the pending stage over, relocates and builds it, switches it in and
// makes the stage's primitive objects. A stage whose data is refused stays
// uninstalled (logged) and its files are let go.
void EffectStageInstall();
// Requests a stage in the background with a poll task that prepares it once loaded.
void EffectStageLoadAsync(int32_t stage);
void StageLoadPollTask(uint32_t task);
// Takes the pending stage over, relocates and builds it; the installed stage is untouched.
void StageDataPrepare();
// Makes a prepared pending stage the installed one.
void StageDataSwitch();
// Lets go of the pending stage.
void EffectStageRelease();
// Releases a stage block's model slots, tables, requests and files.
void StageDataBlockRelease(uint32_t block);
// Calls the installed stage's release hook from the image's table, when it has one.
void EffectStageReleaseHook();
// The building blocks.
void StageFilesRequest(uint32_t block, int32_t stage, int32_t mode);
void StageFilesTakeOver(uint32_t block);
// Destroys the stage's primitive objects (the system work block's primitive group).
void StagePrimitivesDestroy();

// Queries for fighter code: the stage point nearest to a position (stage 6:
// the position on the ground), and the special records of stages 7 and 8.
void EffectStageVectorGet(uint32_t out, uint32_t position);
void EffectStageParamGet(uint32_t out);

// The resource-set screen's model load chain: the model task requests the
// files of the current variant's models one at a time, in the column order of
// the variant's file table (model file, binding motion, motion, package, for
// model 1, 2 and 3), takes each over into its model slot as it arrives and
// asks for the next in the same frame; once the last is in, the variant's
// models start. A reload at a change of variant closes the request in flight,
// frees what was taken and starts over with a new task.
#pragma once

#include <cstdint>

// Starts the chain of the current variant over (nothing while the rules
// switch of the game state is on).
void FrontSetModelReload();

// The chain's request steps and wait states, one pair per column; each takes the model task.
void FrontSetRequestModel1(uint32_t task);
void FrontSetStateModel1(uint32_t task);
void FrontSetRequestBindMotion1(uint32_t task);
void FrontSetStateBindMotion1(uint32_t task);
void FrontSetRequestMotion1(uint32_t task);
void FrontSetStateMotion1(uint32_t task);
void FrontSetRequestPackage1(uint32_t task);
void FrontSetStatePackage1(uint32_t task);
void FrontSetRequestModel2(uint32_t task);
void FrontSetStateModel2(uint32_t task);
void FrontSetRequestBindMotion2(uint32_t task);
void FrontSetStateBindMotion2(uint32_t task);
void FrontSetRequestMotion2(uint32_t task);
void FrontSetStateMotion2(uint32_t task);
void FrontSetRequestPackage2(uint32_t task);
void FrontSetStatePackage2(uint32_t task);
void FrontSetRequestModel3(uint32_t task);
void FrontSetStateModel3(uint32_t task);
void FrontSetRequestMotion3(uint32_t task);
void FrontSetStateMotion3(uint32_t task);
void FrontSetRequestPackage3(uint32_t task);
void FrontSetStatePackage3(uint32_t task);
// After the last file: installs FrontSetStateVariantStart.
void FrontSetStateChainEnd(uint32_t task);
// Waits for modelsRequested, then starts the variant's models.
void FrontSetStateVariantStart(uint32_t task);

// The achievement service: awards an achievement on a worker thread of its
// own, so that the frame loop never waits for the user services, and after an
// award that leaves only one achievement unearned awards achievement 1 as
// well and calls the completion callback. Award jobs run one at a time. It
// also starts the network layer, reports the console language, records the
// active user once per frame and reaps finished workers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/platform/system/guest_vector.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct AchievementService {
  rex::be<uint32_t> table;
  GuestVector threads;  // addresses of AchievementThreadRecords, over the global heap
};
inline constexpr uint32_t kAchievementServiceSize = 20;
REX_CHECK_SIZE(AchievementService, kAchievementServiceSize);

struct AchievementThreadRecord {
  rex::be<uint32_t> handle;    // kAchievementNoThread until the thread exists
  rex::be<uint32_t> function;  // the job; the thread clears it as its last action
  rex::be<uint32_t> argument;
};
REX_CHECK_SIZE(AchievementThreadRecord, 12);

inline constexpr uint32_t kAchievementNoThread = 0xFFFFFFFF;
inline constexpr uint32_t kAchievementDetailsBytes = 500;  // details buffer room per achievement
inline constexpr uint32_t kAchievementCompletion = 1;      // awarded when all others are earned
inline constexpr uint32_t kAchievementWorkerProcessor = 5;

REX_DECLARE_GLOBAL(rex::be<int32_t>, gAchievementCount);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gAchievementDetails);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gAchievementCallback);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gActiveUserWord);

// Operations by slot (2 and 7 answer 0 and do nothing). The scene flow calls
// the service its service component and names the operations it uses by what
// it asks of them (in brackets).
inline constexpr uint32_t kAchievementStart = 1;
inline constexpr uint32_t kAchievementSetCount = 3;  // [ServiceNotify]
inline constexpr uint32_t kAchievementUpdate = 4;
inline constexpr uint32_t kAchievementShutdown = 5;
inline constexpr uint32_t kAchievementAward = 6;      // [ServiceRunOperation]
inline constexpr uint32_t kAchievementGetMode = 7;    // [ServiceGetMode]
inline constexpr uint32_t kAchievementGetStatus = 8;  // [ServiceGetStatus]
inline constexpr uint32_t kAchievementGetLanguage = 9;
inline constexpr uint32_t kAchievementSetCallback = 10;  // [ServiceStartup]

// The status that reports the service ready for the game.
inline constexpr uint32_t kAchievementReady = 4;

uint32_t AchievementServiceConstruct(uint32_t service);
// 1 when the network layer started (the active user is then -1), else 0.
uint32_t AchievementServiceStart(uint32_t service);
// The title's achievement count and a details buffer for it; returns 1.
uint32_t AchievementServiceSetCount(uint32_t service, int32_t count);
// Records the active user and reaps finished workers; returns 1.
uint32_t AchievementServiceUpdate(uint32_t service, uint32_t flag);
// Waits for the workers, reaps them and frees the details buffer; returns 1.
uint32_t AchievementServiceShutdown(uint32_t service);
// 1 when a worker was started for the award, 0 when there is no active user
// (or no worker could be started).
uint32_t AchievementServiceAward(uint32_t service, uint32_t id);
uint32_t AchievementServiceGetLanguage(uint32_t service);
uint32_t AchievementServiceSetCallback(uint32_t service, uint32_t function);
uint32_t AchievementServiceNoOperation(uint32_t service);
// kAchievementReady: awards run on workers of their own, so nothing has to be
// waited for before the game starts.
uint32_t AchievementServiceGetStatus(uint32_t service);
void AchievementServiceDestroy(uint32_t service);
uint32_t AchievementServiceDelete(uint32_t service, uint32_t flags);

// The worker's job and its parts.
void AchievementAwardJob(uint32_t id);
// Writes one achievement and waits for the write; 1 when it was stored.
uint32_t AchievementWriteSync(int32_t user, uint32_t id);
// The user's unearned achievements, 0 when they cannot be enumerated.
uint32_t AchievementCountUnearned(int32_t user);

// The result codes of the sound library: 0 for success, 0x800000xx for a
// failure. Small internal routines of the voice and wave layers answer -1, -2
// or -3 instead, and the library's entry points turn those into these codes.
#pragma once

#include <cstdint>

// An audio engine call failed when its result is negative.
inline bool AudioCallFailed(uint32_t result) { return static_cast<int32_t>(result) < 0; }

inline constexpr uint32_t kSoundLibOk = 0;
inline constexpr uint32_t kSoundLibFailed = 0x80000000;       // no memory, engine set-up, internal record missing
inline constexpr uint32_t kSoundLibBadCategory = 0x80000001;  // category or bus index outside 0..67, or inactive
inline constexpr uint32_t kSoundLibBadSource = 0x8000000A;    // source table index outside its count
inline constexpr uint32_t kSoundLibBadSound = 0x8000000F;     // sound index outside the bank
inline constexpr uint32_t kSoundLibOutranked = 0x80000010;    // every candidate instance outranks the new sound
inline constexpr uint32_t kSoundLibGroupClosed = 0x80000011;  // the group's instance limit is not positive
inline constexpr uint32_t kSoundLibNoInstance = 0x80000012;   // instance id 0, or no instance carries the id
inline constexpr uint32_t kSoundLibNotDrawn = 0x80000013;     // the play probability said no
inline constexpr uint32_t kSoundLibBadGroup = 0x80000014;     // group outside the group count, or a bad count
inline constexpr uint32_t kSoundLibNullId = 0x80000015;       // null pointer for the instance id
inline constexpr uint32_t kSoundLibBadInstance = 0x80000016;  // instance or voice index outside 0..191
inline constexpr uint32_t kSoundLibUnsupportedWave = 0x80000017;
inline constexpr uint32_t kSoundLibNegativeVolume = 0x80000018;
inline constexpr uint32_t kSoundLibBadChannels = 0x8000001A;  // a 3D source of another channel count than 1, 2, 4, 6, 8
inline constexpr uint32_t kSoundLibNoFreeSlot = 0x8000001B;
inline constexpr uint32_t kSoundLibBankVersion = 0x8000001D;  // bank version is not 2.1
inline constexpr uint32_t kSoundLibBadSlot = 0x8000001E;      // slot outside 0..63
inline constexpr uint32_t kSoundLibSlotEmpty = 0x80000020;
inline constexpr uint32_t kSoundLibSlotInUse = 0x80000021;
inline constexpr uint32_t kSoundLibNullStatus = 0x80000022;
inline constexpr uint32_t kSoundLibNullParam = 0x80000023;
inline constexpr uint32_t kSoundLibNullBank = 0x80000024;  // null bank, or null result pointer
inline constexpr uint32_t kSoundLibWaveTableFull = 0x80000026;
inline constexpr uint32_t kSoundLibBudgetExceeded = 0x80000027;
inline constexpr uint32_t kSoundLibAlreadyStarted = 0x80000028;
inline constexpr uint32_t kSoundLibNotStarted = 0x80000029;
inline constexpr uint32_t kSoundLibNegativeMasterVolume = 0x8000002A;
inline constexpr uint32_t kSoundLibBadOutputMode = 0x8000002B;  // also a speaker preset outside 0..9
inline constexpr uint32_t kSoundLib3DNotSetUp = 0x8000002E;     // no 3D positioning state
inline constexpr uint32_t kSoundLib3DBadCurve = 0x80000034;     // distance curve outside 0..31
inline constexpr uint32_t kSoundLib3DNoFront = 0x8000003B;      // the listener's front is the zero vector
inline constexpr uint32_t kSoundLibSettingsVersion = 0x80000040;
inline constexpr uint32_t kSoundLibNullSettings = 0x80000041;
inline constexpr uint32_t kSoundLibBankRefused =
    0x80000042;  // format marker not 0, or a bank that does not hold together
inline constexpr uint32_t kSoundLibGroupFull = 0x80000043;  // a full group of a refusing mode
inline constexpr uint32_t kSoundLibChainTooShort =
    0x8000004B;  // a chained entry starts before the delay its chain requires
inline constexpr uint32_t kSoundLibSettingsRefused =
    0x80000049;  // format marker not 0, or settings that do not hold together

// Codes of the default file interface.
inline constexpr uint32_t kSoundFileOpenFailed = 0x80000001;
inline constexpr uint32_t kSoundFileNoRecord = 0x80000004;  // all 16 file records in use
inline constexpr uint32_t kSoundFileBadId = 0x80000005;     // identifier outside 765..780, or not open
inline constexpr uint32_t kSoundFileIoFailed = 0x80000007;

// The small results of the voice and wave layers.
inline constexpr int32_t kSoundStepOk = 0;
inline constexpr int32_t kSoundStepFailed = -1;
inline constexpr int32_t kSoundStepNotSetUp = -2;
inline constexpr int32_t kSoundStepUnsupported = -3;

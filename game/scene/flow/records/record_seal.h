// The save record's identity renewal and its seal: before a record is written
// its second identity is renewed and it is sealed (a seed, a checksum of the
// plain body, a scramble of everything from +32 with a byte stream drawn from
// the random generator, and a checksum of the scrambled bytes); after it is
// read it is checked and unscrambled in place. The seal only tells a damaged
// file from an intact one: it is no protection against a player's edits.
#pragma once

#include <cstdint>

// The record layout descriptor the system dialog keeps: seven words, whose low
// bytes +4 to +24 become the identity bytes and whose low five bits at +12,
// +16, +20 and +24 are step counts of the identity draws.
inline constexpr uint32_t kSaveLayoutWords = 7;

enum SaveCheckResult : int32_t {
  kSaveCheckValid = 0,
  kSaveCheckSignature = 1,
  kSaveCheckSealedSum = 2,
  kSaveCheckPlainSum = 3,
};

// Renews the record's random word and second identity and counts the save.
void FlowRandomRecordB(uint32_t record, uint32_t layout);
// Seals the record in place.
void FlowRandomRecordC(uint32_t record);
// Checks and unseals the record in place; the first failing stage is reported
// (SaveCheckResult). The generator is where it was on every return.
int32_t FlowRandomRecordD(uint32_t record);

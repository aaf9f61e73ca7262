// The scripts' byte-order rule and their guard on guest memory. A 32-bit load
// is little-endian inside the thread's own data range [v8, end) and big-endian
// elsewhere; every store is big-endian, one byte at a time. An address whose
// bytes are not all in committed guest memory is never touched: the access
// reads 0 or writes nothing and is recorded as the thread's fault, which the
// interpreter reports and which ends the thread.
#pragma once

#include <cstdint>
#include <optional>

// The first faulty access since the last ScriptTakeFault.
struct ScriptFault {
  uint32_t address;
  const char* what;
};

// True when the size bytes at address lie in committed guest memory; else records the fault.
bool ScriptCheckAccess(uint32_t address, uint32_t size, const char* what);
// Records a fault that is not an access (a full stack, a missing handler).
void ScriptRecordFault(uint32_t address, const char* what);
// True when a fault is recorded and not yet taken.
bool ScriptFaultPending();
// The recorded fault, cleared.
std::optional<ScriptFault> ScriptTakeFault();

// The word at address by the range rule of the thread.
uint32_t ScriptLoadWord(uint32_t address, uint32_t thread);
int32_t ScriptLoadWordSigned(uint32_t address, uint32_t thread);
float ScriptLoadFloat(uint32_t address, uint32_t thread);
// Writes value big-endian, most significant byte first, at any alignment.
void ScriptStoreWord(uint32_t address, uint32_t value);
void ScriptStoreFloat(uint32_t address, float value);
// A byte of the script's code at address (0 when it is not in guest memory).
uint8_t ScriptLoadByte(uint32_t address);

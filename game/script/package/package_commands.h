// Event resource packages: a script loads one package file with one command
// (by a path in its data or by a file id), and the package is then
// distributed over the slot tables at most five entries per frame, before the
// thread's next opcode. Every entry's record holds one reference on the
// package's one loaded-data handle, so the data stays while any slot holds it.
#pragma once

#include <cstdint>

// Word 0 the offset of the package's path in the script's data. Result 3 with
// EventWaitPackage as pre hook B; 1 when the load cannot be queued.
uint32_t EventCmdLoadPackageNamed(uint32_t work, uint32_t thread);
// Word 0 the package's file id; otherwise as EventCmdLoadPackageNamed.
uint32_t EventCmdLoadPackage(uint32_t work, uint32_t thread);
// Pre hook B: 3 while the package is not loaded; then keeps the package
// (one reference per entry), closes the requests and gives EventPackageStep's result.
uint32_t EventWaitPackage(uint32_t work, uint32_t thread);
// Pre hook B: sets up at most five entries; 3 while entries remain, 1 (hook
// cleared, the package data registered with work list C while the package is
// kept and all its entries lie inside it) once all are done.
uint32_t EventPackageStep(uint32_t work, uint32_t thread);

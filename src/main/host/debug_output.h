// The debugger output channel: trace text meant for a developer who watches the
// process in a debugger. Here it goes to standard error while a debugger (a
// tracer) is attached, and nowhere otherwise. Safe to call in a signal handler.
#pragma once

namespace qvr1::host {

// Decides once whether a debugger is attached; later calls reuse the answer.
void InitDebugOutput();
void DebugOutput(const char* text);

}  // namespace qvr1::host

// The loading chain of the interpreter task: a request command queues the
// file and parks the thread on the wait function of its kind (pre hook B),
// which polls the request each frame and, once the file is in, hands it to the
// kind's set-up function, closes the request (the loaded data stays with the
// slot table record) and lets the script go on in the same frame.
#pragma once

#include <cstdint>

#include "game/script/loading/resource_kinds.h"

// A request command of the kind: v0 = the slot word (word 1 by name, word 2
// by id; one further up for the motion kinds), then the load queued from the
// name or id word (word 0; word 1 for the motion kinds) with the held requests
// closed first. Result 3 with the wait function as pre hook B; result 1 (the
// script goes on, nothing parked) when the path is refused or the loader has
// no free request.
uint32_t EventLoadRequest(uint32_t work, uint32_t thread, EventLoadKind kind, bool by_name);

// The wait function of the kind: 3 while the request at work +28 is not loaded;
// else the set-up, the request (and the one at work +24) closed, both words 0, hook B 0 and 1.
uint32_t EventLoadWait(uint32_t work, uint32_t thread, EventLoadKind kind);

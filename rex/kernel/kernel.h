// The kernel objects of the guest runtime: handles, events, semaphores,
// threads, waits, critical sections and clocks.
#pragma once

#include "rex/kernel/clock.h"
#include "rex/kernel/critical_section.h"
#include "rex/kernel/kernel_object.h"
#include "rex/kernel/sync_objects.h"
#include "rex/kernel/thread.h"
#include "rex/kernel/wait.h"

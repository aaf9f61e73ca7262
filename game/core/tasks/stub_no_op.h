// An empty routine that code of every layer stores or calls as a no-op hook:
// a task's update or exit that does nothing, an empty destructor.
#pragma once

void StubNoOp();

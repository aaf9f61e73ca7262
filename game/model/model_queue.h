// The flush of the deferred model part queue, which screens and the draw-list
// task call after drawing. Nothing queues parts yet (the deferred part drawing
// comes with the models): an empty queue is left at once, and parts found
// queued are dropped (logged) and the queue emptied.
#pragma once

void ModelQueueFlush();

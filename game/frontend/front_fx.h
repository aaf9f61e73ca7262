// The front-end effect module. Its end keeps its place in the shutdown and
// does nothing.
#pragma once

// The module's end (of its load requests, objects and task); it ends nothing.
void FrontFxTerm();

// The front-end effect module.
#pragma once

// Ends the module: its load requests, objects and task.
void FrontFxTerm();

// The controller ports (vibration requests) and the pads as the start-up and
// the frame loop call them.
#pragma once

void PortInit();
// Mixes and sends the vibration requests; called once per frame.
void PortUpdate();
void PadInit();
// Reads the pads; called once per frame.
void PadUpdate();

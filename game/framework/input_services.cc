#include "game/framework/input_services.h"

#include "rex/cpu/registration.h"

// For now keeps no port: the vibration requests come with their issue.
void PortInit() {}
// For now sends nothing, like PortInit.
void PortUpdate() {}
// For now keeps no pad: the pads come with their issue.
void PadInit() {}
// For now reads nothing, like PadInit.
void PadUpdate() {}

REX_FUNC(PortInit);
REX_FUNC(PortUpdate);
REX_FUNC(PadInit);
REX_FUNC(PadUpdate);

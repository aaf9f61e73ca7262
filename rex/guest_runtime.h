// Start-up of the guest side of the process.
#pragma once

namespace rex {

// Commits the image range and lays out the registered guest globals. Runs once
// in main (and in every test program) after static initialisation; later calls
// only lay out globals registered since.
void InitializeGuestRuntime();

}  // namespace rex

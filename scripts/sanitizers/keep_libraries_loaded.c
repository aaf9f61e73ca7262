// Preloaded into every test process of the sanitizer run: dlclose() leaves the
// library mapped. The OpenGL driver that SDL and GLVND load is unloaded when the
// window closes, while memory it still points at stays allocated; with the driver
// gone, LeakSanitizer neither scans the driver's data nor names it in a report.
// Kept mapped, the driver's data is scanned like any other library's.
int dlclose(void* handle) {
  (void)handle;
  return 0;
}

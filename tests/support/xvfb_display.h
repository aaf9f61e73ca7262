// A private X display for tests that open windows: when the process has no
// DISPLAY, an Xvfb server is started on a free display number (Xvfb reports
// the number once it accepts clients) and stopped at the end.
#pragma once

#include <sys/types.h>

#include <string>

namespace qvr1::testing {

class XvfbDisplay {
 public:
  // Uses the DISPLAY already set, or starts Xvfb; error() tells when neither works.
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  pid_t server_ = -1;
  std::string error_;
};

}  // namespace qvr1::testing

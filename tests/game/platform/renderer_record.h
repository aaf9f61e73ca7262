// A renderer record without a device for suites that set the view but draw
// nothing: zeroed, answering with the renderer's own table (so the view and
// projection operations keep their matrices in it), and the system's renderer
// while it lives.
#pragma once

#include <cstdint>
#include <cstring>

#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace qvr1::testing {

class RendererRecord {
 public:
  RendererRecord() : address_(sdk::crt::malloc(sizeof(Renderer))) {
    std::memset(rex::GuestPtr<uint8_t>(address_), 0, sizeof(Renderer));
    record().table = RendererTable();
    gSystem->renderer.object = address_;
  }
  ~RendererRecord() {
    if (gSystem->renderer.object == address_) gSystem->renderer.object = 0u;
    sdk::crt::free(address_);
  }
  RendererRecord(const RendererRecord&) = delete;
  RendererRecord& operator=(const RendererRecord&) = delete;

  Renderer& record() const { return *rex::GuestPtr<Renderer>(address_); }

 private:
  uint32_t address_;
};

}  // namespace qvr1::testing

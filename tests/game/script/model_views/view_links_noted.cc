/*
 * Routes guest calls made through two view pass link words to NoteLink, which appends name and
 * arguments to the recorder that the living ViewLinksNoted has set.
 */
#include "tests/game/script/model_views/view_links_noted.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

qvr1::testing::StepRecorder* gNotedLinks = nullptr;

void NoteLink(const char* name, std::vector<StepValue> arguments) {
  // The registered functions outlive the recorder, so a call after the destructor is dropped.
  if (gNotedLinks != nullptr) gNotedLinks->heard.push_back({name, std::move(arguments)});
}

}  // namespace

void VlnTestLightSetApply(uint32_t light, float a, float b) { NoteLink("LightSetApply", {light, a, b}); }
void VlnTestHierDrawD(uint32_t object) { NoteLink("HierDrawD", {object}); }
REX_FUNC(VlnTestLightSetApply);
REX_FUNC(VlnTestHierDrawD);

namespace qvr1::testing {

ViewLinksNoted::ViewLinksNoted(StepRecorder& recorder) {
  gNotedLinks = &recorder;
  gViewPassLinks->slots[kLinkLightSetApply] = rex::GuestAddressOfFunction<&VlnTestLightSetApply>();
  gViewPassLinks->slots[kLinkHierDrawD] = rex::GuestAddressOfFunction<&VlnTestHierDrawD>();
}

// Resets the whole table, so words filled by others meanwhile are cleared too.
ViewLinksNoted::~ViewLinksNoted() {
  *gViewPassLinks = ViewPassLinkTable{};
  gNotedLinks = nullptr;
}

}  // namespace qvr1::testing

/*
 * Keeps one timer selection, its frequency and a user count in globals shared by all users.
 * MediaTimerAcquire applies the setting's override, counts the user and selects the timer;
 * MediaTimerRead gives the counter while a user remains, and MediaTimerRelease drops one user.
 */
#include "media/movie/movie_timer.h"

#include <charconv>
#include <optional>

#include "media/base/media_error.h"
#include "rex/cpu/registration.h"
#include "rex/kernel/clock.h"

REX_DEFINE_FLAG(std::string, movie_timer, "", "Media",
                "Timer the movie player uses, overriding the one it asks for: empty for none, -1 for no timer");

REX_GLOBAL(rex::be<int32_t>, gMediaTimerUsers);
REX_GLOBAL(rex::be<int32_t>, gMediaTimerId);
REX_GLOBAL(rex::be<uint64_t>, gMediaTimerFrequency);

namespace {

// The setting's timer id; nothing when it is empty or unreadable (an unreadable text is reported).
std::optional<int32_t> MovieTimerOverride() {
  const std::string& text = FLAGS_movie_timer_storage_();
  if (text.empty()) return std::nullopt;
  int32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text has to be a number in range: "12x" stops before the end and is refused, as are
  // a leading space or plus sign, which from_chars does not accept.
  if (error != std::errc{} || end != text.data() + text.size()) {
    media::NotifyErrorf("media timer: the setting movie_timer \"{}\" is no timer id; ignored", text);
    return std::nullopt;
  }
  return id;
}

}  // namespace

void MediaTimerAcquire(int32_t id) {
  if (const auto override_id = MovieTimerOverride()) id = *override_id;
  const int32_t users = *gMediaTimerUsers + 1;
  *gMediaTimerUsers = users;
  // A later user of the same timer leaves the frequency alone, including one set through
  // MediaTimerSetFrequency. The first user selects again even if the stored id already matches,
  // and a later user with another id switches the timer for everyone.
  if (users > 1 && id == *gMediaTimerId) return;
  *gMediaTimerId = id;
  // The runtime's counter runs at exactly the frequency it reports, so the
  // reported value is taken as it stands.
  MediaTimerSetFrequency(id == kMediaTimerNone ? 1 : rex::kernel::kPerformanceFrequency);
}

void MediaTimerRelease() {
  const int32_t users = *gMediaTimerUsers - 1;
  *gMediaTimerUsers = users < 0 ? 0 : users;
}

uint64_t MediaTimerRead() {
  if (*gMediaTimerUsers <= 0 || *gMediaTimerId == kMediaTimerNone) return 0;
  return rex::kernel::PerformanceCounter();
}

uint64_t MediaTimerFrequency() { return *gMediaTimerFrequency; }

uint64_t MediaTimerSetFrequency(uint64_t frequency) {
  *gMediaTimerFrequency = frequency;
  return frequency;
}

uint32_t MediaTimerFrequencyInvalid() {
  const uint64_t frequency = *gMediaTimerFrequency;
  // 1 is what MediaTimerAcquire stores for no timer.
  return frequency == 0 || frequency == 1 ? 1 : 0;
}

REX_FUNC(MediaTimerAcquire);
REX_FUNC(MediaTimerRelease);
REX_FUNC(MediaTimerRead);
REX_FUNC(MediaTimerFrequency);
REX_FUNC(MediaTimerSetFrequency);
REX_FUNC(MediaTimerFrequencyInvalid);

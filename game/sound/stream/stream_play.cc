// Starting streams on channels, and the channels' status, stop and pause.
#include <algorithm>
#include <optional>
#include <string>

#include "game/services/loader/loader_archives.h"
#include "game/services/loader/loader_paths.h"
#include "game/sound/stream/stream_state.h"
#include "media/player/player_handle.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kStreamArchive = 1;
// Only the low 16 bits of an entry id select the entry: 0x00020005 plays entry 5.
constexpr uint32_t kArchiveEntryMask = 0xFFFF;
// The prefix every stream file name starts with; the game data root takes its place.
constexpr std::string_view kStreamFolderPrefix = kGamePathPrefix;

// A stream that played to its end leaves its channel free. Any other status, a failure included,
// counts as busy until the channel is stopped or played again.
bool IsFree(int32_t status) { return status == kMediaPlayerIdle || status == kMediaPlayerPlayEnd; }

// The channel a play uses, or -1: a free one (or by the policy) for -1, else the given one unless it is
// busy and the policy gives up.
int32_t ChooseChannel(int32_t channel, int32_t policy, std::string_view operation) {
  if (channel == kStreamEveryChannel) {
    const int32_t free = StreamFindFreeChannel();
    if (free != kStreamNoChannel) return free;
    if (policy == kStreamGiveUp) return kStreamNoChannel;
    // The front of the use order is the pool channel marked longest ago (see StreamMarkUsed). With
    // no channels there is no front to read.
    if (policy == kStreamReuseOldest) return *gStreamChannelCount == 0 ? kStreamNoChannel : stream::UseOrder()[0];
    // Any other policy value is itself the number of the channel to take over when none is free.
    return stream::ChannelExists(policy, operation) ? policy : kStreamNoChannel;
  }
  if (!stream::ChannelExists(channel, operation)) return kStreamNoChannel;
  // For a given channel only kStreamGiveUp respects a running stream; with every other policy the
  // new play replaces it.
  if (!IsFree(StreamRefreshStatus(channel)) && policy == kStreamGiveUp) return kStreamNoChannel;
  return channel;
}

// The device path of a stream file name, or nullopt (logged) when it lacks the prefix or is too long for the player.
std::optional<std::string> StreamFilePath(uint32_t name) {
  const std::string text = rex::ReadGuestString(name);
  std::optional<std::string> path = NormalizeGamePath(text, kStreamFolderPrefix, LoaderDataRoot());
  if (!path) {
    rex::log::Get("sound").error("StreamPlayFileByName: \"{}\" does not start with \"{}\"", text, kStreamFolderPrefix);
  } else if (path->size() >= kMediaNameBufferBytes) {
    // The limit is one character below the buffer size, which leaves room for the terminating
    // zero.
    rex::log::Get("sound").error("StreamPlayFileByName: the path \"{}\" is longer than {} characters", *path,
                                 kMediaNameBufferBytes - 1);
    path.reset();
  }
  return path;
}

}  // namespace

// Returns the channel used, kStreamNoChannel when none could be had, or kStreamArchiveClosed when
// the archive's state is negative. The channel is chosen first, so a missing channel is reported
// even while the archive is closed.
int32_t StreamPlay(int32_t channel, uint32_t entry_id, int32_t policy) {
  const int32_t c = ChooseChannel(channel, policy, "StreamPlay");
  if (c == kStreamNoChannel) return kStreamNoChannel;
  if (LoaderArchiveState(kStreamArchive, 0) < 0) return kStreamArchiveClosed;
  const auto entry = static_cast<int32_t>(entry_id & kArchiveEntryMask);
  MediaPlayerStartArchiveEntry(stream::ChannelAt(c).player, kStreamArchive, entry);
  // Keeps the entry number with the channel so that StreamFailed can name it later.
  stream::NotePlay(c, entry);
  StreamMarkUsed(c);
  return c;
}

int32_t StreamPlayFileByName(int32_t channel, uint32_t name, int32_t policy) {
  // The name is checked before a channel is chosen, so a bad name leaves every channel as it was.
  const std::optional<std::string> path = StreamFilePath(name);
  if (!path) return kStreamNoChannel;
  const int32_t c = ChooseChannel(channel, policy, "StreamPlayFileByName");
  if (c == kStreamNoChannel) return kStreamNoChannel;
  // The player takes a guest address, so the host string is written into a buffer on the guest
  // stack, which is given back when this function returns.
  rex::GuestStackAllocation buffer(kMediaNameBufferBytes);
  rex::WriteGuestString(buffer.address(), *path, kMediaNameBufferBytes);
  MediaPlayerStartFile(stream::ChannelAt(c).player, buffer.address());
  stream::NotePlay(c, stream::kNoEntry);
  StreamMarkUsed(c);
  return c;
}

int32_t StreamPlayMemory(int32_t channel, uint32_t data, int32_t policy) {
  const int32_t c = ChooseChannel(channel, policy, "StreamPlayMemory");
  if (c == kStreamNoChannel) return kStreamNoChannel;
  MediaPlayerStartMemory(stream::ChannelAt(c).player, data);
  // Data in memory has no archive entry; kNoEntry makes StreamFailed log the channel alone.
  stream::NotePlay(c, stream::kNoEntry);
  StreamMarkUsed(c);
  return c;
}

void StreamStop(int32_t channel) {
  const auto stop = [](int32_t c) {
    // The status is refreshed first, so the player is told to stop only when the stream is neither
    // idle nor at its end.
    if (!IsFree(StreamRefreshStatus(c))) MediaPlayerStop(stream::ChannelAt(c).player);
    // Recorded without asking the player again; the next StreamRefreshStatus replaces it with what
    // the player reports.
    stream::ChannelAt(c).status = kMediaPlayerIdle;
  };
  if (channel == kStreamEveryChannel) {
    for (int32_t c = 0; c < stream::ChannelCount(); ++c) stop(c);
  } else if (stream::ChannelExists(channel, "StreamStop")) {
    stop(channel);
  }
}

// Asks the player and stores the answer in the channel record, so the stored status is only as
// recent as the last call.
int32_t StreamRefreshStatus(int32_t channel) {
  if (!stream::ChannelExists(channel, "StreamRefreshStatus")) return kMediaPlayerNoHandle;
  StreamChannel& record = stream::ChannelAt(channel);
  record.status = static_cast<int32_t>(MediaPlayerGetStatus(record.player));
  return record.status;
}

// Meant for repeated polling: it returns 1 as long as the player reports the error, but
// failure_logged limits the warning to the first time. There is no form for all channels, since
// the number goes straight to StreamRefreshStatus.
int32_t StreamFailed(int32_t channel) {
  if (StreamRefreshStatus(channel) != kMediaPlayerError) return 0;
  StreamChannelPlay& play = stream::PlayAt(channel);
  if (play.failure_logged != 0) return 1;
  play.failure_logged = 1;
  rex::log::Logger& log = rex::log::Get("sound");
  if (play.entry == stream::kNoEntry) {
    log.warn("StreamFailed: the stream on channel {} failed; what waits on it goes on without it", channel);
  } else {
    log.warn("StreamFailed: entry {} of the stream archive, on channel {}, failed; what waits on it goes on without it",
             play.entry.Get(), channel);
  }
  return 1;
}

namespace {

// 1 when the test holds for the channel, or for -1 for every channel.
template <typename Test>
int32_t ForChannelOrAll(int32_t channel, Test test) {
  // A channel that does not exist is tested with kMediaPlayerNoHandle.
  if (channel != kStreamEveryChannel) return test(StreamRefreshStatus(channel)) ? 1 : 0;
  for (int32_t c = 0; c < stream::ChannelCount(); ++c) {
    // The first channel that fails the test ends the loop, so the stored status of later channels
    // is not refreshed. With no channels at all the result is 1.
    if (!test(StreamRefreshStatus(c))) return 0;
  }
  return 1;
}

}  // namespace

// A failed stream is neither stopped nor playing here, so code that waits for a stream to end has
// to ask StreamFailed as well.
int32_t StreamIsStopped(int32_t channel) { return ForChannelOrAll(channel, IsFree); }

int32_t StreamIsPlaying(int32_t channel) {
  return ForChannelOrAll(channel, [](int32_t status) { return status == kMediaPlayerPlaying; });
}

void StreamPause(int32_t channel, int32_t flag) {
  if (stream::ChannelExists(channel, "StreamPause")) MediaPlayerPause(stream::ChannelAt(channel).player, flag);
}

// Picks the lowest-numbered free channel whose pool flag is 1. Channels outside the pool are
// skipped before their status is asked for, so they are played only when named.
int32_t StreamFindFreeChannel() {
  for (int32_t c = 0; c < stream::ChannelCount(); ++c) {
    if (stream::PoolFlags()[c] == 1 && IsFree(StreamRefreshStatus(c))) return c;
  }
  return kStreamNoChannel;
}

// Keeps the use order sorted from longest unused to latest used, which kStreamReuseOldest relies
// on. Channels with pool flag 0 never move in it.
void StreamMarkUsed(int32_t channel) {
  if (!stream::ChannelExists(channel, "StreamMarkUsed") || stream::PoolFlags()[channel] == 0) return;
  uint8_t* order = stream::UseOrder();
  uint8_t* end = order + stream::ChannelCount();
  uint8_t* at = std::find(order, end, static_cast<uint8_t>(channel));
  // Moves the channel to the back and closes the gap: marking 1 in the order 0, 1, 2 gives 0, 2,
  // 1. A channel that is not in the order changes nothing.
  if (at != end) std::rotate(at, at + 1, end);
}

REX_FUNC(StreamPlay);
REX_FUNC(StreamPlayFileByName);
REX_FUNC(StreamPlayMemory);
REX_FUNC(StreamStop);
REX_FUNC(StreamRefreshStatus);
REX_FUNC(StreamIsStopped);
REX_FUNC(StreamIsPlaying);
REX_FUNC(StreamFailed);
REX_FUNC(StreamPause);
REX_FUNC(StreamFindFreeChannel);
REX_FUNC(StreamMarkUsed);

/*
 * Makes the game's stream channels over real media players and translates a player's state back
 * into what a test asks about. The constructor opens archive 1 if needed, makes the channels, then
 * records the first sector of each entry. Entry later searches that record for the sector its
 * player was started on. The record is shared by the whole program because the readers are static,
 * so it describes the rig built last, and destroying a rig empties it.
 */
#include "tests/support/sound/stream_channels_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game/services/loader/loader_archives.h"
#include "game/sound/stream_channels.h"
#include "media/file_handle/archive.h"
#include "media/output/output_binding.h"
#include "media/output/output_voice.h"
#include "media/player/player_handle.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {
namespace {

constexpr int32_t kStreamArchive = 1;
constexpr int32_t kPlayerBuffers = 4;
constexpr size_t kSectorBytes = 2048;

// The channel table is found through its global at each call, so the channels must have been made
// and the index must be below their count.
const StreamChannel& ChannelAt(int32_t channel) { return rex::GuestPtr<StreamChannel>(*gStreamChannels)[channel]; }
MediaPlayerHandle& PlayerOf(int32_t channel) { return *rex::GuestPtr<MediaPlayerHandle>(ChannelAt(channel).player); }

// The first sector of each entry of archive 1, by entry.
std::vector<int32_t>& EntryStarts() {
  static std::vector<int32_t> starts;
  return starts;
}

template <typename T, typename Read>
std::vector<T> EachChannel(int32_t channels, Read read) {
  std::vector<T> values;
  for (int32_t c = 0; c < channels; ++c) values.push_back(static_cast<T>(read(c)));
  return values;
}

}  // namespace

StreamChannelsRig::StreamChannelsRig(LoaderRig& loader, int32_t channels, int32_t entries) : channels_(channels) {
  // A negative state means the archive is not open. A later rig that finds it open keeps its
  // entries, so it must not ask for more than the first one made.
  if (entries > 0 && LoaderArchiveState(kStreamArchive, 0) < 0) {
    loader.OpenArchive(kStreamArchive, "streams.afs",
                       std::vector<std::vector<uint8_t>>(entries, std::vector<uint8_t>(kSectorBytes)));
  }
  rex::GuestStackAllocation formats(static_cast<uint32_t>(sizeof(StreamChannelFormat)) * channels);
  for (int32_t c = 0; c < channels; ++c) {
    rex::GuestPtr<StreamChannelFormat>(formats.address())[c] = StreamChannelFormat{2, 48000};
  }
  StreamChannelsInit(static_cast<uint32_t>(channels), kPlayerBuffers, formats.address());
  EXPECT_EQ(*gStreamChannelCount, channels) << "the stream channels were made";
  // One block holds the name buffer followed by three 4-byte results, at mode, mode + 4 and mode +
  // 8. Only the middle one, the entry's first sector, is kept.
  rex::GuestStackAllocation words(kMediaNameBufferBytes + 12);
  const uint32_t name = words.address();
  const uint32_t mode = name + kMediaNameBufferBytes;
  // Entries start at -1, and one whose lookup fails keeps that value, so the indices of the others
  // do not shift.
  EntryStarts().assign(entries, -1);
  for (int32_t entry = 0; entry < entries; ++entry) {
    if (MediaFsArchiveGetEntry(kStreamArchive, entry, name, mode, mode + 4, mode + 8) != 0) {
      ADD_FAILURE() << "archive 1 has no entry " << entry;
      continue;
    }
    EntryStarts()[entry] = rex::Load<int32_t>(mode + 4);
  }
}

StreamChannelsRig::~StreamChannelsRig() {
  StreamChannelsShutdown();
  EntryStarts().clear();
}

int32_t StreamChannelsRig::Entry(int32_t channel) {
  const MediaPlayerHandle& player = PlayerOf(channel);
  // The status is checked first because a player that is idle has no current entry to report,
  // whatever its other fields hold.
  if (player.status == kMediaPlayerIdle || player.source_kind != kMediaSourceArchiveEntry) return -1;
  const std::vector<int32_t>& starts = EntryStarts();
  // The position in the record is the entry number: with starts 10, 11 and 12, a player on sector
  // 12 gives entry 2. A sector not in the record gives -1.
  const auto found = std::find(starts.begin(), starts.end(), int32_t{player.first_sector});
  return found == starts.end() ? -1 : static_cast<int32_t>(found - starts.begin());
}

std::vector<int32_t> StreamChannelsRig::Entries() const { return EachChannel<int32_t>(channels_, Entry); }

bool StreamChannelsRig::Paused(int32_t channel) {
  const uint32_t voice = media::BindingAt(PlayerOf(channel).binding).voice;
  // A binding without a voice counts as not paused, and the test for 0 keeps VoiceAt from being
  // called for it.
  return voice != 0 && media::VoiceAt(voice).paused != 0;
}

std::vector<int> StreamChannelsRig::Pauses() const { return EachChannel<int>(channels_, Paused); }

float StreamChannelsRig::Volume(int32_t channel) { return ChannelAt(channel).volume; }

std::vector<float> StreamChannelsRig::Volumes() const { return EachChannel<float>(channels_, Volume); }

// Writes the player's own status field, so setting kMediaPlayerIdle also makes Entry return -1 for
// the channel.
void StreamChannelsRig::SetStatus(int32_t channel, uint8_t status) { PlayerOf(channel).status = status; }

}  // namespace qvr1::testing

// Script commands that play streams on the stream channels: start a named
// file or an archive entry at the configured volume, start one paused and
// release it, set a channel's volume, and hold the thread (through pre hook
// B) until a prepared stream plays or until a stream is over. Each has the
// form result = command(work, thread); the words are the thread's stack
// words, word 0 the last pushed.
#pragma once

#include <cstdint>

// Word 1 the channel (-1: a free one), word 0 the offset of the file name in
// the script's data. Sets the channel's configured volume and starts the
// file; v0 = the channel used, or -1 when the name is refused or no stream starts. 1.
uint32_t EventCmdStreamPlayFile(uint32_t work, uint32_t thread);
// Word 1 the channel, word 0 the archive entry; as EventCmdStreamPlayFile
// (v0 = -2 while the stream archive is not open). 1.
uint32_t EventCmdStreamPlayEntry(uint32_t work, uint32_t thread);
// As the two above without the volume; the channel started is paused at
// once (nothing is paused when none started). 1.
uint32_t EventCmdStreamPrepareFile(uint32_t work, uint32_t thread);
uint32_t EventCmdStreamPrepareEntry(uint32_t work, uint32_t thread);
// Word 0 the channel: its configured volume, then its output resumes. 1.
uint32_t EventCmdStreamResume(uint32_t work, uint32_t thread);
// Word 1 the channel, word 0 the volume (a float). 1.
uint32_t EventCmdStreamSetVolume(uint32_t work, uint32_t thread);

// Word 0 the channel of a prepared stream: installs EventHookStreamStart and
// runs it at once; its result.
uint32_t EventCmdStreamStartWhenPlaying(uint32_t work, uint32_t thread);
// Pre hook B: 3 while the context is paused or the channel does not play yet;
// then sets the channel's volume (channel 0's setting scaled unless the
// context's owner is kUnscaledMusicOwner), resumes it, removes itself and gives 1.
uint32_t EventHookStreamStart(uint32_t work, uint32_t thread);

// The three stream waits hold the thread until the stream they name is over:
// its channel idle, at its play end, or its player failed. The channel is
// kept in work +36 while the thread waits.
//
// As EventCmdStreamPlayFile / EventCmdStreamPlayEntry, then waits on the
// channel the start used (no wait when none started). 3.
uint32_t EventCmdStreamPlayFileWait(uint32_t work, uint32_t thread);
uint32_t EventCmdStreamPlayEntryWait(uint32_t work, uint32_t thread);
// Word 0 the channel (-1: every channel): 1 at once when it is stopped, else
// waits on it and gives 3.
uint32_t EventCmdStreamWait(uint32_t work, uint32_t thread);
// Pre hook B of the waits: 3 while the context is paused or the stream goes
// on; then removes itself and gives 1.
uint32_t EventHookStreamWait(uint32_t work, uint32_t thread);

// Elements of a group's slots: creation and removal, state and position
// queries. The forms ending in In take the group; the others work on
// gSpriteGroupCurrent. An operation on a slot the group lacks, or on no group,
// is refused (logged).
#pragma once

#include <cstdint>
#include <string_view>

// Replaces the slot's element by a new one showing image `image` of the
// group's sheet from time 0 in playback mode `mode` with flag word `flags`;
// the slot's render object shows the first frame at once. An image the sheet
// lacks is refused (logged) and the slot left as it was.
void SpriteCreateIn(uint32_t group, int32_t slot, int32_t image, int32_t mode, uint32_t flags);
void SpriteCreate(int32_t slot, int32_t image, int32_t mode, uint32_t flags);
// Ends the slot's element, if any, and empties the slot (its state word keeps its value).
void SpriteRemoveIn(uint32_t group, int32_t slot);
void SpriteRemove(int32_t slot);
// As SpriteRemove, for a slot known to hold an element (an empty one is logged).
void SpriteRemoveNow(int32_t slot);
// The slot's state word, or 8 when the slot holds no element.
int32_t SpriteGetStateIn(uint32_t group, int32_t slot);
int32_t SpriteGetState(int32_t slot);
// Sets the image that playback modes 2 to 4 switch to.
void SpriteSetFrameIn(uint32_t group, int32_t slot, int32_t image);
void SpriteSetFrame(int32_t slot, int32_t image);
// Copies 16 bytes to `out`: with key -1 the element's position as last
// evaluated, else the position vector of that key of its image's first channel
// (read inside the sheet's block: a key outside it leaves `out` as it was, logged).
void SpriteGetFramePosIn(uint32_t out, uint32_t group, int32_t slot, int32_t key);
void SpriteGetFramePos(uint32_t out, int32_t slot, int32_t key);
// Replaces the slot's element by a line element from `first` to `second`
// (Vec4 addresses; the first point's z is its depth) in colour `colour`.
void SpriteCreateLineIn(uint32_t group, int32_t slot, uint32_t first, uint32_t second, uint32_t colour,
                        uint32_t line_word);
void SpriteCreateLine(int32_t slot, uint32_t first, uint32_t second, uint32_t colour, uint32_t line_word);

enum class SpriteElementKind { kImage, kLine };
enum class SpriteEmptySlot { kIgnored, kRefused };
// The task of the slot's element when it is of `kind`; otherwise 0. An
// element of the other kind is refused (logged, naming `operation`); an empty
// slot is logged only when kRefused.
uint32_t SpriteElementTask(uint32_t group, int32_t slot, SpriteElementKind kind, SpriteEmptySlot empty,
                           std::string_view operation);

/*
 * Reads the header sector of a movie from guest memory and answers queries about its versions,
 * summary fields and streams. Open binds a buffer to a reader, Parse recognises the signature and
 * stores the version numbers, and the getters then choose between two byte layouts by the stored
 * format version. Stream getters first find the descriptor whose id byte matches, then decode
 * fields at fixed offsets inside it. The reader keeps the buffer's address, not a copy, so the
 * sector must stay in place while getters are used. Results are written through guest addresses,
 * and a getter's return value tells whether the field could be read, except for
 * MediaMovieHeaderGetExtFlag, which returns the flag itself.
 */
#include "media/movie/movie_header.h"

#include <array>
#include <cstring>

#include "media/base/movie_helpers.h"
#include "media/movie/movie_handle.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The thresholds 200, 201 and 300 are compared with format_version, while 107 and 110 are compared
// with content_version. Both numbers are major * 100 + minor, so they look alike but must not be
// mixed.
constexpr int32_t kHeaderSecondGeneration = 200;
constexpr int32_t kHeaderNoLayout = 300;
constexpr int32_t kHeaderSearchedDescriptors = 201;  // up to this format version descriptors are searched
constexpr int32_t kHeaderFullFirstGeneration = 110;  // summary word 0 and the extension flag readable
constexpr int32_t kHeaderStreamsFirstGeneration = 107;

enum class HeaderLayout { kNone, kFirst, kSecond };

MediaMovieHeaderReader& ReaderOf(uint32_t reader) { return *rex::GuestPtr<MediaMovieHeaderReader>(reader); }

// The layout is derived anew from format_version on each call: 100 gives the first layout, 200 to
// 299 the second, and 300 or more none. It does not check that the reader was parsed.
HeaderLayout LayoutOf(uint32_t reader) {
  const int32_t version = ReaderOf(reader).format_version;
  if (version < kHeaderSecondGeneration) return HeaderLayout::kFirst;
  return version < kHeaderNoLayout ? HeaderLayout::kSecond : HeaderLayout::kNone;
}

uint32_t SectorAt(uint32_t reader, uint32_t offset) { return ReaderOf(reader).buffer + offset; }
uint8_t ByteAt(uint32_t address) { return rex::Load<uint8_t>(address); }
// A field [start, end) of the sector in either byte order.
uint32_t FieldBE(uint32_t start, uint32_t end) { return MediaReadBE(start, MediaPtrDiff(start, end)); }
uint32_t FieldLE(uint32_t start, uint32_t end) { return MediaReadLE(start, MediaPtrDiff(start, end)); }

// Compares just the signature's own length, so the sector needs no NUL after it.
bool SignatureIs(uint32_t buffer, std::string_view signature) {
  return std::memcmp(rex::GuestPtr<uint8_t>(buffer + kMovieHeaderSignatureOffset), signature.data(),
                     signature.size()) == 0;
}

struct HeaderVersion {
  int32_t major = 0;
  int32_t minor = 0;
  // Packs the pair into one comparable number: 1 and 10 give 110. A minor above 99 runs into the
  // major, so 1 and 100 compare equal to 2 and 0. The unsigned arithmetic makes huge parsed
  // numbers wrap instead of overflowing a signed type.
  int32_t Number() const {
    return static_cast<int32_t>(static_cast<uint32_t>(major) * 100u + static_cast<uint32_t>(minor));
  }
};

// Reads the decimal number at `at`: a full stop or a blank first gives 0 and stays.
size_t HeaderParseDecimal(std::string_view text, size_t at, int32_t& value) {
  value = 0;
  // The result is the index where parsing stopped, which callers use to go on. For "25 x" from
  // index 0 the value is 25 and the result 2. An index at or past the end gives 0 and comes back
  // unchanged.
  if (at < text.size() && (text[at] == '.' || text[at] == ' ')) return at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // A number too long for 32 bits wraps, as 32-bit arithmetic does.
    value = static_cast<int32_t>(static_cast<uint32_t>(value) * 10u + static_cast<uint32_t>(text[at] - '0'));
    ++at;
  }
  return at;
}

bool HeaderFindVersion(std::string_view text, HeaderVersion& version) {
  version = {};
  // Cuts the area at its first NUL, so a keyword in leftover bytes behind it is not found. Without
  // a NUL, find gives npos and substr keeps the whole area.
  text = text.substr(0, text.find('\0'));
  const size_t keyword = text.find(kMovieHeaderVersionKeyword);
  if (keyword == std::string_view::npos) return false;
  // The major is read four characters past the keyword's start. The + 1 below then skips one
  // separator, whatever it is: "1.10" at that place gives major 1 and minor 10. If the text ends
  // after the major, the start index lies past the end and the minor stays 0.
  const size_t after_major = HeaderParseDecimal(text, keyword + 4, version.major);
  HeaderParseDecimal(text, after_major + 1, version.minor);
  return true;
}

// The text area's version; an area without a NUL ends at its last byte.
bool HeaderAreaVersion(uint32_t area, uint32_t size, HeaderVersion& version) {
  return HeaderFindVersion(std::string_view(rex::GuestPtr<char>(area), size), version);
}

// The first generation's content version: the larger of the bytes' pair and the text's.
bool HeaderFirstContentVersion(uint32_t buffer, HeaderVersion& version) {
  HeaderVersion text;
  // Without the keyword in the text the whole lookup fails, even if the version bytes hold a
  // number.
  if (!HeaderAreaVersion(buffer + kMovieHeaderText1, 32, text)) return false;
  const HeaderVersion bytes{ByteAt(buffer + kMovieHeaderVersionBytes), ByteAt(buffer + kMovieHeaderVersionBytes + 1)};
  // On a tie the bytes' pair is taken. Bytes 1 and 7 against a text of 1.10 compare as 107 and
  // 110, so the text wins.
  version = text.Number() > bytes.Number() ? text : bytes;
  return true;
}

// Gate for the first layout's stream fields: content version 107 passes, 108 and 109 do not, and
// 110 onwards does. The second layout does not go through it.
bool StreamsReadable(uint32_t reader) {
  const int32_t content = ReaderOf(reader).content_version;
  return MediaMovieHeaderIsParsed(reader) != 0 &&
         (content == kHeaderStreamsFirstGeneration || content >= kHeaderFullFirstGeneration);
}

// The size of the second generation's descriptor of an id: audio, video or private.
uint32_t HeaderSecondDescriptorSize(uint8_t id) {
  // The mask keeps the top three bits, so ids fall into blocks of 32: 0xC0 to 0xDF are audio and
  // 0xE0 to 0xFF video. The remaining ids get the private size.
  switch (id & 0xE0) {
    case 0xC0:
      return kMovieHeader2AudioSize;
    case 0xE0:
      return kMovieHeader2VideoSize;
    default:
      return kMovieHeader2PrivateSize;
  }
}

// The descriptor of a stream-level field that reads its bytes below `end`; 0
// when it cannot be read, also when the descriptor is shorter (a video field
// asked of an audio or private stream would read its neighbours, or past the
// sector from the last private slot).
uint32_t HeaderDescriptor(uint32_t reader, uint8_t id, HeaderLayout layout, uint32_t end) {
  if (layout == HeaderLayout::kFirst) {
    return StreamsReadable(reader) ? MediaMovieHeaderFindStream1(ReaderOf(reader).buffer, id) : 0;
  }
  // Only the second layout is checked against `end`, since its three descriptor kinds differ in
  // size. `end` is one past the last byte read: a field in bytes 10 and 11 passes 12.
  if (end > HeaderSecondDescriptorSize(id)) return 0;
  return MediaMovieHeaderFindStream2(reader, id);
}

void StoreOut(uint32_t out, int32_t value) { rex::Store<int32_t>(out, value); }

// A header-level getter: the field's value in the layout's form.
struct HeaderField {
  uint32_t offset;
  uint32_t size;
  bool little_endian;
};

uint32_t ReadHeaderField(uint32_t reader, const HeaderField& field) {
  const uint32_t start = SectorAt(reader, field.offset);
  return field.little_endian ? FieldLE(start, start + field.size) : FieldBE(start, start + field.size);
}

// Reads one of the two layouts' places of a header-level field.
uint32_t HeaderGet(uint32_t reader, uint32_t out, const HeaderField& first, const HeaderField& second) {
  const HeaderLayout layout = LayoutOf(reader);
  // With no layout the out word is left untouched, so a caller must test the result before using
  // it.
  if (layout == HeaderLayout::kNone) return 0;
  StoreOut(out, static_cast<int32_t>(ReadHeaderField(reader, layout == HeaderLayout::kFirst ? first : second)));
  return 1;
}

// A stream-level getter's descriptor, with the out word cleared; 0 when absent.
uint32_t StreamGetterStart(uint32_t reader, uint8_t id, uint32_t out, HeaderLayout& layout, uint32_t end) {
  layout = LayoutOf(reader);
  if (layout == HeaderLayout::kNone) return 0;
  // Cleared before the search, so a missing stream leaves 0 in the out word. When there is no
  // layout, the return above comes first and the word keeps its old value.
  StoreOut(out, 0);
  return HeaderDescriptor(reader, id, layout, end);
}

// Both coding tables translate stored bytes to the numbering that the second layout's switches
// also return, so callers see one set of codings for both layouts. Coding 0 is kept for unknown
// bytes.
constexpr std::array<int32_t, 5> kAudioCodingFirst = {1, 2, 6, 7, 8};        // byte 25 = 0 to 4
constexpr std::array<int32_t, 7> kVideoCodingFirst = {1, 3, 3, 4, 5, 6, 7};  // byte 25 = 0 to 6

// The order is not that of the codes: 0x22 and 0x23 give 7 and 8, matching bytes 3 and 4 of the
// first layout. Codes 0x24 to 0x26 give codings 3 to 5, and MediaMovieHeaderGetAudioVariant turns
// the same three codes into variants 1 to 3.
int32_t AudioCodingSecond(uint8_t code) {
  switch (code) {
    case 0x21:
      return 1;
    case 0x24:
      return 3;
    case 0x25:
      return 4;
    case 0x26:
      return 5;
    case 0x27:
      return 6;
    case 0x22:
      return 7;
    case 0x23:
      return 8;
    default:
      return 0;
  }
}

int32_t VideoCodingSecond(uint8_t code) {
  switch (code) {
    case 0x41:
      return 1;
    case 0x42:
      return 3;
    case 0x43:
      return 4;
    case 0x47:
      return 5;
    case 0x48:
      return 6;
    case 0x49:
      return 7;
    case 0x4A:
      return 8;
    default:
      return 0;
  }
}

// The second generation's coding byte; format version 200 packs code - base into the high nibble.
uint8_t SecondCodingByte(uint32_t reader, uint32_t descriptor, uint8_t base) {
  const uint8_t byte = ByteAt(descriptor + 1);
  // For format version 200 a byte of 0x13 with base 0x20 gives 0x20 + 1 = 0x21, which is audio
  // coding 1. The low nibble, 3 here, is left for the audio variant getter. Later versions store
  // the full code in the byte.
  return ReaderOf(reader).format_version == kHeaderSecondGeneration ? static_cast<uint8_t>(base + (byte >> 4)) : byte;
}

int32_t FirstAudioCoding(uint32_t descriptor) {
  const uint8_t code = ByteAt(descriptor + 25);
  return code < kAudioCodingFirst.size() ? kAudioCodingFirst[code] : 0;
}

// An extension byte of a video descriptor, the same in both layouts.
uint32_t ExtensionGet(uint32_t reader, uint8_t id, uint32_t out, uint32_t byte, int32_t (*map)(uint8_t)) {
  HeaderLayout layout;
  const uint32_t descriptor = StreamGetterStart(reader, id, out, layout, byte + 1);
  if (descriptor == 0) return 0;
  StoreOut(out, map(ByteAt(descriptor + byte)));
  return 1;
}

int32_t ExtensionPlain(uint8_t value) { return value; }
int32_t ExtensionLow(uint8_t value) { return value & 1; }
int32_t ExtensionHigh(uint8_t value) { return (value >> 4) & 1; }
// Values 0 to 63 pass through and 64 to 255 become -1. The getter still returns 1 for these, so -1
// has to be checked in the out word.
int32_t ExtensionLevel(uint8_t value) { return value >= 64 ? -1 : value; }

}  // namespace

void MediaMovieHeaderClear(uint32_t reader) { ReaderOf(reader) = MediaMovieHeaderReader{}; }

uint32_t MediaMovieHeaderOpen(uint32_t buffer, uint32_t size, uint32_t reader) {
  if (reader == 0) return 0;
  // The reader is reset before the size check, so a failed open leaves no trace of an earlier
  // movie. A null reader is turned away first because clearing would write through it.
  MediaMovieHeaderClear(reader);
  if (size < kMovieHeaderSectorSize) return 0;
  MediaMovieHeaderReader& view = ReaderOf(reader);
  // Opening records the buffer without looking at its bytes. The signature and versions are read
  // by MediaMovieHeaderParse.
  view.state = MovieReaderState::kOpen;
  view.buffer = buffer;
  view.size = size;
  return reader;
}

// Resets the reader alone. The buffer is not touched, so it stays the caller's to release.
void MediaMovieHeaderClose(uint32_t reader) { MediaMovieHeaderClear(reader); }

// The out word separates the outcomes: 1 for a parsed header, -1 for a buffer that is too small or
// has an unknown signature, and 0 for a first-generation header whose text has no version. The
// last two both return 0.
uint32_t MediaMovieHeaderParse(uint32_t reader, uint32_t out) {
  StoreOut(out, 0);
  MediaMovieHeaderReader& view = ReaderOf(reader);
  const uint32_t buffer = view.buffer;
  if (view.size < kMovieHeaderSectorSize) {
    StoreOut(out, -1);
    return 0;
  }
  if (SignatureIs(buffer, kMovieHeaderSignature1)) {
    HeaderVersion content;
    if (!HeaderFirstContentVersion(buffer, content)) return 0;
    // This generation gets a fixed format version of 100, which makes LayoutOf choose the first
    // layout. Its version bytes count towards the content version instead.
    view.format_version = 100;
    view.extra_version = 0;
    view.content_version = content.Number();
  } else if (SignatureIs(buffer, kMovieHeaderSignature2)) {
    HeaderVersion content;
    // The result is not tested: a missing keyword leaves 0 and 0, so the content version becomes 0
    // and parsing goes on.
    HeaderAreaVersion(buffer + kMovieHeaderText2, 64, content);
    view.content_version = content.Number();
    // Two bytes make the number: 2 and 1 give 201. A value of 300 or more still parses, but
    // LayoutOf then reports no layout and the getters built on it return 0.
    view.format_version =
        ByteAt(buffer + kMovieHeaderVersionBytes) * 100 + ByteAt(buffer + kMovieHeaderVersionBytes + 1);
    view.extra_version =
        ByteAt(buffer + kMovieHeaderVersionBytes + 2) * 100 + ByteAt(buffer + kMovieHeaderVersionBytes + 3);
  } else {
    StoreOut(out, -1);
    return 0;
  }
  // Set last, after the version fields are stored, so a reader that failed on the way is not
  // marked as parsed.
  view.state = MovieReaderState::kParsed;
  StoreOut(out, 1);
  return 1;
}

uint32_t MediaMovieHeaderIsParsed(uint32_t reader) {
  const auto state = static_cast<int32_t>(static_cast<MovieReaderState>(ReaderOf(reader).state));
  // State -1 and the states from 0 up to just below kParsed count as not parsed. States below -1
  // count as parsed, as do kParsed and those above it.
  return state < -1 || state >= static_cast<int32_t>(MovieReaderState::kParsed) ? 1 : 0;
}

// Reads the version from the sector again instead of splitting content_version, because a minor
// above 99 could not be recovered from the packed number. If no version is found, both out words
// hold 0.
uint32_t MediaMovieHeaderGetContentVersion(uint32_t reader, uint32_t major, uint32_t minor) {
  const HeaderLayout layout = LayoutOf(reader);
  if (layout == HeaderLayout::kNone) return 0;
  StoreOut(major, 0);
  StoreOut(minor, 0);
  const uint32_t buffer = ReaderOf(reader).buffer;
  HeaderVersion version;
  const bool found = layout == HeaderLayout::kFirst ? HeaderFirstContentVersion(buffer, version)
                                                    : HeaderAreaVersion(buffer + kMovieHeaderText2, 64, version);
  if (!found) return 0;
  StoreOut(major, version.major);
  StoreOut(minor, version.minor);
  return 1;
}

uint32_t MediaMovieHeaderGetValueA(uint32_t reader, uint32_t out) {
  const uint32_t found = HeaderGet(reader, out, {128, 4, true}, {18, 2, false});
  // In the second layout a stored 0 counts as absent: the out word holds 0 and the call returns 0.
  // In the first layout a 0 is a valid answer and returns 1.
  if (found != 0 && LayoutOf(reader) == HeaderLayout::kSecond && rex::Load<int32_t>(out) == 0) return 0;
  return found;
}

uint32_t MediaMovieHeaderGetValueB(uint32_t reader, uint32_t out) {
  const HeaderLayout layout = LayoutOf(reader);
  if (layout == HeaderLayout::kNone) return 0;
  // The second layout has no place for this value, so it answers a constant 0 and still reports
  // success.
  StoreOut(out, layout == HeaderLayout::kFirst ? ByteAt(SectorAt(reader, 132)) : 0);
  return 1;
}

uint32_t MediaMovieHeaderGetValueC(uint32_t reader, uint32_t out) {
  const HeaderLayout layout = LayoutOf(reader);
  if (layout == HeaderLayout::kNone) return 0;
  // The second layout answers a constant 2 here, again with success.
  StoreOut(out, layout == HeaderLayout::kFirst ? static_cast<int32_t>(ReadHeaderField(reader, {136, 2, true})) : 2);
  return 1;
}

uint32_t MediaMovieHeaderGetValueD(uint32_t reader, uint32_t out) {
  // Uses the same second-layout field as MediaMovieHeaderGetValueA, but a 0 in it is reported as
  // found.
  return HeaderGet(reader, out, {140, 4, true}, {18, 2, false});
}
// The summary fields from here on lie in the same order in both layouts, 16 bytes further on in
// the second: 176 becomes 192, and the last word at 192 becomes 208. The words also change from
// little to big endian.
uint32_t MediaMovieHeaderGetSummaryCount0(uint32_t reader, uint32_t out) {
  return HeaderGet(reader, out, {176, 1, true}, {192, 1, false});
}
uint32_t MediaMovieHeaderGetAudioStreamCount(uint32_t reader, uint32_t out) {
  return HeaderGet(reader, out, {177, 1, true}, {193, 1, false});
}
uint32_t MediaMovieHeaderGetVideoStreamCount(uint32_t reader, uint32_t out) {
  return HeaderGet(reader, out, {178, 1, true}, {194, 1, false});
}
uint32_t MediaMovieHeaderGetSummaryCount3(uint32_t reader, uint32_t out) {
  return HeaderGet(reader, out, {179, 1, true}, {195, 1, false});
}

uint32_t MediaMovieHeaderGetSummaryWord0(uint32_t reader, uint32_t out) {
  // First-layout content before 110 does not carry this word. Unlike the no-layout case, the out
  // word is then set to 0.
  if (LayoutOf(reader) == HeaderLayout::kFirst && ReaderOf(reader).content_version < kHeaderFullFirstGeneration) {
    StoreOut(out, 0);
    return 0;
  }
  return HeaderGet(reader, out, {180, 4, true}, {196, 4, false});
}
uint32_t MediaMovieHeaderGetSummaryWord1(uint32_t reader, uint32_t out) {
  return HeaderGet(reader, out, {184, 4, true}, {200, 4, false});
}
uint32_t MediaMovieHeaderGetSummaryWord2(uint32_t reader, uint32_t out) {
  return HeaderGet(reader, out, {188, 4, true}, {204, 4, false});
}
uint32_t MediaMovieHeaderGetSummaryWord3(uint32_t reader, uint32_t out) {
  return HeaderGet(reader, out, {192, 4, true}, {208, 4, false});
}

uint32_t MediaMovieHeaderHasStream(uint32_t reader, uint8_t id, uint32_t out) {
  const HeaderLayout layout = LayoutOf(reader);
  if (layout == HeaderLayout::kNone) return 0;
  StoreOut(out, 0);
  // The first layout is searched directly, without the StreamsReadable check. For content version
  // 108 a stream can thus be reported here while its field getters return 0.
  const uint32_t descriptor = layout == HeaderLayout::kFirst ? MediaMovieHeaderFindStream1(ReaderOf(reader).buffer, id)
                                                             : MediaMovieHeaderFindStream2(reader, id);
  if (descriptor == 0) return 0;
  StoreOut(out, 1);
  return 1;
}

// Returns the flag itself rather than a success mark, so 0 means either a clear flag or one that
// could not be read.
uint32_t MediaMovieHeaderGetExtFlag(uint32_t reader, uint8_t id, uint32_t out) {
  const HeaderLayout layout = LayoutOf(reader);
  if (layout == HeaderLayout::kNone) return 0;
  StoreOut(out, 0);
  const uint32_t stream_class = MediaMovieStreamClass(id);
  int32_t flag = 0;
  if (layout == HeaderLayout::kFirst) {
    if (ReaderOf(reader).content_version < kHeaderFullFirstGeneration) return 0;
    // The first layout has the flag for audio and video streams, the second for video alone. Ids
    // 0xF0 to 0xFF have class 0 and are refused in both.
    if (stream_class != 0xC0 && stream_class != 0xE0) return 0;
    const uint32_t descriptor = HeaderDescriptor(reader, id, layout, 33);
    if (descriptor == 0) return 0;
    const uint8_t byte = ByteAt(descriptor + 32);
    // The layouts treat odd bytes differently: a byte of 2 counts as clear here, while in the
    // second layout any nonzero byte counts as set.
    flag = byte >= 2 ? 0 : byte;
  } else {
    if (stream_class != 0xE0) return 0;
    const uint32_t descriptor = HeaderDescriptor(reader, id, layout, 33);
    if (descriptor == 0) return 0;
    flag = ByteAt(descriptor + 32) != 0 ? 1 : 0;
  }
  StoreOut(out, flag);
  return static_cast<uint32_t>(flag);
}

// An unknown coding byte still returns 1, with coding 0 in the out word. A return of 0 means that
// the stream's descriptor could not be read.
uint32_t MediaMovieHeaderGetAudioCoding(uint32_t reader, uint8_t id, uint32_t out) {
  HeaderLayout layout;
  const uint32_t descriptor = StreamGetterStart(reader, id, out, layout, 2);
  if (descriptor == 0) return 0;
  StoreOut(out, layout == HeaderLayout::kFirst ? FirstAudioCoding(descriptor)
                                               : AudioCodingSecond(SecondCodingByte(reader, descriptor, 0x20)));
  return 1;
}

uint32_t MediaMovieHeaderGetAudioVariant(uint32_t reader, uint8_t id, uint32_t out) {
  HeaderLayout layout;
  const uint32_t descriptor = StreamGetterStart(reader, id, out, layout, 2);
  if (descriptor == 0) return 0;
  int32_t variant = 0;
  if (layout == HeaderLayout::kFirst) {
    // Coding 2, stored as byte 1, is the one with a variant in the first layout. Other codings
    // return 0 and leave 0 in the out word.
    if (FirstAudioCoding(descriptor) != 2) return 0;
    variant = ByteAt(descriptor + 26);
  } else if (ReaderOf(reader).format_version == kHeaderSecondGeneration) {
    // Format version 200 keeps the variant in the low nibble of the coding byte: 0x43 gives 3. It
    // is returned whatever the coding in the high nibble is.
    variant = ByteAt(descriptor + 1) & 0x0F;
  } else {
    const uint8_t code = ByteAt(descriptor + 1);
    // Later versions fold the variant into the code: 0x24, 0x25 and 0x26 give 1, 2 and 3. Other
    // codes have none.
    if (code < 0x24 || code > 0x26) return 0;
    variant = code - 0x23;
  }
  StoreOut(out, variant);
  return 1;
}

uint32_t MediaMovieHeaderGetAudioValueA(uint32_t reader, uint8_t id, uint32_t out) {
  HeaderLayout layout;
  const uint32_t descriptor = StreamGetterStart(reader, id, out, layout, 3);
  if (descriptor == 0) return 0;
  // In the second layout this is the high nibble of byte 2. The low nibble belongs to the value
  // read by MediaMovieHeaderGetAudioValueB.
  StoreOut(out, layout == HeaderLayout::kFirst ? ByteAt(descriptor + 27) : ByteAt(descriptor + 2) >> 4);
  return 1;
}

uint32_t MediaMovieHeaderGetAudioValueB(uint32_t reader, uint8_t id, uint32_t out) {
  HeaderLayout layout;
  const uint32_t descriptor = StreamGetterStart(reader, id, out, layout, 5);
  if (descriptor == 0) return 0;
  // The second layout packs 20 bits behind the nibble of value A. Bytes 0x20, 0xBB, 0x80 read as
  // 0x20BB80, and the mask leaves 0x0BB80 = 48000. Without it the 2 of value A would be added in
  // the top bits.
  const uint32_t value = layout == HeaderLayout::kFirst ? FieldLE(descriptor + 28, descriptor + 32)
                                                        : FieldBE(descriptor + 2, descriptor + 5) & 0xFFFFF;
  StoreOut(out, static_cast<int32_t>(value));
  return 1;
}

uint32_t MediaMovieHeaderGetVideoCoding(uint32_t reader, uint8_t id, uint32_t out) {
  HeaderLayout layout;
  const uint32_t descriptor = StreamGetterStart(reader, id, out, layout, 2);
  if (descriptor == 0) return 0;
  int32_t coding = 0;
  if (layout == HeaderLayout::kFirst) {
    const uint8_t code = ByteAt(descriptor + 25);
    coding = code < kVideoCodingFirst.size() ? kVideoCodingFirst[code] : 0;
  } else {
    coding = VideoCodingSecond(SecondCodingByte(reader, descriptor, 0x40));
  }
  StoreOut(out, coding);
  return 1;
}

uint32_t MediaMovieHeaderGetVideoValueA(uint32_t reader, uint8_t id, uint32_t out) {
  HeaderLayout layout;
  const uint32_t descriptor = StreamGetterStart(reader, id, out, layout, 16);
  if (descriptor == 0) return 0;
  uint32_t value = 0;
  if (layout == HeaderLayout::kFirst) {
    value = FieldLE(descriptor + 26, descriptor + 28);
    // All bits set marks a field without a value, in 16 bits here and in 32 bits in the second
    // layout. Both become 0, and the call still returns 1.
    if (value == 0xFFFF) value = 0;
  } else {
    value = FieldBE(descriptor + 12, descriptor + 16);
    if (value == 0xFFFFFFFF) value = 0;
  }
  StoreOut(out, static_cast<int32_t>(value));
  return 1;
}

uint32_t MediaMovieHeaderGetPictureSize(uint32_t reader, uint8_t id, uint32_t width, uint32_t height) {
  const HeaderLayout layout = LayoutOf(reader);
  if (layout == HeaderLayout::kNone) return 0;
  StoreOut(width, 0);
  StoreOut(height, 0);
  // Looks up the descriptor itself because two out words must be cleared first, while
  // StreamGetterStart clears one.
  const uint32_t descriptor = HeaderDescriptor(reader, id, layout, 6);
  if (descriptor == 0) return 0;
  if (layout == HeaderLayout::kFirst) {
    // Three bytes hold two 12-bit numbers. Bytes 0x28, 0x01, 0xE0 read as 0x2801E0: the upper half
    // 0x280 is a width of 640 and the lower half 0x1E0 a height of 480. Byte 31 is left out
    // because it holds the frame rate code.
    const uint32_t size = FieldBE(descriptor + 28, descriptor + 31);
    StoreOut(width, static_cast<int32_t>(size >> 12));
    StoreOut(height, static_cast<int32_t>(size & 0xFFF));
  } else {
    StoreOut(width, static_cast<int32_t>(FieldBE(descriptor + 2, descriptor + 4)));
    StoreOut(height, static_cast<int32_t>(FieldBE(descriptor + 4, descriptor + 6)));
  }
  return 1;
}

uint32_t MediaMovieHeaderGetFrameRate(uint32_t reader, uint8_t id, uint32_t out) {
  HeaderLayout layout;
  const uint32_t descriptor = StreamGetterStart(reader, id, out, layout, 12);
  if (descriptor == 0) return 0;
  // The first layout stores a code that is looked up in the rate table, while the second stores a
  // 16-bit number that is passed on as read.
  StoreOut(out, layout == HeaderLayout::kFirst ? MediaMovieFrameRateFromCode(ByteAt(descriptor + 31))
                                               : static_cast<int32_t>(FieldBE(descriptor + 10, descriptor + 12)));
  return 1;
}

uint32_t MediaMovieHeaderGetExtValue1(uint32_t reader, uint8_t id, uint32_t out) {
  return ExtensionGet(reader, id, out, 33, ExtensionPlain);
}
uint32_t MediaMovieHeaderGetExtValue2(uint32_t reader, uint8_t id, uint32_t out) {
  return ExtensionGet(reader, id, out, 34, ExtensionPlain);
}
// Byte 35 holds two flags, bit 0 read here and bit 4 read by the next getter. A byte of 0x10 gives
// 0 here and 1 there.
uint32_t MediaMovieHeaderGetExtFlagLow(uint32_t reader, uint8_t id, uint32_t out) {
  return ExtensionGet(reader, id, out, 35, ExtensionLow);
}
uint32_t MediaMovieHeaderGetExtFlagHigh(uint32_t reader, uint8_t id, uint32_t out) {
  return ExtensionGet(reader, id, out, 35, ExtensionHigh);
}
uint32_t MediaMovieHeaderGetExtValue3(uint32_t reader, uint8_t id, uint32_t out) {
  return ExtensionGet(reader, id, out, 36, ExtensionPlain);
}
uint32_t MediaMovieHeaderGetExtLevel1(uint32_t reader, uint8_t id, uint32_t out) {
  return ExtensionGet(reader, id, out, 37, ExtensionLevel);
}
uint32_t MediaMovieHeaderGetExtLevel2(uint32_t reader, uint8_t id, uint32_t out) {
  return ExtensionGet(reader, id, out, 38, ExtensionLevel);
}

// Video ends at 0xEF here, unlike in the 0xE0 mask used by the descriptor lookups. Of the private
// ids 0xBD and 0xBF share class 0xBD, and ids outside these groups, such as 0xBE, give 0.
uint32_t MediaMovieStreamClass(uint8_t id) {
  if (id >= 0xC0 && id <= 0xDF) return 0xC0;
  if (id >= 0xE0 && id <= 0xEF) return 0xE0;
  return id == 0xBD || id == 0xBF ? 0xBD : 0;
}

// Checks the slots in order without asking for a stream count, and the first match wins. It takes
// the sector's address, not a reader, so the caller must already know that the layout is the first
// one.
uint32_t MediaMovieHeaderFindStream1(uint32_t buffer, uint8_t id) {
  for (uint32_t index = 0; index < kMovieHeader1DescriptorCount; ++index) {
    const uint32_t descriptor = buffer + kMovieHeader1Descriptors + index * kMovieHeader1DescriptorSize;
    if (ByteAt(descriptor + kMovieHeader1StreamIdByte) == id) return descriptor;
  }
  return 0;
}

namespace {

// The first of `count` descriptors (at most `limit`) whose byte 0 is the id.
uint32_t HeaderSearchTable(uint32_t table, uint32_t size, uint32_t count, uint32_t limit, uint8_t id) {
  // The count comes from the sector and may exceed the table, so `limit` keeps the search inside
  // it. A count of 0 finds nothing, even if a slot holds the id.
  for (uint32_t index = 0; index < count && index < limit; ++index) {
    if (ByteAt(table + index * size) == id) return table + index * size;
  }
  return 0;
}

// A table's count through its getter, or `fallback` when the getter finds none.
uint32_t HeaderTableCount(uint32_t reader, uint32_t (*getter)(uint32_t, uint32_t), uint32_t fallback) {
  // The getter writes through a guest address, so a host variable will not do as its out word. The
  // value is loaded before the allocation goes out of scope at the return.
  rex::GuestStackAllocation count(4);
  return getter(reader, count.address()) != 0 ? rex::Load<uint32_t>(count.address()) : fallback;
}

}  // namespace

// Returns the descriptor's guest address or 0. Format versions up to 201 search the table within
// the stored stream count, while later ones compute the slot from the id and never read the count.
uint32_t MediaMovieHeaderFindStream2(uint32_t reader, uint8_t id) {
  const uint32_t buffer = ReaderOf(reader).buffer;
  const bool searched = ReaderOf(reader).format_version <= kHeaderSearchedDescriptors;
  switch (id & 0xE0) {
    case 0xA0: {
      uint32_t found = 0;
      for (const uint32_t slot : {kMovieHeader2Private1, kMovieHeader2Private2}) {
        // The loop does not stop at a match, so the second private slot wins if both hold the id.
        if (ByteAt(buffer + slot) == id) found = buffer + slot;
      }
      return found;
    }
    case 0xC0: {
      const uint32_t table = buffer + kMovieHeader2Audio;
      if (searched) {
        const uint32_t count = HeaderTableCount(reader, MediaMovieHeaderGetAudioStreamCount, kMovieHeader2AudioCount);
        return HeaderSearchTable(table, kMovieHeader2AudioSize, count, kMovieHeader2AudioCount, id);
      }
      // Id 0xC3 belongs to slot 3. The slot's own id byte is then compared, because an unused slot
      // does not hold the id that its position stands for.
      const uint32_t descriptor = table + (id - 0xC0) * kMovieHeader2AudioSize;
      return ByteAt(descriptor) == id ? descriptor : 0;
    }
    case 0xE0: {
      const uint32_t table = buffer + kMovieHeader2Video;
      if (searched) {
        const uint32_t count = HeaderTableCount(reader, MediaMovieHeaderGetVideoStreamCount, kMovieHeader2VideoCount);
        return HeaderSearchTable(table, kMovieHeader2VideoSize, count, kMovieHeader2VideoCount, id);
      }
      // The mask also lets 0xF0 to 0xFF into this case. As indexes they would give slots 16 to 31,
      // so they are refused before the address is computed.
      if (id > 0xEF) return 0;
      const uint32_t descriptor = table + (id - 0xE0) * kMovieHeader2VideoSize;
      return ByteAt(descriptor) == id ? descriptor : 0;
    }
    default:
      return 0;
  }
}

int32_t MediaMovieFrameRateFromCode(int32_t code) {
  // Rates are in thousandths of a frame per second: code 4 gives 29970, which is 29.97. Code 0,
  // negative codes and codes above 8 give 0.
  constexpr std::array<int32_t, 9> kRates = {0, 23976, 24000, 25000, 29970, 30000, 50000, 59940, 60000};
  return code >= 0 && code < static_cast<int32_t>(kRates.size()) ? kRates[code] : 0;
}

// Parses a guest string and returns the guest address where parsing stopped. For "25 x" it stores
// 25 and returns text + 2. A leading full stop, blank or other non-digit stores 0 and returns
// `text` itself.
uint32_t MediaMovieParseDecimal(uint32_t text, uint32_t out) {
  const std::string text_view = rex::ReadGuestString(text);
  int32_t value = 0;
  const size_t stop = HeaderParseDecimal(text_view, 0, value);
  StoreOut(out, value);
  // The parser's index counts from the start of the string, so adding it to `text` turns it back
  // into a guest address.
  return text + static_cast<uint32_t>(stop);
}

// Writes both out words in either case. Without the keyword they hold 0, since HeaderFindVersion
// resets the version before it searches.
uint32_t MediaMovieFindVersionText(uint32_t text, uint32_t major, uint32_t minor) {
  HeaderVersion version;
  const bool found = HeaderFindVersion(rex::ReadGuestString(text), version);
  StoreOut(major, version.major);
  StoreOut(minor, version.minor);
  return found ? 1 : 0;
}

REX_FUNC(MediaMovieHeaderClear);
REX_FUNC(MediaMovieHeaderOpen);
REX_FUNC(MediaMovieHeaderClose);
REX_FUNC(MediaMovieHeaderParse);
REX_FUNC(MediaMovieHeaderIsParsed);
REX_FUNC(MediaMovieHeaderGetContentVersion);
REX_FUNC(MediaMovieHeaderGetValueA);
REX_FUNC(MediaMovieHeaderGetValueB);
REX_FUNC(MediaMovieHeaderGetValueC);
REX_FUNC(MediaMovieHeaderGetValueD);
REX_FUNC(MediaMovieHeaderGetSummaryCount0);
REX_FUNC(MediaMovieHeaderGetAudioStreamCount);
REX_FUNC(MediaMovieHeaderGetVideoStreamCount);
REX_FUNC(MediaMovieHeaderGetSummaryCount3);
REX_FUNC(MediaMovieHeaderGetSummaryWord0);
REX_FUNC(MediaMovieHeaderGetSummaryWord1);
REX_FUNC(MediaMovieHeaderGetSummaryWord2);
REX_FUNC(MediaMovieHeaderGetSummaryWord3);
REX_FUNC(MediaMovieHeaderHasStream);
REX_FUNC(MediaMovieHeaderGetExtFlag);
REX_FUNC(MediaMovieHeaderGetAudioCoding);
REX_FUNC(MediaMovieHeaderGetAudioVariant);
REX_FUNC(MediaMovieHeaderGetAudioValueA);
REX_FUNC(MediaMovieHeaderGetAudioValueB);
REX_FUNC(MediaMovieHeaderGetVideoCoding);
REX_FUNC(MediaMovieHeaderGetVideoValueA);
REX_FUNC(MediaMovieHeaderGetPictureSize);
REX_FUNC(MediaMovieHeaderGetFrameRate);
REX_FUNC(MediaMovieHeaderGetExtValue1);
REX_FUNC(MediaMovieHeaderGetExtValue2);
REX_FUNC(MediaMovieHeaderGetExtFlagLow);
REX_FUNC(MediaMovieHeaderGetExtFlagHigh);
REX_FUNC(MediaMovieHeaderGetExtValue3);
REX_FUNC(MediaMovieHeaderGetExtLevel1);
REX_FUNC(MediaMovieHeaderGetExtLevel2);
REX_FUNC(MediaMovieStreamClass);
REX_FUNC(MediaMovieHeaderFindStream1);
REX_FUNC(MediaMovieHeaderFindStream2);
REX_FUNC(MediaMovieFrameRateFromCode);
REX_FUNC(MediaMovieParseDecimal);
REX_FUNC(MediaMovieFindVersionText);

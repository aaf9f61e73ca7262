/*
 * Formats text for the guest's printf family. FormatGuest copies plain text and, at each '%', has
 * ParseConversion read the conversion and FormatOne render it, with numbers going through the
 * host's snprintf. The argument list is read strictly forward, so a conversion that takes too few
 * or too many arguments shifts all that follow. The variadic entry points first lay their
 * registers out as such a list, then share the path of the list versions.
 */
#include "sdk/crt/format.h"

#include <cstdio>
#include <cstring>

#include "rex/cpu/registration.h"
#include "sdk/crt/registration_alias.h"

namespace sdk::crt {
namespace {

enum class Size { kDefault, kChar, kShort, kLong, kLongLong, kWide };

// A width or precision of -1 means none was given, which differs from 0: "%.0f" prints no
// decimals, while "%f" prints the default six.
struct Conversion {
  std::string flags;
  int width = -1;
  int precision = -1;
  Size size = Size::kDefault;
  char kind = 0;
};

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

// Returns 0 when there is no digit, so "%.f" gets precision 0, as C requires.
int ReadNumber(std::string_view format, size_t& at) {
  int value = 0;
  while (at < format.size() && format[at] >= '0' && format[at] <= '9') value = value * 10 + (format[at++] - '0');
  return value;
}

// Parses the part after '%' up to and including the conversion character.
// Returns false when the format ends inside the conversion.
bool ParseConversion(std::string_view format, size_t& at, GuestArgumentReader& arguments, Conversion& out) {
  while (at < format.size() && IsFlag(format[at])) out.flags += format[at++];
  if (at < format.size() && format[at] == '*') {
    ++at;
    // The width is taken from the list ahead of the value it applies to. A negative one means left
    // alignment: -8 becomes the '-' flag with width 8.
    out.width = static_cast<int32_t>(arguments.NextWord());
    if (out.width < 0) {
      out.flags += '-';
      out.width = -out.width;
    }
  } else if (at < format.size() && format[at] >= '0' && format[at] <= '9') {
    out.width = ReadNumber(format, at);
  }
  if (at < format.size() && format[at] == '.') {
    ++at;
    if (at < format.size() && format[at] == '*') {
      ++at;
      const int32_t precision = static_cast<int32_t>(arguments.NextWord());
      // A negative precision from the list counts as none given.
      out.precision = precision < 0 ? -1 : precision;
    } else {
      out.precision = ReadNumber(format, at);
    }
  }
  // The longer prefixes are tested before their first letters, or "ll" would be read as "l" and
  // "hh" as "h", leaving the second letter as the conversion character.
  const auto starts = [&](std::string_view prefix) { return format.substr(at).starts_with(prefix); };
  if (starts("I64") || starts("ll")) {
    out.size = Size::kLongLong;
    at += starts("ll") ? 2 : 3;
  } else if (starts("I32")) {
    at += 3;
  } else if (starts("hh")) {
    out.size = Size::kChar;
    at += 2;
  } else if (starts("h")) {
    out.size = Size::kShort;
    ++at;
  } else if (starts("l") || starts("w")) {
    out.size = Size::kWide;  // long is 32 bits on the guest; for c and s it means wide
    ++at;
  } else if (starts("L") || starts("z") || starts("t") || starts("j")) {
    // The character has to be looked at before the position moves on. Only 'j' stands for 64 bits
    // here; the others keep the 32-bit default.
    out.size = format[at] == 'j' ? Size::kLongLong : Size::kDefault;
    ++at;
  }
  if (at >= format.size()) return false;
  out.kind = format[at++];
  return true;
}

// Rebuilds the conversion for the host with a length that fits the host type, not the guest's.
// Flag '-', width 8 and precision 3 with "ll" and 'd' give "%-8.3lld".
std::string HostFormat(const Conversion& c, std::string_view length, char kind) {
  std::string host_format = "%" + c.flags;
  if (c.width >= 0) host_format += std::to_string(c.width);
  if (c.precision >= 0) host_format += "." + std::to_string(c.precision);
  host_format += length;
  host_format += kind;
  return host_format;
}

template <typename T>
std::string Printf(const std::string& host_format, T value) {
  // The first call only measures, so the string can be made to the exact length.
  const int length = std::snprintf(nullptr, 0, host_format.c_str(), value);
  std::string text(static_cast<size_t>(length), '\0');
  // The extra byte is for the terminator, which lands on the string's own closing null.
  std::snprintf(text.data(), text.size() + 1, host_format.c_str(), value);
  return text;
}

std::string FormatInteger(const Conversion& c, GuestArgumentReader& arguments) {
  const uint64_t bits = c.size == Size::kLongLong ? arguments.NextBits() : arguments.NextWord();
  const bool is_signed = c.kind == 'd' || c.kind == 'i';
  int64_t value = 0;
  // Cuts the value to its guest size, then widens it by sign or with zeros so that the host can
  // print it as 64 bits. The word 0x1FF prints as -1 with "%hhd" and as 255 with "%hhu";
  // 0xFFFFFFFF prints as -1 with "%d" and as 4294967295 with "%u".
  switch (c.size) {
    case Size::kChar:
      value = is_signed ? int64_t{static_cast<int8_t>(bits)} : int64_t{static_cast<uint8_t>(bits)};
      break;
    case Size::kShort:
      value = is_signed ? int64_t{static_cast<int16_t>(bits)} : int64_t{static_cast<uint16_t>(bits)};
      break;
    case Size::kLongLong:
      value = static_cast<int64_t>(bits);
      break;
    default:
      value = is_signed ? int64_t{static_cast<int32_t>(bits)} : int64_t{static_cast<uint32_t>(bits)};
      break;
  }
  const std::string host_format = HostFormat(c, "ll", c.kind);
  return is_signed ? Printf(host_format, static_cast<long long>(value))
                   : Printf(host_format, static_cast<unsigned long long>(value));
}

// Wide characters outside Latin-1 have no narrow form and print as '?'.
char Narrow(uint16_t wide) { return wide <= 0xFF ? static_cast<char>(wide) : '?'; }

std::string ReadText(uint32_t address, bool wide, int precision) {
  const size_t limit = precision < 0 ? SIZE_MAX : static_cast<size_t>(precision);
  if (!wide) return rex::ReadGuestString(address, limit);
  std::string text;
  // The limit is tested before each load, so "%.3S" reads at most three units and its text needs
  // no terminator within them.
  for (uint32_t at = address; text.size() < limit; at += 2) {
    const uint16_t unit = rex::Load<uint16_t>(at);
    if (unit == 0) break;
    text += Narrow(unit);
  }
  return text;
}

// Pads with spaces only and never shortens: "ab" at width 5 gets three spaces in front, or behind
// with the '-' flag.
std::string Pad(const Conversion& c, std::string text) {
  if (c.width < 0 || text.size() >= static_cast<size_t>(c.width)) return text;
  const std::string padding(static_cast<size_t>(c.width) - text.size(), ' ');
  return c.flags.find('-') != std::string::npos ? text + padding : padding + text;
}

std::string FormatOne(const Conversion& c, GuestArgumentReader& arguments) {
  switch (c.kind) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
      return FormatInteger(c, arguments);
    case 'c':
    case 'C': {
      const uint32_t word = arguments.NextWord();
      const bool wide = c.kind == 'C' || c.size == Size::kWide;
      // A zero character still yields a string of length 1, so it counts towards the output's
      // length.
      return Pad(c, std::string(1, wide ? Narrow(static_cast<uint16_t>(word)) : static_cast<char>(word)));
    }
    case 's':
    case 'S': {
      const uint32_t address = arguments.NextWord();
      if (address == 0) return Pad(c, "(null)");
      return Pad(c, ReadText(address, c.kind == 'S' || c.size == Size::kWide, c.precision));
    }
    case 'p':
      // Prints eight upper-case hex digits without a prefix; the width is honoured and the
      // precision ignored.
      return Pad(c, Printf(std::string("%08X"), arguments.NextWord()));
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      return Printf(HostFormat(c, "", c.kind), arguments.NextDouble());
    case 'n':
      // The pointer is still taken off the list, so the arguments after it stay in step.
      arguments.NextWord();  // writing through a format argument is refused
      return {};
    case '%':
      return "%";
    default:
      return std::string(1, c.kind);  // an unknown conversion prints as itself
  }
}

// The terminator is written only if there is room for it. With count 4, "abc" is terminated and
// returns 3, "abcd" fills the buffer unterminated and returns 4, and "abcde" leaves "abcd" and
// returns -1. With count 0 nothing is written, and only an empty text returns 0.
int32_t WriteBounded(uint32_t buffer, uint32_t count, const std::string& text) {
  const uint32_t length = static_cast<uint32_t>(text.size());
  if (length < count) {
    rex::WriteGuestString(buffer, text, count);
    return static_cast<int32_t>(length);
  }
  if (count != 0) std::memcpy(rex::GuestPtr(buffer), text.data(), count);
  return length == count ? static_cast<int32_t>(length) : -1;
}

std::string FormatFromGuest(uint32_t format, uint32_t list) {
  GuestArgumentReader arguments(list);
  return FormatGuest(rex::ReadGuestString(format), arguments);
}

// The variadic arguments of a guest call, from integer register `first` on, as a guest argument list.
uint32_t SpillRegisters(rex::PPCContext& context, int first, rex::GuestStackAllocation& slots) {
  // One 8-byte slot is filled for each register up to r10, so the allocation must hold 8 * (11 -
  // first) bytes.
  uint32_t at = slots.address();
  for (int r = first; r <= 10; ++r, at += 8) rex::Store<uint64_t>(at, context.r[r]);
  return slots.address();
}

}  // namespace

std::string FormatGuest(std::string_view format, GuestArgumentReader& arguments) {
  std::string out;
  size_t at = 0;
  while (at < format.size()) {
    const size_t percent = format.find('%', at);
    out += format.substr(at, percent == std::string_view::npos ? std::string_view::npos : percent - at);
    if (percent == std::string_view::npos) break;
    at = percent + 1;
    Conversion conversion;
    // A format that ends inside a conversion ends the output there: "50%" gives "50".
    if (!ParseConversion(format, at, arguments, conversion)) break;
    out += FormatOne(conversion, arguments);
  }
  return out;
}

int32_t _vsnprintf(uint32_t buffer, uint32_t count, uint32_t format, uint32_t list) {
  return WriteBounded(buffer, count, FormatFromGuest(format, list));
}

// The guest's buffer must have room for the whole text and its terminator, as no bound is passed.
// The text is complete before the buffer is touched, so the buffer may itself be one of the
// arguments.
int32_t vsprintf(uint32_t buffer, uint32_t format, uint32_t list) {
  const std::string text = FormatFromGuest(format, list);
  rex::WriteGuestString(buffer, text, static_cast<uint32_t>(text.size() + 1));
  return static_cast<int32_t>(text.size());
}

int32_t sprintf(rex::PPCContext& context) {
  // Six slots for r5 to r10, as r3 and r4 hold the buffer and the format. They must last until
  // vsprintf has read the list.
  rex::GuestStackAllocation slots(8 * 6);
  const uint32_t list = SpillRegisters(context, 5, slots);
  return vsprintf(static_cast<uint32_t>(context.r[3]), static_cast<uint32_t>(context.r[4]), list);
}

int32_t _snprintf(rex::PPCContext& context) {
  // Five slots here, since the count moves the format to r5 and the variadic arguments start at
  // r6.
  rex::GuestStackAllocation slots(8 * 5);
  const uint32_t list = SpillRegisters(context, 6, slots);
  return _vsnprintf(static_cast<uint32_t>(context.r[3]), static_cast<uint32_t>(context.r[4]),
                    static_cast<uint32_t>(context.r[5]), list);
}

}  // namespace sdk::crt

REX_FUNC_IN(sdk_crt, _vsnprintf);
REX_FUNC_IN(sdk_crt, vsprintf);
REX_FUNC_IN(sdk_crt, sprintf);
REX_FUNC_IN(sdk_crt, _snprintf);

// Big-endian values as they lie in guest memory.
//
// `be<T>` stores a T in the guest's byte order and converts on every read and
// write. It has alignment 1, so records built from `be<>` fields overlay guest
// memory at any address without padding.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace rex {

template <typename T>
concept GuestScalar = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool> &&
                      (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);

template <typename T>
requires std::is_integral_v<T>
constexpr T ByteSwap(T value) {
  using U = std::make_unsigned_t<T>;
  const U bits = static_cast<U>(value);
  if constexpr (sizeof(T) == 1) {
    return value;
  } else if constexpr (sizeof(T) == 2) {
    return static_cast<T>(__builtin_bswap16(bits));
  } else if constexpr (sizeof(T) == 4) {
    return static_cast<T>(__builtin_bswap32(bits));
  } else {
    return static_cast<T>(__builtin_bswap64(bits));
  }
}

template <typename Bits>
using BitsFor = std::conditional_t<
    sizeof(Bits) == 1, uint8_t,
    std::conditional_t<sizeof(Bits) == 2, uint16_t, std::conditional_t<sizeof(Bits) == 4, uint32_t, uint64_t>>>;

// Converts between a host value and its big-endian byte image.
template <GuestScalar T>
constexpr BitsFor<T> ToGuestBits(T value) {
  auto bits = std::bit_cast<BitsFor<T>>(value);
  if constexpr (std::endian::native == std::endian::little) bits = ByteSwap(bits);
  return bits;
}

template <GuestScalar T>
constexpr T FromGuestBits(BitsFor<T> bits) {
  if constexpr (std::endian::native == std::endian::little) bits = ByteSwap(bits);
  return std::bit_cast<T>(bits);
}

// Reads and writes a big-endian value at an arbitrary (possibly unaligned) host address.
template <GuestScalar T>
inline T LoadBigEndian(const void* where) {
  BitsFor<T> bits;
  std::memcpy(&bits, where, sizeof(bits));
  return FromGuestBits<T>(bits);
}

template <GuestScalar T>
inline void StoreBigEndian(void* where, T value) {
  const BitsFor<T> bits = ToGuestBits(value);
  std::memcpy(where, &bits, sizeof(bits));
}

template <GuestScalar T>
class be {
 public:
  using value_type = T;

  constexpr be() = default;
  constexpr be(T value) { Set(value); }  // NOLINT: implicit by design, like the value it holds

  constexpr operator T() const { return Get(); }  // NOLINT
  constexpr T Get() const {
    if (!std::is_constant_evaluated()) return LoadBigEndian<T>(bytes_);
    BitsFor<T> bits = 0;
    for (unsigned i = 0; i < sizeof(T); ++i) bits = static_cast<BitsFor<T>>((bits << 8) | bytes_[i]);
    return std::bit_cast<T>(bits);
  }
  constexpr void Set(T value) {
    if (!std::is_constant_evaluated()) return StoreBigEndian<T>(bytes_, value);
    auto bits = std::bit_cast<BitsFor<T>>(value);
    for (int i = sizeof(T) - 1; i >= 0; --i) {
      bytes_[i] = static_cast<uint8_t>(bits & 0xFF);
      if constexpr (sizeof(T) > 1) bits = static_cast<BitsFor<T>>(bits >> 8);
    }
  }
  constexpr be& operator=(T value) {
    Set(value);
    return *this;
  }

  // Raw big-endian image, as the bytes lie in memory read as a host integer.
  BitsFor<T> raw() const {
    BitsFor<T> bits;
    std::memcpy(&bits, bytes_, sizeof(bits));
    return bits;
  }

  be& operator+=(T v) { return *this = static_cast<T>(Get() + v); }
  be& operator-=(T v) { return *this = static_cast<T>(Get() - v); }
  be& operator*=(T v) { return *this = static_cast<T>(Get() * v); }
  be& operator/=(T v) { return *this = static_cast<T>(Get() / v); }
  be& operator|=(T v) requires std::is_integral_v<T> { return *this = static_cast<T>(Get() | v); }
  be& operator&=(T v) requires std::is_integral_v<T> { return *this = static_cast<T>(Get() & v); }
  be& operator^=(T v) requires std::is_integral_v<T> { return *this = static_cast<T>(Get() ^ v); }
  be& operator++() requires std::is_integral_v<T> { return *this = static_cast<T>(Get() + 1); }
  be& operator--() requires std::is_integral_v<T> { return *this = static_cast<T>(Get() - 1); }

 private:
  uint8_t bytes_[sizeof(T)] = {};
};

static_assert(sizeof(be<uint64_t>) == 8 && alignof(be<uint64_t>) == 1);

}  // namespace rex

// Record overlays: a packed struct of `be<>` fields, checked against the
// layout table it reproduces.
#define REX_CHECK_SIZE(Record, bytes) static_assert(sizeof(Record) == (bytes), #Record " has the wrong size")
#define REX_CHECK_OFFSET(Record, field, at) \
  static_assert(offsetof(Record, field) == (at), #Record "::" #field " is at the wrong offset")

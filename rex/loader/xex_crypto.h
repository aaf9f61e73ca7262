// AES-128 and SHA-1 as the container uses them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace rex::loader {

using AesKey = std::array<uint8_t, 16>;
using Sha1Digest = std::array<uint8_t, 20>;

// Decrypts one 16-byte block in ECB mode (turns the stored image key into the session key).
AesKey DecryptAesBlock(const AesKey& key, const AesKey& block);

// Decrypts data in place as one AES-128-CBC stream with a zero IV. Only whole
// 16-byte blocks are decrypted; a shorter tail is left as stored.
void DecryptAesCbc(const AesKey& key, std::span<uint8_t> data);

Sha1Digest Sha1(std::span<const uint8_t> data);

}  // namespace rex::loader

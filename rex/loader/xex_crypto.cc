#include "rex/loader/xex_crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "rex/base/fatal.h"

namespace rex::loader {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Failures here are resource exhaustion inside the crypto library, never bad input.
void Require(bool ok, const char* what) {
  if (!ok) Fatal("AES-128 {} failed inside the crypto library", what);
}

void DecryptBlocks(const EVP_CIPHER* cipher, const AesKey& key, const uint8_t* in, uint8_t* out, size_t length) {
  static constexpr uint8_t kZeroIv[16] = {};
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  Require(context != nullptr, "context creation");
  Require(EVP_DecryptInit_ex(context.get(), cipher, nullptr, key.data(), kZeroIv) == 1, "set-up");
  Require(EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1, "set-up");
  // EVP takes int lengths: feed large buffers in pieces, the CBC state carries over.
  constexpr size_t kPiece = size_t{1} << 30;
  for (size_t done = 0; done < length;) {
    const size_t piece = std::min(kPiece, length - done);
    int written = 0;
    Require(EVP_DecryptUpdate(context.get(), out + done, &written, in + done, static_cast<int>(piece)) == 1,
            "decryption");
    done += piece;
  }
  int tail = 0;
  Require(EVP_DecryptFinal_ex(context.get(), out + length, &tail) == 1, "decryption");
}

}  // namespace

AesKey DecryptAesBlock(const AesKey& key, const AesKey& block) {
  AesKey plain;
  DecryptBlocks(EVP_aes_128_ecb(), key, block.data(), plain.data(), plain.size());
  return plain;
}

void DecryptAesCbc(const AesKey& key, std::span<uint8_t> data) {
  const size_t whole = data.size() & ~size_t{15};
  if (whole != 0) DecryptBlocks(EVP_aes_128_cbc(), key, data.data(), data.data(), whole);
}

Sha1Digest Sha1(std::span<const uint8_t> data) {
  Sha1Digest digest;
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1 ||
      length != digest.size()) {
    Fatal("SHA-1 failed inside the crypto library");
  }
  return digest;
}

}  // namespace rex::loader

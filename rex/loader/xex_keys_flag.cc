#include "rex/loader/xex_keys_flag.h"

#include "rex/loader/aes_key_list.h"

REX_DEFINE_FLAG(std::string, xex_keys, "", "Loader",
                "Common AES-128 keys of the console's executables: 32 hex digits each, comma-separated, tried in order",
                .Restart());

namespace rex::loader {

bool CommonKeysFromFlag(std::vector<AesKey>& keys, std::string& error) {
  return ParseAesKeyList(FLAGS_xex_keys_storage_(), keys, error);
}

}  // namespace rex::loader

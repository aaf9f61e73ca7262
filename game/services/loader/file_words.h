// File words: a word of an owner's record that holds a file's request while it
// loads and, once the owner takes the file over, its handle or its data. A
// request the loader refuses leaves the word 0, logged under the owner's name;
// every step below skips a word of 0, and a word that holds neither a request
// nor a handle of the loader's pools is never read as one.
#pragma once

#include <cstdint>
#include <string_view>

#include "rex/base/byte_order.h"

// Requests archive entry `id` (want_handle as LoaderRequest takes it) for
// `owner` ("battle", "large menu", ...); 0, logged, when the loader refuses.
uint32_t FileWordRequest(int32_t id, int32_t want_handle, std::string_view owner);
// Whether `word` is one of the loader's requests, or one of its loaded-data handles.
bool FileWordIsRequest(uint32_t word);
bool FileWordIsHandle(uint32_t word);
// Whether `word` holds a request still loading; false for 0, a handle, or a
// request that is done or failed.
bool FileWordLoading(uint32_t word);
// Whether `word` holds a request whose transfer failed.
bool FileWordFailed(uint32_t word);
// Takes the loaded-data handle of the finished request in `word` over: the word
// then holds the handle (whose reference the owner holds) and the request is
// closed. Returns the data address; 0 for an empty word, and 0 with the word
// cleared and the request closed (logged) when it holds no loaded data.
uint32_t FileWordTakeHandle(rex::be<uint32_t>& word, std::string_view owner);
// Takes the data of the finished request in `word` over without a handle: the
// data then belongs to the owner until it frees it, the request is closed and
// the word cleared. 0 for an empty word, and 0 (logged) for a failed load;
// `size`, when given, receives the byte count.
uint32_t FileWordTakeData(rex::be<uint32_t>& word, std::string_view owner, rex::be<uint32_t>* size = nullptr);
// Lets go of the file in `word`: a request is closed, a handle released; the word becomes 0.
void FileWordDrop(rex::be<uint32_t>& word, std::string_view owner);

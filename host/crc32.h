// Name codes and the two in-place descramblers.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvin {

// Standard CRC-32 (reflected 0xEDB88320, initial all ones, final inversion) of the text's bytes.
uint32_t Crc32String(std::string_view text);

// Name hash of a data file: CRC-32 of the file name without folders, single-byte letters lowered.
uint32_t DataFileNameHash(std::string_view name);

// XOR descramblers over 1024-byte blocks; each is its own inverse. Negative lengths do nothing.
void DescrambleScriptObject(uint8_t* buffer, int32_t length);
void DescrambleImageData(uint8_t* buffer, int32_t length);
// Derives the image table from a key text (called for pic_set_key).
void SetImageScrambleKey(std::string_view key);
// True once SetImageScrambleKey has been called in this run.
bool ImageScrambleKeySet();
// Test aid: back to the all-zero image table of a run without a key.
void ResetImageScrambleKeyForTesting();

}  // namespace sorvin

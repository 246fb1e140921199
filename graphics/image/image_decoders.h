// Readers that turn image files of the data sets into pages: BMP, PNG, and the engine's own
// LZ formats ".qvt" (24-bit, optionally a difference image, optionally scrambled) and ".qv8"
// (8-bit). Files are read through the file layer without asking: a missing file is simply no
// page. Main thread only; the decode caches are single instances.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/pages/page.h"

namespace sorvin {

// BMP. Names are full file names; a base name ending in "_" asks for the mask plane (255 - A of
// a 32-bit file) of the file without the "_".
TPage* DecodeBmp(std::string_view name);  // the reader's own kept page, or null
int BmpExists(std::string_view name);
int32_t GetBmpWidth(std::string_view name);
int32_t GetBmpHeight(std::string_view name);
TPage* LoadBmp(std::string_view name);  // caller-owned copy, or null
// 1 when the request gives a 24-bit page (decoding it if needed).
int IsBmp24Bit(std::string_view name);

// PNG. Every failure shows one "PNG エラー" box per name and leaves no page under that name.
int DecodePng(std::string_view name);  // 0 done (or same name as last time), -1 failed
int PngExists(std::string_view name);
int32_t GetPngWidth(std::string_view name);
int32_t GetPngHeight(std::string_view name);
TPage* LoadPng(std::string_view name);

// Size of a ".qvt" or ".qv8" file read from its header alone (0 for another magic).
void ReadImageHeader(std::string_view name);
int32_t GetImageHeaderWidth(std::string_view name);
int32_t GetImageHeaderHeight(std::string_view name);
void StoreImageHeader(std::string_view name, uint32_t width, uint32_t height);

// The base image named by the last ".qvt" difference image; empty after any other file.
void SetBaseImageName(std::string_view name);
const std::string& GetBaseImageName();

// New caller-owned pages (keep 0), or null.
TPage* DecodeQvt(std::string_view name);
TPage* DecodeQv8(std::string_view name);

// A non-empty text builds the key table of the scrambled ".qvt" variants.
void SetImageKey(std::string_view key);

// The two bytes a scrambled ".qvt" carries after its LZ data, checked after descrambling.
constexpr uint8_t kQvtCheckValue[2] = {0x5A, 0xC3};

// Test aid: forgets every decode cache (call after the page store was emptied).
void ResetImageDecodersForTesting();

}  // namespace sorvin

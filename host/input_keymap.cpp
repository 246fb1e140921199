/*
 * Builds the two lookup tables for virtual keys: what each key means to the input layer, and which
 * keys do not end mouse mode. Keys outside the ranges get the word 0. InitState in
 * host/input_state.cpp fills both tables, and SetSpaceErases may later overwrite the word for
 * Space.
 */
#include <cstring>

#include "host/input_codes.h"

namespace sorvin {
namespace {

struct TKeyRange {
  uint8_t first, last;
  uint16_t word;
};

// Both ends belong to a range: 0x2D to 0x2E makes Insert and Delete cancel keys.
constexpr TKeyRange kKeyMap[] = {
    {0x05, 0x05, kMapOwn},
    {0x09, 0x09, kMapOwn},
    {0x0C, 0x0C, kMapOwn},
    {0x0D, 0x0D, kMapOwn | kMapDecide},
    {0x10, 0x11, kMapOwn | kMapAux},
    {0x14, 0x14, kMapOwn | kMapAux},
    {0x17, 0x17, kMapOwn},
    {0x1B, 0x1B, kMapOwn | kMapCancel},
    {0x20, 0x20, kMapOwn | kMapDecide},
    {0x21, 0x22, kMapOwn},
    {0x23, 0x23, kMapOwn | kMapCancel},
    {0x24, 0x24, kMapOwn},
    {0x25, 0x25, kMapOwn | kMapLeft},
    {0x26, 0x26, kMapOwn | kMapUp},
    {0x27, 0x27, kMapOwn | kMapRight},
    {0x28, 0x28, kMapOwn | kMapDown},
    {0x2D, 0x2E, kMapOwn | kMapCancel},
    {0x2F, 0x2F, kMapOwn},
    {0x30, 0x38, kMapOwn},
    {0x40, 0x57, kMapOwn},
    {0x58, 0x58, kMapOwn | kMapDecide},
    {0x59, 0x59, kMapOwn},
    {0x5A, 0x5A, kMapOwn | kMapCancel},
    {0x60, 0x60, kMapOwn | kMapCancel},
    {0x61, 0x61, kMapOwn},
    {0x62, 0x62, kMapOwn | kMapDown},
    {0x63, 0x63, kMapOwn},
    {0x64, 0x64, kMapOwn | kMapLeft},
    {0x65, 0x65, kMapOwn},
    {0x66, 0x66, kMapOwn | kMapRight},
    {0x67, 0x67, kMapOwn},
    {0x68, 0x68, kMapOwn | kMapUp},
    {0x69, 0x6F, kMapOwn},
    {0x90, 0x91, kMapOwn},
};

}  // namespace

void FillKeyMap(uint16_t map[kInputCodeCount], uint16_t stay[kInputCodeCount]) {
  // The size is spelled out because an array parameter is really a pointer, and sizeof map would
  // give the pointer's size.
  std::memset(map, 0, sizeof(uint16_t) * kInputCodeCount);
  std::memset(stay, 0, sizeof(uint16_t) * kInputCodeCount);
  for (const TKeyRange& r : kKeyMap)
    for (int k = r.first; k <= r.last; ++k) map[k] = r.word;
  // Modifier keys, Space and the function keys leave the user in mouse mode.
  stay[0x10] = stay[0x11] = stay[0x20] = 1;
  for (int k = 0x70; k <= 0x87; ++k) stay[k] = 1;
}

}  // namespace sorvin

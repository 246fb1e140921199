/*
 * Splits wider values into halves, low half first, down to U8: 0x1234 is stored as 34 12.
 */
#include "platform/byte_writer.h"

namespace sorvin {

void ByteWriter::U16(uint16_t v) {
  U8(static_cast<uint8_t>(v));
  U8(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::U32(uint32_t v) {
  U16(static_cast<uint16_t>(v));
  U16(static_cast<uint16_t>(v >> 16));
}

}  // namespace sorvin

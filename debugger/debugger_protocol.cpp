/*
 * Turns break reports and values into fixed-size byte records and back. The fields carry no tags,
 * so each encoder and its decoder must keep the same order and widths, and a decoder refuses a
 * record of another size.
 */
#include "debugger/debugger_protocol.h"

#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/sjis.h"

namespace sorvin::dbg {

std::string EncodeBreakRecord(std::string_view object_name, int32_t line) {
  // The name field ends with at least one NUL, and the four spare bytes are zero.
  std::string name = sjis::Cut(object_name, kBreakNameSize - 1);
  // Padding past the name field puts the line number at offset kBreakNameSize + 4, where the
  // decoder starts reading.
  name.resize(kBreakNameSize + 4, '\0');
  ByteWriter w;
  w.Bytes(name);
  w.I32(line);
  return w.Take();
}

bool DecodeBreakRecord(std::string_view bytes, TDebugBreakRecord& out) {
  if (bytes.size() != kBreakRecordSize) return false;
  std::string_view name = bytes.substr(0, kBreakNameSize);
  size_t end = name.find('\0');
  // A name that fills the field without a NUL is refused.
  if (end == std::string_view::npos) return false;
  ByteReader in(bytes, kBreakNameSize + 4);
  out.object_name.assign(name.substr(0, end));
  out.line = in.I32();
  return in.ok();
}

std::string EncodeValueRecord(const TDebugValueRecord& v) {
  ByteWriter w;
  w.U32(v.name);
  w.I32(v.type);
  w.I32(v.scope);
  w.U32(v.payload);
  return w.Take();
}

bool DecodeValueRecord(std::string_view bytes, TDebugValueRecord& out) {
  if (bytes.size() != kValueRecordSize) return false;
  ByteReader in(bytes);
  out.name = in.U32();
  out.type = in.I32();
  out.scope = in.I32();
  out.payload = in.U32();
  return in.ok();
}

}  // namespace sorvin::dbg

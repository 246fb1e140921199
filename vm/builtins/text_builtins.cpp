// String built-ins over CP932 text, counted in characters (vm/values/text_ops.h).
#include <cstdio>

#include "host/crc32.h"
#include "platform/sjis.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/values/text_ops.h"

namespace sorvin {
namespace {

// Script integers are signed, but the text functions take unsigned positions and counts. A
// negative one wraps to a huge value: -1 becomes 4294967295.
uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
std::string_view Text(TBuiltinCall& c, int k) { return ArgString(c, k); }
// Clips the argument to the text buffer's limit before the operation sees it, so anything past the
// limit has no part in the result.
std::string_view Buffered(TBuiltinCall& c, int k) { return ClipToTextBuffer(ArgString(c, k)); }

int text_mid(TBuiltinCall& c) {
  return ReturnString(c, TextMid(Text(c, 0), U(ArgInt(c, 1)), U(ArgInt(c, 2))));
}
int text_left(TBuiltinCall& c) { return ReturnString(c, TextLeft(Text(c, 0), U(ArgInt(c, 1)))); }
int text_right(TBuiltinCall& c) { return ReturnString(c, TextRight(Text(c, 0), U(ArgInt(c, 1)))); }
int text_cmp(TBuiltinCall& c) { return ReturnInt(c, TextCompare(Text(c, 0), Text(c, 1))); }
int text_icmp(TBuiltinCall& c) { return ReturnInt(c, TextCompareIgnoreCase(Text(c, 0), Text(c, 1))); }
int text_len(TBuiltinCall& c) { return ReturnInt(c, TextCharCount(Text(c, 0))); }
int int_to_text(TBuiltinCall& c) {
  // A 32-bit int needs at most 11 characters and the terminator, as in -2147483648, so the text is
  // never cut.
  char buf[128];
  std::snprintf(buf, sizeof buf, "%d", ArgInt(c, 0));
  return ReturnString(c, buf);
}
int text_to_int(TBuiltinCall& c) { return ReturnInt(c, TextToInt(Text(c, 0))); }
int csv_count(TBuiltinCall& c) { return ReturnInt(c, CsvCount(Text(c, 0))); }
int csv_field(TBuiltinCall& c) { return ReturnString(c, CsvField(Buffered(c, 0), ArgInt(c, 1))); }
int text_lower(TBuiltinCall& c) { return ReturnString(c, sjis::ToLower(Buffered(c, 0))); }
int text_upper(TBuiltinCall& c) { return ReturnString(c, sjis::ToUpper(Buffered(c, 0))); }
int text_find(TBuiltinCall& c) { return ReturnInt(c, TextFindIgnoreCase(Buffered(c, 0), Buffered(c, 1))); }
int text_hash(TBuiltinCall& c) {
  // Lower-casing comes before the CRC, so "ABC" and "abc" give the same number. The cast keeps the
  // 32 bits: a CRC of 0x80000000 or more reaches the script as a negative int, 0xFFFFFFFF as -1.
  return ReturnInt(c, static_cast<int32_t>(Crc32String(sjis::ToLower(Buffered(c, 0)))));
}

constexpr auto kN = TBuiltinKind::kNormal;
// No signature here has "[" or "*", so the argument count must match exactly: "sii" takes three.
// An 'i' refuses a float. CheckBuiltinArguments tests this before the handler runs, so the
// handlers fetch their arguments without checks of their own.
constexpr TBuiltinRow kRows[] = {
    {0x8aef9167, "text_mid", kN, "sii", text_mid},     {0x06906970, "text_left", kN, "si", text_left},
    {0x25401a1f, "text_right", kN, "si", text_right},  {0x5c823701, "text_cmp", kN, "ss", text_cmp},
    {0x45815f6d, "text_icmp", kN, "ss", text_icmp},    {0xb0c8f550, "text_len", kN, "s", text_len},
    {0x6f769889, "int_to_text", kN, "i", int_to_text}, {0x109ca5db, "text_to_int", kN, "s", text_to_int},
    {0x00d696cc, "csv_count", kN, "s", csv_count},     {0x3fe05b39, "csv_field", kN, "si", csv_field},
    {0xad74d9ac, "text_lower", kN, "s", text_lower},   {0x266a3c79, "text_upper", kN, "s", text_upper},
    {0x69db4512, "text_find", kN, "ss", text_find},    {0x4694366a, "text_hash", kN, "s", text_hash},
};

}  // namespace

const TBuiltinFamily kTextBuiltins{"text", kRows};

}  // namespace sorvin

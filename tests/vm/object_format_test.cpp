/*
 * Checks the script object format from both ends, the assembler that writes it and the parser that
 * reads it. A small object built byte by byte is the reference: the assembler must produce exactly
 * these bytes from equivalent source, the parser must recover their fields, and damaged copies
 * must be refused. Further tables pin down the opcode numbers, the operand bytes of single
 * instructions and the sources the assembler has to reject.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/crc32.h"
#include "tests/support/assembler.h"
#include "tests/support/assembler_opcodes.h"
#include "vm/objects/script_object.h"

namespace sorvin {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first by shifting, so the result does not depend on the byte order of the
// machine.
void Put32(Bytes& b, uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// Laid out by hand from the file and instruction tables, independent of the assembler.
Bytes HandLaidObject() {
  // Fifteen characters and a closing 0 fill the 16 bytes; the 0 is part of the format, and a case
  // below replaces it.
  const char magic[16] = {'S', 'o', 'r', 'v', 'i', 'n', 'O', 'b', 'j', 'V', '1', '.', '0', '0', '0', 0};
  Bytes b(magic, magic + 16);
  Put32(b, 0);  // entry
  Put32(b, 3);  // line count
  Put32(b, 2);  // functions
  Put32(b, 0x11111111);
  Put32(b, 0);
  Put32(b, 0x22222222);
  // Offsets count from the start of the code, not of the file. The first function takes 48 bytes:
  // 4 for line, 6 for each push_int, 12 for the call, 10 for the assignment, 6 for the jump, and 2
  // each for pop and return.
  Put32(b, 48);
  Put32(b, 78);                                                               // code size
  Bytes code = {0x3A, 0x08, 0x01, 0x00,                                       // line 1
                0x00, 0x08, 0x02, 0x00, 0x00, 0x00,                           // push_int 2
                0x00, 0x08, 0x28, 0x00, 0x00, 0x00,                           // push_int 40
                0x0F, 0x08, 0x22, 0x22, 0x22, 0x22, 0, 0, 0, 0, 0x02, 0x00};  // call, cache 0, 2 args
  code.insert(code.end(), {0x10, 0x02, 0x20, 0x00});                          // = int, dropped; global scope
  Put32(code, Crc32String("@r"));
  // The jump distance counts from the end of the jump: it ends at byte 44, so +2 lands on the
  // return at 46.
  code.insert(code.end(), {0xFF, 0xFF,                          // slot -1
                           0x2C, 0x08, 0x02, 0x00, 0x00, 0x00,  // jmp +2 over the pop
                           0x2F, 0x08, 0x2B, 0x08,              // pop, return
                           0x36, 0x08, 0x02, 0x00, 0x00, 0x00,  // argcheck int int
                           0x02, 0x08, 0x60, 0x00});            // load local int
  // Both loads take 10 bytes, four of them the name's hash. Their slots, -2 and -3, are stored as
  // FE FF and FD FF.
  Put32(code, Crc32String("_a"));
  code.insert(code.end(), {0xFE, 0xFF, 0x02, 0x08, 0x60, 0x00});
  Put32(code, Crc32String("_b"));
  code.insert(code.end(), {0xFD, 0xFF, 0x18, 0x01, 0x2B, 0x08});  // add.i, return
  b.insert(b.end(), code.begin(), code.end());
  return b;
}

// The same program as source. Any change to its instructions, names or order has to be made in
// HandLaidObject too, including the offset 48 and the size 78.
constexpr const char* kSameProgram = R"(
  .entry main
  .lines 3
  .func 0x11111111 main
  .func 0x22222222 add
main:
  line 1
  push_int 2
  push_int 40
  call 0x22222222 2
  setd.let.i @r
  jmp skip
  pop
skip: return
add:
  argcheck int int
  load _a:int slot=-2
  load _b:int slot=-3
  add.i
  return
)";

TEST(ObjectFormat, HandLaidFixtureMatchesAssemblerAndLoader) {
  Bytes hand = HandLaidObject();
  test::AsmResult r = test::Assemble(kSameProgram);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.bytes, hand);

  TParsedObject p;
  std::string why;
  ASSERT_TRUE(ParseScriptObject(std::string(hand.begin(), hand.end()), p, &why)) << why;
  EXPECT_FALSE(p.scrambled);
  EXPECT_EQ(p.entry, 0);
  EXPECT_EQ(p.line_count, 3);
  ASSERT_EQ(p.functions.size(), 2u);
  EXPECT_EQ(p.functions[1].name, 0x22222222u);
  EXPECT_EQ(p.functions[1].offset, 48u);
  ASSERT_EQ(p.code.size(), 78u);
  // Byte 48 is the low opcode byte of argcheck, the first instruction of the second function, so
  // offset and code agree.
  EXPECT_EQ(p.code[48], 0x36);
}

TEST(ObjectFormat, EveryInstructionHasOneMnemonic) {
  const auto& table = test::OpcodeTable();
  std::set<int> codes;
  int operators = 0, assigns = 0, elems = 0, others = 0;
  for (const auto& [name, info] : table) {
    // insert() reports false for a code already in the set, so two mnemonics sharing one opcode
    // fail here.
    EXPECT_TRUE(codes.insert(info.code).second) << name;
    // The opcode number alone decides the group, and each limit belongs to the group above it:
    // 0x1B0 is already an assignment and 0x270 an element form.
    if (info.code < 0x1B0)
      ++operators;
    else if (info.code < 0x270)
      ++assigns;
    else if (info.code < 0x800)
      ++elems;
    else
      ++others;
  }
  EXPECT_EQ(operators, 48);
  EXPECT_EQ(assigns, 42);
  EXPECT_EQ(elems, 36);
  EXPECT_EQ(others, 37);
  const std::pair<const char*, int> spot[] = {
      {"shr.i", 0x128},      {"shl.i", 0x130},      {"ge.f", 0x149},       {"ne.sa", 0x165},
      {"plus.f", 0x1A9},     {"set.shl.i", 0x1E0},  {"set.shr.i", 0x1E8},  {"setd.or.i", 0x260},
      {"set.let.sa", 0x1B5}, {"eset.add.s", 0x292}, {"esetd.or.i", 0x320}, {"jmp_table", 0x850},
      {"on_return", 0x847},
  };
  // at() throws for a missing mnemonic, so a renamed entry fails the test instead of comparing
  // with a default.
  for (auto [name, code] : spot) EXPECT_EQ(table.at(name).code, code) << name;
}

// One instruction in source form and the exact code bytes expected for it.
struct EncodingCase {
  const char* source;
  Bytes code;
};

TEST(ObjectFormat, OperandEncodings) {
  // Opcodes are stored low byte first, so 01 08 is 0x0801. push_str counts and stores a closing
  // NUL, giving length 3 for "ab", while text stores two bytes and counts 2. In the jump table the
  // first entry ends at byte 8 and goes back 8 to reach 0; the second ends at byte 12, where the
  // code ends too, so it holds 0. on_decide ends at byte 6 and holds -6.
  const EncodingCase cases[] = {
      {"push_str \"ab\"", {0x01, 0x08, 0x03, 0x00, 'a', 'b', 0}},
      {"text \"ab\"", {0x40, 0x08, 0x02, 0x00, 'a', 'b'}},
      {"push_float 1.0", {0x03, 0x08, 0x00, 0x00, 0x80, 0x3F}},
      {"push_int -2", {0x00, 0x08, 0xFE, 0xFF, 0xFF, 0xFF}},
      {"syscall 0x01020304 3", {0x34, 0x08, 0x04, 0x03, 0x02, 0x01, 0x03, 0x00}},
      {"locals int sarr float", {0x29, 0x08, 0x03, 0x00, 0, 5, 1}},
      {"line -1", {0x3A, 0x08, 0xFF, 0xFF}},
      // post-decrement, bitwise not, thread scope, float type
      {"load %v:float code=7 slot=5 inc=post-- mod=bnot", {0x02, 0x08, 0x5C, 0x01, 7, 0, 0, 0, 5, 0}},
      // element assignment: element type string, three indices, eternal scope
      {"esetd.let.s #a code=9 idx=3", {0xD2, 0x02, 0x00, 0x1A, 9, 0, 0, 0, 0xFF, 0xFF}},
      {"load_elem @a:int code=1 idx=2", {0x37, 0x08, 0x20, 0x10, 1, 0, 0, 0, 0xFF, 0xFF}},
      // each entry counts from its own end: targets at 0 (back) and 16 (the end)
      {"top: jmp_table top end\nend:",
       {0x50, 0x08, 0x02, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
      {"back: on_decide back", {0x3B, 0x08, 0xFA, 0xFF, 0xFF, 0xFF}},
      {".bytes 99 09\n.u16 0x1234", {0x99, 0x09, 0x34, 0x12}},
  };
  for (const auto& c : cases) {
    // The .func line makes each snippet a complete object, since the parser refuses one without
    // functions. Comparing the parsed code leaves the header out of the expected bytes.
    test::AsmResult r = test::Assemble(std::string(".func 0x1\n") + c.source);
    ASSERT_TRUE(r.ok) << c.source << ": " << r.error;
    TParsedObject p;
    ASSERT_TRUE(ParseScriptObject(std::string(r.bytes.begin(), r.bytes.end()), p)) << c.source;
    EXPECT_EQ(p.code, c.code) << c.source;
  }
}

TEST(ObjectFormat, AssemblerRejectsBadSource) {
  const char* bad[] = {
      "jmp nowhere",     "frob 1",        "push_int", "load @x:blob", "syscall unknown_name 0",
      "push_str \"open", ".scramble\npop"};
  for (const char* src : bad) {
    test::AsmResult r = test::Assemble(std::string(".func 0x1\n") + src);
    EXPECT_FALSE(r.ok) << src;
    EXPECT_FALSE(r.error.empty()) << src;
  }
  test::AsmOptions named;
  // Built-in names resolve through this callback; a nullopt means the name is unknown. The id is
  // arbitrary, as the test checks only that assembly succeeds.
  named.builtin_id = [](std::string_view n) -> std::optional<uint32_t> {
    if (n == "time_wait") return 0xABCDu;
    return std::nullopt;
  };
  EXPECT_TRUE(test::Assemble(".func 0x1\nsyscall time_wait 1", named).ok);
}

// Each case damages the hand-laid object; none may be accepted or read out of bounds.
TEST(ObjectFormat, MalformedObjectsAreRejected) {
  const Bytes good = HandLaidObject();
  // Returns a copy with the four bytes at a file offset replaced, low byte first; at() throws if
  // an offset ever leaves the object.
  auto with = [&](size_t at, uint32_t v) {
    Bytes b = good;
    for (int k = 0; k < 4; ++k) b.at(at + k) = static_cast<uint8_t>(v >> (8 * k));
    return b;
  };
  // File offsets: entry 16, line count 20, function count 24, two 8-byte table entries from 28,
  // code size 44, code 48. The count 0x20000001 times 8 is 8 in 32 bits, so a wrapped product
  // would look like a single entry. Offset 78 and size 79 are each the first value past the valid
  // range.
  const std::pair<const char*, Bytes> cases[] = {
      {"magic without its NUL", with(12, 0x41303030)},
      {"bad magic", with(0, 0x00000000)},
      {"zero functions", with(24, 0)},
      {"function count past the end", with(24, 3)},
      {"function count overflowing 32 bits", with(24, 0x20000001)},
      {"function offset outside the code", with(40, 78)},
      {"entry outside the code", with(16, 1000)},
      {"code size 0", with(44, 0)},
      {"code size past the end", with(44, 79)},
      {"huge code size", with(44, 0xFFFFFFF0)},
      {"wild line count", with(20, 0xFFFFFFFF)},
      {"truncated code", Bytes(good.begin(), good.end() - 1)},
      {"truncated table", Bytes(good.begin(), good.begin() + 36)},
      {"truncated header", Bytes(good.begin(), good.begin() + 22)},
      {"empty file", Bytes()},
  };
  for (const auto& [name, bytes] : cases) {
    TParsedObject p;
    std::string why;
    EXPECT_FALSE(ParseScriptObject(std::string(bytes.begin(), bytes.end()), p, &why)) << name;
    // A refusal must also give its reason.
    EXPECT_FALSE(why.empty()) << name;
  }
  TParsedObject p;
  // Bytes after the declared code are accepted, unlike a missing byte.
  EXPECT_TRUE(ParseScriptObject(std::string(good.begin(), good.end()) + "trailing", p));
  // The changed copy is a temporary that lives until the end of the full expression, long enough
  // for the string to copy its bytes. Entry 0xFFFFFFFF is valid and reads as -1, whereas 1000 was
  // refused above.
  EXPECT_TRUE(ParseScriptObject(
      std::string(reinterpret_cast<const char*>(with(16, 0xFFFFFFFF).data()), good.size()), p));
  EXPECT_EQ(p.entry, -1);
}

}  // namespace
}  // namespace sorvin

/*
 * Checks loaded script objects in memory: how names are normalised, how functions and call sites
 * resolve, and what a reload keeps. Sources are assembled, parsed and installed through Install,
 * without files or the loader's search. Installed objects form a global list with the newest at
 * its head, and lookups depend on that list and on code_position_, which tests set to act as the
 * running caller. Byte offsets in the checks follow from instruction sizes: pop and return take 2
 * bytes, push_int 6 and call 12.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "host/crc32.h"
#include "platform/text_encoding.h"
#include "tests/support/assembler.h"
#include "tests/vm/vm_fixture.h"
#include "vm/objects/read_marks.h"
#include "vm/objects/script_loader.h"
#include "vm/objects/script_object.h"

namespace sorvin {
namespace {

class ScriptObjects : public test::VmFixture {
 protected:
  void TearDown() override {
    FreeAllScriptObjects();
    FreeAllReadMarks();
    VmFixture::TearDown();
  }
  // Passing an object as reuse refills that record in place, as a reload does; without it a new
  // record goes to the head of the list.
  TScriptObject* Install(const char* name, const std::string& source, TScriptObject* reuse = nullptr) {
    TParsedObject p;
    std::string why;
    EXPECT_TRUE(ParseScriptObject(test::AssembleOrFail(source), p, &why)) << why;
    return InstallScriptObject(name, 1, std::move(p), reuse);
  }
};

// Functions are looked up by the CRC-32 of their full name, not by the text.
const uint32_t kShared = Crc32String("$shared@LIB");

TEST_F(ScriptObjects, NamesFromAnyPathForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"start", "START.SNO"},
      {"START.TXT", "START.SNO"},
      {"data\\start.sno", "START.SNO"},
      {"c:/game/scenario/Start.txt", "START.SNO"},
      {"a.b.c", "A.B.SNO"},
      // The trail byte 0x5C of this character is no folder separator, and is not folded.
      {"\x95\x5Cx.txt", "\x95\x5CX.SNO"},
  };
  for (auto [path, name] : cases) EXPECT_EQ(NormalizeObjectName(path), name) << path;
  EXPECT_TRUE(errors().empty());

  std::string longname = "a";
  // The name alone fills the 127 bytes allowed, so adding ".SNO" runs over: an error is reported
  // and the extension is lost.
  for (int k = 0; k < 63; ++k) longname += "\x82\xA0";  // 127 bytes, then ".SNO"
  std::string got = NormalizeObjectName(longname);
  EXPECT_EQ(got.size(), 127u);
  EXPECT_EQ(got, "A" + longname.substr(1));
  ASSERT_EQ(errors().size(), 1u);
  // One more byte makes 128, and a cut at 127 would split the last two-byte character, so 126
  // bytes are left.
  got = NormalizeObjectName("ab" + longname.substr(1));
  EXPECT_EQ(got.size(), 126u) << "cut before a split character";
}

TEST_F(ScriptObjects, FunctionsResolveToTheCallersObjectFirst) {
  TScriptObject* older = Install("LIB.SNO", ".func $shared@LIB\npush_int 1\nreturn\n.func $only@LIB\nreturn");
  TScriptObject* newer = Install("MAIN.SNO", "push_int 0\n.func $shared@LIB\npush_int 2\nreturn");
  EXPECT_EQ(ScriptObjectListHead(), newer);
  EXPECT_EQ(FindScriptFunction(kShared), newer->code + 6) << "newest first without a caller";
  // Any position inside the older object makes it the caller, and its own $shared@LIB then wins
  // over the newer one.
  code_position_ = older->code + 1;
  EXPECT_EQ(FindCurrentObject(), older);
  EXPECT_EQ(FindScriptFunction(kShared), older->code);
  EXPECT_EQ(FindScriptFunction(Crc32String("$only@LIB")), older->code + 8);
  // The last byte still belongs to the object, but the address just past it does not.
  EXPECT_EQ(FindObjectByAddress(newer->code + newer->code_size - 1), newer);
  EXPECT_EQ(FindObjectByAddress(newer->code + newer->code_size), nullptr);
}

TEST_F(ScriptObjects, MissingFunctionForcesDevelopmentModeAndRepeats) {
  Install("MAIN.SNO", ".func $a@G\nreturn");
  SetRunMode(2);
  // Stands in for the user answering Retry twice, then Cancel.
  SetScriptErrorSink([](const std::string& t) {
    errors().push_back(t);
    // The lookup reports and tries again for as long as the sink returns, so only this exception
    // ends the loop.
    if (errors().size() == 3) throw std::runtime_error("cancel");
  });
  EXPECT_THROW(FindScriptFunction(0xDEADBEEF), std::runtime_error);
  EXPECT_EQ(GetRunMode(), kRunDevelopment);
  ASSERT_EQ(errors().size(), 3u);
  EXPECT_NE(errors()[0].find("DEADBEEF"), std::string::npos);
}

TEST_F(ScriptObjects, CallSiteCachesAHandleAndLooksUpOnce) {
  TScriptObject* obj =
      Install("MAIN.SNO", ".func $main@G\ncall $shared@LIB 0\nreturn\n.func $shared@LIB\nreturn");
  // The cache is the four bytes at offset 6 of the call, and 0 there means not resolved yet. The
  // callee starts at 14, after the 12 bytes of the call and the 2 of the return.
  uint8_t* cache = obj->code + 6;
  uint32_t handle;
  std::memcpy(&handle, cache, 4);
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(ResolveCallTarget(cache, kShared), obj->code + 14);
  std::memcpy(&handle, cache, 4);
  EXPECT_NE(handle, 0u);
  // An unchanged count after the second call shows that the stored handle was used and no new
  // target was made.
  size_t targets = CallTargetCount();
  EXPECT_EQ(ResolveCallTarget(cache, kShared), obj->code + 14);
  EXPECT_EQ(CallTargetCount(), targets);
}

TEST_F(ScriptObjects, ReloadRefillsInPlaceAndKeepsOldCodeAlive) {
  TScriptObject* lib = Install("LIB.SNO", ".func $shared@LIB\npush_int 1\nreturn");
  TScriptObject* caller = Install("MAIN.SNO", ".func $main@G\ncall $shared@LIB 0\nreturn");
  uint8_t* old_code = lib->code;
  // Fills the call site's cache before the reload, so the last check can show that a handle made
  // for the old code leads to the new.
  ResolveCallTarget(caller->code + 6, kShared);
  code_position_ = old_code + 2;  // a frame still running in the old code

  TScriptObject* again = Install("LIB.SNO", "pop\n.func $shared@LIB\npush_int 2\nreturn", lib);
  EXPECT_EQ(again, lib);
  EXPECT_EQ(ScriptObjectListHead(), caller) << "the reloaded record keeps its place";
  EXPECT_EQ(old_code[0], 0x00) << "old code still readable";
  EXPECT_EQ(old_code[1], 0x08);
  // The old bytes stay readable for the running frame but no longer belong to an object, so the
  // position in them finds none.
  EXPECT_EQ(FindCurrentObject(), nullptr);
  EXPECT_EQ(ResolveCallTarget(caller->code + 6, kShared), lib->code + 2)
      << "the call site follows the reload";
}

TEST_F(ScriptObjects, ReadMarksFollowTheLineCount) {
  TScriptObject* obj = Install("MAIN.SNO", ".lines 20\n.func $a@G\nreturn");
  ASSERT_NE(obj->read_mark, nullptr);
  // 20 lines need (20 + 7) / 8 = 3 bytes of bitmap, and 16 more bytes come on top, 19 in all.
  EXPECT_EQ(obj->read_mark->data_size, (20 + 7) / 8 + 16);
  EXPECT_FALSE(TestAndSetReadMark(obj->read_mark, 19));
  EXPECT_TRUE(TestAndSetReadMark(obj->read_mark, 19));
  // Lines outside 0 to 19 read as unread and are not recorded, which is why 20 gives false again
  // below. Three bytes have room for bit 20, so the limit is the line count and not the bitmap's
  // size.
  for (int32_t bad : {20, -1, 32767, INT32_MIN}) EXPECT_FALSE(TestAndSetReadMark(obj->read_mark, bad));
  EXPECT_FALSE(TestAndSetReadMark(obj->read_mark, 20));

  Install("MAIN.SNO", ".lines 20\n.func $a@G\nreturn", obj);
  EXPECT_TRUE(TestAndSetReadMark(obj->read_mark, 19)) << "same count: the record is kept";
  Install("MAIN.SNO", ".lines 21\n.func $a@G\nreturn", obj);
  EXPECT_FALSE(TestAndSetReadMark(obj->read_mark, 19)) << "changed count: an empty bitmap";
  // Without a .lines count the object has no read mark, and the earlier one is gone from the list
  // too.
  Install("MAIN.SNO", ".func $a@G\nreturn", obj);
  EXPECT_EQ(obj->read_mark, nullptr);
  EXPECT_EQ(FindReadMark("main.sno"), nullptr);
}

TEST_F(ScriptObjects, ScrambledObjectLoadsToItsPlainTwin) {
  const char* src = ".func $a@G\npush_str \"scrambled text\"\nline 4\nreturn\n";
  test::AsmResult plain = test::Assemble(src);
  test::AsmResult x = test::AssembleWithEngineScrambler(std::string(".scramble\n") + src);
  ASSERT_TRUE(plain.ok && x.ok) << x.error;
  // The text has 15 characters, so comparing 16 bytes includes its NUL.
  EXPECT_EQ(std::memcmp(x.bytes.data(), "SorvinObjX1.000", 16), 0);
  EXPECT_NE(plain.bytes, x.bytes);
  TParsedObject p, q;
  ASSERT_TRUE(ParseScriptObject(std::string(plain.bytes.begin(), plain.bytes.end()), p));
  ASSERT_TRUE(ParseScriptObject(std::string(x.bytes.begin(), x.bytes.end()), q));
  EXPECT_TRUE(q.scrambled);
  // The files differ, but parsing undoes the scrambling, so code and function names come out the
  // same.
  EXPECT_EQ(p.code, q.code);
  EXPECT_EQ(p.functions[0].name, q.functions[0].name);
}

}  // namespace
}  // namespace sorvin

// The system file, the value pool and the seen table: exact bytes, a round trip that keeps
// sharing, and damaged files that load nothing, leak nothing and are kept aside.
#include "vm/save/system_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "host/file_layer.h"
#include "platform/atomic_file.h"
#include "tests/support/temp_folder.h"
#include "tests/vm/save_bytes.h"
#include "vm/save/value_pool.h"

namespace sorvin::test {
namespace {

// Names as the table holds them; any codes do for the file.
enum : uint32_t { kA = 0xA1, kB = 0xB2, kC = 0xC3, kD = 0xD4, kE = 0xE5 };

// Takes over the reference the caller already holds and adds none, so each further value built on
// the same string needs its own ++refcount first.
TValue StringValue(uint32_t name, TRefString* s) {
  TValue v;
  v.name = name;
  v.type = kTypeString;
  v.scope = kScopeEternal;
  v.str = s;
  return v;
}

// Compares the number of live value objects before and after each test. That covers the load paths
// too: an object made while a damaged file is parsed and then forgotten fails in TearDown, even
// when the list of values came back empty.
class SystemFile : public ::testing::Test {
 protected:
  void SetUp() override {
    live_ = LiveValueObjects();
    InitVarTable(table_);
  }
  void TearDown() override {
    // The table gives up its references before the count is compared. Whatever else a test took,
    // such as the values of a parse, it has to release itself.
    FreeVarTable(table_);
    EXPECT_EQ(LiveValueObjects(), live_) << "no object leaked or freed twice";
  }
  // Two variables share "ab"; an int array; a string array whose first element is also the
  // string of the last variable, and whose second holds no string.
  void FillGoldenTable() {
    // Entries go straight into items with no check for room, so the table must come fresh from
    // InitVarTable.
    TRefString* ab = NewRefString("ab");
    table_.items[table_.count++] = StringValue(kA, ab);
    ++ab->refcount;
    table_.items[table_.count++] = StringValue(kB, ab);
    TValue ints;
    ints.name = kC;
    ints.type = kTypeIntArray;
    ints.arr = NewRefArray(1, 1, 2);
    ints.arr->cells()[0].i = 5;
    ints.arr->cells()[1].i = -1;
    table_.items[table_.count++] = ints;
    TValue strs;
    strs.name = kD;
    strs.type = kTypeStringArray;
    strs.arr = NewRefArray(1, 1, 2);
    TRefString* xy = NewRefString("xy");
    // Cell 1 is left as NewRefArray made it, a null string, which the file holds as 0xFFFFFFFF.
    strs.arr->cells()[0].str = xy;
    table_.items[table_.count++] = strs;
    ++xy->refcount;
    table_.items[table_.count++] = StringValue(kE, xy);
  }
  // Each entry starts with the word 1 and its own offset. A string goes on with its size, closing
  // zero included, and its bytes: 12 + 3 = 15 for "ab". An array goes on with three sizes, its
  // cells and a spare word: 32 bytes for two cells. So the offsets run 0, 15, 47, 79 and the pool
  // ends at 94. The first word is 1 even for "ab" and "xy", which have two holders in memory.
  static std::string GoldenPool() {
    std::string p;
    Put32(p, 1), Put32(p, 0), Put32(p, 3), p += std::string("ab\0", 3);             // 0: "ab"
    Put32(p, 1), Put32(p, 15), Put32(p, 1), Put32(p, 1), Put32(p, 2);               // 15: int array
    Put32(p, 5), Put32(p, 0xFFFFFFFF), Put32(p, 0);                                 // its cells, spare
    // Here the spare word stands before the elements, while the int array has it after its cells.
    // That puts the first element at 47 + 24 = 71.
    Put32(p, 1), Put32(p, 47), Put32(p, 1), Put32(p, 1), Put32(p, 2), Put32(p, 0);  // 47: string array
    Put32(p, 79), Put32(p, 0xFFFFFFFF);                                             // its elements
    Put32(p, 1), Put32(p, 79), Put32(p, 3), p += std::string("xy\0", 3);            // 79: "xy"
    return p;
  }
  static std::string GoldenFile() {
    // The 16 takes in the closing zero of the 15 characters. With two words and 40000 bytes of
    // seen keys the header is 16 + 8 + 40000 = 40024 bytes.
    std::string f = std::string("SorvinSysV1.100", 16);
    Put32(f, 5), Put32(f, 94);
    std::string seen(40000, '\0');
    PutAt32(seen, 0, SeenKey("EV01"));
    f += seen;
    // Name, type, pool offset and a zero word. Sharing is kept by the offset alone: kA and kB both
    // point at 0, and kE points at the same 79 as the first array element.
    const uint32_t records[5][4] = {
        {kA, 2, 0, 0}, {kB, 2, 0, 0}, {kC, 3, 15, 0}, {kD, 5, 47, 0}, {kE, 2, 79, 0}};
    for (const auto& r : records)
      for (uint32_t w : r) Put32(f, w);
    return f + GoldenPool();
  }

  TVarTable table_;
  int64_t live_ = 0;
};

TEST_F(SystemFile, IsWrittenWithEachObjectOnceAndElementStringsAfterTheirArray) {
  FillGoldenTable();
  TSeenTable seen{};
  seen[0] = SeenKey("EV01.qvt");
  EXPECT_EQ(BuildSystemFile(seen, table_), GoldenFile());
}

TEST_F(SystemFile, ReadsBackEveryTypeWithItsSharingAndReferenceCounts) {
  // A float and a 3-D float array ride along, to pin the bits and the order of the sizes.
  FillGoldenTable();
  TValue f;
  f.name = 0xF1;
  f.type = kTypeFloat;
  f.scope = kScopeEternal;
  f.bits = BitsFromFloat(1.5f);
  table_.items[table_.count++] = f;
  TValue cube;
  cube.name = 0xF2;
  cube.type = kTypeFloatArray;
  cube.arr = NewRefArray(2, 3, 4);
  // Multiples of 0.25 are exact in binary, so the bits can be compared without a tolerance.
  for (int k = 0; k < 24; ++k) cube.arr->cells()[k].bits = BitsFromFloat(k * 0.25f);
  table_.items[table_.count++] = cube;
  TSeenTable seen{}, back{};
  seen[0] = 7, seen[1] = 9;
  std::vector<TValue> v;
  ASSERT_EQ(ParseSystemFile(BuildSystemFile(seen, table_), back, v), TSystemFileRead::kOk);
  EXPECT_EQ(back, seen);
  ASSERT_EQ(v.size(), 7u);
  EXPECT_EQ(v[0].str, v[1].str);
  EXPECT_EQ(v[0].str->refcount, 2);
  EXPECT_EQ(v[0].str->view(), "ab");
  EXPECT_EQ(v[2].arr->cells()[1].i, -1);
  EXPECT_EQ(v[3].arr->cells()[0].str, v[4].str) << "the element and the variable share one string";
  EXPECT_EQ(v[4].str->refcount, 2);
  EXPECT_EQ(v[3].arr->cells()[1].str, nullptr);
  EXPECT_EQ(v[5].bits, BitsFromFloat(1.5f));
  EXPECT_EQ(v[5].type, kTypeFloat);
  EXPECT_EQ((std::array{v[6].arr->dim3, v[6].arr->dim2, v[6].arr->dim1}), (std::array{2, 3, 4}));
  EXPECT_EQ(v[6].arr->cells()[23].bits, BitsFromFloat(23 * 0.25f));
  // The int, string and cube arrays were stored without a scope being set, yet they come back
  // eternal like the rest.
  for (const TValue& x : v) EXPECT_EQ(x.scope, kScopeEternal);
  ReleaseValues(v);
}

// One edit to an otherwise good file, so the expected result can only come from that edit.
struct Damage {
  const char* what;
  TSystemFileRead expected;
  std::function<void(std::string&)> apply;
};

// Offsets into the golden file: the records begin at 40024, the pool at 40104.
constexpr size_t kRecords = 40024, kPool = 40104;

// The large numbers are picked to wrap in 32 bits: 0x10000000 records of 16 bytes make 2^32, and
// three sizes of 0x10000 make 2^48, both 0 in that width. A size check done in 32 bits would let
// them through. 40023 bytes is one short of the whole header.
TEST_F(SystemFile, EveryDamagedFileLoadsNothing) {
  const Damage cases[] = {
      {"another magic", TSystemFileRead::kForeign, [](std::string& f) { f[3] = 'X'; }},
      {"40023 bytes", TSystemFileRead::kForeign, [](std::string& f) { f.resize(40023); }},
      {"a count larger than the file", TSystemFileRead::kDamaged,
       [](std::string& f) { PutAt32(f, 16, 1000); }},
      {"a count that wraps", TSystemFileRead::kDamaged, [](std::string& f) { PutAt32(f, 16, 0x10000000); }},
      {"a pool cut short", TSystemFileRead::kDamaged, [](std::string& f) { f.pop_back(); }},
      {"an offset past the pool", TSystemFileRead::kDamaged,
       [](std::string& f) { PutAt32(f, kRecords + 40, 1000); }},
      {"a negative offset", TSystemFileRead::kDamaged,
       [](std::string& f) { PutAt32(f, kRecords + 8, uint32_t(-4)); }},
      {"a string without its end", TSystemFileRead::kDamaged, [](std::string& f) { f[kPool + 14] = 'c'; }},
      {"sizes whose product overflows", TSystemFileRead::kDamaged,
       [](std::string& f) {
         // The int array begins at 15 and its sizes follow two words later, at 23, 27 and 31.
         for (size_t at : {kPool + 23, kPool + 27, kPool + 31}) PutAt32(f, at, 0x10000);
       }},
      {"an element past the pool", TSystemFileRead::kDamaged,
       [](std::string& f) { PutAt32(f, kPool + 71, 5000); }},
      {"an element naming an array", TSystemFileRead::kDamaged,
       [](std::string& f) { PutAt32(f, kPool + 71, 15); }},
      {"an array naming itself", TSystemFileRead::kDamaged,
       [](std::string& f) { PutAt32(f, kPool + 71, 47); }},
      {"type 9", TSystemFileRead::kDamaged, [](std::string& f) { PutAt32(f, kRecords + 4, 9); }},
  };
  for (const Damage& d : cases) {
    std::string file = GoldenFile();
    d.apply(file);
    TSeenTable seen{};
    std::vector<TValue> values;
    std::string why;
    EXPECT_EQ(ParseSystemFile(file, seen, values, &why), d.expected) << d.what;
    EXPECT_TRUE(values.empty()) << d.what;
    EXPECT_FALSE(why.empty()) << d.what;
    // Foreign data never becomes the seen table; our own whole header keeps it.
    EXPECT_EQ(seen[0], d.expected == TSystemFileRead::kForeign ? 0u : SeenKey("ev01")) << d.what;
  }
}

class SystemFileOnDisk : public SystemFile {
 protected:
  void SetUp() override {
    // The base class counts the live objects first, so everything the disk tests create afterwards
    // is measured against that count.
    SystemFile::SetUp();
    SetSaveFolder(folder_.path().string());
    ForgetSystemFileForTesting();
    FreeVarTable(EternalVariables());
    InitVarTable(EternalVariables());
  }
  void TearDown() override {
    // The eternal variables go before the base class compares the count; values still held there
    // would look like leaks.
    FreeVarTable(EternalVariables());
    ForgetSystemFileForTesting();
    SetSaveFolder("");
    SystemFile::TearDown();
  }
  std::string Path() const { return folder_.Path("savedata/sorvin_system.snm"); }
  TempFolder folder_;
};

TEST_F(SystemFileOnDisk, ADamagedFileIsKeptAsideAndNeverOverwritten) {
  std::string damaged = GoldenFile();
  // Only the type in the first record is spoiled. The header stays whole, which is why the seen
  // keys load while no variable does.
  PutAt32(damaged, kRecords + 4, 9);
  folder_.Write("savedata/sorvin_system.snm", damaged);
  ReadSystemFile();
  EXPECT_EQ(EternalVariables().count, 0);
  EXPECT_EQ(SeenTable()[0], SeenKey("ev01")) << "the seen keys of our own header stay";
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(Path() + ".bad", kept));
  EXPECT_EQ(kept, damaged);
  EXPECT_TRUE(WriteSystemFile());
  ASSERT_TRUE(ReadWholeFile(Path() + ".bad", kept));
  EXPECT_EQ(kept, damaged) << "the write after it leaves the damaged file alone";
}

TEST_F(SystemFileOnDisk, RoundTripsThroughTheFileWithOnlySeenKeys) {
  // With no eternal variable the seen keys alone are worth the write.
  SeenSet("EV01.qvt");
  ASSERT_TRUE(WriteSystemFile());
  // Drops the keys in memory, so the check below can succeed only with what the file gave back.
  ForgetSystemFileForTesting();
  ReadSystemFile();
  EXPECT_TRUE(SeenCheck("ev01"));
  EXPECT_FALSE(std::filesystem::exists(Path() + ".bad"));
}

TEST_F(SystemFileOnDisk, AFailedWriteLeavesTheOldFile) {
  FillGoldenTable();
  folder_.Write("savedata/sorvin_system.snm", "old");
  // CopyValue adds a reference for each copy, so the two tables can be freed one after the other.
  for (int i = 0; i < table_.count; ++i)
    CopyValue(EternalVariables().items[EternalVariables().count++], table_.items[i]);
  // 100 bytes lies inside the 40024-byte header, so the fault strikes whatever the variables hold.
  // It is cleared straight after the write to keep it from later ones.
  SetAtomicWriteFaultsForTesting(AtomicWriteFaults{.fail_after_bytes = 100});
  EXPECT_FALSE(WriteSystemFile());
  SetAtomicWriteFaultsForTesting({});
  std::string now;
  ASSERT_TRUE(ReadWholeFile(Path(), now));
  EXPECT_EQ(now, "old");
}

// The seen table belongs to the process, not to a fixture, so the test empties it at both ends.
TEST(SeenTable, KeysAreTheTextBeforeTheDotLowerCasedOutsideDoubleByteCharacters) {
  ForgetSystemFileForTesting();
  EXPECT_EQ(SeenSet("EV01.qvt"), 0);
  EXPECT_TRUE(SeenCheck("ev01"));
  EXPECT_TRUE(SeenCheck("Ev01.png"));
  EXPECT_FALSE(SeenCheck("ev02"));
  // The trail byte 0x41 of this character is no letter "A".
  EXPECT_NE(SeenKey("\x83\x41"), SeenKey("\x83\x61"));
  EXPECT_EQ(SeenKey("AB.x"), SeenKey("ab"));
  TSeenTable& t = SeenTable();
  // A slot holding 0 is free. 1000 + k is never 0, so no slot is left and SeenSet has to give -1
  // instead of replacing a key.
  for (int k = 0; k < kSeenSlots; ++k) t[k] = 1000 + k;
  EXPECT_EQ(SeenSet("full"), -1);
  EXPECT_FALSE(SeenCheck("full"));
  ForgetSystemFileForTesting();
}

}  // namespace
}  // namespace sorvin::test

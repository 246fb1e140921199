// Seeds of the saved-state readers, made by the engine's own writers: a system file with every
// value type and shared objects, read-mark entries, and a save file with a thumbnail.
#pragma once

#include <string>
#include <vector>

#include "vm/objects/read_marks.h"
#include "vm/save/read_mark_file.h"
#include "vm/save/save_image.h"
#include "vm/save/system_file.h"

namespace sorvin::fuzz {

// One value of every type; the string arrays share an element with the string.
inline std::vector<TValue> SeedValues(int16_t scope) {
  // The index doubles as the type number: v[0] is the integer, v[1] the float bits, v[2] the
  // string and v[3] to v[5] the arrays.
  std::vector<TValue> v(6);
  for (int t = 0; t < 6; ++t) {
    v[t].name = 0x100u + t;
    v[t].type = static_cast<int16_t>(t);
    v[t].scope = scope;
  }
  v[0].i = -7;
  v[1].bits = BitsFromFloat(2.5f);
  v[2].str = NewRefString("shared");
  v[3].arr = NewRefArray(1, 2, 3);
  v[4].arr = NewRefArray(2, 1, 1);
  v[5].arr = NewRefArray(1, 1, 3);
  v[5].arr->cells()[0].str = v[2].str;
  // The array cell is a second holder of the string. Without this count, releasing one holder
  // would free the string under the other.
  ++v[2].str->refcount;
  v[5].arr->cells()[2].str = NewRefString("own");
  return v;
}

inline std::vector<std::string> SystemFileSeeds() {
  std::vector<TValue> values = SeedValues(kScopeEternal);
  TVarTable table;
  InitVarTable(table);
  // The copies take over the references without raising any count, so only the table is freed
  // below, not the vector.
  for (const TValue& v : values) table.items[table.count++] = v;
  TSeenTable seen{};
  seen[0] = SeenKey("ev01");
  std::vector<std::string> seeds = {BuildSystemFile(seen, table)};
  // The second file gets just the first value, the integer -7, and an empty seen table.
  table.count = 1;
  seeds.push_back(BuildSystemFile(TSeenTable{}, table));
  // Back to the full count before freeing; at 1 the string and the arrays behind it would leak.
  table.count = 6;
  FreeVarTable(table);
  return seeds;
}

inline std::vector<std::string> ReadMarkSeeds() {
  TestAndSetReadMark(CreateReadMark("START.SNO", 40), 3);
  TestAndSetReadMark(CreateReadMark("B.SNO", 1), 0);
  std::vector<std::string> seeds = {BuildReadMarkFile(ReadMarkListHead())};
  // The marks sit in a shared list, which is emptied once the bytes are built.
  FreeAllReadMarks();
  return seeds;
}

inline std::vector<std::string> SaveFileSeeds() {
  TSaveImage image;
  image.header.title = "seed";
  image.header.thumb_width = 2;
  image.header.thumb_height = 1;
  // 2 x 1 pixels at 3 bytes each make the 6 bytes.
  image.thumbnail = std::string(6, '\x40');
  TSavedFrame low, high;
  low.name = high.name = "START.SNO";
  // The offsets stay below the 4096 bytes of code that the save file target gives START.SNO, and
  // the highest top, 4, equals the number of stack values.
  low.code_offset = 30, low.base = 1, low.top = 2, low.line = 1, low.break_target = 12;
  high.code_offset = 100, high.base = 3, high.top = 4, high.line = 2, high.decide = 40;
  image.frames = {low, high};
  image.globals = SeedValues(kScopeGlobal);
  image.thread_values = {TValue{}};
  image.stack_values = {TValue{}, TValue{}, TValue{}, TValue{}};
  image.stack_values[3].type = kTypeString;
  image.stack_values[3].str = NewRefString("seed");
  std::vector<std::string> seeds = {BuildSaveFile(image)};
  image.thumbnail.clear();
  seeds.push_back(BuildSaveFile(image));
  // Both files are built from the same strings and arrays, so the release waits until the second
  // is done.
  ReleaseImageValues(image);
  return seeds;
}

}  // namespace sorvin::fuzz

// The value records and the value pool shared by the system file and the save files: each
// value is a 16-byte record; string and array objects go once each into a pool of images that
// the records name by byte offset. Writing and reading keep the engine's layout byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/byte_writer.h"
#include "platform/serializer.h"
#include "vm/values/value.h"

namespace sorvin {

constexpr size_t kValueRecordBytes = 16;

// One record as the file holds it. For types 2-5 `field8` is the pool offset and `field12` has
// no meaning; for ints and floats they are the scope and the payload.
struct TFileRecord {
  uint32_t name = 0;
  int32_t type = 0;
  int32_t field8 = 0;
  int32_t field12 = 0;
};

// The record's four words, written or read in file order.
void TransferRecord(Serializer& s, TFileRecord& r);

// Builds the records and the pool of a list of values in order. Each object's image is placed
// at its first reference, a string array's new element strings right after it. The reference
// count word is written as 1 and the spare words as 0, so equal state gives equal bytes.
class TPoolWriter {
 public:
  // Appends the value's record; its object image joins the pool unless it is there already.
  void Add(const TValue& v, ByteWriter& records);
  const std::string& pool() const { return pool_.bytes(); }

 private:
  int32_t PlaceString(const TRefString* s);
  int32_t PlaceArray(const TRefArray* a, bool strings);
  void WriteStringImage(const TRefString* s, int32_t at);

  ByteWriter pool_;
  std::unordered_map<const void*, int32_t> placed_;
};

// Rebuilds values from records and one pool. Every image is checked against the pool before it
// is used (offsets, sizes, terminators, dimensions, element offsets); objects named twice are
// built once and shared. Values built here belong to the caller even when a later one fails.
class TPoolReader {
 public:
  explicit TPoolReader(std::string_view pool) : pool_(pool) {}

  // False, with the reason, for a record or image that does not fit; `out` is then int 0.
  bool Restore(const TFileRecord& rec, int32_t scope, TValue& out);
  const std::string& why() const { return why_; }

 private:
  struct Built {
    int32_t type;
    void* object;
  };
  // The object an earlier record built at the offset (seen), or null; the error is set when
  // it was built as another kind.
  void* Earlier(int32_t offset, int32_t type, bool& seen);
  TRefString* String(int32_t offset);
  TRefArray* Array(int32_t offset, int32_t type);
  bool Fail(const char* why);

  std::string_view pool_;
  std::unordered_map<int32_t, Built> built_;
  std::string why_;
};

// Releases every value of the list (staging cleanup).
void ReleaseValues(std::vector<TValue>& values);

}  // namespace sorvin

/*
 * Writes values as fixed-size records plus a pool of object images, and rebuilds them from both.
 * The writer maps object addresses to pool offsets, the reader maps offsets to rebuilt objects, so
 * sharing between values survives the round trip. One writer or reader must serve the whole list,
 * because those maps are what recognises a repeated object. The reader stops for good at its first
 * error.
 */
#include "vm/save/value_pool.h"

#include <cstring>

namespace sorvin {
namespace {

// Three words: reference count, the image's own offset, and the size with terminator. The text
// follows.
constexpr size_t kStringImageHeader = 12;
// Six words: reference count, own offset, three dimensions and a spare word. Numeric arrays keep
// the spare after their cells, string arrays before their elements; the total is 24 + 4 * n either
// way.
constexpr size_t kArrayImageHeader = 24;
// Written in place of the live reference count, which a reader ignores.
constexpr uint32_t kFixedRefcount = 1;

}  // namespace

void TransferRecord(Serializer& s, TFileRecord& r) {
  s.U32(r.name);
  s.I32(r.type);
  s.I32(r.field8);
  s.I32(r.field12);
}

void TPoolWriter::Add(const TValue& v, ByteWriter& records) {
  TFileRecord r{v.name, v.type, 0, 0};
  // For objects the scope is not recorded; the reader gets it as an argument to Restore.
  if (v.type == kTypeString) {
    r.field8 = PlaceString(v.str);
  } else if (IsArrayType(v.type)) {
    r.field8 = PlaceArray(v.arr, v.type == kTypeStringArray);
  } else {
    r.field8 = v.scope;
    r.field12 = v.i;
  }
  Serializer s(records);
  TransferRecord(s, r);
}

// `at` must be the pool's current size, since the image stores it as its own offset. "abc" gives
// size 4 and an image of 16 bytes; null is written like an empty text, with size 1.
void TPoolWriter::WriteStringImage(const TRefString* s, int32_t at) {
  std::string_view text = s ? s->view() : std::string_view();
  pool_.U32(kFixedRefcount);
  pool_.I32(at);
  pool_.U32(static_cast<uint32_t>(text.size() + 1));
  pool_.Bytes(text);
  pool_.U8(0);
}

int32_t TPoolWriter::PlaceString(const TRefString* s) {
  // A null string is neither looked up nor remembered, so each one gets its own empty image. Null
  // arrays do use the null key, and this test keeps a null string from resolving to their image.
  if (auto it = placed_.find(s); s && it != placed_.end()) return it->second;
  const auto at = static_cast<int32_t>(pool_.size());
  if (s) placed_[s] = at;
  WriteStringImage(s, at);
  return at;
}

int32_t TPoolWriter::PlaceArray(const TRefArray* a, bool strings) {
  if (auto it = placed_.find(a); it != placed_.end()) return it->second;
  const auto at = static_cast<int32_t>(pool_.size());
  placed_[a] = at;
  const int64_t n = a ? a->element_count() : 0;
  pool_.U32(kFixedRefcount);
  pool_.I32(at);
  pool_.I32(a ? a->dim3 : 0);
  pool_.I32(a ? a->dim2 : 0);
  pool_.I32(a ? a->dim1 : 0);
  if (!strings) {
    for (int64_t k = 0; k < n; ++k) pool_.U32(a->cells()[k].bits);
    pool_.U32(0);
    return at;
  }
  pool_.U32(0);
  // Element strings not in the pool yet follow the array in element order.
  std::vector<const TRefString*> after;
  // Predicts where each new string will land. For an array at 0 holding new strings "ab" and "c",
  // the first goes to 0 + 24 + 8 = 32 and the second to 32 + 12 + 3 = 47. This holds only while
  // `size` counts the terminator, as WriteStringImage does.
  int64_t next = at + static_cast<int64_t>(kArrayImageHeader) + 4 * n;
  for (int64_t k = 0; k < n; ++k) {
    const TRefString* e = a->cells()[k].str;
    if (!e) {
      pool_.I32(-1);
    } else if (auto it = placed_.find(e); it != placed_.end()) {
      pool_.I32(it->second);
    } else {
      // Remembered before the image is written, so the same string later in this array gets the
      // same offset.
      placed_[e] = static_cast<int32_t>(next);
      pool_.I32(static_cast<int32_t>(next));
      after.push_back(e);
      next += static_cast<int64_t>(kStringImageHeader) + e->size;
    }
  }
  // Must run in the order the offsets were predicted, with nothing else put into the pool between.
  for (const TRefString* e : after) WriteStringImage(e, placed_[e]);
  return at;
}

bool TPoolReader::Fail(const char* why) {
  // Keeps the first reason; later failures do not replace it.
  if (why_.empty()) why_ = why;
  return false;
}

bool TPoolReader::Restore(const TFileRecord& rec, int32_t scope, TValue& out) {
  out = TValue{};
  if (!why_.empty()) return false;
  TValue v;
  v.name = rec.name;
  v.type = static_cast<int16_t>(rec.type);
  v.scope = static_cast<int16_t>(scope);
  // The tests use the record's full 32-bit type, so a number that would look valid only after the
  // cut to 16 bits is refused.
  if (rec.type == kTypeInt || rec.type == kTypeFloat) {
    v.i = rec.field12;
  } else if (rec.type == kTypeString) {
    if (!(v.str = String(rec.field8))) return false;
  } else if (IsArrayType(rec.type)) {
    if (!(v.arr = Array(rec.field8, rec.type))) return false;
  } else {
    return Fail("a value of an unknown type");
  }
  out = v;
  return true;
}

// `seen` with a null result means the offset was built as another kind; the callers then give up
// instead of building a second object there.
void* TPoolReader::Earlier(int32_t offset, int32_t type, bool& seen) {
  auto it = built_.find(offset);
  seen = it != built_.end();
  if (!seen) return nullptr;
  if (it->second.type != type) return Fail("an object named as another kind"), nullptr;
  return it->second.object;
}

TRefString* TPoolReader::String(int32_t offset) {
  bool seen = false;
  // A further use of a built string adds a reference for the new holder.
  if (auto* s = static_cast<TRefString*>(Earlier(offset, kTypeString, seen))) return ++s->refcount, s;
  if (seen) return nullptr;
  if (offset < 0 || static_cast<size_t>(offset) + kStringImageHeader > pool_.size())
    return Fail("a string outside the pool"), nullptr;
  ByteReader in(pool_, static_cast<size_t>(offset) + 8);
  const uint32_t size = in.U32();
  // The length comes from the text, bounded by the stored size and the pool's end.
  const size_t start = static_cast<size_t>(offset) + kStringImageHeader;
  // The check above keeps `start` within the pool, so the subtraction cannot wrap. A stored size
  // of 100 with 5 bytes left searches 5; a stored size of 0 finds no terminator and fails.
  const size_t limit = std::min<size_t>(size, pool_.size() - start);
  const void* nul = std::memchr(pool_.data() + start, 0, limit);
  if (!nul) return Fail("a string without its end"), nullptr;
  TRefString* s = NewRefString(pool_.substr(start, static_cast<const char*>(nul) - (pool_.data() + start)));
  built_[offset] = {kTypeString, s};
  return s;
}

TRefArray* TPoolReader::Array(int32_t offset, int32_t type) {
  bool seen = false;
  if (auto* a = static_cast<TRefArray*>(Earlier(offset, type, seen))) return ++a->refcount, a;
  if (seen) return nullptr;
  if (offset < 0 || static_cast<size_t>(offset) + kArrayImageHeader > pool_.size())
    return Fail("an array outside the pool"), nullptr;
  ByteReader in(pool_, static_cast<size_t>(offset) + 8);
  const int32_t dim3 = in.I32(), dim2 = in.I32(), dim1 = in.I32();
  if (dim3 < 0 || dim2 < 0 || dim1 < 0) return Fail("an array with a negative size"), nullptr;
  const int64_t plane = int64_t{dim3} * dim2;
  // The first product is tested before `dim1` is multiplied in, which keeps the second within 64
  // bits.
  if (plane > kMaxArrayElements || plane * dim1 > kMaxArrayElements)
    return Fail("an array too large"), nullptr;
  const int64_t n = plane * dim1;
  // Checked before allocating, and it also keeps the element reads below inside the pool.
  if (static_cast<uint64_t>(kArrayImageHeader + 4 * n) > pool_.size() - static_cast<size_t>(offset))
    return Fail("an array cut short"), nullptr;
  TRefArray* a = NewRefArray(dim3, dim2, dim1);
  if (!a) return Fail("an array too large"), nullptr;
  built_[offset] = {type, a};
  if (type != kTypeStringArray) {
    // Numeric cells start at byte 20, right after the dimensions.
    ByteReader cells(pool_, static_cast<size_t>(offset) + 20);
    for (int64_t k = 0; k < n; ++k) a->cells()[k].bits = cells.U32();
    return a;
  }
  ByteReader elements(pool_, static_cast<size_t>(offset) + kArrayImageHeader);
  for (int64_t k = 0; k < n; ++k) {
    const int32_t at = elements.I32();
    // No string stays no string, so a restored array saves as it was.
    if (at == -1) continue;
    if (!(a->cells()[k].str = String(at))) {
      // Releases the strings set so far along with the array. `built_` still names the freed
      // array, but the reason is now set, so Restore refuses all later records and never reaches
      // it.
      ReleaseArray(a, true);
      return nullptr;
    }
  }
  return a;
}

void ReleaseValues(std::vector<TValue>& values) {
  for (TValue& v : values) ReleaseValue(v);
  values.clear();
}

}  // namespace sorvin

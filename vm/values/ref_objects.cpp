/*
 * Creates, shares and releases the counted strings and arrays behind script values. A new object
 * starts with one reference, CopyValue adds one, and the release that takes the count to zero
 * frees the block. Object and contents share one allocation, so a single free is enough.
 */
#include <cstdlib>
#include <cstring>
#include <new>

#include "host/message_box.h"
#include "vm/values/value.h"

namespace sorvin {
namespace {
// Raised at each creation and lowered at each final free, so a leaked object shows as a count that
// does not come back down.
int64_t g_live = 0;
}  // namespace

int64_t LiveValueObjects() { return g_live; }

float FloatFromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

uint32_t BitsFromFloat(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

TRefString* NewJoinedString(std::string_view a, std::string_view b) {
  // A string longer than an i32 size cannot be represented; such text never comes from scripts.
  constexpr size_t kMax = 0x7FFFFFF0u;
  size_t la = a.size() > kMax ? kMax : a.size();
  // `la` is already capped, so the subtraction cannot wrap.
  size_t lb = b.size() > kMax - la ? kMax - la : b.size();
  size_t len = la + lb;
  void* block = CheckedMalloc(sizeof(TRefString) + len + 1);
  // The size includes the terminator: "ab" joined with "c" has length 3 and size 4.
  auto* s = new (block) TRefString{1, 0, static_cast<int32_t>(len + 1)};
  if (la) std::memcpy(s->text(), a.data(), la);
  if (lb) std::memcpy(s->text() + la, b.data(), lb);
  s->text()[len] = '\0';
  ++g_live;
  return s;
}

TRefString* NewRefString(std::string_view text) { return NewJoinedString(text, std::string_view()); }

TRefArray* NewRefArray(int32_t dim3, int32_t dim2, int32_t dim1) {
  if (dim3 < 0 || dim2 < 0 || dim1 < 0) return nullptr;
  int64_t n = int64_t{dim3} * dim2;
  // The first product is tested before the second multiplication, which therefore stays within 64
  // bits.
  if (n > kMaxArrayElements || n * dim1 > kMaxArrayElements) return nullptr;
  n *= dim1;
  // One cell more than the element count, so even an array with a zero dimension has a cell behind
  // its header.
  size_t bytes = sizeof(TRefArray) + sizeof(TArrayCell) * static_cast<size_t>(n + 1);
  void* block = CheckedMalloc(bytes);
  // Leaves string elements null, which ReleaseString skips, so a partly filled array can be
  // released.
  std::memset(block, 0, bytes);
  auto* a = new (block) TRefArray{1, 0, dim3, dim2, dim1, 0};
  ++g_live;
  return a;
}

void ReleaseString(TRefString* s) {
  if (!s) return;
  if (--s->refcount > 0) return;
  --g_live;
  std::free(s);
}

// The array does not know its element type, so the caller must pass it correctly: a false flag
// leaks the strings, and a wrong true treats numbers as pointers. Elements are released only with
// the last reference.
void ReleaseArray(TRefArray* a, bool string_elements) {
  if (!a) return;
  if (--a->refcount > 0) return;
  if (string_elements) {
    int64_t n = a->element_count();
    for (int64_t k = 0; k < n; ++k) ReleaseString(a->cells()[k].str);
  }
  --g_live;
  std::free(a);
}

// The value keeps its type and pointer, so it must be overwritten or dropped before it is used
// again.
void ReleaseValue(TValue& v) {
  switch (v.type) {
    case kTypeString:
      ReleaseString(v.str);
      break;
    case kTypeIntArray:
    case kTypeFloatArray:
      ReleaseArray(v.arr, false);
      break;
    case kTypeStringArray:
      ReleaseArray(v.arr, true);
      break;
    default:
      break;
  }
}

void CopyValue(TValue& dst, const TValue& src) {
  // Overwrites `dst` without releasing what it held; a caller that reuses a live value must
  // release it first.
  dst = src;
  if (src.type == kTypeString && src.str) ++src.str->refcount;
  if (IsArrayType(src.type) && src.arr) ++src.arr->refcount;
}

// The type must be set beforehand, and any object already held is overwritten, not released.
void InitValueObject(TValue& v) {
  switch (v.type) {
    case kTypeString:
      v.str = NewRefString("");
      break;
    case kTypeIntArray:
    case kTypeFloatArray:
      v.arr = NewRefArray(1, 1, 1);
      break;
    case kTypeStringArray:
      v.arr = NewRefArray(1, 1, 1);
      v.arr->cells()[0].str = NewRefString("");
      break;
    default:
      v.arr = nullptr;
      v.i = 0;
      break;
  }
}

}  // namespace sorvin

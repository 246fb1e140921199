// The script value record and the reference-counted string and array objects it may own.
// In memory the payload can hold a 64-bit pointer, with type and scope narrowed so that a record
// stays 16 bytes and a slot's address is one scaled index; the save and system files write values
// field by field in the engine's own 16-byte file layout, so nothing here is ever written as is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorvin {

enum TValueType : int32_t {
  kTypeInt = 0,
  kTypeFloat = 1,
  kTypeString = 2,
  kTypeIntArray = 3,
  kTypeFloatArray = 4,
  kTypeStringArray = 5,
};

enum TVarScope : int32_t {
  kScopeEternal = 0,  // "#": kept across runs in the system file
  kScopeGlobal = 1,   // "@"
  kScopeThread = 2,   // "%": one table per script thread
  kScopeLocal = 3,    // "_", arguments and temporaries: stack slots of the frame
};

constexpr bool IsObjectType(int32_t type) { return type >= kTypeString && type <= kTypeStringArray; }
constexpr bool IsArrayType(int32_t type) { return type >= kTypeIntArray && type <= kTypeStringArray; }

// Immutable once built: every change to a string makes a new object. The text follows the
// header in the same block.
struct TRefString {
  int32_t refcount;
  int32_t mark;  // scratch word of the save serialiser
  int32_t size;  // bytes including the terminating NUL; an empty string has size 1
  char* text() { return reinterpret_cast<char*>(this + 1); }
  const char* text() const { return reinterpret_cast<const char*>(this + 1); }
  std::string_view view() const { return std::string_view(text(), static_cast<size_t>(size - 1)); }
};

// One element: an int, float bits, or one owned reference to a string (null allowed).
union TArrayCell {
  int32_t i;
  uint32_t bits;
  TRefString* str;
};

// Always three dimensions; element (i1, i2, i3) lies at i1 + (i2 + i3 * dim2) * dim1. The cells
// (plus one spare cell that the save images carry) follow the header in the same block.
struct TRefArray {
  int32_t refcount;
  int32_t mark;
  int32_t dim3, dim2, dim1;
  int32_t spare;
  TArrayCell* cells() { return reinterpret_cast<TArrayCell*>(this + 1); }
  const TArrayCell* cells() const { return reinterpret_cast<const TArrayCell*>(this + 1); }
  int64_t element_count() const { return int64_t{dim1} * dim2 * dim3; }
};

struct TValue {
  uint32_t name = 0;  // CRC-32 name code of a variable; meaningless in temporaries
  int16_t type = kTypeInt;
  int16_t scope = kScopeLocal;
  union {
    int32_t i;
    uint32_t bits;  // a float's IEEE single bits
    TRefString* str;
    TRefArray* arr;
  };
  TValue() : arr(nullptr) {}
};
static_assert(sizeof(TValue) == 16, "slot indexing relies on a power-of-two record");

// Largest element count an array may have; larger requests are refused, never allocated.
constexpr int64_t kMaxArrayElements = int64_t{1} << 24;

// New objects with reference count 1. A string's text is copied; the size is length + 1.
TRefString* NewRefString(std::string_view text);
// The concatenation a + b, built in place so that joining never goes through a temporary.
TRefString* NewJoinedString(std::string_view a, std::string_view b);
// Null for a negative dimension or more than kMaxArrayElements cells; cells are zero (null).
TRefArray* NewRefArray(int32_t dim3, int32_t dim2, int32_t dim1);
// Drop one reference each; the object is freed at 0. For a string array the element strings
// lose their references when the array goes.
void ReleaseString(TRefString* s);
void ReleaseArray(TRefArray* a, bool string_elements);

// Strings and arrays currently allocated; tests assert it returns to its starting value (a
// double free is caught by the sanitizer build).
int64_t LiveValueObjects();

float FloatFromBits(uint32_t bits);
uint32_t BitsFromFloat(float f);

// Ownership: a value of types 2-5 owns one reference. ReleaseValue drops it (the record keeps
// its bits); CopyValue copies all fields and takes a new reference.
void ReleaseValue(TValue& v);
void CopyValue(TValue& dst, const TValue& src);
// Gives a value of the set type its default: 0, an empty string, or a 1x1x1 array.
void InitValueObject(TValue& v);

}  // namespace sorvin

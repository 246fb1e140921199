/*
 * Turns a built-in call by name into plain data: it looks up the id, pushes the arguments,
 * dispatches and copies the result off the stack. SetUp must have registered the families first,
 * since the lookup walks the registry. Both call helpers expect the built-in to finish at once, so
 * one that waits fails the test.
 */
#include "tests/vm/core_builtins_fixture.h"

#include "platform/text_encoding.h"
#include "tests/support/vm_families.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/dispatch/builtin_registry.h"

namespace sorvin::test {
namespace {

// Searches every row of the registered families. An unknown name fails the test and gives id 0, so
// the dispatch still takes place.
uint32_t IdOf(std::string_view name) {
  for (const TBuiltinFamily* f : RegisteredBuiltinFamilies())
    for (const TBuiltinRow& r : f->rows)
      if (name == r.name) return r.id;
  ADD_FAILURE() << "no built-in " << name;
  return 0;
}

// Copies text and cells out before the pop, as the value may hold the last reference to them. Only
// the fields for the result's type are filled. Float cells are read through the int member, which
// gives their bits.
BuiltinResult TakeResult() {
  BuiltinResult r;
  const TValue& v = *TopValue(0);
  r.type = v.type;
  if (v.type == kTypeInt) r.i = v.i;
  if (v.type == kTypeFloat) r.f = FloatFromBits(v.bits);
  if (v.type == kTypeString) r.s = std::string(v.str->view());
  if (IsArrayType(v.type) && v.arr) {
    r.dim3 = v.arr->dim3, r.dim2 = v.arr->dim2, r.dim1 = v.arr->dim1;
    for (int64_t k = 0; k < v.arr->element_count(); ++k) {
      const TArrayCell& c = v.arr->cells()[k];
      if (v.type == kTypeStringArray)
        r.texts.push_back(c.str ? std::string(c.str->view()) : "<null>");
      else
        r.cells.push_back(c.i);
    }
  }
  PopValue();
  return r;
}

}  // namespace

void CoreBuiltinsFixture::SetUp() {
  VmFixture::SetUp();
  ClearBuiltinRegistry();
  ASSERT_TRUE(RegisterBuiltinFamilies(VmLibraryFamilies()));
}

void CoreBuiltinsFixture::TearDown() {
  ClearBuiltinRegistry();
  VmFixture::TearDown();
}

BuiltinResult CoreBuiltinsFixture::Call(std::string_view name, const std::vector<BuiltinArg>& args) {
  // Goes from last to first, so that args[0] ends on top.
  for (auto it = args.rbegin(); it != args.rend(); ++it) {
    if (it->type == kTypeInt) PushInt(it->i);
    if (it->type == kTypeFloat) PushFloat(BitsFromFloat(it->f));
    if (it->type == kTypeString) PushString(it->s);
  }
  int32_t until = 0, aux = 0;
  // Height below the arguments: with two pushed and top_ at 3 it is 1, and one result must make it
  // 2.
  int32_t before = top_ - static_cast<int32_t>(args.size());
  EXPECT_FALSE(DispatchBuiltin(IdOf(name), static_cast<int32_t>(args.size()), false, &until, &aux)) << name;
  EXPECT_EQ(top_, before + 1) << name << " must leave exactly one result";
  return TakeResult();
}

BuiltinResult CoreBuiltinsFixture::CallWithValue(std::string_view name, const TValue& arg) {
  // The stack takes over arg's reference, so the caller must not release it afterwards.
  PushValue(arg);
  int32_t until = 0, aux = 0;
  EXPECT_FALSE(DispatchBuiltin(IdOf(name), 1, false, &until, &aux)) << name;
  return TakeResult();
}

bool CoreBuiltinsFixture::Reported(const char* utf8_part) const {
  std::string part = Jp(utf8_part);
  for (const std::string& e : errors())
    if (e.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace sorvin::test

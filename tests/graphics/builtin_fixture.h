// The page and image built-ins called through the dispatcher as a call instruction calls them:
// arguments pushed last first (the first on top), the result popped, script errors recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "graphics/builtins/builtin_families.h"
#include "graphics/builtins/page_builtins.h"
#include "graphics/pages/dirty_grid.h"
#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_store.h"
#include "graphics/sprites/sprite.h"
#include "platform/text_encoding.h"
#include "tests/vm/vm_fixture.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/values/value_stack.h"

namespace sorvin::test {

// A type of its own inside BuiltinArg, so that Push can tell an array argument from a scalar and
// build a script array from it.
struct IntArray {
  std::vector<int32_t> cells;
};
using BuiltinArg = std::variant<int32_t, std::string, IntArray, float>;

inline int32_t H(const TPage* p) { return static_cast<int32_t>(p->handle); }

// Every test starts and ends without pages or registered built-ins, since both live in global
// state that outlasts a test.
class BuiltinTest : public VmFixture {
 protected:
  void SetUp() override {
    VmFixture::SetUp();
    FreeAllPages();
    ClearBuiltinRegistry();
    for (const TBuiltinFamily* f : {&kPageBuiltins, &kCopyBuiltins, &kImageBuiltins}) {
      // A fatal failure here ends SetUp, and gtest then skips the test body, so no call runs on a
      // half-filled registry.
      ASSERT_TRUE(RegisterBuiltinFamily(*f));
      ASSERT_TRUE(CheckBuiltinFamily(*f).empty()) << f->name;
    }
  }
  void TearDown() override {
    ClearBuiltinRegistry();
    // Sprites and grids refer to pages, so they are released before FreeAllPages; the base fixture
    // is torn down last.
    ReleaseSpriteAll();
    FreeAllDirtyGrids();
    SetDirtyRectSink(nullptr);
    FreeAllPages();
    VmFixture::TearDown();
  }

  int32_t Call(uint32_t id, std::vector<BuiltinArg> args) {
    for (auto it = args.rbegin(); it != args.rend(); ++it) Push(*it);
    int32_t until = 0, aux = 0;
    DispatchBuiltin(id, static_cast<int32_t>(args.size()), false, &until, &aux);
    // The result is copied out before the pop, as the pointer is to a stack slot.
    int32_t r = TopValue()->i;
    PopValue();
    return r;
  }
  // Gives the newest message as UTF-8, or an empty string if there is none. Call does not clear
  // the list itself.
  std::string LastError() { return errors().empty() ? "" : Cp932ToUtf8Lossy(errors().back()); }

 private:
  static void Push(const BuiltinArg& a) {
    if (auto* i = std::get_if<int32_t>(&a)) return PushInt(*i);
    if (auto* s = std::get_if<std::string>(&a)) return PushString(*s);
    // PushFloat takes the bit pattern, not the number.
    if (auto* f = std::get_if<float>(&a)) return PushFloat(BitsFromFloat(*f));
    const auto& cells = std::get<IntArray>(a).cells;
    TValue v;
    v.type = kTypeIntArray;
    v.arr = NewRefArray(1, 1, static_cast<int32_t>(cells.size()));
    for (size_t k = 0; k < cells.size(); ++k) v.arr->cells()[k].i = cells[k];
    PushValue(v);
  }
};

}  // namespace sorvin::test

/*
 * Owns the loaded script objects and answers which code a function name or an address belongs to.
 * Installing fills a record, links it if it is new and then ties it to its read marks; lookups
 * walk the same list from the newest record. Code replaced by a reload moves to a second list, so
 * raw pointers into it stay usable until everything is freed together.
 */
#include <cstdlib>
#include <cstring>

#include "host/crc32.h"
#include "host/message_box.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/call_targets.h"
#include "vm/exec/exec_context.h"
#include "vm/exec/run_mode.h"
#include "vm/exec/verified_code.h"
#include "vm/objects/read_marks.h"
#include "vm/objects/script_object.h"

namespace sorvin {
namespace {

TScriptObject* g_head = nullptr;
std::vector<uint8_t*> g_retired;  // replaced code, freed only with everything else

uint8_t* CopyCode(const std::vector<uint8_t>& code) {
  auto* p = static_cast<uint8_t*>(CheckedMalloc(code.size()));
  std::memcpy(p, code.data(), code.size());
  return p;
}

// A read-mark record whose line count differs is dropped with its marks, since its bitmap was
// sized for the old count: an object of 100 lines reloaded with 120 starts again unread.
void AttachReadMark(TScriptObject& obj) {
  TReadMark* m = FindReadMark(obj.name);
  if (m && (obj.line_count == 0 || m->line_count != obj.line_count)) {
    UnlinkReadMark(m);
    m = nullptr;
  }
  if (!m && obj.line_count != 0) m = CreateReadMark(obj.name, obj.line_count);
  obj.read_mark = m;
}

bool Contains(const TScriptObject& obj, const uint8_t* address) {
  return obj.code && address >= obj.code && address < obj.code + obj.code_size;
}

}  // namespace

TScriptObject* ScriptObjectListHead() { return g_head; }

TScriptObject* FindLoadedObject(std::string_view name) {
  for (TScriptObject* o = g_head; o; o = o->next) {
    if (sjis::CompareIgnoreCase(o->name, name) == 0) return o;
  }
  return nullptr;
}

TScriptObject* InstallScriptObject(std::string_view name, uint64_t file_time, TParsedObject&& parsed,
                                   TScriptObject* reuse) {
  TScriptObject* obj = reuse;
  if (obj) {
    // Must run while obj->code is still the old block, which the call targets point into. The
    // function table can be freed at once, as lookups hand out pointers into the code, not into
    // the table.
    InvalidateCallTargetsIn(obj->code, obj->code_size);
    g_retired.push_back(obj->code);
    std::free(obj->functions);
  } else {
    obj = static_cast<TScriptObject*>(CheckedMalloc(sizeof(TScriptObject)));
    std::memset(obj, 0, sizeof *obj);
  }
  // The name argument must not view obj->name, which is cleared before the argument is read. The
  // cleared last byte keeps a name of the full 127 bytes terminated.
  std::memset(obj->name, 0, sizeof obj->name);
  std::string cut = sjis::Cut(name, sizeof obj->name - 1);
  std::memcpy(obj->name, cut.data(), cut.size());
  obj->file_time = file_time;
  obj->name_code = Crc32String(obj->name);
  obj->function_count = static_cast<int32_t>(parsed.functions.size());
  obj->code_size = static_cast<int32_t>(parsed.code.size());
  obj->entry = parsed.entry;
  obj->line_count = parsed.line_count;
  size_t table = sizeof(TFunctionEntry) * parsed.functions.size();
  obj->functions = static_cast<TFunctionEntry*>(CheckedMalloc(table));
  std::memcpy(obj->functions, parsed.functions.data(), table);
  obj->code = CopyCode(parsed.code);
  // A refilled record keeps its place in the list, so a reload does not change the search order.
  if (!reuse) {
    obj->next = g_head;
    g_head = obj;
  }
  AttachReadMark(*obj);
  return obj;
}

uint8_t* FindFunctionInObject(const TScriptObject& obj, uint32_t name) {
  for (int32_t k = 0; k < obj.function_count; ++k) {
    if (obj.functions[k].name == name) return obj.code + obj.functions[k].offset;
  }
  return nullptr;
}

uint8_t* FindScriptFunction(uint32_t name) {
  // An object thus finds its own function before one of the same name elsewhere. While retired
  // code runs there is no current object, and only the list is searched.
  if (TScriptObject* caller = FindCurrentObject()) {
    if (uint8_t* p = FindFunctionInObject(*caller, name)) return p;
  }
  for (TScriptObject* o = g_head; o; o = o->next) {
    if (uint8_t* p = FindFunctionInObject(*o, name)) return p;
  }
  // Reaches the user even in product mode; only Cancel (ending the program) leaves.
  for (;;) {
    SetRunMode(0);
    ReportScriptError(Jp("関数 [%08X] "
                         "がメモリ上に発見できませんでした。\n関数が存在する場合には、$load_"
                         "libraryを忘れていませんか？\nグループ指定(@～～)は正しく行われていますか？"),
                      name);
  }
}

TScriptObject* FindObjectByAddress(const uint8_t* address) {
  for (TScriptObject* o = g_head; o; o = o->next) {
    if (Contains(*o, address)) return o;
  }
  return nullptr;
}

TScriptObject* FindCurrentObject() {
  uint8_t* const* pos = GetExecContext().code_position;
  return pos && *pos ? FindObjectByAddress(*pos) : nullptr;
}

void FreeAllScriptObjects() {
  while (g_head) {
    TScriptObject* o = g_head;
    g_head = o->next;
    std::free(o->functions);
    std::free(o->code);
    std::free(o);
  }
  for (uint8_t* p : g_retired) std::free(p);
  g_retired.clear();
  // Cached targets and decoded code must not outlive the memory freed above.
  ClearCallTargets();
  ForgetDecodedCode();
}

}  // namespace sorvin

// Loaded script objects, their list, function lookup and the call-site target table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

struct TReadMark;

struct TFunctionEntry {
  uint32_t name;    // CRC-32 of "$name@GROUP"
  uint32_t offset;  // from the start of the code
};

struct TScriptObject {
  char name[128];      // upper-cased file name with extension, e.g. START.SNO
  uint64_t file_time;  // 0 for an archive member
  uint32_t name_code;  // CRC-32 of the name
  int32_t function_count;
  int32_t code_size;
  int32_t entry;  // -1: none
  int32_t line_count;
  TReadMark* read_mark;  // none when the line count is 0
  TFunctionEntry* functions;
  uint8_t* code;  // writable: slot hints and call caches are written into it
  TScriptObject* next;
};

constexpr char kObjectMagicPlain[16] = "SorvinObjV1.000";
constexpr char kObjectMagicScrambled[16] = "SorvinObjX1.000";

// A file's contents after every field was checked against its size; X code is descrambled.
struct TParsedObject {
  bool scrambled = false;
  int32_t entry = -1;
  int32_t line_count = 0;
  std::vector<TFunctionEntry> functions;
  std::vector<uint8_t> code;
};

// Largest line count accepted: line markers carry s16 numbers, and the read-mark bitmap is
// sized from the count, so a wild count is a corrupt file rather than a huge allocation.
constexpr uint32_t kMaxObjectLines = 1u << 24;

// False (with a reason for logs and tests) for a wrong magic, a function count or code size of
// 0, a table or code past the end of the data, a function or entry offset outside the code, or
// a wild line count. Bytes after the code are ignored, as the reader never asks for them.
bool ParseScriptObject(std::string_view bytes, TParsedObject& out, std::string* why = nullptr);

// The list, newest first.
TScriptObject* ScriptObjectListHead();
// Case-insensitive (multibyte-aware) name match.
TScriptObject* FindLoadedObject(std::string_view name);

// Puts a parsed (already descrambled) object into the list under the name: into `reuse` in
// place when given, else as a new record at the head. Replaced code is retired, not freed, so
// frames, call caches and handlers that still point into it stay valid until
// FreeAllScriptObjects; call targets that pointed into it are looked up again. Attaches,
// replaces or drops the name's read-mark record by the line count.
TScriptObject* InstallScriptObject(std::string_view name, uint64_t file_time, TParsedObject&& parsed,
                                   TScriptObject* reuse);

// Offset of a function in one object's table (first match), or none.
uint8_t* FindFunctionInObject(const TScriptObject& obj, uint32_t name);
// The caller's object first, then every object newest first. Not found: development mode is
// forced and the error repeated until the user cancels (which ends the program).
uint8_t* FindScriptFunction(uint32_t name);
// The object whose live code holds the address (retired code belongs to none).
TScriptObject* FindObjectByAddress(const uint8_t* address);
TScriptObject* FindCurrentObject();
// Frees every object, retired code and call target; read marks stay.
void FreeAllScriptObjects();

// Call sites cache their target as a 32-bit handle (0: not yet resolved) in the instruction's
// cache field, never as a pointer. Looks the function up on first use or when its code was
// replaced, and writes the handle into the field.
uint8_t* ResolveCallTarget(uint8_t* cache_field, uint32_t name);
size_t CallTargetCount();

}  // namespace sorvin

/*
 * Keeps the scripts' open text files in one handle table: opening inserts a reader holding the
 * file's bytes, and every later access goes through the handle.
 */
#include "host/text_files.h"

#include <string>

#include "host/file_layer.h"
#include "host/handle_table.h"

namespace sorvin {
namespace {

HandleTable<TTextFile>& Files() {
  // Declared before the table because the table is constructed from it.
  static THandleCounter ids(1);
  static HandleTable<TTextFile> table(ids);
  return table;
}

}  // namespace

int32_t OpenTextFile(std::string_view name) {
  return static_cast<int32_t>(Files().Insert(std::make_unique<TTextFile>(ReadDataFileAsking(name))));
}

TTextFile* FindTextFile(int32_t handle) { return Files().Find(static_cast<THandle>(handle)); }

bool CloseTextFile(int32_t handle) { return Files().Remove(static_cast<THandle>(handle)) != nullptr; }

void CloseAllTextFiles() {
  for (THandle id : Files().IdsNewestFirst()) Files().Remove(id);
}

}  // namespace sorvin

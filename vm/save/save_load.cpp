// Writing the snapshot to a file, checking a file before a load, and the load restart.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "host/message_box.h"
#include "host/registry.h"
#include "host/settings_env.h"
#include "platform/atomic_file.h"
#include "platform/byte_reader.h"
#include "platform/files.h"
#include "platform/text_encoding.h"
#include "vm/exec/exec_context.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/skip_modes.h"
#include "vm/objects/read_marks.h"
#include "vm/objects/script_loader.h"
#include "vm/save/read_mark_file.h"
#include "vm/save/save_internal.h"
#include "vm/save/save_paths.h"
#include "vm/save/save_state.h"
#include "vm/save/system_file.h"

namespace sorvin {
namespace {

// The shared first half of checking and loading. It touches only staged, so a failure leaves the
// running program as it was.
bool ReadAndParse(std::string_view engine_path, TStagedSave& staged, std::string* why) {
  const std::string path = SaveHostPath(engine_path);
  std::string bytes;
  if (path.empty() || !ReadWholeFile(path, bytes)) {
    if (why) *why = "the file cannot be opened";
    return false;
  }
  return ParseSaveFile(bytes, staged, why);
}

// Looks only among objects already loaded and loads none, which lets CheckSaveFile run without
// side effects on them.
int32_t LoadedCodeSize(const std::string& name) {
  const TScriptObject* o = FindLoadedObject(name);
  return o ? o->code_size : -1;
}

// Replaces a table's contents and takes over the references. The values are copied bit by bit and
// the list is then cleared without a release, so each reference has one owner again.
void MoveInto(TVarTable& table, std::vector<TValue>& values) {
  FreeVarTable(table);
  InitVarTable(table, static_cast<int32_t>(values.size()) + kTableStep);
  for (const TValue& v : values) table.items[table.count++] = v;
  values.clear();
}

// The reverse of SaveFrame: offsets become addresses in the object as it is loaded now. The
// offsets must have passed CheckFramesAgainstCode, as nothing is tested here.
void RestoreFrame(TCallFrame& f, const TSavedFrame& s, const TScriptObject& o) {
  uint8_t* code = o.code;
  // Fields that the file does not carry start from their defaults, not from the frame that was
  // here before.
  f = TCallFrame{};
  f.code = code + s.code_offset;
  f.base = s.base;
  f.top = s.top;
  f.discard = s.discard;
  f.line = s.line;
  f.decide_target = s.decide > 0 ? code + s.decide : nullptr;
  f.cancel_target = s.cancel > 0 ? code + s.cancel : nullptr;
  f.aux_target = s.aux > 0 ? code + s.aux : nullptr;
  f.break_target = s.break_target != 0 ? code + s.break_target : nullptr;
  f.return_target = s.return_target != 0 ? code + s.return_target : nullptr;
  f.code_begin = code;
  f.code_end = code + o.code_size;
}

// The checked file becomes the main thread, the globals and the snapshot's header.
void CommitLoad(TStagedSave& staged, const std::vector<TScriptObject*>& objects) {
  // TryLoad has made sure that this thread exists. From here on live state is replaced and there
  // is no way back.
  TScriptThread* t = FindThreadById(0);
  MoveInto(GlobalVariables(), staged.globals);
  MoveInto(t->vars, staged.thread_values);
  // Has to come before depth and frames change, since the old top tells how many slots hold
  // values.
  FreeValueStack(t->stack, t->frame().top);
  const auto top = static_cast<int32_t>(staged.stack_values.size());
  t->stack.capacity = top + kTableStep;
  t->stack.slots =
      static_cast<TValue*>(CheckedMalloc(sizeof(TValue) * static_cast<size_t>(t->stack.capacity)));
  // Fresh memory from malloc holds no valid values, and the spare slots above top need them too.
  for (int32_t k = 0; k < t->stack.capacity; ++k) t->stack.slots[k] = TValue{};
  // Slot 0 is the stack's own dummy int, never released.
  if (top > 0) ReleaseValue(staged.stack_values[0]);
  for (int32_t k = 1; k < top; ++k) t->stack.slots[k] = staged.stack_values[static_cast<size_t>(k)];
  // The slots own these references now, so the list is emptied without releasing them.
  staged.stack_values.clear();
  t->depth = static_cast<int32_t>(staged.frames.size()) - 1;
  // objects has one entry per frame in the same order, so index i fits both.
  for (size_t i = 0; i < staged.frames.size(); ++i) RestoreFrame(t->frames[i], staged.frames[i], *objects[i]);
  const TCallFrame& f = t->frame();
  const TReadMark* mark = objects.back()->read_mark;
  SetLineRead(mark && f.line >= 0 && f.line < mark->line_count &&
              (mark->data[f.line / 8] >> (f.line % 8) & 1));
  // Comes last because it moves the frames out of staged, and RestoreFrame needed them.
  AdoptLoadedHeader(staged);
}

// Everything that can fail is done before CommitLoad: parsing, loading the objects, checking the
// frames, finding the thread. Script objects loaded on the way stay loaded even if a later check
// fails.
bool TryLoad(std::string* why) {
  TStagedSave staged;
  if (!ReadAndParse(SaveFlags().load_path, staged, why)) return false;
  std::vector<TScriptObject*> objects;
  // Frames of the same object get an entry each, which keeps the list in step with the frames.
  for (const TSavedFrame& f : staged.frames) objects.push_back(LoadScriptObject(f.name));
  auto size_of = [&](const std::string& name) {
    // A null entry is passed over, so a name without an object ends at -1 and fails under
    // require_all.
    for (const TScriptObject* o : objects)
      if (o && name == o->name) return o->code_size;
    return int32_t{-1};
  };
  if (!CheckFramesAgainstCode(staged, size_of, true, why)) return false;
  if (!FindThreadById(0)) {
    if (why) *why = "no main thread";
    return false;
  }
  CommitLoad(staged, objects);
  return true;
}

}  // namespace

bool WriteSaveFile(std::string_view engine_path) {
  // Under this setting the system file and the read marks are skipped as well, and the caller is
  // told true.
  if (GetLoadSaveDisableSetting() != 0) return true;
  const std::string path = SaveHostPath(engine_path);
  bool ok = !path.empty() && AtomicWriteFile(path, BuildSaveFile(SaveSnapshot()));
  if (!ok) ShowError("%s", Jp("ファイルの書き込みでエラーが発生しました"));
  // Persistent state goes with every save, so a crash later loses neither.
  WriteSystemFile();
  // Runs even if the save itself failed, and its result does not change what is returned.
  SaveReadMarks();
  return ok;
}

// Live values and frames are not touched, and the staged values go with the local. Frames whose
// object is not loaded yet pass here and are judged by TryLoad.
bool CheckSaveFile(std::string_view engine_path, std::string* why) {
  TStagedSave staged;
  return ReadAndParse(engine_path, staged, why) && CheckFramesAgainstCode(staged, LoadedCodeSize, false, why);
}

void LoadSaveFile() {
  std::string why;
  if (!TryLoad(&why)) {
    ReportSaveProblem("load: " + SaveFlags().load_path + ": " + why);
    ShowError("%s", Jp("ロードに失敗しました"));
  }
  // Everything from here on runs after a failed load too. Only values are cleared: the header must
  // survive, since GiveHistoryBack reads the history from it. That is the file's history after a
  // success and the previous snapshot's after a failure.
  ClearSnapshot();
  // TakeSavePoint needs both flags, and the restored thread stands on its save point call, which
  // will take a new snapshot.
  SaveFlags().save_enabled = SaveFlags().save_point_enabled = 1;
  GiveHistoryBack();
  if (TScriptThread* t = FindThreadById(0)) SwitchThread(t);
  SyncExecContext();
}

// Negative slots and 10001 name the last save, 0 to 9999 a numbered one, and the rest one of eight
// quick files in a ring.
std::string SaveSlotFileName(int32_t slot, int32_t quick_num) {
  char name[64];
  if (slot < 0 || slot == 10001) return "savedata\\sorvin_last.sav";
  if (slot <= 9999) {
    std::snprintf(name, sizeof name, "savedata\\sorvin_%04d.sav", slot);
  } else {
    // Counts back from quick_num: with 3, slot 10011 gives 3 and slot 10012 gives 2. Slot 10015
    // gives -1, and the added 8 brings it to 7. The 64-bit sum cannot overflow.
    const int64_t d = ((int64_t{quick_num} - slot + 10011) % 8 + 8) % 8;
    std::snprintf(name, sizeof name, "savedata\\sorvin_quick%d.sav", static_cast<int>(d));
  }
  return name;
}

// QuickNum is read on each call, so the same quick slot can name another file once the setting has
// changed.
std::string SaveSlotPath(int32_t slot) {
  return SaveSlotFileName(slot, ReadRegInt(GetRegGlobalSetting(), GetRegLocalSetting(), "QuickNum", 0));
}

bool ReadSaveThumbnail(std::string_view engine_path, int32_t& width, int32_t& height, std::string& pixels) {
  const std::string path = SaveHostPath(engine_path);
  std::string bytes;
  if (path.empty() || !ReadWholeFile(path, bytes) || bytes.size() < kSaveHeaderBytes ||
      std::memcmp(bytes.data(), kSaveMagic, sizeof kSaveMagic) != 0)
    return false;
  // Skips the 16-byte magic, the 128-byte title and the 4-byte depth. The size test above
  // guarantees that the fields are there.
  ByteReader in(bytes, 148);
  width = in.I32();
  height = in.I32();
  // A width of 0 is how a save without a thumbnail looks. The caller's width and height are
  // already overwritten at this point, but pixels is not.
  if (width <= 0 || height <= 0 || width > kMaxThumbnailSide || height > kMaxThumbnailSide) return false;
  const size_t size = size_t(width) * size_t(height) * 3;
  // The subtraction cannot wrap, because a file shorter than the header was turned away above.
  if (bytes.size() - kSaveHeaderBytes < size) return false;
  pixels = bytes.substr(kSaveHeaderBytes, size);
  return true;
}

std::string ReadSaveTitle(std::string_view engine_path) {
  const std::string path = SaveHostPath(engine_path);
  std::FILE* f = path.empty() ? nullptr : OpenHostFileForReading(path);
  if (!f) return {};
  // Only the first 144 bytes are read, so listing titles does not load whole saves.
  char head[sizeof kSaveMagic + kSaveTitleBytes] = {};
  const size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (got < sizeof kSaveMagic || std::memcmp(head, kSaveMagic, sizeof kSaveMagic) != 0) return {};
  const char* title = head + sizeof kSaveMagic;
  // Bounded by what was read and by 127: a file of 50 bytes offers at most 34 bytes of title, NUL
  // or not.
  return std::string(title, strnlen(title, std::min(got - sizeof kSaveMagic, kSaveTitleBytes - 1)));
}

std::string ReadSaveDate(std::string_view engine_path) {
  const std::string path = SaveHostPath(engine_path);
  std::FILE* f = path.empty() ? nullptr : OpenHostFileForReading(path);
  if (!f) return {};
  char head[sizeof kSaveMagic] = {};
  const size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  // The date comes from the file's time on the host, not from its contents; the contents only have
  // to show the magic.
  const std::optional<uint64_t> stamp = HostFileTime(path);
  if (got < sizeof head || std::memcmp(head, kSaveMagic, sizeof head) != 0 || !stamp) return {};
  // 100 ns units since 1601 to seconds since 1970.
  const std::time_t when = static_cast<std::time_t>(*stamp / 10000000ULL) - 11644473600LL;
  std::tm t{};
  if (!localtime_r(&when, &t)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", t.tm_year % 100, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

}  // namespace sorvin

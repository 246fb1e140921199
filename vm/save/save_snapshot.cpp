// The snapshot a save point takes: strings shared, each array copied once, frames as offsets.
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/sjis.h"
#include "vm/exec/script_thread.h"
#include "vm/objects/script_object.h"
#include "vm/ops/opcodes.h"
#include "vm/save/save_internal.h"
#include "vm/save/save_state.h"

namespace sorvin {
namespace {

// Lives between save points. Title and thumbnail are set on their own and outlast TakeSavePoint,
// which refills the values, frames, sound, window flag and history.
TSaveImage g_snapshot;
TSaveLinks g_links;
THistoryIo g_history;
TSaveFlags g_flags;

// One copy of each array per snapshot, so values that shared an array still share it.
class TSnapshotCopier {
 public:
  // Other values go through CopyValue. An array is copied on first sight and shared after that:
  // two variables on one array end up on one copy, whose count was raised once.
  TValue Copy(const TValue& v) {
    TValue out;
    if (!IsArrayType(v.type) || !v.arr) {
      CopyValue(out, v);
      return out;
    }
    // Carries over the type and the other fields. The pointer still means the live array and is
    // replaced before returning.
    out = v;
    auto [it, fresh] = copies_.try_emplace(v.arr, nullptr);
    if (fresh) {
      const TRefArray* a = v.arr;
      TRefArray* c = NewRefArray(a->dim3, a->dim2, a->dim1);
      const int64_t n = a->element_count();
      for (int64_t k = 0; k < n; ++k) {
        c->cells()[k] = a->cells()[k];
        // The cell was copied as plain bits, so a string it points at has gained an owner.
        if (v.type == kTypeStringArray && c->cells()[k].str) ++c->cells()[k].str->refcount;
      }
      it->second = c;
    } else {
      ++it->second->refcount;
    }
    out.arr = it->second;
    return out;
  }

 private:
  // Keyed by the address of the live array. It holds no references of its own, and a copier must
  // not outlive the snapshot it was made for.
  std::unordered_map<const TRefArray*, TRefArray*> copies_;
};

// Gives 0 for a null pointer or one outside the object, the value that means no target in a saved
// frame. The address just past the code is accepted.
int32_t OffsetIn(const TScriptObject* o, const uint8_t* p) {
  if (!o || !p || p < o->code || p > o->code + o->code_size) return 0;
  return static_cast<int32_t>(p - o->code);
}

TSavedFrame SaveFrame(const TCallFrame& f) {
  TSavedFrame s;
  // The start of the code is preferred for the lookup; the current position serves when it is not
  // set. If no object is found the name stays empty, and ParseSaveFile refuses such a frame.
  const TScriptObject* o = FindObjectByAddress(f.code_begin ? f.code_begin : f.code);
  if (o) s.name.assign(o->name, strnlen(o->name, sizeof o->name));
  s.code_offset = OffsetIn(o, f.code);
  s.base = f.base;
  s.top = f.top;
  s.discard = f.discard;
  s.line = f.line;
  s.decide = OffsetIn(o, f.decide_target);
  s.cancel = OffsetIn(o, f.cancel_target);
  s.aux = OffsetIn(o, f.aux_target);
  s.break_target = OffsetIn(o, f.break_target);
  s.return_target = OffsetIn(o, f.return_target);
  return s;
}

}  // namespace

TSaveFlags& SaveFlags() { return g_flags; }

// Returns the previous links, so a caller can put them back later.
TSaveLinks SetSaveLinks(const TSaveLinks& links) { return std::exchange(g_links, links); }
THistoryIo SetSaveHistoryIo(const THistoryIo& io) { return std::exchange(g_history, io); }

const TSaveImage& SaveSnapshot() { return g_snapshot; }

// Releases only the values; header, thumbnail and frames stay readable, which LoadSaveFile depends
// on.
void ClearSnapshot() { ReleaseImageValues(g_snapshot); }

void ResetSaveSnapshot() {
  ClearSnapshot();
  g_snapshot.header.history.assign(kSavedHistoryBytes, '\0');
  g_flags.save_enabled = g_flags.save_point_enabled = 0;
}

void ReleaseSaveSnapshot() {
  ClearSnapshot();
  // The values must be released first, as assigning over the lists would lose their references.
  g_snapshot = TSaveImage{};
}

void SetSaveTitle(std::string_view title) { g_snapshot.header.title = sjis::Cut(title, kSaveTitleBytes - 1); }

void SetSaveThumbnail(int32_t width, int32_t height, std::string pixels) {
  TSaveHeader& h = g_snapshot.header;
  // The pixel count has to fit exactly: 2 x 2 needs 12 bytes. Anything else removes the thumbnail,
  // so size and pixels always agree.
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) * 3) {
    h.thumb_width = h.thumb_height = 0;
    g_snapshot.thumbnail.clear();
    return;
  }
  h.thumb_width = width;
  h.thumb_height = height;
  g_snapshot.thumbnail = std::move(pixels);
}

void TakeSavePoint() {
  if (!g_flags.save_point_enabled || !g_flags.save_enabled) return;
  TScriptThread* t = FindThreadById(0);
  // Without a main thread the previous snapshot is kept whole.
  if (!t) return;
  ClearSnapshot();
  // One copier for all three lists, so an array shared between a global and a stack slot stays
  // shared.
  TSnapshotCopier copier;
  const TVarTable& globals = GlobalVariables();
  for (int32_t k = 0; k < globals.count; ++k) g_snapshot.globals.push_back(copier.Copy(globals.items[k]));
  for (int32_t k = 0; k < t->vars.count; ++k)
    g_snapshot.thread_values.push_back(copier.Copy(t->vars.items[k]));
  // Values are taken up to the top of the innermost frame, which gives the stack count that
  // ParseSaveFile demands.
  const int32_t top = t->frames[t->depth].top;
  for (int32_t k = 0; k < top && k < t->stack.capacity; ++k)
    g_snapshot.stack_values.push_back(copier.Copy(t->stack.slots[k]));
  // ClearSnapshot leaves the frames alone, so the old ones go here.
  g_snapshot.frames.clear();
  for (int32_t i = 0; i <= t->depth; ++i) g_snapshot.frames.push_back(SaveFrame(t->frames[i]));
  // The position after the call, moved back onto it: a load executes the save point again.
  TSavedFrame& last = g_snapshot.frames.back();
  // An offset smaller than the call, such as the 0 for an unknown position, becomes 0 instead of
  // negative.
  last.code_offset = last.code_offset >= kSyscallLength ? last.code_offset - kSyscallLength : 0;
  TSaveHeader& h = g_snapshot.header;
  h.depth = t->depth;
  // Sized before the callback, which gets a view of fixed length; without a callback the record
  // stays all zeros.
  h.sound.assign(kSavedSoundBytes, '\0');
  if (g_links.take_sound)
    g_links.take_sound(std::span<uint8_t>(reinterpret_cast<uint8_t*>(h.sound.data()), h.sound.size()));
  h.window_open = g_links.window_open ? g_links.window_open() : 0;
  h.history.assign(kSavedHistoryBytes, '\0');
  if (g_history.write)
    g_history.write(std::span<uint8_t>(reinterpret_cast<uint8_t*>(h.history.data()), h.history.size()));
}

// A view into the snapshot, to be used before the next save point or load replaces the record.
std::span<const uint8_t> SavedSoundRecord() {
  const std::string& s = g_snapshot.header.sound;
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

int32_t GetSavedWindowFlag() { return g_snapshot.header.window_open; }

// Used by the load to put a checked file in place of the snapshot's header and thumbnail.
void AdoptLoadedHeader(TSaveImage& loaded) {
  // The old snapshot's values go, and none replace them: CommitLoad has moved the loaded ones into
  // the live thread and globals.
  ClearSnapshot();
  g_snapshot.header = std::move(loaded.header);
  g_snapshot.thumbnail = std::move(loaded.thumbnail);
  g_snapshot.frames = std::move(loaded.frames);
  if (g_snapshot.thumbnail.empty()) g_snapshot.header.thumb_width = g_snapshot.header.thumb_height = 0;
}

void GiveHistoryBack() {
  const std::string& h = g_snapshot.header.history;
  // The message engine sees the block in place and without a copy; with no reader set, nothing
  // happens.
  if (g_history.read)
    g_history.read(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(h.data()), h.size()));
}

}  // namespace sorvin

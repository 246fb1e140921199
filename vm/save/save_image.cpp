/*
 * Converts a save image to the bytes of a save file and back, and checks such an image against the
 * code of its script objects. The header and frame routines take a serializer that either reads or
 * writes, so both directions share one field order. Writing collects the value records and their
 * pool first, since the header carries the pool's size. Reading goes header, thumbnail, frames,
 * records, pool, and creates values only after everything before them has passed. A value list
 * owns its references, so it has to be released or moved out, not just dropped.
 */
#include "vm/save/save_image.h"

#include <cstring>
#include <tuple>

#include "platform/serializer.h"
#include "vm/exec/script_thread.h"
#include "vm/ops/opcodes.h"
#include "vm/save/value_pool.h"

namespace sorvin {
namespace {

// The length is the whole array, so the closing NUL is part of the 16 bytes compared and written.
constexpr std::string_view kMagic(kSaveMagic, sizeof kSaveMagic);
constexpr size_t kHeaderReservedBytes = 88;
// The sound record opens with two music names of 256 bytes and eight effect names of 128.
constexpr size_t kSoundNameFields[] = {256, 256, 128, 128, 128, 128, 128, 128, 128, 128};

// Sizes that exist only in the file: taken from the lists when writing, and used to cut up the
// bytes when reading.
struct TCounts {
  int32_t globals = 0, thread_values = 0, stack_values = 0;
  uint32_t pool = 0;
};

// The text before the first NUL of a fixed field; false when the field holds none.
bool EndedText(const std::string& field, std::string& out) {
  size_t end = field.find('\0');
  if (end == std::string::npos) return false;
  out = field.substr(0, end);
  return true;
}

// The ten fields cover 2 x 256 + 8 x 128 = 1536 of the record's 1688 bytes. The sound string must
// have its full length, which is why the parser tests s.ok() before calling this.
bool SoundNamesEnded(const std::string& sound) {
  size_t at = 0;
  for (size_t field : kSoundNameFields) {
    if (!std::memchr(sound.data() + at, 0, field)) return false;
    at += field;
  }
  return true;
}

// The header after its magic, in file order. Fixed text fields are read whole (the caller
// checks their ends) and written padded with zeros.
void TransferHeader(Serializer& s, TSaveHeader& h, TCounts& n, std::string& title_field) {
  s.Bytes(title_field, kSaveTitleBytes);
  s.I32(h.depth);
  s.I32(h.thumb_width);
  s.I32(h.thumb_height);
  s.I32(n.globals);
  s.I32(n.thread_values);
  s.I32(n.stack_values);
  s.U32(n.pool);
  s.Bytes(h.sound, kSavedSoundBytes);
  std::string reserved;
  s.Bytes(reserved, kHeaderReservedBytes);
  s.I32(h.window_open);
  s.Bytes(h.history, kSavedHistoryBytes);
}

void TransferFrame(Serializer& s, TSavedFrame& f, std::string& name_field) {
  s.Bytes(name_field, kSavedNameBytes);
  for (int32_t* v : {&f.code_offset, &f.base, &f.top, &f.discard, &f.line, &f.decide, &f.cancel, &f.aux,
                     &f.break_target, &f.return_target})
    s.I32(*v);
}

// Returns false so that a check can leave with its reason in one statement; why may be null.
bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

}  // namespace

// Clearing each list after the release makes a second call harmless, as when a failed parse is
// followed by the staging's destructor.
void ReleaseImageValues(TSaveImage& image) {
  for (auto* list : {&image.globals, &image.thread_values, &image.stack_values}) {
    for (TValue& v : *list) ReleaseValue(v);
    list->clear();
  }
}

std::string BuildSaveFile(const TSaveImage& image) {
  ByteWriter records;
  TPoolWriter pool;
  // The order globals, thread, stack is the file's order, and ParseSaveFile hands the records out
  // in the same one.
  for (const auto* list : {&image.globals, &image.thread_values, &image.stack_values})
    for (const TValue& v : *list) pool.Add(v, records);
  TSaveHeader h = image.header;
  // The reader decides by the width alone whether pixels follow the header, so an image without
  // pixels must write 0.
  if (image.thumbnail.empty()) h.thumb_width = h.thumb_height = 0;
  // Taken from the frames and not from the header passed in: three frames give depth 2. An image
  // without frames would give -1, which the parser refuses.
  h.depth = static_cast<int32_t>(image.frames.size()) - 1;
  TCounts n{static_cast<int32_t>(image.globals.size()), static_cast<int32_t>(image.thread_values.size()),
            static_cast<int32_t>(image.stack_values.size()), static_cast<uint32_t>(pool.pool().size())};
  ByteWriter out;
  Serializer s(out);
  s.Magic(kMagic);
  // The last byte of the title field stays 0 whatever the title holds.
  std::string title = h.title.substr(0, kSaveTitleBytes - 1);
  TransferHeader(s, h, n, title);
  if (h.thumb_width != 0) out.Bytes(image.thumbnail);
  // A copy of each frame, because TransferFrame takes references it could also read into.
  for (TSavedFrame f : image.frames) {
    std::string name = f.name.substr(0, kSavedNameBytes - 1);
    TransferFrame(s, f, name);
  }
  out.Bytes(records.bytes());
  out.Bytes(pool.pool());
  return out.Take();
}

bool ParseSaveFile(std::string_view bytes, TStagedSave& out, std::string* why) {
  // The staging may be reused, so values from an earlier parse go first.
  ReleaseImageValues(out);
  ByteReader in(bytes);
  Serializer s(in);
  if (bytes.size() < kSaveHeaderBytes || !s.Magic(kMagic)) return Fail(why, "not a save file");
  TSaveHeader h;
  TCounts n;
  std::string title_field;
  TransferHeader(s, h, n, title_field);
  if (!s.ok() || !EndedText(title_field, h.title)) return Fail(why, "a title without its end");
  if (!SoundNamesEnded(h.sound)) return Fail(why, "a sound name without its end");
  if (h.depth < 0 || h.depth >= kMaxCallFrames) return Fail(why, "a depth out of range");
  // Must precede the size sums below, where a negative count cast to unsigned would become huge.
  if (n.globals < 0 || n.thread_values < 0 || n.stack_values < 0) return Fail(why, "a negative count");
  uint64_t thumb = 0;
  if (h.thumb_width != 0) {
    if (h.thumb_width < 0 || h.thumb_width > kMaxThumbnailSide || h.thumb_height < 0 ||
        h.thumb_height > kMaxThumbnailSide)
      return Fail(why, "a thumbnail size out of range");
    // A thumbnail of 160 x 120 takes 57600 bytes. With width 0 the height is not looked at and
    // thumb stays 0.
    thumb = uint64_t(h.thumb_width) * uint64_t(h.thumb_height) * 3;
  }
  const uint64_t frames = uint64_t(h.depth + 1) * kSavedFrameBytes;
  const uint64_t records =
      (uint64_t(n.globals) + uint64_t(n.thread_values) + uint64_t(n.stack_values)) * kValueRecordBytes;
  // The sum is done in 64 bits and compared with what the file really holds before the lists are
  // sized, so a false count cannot cause a huge allocation.
  if (!in.Holds(thumb + frames + records + n.pool)) return Fail(why, "the file is cut short");
  if (h.thumb_width != 0) out.thumbnail = std::string(in.Bytes(thumb));
  out.frames.resize(static_cast<size_t>(h.depth) + 1);
  for (TSavedFrame& f : out.frames) {
    std::string name_field;
    TransferFrame(s, f, name_field);
    if (!EndedText(name_field, f.name) || f.name.empty())
      return Fail(why, "a frame without its object's name");
  }
  // Every frame's stack lies inside the saved stack, which ends at the top of frame d.
  if (n.stack_values != out.frames.back().top)
    return Fail(why, "a stack count other than the top of the frame");
  // A base of at least 1 keeps slot 0, the stack's own dummy, out of every frame.
  for (const TSavedFrame& f : out.frames) {
    if (f.base < 1 || f.base > f.top || f.top > n.stack_values)
      return Fail(why, "a frame stack out of range");
  }
  // All records are read before one is restored, because restoring needs the pool and the pool
  // lies behind them.
  std::vector<TFileRecord> recs(static_cast<size_t>(n.globals) + n.thread_values + n.stack_values);
  for (TFileRecord& r : recs) TransferRecord(s, r);
  TPoolReader pool(in.Bytes(n.pool));
  if (!s.ok()) return Fail(why, "the file is cut short");
  // Runs on through all three lists: with 5 globals, the first thread value is record 5.
  size_t k = 0;
  for (auto [list, count, scope] : {std::tuple{&out.globals, n.globals, int32_t{kScopeGlobal}},
                                    std::tuple{&out.thread_values, n.thread_values, int32_t{kScopeThread}},
                                    std::tuple{&out.stack_values, n.stack_values, int32_t{kScopeLocal}}}) {
    list->reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      TValue v;
      if (!pool.Restore(recs[k++], scope, v)) {
        // Gives up the values restored so far. The frames and thumbnail already stored in out stay
        // there, so only a true result makes out usable.
        ReleaseImageValues(out);
        return Fail(why, "a value that does not fit the pool");
      }
      list->push_back(v);
    }
  }
  out.header = std::move(h);
  return true;
}

bool CheckFramesAgainstCode(const TSaveImage& image, const TCodeSizeLookup& code_size, bool require_all,
                            std::string* why) {
  for (size_t i = 0; i < image.frames.size(); ++i) {
    const TSavedFrame& f = image.frames[i];
    const int32_t size = code_size(f.name);
    if (size < 0) {
      if (require_all) return Fail(why, "a frame's script object cannot be loaded");
      continue;
    }
    // The save point's own call is executed again, so the whole instruction must be there.
    const int32_t last = i + 1 == image.frames.size() ? size - kSyscallLength : size;
    if (f.code_offset < 0 || f.code_offset > last) return Fail(why, "a code position outside the code");
    // Zero and negative values pass, since RestoreFrame turns both into a null target.
    for (int32_t t : {f.decide, f.cancel, f.aux})
      if (t > 0 && t >= size) return Fail(why, "an interrupt target outside the code");
    // Stricter than the loop above: RestoreFrame adds any value other than 0 to the code address,
    // so a negative one must fail here.
    for (int32_t t : {f.break_target, f.return_target})
      if (t != 0 && (t < 0 || t >= size)) return Fail(why, "a target outside the code");
  }
  return true;
}

}  // namespace sorvin

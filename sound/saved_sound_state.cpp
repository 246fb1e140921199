/*
 * Records what the sound channels play and brings it back. SaveSoundState takes the snapshot and
 * WriteSavedSoundState turns it into bytes; ReadSavedSoundState, RestoreSoundVolumes and
 * RestartSavedSound lead the way back. Writing and reading both run through
 * TransferSavedSoundState, so they share one layout. The first failure sticks in TSoundStateIo and
 * turns every later step into a no-op, so callers test ok once at the end.
 */
#include "sound/saved_sound_state.h"

#include <cstring>

#include "sound/channel_play.h"
#include "sound/sound_stream.h"

namespace sorvin {
namespace {

// One pass over the record's bytes, writing the state into them or reading it out of them.
class TSoundStateIo {
 public:
  TSoundStateIo(uint8_t* bytes, size_t size, bool writing) : bytes_(bytes), size_(size), writing_(writing) {}

  void Text(std::string& s, size_t field) {
    uint8_t* p = Take(field);
    if (!p) return;
    if (writing_) {
      std::memset(p, 0, field);
      // A name needs room for its ending zero. One of field bytes or more leaves the field all
      // zeros and reads back as empty.
      if (s.size() < field) std::memcpy(p, s.data(), s.size());
      return;
    }
    const auto* end = static_cast<const uint8_t*>(std::memchr(p, 0, field));
    if (!end) return Fail("a sound name without its end");
    s.assign(reinterpret_cast<const char*>(p), end - p);
  }
  void Int(int32_t& v) {
    uint8_t* p = Take(4);
    if (!p) return;
    uint32_t u = static_cast<uint32_t>(v);
    // The lowest byte goes first: 1000 is written as E8 03 00 00.
    for (int i = 0; i < 4; ++i) {
      if (writing_) p[i] = static_cast<uint8_t>(u >> (8 * i));
    }
    // The top byte is made unsigned before its shift, so a negative value comes back intact.
    if (!writing_) v = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24);
  }
  void Reserved(size_t n) {
    if (uint8_t* p = Take(n); p && writing_) std::memset(p, 0, n);
  }
  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }

 private:
  uint8_t* Take(size_t n) {
    if (!ok()) return nullptr;
    // pos_ never passes size_, so the subtraction cannot wrap.
    if (size_ - pos_ < n) return Fail("the sound state is cut short"), nullptr;
    uint8_t* p = bytes_ + pos_;
    pos_ += n;
    return p;
  }
  void Fail(const char* why) {
    if (ok()) why_ = why;
  }

  uint8_t* bytes_;
  size_t size_, pos_ = 0;
  bool writing_;
  std::string why_;
};

// The order and widths here are the saved format itself: moving or resizing a field shifts
// everything after it, and existing records no longer read back. Reserved bytes are zeros on
// writing and are skipped unread on reading.
void TransferSavedSoundState(TSoundStateIo& io, TSavedSoundState& s) {
  io.Text(s.music_file, kSavedMusicNameBytes);
  io.Text(s.music_loop_file, kSavedMusicNameBytes);
  for (int i = 0; i < kEffectChannels; ++i) {
    io.Text(s.effect_file[i], kSavedEffectNameBytes);
    io.Text(s.effect_loop_file[i], kSavedEffectNameBytes);
  }
  io.Int(s.music_next_volume);
  io.Reserved(4);
  io.Int(s.music_loop);
  io.Reserved(20);
  io.Int(s.voice_next_volume);
  io.Reserved(100);
  for (int32_t& v : s.effect_next_volume) io.Int(v);
}

// Both names of a pair, or neither when one does not fit.
void KeepPair(const TSoundChannel& c, size_t field, std::string& file, std::string& loop_file) {
  // A name as long as the field is refused too, as its ending zero would not fit. Half a pair
  // would restart the file without its loop file.
  if (c.file.size() >= field || c.loop_file.size() >= field) return;
  file = c.file;
  loop_file = c.loop_file;
}

}  // namespace

void SaveSoundState(TSavedSoundState& out) {
  const TSoundChannels& s = SoundChannels();
  out = TSavedSoundState{};
  if (GetStreamStatus(s.music.id) != 0)
    KeepPair(s.music, kSavedMusicNameBytes, out.music_file, out.music_loop_file);
  for (int i = 0; i < kEffectChannels; ++i) {
    const TSoundChannel& e = s.effects[i];
    // Effects that play once are left out, which is why RestartSavedSound can pass 1 as their loop
    // value.
    if (e.loop && GetStreamStatus(e.id) != 0)
      KeepPair(e, kSavedEffectNameBytes, out.effect_file[i], out.effect_loop_file[i]);
  }
  out.music_next_volume = s.music.next_volume;
  out.music_loop = s.music.loop;
  out.voice_next_volume = s.voice.next_volume;
  for (int i = 0; i < kEffectChannels; ++i) out.effect_next_volume[i] = s.effects[i].next_volume;
}

void RestoreSoundVolumes(const TSavedSoundState& state) {
  TSoundChannels& s = SoundChannels();
  s.music.next_volume = state.music_next_volume;
  s.music.loop = state.music_loop;
  s.voice.next_volume = state.voice_next_volume;
  for (int i = 0; i < kEffectChannels; ++i) s.effects[i].next_volume = state.effect_next_volume[i];
}

void RestartSavedSound(const TSavedSoundState& state) {
  // This call is made even when no music name was saved, while effects start only with a name.
  // Volumes are left to RestoreSoundVolumes.
  StartMusic(state.music_file, state.music_loop_file, state.music_loop);
  for (int i = 0; i < kEffectChannels; ++i) {
    if (!state.effect_file[i].empty()) StartEffect(i, state.effect_file[i], state.effect_loop_file[i], 1);
  }
}

bool WriteSavedSoundState(const TSavedSoundState& state, std::span<uint8_t> out) {
  // The transfer takes a reference it writes to when reading, so the const state is copied first.
  TSavedSoundState copy = state;
  TSoundStateIo io(out.data(), out.size(), true);
  TransferSavedSoundState(io, copy);
  return io.ok();
}

bool ReadSavedSoundState(std::span<const uint8_t> in, TSavedSoundState& out, std::string* why) {
  // Reading never writes through the pointer.
  TSoundStateIo io(const_cast<uint8_t*>(in.data()), in.size(), false);
  TSavedSoundState read;
  TransferSavedSoundState(io, read);
  if (!io.ok()) {
    if (why) *why = io.why();
    return false;
  }
  // Reached only after the whole record was read, so a failure part-way leaves out as it was.
  out = std::move(read);
  return true;
}

}  // namespace sorvin

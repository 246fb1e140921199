// The save snapshot of the running game and the save and load steps around it. A save point
// snapshots the main thread (frames as offsets, stack, thread values), the globals, the sound
// channels, the message-window flag and the history; a save writes the last snapshot; a load
// request checks the whole file first, and the load restart rebuilds the main thread from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "vm/save/save_image.h"

namespace sorvin {

// The switches of saving. Both enables are 0 after every run start and 1 after a load.
struct TSaveFlags {
  int32_t save_enabled = 0;
  int32_t save_point_enabled = 0;
  int32_t loaded_since_save = 0;  // the next save to the last-played slot is skipped once
  std::string load_path;          // engine name of the file the next load restart reads
};
TSaveFlags& SaveFlags();

// What a save point takes from the subsystems above the VM. Each is optional: without it the
// sound record and the history read as zeros, the window as closed, and a load gives them
// nothing. Set returns the previous links.
struct TSaveLinks {
  void (*take_sound)(std::span<uint8_t> record) = nullptr;  // kSavedSoundBytes
  int32_t (*window_open)() = nullptr;
};
TSaveLinks SetSaveLinks(const TSaveLinks& links);
// The message history's bytes in a save: `write` fills the block from the live history, `read`
// puts a loaded block back. Null: the block is zeros and a loaded one is ignored.
struct THistoryIo {
  void (*write)(std::span<uint8_t> block) = nullptr;  // kSavedHistoryBytes
  void (*read)(std::span<const uint8_t> block) = nullptr;
};
THistoryIo SetSaveHistoryIo(const THistoryIo& io);

// The snapshot; the first reset gives it the save magic, later ones empty its values and the
// history and keep the rest of the header (title, sound) until the next save point or load.
const TSaveImage& SaveSnapshot();
void ResetSaveSnapshot();
void ReleaseSaveSnapshot();
void ClearSnapshot();

// The title of the next save: cut at a character boundary to at most 127 bytes.
void SetSaveTitle(std::string_view title);
// Takes the snapshot of the thread with id 0 (whichever thread calls) when both enables are
// set. Frame d's position becomes that of the save point's call, so a load runs it again.
void TakeSavePoint();

// The thumbnail a save writes: width x height x 3 bytes (B, G, R); 0 x 0 drops it.
void SetSaveThumbnail(int32_t width, int32_t height, std::string pixels);

// Writes the snapshot to the save path (not under LOADSAVEDISABLE), then the system file and
// the read marks. A failed write leaves the old file, shows the error box and gives false.
bool WriteSaveFile(std::string_view engine_path);

// Reads and checks the whole file at the save path against the script objects loaded now;
// false with the reason when it would not load. Nothing live changes.
bool CheckSaveFile(std::string_view engine_path, std::string* why = nullptr);

// After the load restart's reset: rebuilds the main thread from the load path when the file
// checks out, else reports the failure and leaves the fresh thread. In every case both enables
// become 1 and the saved history goes back to the message engine.
void LoadSaveFile();
// The sound record of the snapshot (for the restart of music and looping effects).
std::span<const uint8_t> SavedSoundRecord();
int32_t GetSavedWindowFlag();

// Slot number to save name: below 0 or 10001 the last-played file, 0-9999 numbered files,
// others the quick-save ring of eight, counted back from `quick_num`, the newest.
std::string SaveSlotFileName(int32_t slot, int32_t quick_num);
// The same with the ring position the settings store keeps ("QuickNum").
std::string SaveSlotPath(int32_t slot);
// Title and date texts of a save file; empty when it is missing or foreign.
std::string ReadSaveTitle(std::string_view engine_path);
std::string ReadSaveDate(std::string_view engine_path);
// The thumbnail stored in a save file; false when the file is missing, foreign, holds none
// or is too short for the size its header gives.
bool ReadSaveThumbnail(std::string_view engine_path, int32_t& width, int32_t& height, std::string& pixels);

}  // namespace sorvin

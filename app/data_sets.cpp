/*
 * Registers families of numbered archives, highest number first and the bare name last.
 * DecideRunMode passes each registration result on to SetRunMode, while RegisterGameDataSets
 * ignores the results and only adds sources.
 */
#include "app/data_sets.h"

#include "host/file_layer.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

// SetRunMode's arguments differ from the TRunMode values it stores.
constexpr int kSetRunModeUndecided = -2;
constexpr int kSetRunModeDevelopment = 0;  // also RegisterArchiveSource's "folder with files"
constexpr int kSetRunModeProduct = 2;
constexpr int kHighestSetNumber = 12;

}  // namespace

std::vector<std::string> NumberedDataSetNames(const std::string& base) {
  std::vector<std::string> names;
  for (int i = kHighestSetNumber; i >= 1; --i) names.push_back(base + std::to_string(i));
  names.push_back(base);
  return names;
}

void DecideRunMode() {
  SetRunMode(kSetRunModeUndecided);
  // There is no early exit once the mode is known, because each call also registers its set.
  for (const char* base : {"update", "fastdata"})
    for (const std::string& name : NumberedDataSetNames(base)) SetRunMode(RegisterArchiveSource(name, false));
  if (GetRunMode() == kRunUndecided) SetRunMode(kSetRunModeProduct);
  // Registration results go into SetRunMode unconverted, so the "folder with files" result must
  // equal the development argument; changing the constant stops the build.
  static_assert(kSetRunModeDevelopment == 0);
}

void RegisterGameDataSets() {
  for (const std::string& name : NumberedDataSetNames("scenario")) RegisterArchiveSource(name, false);
  struct Group {
    const char* base;
    bool sound_only;
  };
  for (Group g :
       {Group{"data", false}, Group{"slowdata", false}, Group{"stream", true}, Group{"voice", true}}) {
    for (const std::string& name : NumberedDataSetNames(g.base)) {
      // Each set is copied before its own registration; the scenario sets skip the copy.
      CacheArchiveOnDisk(name);
      RegisterArchiveSource(name, g.sound_only);
    }
  }
}

}  // namespace sorvin

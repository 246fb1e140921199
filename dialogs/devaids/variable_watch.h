// The variable watch of development mode: the values of the WatchList names in the status strip,
// refreshed at most every 10 ms. Only eternal ("#") and global ("@") variables can be watched.
#pragma once

#include <string>
#include <string_view>

namespace sorvin {

// The WatchList setting (CP932): variable names separated by single blanks.
void SetWatchList(std::string_view names);
const std::string& GetWatchList();

// The watch text for the names: each value followed by one blank, in list order; an int as "%d",
// a float as "%e", a string in double quotes, an array or a missing variable as "???". Names
// starting with neither "@" nor "#" are skipped; a name without "@" after its first character
// is looked up with "@GLOBAL" appended. At most 511 bytes, cut at a character boundary.
std::string FormatVariableWatch(std::string_view names);

// The refresh of every interpreter cycle and of the error reporter: nothing without a status
// strip, with an empty list, or within 10 ms of the last refresh.
void UpdateVariableWatch();

// Test aid: an empty list and no refresh yet.
void ResetVariableWatchForTesting();

}  // namespace sorvin

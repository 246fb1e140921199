// What a removal did, for the user and for standard error: every path removed, every one that
// could not be removed (with the reason), and every entry that was refused as unsafe.
#pragma once

#include <string>
#include <vector>

namespace sorvin {

struct TRemovalReport {
  std::vector<std::string> removed;  // host paths (UTF-8)
  std::vector<std::string> failed;   // "path: reason"
  std::vector<std::string> refused;  // "entry: reason"
  std::vector<std::string> kept;     // files left in the install folder that no list names

  void Removed(const std::string& path) { removed.push_back(path); }
  void Failed(const std::string& path, int error_number);
  void Refused(const std::string& what, const std::string& reason) {
    refused.push_back(what + ": " + reason);
  }
  // Unlinks a file or a symbolic link (never what it points to) or removes an empty folder at
  // the path and records the outcome; a path that is not there is no failure.
  void RemovePath(const std::string& path, bool folder);
  // The whole report as lines of text.
  std::string Text() const;
};

}  // namespace sorvin

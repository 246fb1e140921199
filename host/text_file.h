// The scripts' reader of comma-separated text files from the data sets. The whole data file is
// read first (an archive member ends at its own size), then handed out line by line in the
// pieces a 512-byte line buffer gives, with comments cut and the ends trimmed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin {

class TTextFile {
 public:
  explicit TTextFile(std::string bytes) : bytes_(std::move(bytes)) {}

  // The next field: the text before the line's first comma ("" at the end of the file). A
  // comma with nothing after it leaves one blank, so the empty last field is read next.
  std::string ReadField();
  // ReadField with one pair of enclosing quotes removed.
  std::string ReadStringField();
  // ReadField as atoi reads it; 0 for an empty field.
  int32_t ReadIntField();
  // The unread rest of the current line, else the next line that is not empty.
  std::string ReadLine();

 private:
  // The next piece of at most 511 bytes up to and including a line end; false at the end. A
  // double-byte character is never split between pieces: a lead byte at the cut moves on.
  bool NextPiece(std::string& piece);
  // The next piece that is not empty after cutting comments and trimming; false at the end.
  bool NextLine(std::string& line);

  std::string bytes_;
  size_t pos_ = 0;
  std::string line_;  // the unread rest of the current line
};

// Cuts at the first ";" and the first "//" (character-wise), then trims bytes up to 0x20.
std::string CutCommentAndTrim(std::string_view text);

}  // namespace sorvin

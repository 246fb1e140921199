/*
 * Reads comma-separated script-style text in three stages: NextPiece cuts raw pieces from the
 * bytes, NextLine skips those that are blank or only comment, and the field readers take line_
 * apart from the front. Field and line reads can be mixed, since both use up the same line_ before
 * fetching more.
 */
#include "host/text_file.h"

#include "host/c_text.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

constexpr size_t kPieceBytes = 511;  // what one read into a 512-byte buffer takes

bool IsSpace(char c) { return static_cast<uint8_t>(c) <= 0x20; }

}  // namespace

std::string CutCommentAndTrim(std::string_view text) {
  text = text.substr(0, sjis::FindChar(text, ';'));
  text = text.substr(0, sjis::Find(text, "//"));
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  // Trail bytes start at 0x40, so trimming from the end never cuts a character.
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool TTextFile::NextPiece(std::string& piece) {
  if (pos_ >= bytes_.size()) return false;
  std::string_view rest = std::string_view(bytes_).substr(pos_);
  size_t end = rest.find('\n');
  size_t take = end == std::string_view::npos ? rest.size() : end + 1;
  // A longer line is handed out in several pieces, each treated as a line of its own: 1000
  // single-byte characters come as 511 and 489.
  if (take > kPieceBytes) take = sjis::CutLength(rest, kPieceBytes);
  // At least one byte must go, or pos_ would stand still and NextLine could loop forever.
  if (take == 0) take = 1;
  piece.assign(rest.substr(0, take));
  pos_ += take;
  return true;
}

bool TTextFile::NextLine(std::string& line) {
  std::string piece;
  while (NextPiece(piece)) {
    line = CutCommentAndTrim(piece);
    if (!line.empty()) return true;
  }
  return false;
}

// An empty result can mean an empty field as well as the end of the text.
std::string TTextFile::ReadField() {
  if (line_.empty() && !NextLine(line_)) return "";
  std::string field;
  size_t comma = sjis::FindChar(line_, ',');
  if (comma == sjis::npos) {
    field.swap(line_);
  } else {
    field = line_.substr(0, comma);
    line_.erase(0, comma + 1);
    // After a trailing comma, as in "a,", the space keeps line_ from looking used up, so the next
    // call gives the empty last field instead of starting a new line.
    if (line_.empty()) line_.assign(1, ' ');
  }
  return CutCommentAndTrim(field);
}

std::string TTextFile::ReadStringField() {
  std::string f = ReadField();
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (f.size() > 1 && f.front() == '"' && f.back() == '"') return f.substr(1, f.size() - 2);
  return f;
}

int32_t TTextFile::ReadIntField() { return AtoiSaturated(ReadField()); }

std::string TTextFile::ReadLine() {
  std::string line;
  // What the field readers left over comes first: after one field of "a,b,c" this gives "b,c".
  if (!line_.empty()) {
    line.swap(line_);
  } else if (!NextLine(line)) {
    return "";
  }
  return CutCommentAndTrim(line);
}

}  // namespace sorvin

// The scripts' text-file reader: comments and blank lines skipped, fields split at commas,
// quotes, the end of the file, and the bounds of an archive member.
#include "host/text_file.h"

#include <gtest/gtest.h>

#include "host/text_files.h"
#include "tests/host/file_layer_fixture.h"

namespace sorvin::test {
namespace {

TEST(TextFile, FieldsLinesAndComments) {
  TTextFile f(
      "; only a comment\n"
      "   \t \n"
      "1,2 ;c\n"
      "// another\n"
      "\"quoted, not\" , \"in\"side\" ,\"\n"
      "last,\n"
      "rest of a line // gone\r\n"
      "tail");
  EXPECT_EQ(f.ReadIntField(), 1);
  EXPECT_EQ(f.ReadIntField(), 2);
  EXPECT_EQ(f.ReadStringField(), "\"quoted");  // quotes do not protect commas
  EXPECT_EQ(f.ReadStringField(), "not\"");
  EXPECT_EQ(f.ReadStringField(), "in\"side");  // inner quotes stay
  EXPECT_EQ(f.ReadStringField(), "\"");        // a single quote stays
  EXPECT_EQ(f.ReadStringField(), "last");
  EXPECT_EQ(f.ReadStringField(), "");  // the empty last field after a trailing comma
  EXPECT_EQ(f.ReadLine(), "rest of a line");
  EXPECT_EQ(f.ReadLine(), "tail");
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(f.ReadLine(), "");
    EXPECT_EQ(f.ReadIntField(), 0);
    EXPECT_EQ(f.ReadStringField(), "");
  }
}

TEST(TextFile, ReadLineTakesTheUnreadRestOfTheCurrentLine) {
  TTextFile f("a,b,c\nnext\n");
  EXPECT_EQ(f.ReadStringField(), "a");
  EXPECT_EQ(f.ReadLine(), "b,c");
  EXPECT_EQ(f.ReadLine(), "next");
}

// Comment marks are found character-wise: "ソ" is 83 5C, "ポ" 83 7C, and neither trail byte is
// a comment; a double-byte character at the 511-byte cut moves on whole to the next piece.
TEST(TextFile, ShiftJisTextIsNeverCutInsideACharacter) {
  TTextFile f("\x83\x5C\x83\x7C;x\n");
  EXPECT_EQ(f.ReadLine(), "\x83\x5C\x83\x7C");
  std::string line = std::string(510, 'a') + "\x95\x5C" + "b\n";
  TTextFile g(line);
  EXPECT_EQ(g.ReadLine(), std::string(510, 'a'));
  EXPECT_EQ(g.ReadLine(),
            "\x95\x5C"
            "b");
}

class TextFiles : public FileLayerTest {};

TEST_F(TextFiles, AnArchiveMemberEndsAtItsOwnSize) {
  WriteArc("scenario.arc", ArcVersion::kV2, {{"a.txt", "1,2\n"}, {"b.txt", "99,98\n"}});
  ASSERT_EQ(RegisterArchiveSource("scenario", false), 1);
  int32_t h = OpenTextFile("a.txt");
  ASSERT_NE(h, 0);
  TTextFile* f = FindTextFile(h);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ReadIntField(), 1);
  EXPECT_EQ(f->ReadIntField(), 2);
  EXPECT_EQ(f->ReadIntField(), 0) << "the neighbouring member must not be read";
  EXPECT_TRUE(CloseTextFile(h));
  EXPECT_EQ(FindTextFile(h), nullptr);
  EXPECT_FALSE(CloseTextFile(h));
  EXPECT_FALSE(CloseTextFile(0));
}

TEST_F(TextFiles, AMissingFileAsksAgainAndCancelEnds) {
  boxes_.Answer(BoxAnswer::kRetry);
  boxes_.Answer(BoxAnswer::kCancel);
  EXPECT_THROW(OpenTextFile("none.txt"), QuitCalled);
  EXPECT_EQ(boxes_.shown().size(), 2u);
}

TEST_F(TextFiles, HandlesAreNumberedFromOneAndCloseAllForgetsThem) {
  Write("update/t.csv", "x\n");  // .txt files are not indexed in folders
  ASSERT_EQ(RegisterArchiveSource("update", false), 0);
  int32_t a = OpenTextFile("t.csv"), b = OpenTextFile("t.csv");
  EXPECT_LT(a, b);
  CloseAllTextFiles();
  EXPECT_EQ(FindTextFile(a), nullptr);
  EXPECT_EQ(FindTextFile(b), nullptr);
}

}  // namespace
}  // namespace sorvin::test

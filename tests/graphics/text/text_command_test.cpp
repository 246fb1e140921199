/*
 * Builds, parses and runs text command records: a letter, then ten-character hex fields, then an
 * optional text tail. FormatTextCommand makes a record, ExecTextCommand runs it against the shared
 * Console() state, and ExecTextControl starts from a control name and an array of stack values
 * instead. Results show up in the console style, in the host's events and waits, and in the
 * history buffer, whose newest record LastLogged reads back. The steps inside a test build on each
 * other, because style, cursor and flags carry over from one record to the next.
 */
#include "graphics/text/text_command.h"

#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "tests/graphics/text/message_fixture.h"

namespace sorvin::test {
namespace {

constexpr uint32_t kNewLine = 0x04AE36BD, kRecordG = 0xD3CA70E5, kRecordX = 0xEC771B85, kPageEnd = 0x20CE505D;

TControlValue Int(int32_t i) { return TControlValue{TControlValue::kInt, i, 0, {}}; }
TControlValue Str(std::string s) { return TControlValue{TControlValue::kString, 0, 0, std::move(s)}; }

// The newest command record's text, or "" when the newest record is not a command.
std::string LastLogged() {
  // The last two bytes of the buffer hold, low byte first, the distance from the buffer's end back
  // to the start of the newest record: bytes 0x34, 0x12 mean 0x1234 bytes back. Zero means an
  // empty history and is tested first, so no read is tried at the very end of the buffer.
  const THistoryBuffer& h = GetHistoryBuffer();
  const int32_t len = h[kHistoryBytes - 2] | h[kHistoryBytes - 1] << 8;
  THistoryRecord r;
  if (len == 0 || !ReadHistoryRecord(h, kHistoryBytes - len, r) || !r.command) return "";
  return std::string(r.text);
}

TEST(TextCommandFormat, FieldsAreFixedHexInEitherCaseAndShortRecordsReadZero) {
  EXPECT_EQ(FormatTextCommand('c', {0x00ABCDEF, -1}), "c0x00abcdef0xffffffff");
  // A field is "0x" plus eight digits, so field 0 starts at byte 1 and field 1 at byte 11.
  EXPECT_EQ(TextCommandField("c0X00ABCDEF0xFFFFFFFF", 0), 0x00ABCDEF);
  EXPECT_EQ(TextCommandField("c0X00ABCDEF0xFFFFFFFF", 1), -1);
  EXPECT_EQ(TextCommandField("c0x00ab", 0), 0);        // cut short
  EXPECT_EQ(TextCommandField("c0x00zz00000", 0), 0);   // not hex
  EXPECT_EQ(TextCommandField("c0x000000010x", 1), 0);  // the second field is missing
  EXPECT_EQ(TextCommandField("c", 0), 0);
  // Four fields put the tail at 1 + 4 * 10 = byte 41. A record that ends before that point has an
  // empty tail.
  EXPECT_EQ(TextCommandTail(FormatTextCommand('f', {1, 2, 3, 4}, "Face"), 4), "Face");
  EXPECT_EQ(TextCommandTail("f0x00000001", 4), "");
  // Long tails are cut at a character boundary.
  std::string long_name(700, 'a');
  // 0x82 is a Shift-JIS lead byte. Behind the command letter it lands at record offset 599 and its
  // trail byte at 600, so the cut has to come before the pair: one letter plus 598 'a' bytes make
  // 599.
  long_name[598] = '\x82';
  EXPECT_EQ(FormatTextCommand('x', {}, long_name).size(), 599u);
}

using TextCommands = MessageTest;

TEST_F(TextCommands, RecordsChangeTheStyleAndCursor) {
  TFontStyle& s = Console().style;
  ExecTextCommand(FormatTextCommand('c', {0x123456, 0x7F000000}), true);
  EXPECT_EQ(s.colour, 0x123456u);
  EXPECT_EQ(s.decoration, 0x7F000000u);
  // The fields are size, width, pitch and line fill. With -1 the width becomes 30 / 2 = 15, the
  // pitch 30 * 5 / 4 = 37 (rounded down) and the line fill 0.
  ExecTextCommand(FormatTextCommand('f', {30, -1, -1, -1}, Jp("ＭＳ 明朝")), true);
  EXPECT_EQ(s.size, 30);
  EXPECT_EQ(s.width, 15);
  EXPECT_EQ(s.pitch, 37);
  EXPECT_EQ(s.line_fill, 0);
  EXPECT_EQ(s.mincho, 1);
  ExecTextCommand(FormatTextCommand('f', {20, 8, 22, 1}), true);  // an empty face keeps the face
  EXPECT_EQ(s.face, Jp("ＭＳ 明朝"));
  EXPECT_EQ(s.width, 8);
  ExecTextCommand(FormatTextCommand('l', {50, 60}), true);
  // "o" is relative to the cursor, giving 50 + 5 and 60 - 6. "r" then returns to the place set by
  // "l", not to the shifted one.
  ExecTextCommand(FormatTextCommand('o', {5, -6}), true);
  EXPECT_EQ((std::pair{s.x, s.y}), (std::pair{55, 54}));
  ExecTextCommand("r", true);
  EXPECT_EQ((std::pair{s.x, s.y}), (std::pair{50, 60}));
  ExecTextCommand(FormatTextCommand('s', {77}), true);
  EXPECT_EQ(GetTextSpeedOverride(), 77);
  // "z" turns no-wait on, so the first "t" adds no wait. "p" turns it off again and clears the
  // speed override to -1, which is why just the second "t" appears in host.waits.
  ExecTextCommand("z", true);
  ExecTextCommand(FormatTextCommand('t', {500}), true);  // no wait while no-wait is on
  ExecTextCommand("p", true);
  EXPECT_EQ(s.no_wait, 0);
  EXPECT_EQ(GetTextSpeedOverride(), -1);
  ExecTextCommand(FormatTextCommand('t', {500}), true);
  EXPECT_EQ(host.waits, (std::vector<int32_t>{500}));
  EXPECT_EQ(host.events.back().code, kPageEnd);
  ExecTextCommand("q-unknown", true);  // logged, does nothing
  EXPECT_EQ(LastLogged(), "q-unknown");
}

TEST_F(TextCommands, ControlSequencesTakeTheirValuesFromTheStack) {
  // Values top first: for "g" a6 is on top, a1 deepest; -99 is left out of the event.
  const TControlValue g[] = {Int(6), Int(5), Int(-99), Int(3), Int(-99), Int(1)};
  // The event lists the values deepest first, the reverse of the array: 1, 3, 5, 6 once both -99
  // entries are dropped.
  ExecTextControl("g", g, 6);
  ASSERT_EQ(host.events.back().code, kRecordG);
  EXPECT_EQ(host.events.back().args, (std::vector<TEventArg>{1, 3, 5, 6}));
  // Top first these are line fill, face, pitch, width and size. The pitch of -1 is derived from
  // the size: 24 * 5 / 4 = 30.
  const TControlValue f[] = {Int(1), Str("Face"), Int(-1), Int(-1), Int(24)};
  ExecTextControl("f", f, 5);
  EXPECT_EQ(Console().style.face, "Face");
  EXPECT_EQ(Console().style.pitch, 30);
  EXPECT_EQ(Console().style.line_fill, 1);
  const TControlValue x[] = {Str("custom")};
  ExecTextControl("x", x, 1);
  EXPECT_EQ(host.events.back().code, kRecordX);
  EXPECT_EQ(std::get<std::string>(host.events.back().args[0]), "custom");
  // Inside a quote the control "n" is turned into the record "N", the form that the new-line skip
  // never drops.
  Console().in_quote = 1;
  ExecTextControl("n", nullptr, 0);
  EXPECT_EQ(LastLogged(), "N");
  Console().in_quote = 0;
  ExecTextControl("n", nullptr, 0);
  EXPECT_EQ(LastLogged(), "n");
  ExecTextControl("v1voice01", nullptr, 0);
  EXPECT_EQ(LastLogged(), "v1voice01");
  // "d" prints its value into the pending text.
  const TControlValue d[] = {Int(-42)};
  // The three calls append to the same pending text without separators: "-42", then "1.500000"
  // with six decimals, then "0".
  ExecTextControl("d", d, 1);
  TControlValue fl{TControlValue::kFloat, 0, 1.5f, {}};
  ExecTextControl("d", &fl, 1);
  ExecTextControl("d", nullptr, 0);  // a missing value prints as 0
  EXPECT_EQ(Console().pending, "-421.5000000");
}

TEST_F(TextCommands, VoiceRecordsCarryTheNextVoiceFlags) {
  // Both flags serve one voice record. The first record reports all three flag digits as 1, while
  // the second, run with false after the flags were used up, reports 000 with an empty name and
  // digit 0.
  Console().voice_male = 1;
  Console().voice_skip = 1;
  ExecTextCommand("v2abc", true);
  ExecTextCommand("v", false);  // no digit, no name: nothing read past the record
  EXPECT_EQ(voice.played, (std::vector<std::string>{"abc,2,111", ",0,000"}));
  EXPECT_EQ(Console().voice_male, 0);
}

TEST_F(TextCommands, TheNewLineSkipDropsOnlyAnNAtTheOriginAndAnyRecordCancelsIt) {
  // The dropped "n" leaves no event and no history record, but it still uses up the flag.
  Console().skip_newline = 1;
  ExecTextCommand("n", true);
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(LastLogged(), "");
  EXPECT_EQ(Console().skip_newline, 0);

  Console().skip_newline = 1;
  ExecTextCommand("N", true);  // never dropped
  EXPECT_EQ(host.events.back().code, kNewLine);
  host.events.clear();
  ExecTextCommand(FormatTextCommand('l', {10, 20}), true);  // back at the origin

  // "z" pushes no event itself but clears the flag, so the "n" after it is carried out and gives
  // the one event counted here.
  Console().skip_newline = 1;
  ExecTextCommand("z", true);
  ExecTextCommand("n", true);
  EXPECT_EQ(host.events.size(), 1u);

  // At (15, 20) the cursor is away from the (10, 20) origin, so "n" runs although the flag is set
  // and adds the second event.
  ExecTextCommand(FormatTextCommand('l', {15, 20}), true);
  Console().skip_newline = 1;
  ExecTextCommand("n", true);
  EXPECT_EQ(host.events.size(), 2u);
}

// The second argument of ExecTextCommand tells whether the record comes from a script. During a
// replay a true there makes the call do nothing, while false still changes the style.
TEST_F(TextCommands, DuringAReplayRecordsFromScriptsAreIgnored) {
  Console().replay = kReplayFromPosition;
  ExecTextCommand("z", true);
  EXPECT_EQ(Console().style.no_wait, 0);
  ExecTextCommand("z", false);
  EXPECT_EQ(Console().style.no_wait, 1);
  EXPECT_EQ(LastLogged(), "");  // nothing reaches the history during a replay
}

}  // namespace
}  // namespace sorvin::test

/*
 * Feeds texts to the message console and checks the events, rewinds, errors and line rectangles
 * that come out. AppendMessageText queues the text and each RunMessageStep does one piece of work,
 * such as opening the window or drawing a line, returning 1 as long as it must be executed again;
 * Show repeats it until it returns 0. The fixture's host records what happened, and Lines and
 * Codes pick the drawn rectangles and event codes out of that record. Cursor, indent and recorded
 * events carry over from one Show to the next within a test, so tests clear or reposition them
 * where a fresh start matters.
 */
#include "graphics/text/message_layout.h"

#include <gtest/gtest.h>

#include "graphics/text/text_command.h"
#include "platform/text_encoding.h"
#include "tests/graphics/text/message_fixture.h"

namespace sorvin::test {
namespace {

// kLine must stay equal to the code that Lines in the fixture filters on, or the rectangle checks
// see no lines.
constexpr uint32_t kOpen = 0xF7A4C8D8, kSpeaker = 0x44A4FF72, kNewPage = 0x93B38A0B, kLine = 0x47BB540C,
                   kUnread = 0x1A95282E;

// Each character is 2 bytes and 20 pixels wide in the fake font, so ten of them fill the fixture's
// 200-wide window.
std::string Kana(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += Jp("あ");
  return s;
}

using MessageLayout = MessageTest;

TEST_F(MessageLayout, AClosedWindowOpensFirstAndTheTextFollows) {
  Console().window_open = 0;
  AppendMessageText(Jp("あ"));
  EXPECT_EQ(RunMessageStep(2), 1);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{kOpen}));
  EXPECT_EQ(host.events[0].args, (std::vector<TEventArg>{0, 0}));
  EXPECT_EQ(Console().window_open, 1);
  EXPECT_EQ(RunMessageStep(2), 1);
  EXPECT_EQ(Lines(), (std::vector<DrawnLine>{{10, 20, 20, 20}}));
  EXPECT_EQ(RunMessageStep(2), 0);
  // Both executions that returned 1 rewound by the 2 passed to RunMessageStep, which makes the
  // same instruction run again; the last one, returning 0, did not rewind.
  EXPECT_EQ(host.rewinds, (std::vector<int32_t>{2, 2}));
}

TEST_F(MessageLayout, OneLinePerExecutionAndTheCursorStaysAfterTheLastLine) {
  // 15 characters are 300 pixels: ten on the first line and five on the second. Each line costs
  // one execution that returns 1, and the final 0 is not counted. The cursor ends at 10 + 100 =
  // 110 on the line at 20 + 25 = 45.
  EXPECT_EQ(Show(Kana(15)), 2);
  EXPECT_EQ(Lines(), (std::vector<DrawnLine>{{10, 20, 200, 20}, {10, 45, 100, 20}}));
  EXPECT_EQ(Console().style.x, 110);
  EXPECT_EQ(Console().style.y, 45);
  EXPECT_FALSE(Console().pending_live);
  // The next message goes on where this one ended.
  Show(Kana(1));
  EXPECT_EQ(Lines().back(), (DrawnLine{110, 45, 20, 20}));
}

TEST_F(MessageLayout, OverflowReportsClearsToTheOriginAndGoesOn) {
  // A height of 50 has room for the lines at 20 and 45. The third would start at 70, the bottom
  // edge, so the page is turned and it is drawn at 20 again.
  Window(10, 20, 200, 50);
  Show(Kana(30));
  EXPECT_EQ(Lines(), (std::vector<DrawnLine>{{10, 20, 200, 20}, {10, 45, 200, 20}, {10, 20, 200, 20}}));
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], Jp("message : ページからはみ出しました"));
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{kLine, kLine, kNewPage, kLine}));
  // While skipping by force the overflow is silent.
  host.errors.clear();
  host.forced_skip = true;
  Console().style.y = 200;
  Show(Kana(3));
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(MessageLayout, WindowsTooSmallForOneCharacterNeverLoop) {
  // The limit of 500 turns an endless loop into a failure. Adding up the line widths over 20 also
  // shows that none of the 8 characters was dropped to make progress.
  for (auto [w, h] : {std::pair{5, 100}, {0, 0}, {-50, -50}, {200, 0}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    host.events.clear();
    Window(10, 20, w, h);
    EXPECT_LT(Show(Kana(8), 500), 500);
    EXPECT_FALSE(Console().pending_live);
    size_t chars = 0;
    for (const DrawnLine& l : Lines()) chars += static_cast<size_t>(l.w / 20);
    EXPECT_EQ(chars, 8u);
  }
}

TEST_F(MessageLayout, NamePopupFiresTheSpeakerAndShowsFromTheQuote) {
  ExecTextCommand("w", true);
  host.events.clear();
  Show(Jp("名前「こんにちは」"));
  ASSERT_EQ(Codes(), (std::vector<uint32_t>{kSpeaker, kLine}));
  // The part before the opening quote goes out as the speaker's name and is left out of the drawn
  // line.
  EXPECT_EQ(std::get<std::string>(host.events[0].args[0]), Jp("名前"));
  EXPECT_EQ(Console().line_text, Jp("「こんにちは」"));
  EXPECT_EQ(Console().in_quote, 0);
}

TEST_F(MessageLayout, DoubledQuotesAndBracketPairs) {
  struct Case {
    const char* text;
    int32_t replay;
    const char* shown;
  } cases[] = {
      {"「「あ", kNoReplay, "あ"},         {"「「あ", kReplayFromPosition, "－あ"},
      {"「「あ", kReplayLastPage, "あ"},   {"あ」」", kNoReplay, "あ"},
      {"「（あ）」", kNoReplay, "（あ）"}, {"「『あ』」", kNoReplay, "『あ』"},
  };
  // A doubled quote vanishes, except that an opening pair becomes "－" when replaying from a
  // position. An outer 「」 directly around another bracket pair is dropped too. The replay mode is
  // put back before the next round so that its "w" runs as a live command.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExecTextCommand("w", true);
    Console().replay = c.replay;
    Show(Jp(c.text));
    Console().replay = kNoReplay;
    EXPECT_EQ(Cp932ToUtf8Lossy(Console().line_text), c.shown);
  }
}

TEST_F(MessageLayout, BarsBecomeSpacesOnlyBetweenCharacters) {
  ExecTextCommand("w", true);
  Show(Jp("ポ|ソ"));  // both end in the byte 0x7C
  // The trail byte of "ポ" is 0x7C, the same value as the bar, so replacing byte by byte would
  // destroy the character; only the bar standing on its own may change.
  EXPECT_EQ(Console().line_text, Jp("ポ") + std::string(" ") + Jp("ソ"));
}

TEST_F(MessageLayout, TheHangingIndentStartsTheNextLinesAfterTheQuote) {
  ExecTextCommand("w", true);
  Show(Jp("「") + Kana(12) + Jp("」"));
  const std::vector<DrawnLine> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].x, 10 + 20);
  EXPECT_EQ(Console().style.indent, 0);  // closed by the last quote
}

TEST_F(MessageLayout, LineFillReportsTheRemainingWidthPlusOne) {
  Console().style.line_fill = 1;
  Console().style.x = 30;
  Show(Kana(15));
  const std::vector<DrawnLine> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].w, 10 + 200 - 30 + 1);
  EXPECT_EQ(lines[1].w, 120);  // the last line keeps its own width
}

TEST_F(MessageLayout, ForcedSkipDropsTheTextAndReportsUnreadLines) {
  host.forced_skip = true;
  host.line_read = false;
  Show(Kana(5));
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{kUnread}));
  EXPECT_TRUE(Lines().empty());
  host.events.clear();
  host.line_read = true;
  Show(Kana(5));
  EXPECT_TRUE(host.events.empty());
}

TEST_F(MessageLayout, TheTextIsLoggedOncePerInstruction) {
  Show(Kana(15));
  THistoryRecord r;
  // A text record takes its bytes plus 3, so this one starts 33 bytes before the end. Although the
  // text needed two executions to draw, it must appear once.
  const int32_t at = kHistoryBytes - static_cast<int32_t>(Kana(15).size()) - 3;
  ASSERT_TRUE(ReadHistoryRecord(GetHistoryBuffer(), at, r));
  EXPECT_EQ(r.text, Kana(15));
  EXPECT_EQ(GetHistoryBuffer()[at - 1], 0);  // nothing before it
  // A text beginning with the command mark is kept as text.
  Show("\\a");
  ASSERT_TRUE(ReadHistoryRecord(GetHistoryBuffer(), kHistoryBytes - 6, r));
  EXPECT_FALSE(r.command);
  // The backslash is stored as the two-byte 81 5F. The literal is split because "\x5Fa" would be
  // read as a single escape, "a" being a hex digit.
  EXPECT_EQ(r.text,
            "\x81\x5F"
            "a");
}

TEST_F(MessageLayout, LongTextsAreCutAtACharacterBoundary) {
  AppendMessageText(std::string("A") + Kana(600));
  // The "A" makes the offsets odd: 1 + 511 * 2 = 1023 bytes are kept, and one more two-byte
  // character no longer fits whole.
  EXPECT_EQ(Console().pending.size(), 1023u);
  EXPECT_EQ(host.errors.size(), 1u);
  AppendMessageText(Kana(1));
  EXPECT_EQ(Console().pending.size(), 1023u);
}

TEST_F(MessageLayout, VoiceLogEntriesOpenWithTheQuoteAndCloseWithIt) {
  ExecTextCommand("w", true);
  Console().voices[0].name = "v001";
  Show(Jp("「") + Kana(12) + Jp("」"));
  EXPECT_EQ(Console().voice_count, 1);
  EXPECT_EQ(Console().voices[0].top, 20);
  EXPECT_EQ(Console().voices[0].open, 0);
  // The height runs from the top of the quote's first line to one pitch below the top of its last
  // line: 45 + 25 - 20 = 50.
  EXPECT_EQ(Console().voices[0].height, 45 + 25 - 20);
  // A full log takes no more entries.
  Console().voice_count = kVoiceLogSize;
  // With the count already at the log's size, another entry would lie past the last slot, so the
  // quote is shown without being logged.
  Show(Jp("「あ」"));
  EXPECT_EQ(Console().voice_count, kVoiceLogSize);
}

}  // namespace
}  // namespace sorvin::test

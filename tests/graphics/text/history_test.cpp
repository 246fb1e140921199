/*
 * Exercises the message history, a fixed buffer in which new records go in at the end and push the
 * oldest bytes out at the front. The walks step through it by page or block, a replay runs its
 * records through the message console, and save and load copy it together with the window flag.
 * Buffer and console are global, so tests clear or rebuild them before relying on their contents.
 * Random buffers check that damaged records neither lead outside the buffer nor keep a replay
 * running.
 */
#include "graphics/text/history.h"

#include <gtest/gtest.h>

#include <random>

#include "graphics/text/history_replay.h"
#include "graphics/text/history_save.h"
#include "platform/text_encoding.h"
#include "tests/graphics/text/message_fixture.h"

namespace sorvin::test {
namespace {

// Appends the records ("\x" is a command, anything else a text) to the live history and
// returns where each one starts.
std::vector<int32_t> Build(const std::vector<std::string>& records) {
  ClearHistory();
  THistoryBuffer& h = GetHistoryBuffer();
  int32_t total = 0;
  for (const std::string& r : records) {
    if (r[0] == '\\')
      AppendHistoryCommand(h, r.substr(1));
    else
      AppendHistoryText(h, r);
    // A record takes its characters, a NUL and a two-byte length, so 3 bytes more than the string;
    // a command's backslash is already in the string.
    total += static_cast<int32_t>(r.size()) + 3;
  }
  std::vector<int32_t> at;
  // Records end flush with the buffer, so the first starts at the end minus the total. For "\w",
  // "A", "\p" the sizes are 5, 4 and 5, and the starts lie 14, 9 and 5 bytes before the end.
  int32_t o = kHistoryBytes - total;
  for (const std::string& r : records) {
    at.push_back(o);
    o += static_cast<int32_t>(r.size()) + 3;
  }
  return at;
}

TEST(HistoryRecords, CommandAndTextEncodings) {
  ClearHistory();
  THistoryBuffer& h = GetHistoryBuffer();
  AppendHistoryCommand(h, "w");
  // The leading 0 is the unused byte before the record. The record itself is 5 bytes, and its
  // length comes last, low byte first, so that a walk can step backwards from the end.
  EXPECT_EQ(std::vector<uint8_t>(h.end() - 6, h.end()), (std::vector<uint8_t>{0, 0x5C, 0x77, 0, 5, 0}));
  AppendHistoryText(h, "0123456789");
  EXPECT_EQ(h[kHistoryBytes - 2], 13);
  THistoryRecord r;
  ASSERT_TRUE(ReadHistoryRecord(h, kHistoryBytes - 13, r));
  EXPECT_FALSE(r.command);
  EXPECT_EQ(r.text, "0123456789");
  ASSERT_TRUE(ReadHistoryRecord(h, kHistoryBytes - 18, r));
  EXPECT_TRUE(r.command);
  EXPECT_EQ(r.text, "w");
  // The last of these offsets is inside the buffer but leaves only two bytes, too few for a
  // record.
  for (int32_t o : {-1, kHistoryBytes, kHistoryBytes - 2}) EXPECT_FALSE(ReadHistoryRecord(h, o, r)) << o;
}

TEST(HistoryRecords, AppendingDropsTheOldestBytesAndWalksNeverReturnAClippedRecord) {
  ClearHistory();
  THistoryBuffer& h = GetHistoryBuffer();
  for (int k = 0; k < 600; ++k) {
    AppendHistoryCommand(h, "w");
    AppendHistoryText(h, std::string(60 + k % 7, 'a'));
  }
  const THistoryBuffer before = h;
  AppendHistoryText(h, std::string(97, 'b'));
  // The new record takes 97 + 3 = 100 bytes, so everything older moves down by exactly 100 and the
  // first 100 bytes are lost, even when that cuts a record in half.
  EXPECT_TRUE(std::equal(h.begin(), h.end() - 100, before.begin() + 100));
  int32_t o = kHistoryBytes, steps = 0;
  // A step back that returns its own argument means that there is no earlier page. Each stop must
  // be a whole "w" record, so a cut record at the front must end the walk.
  for (int32_t c; (c = PrevHistoryUnit(h, kUnitPage, o)) != o; o = c, ++steps) {
    THistoryRecord r;
    ASSERT_TRUE(ReadHistoryRecord(h, c, r));
    ASSERT_TRUE(r.command && r.text == "w") << c;
  }
  EXPECT_GT(steps, 500);
}

// One row of the walk table. Positions are record indexes because the byte offsets are known only
// after Build; prev_of below -1 or next_of below 0 skips that check.
struct Walks {
  std::vector<std::string> records;
  int32_t mode;
  int32_t count;    // CountHistoryUnits
  int32_t last;     // LastHistoryUnitStart, as a record index (-1: the end)
  int32_t prev_of;  // PrevHistoryUnit(record prev_of) ...
  int32_t prev;     // ... gives this record
  int32_t next_of;  // FindNextHistoryUnit(record next_of) ...
  int32_t next;     // ... gives this record
};

class HistoryWalks : public ::testing::TestWithParam<Walks> {};

TEST_P(HistoryWalks, FindUnitsWithContent) {
  const Walks& w = GetParam();
  const std::vector<int32_t> at = Build(w.records);
  auto pos = [&](int32_t k) { return k < 0 ? kHistoryBytes : at[static_cast<size_t>(k)]; };
  const THistoryBuffer& h = GetHistoryBuffer();
  EXPECT_EQ(CountHistoryUnits(h, w.mode), w.count);
  EXPECT_EQ(LastHistoryUnitStart(h, w.mode), pos(w.last));
  if (w.prev_of >= -1) {
    EXPECT_EQ(PrevHistoryUnit(h, w.mode, pos(w.prev_of)), pos(w.prev));
  }
  if (w.next_of >= 0) {
    EXPECT_EQ(FindNextHistoryUnit(h, w.mode, pos(w.next_of)), pos(w.next));
  }
}

// In the first row pages start at records 0, 3 and 6, so a step back from 6 gives 3 and a search
// on from 0 gives 3. In the second row the search from 6 returns 6 itself, since no later page
// exists.
INSTANTIATE_TEST_SUITE_P(
    Table, HistoryWalks,
    ::testing::Values(
        // Three pages.
        Walks{{"\\w", "A", "\\p", "\\w", "B", "\\p", "\\w", "C"}, kUnitPage, 3, 6, 6, 3, 0, 3},
        Walks{{"\\w", "A", "\\p", "\\w", "B", "\\p", "\\w", "C"}, kUnitPage, 3, 6, 3, 0, 6, 6},
        // An empty page is stepped over both ways.
        Walks{{"\\w", "A", "\\w", "\\w", "B"}, kUnitPage, 2, 3, 3, 0, 0, 3},
        // Blocks: "\p" then "\n" starts one; "\p", a text, "\n" does not.
        Walks{{"\\w", "A", "\\p", "\\n", "B", "\\p", "C", "\\n", "D"}, kUnitBlock, 1, 3, 3, 0, 0, 3},
        Walks{{"\\w", "A", "\\p", "\\n", "B", "\\p", "C", "\\n", "D"}, kUnitBlock, 1, 3, -2, 0, 3, 3},
        Walks{{"\\w", "X", "\\p", "\\n", "Y", "\\p", "\\w", "Z"}, kUnitBlock, 3, 6, 6, 3, 3, 6},
        // An empty history has one page; a single page is found from the end.
        Walks{{}, kUnitPage, 1, -1, -1, -1, -2, 0},
        Walks{{"\\w", "A", "\\p"}, kUnitPage, 1, 0, -1, 0, 0, 0}));

TEST(HistoryWalks, FindBackAndPositionsOutsideTheBuffer) {
  const std::vector<int32_t> at = Build({"\\w", "A", "\\p", "\\w", "B", "\\p", "\\w", "C"});
  const THistoryBuffer& h = GetHistoryBuffer();
  EXPECT_EQ(FindHistoryBack(h, kUnitPage, 1), at[6]);
  EXPECT_EQ(FindHistoryBack(h, kUnitPage, 2), at[3]);
  // A count larger than the history stops at the oldest page.
  EXPECT_EQ(FindHistoryBack(h, kUnitPage, 0x7FFFFFFF), at[0]);
  // Positions outside the buffer are treated as its end: the step back finds the last page, and
  // the search forward returns the end.
  for (int32_t o : {-1, -7, kHistoryBytes + 1, 0x7FFFFFFF}) {
    EXPECT_EQ(PrevHistoryUnit(h, kUnitPage, o), at[6]) << o;
    EXPECT_EQ(FindNextHistoryUnit(h, kUnitPage, o), kHistoryBytes) << o;
  }
  // A position inside a record reads whatever lies there, within the buffer.
  EXPECT_GE(FindNextHistoryUnit(h, kUnitPage, at[1] + 1), 0);
}

TEST(HistoryWalks, DamagedBuffersNeverReadOutside) {
  // A fixed seed makes a failure repeatable.
  std::mt19937 rng(1234);
  for (int round = 0; round < 40; ++round) {
    THistoryBuffer& h = GetHistoryBuffer();
    for (uint8_t& b : h) {
      // A quarter of the bytes are zero, a quarter backslashes, a quarter command letters and the
      // rest arbitrary, so that many places look almost like a record.
      const uint32_t r = rng();
      b = r % 4 == 0   ? 0
          : r % 4 == 1 ? '\\'
          : r % 4 == 2 ? static_cast<uint8_t>(r >> 8)
                       : "wnpv"[(r >> 8) % 4];
    }
    for (int32_t mode : {kUnitPage, kUnitBlock}) {
      for (int32_t o : {-1, 0, 1, 2, 3, 39997, 39999, 40000, static_cast<int32_t>(rng() % 40000)}) {
        const int32_t p = PrevHistoryUnit(h, mode, o), n = FindNextHistoryUnit(h, mode, o);
        EXPECT_TRUE(p >= 0 && p <= kHistoryBytes && n >= 0 && n <= kHistoryBytes);
      }
      EXPECT_GE(CountHistoryUnits(h, mode), 1);
      // The result is not compared; the call only has to return when asked for far more units than
      // there may be.
      FindHistoryBack(h, mode, 1000);
    }
  }
  ClearHistory();
}

using HistoryReplay = MessageTest;

// Runs one replay to its end (at most `limit` executions); the executions that stepped back.
int Replay(int32_t argument, int limit = 100000, bool no_wait = false) {
  // The step function keeps its progress in word, so the same variable must be passed until it
  // reports the end. A replay that does not end returns limit.
  int32_t word = 0;
  int n = 0;
  for (;;) {
    if (no_wait) Console().style.no_wait = 1;
    if (RunReplayStep(word, argument, 8)) return n;
    if (++n >= limit) return n;
  }
}

TEST_F(HistoryReplay, TheLastPageIsRedrawnWithoutColourAndPageEndRecords) {
  Build({"\\w", "OLD", "\\p", "\\w", "\\c0x000000ff0xffffffff", Jp("あいう"), "\\v0voice1", Jp("「ええ」"),
         "\\p"});
  // This copy shows at the end that replaying adds nothing to the history it reads.
  const THistoryBuffer saved = GetHistoryBuffer();
  Console().window_open = 0;
  // The stale pen must not matter: the first line is still drawn at x 10.
  Console().style.x = 99;
  const int steps = Replay(-1);
  EXPECT_LT(steps, 100);
  EXPECT_EQ(Lines(), (std::vector<DrawnLine>{{10, 20, 60, 20}, {70, 20, 80, 20}}));
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{0x93B38A0B, 0x47BB540C, 0x47BB540C}));
  EXPECT_EQ(Console().style.colour, 0xFFFFFFu);  // the colour record was passed over
  EXPECT_EQ(voice.played, (std::vector<std::string>{"voice1,0,000"}));
  ASSERT_EQ(Console().voice_count, 1);
  EXPECT_EQ(Console().voices[0].name, "voice1");
  EXPECT_EQ(Console().voices[0].height, 25);
  EXPECT_EQ(Console().replay, kNoReplay);
  EXPECT_EQ(Console().window_open, 0);  // a replay opens nothing
  EXPECT_TRUE(GetHistoryBuffer() == saved);
  // The step passes on its last argument, 8, as the distance the host is to rewind.
  for (int32_t r : host.rewinds) EXPECT_EQ(r, 8);
}

TEST_F(HistoryReplay, ABlockReplayEndsAtTheNewLineAfterAPageEnd) {
  const std::vector<int32_t> at =
      Build({"\\w", "A", "\\p", "\\n", "B", "\\p", "C", "\\n", "D", "\\p", "\\n", "E"});
  Console().unit_mode = kUnitBlock;
  Replay(at[3]);
  // "\n" first: the window is cleared; B and C are shown; the "\n" after "\p" C ends it.
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Codes().front(), 0x93B38A0Bu);
  // The replay stops at record 7, although the walks above do not count a "\n" that follows a text
  // as the start of a block. D is therefore not shown.
  EXPECT_EQ(Console().line_text, "BC");
}

TEST_F(HistoryReplay, NoWaitLogsVoicesWithoutPlayingThem) {
  Build(
      {"\\w", "\\v0v1", "\\v0v1b", "\\v0v1c", Jp("「あ」"), "\\t0x000001f4", "\\v0v2", Jp("「い」"), "\\v"});
  Replay(-1, 1000, true);
  EXPECT_TRUE(voice.played.empty());
  EXPECT_TRUE(host.waits.empty());
  ASSERT_EQ(Console().voice_count, 2);
  EXPECT_EQ(Console().voices[0].name, "v1");
  // Voices with no text between them share one entry: the first is its name, and the others are
  // joined with commas.
  EXPECT_EQ(Console().voices[0].name2, "v1b,v1c");
  EXPECT_EQ(Console().voices[1].name, "v2");
  // The flag was set before each step, and the end of the replay leaves it cleared.
  EXPECT_EQ(Console().style.no_wait, 0);
}

TEST_F(HistoryReplay, FromAPositionDoubledQuotesShowAsADash) {
  const std::vector<int32_t> at = Build({"\\w", Jp("「「あ")});
  Replay(at[0]);
  EXPECT_EQ(Console().line_text, Jp("－あ"));
  // Replaying the last page with -1 drops the doubled quotes altogether, where a replay from a
  // position shows a dash.
  Replay(-1);
  EXPECT_EQ(Console().line_text, Jp("あ"));
}

TEST_F(HistoryReplay, RandomHistoriesReplayToAnEnd) {
  std::mt19937 rng(99);
  for (int round = 0; round < 2; ++round) {
    // The literal below is split before A because a hex escape takes in every hex digit that
    // follows it. Its nine characters match the % 9.
    THistoryBuffer& h = GetHistoryBuffer();
    // Mostly short records, so that the replay meets many kinds of them.
    for (uint8_t& b : h)
      b = rng() % 8 == 0 ? 0
                         : "\\wnpvc\x81\x75"
                           "A"[rng() % 9];
    for (int32_t o : {-1, static_cast<int32_t>(rng() % 40000)}) {
      // Each replay starts from a fresh console, and the reset comes first so that the window is
      // set up afterwards.
      ResetMessageConsoleForTesting();
      Window(10, 20, 200, 100);
      // Replay returns the limit when it gives up, so a smaller number proves that the replay
      // ended by itself.
      EXPECT_LT(Replay(o, 200000), 200000);
      EXPECT_EQ(Console().replay, kNoReplay);
    }
  }
}

TEST(HistorySave, OneRoutineWritesAndReadsTheFlagAndTheBuffer) {
  ResetMessageConsoleForTesting();
  const std::vector<int32_t> at = Build({"\\w", "A", "\\p"});
  Console().window_open = 1;
  std::vector<uint8_t> bytes(kSavedMessageBytes);
  ASSERT_TRUE(SaveHistory(bytes));
  EXPECT_EQ(bytes[0], 1);
  const THistoryBuffer saved = GetHistoryBuffer();
  ClearHistory();
  int32_t flag = 0;
  ASSERT_TRUE(LoadHistory(bytes, &flag));
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(GetHistoryBuffer() == saved);
  // Both directions refuse a buffer too small for the whole record.
  std::vector<uint8_t> small(100);
  EXPECT_FALSE(SaveHistory(small));
  EXPECT_FALSE(LoadHistory(small, &flag));
  // A damaged record keeps only the whole records after it.
  bytes[4 + at[1] + 1] = 'x';  // A's NUL is gone
  // Any nonzero flag, here 7, loads as 1. The buffer follows the flag at byte 4.
  bytes[0] = 7;
  ASSERT_TRUE(LoadHistory(bytes, &flag));
  EXPECT_EQ(flag, 1);
  // The oldest whole record is where the walks stop.
  EXPECT_EQ(LastHistoryUnitStart(GetHistoryBuffer(), kUnitPage), at[2]);
  // Records are reached backwards from the end, so nothing before the damaged A can be found. The
  // intact "\w" in front of it is zeroed as well.
  EXPECT_TRUE(std::all_of(GetHistoryBuffer().begin(), GetHistoryBuffer().begin() + at[2],
                          [](uint8_t b) { return b == 0; }));
  THistoryRecord r;
  EXPECT_TRUE(ReadHistoryRecord(GetHistoryBuffer(), at[2], r));
  // Leaves the shared history empty for whichever test runs next.
  ClearHistory();
}

}  // namespace
}  // namespace sorvin::test

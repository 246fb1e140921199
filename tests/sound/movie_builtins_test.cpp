// The movie start and the movie built-ins over a fake player: the crash guard, the skip test,
// the file lookup and its report, the sound hand-over, hiding, the one-shot volume, the wait and
// the presenter's overlay.
#include "graphics/screen/screen_view.h"
#include "tests/sound/movie_fixture.h"

namespace sorvin::test {
namespace {

constexpr uint32_t kMusic = 0x4980f82c;

class MovieBuiltins : public MovieTest {
 protected:
  void SetUp() override {
    MovieTest::SetUp();
    MovieFile("op.mpg");
    MovieFile("ed.mpg");
  }
  // The prefix is fixed because the loop and range built-ins also report a missing file as
  // movie_play.
  std::string Missing(const std::string& name) {
    return "movie_play : ムービーファイル[" + name + "]が存在しません";
  }
};

TEST_F(MovieBuiltins, TheGuardIsSetWhileAMovieStartsAndASetGuardStopsEveryStart) {
  Call(kMoviePlay, {"op.mpg"});
  ASSERT_EQ(Movies().made.size(), 1u);
  // The guard reads "1" while the player opens the file and "0" once the start has returned, so a
  // crash in between leaves it set for the next run.
  EXPECT_EQ(Movies().last().flag_at_open, "1");
  EXPECT_EQ(Movies().last().calls, std::vector<std::string>{"play"});
  EXPECT_EQ(ReadMovieFlag(), "0");
  Call(kMovieStop);

  // Left set by an earlier run that died inside a movie: nothing plays and nothing is written.
  ASSERT_EQ(WriteRegString(GetRegGlobalSetting(), GetRegLocalSetting(), kAbnormalMovieFlag, "01"), 0);
  // The first movie has already recorded focus rules; clearing them lets the check below speak for
  // the refused starts alone.
  focus_rules_.clear();
  for (uint32_t id : {kMoviePlay, kMoviePlayLoop}) Call(id, {"op.mpg"});
  Call(kMoviePlayRange, {"op.mpg", 0, 500});
  EXPECT_EQ(Movies().made.size(), 1u);
  // "01" counts as set but is not the text a start writes, so finding it unchanged proves that the
  // guard was not even rewritten with an equal value.
  EXPECT_EQ(ReadMovieFlag(), "01");
  EXPECT_TRUE(focus_rules_.empty());
  EXPECT_TRUE(errors().empty());
}

TEST_F(MovieBuiltins, SkippingWithADecideTargetSkipsPlayAndLoopButNotRange) {
  struct Case {
    bool skipping, target;
    uint32_t id;
    bool plays;
  };
  // A start is dropped only when skipping and a decide target come together. The range built-in
  // plays in that case as well.
  const Case cases[] = {
      {true, true, kMoviePlay, false},     {true, true, kMoviePlayLoop, false},
      {true, true, kMoviePlayRange, true}, {true, false, kMoviePlay, true},
      {false, true, kMoviePlay, true},     {false, false, kMoviePlayLoop, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " skipping " << c.skipping << " target " << c.target);
    SetSkipAll(c.skipping);
    DecideTarget(c.target);
    // Closed movies stay in made, so each case is measured by growth and not by a fixed count.
    const size_t before = Movies().made.size();
    if (c.id == kMoviePlayRange) {
      Call(c.id, {"op.mpg", 100, 900});
    } else {
      Call(c.id, {"op.mpg"});
    }
    EXPECT_EQ(Movies().made.size(), before + (c.plays ? 1 : 0));
    EXPECT_EQ(ReadMovieFlag(), "0");
    // Without the stop, the next case would find "op.mpg" in an open window and play it there, and
    // made would not grow.
    Call(kMovieStop);
  }
}

TEST_F(MovieBuiltins, AMissingFileIsReportedAsMoviePlayAndClearsTheGuard) {
  Call(kMoviePlay, {"nothing.mpg"});
  EXPECT_EQ(LastError(), Missing("nothing.mpg"));
  Call(kMoviePlayLoop, {"loop.mpg"});
  EXPECT_EQ(LastError(), Missing("loop.mpg"));
  Call(kMoviePlayRange, {"range.mpg", 0, 100});
  EXPECT_EQ(LastError(), Missing("range.mpg"));
  EXPECT_TRUE(Movies().made.empty());
  // The guard has to be back at "0" after a failed lookup, or one wrong file name would block
  // every later movie.
  EXPECT_EQ(ReadMovieFlag(), "0");
  EXPECT_TRUE(focus_rules_.empty());
}

TEST_F(MovieBuiltins, FilesAreFoundAsGivenElseInTheMovieFolderIgnoringCase) {
  MovieFile("Clip.MPG");
  MovieFile("MOVIE/Op2.Mpg");
  MovieFile("MOVIE/sub/deep.mpg");
  // A folder with a movie's name shows that the lookup wants a file and not just a matching entry.
  std::filesystem::create_directories(folder_.path() / "MOVIE/folder.mpg");
  // This file does exist one level up, so the null result below comes from refusing the path and
  // not from a missing file.
  folder_.Write("../outside_movie.mpg", "x");
  const std::string root = std::filesystem::current_path().string();
  struct Case {
    const char* name;
    const char* found;  // below the game folder; null: not found
  };
  // "op2.mpg" is not in the game folder, so the MOVIE folder is tried next. The path comes back in
  // the spelling on disk, which matters where file names are case-sensitive.
  const Case cases[] = {
      {"clip.mpg", "Clip.MPG"},
      {"op2.mpg", "MOVIE/Op2.Mpg"},
      {"movie\\OP2.MPG", "MOVIE/Op2.Mpg"},
      {"sub\\deep.mpg", "MOVIE/sub/deep.mpg"},
      {"folder.mpg", nullptr},  // a folder is no movie
      {"..\\outside_movie.mpg", nullptr},
      {"/etc/hostname", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> found = FindMovieFile(c.name);
    if (c.found) {
      // The "-" makes a failed lookup an ordinary mismatch, where reading an empty optional would
      // be undefined.
      EXPECT_EQ(found.value_or("-"), root + "/" + c.found);
    } else {
      // The streamed value is evaluated only when the check fails, and then found does hold a
      // path.
      EXPECT_FALSE(found.has_value()) << *found;
    }
  }
  Call(kMoviePlay, {"OP2.mpg"});
  ASSERT_EQ(Movies().made.size(), 1u);
  // The built-in has to hand the player the resolved path, not the name from the script.
  EXPECT_EQ(Movies().last().path, root + "/MOVIE/Op2.Mpg");
}

TEST_F(MovieBuiltins, StopSoundOneStopsTheChannelsAndReleasesTheDeviceZeroTouchesNeither) {
  Files({{"bgm.wav", ToneWav(3000)}});
  Call(kMusic, {"bgm"});
  const uint32_t music = ch().music.id;
  ASSERT_NE(music, 0u);

  // With 0 the music keeps its stream id and goes on playing beside the movie.
  Call(kMoviePlay, {"op.mpg", 0});
  EXPECT_EQ(ch().music.id, music);
  EXPECT_EQ(GetStreamStatus(music), 1);
  EXPECT_TRUE(IsDirectSoundUp());

  Call(kMoviePlay, {"ed.mpg", 1});
  // With 1 the channel gives up its id as well as the device going down, so no channel is left
  // naming a stream that has ended.
  EXPECT_EQ(ch().music.id, 0u);
  EXPECT_FALSE(IsDirectSoundUp());
  EXPECT_EQ(Movies().last().path.substr(Movies().last().path.size() - 6), "ed.mpg");
}

TEST_F(MovieBuiltins, TheRectangleDefaultsToTheGameScreenAndFullScreenIsKeptUntilStop) {
  Call(kMoviePlay, {"op.mpg"});
  // The fake stays in Movies().made after its window is closed, so this reference can still be
  // read after the stop.
  const FakeMovie& m = Movies().last();
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);
  EXPECT_EQ(m.w, GetClientWidthSetting());
  EXPECT_EQ(m.h, GetClientHeightSetting());
  // The start sets focus rule 1 and the stop sets it back to 0, one entry for each.
  EXPECT_EQ(focus_rules_, std::vector<int32_t>{1});
  EXPECT_EQ(Call(kMovieStat), 1);
  Call(kMovieStop);
  EXPECT_TRUE(m.closed);
  EXPECT_EQ(focus_rules_, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(Call(kMovieStat), 0);
  // Closing again with no window open is harmless and returns 0.
  EXPECT_EQ(CloseMovie(), 0);
}

TEST_F(MovieBuiltins, TwoHidesAndTwoShowsBringTheWindowBackToItsRectangle) {
  Call(kMoviePlay, {"op.mpg", 1, 10, 20, 100, 50});
  const FakeMovie& m = Movies().last();
  // Counting from here leaves out the rectangle calls made while the movie was being started.
  const int rects = m.rects;
  HideMovieWindow();
  // Hiding moves the window kMovieHiddenShift to the left. The second hide only raises the count,
  // so the shift is not applied twice.
  EXPECT_EQ(GetMovieWindow().x, 10 - kMovieHiddenShift);
  EXPECT_TRUE(m.hidden);
  HideMovieWindow();
  ShowMovieWindow();
  EXPECT_TRUE(m.hidden);  // only the outermost pair moves it
  EXPECT_EQ(GetMovieWindow().x, 10 - kMovieHiddenShift);
  EXPECT_EQ(m.rects, rects);
  ShowMovieWindow();
  EXPECT_FALSE(m.hidden);
  EXPECT_EQ(GetMovieWindow().x, 10);
  // Two shows cost one rectangle call, made when the count falls back to 0.
  EXPECT_EQ(m.rects, rects + 1);
  EXPECT_EQ((std::vector<int32_t>{m.x, m.y, m.w, m.h}), (std::vector<int32_t>{10, 20, 100, 50}));
}

TEST_F(MovieBuiltins, PlayStartsAFreshHideCountRangeAndLoopKeepTheirs) {
  // Hiding counts even with no movie open. A plain play then starts again from 0, so its window is
  // visible.
  HideMovieWindow();
  Call(kMoviePlay, {"op.mpg", 1, 10, 20, 100, 50});
  EXPECT_EQ(GetMovieWindow().hide_count, 0);
  EXPECT_FALSE(Movies().last().hidden);
  Call(kMovieStop);

  // Made while the system menu hides movies: hidden now, at its rectangle after the show.
  HideMovieWindow();
  // The range built-in takes the start and end before the stop-sound flag and the rectangle. It
  // keeps the count of 1, so the new window is hidden from the start.
  Call(kMoviePlayRange, {"op.mpg", 100, 900, 1, 10, 20, 100, 50});
  EXPECT_EQ(Movies().last().calls, std::vector<std::string>{"range 100 900"});
  EXPECT_TRUE(Movies().last().hidden);
  EXPECT_EQ(GetMovieWindow().hide_count, 1);
  // One show is enough to balance the one hide, and it brings the window to x = 10.
  ShowMovieWindow();
  EXPECT_FALSE(Movies().last().hidden);
  EXPECT_EQ(GetMovieWindow().x, 10);
}

TEST_F(MovieBuiltins, AVolumeServesTheNextMovieOnly) {
  Call(kMovieVol, {500});
  Call(kMoviePlay, {"op.mpg"});
  EXPECT_EQ(Movies().last().volume, 500);
  // The start takes the 500 and puts the stored volume back to 1000, which is what the second
  // movie gets.
  EXPECT_EQ(GetMovieWindow().volume, 1000);
  Call(kMovieStop);
  Call(kMoviePlay, {"ed.mpg"});
  EXPECT_EQ(Movies().last().volume, 1000);
}

TEST_F(MovieBuiltins, TheSameFilePlaysAgainAnotherFileReplacesIt) {
  Call(kMoviePlay, {"op.mpg"});
  Movies().last().mode = "stopped";  // it came to its end; the window stays
  EXPECT_EQ(Call(kMovieStat), 0);
  // Names are compared without regard to case, so "OP.MPG" plays again in the window that is
  // already open and made stays at 1.
  Call(kMoviePlay, {"OP.MPG"});
  ASSERT_EQ(Movies().made.size(), 1u);
  EXPECT_EQ(Movies().last().calls, (std::vector<std::string>{"play", "play"}));
  Call(kMoviePlay, {"ed.mpg"});
  ASSERT_EQ(Movies().made.size(), 2u);
  // A different file cannot share the window: the old one is closed and a second one made.
  EXPECT_TRUE(Movies().made[0]->closed);
  EXPECT_EQ(Movies().last().calls, std::vector<std::string>{"play"});
  // A loop always starts a new window.
  Call(kMoviePlayLoop, {"ed.mpg"});
  ASSERT_EQ(Movies().made.size(), 3u);
  EXPECT_EQ(Movies().last().calls, std::vector<std::string>{"loop"});
}

TEST_F(MovieBuiltins, AFileThePlayerCannotOpenPlaysNothingWithoutAReport) {
  Movies().fail_open = true;
  Call(kMovieVol, {300});
  Call(kMoviePlay, {"op.mpg"});
  // The window was made and only the open failed, so there is an entry in made but no play call.
  ASSERT_EQ(Movies().made.size(), 1u);
  EXPECT_TRUE(Movies().last().calls.empty());
  EXPECT_EQ(Call(kMovieStat), 0);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(ReadMovieFlag(), "0");
  // The window stays, but holds no file: the next start tries the open again.
  Movies().fail_open = false;
  Call(kMoviePlay, {"op.mpg"});
  ASSERT_EQ(Movies().made.size(), 2u);
  // The failed start did not use up the volume, so the 300 is still there for the start that
  // works.
  EXPECT_EQ(Movies().last().volume, 300);
  EXPECT_EQ(Movies().last().calls, std::vector<std::string>{"play"});

  Call(kMovieStop);
  Movies().refuse = true;  // no window can be made at all
  Call(kMoviePlay, {"op.mpg"});
  EXPECT_EQ(Call(kMovieStat), 0);
  // The guard has to be cleared on this path too, where there is not even a window.
  EXPECT_EQ(ReadMovieFlag(), "0");
}

TEST_F(MovieBuiltins, WaitWithZeroEndsOnlyWithTheMovieWithOneAlsoOnAPress) {
  Call(kMoviePlay, {"op.mpg"});
  EXPECT_TRUE(Run(kMovieWait, {0}).waiting);
  // A waiting pass asks to be run again 10 ms later, and looks at the movie afresh each time.
  EXPECT_EQ(wait_until_, WaitTargetAfter(10));
  // Any value other than 0 stands for a press. With 0 the wait neither ends on it nor takes it, so
  // it is still 77 afterwards.
  thread_->pending_cancel = 77;
  EXPECT_TRUE(Run(kMovieWait, {0}).waiting);  // a press does not end it
  EXPECT_EQ(thread_->pending_cancel, 77);

  const TRun r = Run(kMovieWait, {});  // skippable by default
  EXPECT_FALSE(r.waiting);
  EXPECT_EQ(r.i, 0);
  // Ending on a press takes the press and clears the wait time, so neither can affect the next
  // wait. The movie itself is left playing.
  EXPECT_EQ(wait_until_, 0);
  EXPECT_EQ(thread_->pending_cancel, 0);
  EXPECT_EQ(Call(kMovieStat), 1);  // the movie plays on
  EXPECT_FALSE(Movies().last().closed);

  // The press has been used up, so with either argument the player's mode alone decides when the
  // wait ends.
  for (int32_t skippable : {0, 1}) {
    Movies().last().mode = "playing";
    EXPECT_TRUE(Run(kMovieWait, {skippable}).waiting);
    Movies().last().mode = "stopped";
    EXPECT_FALSE(Run(kMovieWait, {skippable}).waiting);
  }
  Call(kMovieStop);
  EXPECT_FALSE(Run(kMovieWait, {0}).waiting);  // no window: nothing to wait for
}

// Records the presenter calls the movie makes.
class RecordingSurface : public ScreenSurface {
 public:
  void InvalidateRect(const Rect& r) override { invalidated.push_back(r); }
  void InvalidateAll() override { ++whole; }
  void Fill(const Rect&, uint32_t) override {}
  void Blit(const TPage*, int32_t, int32_t, int32_t, int32_t) override {}
  void DrawFrame(const VideoFrame& f, int32_t x, int32_t y, int32_t w, int32_t h) override {
    // Width and height are turned into right and bottom edges, so that the entry can be compared
    // with the rectangle to be repainted.
    drawn.push_back(Rect{x, y, x + w, y + h});
  }
  std::vector<Rect> invalidated, drawn;
  int whole = 0;
};

TEST_F(MovieBuiltins, NewPicturesRepaintTheRectangleAndArePaintedOverItUnlessHidden) {
  RecordingSurface surface;
  // The surface is a local object, so the previous one has to be set again before the test
  // returns.
  ScreenSurface* previous = SetScreenSurface(&surface);
  Call(kMoviePlay, {"op.mpg", 1, 10, 20, 100, 50});
  // Given as edges: 10 + 100 = 110 and 20 + 50 = 70.
  const Rect rect{10, 20, 110, 70};
  // StepMovie asks for a repaint when there is a new picture, and ExcludeMovieFromPaint draws it;
  // with no picture neither does anything.
  StepMovie();
  ExcludeMovieFromPaint();
  EXPECT_TRUE(surface.invalidated.empty());  // no picture yet
  EXPECT_TRUE(surface.drawn.empty());

  static const uint8_t pixels[4] = {1, 2, 3, 0};
  FakeMovie& m = Movies().last();
  // One pixel in a row of 4 bytes. The last field is the serial, which tells a new picture from
  // one already shown.
  m.frame = VideoFrame{pixels, 1, 1, 4, 1};
  StepMovie();
  StepMovie();  // the same picture asks only once
  EXPECT_EQ(surface.invalidated, std::vector<Rect>{rect});
  ExcludeMovieFromPaint();
  EXPECT_EQ(surface.drawn, std::vector<Rect>{rect});

  HideMovieWindow();
  // A new serial would normally ask for a repaint, so the unchanged counts below are due to the
  // hiding.
  m.frame.serial = 2;
  StepMovie();
  ExcludeMovieFromPaint();
  EXPECT_EQ(surface.invalidated.size(), 1u);
  EXPECT_EQ(surface.drawn.size(), 1u);
  ShowMovieWindow();
  // Read after the show, so that only the stop's own full repaint is counted.
  const int whole = surface.whole;
  Call(kMovieStop);
  EXPECT_EQ(surface.whole, whole + 1);  // the picture under the movie comes back
  ExcludeMovieFromPaint();
  EXPECT_EQ(surface.drawn.size(), 1u);
  SetScreenSurface(previous);
}

}  // namespace
}  // namespace sorvin::test

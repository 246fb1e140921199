/*
 * Replaces the real movie player with one that writes down what it is told. SetUp installs a
 * factory whose players share a FakeMovie record with Movies().made, so a test can still read the
 * record after the window has dropped its player. The switches in Movies() decide how later
 * factory, open and play calls turn out. TearDown resets the window and frees the script threads
 * before it puts back the factory and focus rule that SetUp saved.
 */
#include "tests/sound/movie_fixture.h"

namespace sorvin::test {
namespace {

class FakePlayer : public MoviePlayer {
 public:
  explicit FakePlayer(std::shared_ptr<FakeMovie> m) : m_(std::move(m)) {}
  bool Open(const std::string& host_path) override {
    m_->path = host_path;
    // Sampled inside Open, so the test sees the flag as it stood at that moment, whatever is
    // written later.
    m_->flag_at_open = ReadMovieFlag();
    m_->open_ok = !Movies().fail_open;
    return m_->open_ok;
  }
  void SetRect(int32_t x, int32_t y, int32_t w, int32_t h) override {
    m_->x = x, m_->y = y, m_->w = w, m_->h = h;
    ++m_->rects;
  }
  void SetHidden(bool hidden) override { m_->hidden = hidden; }
  void SetVolume(int32_t volume) override { m_->volume = volume; }
  void Play() override { Started("play"); }
  void PlayLoop() override { Started("loop"); }
  void PlayRange(int32_t from_ms, int32_t to_ms) override {
    Started("range " + std::to_string(from_ms) + " " + std::to_string(to_ms));
  }
  void Stop() override {
    m_->calls.push_back("stop");
    m_->mode = "stopped";
  }
  std::string Mode() override { return m_->mode; }
  void Close() override { m_->closed = true; }
  int32_t PositionMs() override { return 0; }
  const VideoFrame* LatestFrame() override { return m_->frame.bgrx ? &m_->frame : nullptr; }

 private:
  // The call is logged even with play_starts off; the mode then keeps its old value, "stopped" in
  // a new record.
  void Started(const std::string& call) {
    m_->calls.push_back(call);
    if (Movies().play_starts) m_->mode = "playing";
  }
  std::shared_ptr<FakeMovie> m_;
};

std::unique_ptr<MoviePlayer> MakeFake() {
  // A refusal adds no record, so last() would still give the previous movie.
  if (Movies().refuse) return nullptr;
  Movies().made.push_back(std::make_shared<FakeMovie>());
  return std::make_unique<FakePlayer>(Movies().made.back());
}

// RecordFocusRule is a free function without access to the fixture, so it reaches the running
// test's list through this pointer.
std::vector<int32_t>* g_focus_rules = nullptr;
void RecordFocusRule(int32_t keep) {
  if (g_focus_rules) g_focus_rules->push_back(keep);
}

}  // namespace

FakeMovies& Movies() {
  static FakeMovies m;
  return m;
}

std::string ReadMovieFlag() {
  char buffer[64];
  ReadRegString(GetRegGlobalSetting(), GetRegLocalSetting(), kAbnormalMovieFlag, "", buffer, sizeof buffer);
  return buffer;
}

void MovieTest::SetUp() {
  ChannelTest::SetUp();
  SetSettingsRootForTesting(folder_.path() / "settings");
  ASSERT_TRUE(RegisterBuiltinFamily(kMovieBuiltins));
  ASSERT_TRUE(CheckBuiltinFamily(kMovieBuiltins).empty());
  Movies() = FakeMovies{};
  previous_factory_ = SetMoviePlayerFactory(MakeFake);
  g_focus_rules = &focus_rules_;
  previous_rule_ = SetMovieFocusRule(RecordFocusRule);
  thread_ = CreateScriptThread(-1);
  SwitchThread(thread_);
}

void MovieTest::TearDown() {
  // Comes first, while the fake factory and the focus list are still in place.
  ResetMovieWindowForTesting();
  SwitchThread(nullptr);
  FreeAllThreads();
  SetMovieFocusRule(previous_rule_);
  g_focus_rules = nullptr;
  SetMoviePlayerFactory(previous_factory_);
  Movies() = FakeMovies{};
  SetSettingsRootForTesting({});
  ChannelTest::TearDown();
}

}  // namespace sorvin::test

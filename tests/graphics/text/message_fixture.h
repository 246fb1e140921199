// The message console against the fake rasterizer and a recording script host: every rewind,
// event and error is kept, so a test can run RunMessageStep until the message is done and
// compare what it did.
#pragma once

#include <string>
#include <vector>

#include "graphics/text/history.h"
#include "graphics/text/kinsoku.h"
#include "graphics/text/message_console.h"
#include "graphics/text/message_host.h"
#include "graphics/text/message_layout.h"
#include "tests/graphics/text/text_fixture.h"

namespace sorvin::test {

struct FiredEvent {
  uint32_t code;
  std::vector<TEventArg> args;
};

class RecordingMessageHost : public MessageScriptHost {
 public:
  void Rewind(int32_t bytes) override { rewinds.push_back(bytes); }
  intptr_t CodePosition() override { return position; }
  void FireEvent(uint32_t code, std::span<const TEventArg> args) override {
    events.push_back({code, std::vector<TEventArg>(args.begin(), args.end())});
  }
  void ReportError(std::string_view text) override { errors.emplace_back(text); }
  bool IsForcedSkip() override { return forced_skip; }
  bool IsLineRead() override { return line_read; }
  void WaitFor(int32_t ms) override { waits.push_back(ms); }

  std::vector<int32_t> rewinds, waits;
  std::vector<FiredEvent> events;
  std::vector<std::string> errors;
  intptr_t position = 0x1000;
  bool forced_skip = false, line_read = true;
};

class RecordingVoice : public MessageVoiceSink {
 public:
  void StartVoice(std::string_view name, int32_t loop, bool force, bool male, bool skip) override {
    played.push_back(std::string(name) + "," + std::to_string(loop) + "," + std::to_string(force) +
                     std::to_string(male) + std::to_string(skip));
  }
  std::vector<std::string> played;
};

// One drawn line as the line event reports it.
struct DrawnLine {
  int32_t x, y, w, h;
  bool operator==(const DrawnLine&) const = default;
};

class MessageTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    SetFontMode(0);  // widths exact: 10 for a one-byte character, 20 for a two-byte one
    ResetMessageConsoleForTesting();
    ClearHistory();
    SetKinsokuListsForTesting(nullptr);
    previous_host_ = SetMessageScriptHost(&host);
    previous_voice_ = SetMessageVoiceSink(&voice);
    page = CreatePage24(400, 300, true);
    Window(10, 20, 200, 100);
    Console().window_open = 1;
  }
  void TearDown() override {
    SetMessageScriptHost(previous_host_);
    SetMessageVoiceSink(previous_voice_);
    SetKinsokuListsForTesting(nullptr);
    ResetMessageConsoleForTesting();
    ClearHistory();
    TextTest::TearDown();
  }
  // Font "Fake" 20 x 10, pitch 25, on the test page.
  void Window(int32_t x, int32_t y, int32_t w, int32_t h) {
    TFontStyle& s = Console().style;
    s.face = "Fake";
    s.size = 20;
    s.width = 10;
    s.pitch = 25;
    s.page = page->handle;
    s.window_x = s.x = x;
    s.window_y = s.y = y;
    s.window_w = w;
    s.window_h = h;
  }
  // Shows a message to its end (at most `limit` executions); the number of executions.
  int Show(std::string_view cp932, int limit = 200) {
    AppendMessageText(cp932);
    int n = 0;
    while (n < limit && RunMessageStep(2) == 1) ++n;
    return n;
  }
  std::vector<DrawnLine> Lines() const {
    std::vector<DrawnLine> out;
    for (const FiredEvent& e : host.events)
      if (e.code == 0x47BB540C)
        out.push_back({std::get<int32_t>(e.args[1]), std::get<int32_t>(e.args[2]),
                       std::get<int32_t>(e.args[3]), std::get<int32_t>(e.args[4])});
    return out;
  }
  std::vector<uint32_t> Codes() const {
    std::vector<uint32_t> out;
    for (const FiredEvent& e : host.events) out.push_back(e.code);
    return out;
  }

  RecordingMessageHost host;
  RecordingVoice voice;
  TPage* page = nullptr;

 private:
  MessageScriptHost* previous_host_ = nullptr;
  MessageVoiceSink* previous_voice_ = nullptr;
};

}  // namespace sorvin::test

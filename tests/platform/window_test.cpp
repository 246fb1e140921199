/*
 * Tests how SDL events become Windows-style messages and how these reach a window procedure
 * through the queue. The adapter tests build events by hand and look at the translated records,
 * with no screen window open. The ScreenWindowTest fixture opens one under SDL's dummy driver,
 * pushes events addressed to it and pumps the queue into a recording procedure. The queue, the box
 * backend and the cursor state outlive a test, so the fixture clears the first and the tests put
 * back the others.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/boxes.h"
#include "platform/event_adapter.h"
#include "platform/imgui_boxes.h"
#include "platform/input_devices.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"
#include "platform/window_sdl.h"

namespace sorvin {
namespace {

// Value-initialisation leaves the fields not set here at zero, the window ID among them; the
// fixture's Push fills that in.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = clicks;
  return e;
}

SDL_Event WindowEvent(Uint8 ev, int d1 = 0, int d2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = ev;
  e.window.data1 = d1;
  e.window.data2 = d2;
  return e;
}

// Each call gets a fresh adapter, so nothing carries over between events. A sequence such as a
// file drop needs one adapter kept across its calls.
std::vector<Message> Translate(const SDL_Event& e, int menu_bar = 0, Window* w = nullptr) {
  EventAdapter adapter;
  adapter.set_menu_bar_height(menu_bar);
  std::vector<Message> out;
  adapter.Translate(e, w, out);
  return out;
}

TEST(EventAdapterTest, KeysBecomeKeyMessagesWithVirtualKeys) {
  struct Case {
    const char* name;
    SDL_Event event;
    uint32_t message;
    WParam key;
    // Expected values follow the Win32 key layout: repeat count 1 in the low word, bit 29 for Alt,
    // bit 30 for a key that was already down, bit 31 for a release. An auto-repeat is therefore
    // 0x40000001, a plain release 0xC0000001 and a release with Alt 0xE0000001.
    uint32_t lparam;
  } cases[] = {
      {"letter", KeyEvent(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C), msg::kKeyDown, 0x43, 1},
      {"digit", KeyEvent(SDL_KEYDOWN, SDLK_7, SDL_SCANCODE_7), msg::kKeyDown, 0x37, 1},
      {"function key", KeyEvent(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1), msg::kKeyDown, 0x70, 1},
      {"page up", KeyEvent(SDL_KEYDOWN, SDLK_PAGEUP, SDL_SCANCODE_PAGEUP), msg::kKeyDown, vk::kPrior, 1},
      {"keypad enter", KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), msg::kKeyDown,
       vk::kReturn, 1},
      {"keypad digit", KeyEvent(SDL_KEYDOWN, SDLK_KP_3, SDL_SCANCODE_KP_3), msg::kKeyDown, vk::kNumpad0 + 3,
       1},
      {"auto-repeat", KeyEvent(SDL_KEYDOWN, SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 1), msg::kKeyDown, vk::kDown,
       0x40000001},
      {"release", KeyEvent(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN), msg::kKeyUp, vk::kReturn,
       0xC0000001},
      {"F10 is a system key", KeyEvent(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10), msg::kSysKeyDown, vk::kF10,
       1},
      {"Alt+F4", KeyEvent(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT), msg::kSysKeyDown, vk::kF4,
       0x20000001},
      {"Alt release", KeyEvent(SDL_KEYUP, SDLK_x, SDL_SCANCODE_X, KMOD_RALT), msg::kSysKeyUp, 'X',
       0xE0000001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto out = Translate(c.event);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, c.message);
    EXPECT_EQ(out[0].wParam, c.key);
    EXPECT_EQ(static_cast<uint32_t>(out[0].lParam), c.lparam);
  }
  // A key without a virtual key in the adapter's mapping gives no message at all, not one with key
  // 0.
  EXPECT_TRUE(Translate(KeyEvent(SDL_KEYDOWN, SDLK_APPLICATION, SDL_SCANCODE_APPLICATION)).empty());
}

TEST(EventAdapterTest, MouseIsReportedInGameAreaCoordinates) {
  struct Case {
    const char* name;
    SDL_Event event;
    uint32_t message;
  } cases[] = {
      {"left down", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 50), msg::kLButtonDown},
      {"left double", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 50, 2), msg::kLButtonDblClk},
      {"right up", ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 50), msg::kRButtonUp},
      {"middle down", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 50), msg::kMButtonDown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bar's 20 pixels come off y only: window position (10, 50) becomes (10, 30).
    auto out = Translate(c.event, 20);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, c.message);
    EXPECT_EQ(msg::PointX(out[0].lParam), 10);
    EXPECT_EQ(msg::PointY(out[0].lParam), 30);
  }
  // Above the game area (on the menu bar) the position is negative, as outside a client area.
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 5;
  move.motion.y = 3;
  auto out = Translate(move, 20);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message, msg::kMouseMove);
  // 3 - 20 = -17. The packed half has to be read back as signed; unsigned it would be 65519.
  EXPECT_EQ(msg::PointY(out[0].lParam), -17);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  wheel.wheel.mouseX = 7;
  wheel.wheel.mouseY = 27;
  out = Translate(wheel, 20);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message, msg::kMouseWheel);
  // One notch towards the user is -1 in SDL and -120 in the high word of wParam, hence the signed
  // cast.
  EXPECT_EQ(static_cast<int16_t>(out[0].wParam >> 16), -120);
  EXPECT_EQ(msg::PointY(out[0].lParam), 7);
}

TEST(EventAdapterTest, TextComesAsOneCharacterMessagePerCp932Byte) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The second character takes two bytes in CP932, so this text gives three messages, which the
  // loop joins again.
  std::strcpy(e.text.text, "aあ");
  auto out = Translate(e);
  std::string bytes;
  for (const Message& m : out) {
    EXPECT_EQ(m.message, msg::kChar);
    bytes.push_back(static_cast<char>(m.wParam));
  }
  EXPECT_EQ(bytes, std::string("a") + Jp("あ"));
}

TEST(EventAdapterTest, WindowEventsAndCloseRequests) {
  Window w(nullptr);
  auto size = Translate(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 500), 20);
  ASSERT_EQ(size.size(), 1u);
  EXPECT_EQ(size[0].message, msg::kSize);
  EXPECT_EQ(msg::PointY(size[0].lParam), 480);
  auto focus = Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // Losing the focus gives two messages, and their order matters: deactivation first, then the
  // loss of keyboard focus.
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0].message, msg::kActivate);
  EXPECT_EQ(focus[0].wParam, msg::kWaInactive);
  EXPECT_EQ(focus[1].message, msg::kKillFocus);
  // An expose gives no record of its own. It only marks the window invalid, and the queue makes a
  // paint message out of that state later.
  EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_EXPOSED), 0, &w).empty());
  EXPECT_TRUE(w.invalid());
  EXPECT_EQ(Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE))[0].message, msg::kClose);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // A quit request for the whole application arrives as the same close message as the window's
  // close button.
  EXPECT_EQ(Translate(quit)[0].message, msg::kClose);
}

TEST(EventAdapterTest, OneDropGivesOneMessageWithEveryConvertibleName) {
  // The names are gathered over several calls, so the whole sequence has to go through one
  // adapter.
  EventAdapter adapter;
  std::vector<Message> out;
  SDL_Event e{};
  e.type = SDL_DROPBEGIN;
  adapter.Translate(e, nullptr, out);
  for (const char* name : {"/tmp/a.txt", "/tmp/\xE6\xBC\xA2.sno"}) {
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(name);  // the adapter frees it, as SDL expects of the receiver
    adapter.Translate(e, nullptr, out);
  }
  e.type = SDL_DROPCOMPLETE;
  adapter.Translate(e, nullptr, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message, msg::kDropFiles);
  const DropList* list = DropListFromWParam(out[0].wParam);
  ASSERT_NE(list, nullptr);
  // SDL delivers names in UTF-8, while the list holds them in CP932, in the order they were
  // dropped.
  EXPECT_EQ(*list, (DropList{"/tmp/a.txt", std::string("/tmp/") + Jp("漢") + ".sno"}));
}

std::vector<Message> g_received;
// Records before calling DefWindowProc, so a message sent from the default handling is listed
// after the one that caused it, as with kClose and kDestroy.
LResult RecordingProc(Window* w, uint32_t m, WParam wp, LParam lp) {
  g_received.push_back(Message{w, m, wp, lp, nullptr});
  return DefWindowProc(w, m, wp, lp);
}

// Clears the record first, so afterwards g_received holds just this call's messages and tests can
// index it in step with the returned list.
std::vector<uint32_t> PumpAndCollect() {
  g_received.clear();
  Message m;
  while (PeekMessage(m)) DispatchMessage(m);
  std::vector<uint32_t> out;
  for (const Message& r : g_received) out.push_back(r.message);
  return out;
}

class ScreenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMessageQueueForTesting();
    std::string error;
    window_ = OpenScreenWindow(RecordingProc, ScreenWindowOptions{Jp("テスト"), 320, 240}, &error);
    ASSERT_NE(window_, nullptr) << error;
    screen_ = static_cast<ScreenWindow*>(window_.get());
    PumpAndCollect();  // the first paint and the window system's own start-up events
  }
  void TearDown() override {
    // The window goes first, so that anything queued while it closes is cleared as well.
    window_.reset();
    ClearMessageQueueForTesting();
  }
  // SDL addresses events by window ID, and each event type keeps it in its own union member, so it
  // is set by type. SDL_PushEvent returns 1 only if the event was queued; 0 means that a filter
  // dropped it.
  void Push(SDL_Event e) {
    Uint32 id = SDL_GetWindowID(screen_->sdl_window());
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) e.key.windowID = id;
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.windowID = id;
    if (e.type == SDL_WINDOWEVENT) e.window.windowID = id;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  std::unique_ptr<Window> window_;
  ScreenWindow* screen_ = nullptr;
};

TEST_F(ScreenWindowTest, PushedEventsReachTheProcedureAsRecords) {
  EXPECT_TRUE(IsDummyVideoDriver());
  EXPECT_EQ(GetScreenWindow(), window_.get());
  Push(KeyEvent(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C));
  Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 4, 5));
  PostMessage(window_.get(), msg::kUser);
  // Posted records come before input, as a window system hands them out.
  EXPECT_EQ(PumpAndCollect(), (std::vector<uint32_t>{msg::kUser, msg::kKeyDown, msg::kLButtonDown}));
  EXPECT_EQ(g_received[1].wParam, 0x43u);
  EXPECT_EQ(msg::PointX(g_received[2].lParam), 4);
}

TEST_F(ScreenWindowTest, CloseButtonDestroysTheWindowAndReleasesTheScreen) {
  Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  // The recording procedure destroys nothing itself, so kDestroy comes from the default handling
  // of kClose.
  EXPECT_EQ(PumpAndCollect(), (std::vector<uint32_t>{msg::kClose, msg::kDestroy}));
  // Being destroyed is a state of the window; the object itself lives on until TearDown resets the
  // pointer.
  EXPECT_TRUE(window_->destroyed());
  EXPECT_EQ(GetScreenWindow(), nullptr);
}

TEST_F(ScreenWindowTest, AnOpenBoxWithholdsInputAndCloseButKeepsPostedMessages) {
  // Input and the close request are queued ahead of the timer, so they have to be held back
  // without blocking what comes after them.
  Push(KeyEvent(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C));
  Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  PostMessage(window_.get(), msg::kTimer);
  window_->Invalidate();
  g_received.clear();
  Message m;
  std::vector<uint32_t> seen;
  while (PeekMessage(m, /*modal=*/true)) {
    seen.push_back(m.message);
    // The loop dispatches nothing, so no procedure validates the window. Left invalid, it would
    // keep producing paint messages and the loop would not end.
    if (m.message == msg::kPaint) m.window->Validate();
  }
  EXPECT_EQ(seen, (std::vector<uint32_t>{msg::kTimer, msg::kPaint}));
}

TEST_F(ScreenWindowTest, BoxUnderTheDummyDriverAnswersWithoutWaiting) {
  BoxBackend* previous = SetBoxBackend(nullptr);
  InstallScreenBoxes();
  // Nobody can click under the dummy driver, so a box returns the declining answer its buttons
  // offer: cancel here, no for the yes/no box.
  EXPECT_EQ(ShowBox(BoxRequest{"c", "retry?", BoxButtons::kRetryCancel, BoxIcon::kStop}), BoxAnswer::kCancel);
  EXPECT_EQ(ShowBox(BoxRequest{"c", "yes?", BoxButtons::kYesNo, BoxIcon::kQuestion}), BoxAnswer::kNo);
  SetBoxBackend(previous);
}

// ImGui's backend sets and shows its cursor shape in each frame it may change it. While the
// engine hides the cursor it must not; once the engine shows it, ImGui's shapes are back (seen
// here as the backend showing a cursor that was hidden behind its back).
TEST_F(ScreenWindowTest, ImGuiLeavesTheCursorAloneOnlyWhileTheEngineHidesIt) {
  // The second hidden pass checks that hiding works again after ImGui has been free to change the
  // cursor.
  for (bool show : {false, true, false}) {
    SCOPED_TRACE(show);
    ShowSystemCursor(show);
    // This goes past the engine straight to SDL, so if the cursor is visible after the frame, the
    // frame has shown it.
    SDL_ShowCursor(SDL_DISABLE);
    screen_->BeginPaint();
    screen_->EndPaint();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), show ? SDL_ENABLE : SDL_DISABLE);
    EXPECT_EQ(IsSystemCursorHidden(), !show);
  }
  // The cursor state outlives the test, so it is left visible for the ones that follow.
  ShowSystemCursor(true);
}

}  // namespace
}  // namespace sorvin

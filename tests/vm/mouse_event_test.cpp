// Mouse events over assembled programs: the timing rules of press, click, double click and
// drags per button, the nested order of the handlers one poll starts and the one extra value
// each of them and the caller receive. Positions are window client pixels (the fake host puts
// the picture 100 pixels in, so they differ from page pixels); times are real milliseconds.
#include "tests/vm/input_script_fixture.h"
#include "vm/input/mouse_events.h"
#include "vm/objects/script_object.h"

namespace sorvin::test {
namespace {

using Strings = std::vector<std::string>;
using msg::kLButtonDblClk, msg::kLButtonDown, msg::kLButtonUp, msg::kRButtonDown, msg::kRButtonUp;

class MouseEvents : public InputScriptFixture {
 protected:
  // The next case starts on fresh records, threads and objects.
  void Restart() {
    Trace().clear();
    ResetMouseEventsForTesting();
    FreeAllThreads();
    FreeAllScriptObjects();
  }
  // The seven handlers of a button in mouse_event_left order: "lpress", "lclick" and so on.
  static std::vector<std::string> ButtonNames(char side) {
    std::vector<std::string> n;
    for (const char* kind : {"press", "click", "double", "dragstart", "dragmove", "dragend", "dragcancel"})
      n.push_back(std::string(1, side) + kind);
    return n;
  }
  static std::string ButtonHandlers(char side) {
    std::string s;
    int tag = side == 'l' ? 10 : 20;
    for (const std::string& name : ButtonNames(side)) s += Handler(name, 2, tag++);
    return s;
  }
  // Starts the events with the three handlers, sets both buttons' seven and polls once per
  // step; the caller drops the poll's one extra value each time.
  const Strings& PlayButtons(std::vector<TInputStep> steps) {
    std::string body = CallWithHandlers("mouse_event_start", {"", "", ""}) +
                       CallWithHandlers("mouse_event_left", ButtonNames('l')) +
                       CallWithHandlers("mouse_event_right", ButtonNames('r')) +
                       "LOOP:\n  syscall step 0\n  jmp_true BODY\n  return\nBODY:\n"
                       "  syscall_discard mouse_event_poll 0\n  pop\n  jmp LOOP\n";
    return Play(body, ButtonHandlers('l') + ButtonHandlers('r'), std::move(steps));
  }
};

TEST_F(MouseEvents, TimingTable) {
  struct Case {
    const char* name;
    std::vector<TInputStep> steps;
    Strings trace;
  };
  const Case cases[] = {
      {"a release after 100 ms is a click at the first poll more than 250 ms after the press",
       {{0, 150, 20, {kLButtonDown}},
        {100, 150, 20, {kLButtonUp}},
        {250, 150, 20},
        {251, 150, 20},
        {400, 150, 20}},
       {"@0", "lpress,150,20,", "@100", "@250", "@251", "lclick,150,20,", "@400"}},
      {"a release after moving more than 8 px is a click at the press position",
       {{0, 150, 20, {kLButtonDown}}, {40, 170, 20, {kLButtonUp}}, {60, 170, 20}},
       {"@0", "lpress,150,20,", "@40", "lclick,150,20,", "@60"}},
      {"a hold of 300 ms is a drag: start at the press position, a move on every poll, the end",
       {{0, 150, 20, {kLButtonDown}},
        {250, 150, 20},
        {300, 150, 20},
        {320, 150, 20},
        {340, 160, 30, {kLButtonUp}},
        {360, 160, 30}},
       {"@0", "lpress,150,20,", "@250", "@300", "ldragstart,150,20,", "@320", "ldragmove,150,20,", "@340",
        "ldragend,160,30,", "@360"}},
      {"moving more than 8 px while held starts the drag at once; 8 px does not",
       {{0, 150, 20, {kLButtonDown}}, {10, 158, 12}, {20, 159, 20}, {30, 170, 25}},
       {"@0", "lpress,150,20,", "@10", "@20", "ldragstart,150,20,", "@30", "ldragmove,170,25,"}},
      // The second press and the double click start in one poll, so they run in reverse.
      {"a double click gives two presses and the double click, never a click",
       {{0, 150, 20, {kLButtonDown}},
        {50, 150, 20, {kLButtonUp}},
        {100, 150, 20, {kLButtonDblClk}},
        {150, 150, 20, {kLButtonUp}},
        {600, 150, 20}},
       {"@0", "lpress,150,20,", "@50", "@100", "ldouble,150,20,", "lpress,150,20,", "@150", "@600"}},
      {"the right button during a left drag cancels it at the left press position, without drag ends",
       {{0, 150, 20, {kLButtonDown}},
        {300, 180, 20},
        {320, 180, 20, {kRButtonDown}},
        {340, 180, 20},
        {360, 180, 20, {kLButtonUp, kRButtonUp}},
        {700, 180, 20}},
       {"@0", "lpress,150,20,", "@300", "ldragstart,150,20,", "@320", "ldragcancel,150,20,", "@340", "@360",
        "@700"}},
      {"the right button has handlers of its own",
       {{0, 300, 40, {kRButtonDown}}, {20, 300, 40, {kRButtonUp}}, {260, 300, 40}},
       {"@0", "rpress,300,40,", "@20", "@260", "rclick,300,40,"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    EXPECT_EQ(PlayButtons(c.steps), c.trace);
    EXPECT_TRUE(errors().empty()) << errors().front();
  }
}

// One poll starts the wheel, press, move and poll handlers in that order; each runs nested in
// the one started before it, so they run in reverse, and each finds exactly one value above its
// arguments: the result of the handler started after it, or the poll's 0 for the last one.
TEST_F(MouseEvents, HandlersOfOnePollRunNestedAndEachGetsOneExtraValue) {
  struct Case {
    const char* name;
    const char* call;
    const char* drop;  // the caller takes its values off again
    Strings caller_values;
  };
  const Case cases[] = {
      {"dropped result", "syscall_discard", "  pop\n", {"+4,", "+1,"}},
      {"kept result", "syscall", "  pop\n  pop\n", {"+0,4,", "+0,1,"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    std::string poll =
        std::string("  ") + c.call + " mouse_event_poll 0\n  syscall_discard frame_values 0\n" + c.drop;
    std::string body = CallWithHandlers("mouse_event_start", {"poll", "move", "wheel"}) +
                       CallWithHandlers("mouse_event_left", {"lpress"}) + "  syscall step 0\n  pop\n" + poll +
                       "  syscall step 0\n  pop\n" + poll;
    std::string handlers = Handler("poll", 4, 1, true) + Handler("move", 4, 2, true) +
                           Handler("lpress", 2, 3, true) + Handler("wheel", 3, 4, true);
    Play(body, handlers, {{0, 150, 20, {kLButtonDown, msg::kMouseWheel}}, {16, 150, 20}});
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(Trace(), (Strings{"@0", "+0,", "poll,150,20,1,0,", "+1,", "move,150,20,1,0,", "+2,",
                                "lpress,150,20,", "+3,", "wheel,150,20,1,", c.caller_values[0], "@16", "+0,",
                                "poll,150,20,1,0,", c.caller_values[1]}));
  }
}

TEST_F(MouseEvents, WithoutHandlersThePollStillLeavesItsZeroOnTheCaller) {
  Play(
      "  syscall_discard mouse_event_start 0\n  syscall step 0\n  pop\n  syscall_discard mouse_event_poll 0\n"
      "  syscall_discard frame_values 0\n  syscall_discard mouse_event_end 0\n",
      "", {{0, 150, 20, {kLButtonDown}}});
  EXPECT_EQ(Trace(), (Strings{"@0", "+0,"}));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace sorvin::test

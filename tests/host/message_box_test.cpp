#include "host/message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_boxes.h"

namespace sorvin {
namespace {

TEST(MessageBox, LongTextIsCutAtACharacterBoundary) {
  test::ScriptedBoxes boxes;
  boxes.Answer(BoxAnswer::kOk);
  std::string text = std::string(1022, 'x') + "\x95\x5C" "tail";
  ShowInfo("%s", text.c_str());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, std::string(1022, 'x'));  // no lone lead byte at the end
}

TEST(MessageBox, FatalErrorRetryReturnsAndCancelQuits) {
  test::ScriptedBoxes boxes;
  test::QuitThrows quit;
  boxes.Answer(BoxAnswer::kRetry);
  boxes.Answer(BoxAnswer::kCancel);
  ShowFatalError("%s(%d)", "start", 3);
  EXPECT_THROW(ShowFatalError("again"), QuitCalled);
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].text, "start(3)");
  EXPECT_EQ(boxes.shown()[0].buttons, BoxButtons::kRetryCancel);
}

}  // namespace
}  // namespace sorvin

/*
 * Installs test doubles for the current box backend and quit function in constructors and puts the
 * previous ones back in destructors, so overlapping instances must be destroyed in reverse order
 * of creation. Show records a request before it looks for an answer, so unscripted boxes are in
 * the record too.
 */
#include "tests/support/scripted_boxes.h"

#include <gtest/gtest.h>

#include "platform/exit.h"
#include "platform/text_encoding.h"

namespace sorvin::test {

ScriptedBoxes::ScriptedBoxes() : previous_(SetBoxBackend(this)) {}
ScriptedBoxes::~ScriptedBoxes() { SetBoxBackend(previous_); }

BoxAnswer ScriptedBoxes::Show(const BoxRequest& request) {
  shown_.push_back(request);
  // An empty queue fails the test without stopping it: the caller still gets an answer that fits
  // its buttons.
  if (answers_.empty()) {
    ADD_FAILURE() << "unscripted box: " << Cp932ToUtf8Lossy(request.text);
    return DeclineAnswer(request.buttons);
  }
  BoxAnswer a = answers_.front();
  answers_.pop_front();
  return a;
}

std::vector<std::string> ScriptedBoxes::TextsUtf8() const {
  std::vector<std::string> out;
  for (const auto& r : shown_) out.push_back(Cp932ToUtf8Lossy(r.text));
  return out;
}

namespace {
[[noreturn]] void ThrowQuit(int code) { throw QuitCalled(code); }
}  // namespace

QuitThrows::QuitThrows() : previous_(SetQuitFunction(ThrowQuit)) {}
QuitThrows::~QuitThrows() { SetQuitFunction(previous_); }

}  // namespace sorvin::test

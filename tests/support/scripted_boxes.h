// A box backend for tests: answers from a queue and records every box. A box that nobody
// scripted fails the test with its text.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/boxes.h"
#include "platform/exit.h"

namespace sorvin::test {

class ScriptedBoxes : public BoxBackend {
 public:
  ScriptedBoxes();            // installs itself
  ~ScriptedBoxes() override;  // restores the previous backend

  void Answer(BoxAnswer a) { answers_.push_back(a); }
  BoxAnswer Show(const BoxRequest& request) override;

  const std::vector<BoxRequest>& shown() const { return shown_; }
  // The texts shown, converted to UTF-8 for readable assertions.
  std::vector<std::string> TextsUtf8() const;
  size_t pending() const { return answers_.size(); }

 private:
  std::deque<BoxAnswer> answers_;
  std::vector<BoxRequest> shown_;
  BoxBackend* previous_;
};

// While alive, QuitProcess throws QuitCalled instead of ending the test program.
class QuitThrows {
 public:
  QuitThrows();
  ~QuitThrows();

 private:
  QuitFunction previous_;
};

}  // namespace sorvin::test

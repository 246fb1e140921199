/*
 * Routes message boxes to the installed backend, or to a standard-error one that never waits for
 * the user and declines.
 */
#include "platform/boxes.h"

#include <cstdio>

#include "platform/text_encoding.h"

namespace sorvin {
namespace {

class StderrBoxBackend : public BoxBackend {
 public:
  BoxAnswer Show(const BoxRequest& r) override {
    std::fprintf(stderr, "[%s] %s\n", Cp932ToUtf8Lossy(r.caption).c_str(), Cp932ToUtf8Lossy(r.text).c_str());
    return DeclineAnswer(r.buttons);
  }
};

StderrBoxBackend g_stderr_backend;
// Null stands for the default, so SetBoxBackend may return null, and passing that back restores
// the default.
BoxBackend* g_backend = nullptr;

}  // namespace

BoxAnswer DeclineAnswer(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::kOkCancel:
    case BoxButtons::kRetryCancel:
      return BoxAnswer::kCancel;
    case BoxButtons::kYesNo:
      return BoxAnswer::kNo;
    // A notice has a single answer, so it shares the final return.
    case BoxButtons::kOk:
      break;
  }
  return BoxAnswer::kOk;
}

BoxBackend* SetBoxBackend(BoxBackend* backend) {
  BoxBackend* old = g_backend;
  g_backend = backend;
  return old;
}

BoxBackend& GetBoxBackend() { return g_backend ? *g_backend : g_stderr_backend; }

BoxAnswer ShowBox(const BoxRequest& request) { return GetBoxBackend().Show(request); }

}  // namespace sorvin

// Modal message boxes. The engine formats its texts (CP932) and asks the current backend to show
// them; the backend converts to UTF-8 at the screen. The default backend, used until a window
// backend is installed and under SDL's dummy video driver, writes the box to standard error and
// answers with the choice that does not go on (Cancel, No; OK for a notice).
#pragma once

#include <string>

namespace sorvin {

enum class BoxButtons { kOk, kOkCancel, kRetryCancel, kYesNo };
enum class BoxIcon { kNone, kStop, kExclamation, kQuestion };
enum class BoxAnswer { kOk, kRetry, kCancel, kYes, kNo };

struct BoxRequest {
  std::string caption;  // CP932
  std::string text;     // CP932
  BoxButtons buttons = BoxButtons::kOk;
  BoxIcon icon = BoxIcon::kNone;
};

class BoxBackend {
 public:
  virtual ~BoxBackend() = default;
  virtual BoxAnswer Show(const BoxRequest& request) = 0;
};

// Installs a backend (not owned); nullptr restores the standard-error backend. Returns the previous.
BoxBackend* SetBoxBackend(BoxBackend* backend);
BoxBackend& GetBoxBackend();

// Shows a box through the current backend.
BoxAnswer ShowBox(const BoxRequest& request);

// The answer that does not go on for a set of buttons: Cancel, No, or OK.
BoxAnswer DeclineAnswer(BoxButtons buttons);

}  // namespace sorvin

// A temporary install for the uninstaller's tests: the install folder <root>/games/Game with its
// program file, and $HOME and the XDG folders pointed below the same root for the test's life.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "remover/removal.h"
#include "tests/support/temp_folder.h"

namespace sorvin::test {

// Sets an environment variable for the object's life, then puts back the old value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The removal's questions answered from fields, and its messages recorded (UTF-8).
class FakeRemovalUi : public RemovalUi {
 public:
  std::optional<bool> confirm = false;  // confirmed, user files not ticked
  std::vector<std::string> infos, errors;
  int confirmations = 0;

  std::optional<bool> Confirm(const std::string& folder) override;
  void Info(const std::string& text) override;
  void Error(const std::string& text) override;
};

class InstallFixture {
 public:
  InstallFixture();
  ~InstallFixture();

  std::string Path(const std::string& rel) const { return root_.Path(rel); }
  std::string Install(const std::string& rel) const { return root_.Path("games/Game/" + rel); }
  std::string Write(const std::string& rel, const std::string& data = "x") const {
    return root_.Write(rel, data);
  }
  std::string WriteInstall(const std::string& rel, const std::string& data = "x") const {
    return Write("games/Game/" + rel, data);
  }
  // install.env from UTF-8 text (converted to CP932), parsed into the sections.
  void WriteInstallEnv(const std::string& utf8);
  TRemovalPlaces Places() const;

  // Runs a removal with the loaded settings and sections.
  int32_t Remove(FakeRemovalUi& ui);
  TRemovalReport report;

 private:
  TempFolder root_;
  ScopedEnv home_, data_, config_, runtime_;
  TInstallSections sections_;
};

bool Exists(const std::string& path);

}  // namespace sorvin::test

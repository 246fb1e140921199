/*
 * Builds a throwaway install below one temporary root, runs the removal on it and keeps what the
 * user would be told. The constructor redirects the home and XDG variables before it writes
 * anything, and their old values return when the fixture goes. WriteInstallEnv fills both the
 * process-wide settings and the parsed sections that Remove uses, so it has to run first. Because
 * that state and the environment belong to the whole process, fixtures must not overlap.
 */
#include "tests/remover/remover_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/env_file.h"
#include "platform/text_encoding.h"
#include "remover/install_keys.h"

namespace sorvin::test {

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  if (const char* v = std::getenv(name)) old_ = v;
  ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  // A variable that was unset before is unset again, not left empty.
  if (old_) {
    ::setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

std::optional<bool> FakeRemovalUi::Confirm(const std::string&) {
  ++confirmations;
  return confirm;
}
void FakeRemovalUi::Info(const std::string& text) { infos.push_back(Cp932ToUtf8Lossy(text)); }
void FakeRemovalUi::Error(const std::string& text) { errors.push_back(Cp932ToUtf8Lossy(text)); }

InstallFixture::InstallFixture()
    : home_("HOME", root_.Path("home")),
      data_("XDG_DATA_HOME", root_.Path("home/data")),
      config_("XDG_CONFIG_HOME", root_.Path("home/config")),
      runtime_("XDG_RUNTIME_DIR", root_.Path("runtime")) {
  std::filesystem::create_directories(root_.Path("runtime"));
  WriteInstall("remover", "program");
  FreeEnvFile();
  ResetInstallKeysForTesting();
}

InstallFixture::~InstallFixture() {
  FreeEnvFile();
  ResetInstallKeysForTesting();
}

void InstallFixture::WriteInstallEnv(const std::string& utf8) {
  auto text = Utf8ToCp932(utf8);
  ASSERT_TRUE(text);
  WriteInstall("install.env", *text);
  FreeEnvFile();
  ResetInstallKeysForTesting();
  LoadEnvFromBytes(*text);
  sections_ = TInstallSections{};
  std::string unclosed;
  ASSERT_TRUE(ParseInstallSections(*text, sections_, &unclosed)) << unclosed;
}

// Only the user's menu folder: a test run as root must not look into the system's.
TRemovalPlaces InstallFixture::Places() const {
  TRemovalPlaces places = FindRemovalPlaces(Install("remover"));
  places.menu_roots.resize(1);
  return places;
}

int32_t InstallFixture::Remove(FakeRemovalUi& ui) {
  return RunRemoval(Places(), LoadRemovalSettings(), sections_, ui, report);
}

// Looks at a link itself, so a dangling link exists; an error counts as absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace sorvin::test

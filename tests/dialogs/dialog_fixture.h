// The dialog models on a temp settings store and an env of the test's own, with the sound
// layer, the screen steps, the face list and the display modes replaced by recorders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog_links.h"
#include "dialogs/font_selection.h"
#include "dialogs/option_writes.h"
#include "dialogs/screen_modes.h"
#include "dialogs/voice_setup.h"
#include "host/env_file.h"
#include "host/registry.h"
#include "host/settings_env.h"
#include "host/settings_links.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "platform/settings_store.h"
#include "platform/text_encoding.h"
#include "tests/support/temp_folder.h"

namespace sorvin::test {

// What the dialogs did to the world outside their options, in order.
inline std::vector<std::string>& Actions() {
  static std::vector<std::string> a;
  return a;
}
inline void Act(const std::string& s) { Actions().push_back(s); }

struct TFakeWorld {
  int32_t full_screen = 0, top_most = 0, fast_flag = 0;
  bool product = true;
  int32_t desktop_w = 1024, desktop_h = 768;
  std::vector<fonts::TFaceListEntry> faces;
  std::vector<TDisplayModeChoice> modes;
  std::string watch_list, editor;
};
inline TFakeWorld& World() {
  static TFakeWorld w;
  return w;
}

// Every fake in place, the settings store in `root`.
inline void InstallFakeWorld(const std::filesystem::path& root) {
  SetSettingsRootForTesting(root);
  FreeEnvFile();
  ResetSettingsCachesForTesting();
  ResetSettingsOptionsForTesting();
  ResetVoiceSetupNamesForTesting();
  ResetFontSelectionForTesting();
  Actions().clear();
  World() = TFakeWorld{};
  SettingsLinks s;
  s.is_product_mode = [] { return World().product; };
  s.get_fast_mode_flag = [] { return World().fast_flag; };
  s.set_fast_mode_flag = [](int32_t v) {
    World().fast_flag = v;
    Act("FastModeFlg_AR=" + std::to_string(v));
  };
  s.desktop_size = [](int32_t* w, int32_t* h) {
    *w = World().desktop_w;
    *h = World().desktop_h;
    return true;
  };
  SetSettingsLinks(s);
  TDialogLinks l;
  l.is_full_screen = [] { return World().full_screen; };
  l.switch_screen_mode = [](int32_t m) { Act("SwitchScreenMode " + std::to_string(m)); };
  l.get_top_most = [] { return World().top_most; };
  l.set_top_most = [](int32_t on) {
    World().top_most = on;
    Act("SetTopMost " + std::to_string(on));
  };
  l.set_full_screen_wide_class = [](int32_t c) { Act("SetFullScreenWideClass " + std::to_string(c)); };
  l.set_full_screen_size = [](int32_t w, int32_t h) {
    Act("SetFullScreenSize " + std::to_string(w) + "x" + std::to_string(h));
  };
  l.set_screen_size = [](int32_t w, int32_t h, bool d) {
    Act("SetScreenSize " + std::to_string(w) + "x" + std::to_string(h) + (d ? " dev" : ""));
  };
  l.set_full_screen_format = [](int32_t f, int32_t b) {
    Act("SetFullScreenFormat " + std::to_string(f) + " " + std::to_string(b));
  };
  l.fit_window_to_work_area = [] { Act("FitWindowToWorkArea"); };
  l.get_watch_list = [] { return World().watch_list; };
  l.set_watch_list = [](std::string_view t) { World().watch_list = t; };
  l.get_editor = [] { return World().editor; };
  l.set_editor = [](std::string_view t) { World().editor = t; };
  SetDialogLinks(l);
  SetDialogSound({[] { Act("ApplySoundSwitches"); },
                  [](int32_t v) { Act("ApplyMusicMasterVolume " + std::to_string(v)); }});
  SetFaceListSource([] { return World().faces; });
  SetDisplayModeSource([] { return World().modes; });
}

inline void RemoveFakeWorld() {
  SetDisplayModeSource(nullptr);
  SetFaceListSource(nullptr);
  SetDialogSound({});
  SetDialogLinks({});
  SetSettingsLinks({});
  FreeEnvFile();
  ResetSettingsCachesForTesting();
  ResetSettingsOptionsForTesting();
  ResetVoiceSetupNamesForTesting();
  ResetFontSelectionForTesting();
  SetSettingsRootForTesting({});
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallFakeWorld(dir_.path()); }
  void TearDown() override { RemoveFakeWorld(); }
  // The env file (UTF-8 in the test, CP932 for the engine), read before any setting is asked.
  void Env(const std::string& utf8) {
    LoadEnvFromBytes(Utf8ToCp932Lossy(utf8));
    ResetSettingsCachesForTesting();
  }
  // Start-up: the options from the store with the env defaults (what it sets is no dialog's).
  void Load() {
    LoadUserOptions();
    Actions().clear();
  }
  static void Reg(const char* name, int32_t v) {
    ASSERT_EQ(WriteRegInt("SORVIN_SYSTEM", "SORVIN_RUNTIME", name, v), 0);
  }
  static int32_t Stored(const char* name, int32_t missing = -99999) {
    return ReadEngineRegInt(name, missing);
  }
  static std::string StoredText(const char* name) { return ReadEngineRegString(name, "<none>"); }
  static std::vector<std::string> Names(const TOptionWrites& w) {
    std::vector<std::string> n;
    for (const TOptionWrite& x : w) n.push_back(x.name);
    return n;
  }
  test::TempFolder dir_;
};

}  // namespace sorvin::test

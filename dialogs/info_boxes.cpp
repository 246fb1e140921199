/*
 * Fills plain models for the about, user-support and screen-option boxes and carries an accepted
 * model back into the settings. Each open function copies its texts and option values into a model
 * that the dialog then edits, so a dismissed box leaves the options as they were. AcceptAbout
 * changes the options in memory and returns the registry writes for its caller to store.
 * AcceptScreenOption returns no writes, because it applies its values directly.
 */
#include "dialogs/info_boxes.h"

#include <cstdio>

#include "dialogs/dialog_links.h"
#include "graphics/image/image_cache.h"
#include "graphics/pages/dirty_grid.h"
#include "graphics/pages/page_store.h"
#include "graphics/sprites/sprite.h"
#include "host/env_file.h"
#include "host/settings_links.h"
#include "host/settings_options.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/exec/script_thread.h"

namespace sorvin {
namespace {

constexpr const char* kEngineTitle = "ＳＯＲＶＩＮ　スクリプトエンジン";
constexpr const char* kBuildText = "Version 1.00";
constexpr const char* kRightsNotice = "Copyright (C) SORVIN engine developers";

// The buffer starts as all NULs and is cut at the first one, so the result has the length of the
// text and not of the buffer.
std::string Env(const char* key, size_t size, std::string_view fallback) {
  std::string buffer(size, '\0');
  GetEnvString(key, buffer.data(), buffer.size(), fallback);
  buffer.resize(buffer.find('\0'));
  return buffer;
}

// A missing link counts as product mode, so the development settings appear only when the link
// exists and returns false.
bool IsProduct() {
  auto product = GetSettingsLinks().is_product_mode;
  return !product || product();
}

int32_t CountSprites() {
  int32_t n = 0;
  for (TSprite* s = SpriteListHead(); s; s = s->next) ++n;
  return n;
}

// PAGE leaves out the pages that belong to image cache entries. The shift by 20 divides the cache
// size by 1048576, so 50331648 prints as 48M.
std::string CounterText() {
  char line[160];
  std::snprintf(line, sizeof line, "\n%s\n%s\n%s\nSPR(%d) PAGE(%d) EXTPAGE(%d) CACHE(%dM/%d%%)\nThread(%d)",
                Jp(kEngineTitle), kBuildText, kRightsNotice, CountSprites(),
                CountPages() - CountImageCacheEntries(), static_cast<int>(DirtyGrids().size()),
                static_cast<int>(GetImageCacheSize() >> 20), GetImageCacheHitRate(), GetThreadCount());
  return line;
}

// Used both when the texts are read and when they are accepted, so neither direction passes on
// more than kDevTextBytes.
std::string Cut(std::string text) { return sjis::Cut(text, kDevTextBytes); }

}  // namespace

TAboutModel OpenAbout(bool ctrl_held) {
  TAboutModel m;
  if (ctrl_held) {
    m.text = CounterText();
  } else {
    m.text.assign(1, '\n');
    m.text.append(Env("APPNAME", 128, Jp(kEngineTitle))).append(1, '\n');
    m.text.append(Env("VERSION", 128, kBuildText)).append(2, '\n');
    m.text.append(Env("COPYRIGHT", 128, kRightsNotice));
  }
  // Url, flags and texts are filled in product mode too; m.development alone decides whether the
  // settings are drawn and accepted.
  m.url = Env("URL", 512, "");
  m.development = !IsProduct();
  m.checks[kReprotNoVoice] = GetReprotNoVoice() != 0;
  m.checks[kReprotNoPic] = GetReprotNoPic() != 0;
  m.checks[kAutoOpenErrorLine] = GetAutoOpenErrorLine() != 0;
  m.checks[kFastVoicePlay] = GetFastVoicePlay() != 0;
  m.checks[kLogNoVoice] = GetLogNoVoice() != 0;
  m.checks[kLogNoPic] = GetLogNoPic() != 0;
  const TDialogLinks& l = GetDialogLinks();
  // A link that is not installed gives an empty text.
  m.watch_list = l.get_watch_list ? Cut(l.get_watch_list()) : std::string();
  m.editor = l.get_editor ? Cut(l.get_editor()) : std::string();
  return m;
}

TOptionWrites AcceptAbout(const TAboutModel& m) {
  TOptionWrites w;
  // Product mode shows none of these controls; storing their blank state would wipe the
  // development settings.
  if (!m.development || IsProduct()) return w;
  TStartupValues v;
  // SetStartupValues takes the whole set, so the two values the box does not show are read back
  // first; left out, they would be replaced by the defaults of the struct.
  v.nanido = GetNanido();
  v.game_speed = GetGameSpeed();
  v.reprot_no_voice = m.checks[kReprotNoVoice];
  v.reprot_no_pic = m.checks[kReprotNoPic];
  v.auto_open_error_line = m.checks[kAutoOpenErrorLine];
  v.fast_voice_play = m.checks[kFastVoicePlay];
  v.log_no_voice = m.checks[kLogNoVoice];
  v.log_no_pic = m.checks[kLogNoPic];
  SetStartupValues(v);
  AddIntWrite(w, "ReprotNoVoice", v.reprot_no_voice);
  AddIntWrite(w, "ReprotNoPic", v.reprot_no_pic);
  AddIntWrite(w, "AutoOpenErrorLine", v.auto_open_error_line);
  AddIntWrite(w, "FastVoicePlay", v.fast_voice_play);
  AddIntWrite(w, "LogNoVoice", v.log_no_voice);
  AddIntWrite(w, "LogNoPic", v.log_no_pic);
  const TDialogLinks& l = GetDialogLinks();
  // Cut once, so the linked setters and the registry writes get the same text.
  const std::string watch = Cut(m.watch_list), editor = Cut(m.editor);
  if (l.set_watch_list) l.set_watch_list(watch);
  if (l.set_editor) l.set_editor(editor);
  AddTextWrite(w, "WatchList", watch);
  AddTextWrite(w, "Editor", editor);
  return w;
}

TUserSupportModel OpenUserSupport() {
  TUserSupportModel m;
  m.url = Env("SUPPORTURL", 512, "");
  // Character by character: the bytes of "▼" can straddle two other characters.
  const std::string text = Env("SUPPORTSTR", 512, "");
  const std::string_view mark = Jp("▼");
  // Steps by whole characters: "A▼B" takes three steps and becomes "A", a line feed and "B".
  for (size_t i = 0; i < text.size();) {
    const size_t n = sjis::CharLength(text, i);
    if (std::string_view(text).substr(i, n) == mark)
      m.text += '\n';
    else
      m.text.append(text, i, n);
    i += n;
  }
  return m;
}

TScreenOptionModel OpenScreenOption() {
  TScreenOptionModel m;
  m.top_most = DialogGetTopMost() != 0;
  const std::vector<TDisplayModeChoice> modes = QueryDisplayModeChoices();
  m.modes = BuildModeList(modes);
  return m;
}

void AcceptScreenOption(const TScreenOptionModel& m) {
  DialogSetTopMost(m.top_most ? 1 : 0);
  // An index outside the list, such as a negative one, changes no mode, but the top-most state
  // above has already been applied.
  if (m.modes.selected >= 0 && static_cast<size_t>(m.modes.selected) < m.modes.choices.size())
    ApplyModeChoice(m.modes.choices[m.modes.selected]);
}

}  // namespace sorvin

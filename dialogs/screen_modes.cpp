/*
 * Builds the list of full-screen modes, finds the entry that matches the current settings and puts
 * a chosen entry into force. Modes come from the installed source or, without one, from the window
 * system, and BuildModeList filters and labels them. Labels and choices are parallel vectors, so
 * the selected index serves both. ApplyModeChoice compares the choice with the settings, stores
 * it, and then passes the new values to the engine through the dialog links.
 */
#include "dialogs/screen_modes.h"

#include <cstdio>

#include "dialogs/dialog_links.h"
#include "host/settings_env.h"
#include "host/settings_links.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "platform/display_mode_list.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

DisplayModeSource g_source = nullptr;

// Modes with fewer bits than this are left out of the list.
constexpr int32_t kMinBits = 15;

std::vector<TDisplayModeChoice> WindowSystemModes() {
  std::vector<TDisplayModeChoice> out;
  for (const TDisplayMode& m : QueryDisplayModes()) {
    if (out.size() == kMaxDisplayModeChoices) break;
    out.push_back({m.refresh, m.bits, 0, m.width, m.height});
  }
  return out;
}

// Labels and choices grow only here and together, which keeps their indices equal; a full list
// ignores the entry.
void Add(TModeList& list, std::string label, const TDisplayModeChoice& c) {
  if (list.choices.size() == kMaxDisplayModeChoices) return;
  list.labels.push_back(std::move(label));
  list.choices.push_back(c);
}

bool IsDevelopment() {
  auto product = GetSettingsLinks().is_product_mode;
  return product && !product();
}

}  // namespace

// Returns the previous source so that a caller can put it back; null selects the window system's
// list.
DisplayModeSource SetDisplayModeSource(DisplayModeSource source) {
  DisplayModeSource previous = g_source;
  g_source = source;
  return previous;
}

std::vector<TDisplayModeChoice> QueryDisplayModeChoices() {
  std::vector<TDisplayModeChoice> modes = g_source ? g_source() : WindowSystemModes();
  // An installed source may return more entries than the limit, so the cut is made here for both
  // origins.
  if (modes.size() > kMaxDisplayModeChoices) modes.resize(kMaxDisplayModeChoices);
  return modes;
}

TModeList BuildModeList(std::span<const TDisplayModeChoice> modes) {
  TModeList list;
  const bool detect = GetDetectWideMonitorSetting() != 0;
  Add(list, Jp(detect ? "標準(4:3優先)" : "標準"), {});
  if (detect && GetMonitorAspectClass() != 0) {
    Add(list, Jp("標準(16:10優先)"), {0, 0, 1, 0, 0});
    Add(list, Jp("標準(16:9優先)"), {0, 0, 2, 0, 0});
    // The three standard entries sit at indices 0, 1 and 2, equal to their wide class, so the
    // setting serves directly as the index. A value outside them leaves entry 0 selected.
    const int32_t wide = GetFullScWide5Setting();
    if (wide >= 0 && wide < static_cast<int32_t>(list.choices.size())) list.selected = wide;
  }
  const int32_t cw = GetClientWidthSetting(), ch = GetClientHeightSetting();
  const TDisplayModeChoice current = CurrentModeChoice();
  for (const TDisplayModeChoice& m : modes) {
    if (m.bits < kMinBits || m.height <= 0) continue;
    if (detect ? (m.width < cw || m.height < ch) : (m.width != cw || m.height != ch)) continue;
    // Width times 100 over height, in 64 bits against overflow: 1920x1080 gives 177 and class 1,
    // 1280x960 gives 133 and class 0.
    TDisplayModeChoice c{m.frequency, m.bits, int64_t{m.width} * 100 / m.height > 135 ? 1 : 0, m.width,
                         m.height};
    char label[64];
    if (c.frequency != 0)
      std::snprintf(label, sizeof label, "%dx%d %dBit %dHz", c.width, c.height, c.bits, c.frequency);
    else
      std::snprintf(label, sizeof label, "%dx%d %dBit", c.width, c.height, c.bits);
    if (list.choices.size() == kMaxDisplayModeChoices) break;
    // The index is taken before Add, when the size is still the position of the new entry. A match
    // here replaces the selection made from the wide class.
    if (c == current) list.selected = static_cast<int32_t>(list.choices.size());
    Add(list, label, c);
  }
  return list;
}

TDisplayModeChoice CurrentModeChoice() {
  return {GetFullScFreq(), GetFullScBits(), GetFullScWide5Setting(), GetRegWidth3Setting(),
          GetRegHeight3Setting()};
}

bool ApplyModeChoice(const TDisplayModeChoice& c) {
  // Must come before the setters, since CurrentModeChoice reads the same settings they change.
  if (c == CurrentModeChoice()) return false;
  SetFullScFreq(c.frequency);
  SetFullScBits(c.bits);
  WriteEngineRegInt("FullScWide5", c.wide_class);
  WriteEngineRegInt("RegWidth3", c.width);
  WriteEngineRegInt("RegHeight3", c.height);
  DialogSwitchScreenMode(0);
  const TDialogLinks& l = GetDialogLinks();
  const int32_t cw = GetClientWidthSetting(), ch = GetClientHeightSetting();
  const bool detect = GetDetectWideMonitorSetting() != 0;
  // Without wide-monitor detection the engine gets class 0 and the client size, whatever the
  // choice holds; the choice itself is still stored above.
  if (l.set_full_screen_wide_class) l.set_full_screen_wide_class(detect ? c.wide_class : 0);
  if (l.set_full_screen_size)
    l.set_full_screen_size(detect ? GetRegWidth3Setting() : cw, detect ? GetRegHeight3Setting() : ch);
  if (l.set_screen_size) l.set_screen_size(cw, ch, IsDevelopment());
  if (l.set_full_screen_format) l.set_full_screen_format(c.frequency, c.bits);
  if (l.fit_window_to_work_area) l.fit_window_to_work_area();
  return true;
}

}  // namespace sorvin

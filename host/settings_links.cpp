/*
 * Holds the one set of links; the getter returns a reference, so a later replacement shows through
 * it.
 */
#include "host/settings_links.h"

namespace sorvin {
namespace {
SettingsLinks g_links;
}  // namespace

void SetSettingsLinks(const SettingsLinks& links) { g_links = links; }
const SettingsLinks& GetSettingsLinks() { return g_links; }

}  // namespace sorvin

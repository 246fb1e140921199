// The click regions a script's system menu set aside (sysmenu_enter); every run start frees them.
#pragma once

namespace sorvin {

void ReleaseParkedRegions();

}  // namespace sorvin

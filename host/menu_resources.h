// The five menu bars of the main window and the labels of their commands. The edition keys pick
// one at start-up; the engine never adds items afterwards.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/menu_model.h"

namespace sorvin {

enum class TMenuEdition { kMain, kZepa, kUxa, kQel, kNoConfig };

// "SORVIN_MAIN", "SORVIN_MAIN_ZEPA", ... ; false for any other name.
bool MenuEditionOfResource(std::string_view resource_name, TMenuEdition* out);
const char* MenuResourceNameOf(TMenuEdition edition);

// The bar of an edition, labels in CP932.
std::vector<MenuNode> BuildMenuBar(TMenuEdition edition);

}  // namespace sorvin

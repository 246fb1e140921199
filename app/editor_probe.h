// The editor a script author gets at an error line when the registry names none.
#pragma once

#include <string>

namespace sorvin {

// The command of the last editor of the list that is installed: program, line switch and the
// file placeholder in double quotes; empty when none is.
std::string DetectEditor();

}  // namespace sorvin

// The editor a script author gets at an error line when the Editor setting says "none": the
// last installed one of a few desktop editors that take a start line.
#pragma once

#include <string>
#include <string_view>

namespace sorvin {

// When the program file exists, the setting becomes the template.
void ProbeEditor(std::string& setting, const std::string& program, std::string_view command_template);

// The template of the last editor of the list that is installed: program, line switch and the
// file placeholder in double quotes; empty when none is.
std::string DetectEditor();

}  // namespace sorvin

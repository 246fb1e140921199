// The author's text editor opened at a script line: after a script error (when
// AutoOpenErrorLine is on) and for F11 at the remembered script position. Development mode only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

// The Editor setting as start-up settled it (CP932): "%fn%" stands for the source file and
// "%line%" for the line number. Empty: no editor.
void SetEditorCommand(std::string_view command);
const std::string& GetEditorCommand();

// The file name without folder and extension: "START.SNO", "data\START.SNO" and "START" all
// give "START" (CP932).
std::string ScriptBaseName(std::string_view name);

// Host path (UTF-8) of the source of the object `base`: NAME.txt in the folder that holds the
// object's folder when it exists, else NAME.sns there (either found ignoring case). Empty when
// the file layer does not know the object.
std::string FindEditorSource(std::string_view base);

// The argument vector of the template (CP932) with its first "%fn%" made `source` (UTF-8) and
// its first "%line%" the line in decimal; empty when the template has no words.
std::vector<std::string> BuildEditorArgv(std::string_view command_template, const std::string& source,
                                         int32_t line);

// Starts the editor on the object or file name at the line, without waiting. Nothing in product
// mode, without an editor, or when the template names the file and no source is found.
void OpenEditorAtLine(std::string_view name, int32_t line);

}  // namespace sorvin

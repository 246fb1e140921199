// The save and open dialogs of the engine: a small file chooser of our own. The default backend,
// used until the screen backend is installed and under SDL's dummy video driver, writes the
// request to standard error and answers Cancel.
#pragma once

#include <optional>
#include <string>

namespace sorvin {

struct FileChooserRequest {
  std::string title;      // CP932
  std::string folder;     // host path to start in; a folder that does not exist starts at its parent
  std::string proposed;   // file name offered (UTF-8)
  std::string extension;  // "bmp": only such files are listed, and a name without one gets it
  bool save = true;       // save: a file that exists is overwritten only after a Yes
};

class FileChooserBackend {
 public:
  virtual ~FileChooserBackend() = default;
  // The chosen file's host path; nullopt for Cancel.
  virtual std::optional<std::string> Choose(const FileChooserRequest& request) = 0;
};

// Installs a backend (not owned); nullptr restores the standard-error backend. Returns the previous.
FileChooserBackend* SetFileChooserBackend(FileChooserBackend* backend);
FileChooserBackend& GetFileChooserBackend();
std::optional<std::string> ChooseFile(const FileChooserRequest& request);

// The name with ".ext" appended unless it already ends with it (ignoring case).
std::string WithDefaultExtension(const std::string& name, const std::string& extension);

// Installs the on-screen chooser (start-up calls this once).
void InstallScreenFileChooser();

}  // namespace sorvin

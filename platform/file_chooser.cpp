/*
 * Passes each request from ChooseFile to one process-wide backend pointer and falls back to a
 * static chooser while that pointer is null, so a caller gets an answer even before anything is
 * installed. The pointer is a plain unguarded global.
 */
#include "platform/file_chooser.h"

#include <strings.h>

#include <cstdio>

#include "platform/text_encoding.h"

namespace sorvin {
namespace {

class StderrChooser : public FileChooserBackend {
 public:
  std::optional<std::string> Choose(const FileChooserRequest& r) override {
    std::fprintf(stderr, "[%s] %s/%s\n", Cp932ToUtf8Lossy(r.title).c_str(), r.folder.c_str(),
                 r.proposed.c_str());
    return std::nullopt;
  }
};

StderrChooser g_stderr_chooser;
FileChooserBackend* g_backend = nullptr;

}  // namespace

FileChooserBackend* SetFileChooserBackend(FileChooserBackend* backend) {
  FileChooserBackend* old = g_backend;
  g_backend = backend;
  return old;
}

FileChooserBackend& GetFileChooserBackend() { return g_backend ? *g_backend : g_stderr_chooser; }

std::optional<std::string> ChooseFile(const FileChooserRequest& request) {
  return GetFileChooserBackend().Choose(request);
}

std::string WithDefaultExtension(const std::string& name, const std::string& extension) {
  if (extension.empty()) return name;
  std::string dot_ext = "." + extension;
  // The strict size test keeps a name that is nothing but the extension from counting as finished:
  // with "bmp", "a.BMP" stays as it is, while ".bmp" becomes ".bmp.bmp".
  if (name.size() > dot_ext.size() &&
      strcasecmp(name.c_str() + name.size() - dot_ext.size(), dot_ext.c_str()) == 0)
    return name;
  return name + dot_ext;
}

}  // namespace sorvin

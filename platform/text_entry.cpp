/*
 * Routes each request to one replaceable backend held in a global pointer; while that is null, a
 * built-in backend that prints to standard error answers. The length limit is applied after the
 * backend returns, whichever one ran.
 */
#include "platform/text_entry.h"

#include <cstdio>

#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

class StderrTextEntry : public TextEntryBackend {
 public:
  std::string Run(const TextEntryRequest& r) override {
    // Only the printed copy is UTF-8; the answer returns the default text's bytes unchanged.
    std::fprintf(stderr, "[%s] %s: %s\n", Cp932ToUtf8Lossy(r.caption).c_str(),
                 Cp932ToUtf8Lossy(r.prompt).c_str(), Cp932ToUtf8Lossy(r.default_text).c_str());
    return r.default_text;
  }
};

StderrTextEntry g_stderr_entry;
TextEntryBackend* g_backend = nullptr;

}  // namespace

TextEntryBackend* SetTextEntryBackend(TextEntryBackend* backend) {
  TextEntryBackend* old = g_backend;
  g_backend = backend;
  return old;
}

TextEntryBackend& GetTextEntryBackend() { return g_backend ? *g_backend : g_stderr_entry; }

std::string RunTextEntry(const TextEntryRequest& request) {
  return sjis::Cut(GetTextEntryBackend().Run(request), kTextEntryMaxBytes);
}

}  // namespace sorvin

// Comma-separated text files from the data sets (host/text_files.h). A handle that is not open
// is reported with the built-in's name and gives 0 or "".
#include "host/text_files.h"
#include "platform/text_encoding.h"
#include "vm/dispatch/builtin_families.h"

namespace sorvin {
namespace {

// Reports a handle that is not open but does not end the call: each read handler has to test for
// null and push its own neutral result.
TTextFile* OpenFile(TBuiltinCall& c) {
  TTextFile* f = FindTextFile(ArgInt(c, 0));
  if (!f) ReportBuiltinError(c, Jp("このハンドルのファイルは開かれていません"));
  return f;
}

int textfile_open(TBuiltinCall& c) { return ReturnInt(c, OpenTextFile(ArgString(c, 0))); }
int textfile_close(TBuiltinCall& c) {
  // The report is the only sign of a bad handle, as the script gets 0 either way.
  if (!CloseTextFile(ArgInt(c, 0))) ReportBuiltinError(c, Jp("このハンドルのファイルは開かれていません"));
  return ReturnInt(c, 0);
}
int textfile_read_int(TBuiltinCall& c) {
  TTextFile* f = OpenFile(c);
  // A 0 here can be a field's value or a bad handle; only the report tells them apart.
  return ReturnInt(c, f ? f->ReadIntField() : 0);
}
int textfile_read_string(TBuiltinCall& c) {
  TTextFile* f = OpenFile(c);
  return ReturnString(c, f ? f->ReadStringField() : std::string());
}
int textfile_read_line(TBuiltinCall& c) {
  TTextFile* f = OpenFile(c);
  return ReturnString(c, f ? f->ReadLine() : std::string());
}

constexpr auto kN = TBuiltinKind::kNormal;
// Each handle is an 'i', so a float or string handle is refused before OpenFile is reached.
constexpr TBuiltinRow kRows[] = {
    {0xe4e3b40d, "textfile_open", kN, "s", textfile_open},
    {0xd6333b3c, "textfile_close", kN, "i", textfile_close},
    {0x2539d212, "textfile_read_int", kN, "i", textfile_read_int},
    {0x55232561, "textfile_read_string", kN, "i", textfile_read_string},
    {0x6008bebb, "textfile_read_line", kN, "i", textfile_read_line},
};

}  // namespace

const TBuiltinFamily kTextFileBuiltins{"text files", kRows};

}  // namespace sorvin

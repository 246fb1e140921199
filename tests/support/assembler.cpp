/*
 * Turns assembly text into object-file bytes in one pass over the lines. Each line is split into
 * tokens, leading labels are recorded, and the rest goes to Directive or Instruction, which feed
 * an ObjectBuilder. Labels are resolved only when the builder finishes, so jumps may point
 * forward. Helpers report bad input by throwing, and Assemble turns that into an error with the
 * line number; errors from the final build carry no line.
 */
#include "tests/support/assembler.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "host/crc32.h"
#include "platform/text_encoding.h"
#include "tests/support/assembler_builder.h"
#include "tests/support/assembler_opcodes.h"

namespace sorvin::test {
namespace {

// The helpers don't know the line, so Assemble adds it when it catches this. It catches no other
// type, so a failed allocation, for example, passes through to the caller.
struct AsmError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Token {
  std::string text;
  // Keeps a quoted string that ends in a colon from being taken for a label.
  bool quoted = false;
};

std::string Cp932(const std::string& utf8) {
  auto s = Utf8ToCp932(utf8);
  if (!s) throw AsmError("text has no CP932 form: " + utf8);
  return *s;
}

// A quoted operand: UTF-8 converted to CP932, with \n \t \" \\ \0 and \xNN for raw bytes.
std::string Unquote(const std::string& body) {
  // run gathers UTF-8 text still to be converted, while out holds finished CP932 bytes.
  std::string out, run;
  auto flush = [&] {
    out += Cp932(run);
    run.clear();
  };
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 >= body.size()) {
      run += body[i];
      continue;
    }
    char c = body[++i];
    if (c == 'n')
      run += '\n';
    else if (c == 't')
      run += '\t';
    else if (c == '0')
      run += '\0';
    else if (c == 'x' && i + 2 < body.size()) {
      // Pending text must be converted before the raw byte is added, to keep the order and to keep
      // that byte away from the converter. For A\x81B this converts A, adds 0x81, and B is
      // converted at the end.
      flush();
      out += static_cast<char>(std::strtoul(body.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else
      run += c;
  }
  flush();
  return out;
}

std::vector<Token> Tokenize(const std::string& line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    // Reached only between tokens, so a semicolon inside quotes stays part of the text.
    if (c == ';') break;
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '"') {
      size_t j = i + 1;
      std::string body;
      while (j < line.size() && line[j] != '"') {
        // Copies the backslash together with the character after it, so an escaped quote doesn't
        // end the string. Unquote decodes the pair later.
        if (line[j] == '\\' && j + 1 < line.size()) body += line[j++];
        body += line[j++];
      }
      if (j >= line.size()) throw AsmError("unterminated string");
      out.push_back({Unquote(body), true});
      i = j + 1;
      continue;
    }
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != ';') ++j;
    out.push_back({line.substr(i, j - i), false});
    i = j;
  }
  return out;
}

int64_t Number(const std::string& s) {
  char* end = nullptr;
  // Base 0 reads 0x as hex and a leading 0 as octal, so 010 is 8. Anything left after the digits
  // is an error.
  long long v = std::strtoll(s.c_str(), &end, 0);
  if (s.empty() || *end) throw AsmError("not a number: " + s);
  return v;
}

// A name code: a number, or the CRC-32 of the name in CP932.
uint32_t NameCode(const std::string& s) {
  // Only the 0x form counts as a number here; plain digits such as 1234 are hashed as a name.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return static_cast<uint32_t>(Number(s));
  return Crc32String(Cp932(s));
}

// The first character picks the scope, and an empty name falls to the default, 3.
int ScopeOfName(const std::string& name) {
  switch (name.empty() ? '_' : name[0]) {
    case '#':
      return 0;
    case '@':
      return 1;
    case '%':
      return 2;
    default:
      return 3;
  }
}

VarOperand ParseVar(const std::vector<Token>& t, size_t from, const OpInfo& info) {
  if (from >= t.size()) throw AsmError("missing variable operand");
  VarOperand v;
  std::string name = t[from].text;
  size_t colon = name.rfind(':');
  bool elem = info.shape == Shape::kElemVar;
  // These two opcodes start from type 0 instead of the table's type; a suffix on the name still
  // overrides either.
  v.type = info.code == 0x802 || info.code == 0x837 ? 0 : info.type;
  if (colon != std::string::npos && colon > 0) {
    v.type = TypeByName(name.substr(colon + 1));
    if (v.type < 0) throw AsmError("unknown type in " + name);
    name = name.substr(0, colon);
  }
  v.scope = ScopeOfName(name);
  // The scope prefix stays in the hashed text but the type suffix does not: @x:int gives scope 1
  // and the code of @x.
  v.name = NameCode(name);
  v.nidx = elem ? 1 : 0;
  // Options are applied left to right over the values derived from the name, so scope= and code=
  // replace them and a repeated key keeps its last value.
  for (size_t k = from + 1; k < t.size(); ++k) {
    const std::string& opt = t[k].text;
    size_t eq = opt.find('=');
    if (eq == std::string::npos) throw AsmError("unexpected operand: " + opt);
    std::string key = opt.substr(0, eq), val = opt.substr(eq + 1);
    if (key == "slot")
      v.slot = static_cast<int16_t>(Number(val));
    else if (key == "idx")
      v.nidx = static_cast<int>(Number(val));
    else if (key == "scope")
      v.scope = static_cast<int>(Number(val));
    else if (key == "code")
      v.name = static_cast<uint32_t>(Number(val));
    else if (key == "inc") {
      const char* incs[] = {"none", "pre++", "pre--", "post++", "post--"};
      // -1 means no name matched. A number is then accepted for inc, whereas mod takes only the
      // listed names.
      v.inc = -1;
      for (int m = 0; m < 5; ++m)
        if (val == incs[m]) v.inc = m;
      if (v.inc < 0) v.inc = static_cast<int>(Number(val));
    } else if (key == "mod") {
      const char* mods[] = {"none", "neg", "not", "bnot"};
      v.modifier = -1;
      for (int m = 0; m < 4; ++m)
        if (val == mods[m]) v.modifier = m;
      if (v.modifier < 0) throw AsmError("unknown modifier: " + val);
    } else
      throw AsmError("unknown option: " + key);
  }
  return v;
}

// n counts the mnemonic too, so 2 means one operand.
void Need(const std::vector<Token>& t, size_t n) {
  if (t.size() != n) throw AsmError("expected " + std::to_string(n - 1) + " operand(s) for " + t[0].text);
}

void Instruction(ObjectBuilder& b, const std::vector<Token>& t, const OpInfo& info, const AsmOptions& o) {
  switch (info.shape) {
    case Shape::kNone:
      Need(t, 1);
      b.Op(info.code);
      break;
    case Shape::kVar:
    case Shape::kElemVar:
      b.OpVar(info.code, ParseVar(t, 1, info));
      break;
    case Shape::kInt:
      Need(t, 2);
      b.OpImm32(info.code, static_cast<uint32_t>(Number(t[1].text)));
      break;
    case Shape::kFloat: {
      Need(t, 2);
      float f = std::strtof(t[1].text.c_str(), nullptr);
      uint32_t bits;
      // The operand holds the float's bit pattern, not its integer value: 1.5 becomes 0x3FC00000.
      std::memcpy(&bits, &f, 4);
      b.OpImm32(info.code, bits);
      break;
    }
    case Shape::kJump:
      Need(t, 2);
      b.OpJump(info.code, t[1].text);
      break;
    case Shape::kLine:
      Need(t, 2);
      b.OpLine(static_cast<int16_t>(Number(t[1].text)));
      break;
    case Shape::kSyscall: {
      Need(t, 3);
      uint32_t id;
      // A leading digit skips the lookup, so numeric ids work without builtin_id. A name with no
      // lookup function set ends in the unknown built-in error.
      char first = t[1].text[0];
      if (first >= '0' && first <= '9')
        id = static_cast<uint32_t>(Number(t[1].text));
      else if (auto found = o.builtin_id ? o.builtin_id(t[1].text) : std::nullopt)
        id = *found;
      else
        throw AsmError("unknown built-in: " + t[1].text);
      b.OpSyscall(info.code, id, static_cast<int16_t>(Number(t[2].text)));
      break;
    }
    case Shape::kCall:
      Need(t, 3);
      b.OpCall(info.code, NameCode(t[1].text), static_cast<int16_t>(Number(t[2].text)));
      break;
    case Shape::kString:  // the length counts the terminating NUL
      Need(t, 2);
      b.OpBytes(info.code, t[1].text + std::string(1, '\0'));
      break;
    case Shape::kBytes:
      Need(t, 2);
      // No NUL is added here, so hi takes 2 bytes, against 3 for the string shape.
      b.OpBytes(info.code, t[1].text);
      break;
    case Shape::kTypes: {
      std::string types;
      for (size_t k = 1; k < t.size(); ++k) {
        int ty = TypeByName(t[k].text);
        if (ty < 0) throw AsmError("unknown type: " + t[k].text);
        // One byte per type, so the length written by OpBytes equals the number of types; no
        // operands gives length 0.
        types += static_cast<char>(ty);
      }
      b.OpBytes(info.code, types);
      break;
    }
    case Shape::kJumpTable: {
      std::vector<std::string> labels;
      for (size_t k = 1; k < t.size(); ++k) labels.push_back(t[k].text);
      b.OpJumpTable(labels);
      break;
    }
  }
}

void Directive(ObjectBuilder& b, const std::vector<Token>& t, const AsmOptions& o, int& anon) {
  const std::string& d = t[0].text;
  if (d == ".func") {
    if (t.size() < 2 || t.size() > 3) throw AsmError(".func NAME [LABEL]");
    // Without a label the function starts here under a made-up one, and the counter keeps those
    // apart across the source. A given label is only referred to and must be defined somewhere,
    // before or after.
    std::string label = t.size() == 3 ? t[2].text : ".f" + std::to_string(anon++);
    if (t.size() == 2) b.Label(label);
    b.Function(NameCode(t[1].text), label);
  } else if (d == ".entry") {
    Need(t, 2);
    if (t[1].text == "none")
      b.EntryOffset(0xFFFFFFFFu);
    else if (t[1].text[0] >= '0' && t[1].text[0] <= '9')
      b.EntryOffset(static_cast<uint32_t>(Number(t[1].text)));
    else
      b.Entry(t[1].text);
  } else if (d == ".lines") {
    Need(t, 2);
    b.Lines(static_cast<uint32_t>(Number(t[1].text)));
  } else if (d == ".scramble") {
    Need(t, 1);
    // The transform runs when the object is built, over the whole code, so the directive may stand
    // on any line. A null scrambler becomes an error at that point.
    b.Scramble(o.scrambler);
  } else if (d == ".bytes" || d == ".u16" || d == ".u32") {
    int width = d == ".bytes" ? 1 : d == ".u16" ? 2 : 4;
    std::vector<uint8_t> raw;
    for (size_t k = 1; k < t.size(); ++k) {
      // .bytes reads hex without a prefix, so 10 means 16, while in .u16 and .u32 it means ten.
      // Values are stored low byte first and cut to the width.
      uint64_t v = static_cast<uint64_t>(width == 1 ? std::strtoll(t[k].text.c_str(), nullptr, 16)
                                                    : Number(t[k].text));
      for (int w = 0; w < width; ++w) raw.push_back(static_cast<uint8_t>(v >> (8 * w)));
    }
    b.Raw(raw);
  } else {
    throw AsmError("unknown directive: " + d);
  }
}

}  // namespace

AsmResult Assemble(std::string_view source, const AsmOptions& options) {
  AsmResult result;
  ObjectBuilder b;
  int line_no = 0, anon = 0;
  size_t pos = 0;
  try {
    while (pos <= source.size()) {
      size_t nl = source.find('\n', pos);
      std::string line(source.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
      // Going one past the end stops the loop after a last line that has no newline.
      pos = nl == std::string_view::npos ? source.size() + 1 : nl + 1;
      ++line_no;
      std::vector<Token> t = Tokenize(line);
      // Several labels may precede one instruction. They are taken off before the dot test below,
      // so a label such as .loop: isn't mistaken for a directive.
      while (!t.empty() && !t[0].quoted && t[0].text.size() > 1 && t[0].text.back() == ':') {
        b.Label(t[0].text.substr(0, t[0].text.size() - 1));
        t.erase(t.begin());
      }
      if (t.empty()) continue;
      if (t[0].text[0] == '.') {
        Directive(b, t, options, anon);
        continue;
      }
      auto it = OpcodeTable().find(t[0].text);
      if (it == OpcodeTable().end()) throw AsmError("unknown instruction: " + t[0].text);
      Instruction(b, t, it->second, options);
    }
  } catch (const AsmError& e) {
    result.error = "line " + std::to_string(line_no) + ": " + e.what();
    return result;
  }
  std::string why;
  auto bytes = b.Build(&why);
  if (!bytes) {
    result.error = why;
    return result;
  }
  result.ok = true;
  result.bytes = std::move(*bytes);
  return result;
}

}  // namespace sorvin::test

/*
 * Maps built-in ids to their table rows and remembers which families were added. Registration
 * fills the map and the family list, FindBuiltin reads the map, and CheckBuiltinFamily examines
 * one table by itself without touching either. The map holds pointers into the tables, not copies,
 * so a family and its rows must outlive their registration.
 */
#include "vm/dispatch/builtin_registry.h"

#include <set>
#include <unordered_map>

#include "vm/errors/script_error.h"

namespace sorvin {
namespace {

struct TRegistry {
  std::unordered_map<uint32_t, const TBuiltinRow*> rows;
  std::vector<const TBuiltinFamily*> families;
};

TRegistry& Registry() {
  static TRegistry r;
  return r;
}

}  // namespace

bool RegisterBuiltinFamily(const TBuiltinFamily& family) {
  TRegistry& r = Registry();
  bool ok = true;
  for (const TBuiltinRow& row : family.rows) {
    // emplace leaves an existing entry alone, so the first row registered under an id keeps it.
    auto [it, inserted] = r.rows.emplace(row.id, &row);
    if (!inserted) {
      ReportScriptError("built-in %08X (%s of %s) is already registered as %s", row.id, row.name, family.name,
                        it->second->name);
      ok = false;
    }
  }
  // The family is listed even when some of its rows were refused, so registering it twice lists it
  // twice.
  r.families.push_back(&family);
  return ok;
}

bool RegisterBuiltinFamilies(std::span<const TBuiltinFamily* const> families) {
  bool ok = true;
  // The call stands before && so that one refused row does not stop the later families from being
  // registered.
  for (const TBuiltinFamily* f : families) ok = RegisterBuiltinFamily(*f) && ok;
  return ok;
}

void ClearBuiltinRegistry() {
  Registry().rows.clear();
  Registry().families.clear();
}

const TBuiltinRow* FindBuiltin(uint32_t id) {
  const auto& rows = Registry().rows;
  auto it = rows.find(id);
  return it == rows.end() ? nullptr : it->second;
}

const std::vector<const TBuiltinFamily*>& RegisteredBuiltinFamilies() { return Registry().families; }

bool IsValidBuiltinSignature(std::string_view sig) {
  bool optional = false;
  // "i[s*" passes, while "i*s" fails because its '*' at index 1 is not the last of three letters.
  for (size_t i = 0; i < sig.size(); ++i) {
    char c = sig[i];
    if (c == '[') {
      if (optional) return false;
      optional = true;
    } else if (c == '*') {
      if (i + 1 != sig.size()) return false;
    } else if (std::string_view("ifnsav").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> CheckBuiltinFamily(const TBuiltinFamily& family) {
  std::vector<std::string> problems;
  std::set<uint32_t> ids;
  std::set<std::string_view> names;
  auto problem = [&](const TBuiltinRow& row, const char* what) {
    problems.push_back(std::string(family.name) + "/" + (row.name ? row.name : "?") + ": " + what);
  };
  for (const TBuiltinRow& row : family.rows) {
    if (!row.name || !*row.name) problem(row, "no name");
    if (!ids.insert(row.id).second) problem(row, "duplicate id");
    if (row.name && !names.insert(row.name).second) problem(row, "duplicate name");
    if (!row.signature || !IsValidBuiltinSignature(row.signature)) problem(row, "bad signature");
    // Catches both directions: a missing handler on a callable row, and a handler on a row marked
    // kNotYetWritten.
    if ((row.handler == nullptr) != (row.kind == TBuiltinKind::kNotYetWritten))
      problem(row, "handler and kind disagree");
  }
  return problems;
}

}  // namespace sorvin

// A code table as data: sorted pairs looked up by exact code.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

struct CodeLabel {
  std::string_view code;
  std::string_view label;
};

// Exact, case-sensitive match on the whole code; unlisted codes give `fallback`.
inline std::string LookUp(std::span<const CodeLabel> table, std::string_view code,
                          std::string_view fallback = {}) {
  auto it = std::find_if(table.begin(), table.end(),
                         [&](const CodeLabel& e) { return e.code == code; });
  return std::string(it == table.end() ? fallback : it->label);
}

}  // namespace corvane

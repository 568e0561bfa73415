#include "xlsx/sheet_rows_only.h"

#include <algorithm>

#include "xlsx/sheet.h"

namespace corvane::xlsx {
namespace {

constexpr auto npos = std::string_view::npos;

// Whether `name` starts at `at` as a whole tag name (followed by a blank, '>' or '/').
bool TagNameAt(std::string_view xml, size_t at, std::string_view name) {
  if (xml.compare(at, name.size(), name) != 0 || at + name.size() >= xml.size()) return false;
  const char next = xml[at + name.size()];
  return next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '>' || next == '/';
}

// The position just after the '>' closing the tag that starts at `at`; quoted attribute values
// may hold '>'.
size_t TagEnd(std::string_view xml, size_t at) {
  char quote = 0;
  for (size_t i = at; i < xml.size(); ++i) {
    const char c = xml[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return npos;
}

// Whether a formula element ("<f" or "<x:f", whatever the prefix) starts anywhere in `cells`.
// Plain cells hold no "f" at all (their tags, types and references do not), so looking for
// the letter is quick.
bool HoldsFormula(std::string_view cells) {
  for (size_t f = cells.find('f'); f != npos; f = cells.find('f', f + 1)) {
    if (f == 0 || !TagNameAt(cells, f, "f")) continue;
    if (cells[f - 1] == '<') return true;
    if (cells[f - 1] != ':') continue;
    const size_t lt = cells.rfind('<', f);
    if (lt != npos && cells.substr(lt + 1, f - lt - 1).find_first_of(" \t\r\n/>\"'") == npos) return true;
  }
  return false;
}

// Where `close` ("</row>" with the part's prefix) next starts in `data` from `from`. Cells
// hold no 'w' (their tags, types, references and numbers do not), so a memchr-driven search
// for the 'w' of "row>" passes over a row's cells in one sweep, where a search for '<' would
// stop at every tag.
size_t FindRowClose(std::string_view data, size_t from, std::string_view close) {
  const size_t w = close.size() - 2;  // close ends in "w>"
  for (size_t at = data.find('w', from + w); at != npos; at = data.find('w', at + 1)) {
    if (data.compare(at - w, close.size(), close) == 0) return at - w;
  }
  return npos;
}

// Whether "<" followed by `mark` occurs in `data`. Searched by the mark, which is rare, where a
// search by '<' would stop at every tag.
bool HoldsMarkup(std::string_view data, char mark) {
  for (size_t at = data.find(mark, 1); at != npos; at = data.find(mark, at + 1)) {
    if (data[at - 1] == '<') return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> SheetXmlWithoutCells(std::string_view xml, bool& hadFormulas) {
  hadFormulas = false;
  // The sheet data's start tag, with the prefix the part uses for it.
  size_t open = npos;
  std::string prefix;
  for (size_t at = xml.find("sheetData"); at != npos; at = xml.find("sheetData", at + 1)) {
    const size_t lt = xml.rfind('<', at);
    if (lt == npos || !TagNameAt(xml, at, "sheetData")) continue;
    const std::string_view between = xml.substr(lt + 1, at - lt - 1);
    if (between.empty() || (between.back() == ':' && between.find_first_of(" \t\r\n<>/") == npos)) {
      open = lt;
      prefix = std::string(between);
      break;
    }
  }
  if (open == npos) return std::nullopt;
  const size_t dataStart = TagEnd(xml, open);
  if (dataStart == npos) return std::nullopt;
  if (xml[dataStart - 2] == '/') return std::string(xml);  // empty sheet data: nothing to cut
  const std::string closeTag = "</" + prefix + "sheetData>";
  // From the end: the close is near it, and a search from the start would stop at every tag.
  // Should a later comment hold the same text, the data then holds markup other than rows and
  // the part is read the long way.
  const size_t dataEnd = xml.rfind(closeTag);
  if (dataEnd == npos || dataEnd < dataStart) return std::nullopt;
  const std::string_view data = xml.substr(dataStart, dataEnd - dataStart);
  if (HoldsMarkup(data, '!') || HoldsMarkup(data, '?')) return std::nullopt;  // comments, CDATA

  const std::string rowName = prefix + "row";
  const std::string rowClose = "</" + rowName + ">";
  std::string out;
  out.reserve(dataStart + (xml.size() - dataEnd) + data.size() / 64);
  out.append(xml.substr(0, dataStart));
  for (size_t at = 0; at < data.size();) {
    const size_t lt = data.find('<', at);
    if (lt == npos) break;
    if (!TagNameAt(data, lt + 1, rowName)) return std::nullopt;  // only rows belong here
    const size_t end = TagEnd(data, lt);
    if (end == npos) return std::nullopt;
    if (data[end - 2] == '/') {
      out.append(data.substr(lt, end - lt));
      at = end;
      continue;
    }
    const size_t close = FindRowClose(data, end, rowClose);
    if (close == npos) return std::nullopt;
    hadFormulas = hadFormulas || HoldsFormula(data.substr(end, close - end));
    out.append(data.substr(lt, end - 1 - lt));
    out += "/>";
    at = close + rowClose.size();
  }
  out.append(xml.substr(dataEnd));
  return out;
}

void Sheet::LoadCleared(const std::string& xml, const std::filesystem::path& file, const std::string& part) {
  bool formulas = false;
  if (const std::optional<std::string> rows = SheetXmlWithoutCells(xml, formulas)) {
    Load(*rows, file, part);
    hadFormulas_ = formulas;
  } else {
    Load(xml, file, part);
  }
  Clear(SheetArea());
}

}  // namespace corvane::xlsx

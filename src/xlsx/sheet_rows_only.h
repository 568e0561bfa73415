// A worksheet part with its cells cut out, for a sheet that is about to be cleared whole: the
// rows stay (with their heights and other settings, which a clear keeps) but read empty, so a
// large sheet's cells are never parsed only to be thrown away.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::xlsx {

// The part with each row of its sheet data reduced to the row's own start tag, or nothing
// when the part is not plain enough to cut safely (comments or CDATA in the sheet data, tags
// that do not close); the caller then reads the whole part. `hadFormulas` says whether a cut
// cell held a formula (erring towards yes).
std::optional<std::string> SheetXmlWithoutCells(std::string_view xml, bool& hadFormulas);

}  // namespace corvane::xlsx

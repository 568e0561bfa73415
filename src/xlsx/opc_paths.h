// Part names and relationship targets of an Open Packaging Conventions package.
#pragma once

#include <string>
#include <string_view>

namespace corvane::xlsx {

// The part a relationship of `source` points at ("xl/workbook.xml" + "worksheets/sheet1.xml"
// gives "xl/worksheets/sheet1.xml"); absolute targets start at the package root.
std::string ResolveTarget(std::string_view source, std::string_view target);
// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" (the package) -> "_rels/.rels".
std::string RelationshipsPartOf(std::string_view part);
// The folder of a part with its trailing slash ("xl/"), or "".
std::string FolderOf(std::string_view part);
// The target by which `source` names `part` ("xl/worksheets/sheet1.xml" names
// "xl/drawings/drawing1.xml" as "../drawings/drawing1.xml").
std::string RelativeTarget(std::string_view source, std::string_view part);

namespace relationship {
inline constexpr std::string_view kOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr std::string_view kWorksheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr std::string_view kStyles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr std::string_view kSharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr std::string_view kCalcChain =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
inline constexpr std::string_view kDrawing =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
inline constexpr std::string_view kChart =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart";
inline constexpr std::string_view kNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
}  // namespace relationship

namespace content_type {
inline constexpr std::string_view kWorkbook =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr std::string_view kMacroWorkbook = "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
inline constexpr std::string_view kWorksheet =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr std::string_view kStyles =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr std::string_view kSharedStrings =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr std::string_view kDrawing = "application/vnd.openxmlformats-officedocument.drawing+xml";
inline constexpr std::string_view kChart = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
}  // namespace content_type

}  // namespace corvane::xlsx

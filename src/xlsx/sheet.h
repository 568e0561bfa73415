// One worksheet in memory: rows of cells, column ranges, merged areas and whole-sheet
// settings, plus everything else the worksheet part held (view, page setup, drawing links),
// which goes back out unchanged. Storage grows with the cells touched: rows are kept sorted,
// each with its cells in a compact vector; styles are small integers into the StyleSheet.
//
// Formatting follows the spreadsheet's own storage: a format given to whole columns lives on
// the column ranges, to whole rows on the rows, to the whole sheet on every column, and every
// existing cell inside is updated, so empty cells show the format too.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/cell_address.h"
#include "xlsx/page_setup.h"
#include "xlsx/shared_strings.h"
#include "xlsx/styles.h"

namespace corvane::xlsx {

enum class CellType : uint8_t { Blank, Number, SharedString, Boolean, Raw };

struct Cell {
  uint16_t column = 0;
  CellType type = CellType::Blank;
  uint32_t style = 0;
  union {
    double number;
    uint32_t index;  // shared string, or raw cell
  } value{0.0};
};

struct Row {
  enum Flag : uint8_t { kCustomFormat = 1, kCustomHeight = 2, kHidden = 4 };
  int index = 0;
  uint8_t flags = 0;
  uint32_t style = 0;
  uint32_t extra = 0;  // 1-based index of attributes kept from the file (0: none)
  double height = 0;   // points; 0: not set
  std::vector<Cell> cells;  // sorted by column
};

struct ColumnRun {
  enum Flag : uint8_t { kCustomWidth = 1, kHidden = 2, kBestFit = 4, kCollapsed = 8, kPhonetic = 16 };
  int first = 1;
  int last = 1;
  double width = -1;  // file width; negative: the sheet's default
  uint32_t style = 0;
  uint8_t flags = 0;
  uint8_t outlineLevel = 0;
  bool SameLook(const ColumnRun& other) const {
    return width == other.width && style == other.style && flags == other.flags &&
           outlineLevel == other.outlineLevel;
  }
};

// A cell's value as read back.
struct CellValue {
  CellType type = CellType::Blank;
  double number = 0;     // Number, Boolean (1 or 0)
  std::string_view text;  // SharedString
};

class Sheet {
 public:
  Sheet(StyleSheet& styles, SharedStrings& strings);
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  // Reads a worksheet part; throws Error naming `file` when it is damaged.
  void Load(const std::string& xml, const std::filesystem::path& file, const std::string& part);
  // Reads a worksheet part and clears the whole sheet, as Load then Clear(SheetArea()) would,
  // without reading the cells it clears.
  void LoadCleared(const std::string& xml, const std::filesystem::path& file, const std::string& part);
  // The worksheet part: our cells, columns and merges inside everything else it held.
  std::string ToXml();
  // The same part handed to `take` in pieces of about `piece` bytes (whole rows), for a sheet
  // too large to hold as one text.
  void WriteXml(const std::function<void(std::string_view)>& take, size_t piece);
  bool modified() const { return modified_; }
  void MarkSaved() { modified_ = false; }
  void MarkModified() { modified_ = true; }
  // True when the part held formulas when it was read (the calculation chain then refers to it).
  bool hadFormulas() const { return hadFormulas_; }

  // Values. Text follows the typed-entry rules; an empty text empties the cell.
  void SetText(int row, int column, std::string_view text);
  void SetNumber(int row, int column, double value);
  // A number as SetText would store the text it was read from: false, with nothing written,
  // when the cell is formatted as text (there the text itself has to be stored).
  bool SetTypedNumber(int row, int column, double value);
  // Room for `cells` cells in row `row`: a writer that knows how many a row will hold spares
  // the row its growing copies.
  void ReserveRowCells(int row, size_t cells);
  void SetBoolean(int row, int column, bool value);
  CellValue ValueAt(int row, int column) const;
  // The format a cell shows: its own, else its row's, else its column's.
  uint32_t StyleAt(int row, int column) const;

  void ApplyStyle(const Area& area, uint32_t op);
  // Border `index` as the spreadsheet numbers them: 7 left, 8 top, 9 bottom, 10 right edge of
  // the area, 11 inside vertical, 12 inside horizontal. Later calls win on shared edges.
  void ApplyBorder(const Area& area, int index, LineStyle line);
  void Clear(const Area& area);          // values and formats
  void ClearContents(const Area& area);  // values only

  // Widths in characters of the default font's digits; heights in points.
  void SetColumnWidth(int column1, int column2, double characters);
  double ColumnWidth(int column) const;
  void SetRowHeight(const Area& area, double points);
  double RowHeight(int row) const;

  void Merge(const Area& area);
  void Unmerge(const Area& area);
  // The merged area holding the cell, or nullptr.
  const Area* MergedAreaAt(int row, int column) const;
  const std::vector<Area>& merged() const { return merges_; }

  // The selection of the sheet's view (active cell first area's top-left).
  void Select(const std::vector<Area>& areas);
  void SetTabSelected(bool selected);
  // How the sheet prints; A4 unless the sheet already names a paper size.
  void SetPageSetup(const PageSetup& setup);
  // Replaces the sheet's manual page breaks.
  void SetPageBreaks(const PageBreaks& breaks);

  // The relationship id of the sheet's drawing (shapes and charts over the cells), or "".
  std::string DrawingLink() const;
  // Links the drawing of relationship `id`, in its place among the sheet's elements.
  void SetDrawingLink(std::string_view id);

  size_t CellCount() const;
  const std::vector<Row>& rows() const { return rows_; }
  const std::vector<ColumnRun>& columns() const { return columns_; }

 private:
  struct RawCell {
    std::string attributes;  // everything but r and s, as written
    std::string inner;       // the cell's children (formula, value, inline string)
  };

  Row* FindRow(int row);
  const Row* FindRow(int row) const;
  Row& RowAt(int row);
  Cell* FindCell(Row& row, int column);
  const Cell* FindCell(const Row& row, int column) const;
  Cell& CellAt(Row& row, int column);
  // Makes cells column1..column2 of the row exist (new ones take `style`, or the format they
  // showed when `style` is negative); returns the index of column1's cell.
  size_t EnsureSpan(Row& row, int column1, int column2, int64_t style = -1);
  uint32_t BaseStyle(const Row& row, int column) const;
  uint32_t ColumnStyle(int column) const;
  const ColumnRun* ColumnRunAt(int column) const;
  // Splits and fills the column runs so that column1..column2 are covered by whole runs;
  // returns their index range.
  std::pair<size_t, size_t> CoverColumns(int column1, int column2);
  void CoalesceColumns();
  void CoalesceColumns(size_t from, size_t to);
  uint32_t MajorityColumnStyle() const;
  void ApplyToColumns(int column1, int column2, uint32_t op);
  void ApplyToRows(int row1, int row2, uint32_t op);
  void ApplyToCells(const Area& area, uint32_t op);
  // Existing cells of `area` whose `edge` has a line take the new line (the neighbour's side
  // of a shared edge).
  void ReplaceNeighbourEdge(const Area& area, Edge edge, LineStyle line);
  void RemoveCells(Row& row, int column1, int column2);
  void RemoveMergesIn(const Area& area);
  void SetBlank(Cell& cell);
  // `flush`, when given, takes what `out` holds between rows once it is `piece` long.
  void WriteSheetData(std::string& out, const std::function<void(std::string&)>* flush = nullptr,
                      size_t piece = 0) const;
  void WriteXmlTo(std::string& out, const std::function<void(std::string&)>* flush, size_t piece);
  void WriteColumns(std::string& out);
  void WriteSheetFormat(std::string& out) const;
  void WriteMerges(std::string& out) const;
  std::string Dimension() const;
  pugi::xml_node SheetView(bool create);
  // A child of the worksheet element, inserted in its place when `create` and missing.
  pugi::xml_node PartChild(std::string_view name, bool create);
  void ApplySelection();

  StyleSheet& styles_;
  SharedStrings& strings_;
  pugi::xml_document document_;  // the part without the elements this class writes
  std::string prefix_;           // namespace prefix of the part's elements, usually ""
  std::vector<Row> rows_;
  mutable size_t lastRow_ = 0;
  size_t cellHint_ = SIZE_MAX;  // where CellAt last found or made a cell, in whatever row
  std::vector<ColumnRun> columns_;
  std::vector<Area> merges_;
  std::vector<RawCell> raws_;
  std::vector<std::string> rowExtras_;
  // sheetFormatPr
  double defaultRowHeight_ = 13.5;
  bool customDefaultHeight_ = false;
  std::vector<std::pair<std::string, std::string>> sheetFormatAttributes_;
  double defaultColumnWidth_ = -1;  // file width from defaultColWidth, when given
  std::vector<Area> selection_;
  bool selectionChanged_ = false;
  bool modified_ = false;
  bool hadFormulas_ = false;
  std::string scratch_;
};

}  // namespace corvane::xlsx

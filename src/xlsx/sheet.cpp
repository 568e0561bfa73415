/*
 * Holds one worksheet's cells, column ranges and merges in memory and changes them in place. Rows
 * stay sorted by index, each row's cells stay sorted by column, and column runs stay sorted and
 * non-overlapping; every lookup relies on this through std::lower_bound. Setters go through RowAt
 * and CellAt, and a new cell starts with the format it showed before (its row's, else its
 * column's). ApplyStyle sends a format change down one of four paths by the area's shape, and each
 * path maps old style ids to new ones through the StyleSheet. The mutable lastRow_ and cellHint_
 * remember the last position found, so sequential writes skip the binary searches.
 */
#include "xlsx/sheet.h"

#include <algorithm>

#include "xlsx/typed_entry.h"

namespace corvane::xlsx {
namespace {

// Remembers the last transition: runs of cells share a format, so most lookups are skipped.
class Transition {
 public:
  // Caches the last input style and its result, so a run of equal styles costs one
  // StyleSheet::Apply. For inputs 5, 5, 5, 7, Apply runs twice. A later 5 runs it again, because
  // only the most recent input is remembered.
  Transition(StyleSheet& styles, uint32_t op) : styles_(styles), op_(op) {}
  uint32_t operator()(uint32_t style) {
    // valid_ is needed because in_ starts at 0: without it, a first input of style 0 would wrongly
    // return the unset out_.
    if (style != in_ || !valid_) {
      in_ = style;
      out_ = styles_.Apply(style, op_);
      valid_ = true;
    }
    return out_;
  }

 private:
  StyleSheet& styles_;
  uint32_t op_;
  uint32_t in_ = 0, out_ = 0;
  bool valid_ = false;
};

// Comparators for std::lower_bound; the vectors must be sorted by column or row index for the
// searches to be correct.
bool LessColumn(const Cell& cell, int column) { return cell.column < column; }
bool LessRow(const Row& row, int index) { return row.index < index; }

}  // namespace

// Keeps references only, so the StyleSheet and SharedStrings must outlive the Sheet.
Sheet::Sheet(StyleSheet& styles, SharedStrings& strings) : styles_(styles), strings_(strings) {}

// ---- rows and cells ------------------------------------------------------------------------

Row* Sheet::FindRow(int row) { return const_cast<Row*>(static_cast<const Sheet*>(this)->FindRow(row)); }

// Never creates a row; returns nullptr when it is absent. lastRow_ is mutable so that this const
// lookup can still move the hint.
const Row* Sheet::FindRow(int row) const {
  if (lastRow_ < rows_.size() && rows_[lastRow_].index == row) return &rows_[lastRow_];
  // The row after the hint is tried second, so a top-to-bottom walk finds each row without
  // searching.
  if (lastRow_ + 1 < rows_.size() && rows_[lastRow_ + 1].index == row) return &rows_[++lastRow_];
  const auto found = std::lower_bound(rows_.begin(), rows_.end(), row, LessRow);
  if (found == rows_.end() || found->index != row) return nullptr;
  lastRow_ = static_cast<size_t>(found - rows_.begin());
  return &*found;
}

// Creates the row in its sorted place when missing. Inserting into rows_ may reallocate, so Row
// references and pointers from earlier calls must not be used after a call that adds a row.
Row& Sheet::RowAt(int row) {
  if (lastRow_ < rows_.size() && rows_[lastRow_].index == row) return rows_[lastRow_];
  // Areas are walked top to bottom: the row after the last one is the next asked for, and a
  // search over thousands of rows for each would cost more than the cells.
  if (lastRow_ + 1 < rows_.size() && rows_[lastRow_ + 1].index == row) return rows_[++lastRow_];
  // A row beyond the last one is appended, which keeps the vector sorted without a search.
  if (rows_.empty() || rows_.back().index < row) {
    rows_.emplace_back().index = row;
    lastRow_ = rows_.size() - 1;
    return rows_.back();
  }
  auto found = std::lower_bound(rows_.begin(), rows_.end(), row, LessRow);
  if (found == rows_.end() || found->index != row) {
    // The new Row has no cells and no flags, so its cells show their columns' formats.
    found = rows_.insert(found, Row{});
    found->index = row;
  }
  lastRow_ = static_cast<size_t>(found - rows_.begin());
  return *found;
}

// The last cell is checked first because rows are usually written left to right, and the most
// recent cell is the one asked for again.
const Cell* Sheet::FindCell(const Row& row, int column) const {
  const std::vector<Cell>& cells = row.cells;
  if (!cells.empty() && cells.back().column == column) return &cells.back();
  const auto found = std::lower_bound(cells.begin(), cells.end(), column, LessColumn);
  return found != cells.end() && found->column == column ? &*found : nullptr;
}

Cell* Sheet::FindCell(Row& row, int column) {
  return const_cast<Cell*>(static_cast<const Sheet*>(this)->FindCell(static_cast<const Row&>(row), column));
}

// A new cell takes BaseStyle, so creating it does not change what the cell shows. Inserting may
// move the row's cells, so earlier Cell references into this row become invalid.
Cell& Sheet::CellAt(Row& row, int column) {
  std::vector<Cell>& cells = row.cells;
  if (cells.empty() || cells.back().column < column) {
    Cell& cell = cells.emplace_back();
    cell.column = static_cast<uint16_t>(column);
    cell.style = BaseStyle(row, column);
    return cell;
  }
  if (cells.back().column == column) return cells.back();
  // Rows are written left to right in front of cells a layout formatted beforehand: the place
  // after the last one found is checked before searching.
  size_t at = cellHint_ + 1;
  // The hint is accepted only if cells[at] is at or after the column and cells[at-1] is before it.
  // With columns 1, 3, 5 and a hint of 0, asking for column 2 gives at = 1, and the new cell is
  // inserted there. cellHint_ starts at SIZE_MAX, so +1 wraps to 0 on first use. Here the last
  // cell's column is greater than the one asked for, so lower_bound never returns cells.size().
  if (at >= cells.size() || cells[at].column < column || (at > 0 && cells[at - 1].column >= column)) {
    at = static_cast<size_t>(std::lower_bound(cells.begin(), cells.end(), column, LessColumn) - cells.begin());
  }
  // The hint is stored even when the cell is about to be inserted, because the insert puts it at
  // `at`.
  cellHint_ = at;
  if (cells[at].column != column) {
    const uint32_t style = BaseStyle(row, column);
    Cell cell;
    cell.column = static_cast<uint16_t>(column);
    cell.style = style;
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(at), cell);
  }
  return cells[at];
}

// Columns are unique and sorted, so exactly `wanted` cells in column1..column2 means the span is
// already complete. Asking for 2..4 when cells 2 and 4 exist finds 2 of 3 and rebuilds the row.
// The rebuild copies into a new vector in one pass instead of inserting one at a time, then swaps
// it in. The result stays valid only until the row's cells change again.
size_t Sheet::EnsureSpan(Row& row, int column1, int column2, int64_t style) {
  std::vector<Cell>& cells = row.cells;
  const size_t wanted = static_cast<size_t>(column2 - column1 + 1);
  const size_t low = static_cast<size_t>(
      std::lower_bound(cells.begin(), cells.end(), column1, LessColumn) - cells.begin());
  size_t high = low;
  while (high < cells.size() && cells[high].column <= column2) ++high;
  if (high - low == wanted) return low;

  auto newCell = [&](int column) {
    Cell cell;
    cell.column = static_cast<uint16_t>(column);
    // A non-negative `style` is given explicitly. Otherwise the new cell keeps the format it
    // showed.
    cell.style = style >= 0 ? static_cast<uint32_t>(style) : BaseStyle(row, column);
    return cell;
  };
  // Here no cell lies at or after column1, so appending keeps the order.
  if (low == cells.size()) {  // all new, at the end of the row
    cells.reserve(cells.size() + wanted);
    for (int column = column1; column <= column2; ++column) cells.push_back(newCell(column));
    return low;
  }
  std::vector<Cell> merged;
  merged.reserve(cells.size() + wanted - (high - low));
  merged.insert(merged.end(), cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(low));
  size_t k = low;
  for (int column = column1; column <= column2; ++column) {
    // Cells that already exist are copied with their values and styles unchanged, and only the
    // missing columns are created.
    if (k < high && cells[k].column == column) {
      merged.push_back(cells[k++]);
    } else {
      merged.push_back(newCell(column));
    }
  }
  merged.insert(merged.end(), cells.begin() + static_cast<std::ptrdiff_t>(high), cells.end());
  cells.swap(merged);
  return low;
}

// Erased cells fall back to showing their row's or column's format, as StyleAt does for missing
// cells.
void Sheet::RemoveCells(Row& row, int column1, int column2) {
  std::vector<Cell>& cells = row.cells;
  const auto low = std::lower_bound(cells.begin(), cells.end(), column1, LessColumn);
  auto high = low;
  while (high != cells.end() && high->column <= column2) ++high;
  cells.erase(low, high);
}

// ---- columns -------------------------------------------------------------------------------

const ColumnRun* Sheet::ColumnRunAt(int column) const {
  // Finds the first run whose last column is at or after `column`. If that run starts after
  // `column`, the column lies in a gap and nullptr is returned.
  const auto found = std::lower_bound(columns_.begin(), columns_.end(), column,
                                      [](const ColumnRun& run, int c) { return run.last < c; });
  return found != columns_.end() && found->first <= column ? &*found : nullptr;
}

uint32_t Sheet::ColumnStyle(int column) const {
  const ColumnRun* run = ColumnRunAt(column);
  return run != nullptr ? run->style : 0;
}

// A row flagged kCustomFormat hides the column formats even when the row style is 0.
uint32_t Sheet::BaseStyle(const Row& row, int column) const {
  return (row.flags & Row::kCustomFormat) ? row.style : ColumnStyle(column);
}

// Walk of an example, starting from runs [1-3] and [6-8] and covering 2..7. First [1-3] splits
// into [1-1] and [2-3]. Then the gap [4-5] is inserted. Then [6-8] splits into [6-7] and [8-8].
// The result is the range {1, 4}: runs [2-3], [4-5] and [6-7]. Gap runs are default ColumnRuns
// with width -1 and style 0. Split pieces keep their look, so callers coalesce afterwards.
std::pair<size_t, size_t> Sheet::CoverColumns(int column1, int column2) {
  // Splits and inserts in place: widths are often set column by column.
  auto gap = [](int first, int last) {
    ColumnRun run;
    run.first = first;
    run.last = last;
    return run;
  };
  size_t i = static_cast<size_t>(std::lower_bound(columns_.begin(), columns_.end(), column1,
                                                  [](const ColumnRun& run, int c) { return run.last < c; }) -
                                 columns_.begin());
  if (i < columns_.size() && columns_[i].first < column1) {  // a run that starts before the range
    ColumnRun before = columns_[i];
    before.last = column1 - 1;
    columns_[i].first = column1;
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(i), before);
    ++i;
  }
  const size_t begin = i;
  int next = column1;  // first column of the range not covered yet
  while (next <= column2) {
    // Either the next run starts inside the range, or nothing is left in it and the rest becomes
    // one gap.
    if (i < columns_.size() && columns_[i].first <= column2) {
      if (columns_[i].first > next) {
        columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(i), gap(next, columns_[i].first - 1));
        ++i;
      }
      if (columns_[i].last > column2) {  // a run that goes on after the range
        ColumnRun after = columns_[i];
        after.first = column2 + 1;
        columns_[i].last = column2;
        columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(i) + 1, after);
      }
      // After any insertions or splits, columns_[i] ends at or before column2, so coverage
      // continues right after it.
      next = columns_[i].last + 1;
    } else {
      columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(i), gap(next, column2));
      next = column2 + 1;
    }
    ++i;
  }
  return {begin, i};
}

void Sheet::CoalesceColumns() { CoalesceColumns(0, columns_.size()); }

// Compacts in place: `out` is the run being extended, and runs that do not merge are copied down
// behind it. Only runs that touch (first == previous last + 1) and have the same look merge, so
// gaps stay gaps. For example, [1-1 s5], [2-3 s5], [4-5 s0] with from=1 and to=2 becomes [1-3 s5],
// [4-5 s0].
void Sheet::CoalesceColumns(size_t from, size_t to) {
  // Merges equal neighbours among runs [from, to) and the runs either side of them.
  if (columns_.size() < 2) return;
  // The range widens by one run on each side, because a changed run may now match its neighbour.
  const size_t low = from > 0 ? from - 1 : 0;
  const size_t high = std::min(to + 1, columns_.size());
  size_t out = low;
  for (size_t i = low + 1; i < high; ++i) {
    ColumnRun& current = columns_[out];
    if (columns_[i].first == current.last + 1 && columns_[i].SameLook(current)) {
      current.last = columns_[i].last;
    } else {
      columns_[++out] = columns_[i];
    }
  }
  columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(out + 1),
                 columns_.begin() + static_cast<std::ptrdiff_t>(high));
}

// Adds up the width of each style in a small vector with a linear search, since sheets usually
// have few distinct styles.
uint32_t Sheet::MajorityColumnStyle() const {
  // The style most columns show; columns without a run show 0.
  std::vector<std::pair<uint32_t, int64_t>> counts;
  int64_t covered = 0;
  for (const ColumnRun& run : columns_) {
    const int64_t width = run.last - run.first + 1;
    covered += width;
    auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == run.style; });
    if (found == counts.end()) counts.emplace_back(run.style, width);
    else found->second += width;
  }
  // Columns without any run show style 0, so they start as the count to beat and are added to any
  // count for style 0.
  const int64_t uncovered = kMaxColumns - covered;
  uint32_t best = 0;
  int64_t bestCount = uncovered;
  for (const auto& [style, count] : counts) {
    if (style == 0) {
      if (count + uncovered > bestCount) bestCount = count + uncovered;
    } else if (count > bestCount) {
      best = style;
      bestCount = count;
    }
  }
  return best;
}

// ---- values --------------------------------------------------------------------------------

void Sheet::SetBlank(Cell& cell) {
  // Only the value goes; the cell keeps its style, so a blanked cell still shows its format.
  cell.type = CellType::Blank;
  cell.value.number = 0;
}

void Sheet::SetText(int row, int column, std::string_view text) {
  modified_ = true;
  text = CleanXmlText(text, scratch_);
  Cell& cell = CellAt(RowAt(row), column);
  const Entry entry = ClassifyEntry(text);
  const bool textFormat = styles_.Format(cell.style).numberFormat == 49;  // "@" keeps text
  // In a text-formatted cell, every non-empty entry, even one that looks like a number, is stored
  // as a shared string.
  switch (textFormat && entry.kind != EntryKind::Empty ? EntryKind::Text : entry.kind) {
    case EntryKind::Empty:
      SetBlank(cell);
      return;
    case EntryKind::Number:
      cell.type = CellType::Number;
      cell.value.number = entry.number;
      return;
    case EntryKind::Date:
    case EntryKind::Time:
      cell.type = CellType::Number;
      cell.value.number = entry.number;
      // Whatever format the cell came with (another program's "General" is a custom one), a
      // date stays a date; a cell already showing dates or times keeps its own format.
      if (!styles_.ShowsDate(cell.style)) {
        static const StyleOp kDate{StyleOp::Kind::NumberFormat, 14, 0, {}};
        static const StyleOp kTime{StyleOp::Kind::NumberFormat, 20, 0, {}};
        // Intern turns the op into an id, and Apply returns the style id that results from
        // applying it to the cell's style.
        cell.style = styles_.Apply(cell.style, styles_.Intern(entry.kind == EntryKind::Date ? kDate : kTime));
      }
      return;
    case EntryKind::Text:
      cell.type = CellType::SharedString;
      // The cell stores only the index that SharedStrings gives back for the text.
      cell.value.index = strings_.Intern(text);
      return;
  }
}

void Sheet::SetNumber(int row, int column, double value) {
  modified_ = true;
  Cell& cell = CellAt(RowAt(row), column);
  cell.type = CellType::Number;
  // -0.0 compares equal to 0, so negative zero is stored as positive zero.
  cell.value.number = value == 0 ? 0 : value;
}

// Creates the row if it is missing.
void Sheet::ReserveRowCells(int row, size_t cells) { RowAt(row).cells.reserve(cells); }

bool Sheet::SetTypedNumber(int row, int column, double value) {
  // CellAt runs before the text-format check. When false is returned, the row and a cell carrying
  // its shown format may have been added, while modified_ is left unchanged.
  Cell& cell = CellAt(RowAt(row), column);
  if (styles_.Format(cell.style).numberFormat == 49) return false;  // "@" keeps text
  modified_ = true;
  cell.type = CellType::Number;
  cell.value.number = value == 0 ? 0 : value;
  return true;
}

void Sheet::SetBoolean(int row, int column, bool value) {
  modified_ = true;
  Cell& cell = CellAt(RowAt(row), column);
  cell.type = CellType::Boolean;
  // Booleans share the union's number field, holding 1 or 0.
  cell.value.number = value ? 1 : 0;
}

// A missing row or cell reads back as a default Blank. The text view refers to storage in
// strings_, not to the CellValue.
CellValue Sheet::ValueAt(int row, int column) const {
  CellValue value;
  const Row* found = FindRow(row);
  const Cell* cell = found != nullptr ? FindCell(*found, column) : nullptr;
  if (cell == nullptr) return value;
  value.type = cell->type;
  if (cell->type == CellType::Number || cell->type == CellType::Boolean) value.number = cell->value.number;
  if (cell->type == CellType::SharedString) value.text = strings_.Text(cell->value.index);
  return value;
}

uint32_t Sheet::StyleAt(int row, int column) const {
  const Row* found = FindRow(row);
  // With no row, nothing can hide the column's format.
  if (found == nullptr) return ColumnStyle(column);
  if (const Cell* cell = FindCell(*found, column)) return cell->style;
  return BaseStyle(*found, column);
}

// Counts stored cells, including blank ones that exist only to carry a format.
size_t Sheet::CellCount() const {
  size_t count = 0;
  for (const Row& row : rows_) count += row.cells.size();
  return count;
}

// ---- formats -------------------------------------------------------------------------------

void Sheet::ApplyToColumns(int column1, int column2, uint32_t op) {
  // The column runs change first. Then the cells inside rows flagged kCustomFormat are filled with
  // the row's style and moved on with the same op. For a row with style 3 and only cell 3 present,
  // applying to columns 2..4 creates cells 2 and 4 with style 3, then all three cells are mapped.
  Transition next(styles_, op);
  const auto [first, last] = CoverColumns(column1, column2);
  for (size_t i = first; i < last; ++i) columns_[i].style = next(columns_[i].style);
  CoalesceColumns(first, last);
  for (Row& row : rows_) {
    if (row.flags & Row::kCustomFormat) {
      // The row's format hides the column's: its cells must carry the new format themselves.
      EnsureSpan(row, column1, column2);
    }
    for (Cell& cell : row.cells) {
      if (cell.column >= column1 && cell.column <= column2) cell.style = next(cell.style);
    }
  }
}

// A row without its own format is turned into a formatted row. This happens before the op is
// applied, so its empty cells don't change appearance when the row starts hiding the columns.
void Sheet::ApplyToRows(int row1, int row2, uint32_t op) {
  Transition next(styles_, op);
  for (int index = row1; index <= row2; ++index) {
    Row& row = RowAt(index);
    if (!(row.flags & Row::kCustomFormat)) {
      // Until now the row's empty cells showed their columns' formats. The row takes the
      // format most columns have; columns with another keep theirs through cells.
      const uint32_t base = MajorityColumnStyle();
      int next_column = 1;
      for (const ColumnRun& run : columns_) {
        // When the base is not 0, gaps between runs, which showed 0, need explicit style-0 cells
        // so the new row style does not show through them.
        if (base != 0 && next_column < run.first) EnsureSpan(row, next_column, run.first - 1, 0);
        // Runs whose style differs from the base keep it through cells. The row is not flagged
        // yet, so BaseStyle still returns the column's style.
        if (run.style != base) EnsureSpan(row, run.first, run.last);
        next_column = run.last + 1;
      }
      if (base != 0 && next_column <= kMaxColumns) EnsureSpan(row, next_column, kMaxColumns, 0);
      row.style = base;
      row.flags |= Row::kCustomFormat;
    }
    row.style = next(row.style);
    for (Cell& cell : row.cells) cell.style = next(cell.style);
  }
}

// EnsureSpan makes every column of the area exist as consecutive cells, so begin plus the width in
// columns indexes them directly.
void Sheet::ApplyToCells(const Area& area, uint32_t op) {
  Transition next(styles_, op);
  for (int index = area.row1; index <= area.row2; ++index) {
    Row& row = RowAt(index);
    const size_t begin = EnsureSpan(row, area.column1, area.column2);
    const size_t end = begin + static_cast<size_t>(area.column2 - area.column1 + 1);
    for (size_t i = begin; i < end; ++i) row.cells[i].style = next(row.cells[i].style);
  }
}

// WholeSheet is checked before AllRows and AllColumns. Covering 1..kMaxColumns gives every column
// a run, so rows without their own format show the new column styles without any cells being
// created.
void Sheet::ApplyStyle(const Area& area, uint32_t op) {
  modified_ = true;
  if (area.WholeSheet()) {
    Transition next(styles_, op);
    const auto [first, last] = CoverColumns(1, kMaxColumns);
    for (size_t i = first; i < last; ++i) columns_[i].style = next(columns_[i].style);
    CoalesceColumns();
    for (Row& row : rows_) {
      // Only flagged rows have a style that shows; for the others, row.style is not read.
      if (row.flags & Row::kCustomFormat) row.style = next(row.style);
      for (Cell& cell : row.cells) cell.style = next(cell.style);
    }
  } else if (area.AllRows()) {
    ApplyToColumns(area.column1, area.column2, op);
  } else if (area.AllColumns()) {
    ApplyToRows(area.row1, area.row2, op);
  } else {
    ApplyToCells(area, op);
  }
}

void Sheet::ReplaceNeighbourEdge(const Area& area, Edge edge, LineStyle line) {
  // A neighbour outside the sheet, for example column 0 beside an area in column 1, is skipped.
  if (area.row1 < 1 || area.column1 < 1 || area.row2 > kMaxRows || area.column2 > kMaxColumns) return;
  const uint32_t op = styles_.Intern(StyleOp::Border(edge, line));
  for (Row& row : rows_) {
    if (row.index < area.row1 || row.index > area.row2) continue;
    for (Cell& cell : row.cells) {
      if (cell.column < area.column1 || cell.column > area.column2) continue;
      // Only existing cells that already draw this edge are changed, so no cells are created and
      // no lines are added.
      if (styles_.BorderOf(cell.style).At(edge).style != LineStyle::None) {
        cell.style = styles_.Apply(cell.style, op);
      }
    }
  }
}

// Each outer edge sets the area's own side, then replaces the facing side of the neighbouring
// cells where it has a line, so the shared edge shows the new line.
void Sheet::ApplyBorder(const Area& a, int index, LineStyle line) {
  auto op = [&](Edge edge) { return styles_.Intern(StyleOp::Border(edge, line)); };
  switch (index) {
    case 7:  // left edge
      ApplyStyle(Area{a.row1, a.column1, a.row2, a.column1}, op(Edge::Left));
      ReplaceNeighbourEdge(Area{a.row1, a.column1 - 1, a.row2, a.column1 - 1}, Edge::Right, line);
      break;
    case 8:  // top edge
      ApplyStyle(Area{a.row1, a.column1, a.row1, a.column2}, op(Edge::Top));
      ReplaceNeighbourEdge(Area{a.row1 - 1, a.column1, a.row1 - 1, a.column2}, Edge::Bottom, line);
      break;
    case 9:  // bottom edge
      ApplyStyle(Area{a.row2, a.column1, a.row2, a.column2}, op(Edge::Bottom));
      ReplaceNeighbourEdge(Area{a.row2 + 1, a.column1, a.row2 + 1, a.column2}, Edge::Top, line);
      break;
    case 10:  // right edge
      ApplyStyle(Area{a.row1, a.column2, a.row2, a.column2}, op(Edge::Right));
      ReplaceNeighbourEdge(Area{a.row1, a.column2 + 1, a.row2, a.column2 + 1}, Edge::Left, line);
      break;
    case 11:  // inside vertical: both sides of every line between two columns
      // When the area spans all columns, both sides of every cell are set. A single column that is
      // not the whole width has no inside vertical line, so nothing changes.
      if (a.AllColumns()) {
        ApplyStyle(a, op(Edge::Left));
        ApplyStyle(a, op(Edge::Right));
      } else if (a.column2 > a.column1) {
        ApplyStyle(Area{a.row1, a.column1, a.row2, a.column2 - 1}, op(Edge::Right));
        ApplyStyle(Area{a.row1, a.column1 + 1, a.row2, a.column2}, op(Edge::Left));
      }
      break;
    case 12:  // inside horizontal
      if (a.AllRows()) {
        ApplyStyle(a, op(Edge::Top));
        ApplyStyle(a, op(Edge::Bottom));
      } else if (a.row2 > a.row1) {
        ApplyStyle(Area{a.row1, a.column1, a.row2 - 1, a.column2}, op(Edge::Bottom));
        ApplyStyle(Area{a.row1 + 1, a.column1, a.row2, a.column2}, op(Edge::Top));
      }
      break;
    default:
      break;
  }
}

// ---- clearing ------------------------------------------------------------------------------

void Sheet::ClearContents(const Area& area) {
  // Only existing cells are blanked. Styles stay, and no rows or cells are created.
  modified_ = true;
  for (Row& row : rows_) {
    if (row.index < area.row1 || row.index > area.row2) continue;
    for (Cell& cell : row.cells) {
      if (cell.column >= area.column1 && cell.column <= area.column2) SetBlank(cell);
    }
  }
}

// Any merge that overlaps the area is removed, not only merges inside it.
void Sheet::RemoveMergesIn(const Area& area) {
  merges_.erase(std::remove_if(merges_.begin(), merges_.end(),
                               [&](const Area& merged) { return merged.Intersects(area); }),
                merges_.end());
}

void Sheet::Clear(const Area& area) {
  modified_ = true;
  RemoveMergesIn(area);
  if (area.WholeSheet()) {
    // Column widths and flags stay; only the formats go, and coalescing then joins runs that now
    // look the same.
    for (ColumnRun& run : columns_) run.style = 0;
    CoalesceColumns();
    std::vector<Row> kept;
    for (Row& row : rows_) {
      // Rows keep their heights; rows with nothing else go.
      if (row.height > 0 || (row.flags & Row::kHidden) || row.extra != 0) {
        row.cells.clear();
        row.style = 0;
        row.flags &= static_cast<uint8_t>(~Row::kCustomFormat);
        kept.push_back(std::move(row));
      }
    }
    rows_.swap(kept);
    // The row indexes changed, so the hint is reset to a valid position.
    lastRow_ = 0;
    return;
  }
  if (area.AllRows()) {
    const auto [first, last] = CoverColumns(area.column1, area.column2);
    for (size_t i = first; i < last; ++i) columns_[i].style = 0;
    CoalesceColumns();
  }
  // Checked after the column styles in the area were reset, because it decides whether cleared
  // rows must hide the columns.
  bool styledColumns = false;
  for (const ColumnRun& run : columns_) styledColumns |= run.style != 0;
  for (Row& row : rows_) {
    if (row.index < area.row1 || row.index > area.row2) continue;
    RemoveCells(row, area.column1, area.column2);
    if (area.AllColumns()) {
      // A cleared row shows no format: over formatted columns it says so itself.
      row.style = 0;
      if (styledColumns) row.flags |= Row::kCustomFormat;
      else row.flags &= static_cast<uint8_t>(~Row::kCustomFormat);
      continue;
    }
    // Cleared cells show no format even where their row or column has one.
    if ((row.flags & Row::kCustomFormat) && row.style != 0) {
      EnsureSpan(row, area.column1, area.column2, 0);
    } else if (!(row.flags & Row::kCustomFormat)) {
      for (const ColumnRun& run : columns_) {
        const int from = std::max(run.first, area.column1), to = std::min(run.last, area.column2);
        if (run.style != 0 && from <= to) EnsureSpan(row, from, to, 0);
      }
    }
  }
  // Only for a block: whole rows are handled by their flag, and whole columns by resetting the
  // runs.
  if (!area.AllColumns() && !area.AllRows()) {
    // Cells of rows not yet present show the column formats: blank them too.
    for (const ColumnRun& run : columns_) {
      const int from = std::max(run.first, area.column1), to = std::min(run.last, area.column2);
      if (run.style == 0 || from > to) continue;
      for (int index = area.row1; index <= area.row2; ++index) {
        // FindRow is checked first so that rows already handled in the loop above are not filled
        // again.
        if (FindRow(index) == nullptr) EnsureSpan(RowAt(index), from, to, 0);
      }
    }
  }
}

// ---- sizes and merges ----------------------------------------------------------------------

void Sheet::SetColumnWidth(int column1, int column2, double characters) {
  modified_ = true;
  // The width is stored in file units, converted with the default font's maximum digit width.
  const double width = FileWidthFromCharacters(characters, styles_.MaxDigitWidth());
  const auto [first, last] = CoverColumns(column1, column2);
  for (size_t i = first; i < last; ++i) {
    ColumnRun& run = columns_[i];
    run.width = width;
    run.flags |= ColumnRun::kCustomWidth;
    // A width of zero or less hides the column rather than storing a zero width.
    if (characters <= 0) run.flags |= ColumnRun::kHidden;
    else run.flags &= static_cast<uint8_t>(~ColumnRun::kHidden);
  }
  CoalesceColumns(first, last);
}

double Sheet::ColumnWidth(int column) const {
  const ColumnRun* run = ColumnRunAt(column);
  const int digit = styles_.MaxDigitWidth();
  if (run != nullptr && (run->flags & ColumnRun::kHidden)) return 0;
  // Fallback order: the run's own width, then defaultColumnWidth_, then the computed default.
  double width = run != nullptr && run->width >= 0 ? run->width : defaultColumnWidth_;
  if (width < 0) width = DefaultFileWidth(digit);
  return CharactersFromFileWidth(width, digit);
}

void Sheet::SetRowHeight(const Area& area, double points) {
  modified_ = true;
  auto set = [&](Row& row) {
    row.height = points;
    row.flags |= Row::kCustomHeight;
    if (points <= 0) row.flags |= Row::kHidden;
    else row.flags &= static_cast<uint8_t>(~Row::kHidden);
  };
  // For whole rows the default height changes, and so does every existing row. Rows created later
  // have height 0, so they read back the default.
  if (area.AllRows()) {
    defaultRowHeight_ = points;
    customDefaultHeight_ = true;
    for (Row& row : rows_) set(row);
    return;
  }
  // Rows that do not exist yet are created so they can carry the height.
  for (int index = area.row1; index <= area.row2; ++index) set(RowAt(index));
}

double Sheet::RowHeight(int row) const {
  const Row* found = FindRow(row);
  if (found != nullptr && (found->flags & Row::kHidden)) return 0;
  if (found != nullptr && found->height > 0) return found->height;
  return defaultRowHeight_;
}

void Sheet::Merge(const Area& area) {
  modified_ = true;
  RemoveMergesIn(area);
  // Overlapping merges are removed before the size check, so a one-cell merge only unmerges what
  // it overlaps.
  if (area.CellCount() < 2) return;
  merges_.push_back(area);
  // Only the top-left value survives a merge.
  for (Row& row : rows_) {
    if (row.index < area.row1 || row.index > area.row2) continue;
    for (Cell& cell : row.cells) {
      if (cell.column < area.column1 || cell.column > area.column2) continue;
      // Values are blanked but formats are kept.
      if (row.index != area.row1 || cell.column != area.column1) SetBlank(cell);
    }
  }
}

void Sheet::Unmerge(const Area& area) {
  modified_ = true;
  RemoveMergesIn(area);
}

// Linear scan. The returned pointer points into merges_, so any later Merge, Unmerge or Clear can
// invalidate it.
const Area* Sheet::MergedAreaAt(int row, int column) const {
  for (const Area& area : merges_) {
    if (area.Contains(row, column)) return &area;
  }
  return nullptr;
}

void Sheet::Select(const std::vector<Area>& areas) {
  // Marks the sheet as modified and records that the stored selection has changed.
  modified_ = true;
  selection_ = areas;
  selectionChanged_ = true;
}

}  // namespace corvane::xlsx

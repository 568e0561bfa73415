// Reading and writing the worksheet part. The cell data, column ranges, whole-sheet row
// settings and merges are ours; every other element of the part is kept and written back in
// its place.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "xlsx/error.h"
#include "xlsx/sheet.h"
#include "xlsx/xml_text.h"

namespace corvane::xlsx {
namespace {

// The order of a worksheet's children.
constexpr std::string_view kWorksheetOrder[] = {
    "sheetPr",       "dimension",        "sheetViews",      "sheetFormatPr",   "cols",
    "sheetData",     "sheetCalcPr",      "sheetProtection", "protectedRanges", "scenarios",
    "autoFilter",    "sortState",        "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr",    "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions",
    "pageMargins",   "pageSetup",        "headerFooter",    "rowBreaks",       "colBreaks",
    "customProperties", "cellWatches",   "ignoredErrors",   "smartTags",       "drawing",
    "legacyDrawing", "legacyDrawingHF",  "drawingHF",       "picture",         "oleObjects",
    "controls",      "webPublishItems",  "tableParts",      "extLst"};

// Position of a child name in kWorksheetOrder, the order the part's children must keep; -1 for a
// name the list lacks.
int Rank(std::string_view name) {
  for (size_t i = 0; i < std::size(kWorksheetOrder); ++i) {
    if (kWorksheetOrder[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// Indices into kWorksheetOrder of the five generated elements; each must equal its name's position
// there (dimension 1, sheetFormatPr 3, cols 4, sheetData 5, mergeCells 14) or WriteXmlTo writes it
// out of place.
constexpr int kDimensionRank = 1;
constexpr int kSheetFormatRank = 3;
constexpr int kColumnsRank = 4;
constexpr int kSheetDataRank = 5;
constexpr int kMergeCellsRank = 14;
constexpr const char* kRelationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Splits "B12" into column and row; false when it is no cell reference.
bool SplitReference(std::string_view text, int& row, int& column) {
  // Letters of either case first, then digits that must run to the end: "B12" gives column
  // ColumnNumber("B") and row 12, while "B12x", "B0" or a row over kMaxRows gives false.
  size_t i = 0;
  while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) ++i;
  column = ColumnNumber(text.substr(0, i));
  const auto result = std::from_chars(text.data() + i, text.data() + text.size(), row);
  return column > 0 && result.ec == std::errc() && result.ptr == text.data() + text.size() && row > 0 &&
         row <= kMaxRows;
}

// Writes a leading space, the name and the quoted value; only the value is escaped.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendXmlAttribute(out, value);
  out += '"';
}

}  // namespace

// Parses the part, moves what this class owns (dimension, sheetFormatPr, cols, sheetData,
// mergeCells) into members and then removes those elements, so the tree keeps only what is written
// back as read and WriteXmlTo generates the rest. Throws Error when rows or cells are out of order
// or a cell reference names another row.
void Sheet::Load(const std::string& xml, const std::filesystem::path& file, const std::string& part) {
  ParsePart(document_, xml, file, part);
  pugi::xml_node root = document_.document_element();
  prefix_ = PrefixOf(root);
  // Collected and removed after the loop, since removing a child while walking the children would
  // cut the walk short.
  std::vector<pugi::xml_node> ours;
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view name = LocalName(child);
    // The stored dimension is dropped; Dimension() recomputes it from the cells on write.
    if (name == "dimension") {
      ours.push_back(child);
    } else if (name == "sheetFormatPr") {
      for (pugi::xml_attribute attribute : child.attributes()) {
        const std::string_view key = attribute.name();
        // The two height attributes go to fields that WriteSheetFormat writes back; every other
        // attribute, defaultColWidth included, is kept as a read pair and written back in order.
        if (key == "defaultRowHeight") defaultRowHeight_ = attribute.as_double(13.5);
        else if (key == "customHeight") customDefaultHeight_ = attribute.as_bool();
        else {
          if (key == "defaultColWidth") defaultColumnWidth_ = attribute.as_double(-1);
          sheetFormatAttributes_.emplace_back(attribute.name(), attribute.value());
        }
      }
      ours.push_back(child);
    } else if (name == "cols") {
      for (pugi::xml_node col : child.children()) {
        if (LocalName(col) != "col") continue;
        ColumnRun run;
        // Bounds are clamped to the sheet: min 0 becomes 1, a missing max becomes min and a max
        // below min becomes min, so each run covers at least one column.
        run.first = std::clamp(col.attribute("min").as_int(1), 1, kMaxColumns);
        run.last = std::clamp(col.attribute("max").as_int(run.first), run.first, kMaxColumns);
        if (col.attribute("width")) run.width = col.attribute("width").as_double();
        run.style = col.attribute("style").as_uint();
        if (col.attribute("customWidth").as_bool()) run.flags |= ColumnRun::kCustomWidth;
        if (col.attribute("hidden").as_bool()) run.flags |= ColumnRun::kHidden;
        if (col.attribute("bestFit").as_bool()) run.flags |= ColumnRun::kBestFit;
        if (col.attribute("collapsed").as_bool()) run.flags |= ColumnRun::kCollapsed;
        if (col.attribute("phonetic").as_bool()) run.flags |= ColumnRun::kPhonetic;
        run.outlineLevel = static_cast<uint8_t>(col.attribute("outlineLevel").as_uint());
        // Runs are taken in ascending order; one starting at or before the previous run's last
        // column is dropped, e.g. runs 1–3 then 2–5 keep only 1–3.
        if (!columns_.empty() && run.first <= columns_.back().last) continue;  // overlapping: ignore
        columns_.push_back(run);
      }
      ours.push_back(child);
    } else if (name == "sheetData") {
      int previousRow = 0;
      for (pugi::xml_node rowNode : child.children()) {
        if (LocalName(rowNode) != "row") continue;
        // A row without r follows the previous one; row numbers must strictly rise and stay within
        // kMaxRows, so a repeated or backward row throws.
        const int index = rowNode.attribute("r").as_int(previousRow + 1);
        if (index <= previousRow || index > kMaxRows) {
          throw Error(file, "部品 " + part + " の行番号が正しくありません");
        }
        previousRow = index;
        Row& row = rows_.emplace_back();
        row.index = index;
        std::string extra;
        for (pugi::xml_attribute attribute : rowNode.attributes()) {
          const std::string_view key = attribute.name();
          // r is regenerated from the index and spans is not written back at all.
          if (key == "r" || key == "spans") continue;
          if (key == "s") row.style = attribute.as_uint();
          else if (key == "customFormat") row.flags |= attribute.as_bool() ? Row::kCustomFormat : 0;
          else if (key == "ht") row.height = attribute.as_double();
          else if (key == "customHeight") row.flags |= attribute.as_bool() ? Row::kCustomHeight : 0;
          else if (key == "hidden") row.flags |= attribute.as_bool() ? Row::kHidden : 0;
          else AppendAttribute(extra, key, attribute.value());
        }
        // extra is a 1-based index into rowExtras_ so that 0 can mean none; WriteSheetData
        // subtracts 1.
        if (!extra.empty()) {
          rowExtras_.push_back(std::move(extra));
          row.extra = static_cast<uint32_t>(rowExtras_.size());
        }
        int previousColumn = 0;
        for (pugi::xml_node cellNode : rowNode.children()) {
          if (LocalName(cellNode) != "c") continue;
          // A cell without r takes the column after the previous cell; a cell with r must name
          // this row.
          int cellRow = index, column = previousColumn + 1;
          if (const pugi::xml_attribute reference = cellNode.attribute("r")) {
            if (!SplitReference(reference.value(), cellRow, column) || cellRow != index) {
              throw Error(file, "部品 " + part + " のセル番地 " + reference.value() + " が正しくありません");
            }
          }
          // Columns must strictly rise within a row, which Dimension relies on when it reads only
          // the first and last cell.
          if (column <= previousColumn || column > kMaxColumns) {
            throw Error(file, "部品 " + part + " のセルの順序が正しくありません");
          }
          previousColumn = column;
          Cell& cell = row.cells.emplace_back();
          cell.column = static_cast<uint16_t>(column);
          cell.style = cellNode.attribute("s").as_uint();
          const std::string_view type = cellNode.attribute("t").value();
          // A cell is stored compactly only when its type is empty, n, s or b, it has no attribute
          // beyond r, s and t, and its only element child is v; anything else takes the raw path
          // below.
          bool plain = type.empty() || type == "n" || type == "s" || type == "b";
          pugi::xml_node valueNode;
          for (pugi::xml_attribute attribute : cellNode.attributes()) {
            const std::string_view key = attribute.name();
            if (key != "r" && key != "s" && key != "t") plain = false;
          }
          for (pugi::xml_node inner : cellNode.children()) {
            if (inner.type() != pugi::node_element) continue;
            if (LocalName(inner) == "v") valueNode = inner;
            else plain = false;
            // Any f child marks the sheet as holding formulas, whichever path the cell then takes.
            if (LocalName(inner) == "f") hadFormulas_ = true;
          }
          if (plain) {
            const std::string_view text = valueNode.text().get();
            // A plain cell without v reads as blank whatever its type.
            if (!valueNode) {
              cell.type = CellType::Blank;
            } else if (type == "s") {
              cell.type = CellType::SharedString;
              cell.value.index = valueNode.text().as_uint();
            } else if (type == "b") {
              cell.type = CellType::Boolean;
              cell.value.number = valueNode.text().as_bool() ? 1 : 0;
            } else {
              // The value must parse as a number to its last character: "1e3" is stored as 1000,
              // while "1,5" turns the cell raw.
              double number = 0;
              const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
              plain = result.ec == std::errc() && result.ptr == text.data() + text.size();
              cell.type = CellType::Number;
              cell.value.number = number;
            }
          }
          if (!plain) {
            // Formulas, inline strings, errors: kept as the file wrote them.
            RawCell raw;
            // r and s are left out because WriteSheetData writes them from the row, column and
            // style; t and any other attribute stay as escaped text ahead of the children.
            for (pugi::xml_attribute attribute : cellNode.attributes()) {
              const std::string_view key = attribute.name();
              if (key != "r" && key != "s") AppendAttribute(raw.attributes, key, attribute.value());
            }
            for (pugi::xml_node inner : cellNode.children()) AppendXml(raw.inner, inner);
            raws_.push_back(std::move(raw));
            cell.type = CellType::Raw;
            // Unlike Row::extra this index is 0-based, since every raw cell has an entry.
            cell.value.index = static_cast<uint32_t>(raws_.size() - 1);
          }
        }
      }
      ours.push_back(child);
    } else if (name == "mergeCells") {
      // A mergeCell whose ref ParseArea rejects, or any other child, is skipped.
      for (pugi::xml_node merge : child.children()) {
        Area area;
        if (LocalName(merge) == "mergeCell" && ParseArea(merge.attribute("ref").value(), area)) {
          merges_.push_back(area);
        }
      }
      ours.push_back(child);
    }
  }
  for (pugi::xml_node node : ours) root.remove_child(node);
  // Loading alone leaves nothing to save.
  modified_ = false;
}

// ---- writing -------------------------------------------------------------------------------

std::string Sheet::Dimension() const {
  // column1 starts at the largest column so any cell lowers it; rows holding only attributes do
  // not widen the area. Cells C–E in row 2 and B–D in row 5 give Area{2, 2, 5, 5}; a sheet without
  // cells gives "A1".
  int row1 = 0, row2 = 0, column1 = kMaxColumns, column2 = 0;
  for (const Row& row : rows_) {
    if (row.cells.empty()) continue;
    if (row1 == 0) row1 = row.index;
    row2 = row.index;
    column1 = std::min<int>(column1, row.cells.front().column);
    column2 = std::max<int>(column2, row.cells.back().column);
  }
  if (row1 == 0) return "A1";
  return AreaName(Area{row1, column1, row2, column2});
}

// defaultRowHeight is always written, after the kept attributes; customHeight only when set.
void Sheet::WriteSheetFormat(std::string& out) const {
  out += '<';
  out += prefix_;
  out += "sheetFormatPr";
  for (const auto& [name, value] : sheetFormatAttributes_) AppendAttribute(out, name, value);
  out += " defaultRowHeight=\"";
  AppendNumber(out, defaultRowHeight_);
  out += '"';
  if (customDefaultHeight_) out += " customHeight=\"1\"";
  out += "/>";
}

// Not const because CoalesceColumns runs first. Runs with no width, style, flags or outline level
// are skipped and no cols element is written when none is left; a run without a width gets the
// file's defaultColWidth when it had one, else a width from the style sheet's digit width.
void Sheet::WriteColumns(std::string& out) {
  CoalesceColumns();
  const double defaultWidth = defaultColumnWidth_ >= 0 ? defaultColumnWidth_ : DefaultFileWidth(styles_.MaxDigitWidth());
  bool open = false;
  for (const ColumnRun& run : columns_) {
    if (run.width < 0 && run.style == 0 && run.flags == 0 && run.outlineLevel == 0) continue;
    if (!open) {
      out += '<';
      out += prefix_;
      out += "cols>";
      open = true;
    }
    out += '<';
    out += prefix_;
    out += "col min=\"";
    AppendInteger(out, run.first);
    out += "\" max=\"";
    AppendInteger(out, run.last);
    out += "\" width=\"";
    AppendNumber(out, run.width >= 0 ? run.width : defaultWidth);
    out += '"';
    if (run.style != 0) {
      out += " style=\"";
      AppendInteger(out, run.style);
      out += '"';
    }
    if (run.flags & ColumnRun::kHidden) out += " hidden=\"1\"";
    if (run.flags & ColumnRun::kBestFit) out += " bestFit=\"1\"";
    if (run.flags & ColumnRun::kCustomWidth) out += " customWidth=\"1\"";
    if (run.flags & ColumnRun::kPhonetic) out += " phonetic=\"1\"";
    if (run.outlineLevel != 0) {
      out += " outlineLevel=\"";
      AppendInteger(out, run.outlineLevel);
      out += '"';
    }
    if (run.flags & ColumnRun::kCollapsed) out += " collapsed=\"1\"";
    out += "/>";
  }
  if (open) {
    out += "</";
    out += prefix_;
    out += "cols>";
  }
}

// With flush, the buffer is handed over before a row once it holds piece bytes or more, so pieces
// split only between rows and every piece but the last is at least piece bytes long.
void Sheet::WriteSheetData(std::string& out, const std::function<void(std::string&)>* flush, size_t piece) const {
  const std::string& p = prefix_;
  out += '<';
  out += p;
  out += "sheetData>";
  bool anyRow = false;
  for (const Row& row : rows_) {
    // A row without cells is written only when it carries a flag, a height or kept attributes; its
    // style goes out only together with customFormat.
    const bool attributes = row.flags != 0 || row.height > 0 || row.extra != 0;
    if (row.cells.empty() && !attributes) continue;
    if (flush != nullptr && out.size() >= piece) (*flush)(out);
    anyRow = true;
    out += '<';
    out += p;
    out += "row r=\"";
    AppendInteger(out, row.index);
    out += '"';
    if (row.flags & Row::kCustomFormat) {
      out += " s=\"";
      AppendInteger(out, row.style);
      out += "\" customFormat=\"1\"";
    }
    if (row.height > 0) {
      out += " ht=\"";
      AppendNumber(out, row.height);
      out += '"';
    }
    if (row.flags & Row::kHidden) out += " hidden=\"1\"";
    if (row.flags & Row::kCustomHeight) out += " customHeight=\"1\"";
    // The kept attributes were formatted by AppendAttribute and each already starts with a space.
    if (row.extra != 0) out += rowExtras_[row.extra - 1];
    if (row.cells.empty()) {
      out += "/>";
      continue;
    }
    out += '>';
    for (const Cell& cell : row.cells) {
      out += '<';
      out += p;
      out += "c r=\"";
      AppendCellName(out, row.index, cell.column);
      out += '"';
      if (cell.style != 0) {
        out += " s=\"";
        AppendInteger(out, cell.style);
        out += '"';
      }
      // Blank and Raw close their own element and continue; the value cases break to the shared
      // closing tags below.
      switch (cell.type) {
        case CellType::Blank:
          out += "/>";
          continue;
        case CellType::Number:
          out += "><";
          out += p;
          out += "v>";
          AppendNumber(out, cell.value.number);
          break;
        case CellType::SharedString:
          out += " t=\"s\"><";
          out += p;
          out += "v>";
          AppendInteger(out, cell.value.index);
          break;
        case CellType::Boolean:
          out += " t=\"b\"><";
          out += p;
          out += "v>";
          out += cell.value.number != 0 ? '1' : '0';
          break;
        case CellType::Raw: {
          const RawCell& raw = raws_[cell.value.index];
          out += raw.attributes;
          if (raw.inner.empty()) {
            out += "/>";
          } else {
            out += '>';
            out += raw.inner;
            out += "</";
            out += p;
            out += "c>";
          }
          continue;
        }
      }
      out += "</";
      out += p;
      out += "v></";
      out += p;
      out += "c>";
    }
    out += "</";
    out += p;
    out += "row>";
  }
  // No row was written, so no flush happened and the sheetData start tag still ends the buffer:
  // its '>' is cut and the element closed as empty.
  if (!anyRow) {  // an empty element
    out.resize(out.size() - 1);
    out += "/>";
    return;
  }
  out += "</";
  out += p;
  out += "sheetData>";
}

void Sheet::WriteMerges(std::string& out) const {
  // An empty merge list writes no mergeCells element at all.
  if (merges_.empty()) return;
  out += '<';
  out += prefix_;
  out += "mergeCells count=\"";
  AppendInteger(out, static_cast<int64_t>(merges_.size()));
  out += "\">";
  for (const Area& area : merges_) {
    out += '<';
    out += prefix_;
    out += "mergeCell ref=\"";
    out += AreaName(area);
    out += "\"/>";
  }
  out += "</";
  out += prefix_;
  out += "mergeCells>";
}

// Returns the existing child; otherwise, with create, inserts it before the first element of
// higher rank, e.g. a new pageMargins (20) in a part holding sheetViews (2) and drawing (29) goes
// between them.
pugi::xml_node Sheet::PartChild(std::string_view name, bool create) {
  pugi::xml_node root = document_.document_element();
  if (pugi::xml_node found = Child(root, name)) return found;
  if (!create) return {};
  // In its place among the part's children, as the format orders them.
  const int rank = Rank(name);
  const std::string element = prefix_ + std::string(name);
  for (pugi::xml_node child : root.children()) {
    if (child.type() == pugi::node_element && Rank(LocalName(child)) > rank) {
      return root.insert_child_before(element.c_str(), child);
    }
  }
  return root.append_child(element.c_str());
}

pugi::xml_node Sheet::SheetView(bool create) {
  // The first sheetView of sheetViews; with create, missing ones are made, a new view getting
  // workbookViewId 0.
  pugi::xml_node views = PartChild("sheetViews", create);
  if (!views) return {};
  pugi::xml_node view = Child(views, "sheetView");
  if (!view && create) {
    view = views.append_child((prefix_ + "sheetView").c_str());
    view.append_attribute("workbookViewId") = 0;
  }
  return view;
}

void Sheet::SetTabSelected(bool selected) {
  // Only selecting creates a view; clearing on a sheet without one returns without marking it
  // modified. A new tabSelected goes first among the view's attributes.
  pugi::xml_node view = SheetView(selected);
  if (!view) return;
  if (selected) {
    pugi::xml_attribute attribute = view.attribute("tabSelected");
    if (!attribute) attribute = view.prepend_attribute("tabSelected");
    attribute = "1";
  } else {
    view.remove_attribute("tabSelected");
  }
  modified_ = true;
}

void Sheet::ApplySelection() {
  // Called by WriteXmlTo. Every old selection is replaced by one placed right after the pane, or
  // first in the view, naming the pane's activePane (topLeft when it has none), taking the first
  // area's top-left cell as active and listing all areas, space-separated, in sqref.
  if (!selectionChanged_ || selection_.empty()) return;
  pugi::xml_node view = SheetView(true);
  while (pugi::xml_node old = Child(view, "selection")) view.remove_child(old);
  pugi::xml_node pane = Child(view, "pane");
  const std::string name = prefix_ + "selection";
  pugi::xml_node selection = pane ? view.insert_child_after(name.c_str(), pane) : view.prepend_child(name.c_str());
  if (pane) {
    const char* active = pane.attribute("activePane") ? pane.attribute("activePane").value() : "topLeft";
    selection.append_attribute("pane") = active;
  }
  const Area& first = selection_.front();
  selection.append_attribute("activeCell") = CellName(first.row1, first.column1).c_str();
  std::string references;
  for (const Area& area : selection_) {
    if (!references.empty()) references += ' ';
    references += AreaName(area);
  }
  selection.append_attribute("sqref") = references.c_str();
  selectionChanged_ = false;
}

std::string Sheet::DrawingLink() const {
  // Without a drawing the null node yields no attributes and the result is empty; otherwise the
  // first attribute whose name ends in ":id" wins, whatever its prefix.
  const pugi::xml_node drawing = Child(document_.document_element(), "drawing");
  for (pugi::xml_attribute attribute : drawing.attributes()) {
    const std::string_view name = attribute.name();
    if (name.size() > 3 && name.substr(name.size() - 3) == ":id") return attribute.value();
  }
  return {};
}

void Sheet::SetDrawingLink(std::string_view id) {
  pugi::xml_node root = document_.document_element();
  // Uses the prefix the root binds to the relationship namespace, the last such declaration if
  // several, and declares "r" when none does. A new drawing goes in its ranked place as in
  // PartChild, and its attributes are then replaced by the one id.
  std::string prefix;
  for (pugi::xml_attribute attribute : root.attributes()) {
    const std::string_view name = attribute.name();
    if (name.substr(0, 6) == "xmlns:" && std::string_view(attribute.value()) == kRelationshipNamespace) {
      prefix = std::string(name.substr(6));
    }
  }
  if (prefix.empty()) {
    prefix = "r";
    root.append_attribute("xmlns:r") = kRelationshipNamespace;
  }
  pugi::xml_node drawing = Child(root, "drawing");
  if (!drawing) {
    const int rank = Rank("drawing");
    pugi::xml_node before;
    for (pugi::xml_node child : root.children()) {
      if (child.type() == pugi::node_element && Rank(LocalName(child)) > rank) {
        before = child;
        break;
      }
    }
    const std::string name = prefix_ + "drawing";
    drawing = before ? root.insert_child_before(name.c_str(), before) : root.append_child(name.c_str());
  }
  drawing.remove_attributes();
  drawing.append_attribute((prefix + ":id").c_str()) = std::string(id).c_str();
  modified_ = true;
}

std::string Sheet::ToXml() {
  std::string out;
  // Room for the longest usual cell: a string that outgrows its room holds its old and new
  // buffers at once, and a sheet of a million cells is tens of megabytes. Room never written
  // costs no memory.
  out.reserve(256 + CellCount() * 64);
  // Builds the whole part in one string, never flushing.
  WriteXmlTo(out, nullptr, 0);
  return out;
}

void Sheet::WriteXml(const std::function<void(std::string_view)>& take, size_t piece) {
  // The buffer is emptied into take each time WriteSheetData finds it full, and take gets the
  // remainder last, the whole part if it never filled. The reserve leaves a quarter of headroom
  // since a row is appended after the size check.
  std::string out;
  out.reserve(piece + piece / 4);
  const std::function<void(std::string&)> flush = [&](std::string& text) {
    take(text);
    text.clear();
  };
  WriteXmlTo(out, &flush, piece);
  take(out);
}

void Sheet::WriteXmlTo(std::string& out, const std::function<void(std::string&)>* flush, size_t piece) {
  // Runs first so the pending selection is in the tree before the tree is copied out.
  ApplySelection();
  out += kXmlDeclaration;
  const pugi::xml_node root = document_.document_element();
  out += '<';
  // The root start tag is rebuilt from its name and attributes, which carries any namespace
  // SetDrawingLink declared.
  out += root.name();
  for (pugi::xml_attribute attribute : root.attributes()) AppendAttribute(out, attribute.name(), attribute.value());
  out += '>';

  int pending = 0;  // generated elements written so far, in rank order
  // Must list the generated elements in rising rank, matching the cases of writeGenerated.
  const int generatedRanks[] = {kDimensionRank, kSheetFormatRank, kColumnsRank, kSheetDataRank, kMergeCellsRank};
  auto writeGenerated = [&](int index) {
    switch (index) {
      case 0:
        out += '<';
        out += prefix_;
        out += "dimension ref=\"";
        out += Dimension();
        out += "\"/>";
        break;
      case 1: WriteSheetFormat(out); break;
      case 2: WriteColumns(out); break;
      case 3: WriteSheetData(out, flush, piece); break;
      case 4: WriteMerges(out); break;
      default: break;
    }
  };
  // Comments, text and unlisted elements keep the rank of the last listed element before them.
  // Before each child, every generated element ranked below it is written: with sheetPr (0),
  // sheetViews (2) and pageMargins (20), dimension goes before sheetViews and the other four
  // before pageMargins.
  int currentRank = 0;
  for (pugi::xml_node child : root.children()) {
    if (child.type() == pugi::node_element) {
      const int rank = Rank(LocalName(child));
      if (rank >= 0) currentRank = rank;
    }
    while (pending < 5 && generatedRanks[pending] < currentRank) writeGenerated(pending++);
    AppendXml(out, child);
  }
  while (pending < 5) writeGenerated(pending++);
  out += "</";
  out += root.name();
  out += '>';
}

}  // namespace corvane::xlsx

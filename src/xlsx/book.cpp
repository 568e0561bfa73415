/*
 * Loads, edits and saves a spreadsheet package held in a ZipPackage. Open or Create fills the
 * package, then Initialize parses the content types, the package and workbook relationships and
 * the workbook part, builds one SheetEntry per <sheet> and refuses a part that serves two roles.
 * Worksheets and shared strings are parsed only on first request through SheetAt and strings().
 * Edits to sheet names, defined names, relationships and overrides go into the parsed XML
 * documents and set the matching changed flag. Save puts loaded modified sheets, styles, strings
 * and the flagged XML parts back into the package, writes the whole archive to disk, then clears
 * the flags.
 */
#include "xlsx/book.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>

#include "xlsx/error.h"
#include "xlsx/file_io.h"
#include "xlsx/opc_paths.h"
#include "xlsx/xml_text.h"

namespace corvane::xlsx {
namespace {

// Sheets above this many cells (some twenty-five megabytes of text) are deflated piece by
// piece as they are written: zlib's streaming is slower than deflating in one call, so
// sheets of a few hundred thousand cells (a full jockey sheet) are still built whole.
constexpr size_t kStreamedSheetCells = 1000000;
// Size of each piece WriteXml hands to the deflate stream: 1 << 20 = 1,048,576 bytes.
constexpr size_t kStreamedPiece = size_t{1} << 20;

// The six parts Create writes (these five plus a default StyleSheet) form a minimal workbook with
// one worksheet, which Initialize then parses like any opened file.
constexpr std::string_view kNewContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

constexpr std::string_view kNewPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

constexpr std::string_view kNewWorkbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<bookViews><workbookView/></bookViews>"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

constexpr std::string_view kNewWorkbookRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

// Also the template every sheet added by AddSheet is loaded from.
constexpr std::string_view kNewWorksheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
    "<sheetFormatPr defaultRowHeight=\"13.5\"/><sheetData/>"
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
    "</worksheet>";

// Relationship types end in the kind of part ("/worksheet", "/chartsheet").
bool EndsWith(std::string_view text, std::string_view tail) {
  // "…/relationships/worksheet" ends in "/worksheet" and gives true; "…/chartsheet" gives false.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Only a to z are folded, so letters outside ASCII compare exactly as written.
std::string FoldAscii(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx); a two-character name in CJK
// script is six bytes with two lead bytes, so 2.
size_t CodePoints(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// A sheet name as a formula writes it: quoted unless it is a plain ASCII word.
std::string QuotedSheetName(std::string_view name) {
  // A name is plain only when non-empty, not starting with a digit and made of letters, digits,
  // '_' and '.'. "Sheet1" stays as is; "My Sheet" becomes 'My Sheet', "Bob's" becomes 'Bob''s' and
  // "1st" becomes '1st'.
  bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
  for (char c : name) {
    plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.');
  }
  if (plain) return std::string(name);
  std::string quoted = "'";
  for (char c : name) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  quoted += '\'';
  return quoted;
}

// Replaces the sheet reference `from` (as written in formulas) by `to` in a defined name.
std::string ReplaceSheetReference(std::string_view formula, std::string_view from, const std::string& to) {
  // Two spellings are matched: the one QuotedSheetName gives and one always in apostrophes. For
  // from "Data", both "Data!" and "'Data'!" become to + "!".
  std::string quoted = QuotedSheetName(from);
  quoted += '!';
  std::string plainQuoted(1, '\'');  // quoted even when not needed
  plainQuoted.append(from);
  plainQuoted += "'!";
  std::string out;
  size_t i = 0;
  while (i < formula.size()) {
    bool replaced = false;
    for (const std::string& pattern : {quoted, plainQuoted}) {
      if (formula.compare(i, pattern.size(), pattern) != 0) continue;
      // A match counts only at the start of a reference. In "MyData!A1" the character before
      // "Data!" is 'y', so it is left alone; at position 0 a space stands in as the boundary.
      const char before = i == 0 ? ' ' : formula[i - 1];
      const bool boundary = !((before >= 'A' && before <= 'Z') || (before >= 'a' && before <= 'z') ||
                              (before >= '0' && before <= '9') || before == '_' || before == '.');
      if (!boundary) continue;
      out += to;
      out += '!';
      i += pattern.size();
      replaced = true;
      break;
    }
    if (replaced) continue;
    // Text inside double quotes is never rewritten; an unclosed quote copies the rest of the
    // formula unchanged.
    if (formula[i] == '"') {  // copy string literals untouched
      const size_t end = formula.find('"', i + 1);
      const size_t stop = end == std::string_view::npos ? formula.size() : end + 1;
      out.append(formula.substr(i, stop - i));
      i = stop;
      continue;
    }
    out += formula[i++];
  }
  return out;
}

}  // namespace

// path_ is set before Initialize so every Error it throws names the file.
std::unique_ptr<Book> Book::Open(const std::filesystem::path& path) {
  std::unique_ptr<Book> book(new Book());
  book->package_ = ZipPackage::Open(path);
  book->path_ = path;
  book->Initialize();
  return book;
}

std::unique_ptr<Book> Book::Create() {
  std::unique_ptr<Book> book(new Book());
  ZipPackage& package = book->package_;
  package.Write("[Content_Types].xml", std::string(kNewContentTypes));
  package.Write("_rels/.rels", std::string(kNewPackageRelationships));
  package.Write("xl/workbook.xml", std::string(kNewWorkbook));
  package.Write("xl/_rels/workbook.xml.rels", std::string(kNewWorkbookRelationships));
  package.Write("xl/worksheets/sheet1.xml", std::string(kNewWorksheet));
  package.Write("xl/styles.xml", StyleSheet().ToXml());
  // Initialize must run before SheetAt, since it fills sheets_.
  book->Initialize();
  // Marks the one sheet as the selected tab, matching activeSheet_ 0.
  book->SheetAt(0).SetTabSelected(true);
  return book;
}

void Book::Initialize() {
  const std::filesystem::path& file = path_;
  if (!package_.Has("[Content_Types].xml")) throw Error(file, "ブックではありません ([Content_Types].xml がありません)");
  // The content types part is kept parsed for SetOverride, RemoveOverride and ContentTypeOf, and
  // written back at Save only when changed.
  ParsePart(contentTypes_, package_.Read("[Content_Types].xml"), file, "[Content_Types].xml");

  // The package's relationships name the workbook part.
  if (!package_.Has("_rels/.rels")) throw Error(file, "ブックではありません (_rels/.rels がありません)");
  pugi::xml_document packageRelationships;
  ParsePart(packageRelationships, package_.Read("_rels/.rels"), file, "_rels/.rels");
  for (pugi::xml_node relationship : packageRelationships.document_element().children()) {
    if (std::string_view(relationship.attribute("Type").value()) == relationship::kOfficeDocument) {
      // Targets in the package relationships resolve from the package root, hence the empty base
      // part.
      workbookPart_ = ResolveTarget("", relationship.attribute("Target").value());
      break;
    }
  }
  if (workbookPart_.empty() || !package_.Has(workbookPart_)) throw Error(file, "ブックの本体がありません");
  ParsePart(workbook_, package_.Read(workbookPart_), file, workbookPart_);
  // A workbook without its relationships part gets an empty one, flagged so Save writes it.
  const std::string relationshipsPart = RelationshipsPartOf(workbookPart_);
  if (package_.Has(relationshipsPart)) {
    ParsePart(workbookRelationships_, package_.Read(relationshipsPart), file, relationshipsPart);
  } else {
    workbookRelationships_.append_child("Relationships").append_attribute("xmlns") =
        "http://schemas.openxmlformats.org/package/2006/relationships";
    relationshipsChanged_ = true;
  }

  // The prefix of the relationships namespace in the workbook part ("r:" as a rule).
  pugi::xml_node root = workbook_.document_element();
  // The workbook may bind the relationships namespace to any prefix. Sheet ids and added
  // attributes must use that same prefix, so the first xmlns:* attribute with the namespace URI is
  // taken; with none, "r:" is bound.
  for (pugi::xml_attribute attribute : root.attributes()) {
    const std::string_view name = attribute.name();
    if (name.substr(0, 6) == "xmlns:" && std::string_view(attribute.value()) == relationship::kNamespace) {
      relationshipPrefix_ = std::string(name.substr(6)) + ":";
      break;
    }
  }
  if (relationshipPrefix_.empty()) {
    root.append_attribute("xmlns:r") = relationship::kNamespace.data();
    relationshipPrefix_ = "r:";
  }

  // Fills stylesPart_ and stringsPart_, which the duplicate check below needs; only targets
  // present in the package are taken.
  ReadRelationships();
  const std::string idAttribute = relationshipPrefix_ + "id";
  if (const pugi::xml_node sheets = Child(root, "sheets")) {
    for (pugi::xml_node node : sheets.children()) {
      if (LocalName(node) != "sheet") continue;
      SheetEntry entry;
      entry.name = node.attribute("name").value();
      entry.relationshipId = node.attribute(idAttribute.c_str()).value();
      entry.node = node;
      // The scan does not stop at a match, so with repeated Ids the last one wins. A sheet whose
      // Id matches nothing keeps an empty part and is rejected below. worksheet stays true unless
      // a matching relationship's type says otherwise.
      for (pugi::xml_node relationship : workbookRelationships_.document_element().children()) {
        if (entry.relationshipId == relationship.attribute("Id").value()) {
          entry.part = ResolveTarget(workbookPart_, relationship.attribute("Target").value());
          entry.worksheet = EndsWith(relationship.attribute("Type").value(), "/worksheet");
        }
      }
      if (entry.part.empty() || !package_.Has(entry.part)) {
        throw Error(file, "シート「" + entry.name + "」の部品がありません");
      }
      sheets_.push_back(std::move(entry));
    }
  }
  // From here on SheetCount() is at least 1, which keeps the clamp below valid.
  if (sheets_.empty()) throw Error(file, "シートがありません");
  // A part that serves two roles (a sheet that is also the shared strings, two sheets on one
  // part) would be written over by one of them on save, losing the other.
  std::set<std::string_view> claimed;
  // The set holds views of strings owned by this Book and sheets_, which do not change while it
  // lives. Empty names (no styles or strings part) are skipped; a sheet part that is also the
  // shared strings part throws.
  auto claim = [&](const std::string& part) {
    if (!part.empty() && !claimed.insert(part).second)
      throw Error(file, "部品「" + part + "」が二か所から使われています");
  };
  claim(workbookPart_);
  for (const SheetEntry& entry : sheets_) claim(entry.part);
  claim(stylesPart_);
  claim(stringsPart_);

  if (!stylesPart_.empty()) {
    styles_.Load(package_.Read(stylesPart_), file, stylesPart_);
  } else {
    // A workbook without styles gets a part name now; the part, its relationship and its override
    // are only created at Save.
    stylesPart_ = NewPartName("styles");
    stylesPartNew_ = true;
  }
  if (const pugi::xml_node view = WorkbookView(false)) {
    // An out-of-range activeTab is pulled into range: 7 with three sheets gives 2, a negative
    // value gives 0.
    activeSheet_ = std::clamp(view.attribute("activeTab").as_int(0), 0, SheetCount() - 1);
  }
  // Save compares against this to know whether tab markers and activeTab must be rewritten.
  savedActiveSheet_ = activeSheet_;
}

void Book::ReadRelationships() {
  for (pugi::xml_node relationship : workbookRelationships_.document_element().children()) {
    const std::string_view type = relationship.attribute("Type").value();
    const std::string target = ResolveTarget(workbookPart_, relationship.attribute("Target").value());
    if (type == relationship::kStyles && package_.Has(target)) stylesPart_ = target;
    if (type == relationship::kSharedStrings && package_.Has(target)) stringsPart_ = target;
  }
}

SharedStrings& Book::strings() {
  if (!stringsLoaded_) {
    stringsLoaded_ = true;
    // The flag is set on the first call; with no strings part the collection stays empty, and Save
    // creates the part only if something is added.
    if (!stringsPart_.empty()) strings_.Load(package_.Read(stringsPart_), path_, stringsPart_);
  }
  return strings_;
}

// at() throws std::out_of_range for an index outside the sheet list.
const std::string& Book::SheetName(int index) const { return sheets_.at(static_cast<size_t>(index)).name; }

bool Book::IsWorksheet(int index) const { return sheets_.at(static_cast<size_t>(index)).worksheet; }

bool Book::SheetLoaded(int index) const { return sheets_.at(static_cast<size_t>(index)).sheet != nullptr; }

int Book::FindSheet(std::string_view name) const {
  const std::string folded = FoldAscii(name);
  for (size_t i = 0; i < sheets_.size(); ++i) {
    // "sheet1" finds "Sheet1"; the first match in sheet order is returned.
    if (FoldAscii(sheets_[i].name) == folded) return static_cast<int>(i);
  }
  return -1;
}

Sheet& Book::SheetAt(int index) {
  SheetEntry& entry = sheets_.at(static_cast<size_t>(index));
  // Chart sheets and other non-worksheets throw here. The Sheet shares this Book's styles and
  // shared strings, so strings() loads the strings part first.
  if (!entry.sheet) {
    if (!entry.worksheet) throw Error(path_, "シート「" + entry.name + "」はワークシートではありません");
    auto sheet = std::make_unique<Sheet>(styles_, strings());
    sheet->Load(package_.Read(entry.part), path_, entry.part);
    entry.sheet = std::move(sheet);
  }
  return *entry.sheet;
}

Sheet& Book::ClearedSheetAt(int index) {
  SheetEntry& entry = sheets_.at(static_cast<size_t>(index));
  // A loaded sheet is cleared in place, and a non-worksheet goes through SheetAt so it throws the
  // same Error. Only an unread worksheet takes the shorter path that skips reading its cells.
  if (entry.sheet || !entry.worksheet) {
    Sheet& sheet = SheetAt(index);
    sheet.Clear(SheetArea());
    return sheet;
  }
  auto sheet = std::make_unique<Sheet>(styles_, strings());
  sheet->LoadCleared(package_.Read(entry.part), path_, entry.part);
  entry.sheet = std::move(sheet);
  return *entry.sheet;
}

void Book::CheckSheetName(std::string_view name, int index) const {
  // The name must be non-empty and at most 31 code points, with no apostrophe at either end, no
  // byte below 0x20 and none of []:*?/\.
  const bool control = std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (name.empty() || CodePoints(name) > 31 || name.front() == '\'' || name.back() == '\'' || control ||
      name.find_first_of("[]:*?/\\") != std::string_view::npos) {
    throw std::invalid_argument("シート名「" + std::string(name) + "」は使えません");
  }
  // The sheet's own index is excluded, so renaming "data" to "Data" passes; AddSheet passes -1, so
  // any case-insensitive match is refused.
  const int other = FindSheet(name);
  if (other >= 0 && other != index) {
    throw std::invalid_argument("シート名「" + std::string(name) + "」は既にあります");
  }
}

void Book::RenameSheet(int index, std::string_view name) {
  SheetEntry& entry = sheets_.at(static_cast<size_t>(index));
  // An identical name returns before any check, so nothing is flagged.
  if (entry.name == name) return;
  CheckSheetName(name, index);
  // Defined names are rewritten while entry.name still holds the old name, which is the pattern
  // searched for.
  RenameInDefinedNames(entry.name, std::string(name));
  entry.name = std::string(name);
  entry.node.attribute("name").set_value(entry.name.c_str());
  workbookChanged_ = true;
}

void Book::RenameInDefinedNames(const std::string& from, const std::string& to) {
  const pugi::xml_node names = Child(workbook_.document_element(), "definedNames");
  if (!names) return;
  // The new name is written the way a formula needs it: "Q1 Sales" becomes 'Q1 Sales'.
  const std::string target = QuotedSheetName(to);
  for (pugi::xml_node name : names.children()) {
    if (LocalName(name) != "definedName") continue;
    const std::string formula = name.text().get();
    const std::string renamed = ReplaceSheetReference(formula, from, target);
    // Only names whose text changed are set again.
    if (renamed != formula) name.text().set(renamed.c_str());
  }
}

void Book::SetSheetDefinedName(int index, std::string_view name, const std::string& formula) {
  pugi::xml_node root = workbook_.document_element();
  const std::string prefix = PrefixOf(root);
  pugi::xml_node names = Child(root, "definedNames");
  if (!names && formula.empty()) return;
  if (!names) {
    // Defined names follow the sheet list and what may stand between it and them.
    pugi::xml_node after = Child(root, "sheets");
    // When both elements exist, externalReferences wins because it comes later in the list.
    for (std::string_view element : {"functionGroups", "externalReferences"})
      if (pugi::xml_node found = Child(root, element)) after = found;
    names = after ? root.insert_child_after((prefix + "definedNames").c_str(), after)
                  : root.append_child((prefix + "definedNames").c_str());
  }
  pugi::xml_node defined;
  for (pugi::xml_node node : names.children()) {
    // A global name has no localSheetId; as_int(-1) makes it never match a sheet index, so it is
    // never touched. The loop does not stop, so the last match is taken.
    if (LocalName(node) == "definedName" && node.attribute("name").value() == name &&
        node.attribute("localSheetId").as_int(-1) == index) {
      defined = node;
    }
  }
  if (formula.empty()) {
    if (!defined) return;
    names.remove_child(defined);
    // An emptied definedNames element is removed rather than left empty.
    if (!names.first_child()) root.remove_child(names);
    workbookChanged_ = true;
    return;
  }
  if (!defined) {
    defined = names.append_child((prefix + "definedName").c_str());
    defined.append_attribute("name") = std::string(name).c_str();
    defined.append_attribute("localSheetId") = index;
  }
  // Setting the same formula again leaves workbookChanged_ untouched.
  if (formula == defined.text().get()) return;
  defined.text().set(formula.c_str());
  workbookChanged_ = true;
}

void Book::SetPrintTitles(int index, const PrintTitles& titles) {
  const std::string sheet = QuotedSheetName(sheets_.at(static_cast<size_t>(index)).name) + "!";
  // Columns before rows, as the spreadsheet writes them.
  std::string formula;
  // A zero first index or a last index before the first leaves that half out. Rows 1 to 3 alone on
  // sheet "Data" give "Data!$1:$3"; with neither half the formula is empty and the name is
  // removed.
  if (titles.firstColumn > 0 && titles.lastColumn >= titles.firstColumn) {
    formula += sheet + "$" + ColumnName(titles.firstColumn) + ":$" + ColumnName(titles.lastColumn);
  }
  if (titles.firstRow > 0 && titles.lastRow >= titles.firstRow) {
    if (!formula.empty()) formula += ',';
    formula += sheet + "$" + std::to_string(titles.firstRow) + ":$" + std::to_string(titles.lastRow);
  }
  SetSheetDefinedName(index, "_xlnm.Print_Titles", formula);
}

void Book::SetPrintArea(int index, const Area* area) {
  std::string formula;
  if (area != nullptr) {
    // Absolute reference of the form Sheet!$col$row1:$col$row2, with the name quoted when needed.
    formula = QuotedSheetName(sheets_.at(static_cast<size_t>(index)).name) + "!$" + ColumnName(area->column1) +
              "$" + std::to_string(area->row1) + ":$" + ColumnName(area->column2) + "$" + std::to_string(area->row2);
  }
  // An empty formula (area nullptr) removes any print area the sheet had.
  SetSheetDefinedName(index, "_xlnm.Print_Area", formula);
}

int Book::AddSheet(std::string_view name) {
  CheckSheetName(name, -1);
  // A free part name and sheet id.
  const std::string folder = FolderOf(workbookPart_) + "worksheets/";
  int number = 1;
  // A number is taken if the package has the part or an unsaved added sheet claims it. With
  // sheet1.xml and sheet2.xml present the new part is sheet3.xml.
  auto taken = [&](const std::string& part) {
    if (package_.Has(part)) return true;
    return std::any_of(sheets_.begin(), sheets_.end(), [&](const SheetEntry& e) { return e.part == part; });
  };
  while (taken(folder + "sheet" + std::to_string(number) + ".xml")) ++number;
  const std::string part = folder + "sheet" + std::to_string(number) + ".xml";
  unsigned sheetId = 0;
  // The new sheetId is the largest existing one plus 1, whatever part number was chosen.
  for (const SheetEntry& entry : sheets_) sheetId = std::max(sheetId, entry.node.attribute("sheetId").as_uint());

  SheetEntry entry;
  entry.part = part;
  // The relationship target is relative to the workbook's folder, unlike entry.part.
  entry.relationshipId = AddRelationship(relationship::kWorksheet, "worksheets/sheet" + std::to_string(number) + ".xml");
  SetOverride(part, content_type::kWorksheet);
  pugi::xml_node root = workbook_.document_element();
  const std::string prefix = PrefixOf(root);
  // Initialize guarantees at least one sheet, so the sheets element exists here.
  pugi::xml_node sheets = Child(root, "sheets");
  entry.node = sheets.append_child((prefix + "sheet").c_str());
  entry.node.append_attribute("name") = std::string(name).c_str();
  entry.node.append_attribute("sheetId") = sheetId + 1;
  entry.node.append_attribute((relationshipPrefix_ + "id").c_str()) = entry.relationshipId.c_str();
  entry.name = std::string(name);
  entry.sheet = std::make_unique<Sheet>(styles_, strings());
  entry.sheet->Load(std::string(kNewWorksheet), path_, part);
  // Without this mark Save would skip the sheet, and the relationship and override would point at
  // a part that was never written.
  entry.sheet->MarkModified();  // a new part must be written
  workbookChanged_ = true;
  sheets_.push_back(std::move(entry));
  return SheetCount() - 1;
}

void Book::SetActiveSheet(int index) {
  if (index < 0 || index >= SheetCount()) throw std::out_of_range("no such sheet");
  // Only the index is stored; Save updates activeTab and the tabs' selected markers.
  activeSheet_ = index;
}

std::string Book::ContentTypeOf(const std::string& part) const {
  // Override PartName values start with "/", package part names do not, so "xl/workbook.xml" is
  // looked up as "/xl/workbook.xml".
  const std::string name = "/" + part;
  for (pugi::xml_node node : contentTypes_.document_element().children()) {
    if (LocalName(node) == "Override" && name == node.attribute("PartName").value()) {
      return node.attribute("ContentType").value();
    }
  }
  // A part covered only by a Default extension entry yields an empty string.
  return {};
}

void Book::SetOverride(const std::string& part, std::string_view contentType) {
  const std::string name = "/" + part;
  pugi::xml_node root = contentTypes_.document_element();
  for (pugi::xml_node node : root.children()) {
    if (LocalName(node) == "Override" && name == node.attribute("PartName").value()) {
      // The flag is set only when the content type actually differs or a new Override is added.
      if (contentType != node.attribute("ContentType").value()) {
        node.attribute("ContentType").set_value(std::string(contentType).c_str());
        contentTypesChanged_ = true;
      }
      return;
    }
  }
  pugi::xml_node node = root.append_child((PrefixOf(root) + "Override").c_str());
  node.append_attribute("PartName") = name.c_str();
  node.append_attribute("ContentType") = std::string(contentType).c_str();
  contentTypesChanged_ = true;
}

void Book::RemoveOverride(const std::string& part) {
  const std::string name = "/" + part;
  pugi::xml_node root = contentTypes_.document_element();
  for (pugi::xml_node node : root.children()) {
    if (LocalName(node) == "Override" && name == node.attribute("PartName").value()) {
      root.remove_child(node);
      contentTypesChanged_ = true;
      return;
    }
  }
}

std::string Book::AddRelationship(std::string_view type, const std::string& target) {
  pugi::xml_node root = workbookRelationships_.document_element();
  std::string id;
  // Takes the lowest free number: with rId1 and rId3 present the new id is rId2.
  for (int number = 1;; ++number) {
    id = "rId" + std::to_string(number);
    bool used = false;
    for (pugi::xml_node node : root.children()) used |= id == node.attribute("Id").value();
    if (!used) break;
  }
  pugi::xml_node node = root.append_child((PrefixOf(root) + "Relationship").c_str());
  node.append_attribute("Id") = id.c_str();
  node.append_attribute("Type") = std::string(type).c_str();
  node.append_attribute("Target") = target.c_str();
  relationshipsChanged_ = true;
  return id;
}

void Book::RemoveRelationship(std::string_view type) {
  pugi::xml_node root = workbookRelationships_.document_element();
  for (pugi::xml_node node = root.first_child(); node;) {
    // The next sibling is taken before removal, since a removed node no longer links to it. Every
    // relationship of the type is removed.
    pugi::xml_node next = node.next_sibling();
    if (type == node.attribute("Type").value()) {
      root.remove_child(node);
      relationshipsChanged_ = true;
    }
    node = next;
  }
}

pugi::xml_node Book::WorkbookView(bool create) {
  pugi::xml_node root = workbook_.document_element();
  pugi::xml_node views = Child(root, "bookViews");
  if (!views && create) {
    const std::string prefix = PrefixOf(root);
    pugi::xml_node sheets = Child(root, "sheets");
    // bookViews is placed before the sheet list, the order the workbook part expects.
    views = sheets ? root.insert_child_before((prefix + "bookViews").c_str(), sheets)
                   : root.append_child((prefix + "bookViews").c_str());
  }
  // With create false, a workbook lacking the view yields a null node, which callers test.
  if (!views) return {};
  pugi::xml_node view = Child(views, "workbookView");
  if (!view && create) view = views.append_child((PrefixOf(root) + "workbookView").c_str());
  return view;
}

// A workbook is macro-enabled exactly when its part's Override carries the macro workbook content
// type.
bool Book::MacroEnabled() const { return ContentTypeOf(workbookPart_) == content_type::kMacroWorkbook; }

void Book::SetMacroEnabled(bool enabled) {
  SetOverride(workbookPart_, enabled ? content_type::kMacroWorkbook : content_type::kWorkbook);
}

void Book::Write(const std::string& part, std::string bytes) { package_.Write(part, std::move(bytes)); }

void Book::Save(const std::filesystem::path& path) {
  // The sheet the workbook opens on: the spreadsheet marks it in the workbook and the sheet.
  if (activeSheet_ != savedActiveSheet_) {
    // SheetAt may read a sheet here so that it is among the loaded sheets the loop below writes.
    // Chart sheets have no tab marker to change.
    if (savedActiveSheet_ < SheetCount() && IsWorksheet(savedActiveSheet_)) SheetAt(savedActiveSheet_).SetTabSelected(false);
    if (IsWorksheet(activeSheet_)) SheetAt(activeSheet_).SetTabSelected(true);
    pugi::xml_node view = WorkbookView(true);
    pugi::xml_attribute active = view.attribute("activeTab");
    if (!active) active = view.append_attribute("activeTab");
    active = activeSheet_;
    // firstSheet is the first tab shown; it is lowered to the active tab when it lies past it.
    if (view.attribute("firstSheet").as_int(0) > activeSheet_) view.attribute("firstSheet") = activeSheet_;
    workbookChanged_ = true;
  }

  bool dropCalculationChain = false;
  for (SheetEntry& entry : sheets_) {
    // Sheets never read or not modified keep their original bytes in the package.
    if (entry.sheet && entry.sheet->modified()) {
      // Above 1,000,000 cells the XML is produced and deflated in 1 MiB pieces; smaller sheets are
      // built whole, which is faster.
      if (entry.sheet->CellCount() > kStreamedSheetCells) {
        // A sheet of a million cells is tens of megabytes of text: it is deflated as it is
        // written instead of being held whole.
        DeflateStream stream;
        entry.sheet->WriteXml([&](std::string_view piece) { stream.Add(piece); }, kStreamedPiece);
        package_.WriteDeflated(entry.part, stream.Finish());
      } else {
        Write(entry.part, entry.sheet->ToXml());
      }
      // Any rewritten sheet that had formulas makes the calculation chain stale.
      dropCalculationChain |= entry.sheet->hadFormulas();
    }
  }
  if (styles_.modified() || stylesPartNew_) {
    Write(stylesPart_, styles_.ToXml());
    if (stylesPartNew_) {
      // The target is the part name with the workbook's folder cut off. stylesPartNew_ is cleared
      // so a second Save does not add a second relationship.
      AddRelationship(relationship::kStyles, stylesPart_.substr(FolderOf(workbookPart_).size()));
      SetOverride(stylesPart_, content_type::kStyles);
      stylesPartNew_ = false;
    }
  }
  // Strings never loaded cannot have changed, and their part is copied as it was.
  if (stringsLoaded_ && strings_.modified()) {
    if (stringsPart_.empty()) {
      stringsPart_ = NewPartName("sharedStrings");
      AddRelationship(relationship::kSharedStrings, stringsPart_.substr(FolderOf(workbookPart_).size()));
      SetOverride(stringsPart_, content_type::kSharedStrings);
    }
    Write(stringsPart_, strings_.ToXml());
  }
  if (dropCalculationChain) {
    // The calculation chain lists formula cells; a rewritten sheet may have lost some, and a
    // stale chain makes the spreadsheet repair the file. It is rebuilt on the next calculation.
    for (pugi::xml_node node : workbookRelationships_.document_element().children()) {
      if (relationship::kCalcChain == node.attribute("Type").value()) {
        const std::string part = ResolveTarget(workbookPart_, node.attribute("Target").value());
        // Parts and overrides are removed while the list is walked; the relationships themselves
        // go afterwards, since removing them during this loop would break the iteration.
        package_.Remove(part);
        RemoveOverride(part);
      }
    }
    RemoveRelationship(relationship::kCalcChain);
  }
  // These three are written last because the steps above can add relationships and overrides or
  // change the workbook.
  if (workbookChanged_) Write(workbookPart_, PrintXml(workbook_));
  if (relationshipsChanged_) Write(RelationshipsPartOf(workbookPart_), PrintXml(workbookRelationships_));
  if (contentTypesChanged_) Write("[Content_Types].xml", PrintXml(contentTypes_));

  // The archive goes to the file as it is read back: no copy of the whole in memory.
  WriteFileAtomically(path, [&](const PieceWriter& write) {
    try {
      package_.SerializeTo(write);
    } catch (const Error& error) {
      // The same reason is rethrown with the destination path, so the message names the file the
      // caller asked for.
      throw Error(path, error.reason());
    }
  });

  // Reached only after a successful write; on failure the flags and modified marks stay set, so a
  // later Save writes everything again.
  for (SheetEntry& entry : sheets_) {
    if (entry.sheet) entry.sheet->MarkSaved();
  }
  savedActiveSheet_ = activeSheet_;
  workbookChanged_ = relationshipsChanged_ = contentTypesChanged_ = false;
  // path_ now names the saved file, so later errors refer to it.
  path_ = path;
}

}  // namespace corvane::xlsx

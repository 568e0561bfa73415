/*
 * Tests the workbook layer end to end. Each test builds or opens a workbook, edits it through Book
 * and Sheet, and saves it. It then checks the result by reopening the file or by reading its zip
 * parts directly. Repack and RewriteRelationships reach into a saved file's parts to shape it as
 * another program or a damaged file would, so Open and Save meet those shapes. Files live in a
 * TempFolder per test. Save replaces a file through a temporary sibling path, and the failure
 * tests block that path.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "xlsx/book.h"
#include "xlsx/error.h"
#include "xlsx/file_io.h"
#include "xlsx/xml_text.h"
#include "xlsx/zip_package.h"

namespace corvane::xlsx {
namespace {

using corvane::testing::ReadBytes;
using corvane::testing::TempFolder;
using corvane::testing::WriteBytes;

// Interns the operation in the book's shared style table and returns the id that ApplyStyle takes.
uint32_t Op(Book& book, StyleOp op) { return book.styles().Intern(op); }

// Changes parts of a saved workbook directly, as another program would have written them.
template <typename Change>
void Repack(const std::filesystem::path& file, Change&& change) {
  // The whole archive is loaded, changed in memory by the callback, serialized and written back
  // over the same path, so every edit must be finished inside `change`.
  ZipPackage package = ZipPackage::Open(file);
  change(package);
  const std::string bytes = package.Serialize();
  WriteBytes(file, bytes);
}

// Only the first occurrence is replaced. If `from` is missing, the ASSERT fails the current test
// with that text, but it returns only from this helper, so the caller carries on with the text
// unchanged.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// A new workbook of sheets "Sheet1" and "2R", `text` in A1 of sheet `index`.
void SaveTwoSheets(const std::filesystem::path& file, int index, const std::string& text) {
  auto book = Book::Create();
  book->AddSheet("2R");
  // `index` 0 puts the text on Sheet1; 1 puts it on 2R.
  book->SheetAt(index).SetText(1, 1, text);
  book->Save(file);
}

// Edits the workbook's relationships as a damaged or odd file would have them.
void RewriteRelationships(ZipPackage& package, std::initializer_list<std::pair<std::string, std::string>> edits) {
  // Edits run in order on one text, so a later edit sees the earlier ones, and each `from` must be
  // present.
  const char* rels = "xl/_rels/workbook.xml.rels";
  std::string text = package.Read(rels);
  for (const auto& [from, to] : edits) Replace(text, from, to);
  package.Write(rels, text);
}

TEST(Book, ValuesFormatsAndSizesSurviveSavingAndReading) {
  TempFolder folder;
  const auto file = folder / "round.xlsx";
  {
    auto book = Book::Create();
    Sheet& sheet = book->SheetAt(0);
    // Text that reads as a number is stored as one: the leading zero goes and A1 reads back as the
    // number 950.
    sheet.SetText(1, 1, "0950");
    // Leading spaces and half-width kana must come back unchanged as text.
    sheet.SetText(1, 2, "  ﾄﾘｹｼ");
    // Date-like text is expected back as a number whose style carries number format 14, checked
    // below.
    sheet.SetText(1, 3, "2024/05/26");
    sheet.SetNumber(1, 4, 12.5);
    // The control character between a and b is dropped, so the cell reads back as "ab".
    sheet.SetText(2, 1, "a\x01" "b");
    // The fill covers A1:B1; 39 + 7 is checked below as Indexed(46).
    sheet.ApplyStyle(Area{1, 1, 1, 2}, Op(*book, {StyleOp::Kind::FillColor, 39 + 7, 0, {}}));
    sheet.ApplyStyle(CellArea(1, 2), Op(*book, {StyleOp::Kind::FontSize, 0, 10, {}}));
    // A hair border over rows 1-2 and columns 1-2. The shared edge between the rows is checked
    // from both sides: B1's bottom and B2's top.
    sheet.ApplyBorder(Area{1, 1, 2, 2}, 12, LineStyle::Hair);
    sheet.SetColumnWidth(3, 3, 15);
    // Rows 3 and 4 take height 48; row 5 is left alone and reads back at the default 13.5.
    sheet.SetRowHeight(Area{3, 1, 4, 1}, 48);
    sheet.Merge(Area{5, 1, 5, 2});
    book->AddSheet("成績");
    book->Save(file);
  }
  auto book = Book::Open(file);
  ASSERT_EQ(book->SheetCount(), 2);
  EXPECT_EQ(book->SheetName(1), "成績");
  Sheet& sheet = book->SheetAt(0);
  EXPECT_EQ(sheet.ValueAt(1, 1).type, CellType::Number);
  EXPECT_EQ(sheet.ValueAt(1, 1).number, 950);
  EXPECT_EQ(sheet.ValueAt(1, 2).text, "  ﾄﾘｹｼ");
  EXPECT_EQ(sheet.ValueAt(1, 3).number, 45438);
  EXPECT_EQ(book->styles().Format(sheet.StyleAt(1, 3)).numberFormat, 14);
  EXPECT_EQ(sheet.ValueAt(1, 4).number, 12.5);
  EXPECT_EQ(sheet.ValueAt(2, 1).text, "ab");
  const StyleSheet& styles = book->styles();
  EXPECT_EQ(styles.FillOf(sheet.StyleAt(1, 1)).foreground, Color::Indexed(46));
  EXPECT_EQ(styles.FontOf(sheet.StyleAt(1, 2)).size, 10);
  // A1 has no font op of its own, so its size and name come from the new workbook's default font.
  EXPECT_EQ(styles.FontOf(sheet.StyleAt(1, 1)).size, 11);
  EXPECT_EQ(styles.FontOf(sheet.StyleAt(1, 1)).name, "ＭＳ Ｐゴシック");
  EXPECT_EQ(styles.BorderOf(sheet.StyleAt(1, 2)).bottom.style, LineStyle::Hair);
  EXPECT_EQ(styles.BorderOf(sheet.StyleAt(2, 2)).top.style, LineStyle::Hair);
  EXPECT_EQ(sheet.ColumnWidth(3), 15);
  EXPECT_EQ(sheet.RowHeight(4), 48);
  EXPECT_EQ(sheet.RowHeight(5), 13.5);
  ASSERT_EQ(sheet.merged().size(), 1u);
  EXPECT_EQ(sheet.merged()[0], (Area{5, 1, 5, 2}));
}

TEST(Book, RewrittenSheetKeepsItsViewPageSetupAndDrawingLink) {
  TempFolder folder;
  const auto file = folder / "settings.xlsx";
  // Starts from a saved blank workbook and swaps in a sheet whose top-level elements are given in
  // schema order.
  Book::Create()->Save(file);
  const std::string sheetXml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<sheetPr><tabColor rgb=\"FFFF0000\"/></sheetPr><dimension ref=\"A1:B2\"/>"
      "<sheetViews><sheetView zoomScale=\"85\" workbookViewId=\"0\"><pane ySplit=\"6\" topLeftCell=\"A7\" "
      "activePane=\"bottomLeft\" state=\"frozen\"/></sheetView></sheetViews>"
      "<sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"13.5\" x14ac:dyDescent=\"0.15\" "
      "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\"/>"
      "<cols><col min=\"1\" max=\"1\" width=\"4.625\" customWidth=\"1\"/></cols>"
      "<sheetData><row r=\"1\" spans=\"1:2\"><c r=\"A1\"><f>1+1</f><v>2</v></c><c r=\"B1\"><v>7</v></c></row></sheetData>"
      "<conditionalFormatting sqref=\"A1\"><cfRule type=\"cellIs\" priority=\"1\" operator=\"equal\">"
      "<formula>2</formula></cfRule></conditionalFormatting>"
      "<pageMargins left=\"0.5\" right=\"0.5\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
      "<pageSetup paperSize=\"9\" orientation=\"landscape\"/><drawing r:id=\"rId1\"/></worksheet>";
  // The calcChain relationship is added by hand so that the workbook points at the chain part.
  Repack(file, [&](ZipPackage& package) {
    package.Write("xl/worksheets/sheet1.xml", sheetXml);
    // A calculation chain naming the formula cell.
    package.Write("xl/calcChain.xml",
                  "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><c r=\"A1\" i=\"1\"/></calcChain>");
    std::string relationships = package.Read("xl/_rels/workbook.xml.rels");
    Replace(relationships, "</Relationships>",
            "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain\" "
            "Target=\"calcChain.xml\"/></Relationships>");
    package.Write("xl/_rels/workbook.xml.rels", relationships);
  });

  {
    auto book = Book::Open(file);
    Sheet& sheet = book->SheetAt(0);
    // The width written as 4.625 reads back as 4.
    EXPECT_EQ(sheet.ColumnWidth(1), 4);
    // Writing a cell in row 3 forces this sheet to be rewritten, and its dimension must grow from
    // A1:B2 to A1:B3 (checked below).
    sheet.SetText(3, 1, "追加");
    book->Save(file);
  }
  const ZipPackage package = ZipPackage::Open(file);
  const std::string written = package.Read("xl/worksheets/sheet1.xml");
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(written.c_str()));
  std::vector<std::string> order;
  // Collects the top-level element names in document order, to compare with the order written in
  // sheetXml.
  for (pugi::xml_node child : document.document_element().children()) order.push_back(child.name());
  const std::vector<std::string> expected = {"sheetPr",   "dimension",    "sheetViews",
                                             "sheetFormatPr", "cols",     "sheetData",
                                             "conditionalFormatting", "pageMargins", "pageSetup",
                                             "drawing"};
  EXPECT_EQ(order, expected);
  EXPECT_NE(written.find("zoomScale=\"85\""), std::string::npos);
  EXPECT_NE(written.find("state=\"frozen\""), std::string::npos);
  EXPECT_NE(written.find("orientation=\"landscape\""), std::string::npos);
  EXPECT_NE(written.find("<drawing r:id=\"rId1\"/>"), std::string::npos);
  EXPECT_NE(written.find("x14ac:dyDescent=\"0.15\""), std::string::npos);
  // The formula cell keeps both its f and its cached v.
  EXPECT_NE(written.find("<c r=\"A1\"><f>1+1</f><v>2</v></c>"), std::string::npos);  // formula kept
  EXPECT_NE(written.find("<dimension ref=\"A1:B3\"/>"), std::string::npos);
  // The rewritten sheet held formulas, so the calculation chain is gone with its references.
  EXPECT_FALSE(package.Has("xl/calcChain.xml"));
  // The workbook relationship to the chain part is dropped with it.
  EXPECT_EQ(package.Read("xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
}

TEST(Book, AppendedStylesLeaveExistingRecordsAndIndexesAlone) {
  TempFolder folder;
  const auto file = folder / "styles.xlsx";
  {
    auto book = Book::Create();
    Sheet& sheet = book->SheetAt(0);
    // The first session creates records before the snapshot: a font name and a custom number
    // format on sheet 1, and a fill on the second sheet.
    sheet.SetText(1, 1, "bold");
    sheet.ApplyStyle(CellArea(1, 1), Op(*book, {StyleOp::Kind::FontName, 0, 0, "Arial"}));
    sheet.ApplyStyle(CellArea(1, 1), Op(*book, {StyleOp::Kind::NumberFormat, book->styles().NumberFormatId("0.0"), 0, {}}));
    book->AddSheet("untouched");
    book->SheetAt(1).SetText(1, 1, "x");
    book->SheetAt(1).ApplyStyle(CellArea(1, 1), Op(*book, {StyleOp::Kind::FillColor, 10, 0, {}}));
    book->Save(file);
  }
  // The styles part and the second sheet are snapshotted between the two saves.
  const std::string before = ZipPackage::Open(file).Read("xl/styles.xml");
  const std::string untouchedBefore = ZipPackage::Open(file).Read("xl/worksheets/sheet2.xml");
  {
    auto book = Book::Open(file);
    Sheet& sheet = book->SheetAt(0);
    // The second session touches only sheet 1. A font colour over A1:C3 and a new number format on
    // B2 both need new records.
    sheet.ApplyStyle(Area{1, 1, 3, 3}, Op(*book, {StyleOp::Kind::FontColor, 10, 0, {}}));
    sheet.SetText(2, 2, "1.5");
    sheet.ApplyStyle(CellArea(2, 2), Op(*book, {StyleOp::Kind::NumberFormat, book->styles().NumberFormatId("#,##0.000"), 0, {}}));
    book->Save(file);
  }
  const ZipPackage package = ZipPackage::Open(file);
  // The sheet with no edits must be written byte for byte as it was read.
  EXPECT_EQ(package.Read("xl/worksheets/sheet2.xml"), untouchedBefore);
  pugi::xml_document old, now;
  ASSERT_TRUE(old.load_string(before.c_str()));
  ASSERT_TRUE(now.load_string(package.Read("xl/styles.xml").c_str()));
  // In each collection, every record that existed before must sit at the same position with
  // identical XML, so new records can only follow them.
  for (const char* collection : {"numFmts", "fonts", "fills", "borders", "cellXfs"}) {
    pugi::xml_node a = old.document_element().child(collection).first_child();
    pugi::xml_node b = now.document_element().child(collection).first_child();
    int kept = 0;
    // `b` walks the new records in step with `a`, and the loop ends when the old list ends.
    for (; a; a = a.next_sibling(), b = b.next_sibling(), ++kept) {
      ASSERT_TRUE(b) << collection;
      EXPECT_EQ(PrintXml(a), PrintXml(b)) << collection << " record " << kept;
    }
    // Fails if a collection was empty or missing in the old part, since the loop would then have
    // checked nothing.
    EXPECT_GT(kept, 0) << collection;
  }
  // The untouched sheet's fill still resolves to the same record.
  auto book = Book::Open(file);
  // The fill with indexed colour 10, set in the first session, still resolves through the cell's
  // style index.
  EXPECT_EQ(book->styles().FillOf(book->SheetAt(1).StyleAt(1, 1)).foreground, Color::Indexed(10));
  EXPECT_EQ(book->styles().NumberFormatCode(book->styles().Format(book->SheetAt(0).StyleAt(2, 2)).numberFormat),
            "#,##0.000");
  EXPECT_EQ(book->styles().FontOf(book->SheetAt(0).StyleAt(1, 1)).name, "Arial");
  EXPECT_EQ(book->styles().FontOf(book->SheetAt(0).StyleAt(1, 1)).color, Color::Indexed(10));
}

TEST(Book, FailedSaveLeavesTheOldFileAndNamesIt) {
  TempFolder folder;
  const auto file = folder / "keep.xlsx";
  auto book = Book::Create();
  book->SheetAt(0).SetText(1, 1, "first");
  book->Save(file);
  // The bytes of the first good save, compared after each failure below.
  const std::string saved = ReadBytes(file);
  book->SheetAt(0).SetText(1, 1, "second");

  // The temporary file's place is taken by a folder: the write cannot start. (Tests run as
  // root, for whom a read-only folder stops nothing.)
  std::filesystem::create_directory(TemporaryPathFor(file));
  // A folder already sits at the temporary path, so the write cannot start.
  try {
    book->Save(file);
    FAIL() << "saved through a blocked temporary file";
  } catch (const Error& error) {
    // The Error carries the target path, and its message names the file.
    EXPECT_EQ(error.file(), file);
    EXPECT_NE(std::string(error.what()).find("keep.xlsx"), std::string::npos);
  }
  // The failed save left the previous content in place.
  EXPECT_EQ(ReadBytes(file), saved);
  // Clears the block so that later saves can use the temporary path again.
  std::filesystem::remove(TemporaryPathFor(file));

  // The target is a folder: the temporary file is written, the rename fails and is undone.
  const auto directory = folder / "dir.xlsx";
  std::filesystem::create_directory(directory);
  std::filesystem::create_directory(directory / "inside");
  // Saving onto a non-empty folder throws, the folder and its content survive, and the temporary
  // file is removed.
  EXPECT_THROW(book->Save(directory), Error);
  EXPECT_TRUE(std::filesystem::is_directory(directory / "inside"));
  EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(directory)));

  // A missing folder.
  EXPECT_THROW(book->Save(folder / "missing" / "x.xlsx"), Error);

  // A save streams the archive into its temporary file: a failure after some pieces are
  // written still leaves the old file whole and no temporary file behind.
  EXPECT_THROW(WriteFileAtomically(file,
                                   [&](const PieceWriter& write) {
                                     // 100 bytes reach the temporary file before the callback
                                     // throws.
                                     write(saved.substr(0, 100));
                                     throw Error(file, "壊れた部品");
                                   }),
               Error);
  EXPECT_EQ(ReadBytes(file), saved);
  EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(file)));
  // Pieces written in order make the same file as the whole written at once.
  const auto copy = folder / "copy.xlsx";
  WriteFileAtomically(copy, [&](const PieceWriter& write) {
    // Pieces of 1000 bytes. A string_view substr clamps the last piece to what is left, so no byte
    // is repeated or lost.
    for (std::size_t at = 0; at < saved.size(); at += 1000) write(std::string_view(saved).substr(at, 1000));
  });
  EXPECT_EQ(ReadBytes(copy), saved);

  // And the workbook still saves once the way is clear.
  book->Save(file);
  // The text "second" shows that the book's in-memory edit survived all the failed saves.
  EXPECT_EQ(Book::Open(file)->SheetAt(0).ValueAt(1, 1).text, "second");
}

TEST(Book, ReadOnlyWorkbooksAreLeftAloneAndLinksAreWrittenThrough) {
#ifndef _WIN32
  namespace fs = std::filesystem;
  // POSIX permission bits and symlinks are exercised only off Windows; on Windows the test body is
  // empty.
  TempFolder folder;
  auto book = Book::Create();
  book->SheetAt(0).SetText(1, 1, "first");

  // A file the user made read-only: refused with its name, untouched, still read-only.
  const auto locked = folder / "locked.xlsx";
  book->Save(locked);
  const std::string before = ReadBytes(locked);
  // Clears every write bit.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  book->SheetAt(0).SetText(1, 1, "second");
  try {
    book->Save(locked);
    FAIL() << "replaced a read-only workbook";
  } catch (const Error& error) {
    // The message carries the read-only wording and the error names the file.
    EXPECT_NE(std::string(error.what()).find("読み取り専用"), std::string::npos) << error.what();
    EXPECT_EQ(error.file(), locked);
  }
  EXPECT_EQ(ReadBytes(locked), before);
  // The owner write bit is still clear after the refused save.
  EXPECT_EQ(fs::status(locked).permissions() & fs::perms::owner_write, fs::perms::none);

  // A workbook reached through a link: the link stays, its target gets the new content and
  // keeps its own permissions.
  const auto real = folder / "real.xlsx";
  book->Save(real);
  // Owner read and write only, a mode a save using default permissions would not keep, so the
  // check below would catch a change.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  const auto link = folder / "link.xlsx";
  fs::create_symlink(real, link);
  book->SheetAt(0).SetText(1, 1, "third");
  // The save goes through the link rather than to the real path.
  book->Save(link);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Book::Open(real)->SheetAt(0).ValueAt(1, 1).text, "third");
  // Masking with perms::all drops the special bits before the comparison.
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
#endif
}

TEST(Book, DamagedWorkbooksAreRefusedWithTheirName) {
  TempFolder folder;
  const auto notZip = folder / "garbage.xlsx";
  // Plain text written under a workbook name.
  WriteBytes(notZip, "this is not a workbook");
  try {
    Book::Open(notZip);
    FAIL();
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("garbage.xlsx"), std::string::npos);
  }
  // A refused open leaves the file unchanged.
  EXPECT_EQ(ReadBytes(notZip), "this is not a workbook");

  const auto good = folder / "good.xlsx";
  Book::Create()->Save(good);
  const std::string bytes = ReadBytes(good);
  const auto truncated = folder / "truncated.xlsx";
  // Only the first half of a good archive.
  WriteBytes(truncated, bytes.substr(0, bytes.size() / 2));
  EXPECT_THROW(Book::Open(truncated), Error);

  const auto badSheet = folder / "badsheet.xlsx";
  WriteBytes(badSheet, bytes);
  // The sheet XML is left unclosed inside an otherwise good package.
  Repack(badSheet, [](ZipPackage& package) { package.Write("xl/worksheets/sheet1.xml", "<worksheet><sheetData>"); });
  auto book = Book::Open(badSheet);  // sheets are read when first used
  // The parse error comes up on first access to the sheet, not on Open.
  EXPECT_THROW(book->SheetAt(0), Error);
  EXPECT_THROW(Book::Open(folder / "absent.xlsx"), Error);
}

// A workbook without styles whose sheet sits where new styles would go: the new styles take
// another name and the sheet stays.
TEST(Book, NewStylesNeverTakeTheNameOfAnExistingPart) {
  TempFolder folder;
  const auto file = folder / "odd.xlsx";
  // Sheet 2R holds "second".
  SaveTwoSheets(file, 1, "second");
  Repack(file, [](ZipPackage& package) {
    package.Write("xl/styles.xml", package.Read("xl/worksheets/sheet2.xml"));
    RewriteRelationships(package, {{"Target=\"worksheets/sheet2.xml\"", "Target=\"styles.xml\""},
                                   {"relationships/styles\"", "relationships/none\""}});
  });
  {
    auto book = Book::Open(file);
    book->SheetAt(0).SetText(1, 1, "first");
    // A style now has to be written to a new part, and that part must not be styles.xml, where
    // sheet 2R lives.
    book->SheetAt(0).ApplyStyle(Area{1, 1, 1, 1}, Op(*book, {StyleOp::Kind::FontSize, 0, 12.5, {}}));
    book->Save(file);
  }
  auto again = Book::Open(file);
  EXPECT_EQ(again->SheetAt(1).ValueAt(1, 1).text, "second");
  EXPECT_EQ(again->SheetAt(0).ValueAt(1, 1).text, "first");
}

// One zip entry named for two roles would be saved over by one of them: such a workbook is
// damaged.
TEST(Book, OneFileServingTwoRolesMakesTheWorkbookDamaged) {
  TempFolder folder;
  const auto good = folder / "good.xlsx";
  SaveTwoSheets(good, 0, "one");
  // Each case retargets one relationship onto a part that another relationship already uses.
  const struct {
    const char* what;
    const char* from;
    const char* to;
  } cases[] = {
      {"strings on a sheet", "Target=\"sharedStrings.xml\"", "Target=\"worksheets/sheet2.xml\""},
      {"styles on a sheet", "Target=\"styles.xml\"", "Target=\"worksheets/sheet1.xml\""},
      {"two sheets on one part", "Target=\"worksheets/sheet2.xml\"", "Target=\"worksheets/sheet1.xml\""},
  };
  for (const auto& c : cases) {
    const auto file = folder / (std::string(c.what) + ".xlsx");
    // Each case gets a fresh copy of the good workbook.
    WriteBytes(file, ReadBytes(good));
    Repack(file, [&](ZipPackage& package) { RewriteRelationships(package, {{c.from, c.to}}); });
    const std::string before = ReadBytes(file);
    try {
      Book::Open(file);
      ADD_FAILURE() << c.what;
    } catch (const Error& error) {
      // The message carries the wording for a part used from two places.
      EXPECT_NE(std::string(error.what()).find("二か所から使われています"), std::string::npos) << c.what << ": " << error.what();
    }
    // Opening refuses without writing anything to the file.
    EXPECT_EQ(ReadBytes(file), before) << c.what;
  }
}

TEST(Book, RenamingASheetFollowsItInDefinedNames) {
  TempFolder folder;
  const auto file = folder / "names.xlsx";
  Book::Create()->Save(file);
  Repack(file, [](ZipPackage& package) {
    std::string workbook = package.Read("xl/workbook.xml");
    // Adds a print area scoped to sheet 0 and a name whose formula holds the sheet name twice:
    // once inside a string literal and once as a quoted reference.
    Replace(workbook, "</sheets>",
            "</sheets><definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Sheet1!$A$1:$C$5</definedName>"
            "<definedName name=\"Label\">\"Sheet1!\"&amp;'Sheet1'!$B$2</definedName></definedNames>");
    package.Write("xl/workbook.xml", workbook);
  });
  auto book = Book::Open(file);
  // The new name starts with a digit, so references to it must be quoted.
  book->RenameSheet(0, "1R");
  // A slash, a control character and a 32-character name are each refused, and the sheet keeps the
  // name 1R.
  EXPECT_THROW(book->RenameSheet(0, "a/b"), std::invalid_argument);
  EXPECT_THROW(book->RenameSheet(0, std::string("a\x01")), std::invalid_argument);
  EXPECT_THROW(book->RenameSheet(0, "1234567890123456789012345678901X"), std::invalid_argument);
  book->AddSheet("2R");
  // Names clash without regard to case, so 1r collides with sheet 0's 1R.
  EXPECT_THROW(book->RenameSheet(1, "1r"), std::invalid_argument);
  EXPECT_THROW(book->AddSheet("2R"), std::invalid_argument);
  book->Save(file);
  const std::string workbook = ZipPackage::Open(file).Read("xl/workbook.xml");
  EXPECT_NE(workbook.find(">'1R'!$A$1:$C$5<"), std::string::npos) << workbook;
  // Only the reference is renamed; the string literal keeps its Sheet1! text.
  EXPECT_NE(workbook.find(">\"Sheet1!\"&amp;'1R'!$B$2<"), std::string::npos) << workbook;
}

TEST(Book, TheActiveSheetMovesTheSelectedTab) {
  TempFolder folder;
  const auto file = folder / "tabs.xlsx";
  {
    auto book = Book::Create();
    book->AddSheet("b");
    book->AddSheet("c");
    book->Save(file);
  }
  {
    auto book = Book::Open(file);
    EXPECT_EQ(book->ActiveSheet(), 0);
    // Index 2 is the third sheet, c.
    book->SetActiveSheet(2);
    book->Save(file);
  }
  const ZipPackage package = ZipPackage::Open(file);
  EXPECT_NE(package.Read("xl/workbook.xml").find("activeTab=\"2\""), std::string::npos);
  // The first sheet, selected before, loses its tabSelected mark.
  EXPECT_EQ(package.Read("xl/worksheets/sheet1.xml").find("tabSelected"), std::string::npos);
  EXPECT_NE(package.Read("xl/worksheets/sheet3.xml").find("tabSelected=\"1\""), std::string::npos);
  EXPECT_EQ(Book::Open(file)->ActiveSheet(), 2);
}

TEST(Book, SharedStringsKeepRichEntriesAndAppendNewOnes) {
  TempFolder folder;
  const auto file = folder / "strings.xlsx";
  Book::Create()->Save(file);
  // A shared table holds a plain entry and a bold run with a phonetic run, and A1 points at entry
  // 1.
  Repack(file, [](ZipPackage& package) {
    package.Write("xl/sharedStrings.xml",
                  "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"2\" uniqueCount=\"2\">"
                  "<si><t>plain</t></si><si><r><rPr><b/></rPr><t>rich</t></r><rPh sb=\"0\" eb=\"1\"><t>ﾘｯﾁ</t></rPh></si></sst>");
    std::string relationships = package.Read("xl/_rels/workbook.xml.rels");
    Replace(relationships, "</Relationships>",
            "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"sharedStrings.xml\"/></Relationships>");
    package.Write("xl/_rels/workbook.xml.rels", relationships);
    std::string sheet = package.Read("xl/worksheets/sheet1.xml");
    Replace(sheet, "<sheetData/>", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row></sheetData>");
    package.Write("xl/worksheets/sheet1.xml", sheet);
  });
  {
    auto book = Book::Open(file);
    Sheet& sheet = book->SheetAt(0);
    EXPECT_EQ(sheet.ValueAt(1, 1).text, "rich");
    sheet.SetText(2, 1, "plain");  // shares entry 0
    sheet.SetText(3, 1, "rich");   // a plain "rich" is not the bold one
    // Leading and trailing spaces need xml:space="preserve", checked below.
    sheet.SetText(4, 1, " lead and trail ");
    book->Save(file);
  }
  const std::string strings = ZipPackage::Open(file).Read("xl/sharedStrings.xml");
  // The rich entry is written back with its runs and phonetic text intact.
  EXPECT_NE(strings.find("<si><r><rPr><b/></rPr><t>rich</t></r><rPh sb=\"0\" eb=\"1\"><t>ﾘｯﾁ</t></rPh></si>"),
            std::string::npos);
  EXPECT_NE(strings.find("<si><t xml:space=\"preserve\"> lead and trail </t></si>"), std::string::npos);
  auto book = Book::Open(file);
  Sheet& sheet = book->SheetAt(0);
  EXPECT_EQ(sheet.ValueAt(1, 1).text, "rich");
  EXPECT_EQ(sheet.ValueAt(2, 1).text, "plain");
  EXPECT_EQ(sheet.ValueAt(3, 1).text, "rich");
  EXPECT_EQ(sheet.ValueAt(4, 1).text, " lead and trail ");
  // Four entries: the two read in, the plain "rich" and the spaced text. "plain" was reused.
  EXPECT_EQ(book->strings().size(), 4u);
}

}  // namespace
}  // namespace corvane::xlsx

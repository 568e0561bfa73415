// The workbook engine on mutated workbooks. An input starting with "PK" is the file itself
// (the zip layer); any other input is a list of parts, each "@@ NAME\n" and its bytes up to
// the next such line, zipped here, so that mutations reach the XML readers behind the zip's
// checksums. The workbook is opened, every sheet read, one sheet written to and the workbook
// saved; the saved file must open again and show what was written.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_file.h"
#include "xlsx/book.h"
#include "xlsx/error.h"
#include "xlsx/zip_package.h"

using namespace corvane;
using namespace corvane::xlsx;

namespace {

// The parts of the list form, zipped.
std::string ZipParts(std::string_view input) {
  ZipPackage package;
  constexpr std::string_view kMark = "@@ ";
  std::size_t at = input.starts_with(kMark) ? 0 : input.find("\n@@ ");
  while (at != std::string_view::npos) {
    if (input[at] == '\n') ++at;
    const std::size_t nameEnd = input.find('\n', at);
    if (nameEnd == std::string_view::npos) break;
    const std::string name(input.substr(at + kMark.size(), nameEnd - at - kMark.size()));
    std::size_t next = input.find("\n@@ ", nameEnd);
    const std::size_t end = next == std::string_view::npos ? input.size() : next;
    if (!name.empty()) package.Write(name, std::string(input.substr(nameEnd + 1, end - nameEnd - 1)));
    at = next;
  }
  return package.Serialize();
}

void ReadEverything(Book& book) {
  for (int i = 0; i < book.SheetCount(); ++i) {
    book.SheetName(i);
    if (!book.IsWorksheet(i)) continue;
    Sheet& sheet = book.SheetAt(i);
    for (const Row& row : sheet.rows()) {
      sheet.RowHeight(row.index);
      for (const Cell& cell : row.cells) {
        sheet.ValueAt(row.index, cell.column);
        const uint32_t style = sheet.StyleAt(row.index, cell.column);
        book.styles().Format(style);
        book.styles().FontOf(style);
        book.styles().FillOf(style);
        book.styles().BorderOf(style);
      }
    }
    for (const ColumnRun& run : sheet.columns()) sheet.ColumnWidth(run.first);
    sheet.DrawingLink();
  }
}

int FirstWorksheet(Book& book) {
  for (int i = 0; i < book.SheetCount(); ++i)
    if (book.IsWorksheet(i)) return i;
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Parts past this are refused as damaged; keeps inflation bombs from the runner's memory.
  ZipPackage::SetPartSizeLimit(std::uint64_t{16} << 20);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string file;
  if (input.starts_with("PK")) {
    file.assign(input);
  } else {
    try {
      file = ZipParts(input);
    } catch (const Error&) {
      return 0;
    }
  }
  const auto path = fuzz::WriteScratch("book.xlsx", reinterpret_cast<const uint8_t*>(file.data()), file.size());
  const auto savedPath = fuzz::ScratchFolder() / "saved.xlsx";

  std::string sheetName;
  try {
    auto book = Book::Open(path);
    ReadEverything(*book);
    const int index = FirstWorksheet(*book);
    if (index < 0) return 0;
    Sheet& sheet = book->SheetAt(index);
    sheet.SetText(1, 1, "fuzz");
    sheet.SetNumber(2, 2, 1.5);
    StyleOp bold{StyleOp::Kind::FontSize, 0, 12.5, {}};
    sheet.ApplyStyle(Area{1, 1, 2, 2}, book->styles().Intern(bold));
    PageSetup setup;
    setup.landscape = true;
    setup.fitToPage = true;
    sheet.SetPageSetup(setup);
    sheet.SetPageBreaks(PageBreaks{{2}, {2}});
    book->SetPrintTitles(index, PrintTitles{1, 1, 1, 1});
    const Area printed{1, 1, 2, 2};
    book->SetPrintArea(index, &printed);
    sheetName = book->SheetName(index);
    book->Save(savedPath);
  } catch (const Error&) {
    return 0;  // a damaged workbook is reported, which is what it should be
  }

  // What we saved must open again and show what was written.
  try {
    auto again = Book::Open(savedPath);
    const int index = again->FindSheet(sheetName);
    if (index < 0) {
      std::fprintf(stderr, "saved workbook lost sheet '%s'\n", sheetName.c_str());
      std::abort();
    }
    ReadEverything(*again);
    const CellValue a1 = again->SheetAt(index).ValueAt(1, 1);
    if (a1.type != CellType::SharedString || a1.text != "fuzz") {
      std::fprintf(stderr, "saved workbook lost A1\n");
      std::abort();
    }
  } catch (const Error& e) {
    std::fprintf(stderr, "saved workbook does not open again: %s\n", e.what());
    std::abort();
  }
  return 0;
}

// Writes the seed corpora of the fuzz targets from the sample archive and from small
// workbooks made with the engine: corvane_fuzz_seeds OUT writes OUT/<target>/ for each target.
// Record seeds are one record per file (and a few files of three), prefixed by the byte that
// picks their reader; workbooks come both as files and as lists of parts.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "records/reader_registry.h"
#include "tools/sample_archive.h"
#include "xlsx/book.h"

using namespace corvane;
namespace fs = std::filesystem;

namespace {

// Counted per two-character type prefix across the whole archive in `kept`, so the seventh "XY"
// record met in any file is skipped.
constexpr int kPerType = 6;  // records of one type kept as seeds

// Creates missing parent folders and truncates an existing file. A failed stream throws
// runtime_error, which main turns into exit code 1.
void WriteFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Binary mode keeps the CR LF bytes for Records. A file that cannot be opened reads as empty and
// gives no records.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records of a file, CR LF kept.
std::vector<std::string> Records(const std::string& text) {
  std::vector<std::string> records;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The end moves past the LF, so the LF stays in its record; with no LF left, the rest is the
    // last record. For example, "AB1\r\nCD2" splits into "AB1\r\n" and "CD2", and empty text gives
    // none.
    end = end == std::string::npos ? text.size() : end + 1;
    records.push_back(text.substr(start, end - start));
    start = end;
  }
  return records;
}

// The byte is the type's index in ReaderTypes(), matching record_readers_fuzz, which picks data[0]
// % (types.size() + 1). The list is built once, on the first call.
char ReaderByte(std::string_view type) {
  static const auto types = ReaderTypes();
  for (std::size_t i = 0; i < types.size(); ++i)
    if (types[i] == type) return static_cast<char>(i);
  return static_cast<char>(types.size());  // the common race-key reader
}

// Generates a sample archive under OUT/sample-archive, turns its records into seeds and deletes
// the archive afterwards, so only the target folders remain in OUT.
void RecordSeeds(const fs::path& out) {
  const fs::path archive = out / "sample-archive";
  SampleOptions options;
  options.archive = archive;
  options.today = "20260314";
  options.companion = archive / "master";
  options.series = archive / "series";
  WriteSampleArchive(options);

  // `kept` counts seeds per type; `files` counts three-record seeds, capped at 200.
  std::map<std::string, int> kept;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(archive)) {
    if (!entry.is_regular_file()) continue;
    const std::string text = ReadFile(entry.path());
    const std::vector<std::string> records = Records(text);
    for (const std::string& record : records) {
      // A record shorter than two bytes, such as a lone "\n", has no type prefix to key on.
      if (record.size() < 2) continue;
      const std::string type = record.substr(0, 2);
      if (kept[type] >= kPerType) continue;
      // `n` is the count before the increment, so the names run from type-0 to type-5.
      const int n = kept[type]++;
      const std::string name = type + "-" + std::to_string(n);
      // The same record serves two targets: with its reader byte in front for the readers, and
      // bare for the store paths, which take raw record bytes.
      WriteFile(out / "record_readers_fuzz" / name, ReaderByte(type) + record);
      WriteFile(out / "store_paths_fuzz" / name, record);
      // Only the first seed of a type can add a three-record file, so each type gets at most one
      // "-file" seed. That seed takes the file's first three records, whatever their types, behind
      // this record's reader byte.
      if (n == 0 && records.size() >= 3 && files < 200) {
        ++files;
        std::string three;
        for (int i = 0; i < 3; ++i) three += records[static_cast<std::size_t>(i)];
        WriteFile(out / "record_readers_fuzz" / (type + "-file"), ReaderByte(type) + three);
      }
    }
  }
  fs::remove_all(archive);
}

// A workbook as a list of parts, the form the workbook target zips itself.
std::string PartList(const fs::path& workbook) {
  // Each part is written as "@@ name\n", its bytes, then "\n". ZipParts drops that newline when it
  // finds the next "\n@@ ", but it keeps it after the last part.
  auto book = xlsx::Book::Open(workbook);
  std::string list;
  for (const std::string& name : book->package().Names())
    list += "@@ " + name + "\n" + book->package().Read(name) + "\n";
  return list;
}

void WorkbookSeeds(const fs::path& out) {
  const fs::path folder = out / "xlsx_book_fuzz";
  fs::create_directories(folder);
  // Each workbook becomes two seeds: NAME.xlsx, the zip form starting "PK", and NAME.parts, the
  // list form read back from that saved file.
  auto save = [&](xlsx::Book& book, const std::string& name) {
    const fs::path file = folder / (name + ".xlsx");
    book.Save(file);
    WriteFile(folder / (name + ".parts"), PartList(file));
  };

  // A workbook saved just as created, with no edits.
  auto plain = xlsx::Book::Create();
  save(*plain, "empty");

  // Uses every kind of edit the engine offers on small areas, so that the saved parts include
  // styles, merges, page setup, print titles and a second sheet.
  auto cells = xlsx::Book::Create();
  xlsx::Sheet& sheet = cells->SheetAt(0);
  sheet.SetText(1, 1, "1R");
  sheet.SetText(2, 3, "ウマ");
  sheet.SetNumber(3, 2, 12.5);
  sheet.SetBoolean(4, 1, true);
  sheet.Merge(xlsx::Area{5, 1, 6, 3});
  sheet.SetColumnWidth(2, 4, 9.5);
  // The area covers the whole of row 3, up to kMaxColumns.
  sheet.SetRowHeight(xlsx::Area{3, 1, 3, xlsx::kMaxColumns}, 20);
  xlsx::StyleOp size{xlsx::StyleOp::Kind::FontSize, 0, 14, {}};
  xlsx::StyleOp fill{xlsx::StyleOp::Kind::FillColor, 6, 0, {}};
  sheet.ApplyStyle(xlsx::Area{1, 1, 2, 3}, cells->styles().Intern(size));
  sheet.ApplyStyle(xlsx::Area{3, 2, 4, 2}, cells->styles().Intern(fill));
  sheet.ApplyBorder(xlsx::Area{1, 1, 4, 3}, 0, xlsx::LineStyle::Thin);
  xlsx::PageSetup setup;
  setup.landscape = true;
  setup.fitToPage = true;
  sheet.SetPageSetup(setup);
  sheet.SetPageBreaks(xlsx::PageBreaks{{3}, {}});
  const int second = cells->AddSheet("成績");
  cells->SheetAt(second).SetText(1, 1, "着順");
  cells->SetPrintTitles(second, xlsx::PrintTitles{1, 2, 1, 1});
  const xlsx::Area printed{1, 1, 4, 3};
  cells->SetPrintArea(0, &printed);
  save(*cells, "cells");
}

// Both files use CR LF line ends. The first mixes quoted and unquoted values with negative and
// fractional numbers; the second starts with a UTF-8 BOM and has spaces around "=".
void SettingsSeeds(const fs::path& out) {
  const fs::path folder = out / "settings_fuzz";
  WriteFile(folder / "corvane2.ini",
            "[Dir Directory]\r\nDirDen=C\\Keiba\\RACE\\\r\nDirUma=\"data/uma/\"\r\n"
            "[Excel]\r\nExcelView=1\r\nExcelSiki0=1\r\nMaxPartMB=64\r\n"
            "[Option]\r\nStaffDir=1\r\nOdzTime=2.5\r\nOdzHour=-3\r\n"
            "[Preview Window]\r\nMainTop=1200\r\nMainLeft=300\r\n[Version]\r\nVersion=5.8.1\r\n");
  WriteFile(folder / "jvlink.ini",
            "\xEF\xBB\xBF[JVLink]\r\nSavePath = \"sample-archive\"\r\nHost=127.0.0.1:7001\r\n"
            "TokenFile=token.txt\r\n");
}

}  // namespace

// Takes exactly one argument: exit code 2 on a usage error, 1 when a step throws, 0 otherwise. A
// throw in an earlier step skips the later ones.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: corvane_fuzz_seeds OUT\n");
    return 2;
  }
  try {
    const fs::path out = argv[1];
    RecordSeeds(out);
    WorkbookSeeds(out);
    SettingsSeeds(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "corvane_fuzz_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}

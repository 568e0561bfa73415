// The template workbook as the payout, jockey, trainer and schedule writers share it: the
// missing template and the missing sheet refused with each writer's own message, a user's
// template kept byte for byte outside the rewritten sheet and its print names, and a save that
// fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "sheets/model/sheet_excel.h"
#include "sheets/template/payout_sheet.h"
#include "sheets/template/schedule_sheet.h"
#include "sheets/template/staff_sheet.h"
#include "sheets/template/template_sheet.h"
#include "tests/sheets/support/template_store.h"
#include "tests/xlsx/workbook_test_support.h"
#include "xlsx/book.h"
#include "xlsx/file_io.h"
#include "xlsx/zip_package.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadBack;
using testing::RaceSheetStore;
using testing::TemplateStore;

struct TemplateWriter {
  const char* name;
  ExportWriter writer;
  const char* sheet;
  const char* missingMessage;
};

const TemplateWriter kWriters[] = {
    {"payout", WritePayoutSheet, "払戻", "Corvane.xlsm が見つかりません"},
    {"jockeys", WriteJockeySheet, "騎手", "Corvane.xlsm ファイルが見つかりません"},
    {"trainers", WriteTrainerSheet, "調教師", "Corvane.xlsm ファイルが見つかりません"},
    {"schedule", WriteScheduleSheet, "ｽｹｼﾞｭｰﾙ", "Corvaneファイルが見つかりません"},
};

class TemplateWriters : public ::testing::TestWithParam<TemplateWriter> {
 protected:
  // Something for every writer to write: one race with its payouts, one jockey, one trainer,
  // one racing day of 2026.
  void SetUp() override {
    const std::string key = "202612120511";
    store_.Save(testing::Race(key, '7', 12));
    RecordBuilder hr = testing::RaceRecord("HR", key, '2');
    hr.Set("Tan", 1, 5).Set("TanPay", 1, 350).Set("TanNinki", 1, 2);
    store_.Save(hr);
    store_.window.rows = {RaceSheetStore::Row(key, "東京", 12)};
    store_.Save(RecordBuilder("KS").Set("KisiCode", "00002").SetKanji("Kisi", "騎手一"));
    store_.Save(RecordBuilder("CH").Set("ChokCode", "01002").SetKanji("Chok", "調教師一"));
    RecordBuilder ys("YS");
    ys.Set("Year", "2026").Set("Month", "12").Set("Day", "12").Set("BabaNo", "05").Set("Youbi", "6");
    RaceSheetStore::Write(store_.folders.uma / "YS" / "2026" / "YS2026121205.txt", ys.Bytes());
  }

  ExportResult Run() { return store_.Run(GetParam().writer, "2026"); }

  TemplateStore store_;
};

// The user's own template: a fourth worksheet of their own (stored uncompressed, as some
// programs store parts), a macro project, a defined name.
void MakeUsersTemplate(const fs::path& path, const testing::TempFolder& folder) {
  {
    auto book = xlsx::Book::Open(path);
    const int memo = book->AddSheet("メモ");
    book->SheetAt(memo).SetText(1, 1, "ユーザーの表");
    book->SheetAt(memo).SetNumber(2, 1, 42);
    book->Save(path);
  }
  xlsx::ZipPackage package = xlsx::ZipPackage::Open(path);
  package.Write("xl/vbaProject.bin", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(700, 'Z'));
  std::string relationships = package.Read("xl/_rels/workbook.xml.rels");
  relationships.replace(relationships.find("</Relationships>"), 16,
                        "<Relationship Id=\"rId99\" Type=\"http://schemas.microsoft.com/office/2006/"
                        "relationships/vbaProject\" Target=\"vbaProject.bin\"/></Relationships>");
  package.Write("xl/_rels/workbook.xml.rels", relationships);
  std::string types = package.Read("[Content_Types].xml");
  types.replace(types.find("<Default "), 9,
                "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/><Default ");
  package.Write("[Content_Types].xml", types);
  std::string workbook = package.Read("xl/workbook.xml");
  workbook.replace(workbook.find("</sheets>"), 9,
                   "</sheets><definedNames><definedName name=\"Memo\">'メモ'!$A$1:$A$2</definedName></definedNames>");
  package.Write("xl/workbook.xml", workbook);
  testing::WriteBytes(path, package.Serialize());

  if (!testing::OpenpyxlAvailable()) return;
  // The user's program stored one sheet uncompressed and deflated the rest at its own level.
  constexpr const char* kRestore = R"PY(
import sys, zipfile, shutil
src = sys.argv[1]
with zipfile.ZipFile(src) as z:
    items = [(i, z.read(i.filename)) for i in z.infolist()]
with zipfile.ZipFile(src + ".new", "w") as out:
    for info, data in items:
        stored = info.filename == "xl/worksheets/sheet5.xml"
        out.writestr(info, data, compress_type=zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED, compresslevel=1)
shutil.move(src + ".new", src)
)PY";
  const auto stored = testing::RunPython(folder, kRestore, xlsx::PathText(path));
  ASSERT_EQ(stored.status, 0) << stored.output;
}

// The worksheet part of a sheet name in the template.
std::string SheetPart(const std::string& sheet) {
  static const std::map<std::string, std::string> kParts = {
      {"払戻", "xl/worksheets/sheet1.xml"}, {"騎手", "xl/worksheets/sheet2.xml"},
      {"調教師", "xl/worksheets/sheet3.xml"}, {"ｽｹｼﾞｭｰﾙ", "xl/worksheets/sheet4.xml"}};
  return kParts.at(sheet);
}

TEST_P(TemplateWriters, AMissingTemplateIsReportedWithTheWritersOwnMessageAndNotMade) {
  fs::remove(store_.TemplatePath());
  const ExportResult result = Run();
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.saved.empty());
  ASSERT_EQ(store_.window.messages.size(), 1u);
  EXPECT_EQ(store_.window.messages[0].text, GetParam().missingMessage);
  EXPECT_EQ(store_.window.messages[0].icon, MessageIcon::Critical);
  EXPECT_FALSE(fs::exists(store_.TemplatePath()));
}

TEST_P(TemplateWriters, ATemplateWithoutTheSheetIsRefusedAndLeftAsItWas) {
  {
    auto book = xlsx::Book::Open(store_.TemplatePath());
    book->RenameSheet(book->FindSheet(GetParam().sheet), "別の表");
    book->Save(store_.TemplatePath());
  }
  const std::string before = testing::ReadBytes(store_.TemplatePath());
  const ExportResult result = Run();
  EXPECT_FALSE(result.ok);
  ASSERT_EQ(store_.window.messages.size(), 1u);
  EXPECT_EQ(store_.window.messages[0].text,
            std::string("Corvane.xlsm に「") + GetParam().sheet + "」シートがありません");
  EXPECT_EQ(testing::ReadBytes(store_.TemplatePath()), before);
}

TEST_P(TemplateWriters, AUsersTemplateKeepsEverythingButTheRewrittenSheetByteForByte) {
  MakeUsersTemplate(store_.TemplatePath(), store_.folder);
  const xlsx::ZipPackage before = xlsx::ZipPackage::Open(store_.TemplatePath());
  fs::copy_file(store_.TemplatePath(), store_.folder.path() / "before.xlsm");
  const ExportResult result = Run();
  ASSERT_TRUE(result.ok) << (store_.window.messages.empty() ? "" : store_.window.messages[0].text);
  ASSERT_EQ(result.saved.size(), 1u);
  EXPECT_EQ(result.saved[0], store_.TemplatePath());
  EXPECT_TRUE(store_.window.messages.empty());

  const xlsx::ZipPackage after = xlsx::ZipPackage::Open(store_.TemplatePath());
  const std::string rewritten = SheetPart(GetParam().sheet);
  EXPECT_NE(before.Read(rewritten), after.Read(rewritten));
  // Styles and shared strings only grow (old indexes stay valid); the workbook part gains the
  // rewritten sheet's print titles and print area and is otherwise as it was; every other part
  // is as it was.
  const std::string workbook = after.Read("xl/workbook.xml");
  const std::string sheetName = "'" + std::string(GetParam().sheet) + "'!";
  EXPECT_NE(workbook.find("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\""), std::string::npos) << workbook;
  EXPECT_NE(workbook.find("\">" + sheetName + "$A$1:$"), std::string::npos) << workbook;
  const std::regex printNames(R"re(<definedName name="_xlnm\.Print_(Titles|Area)" localSheetId="\d+">[^<]*</definedName>)re");
  EXPECT_EQ(std::regex_replace(workbook, printNames, ""), before.Read("xl/workbook.xml"));
  for (const std::string& part : before.Names()) {
    if (part == rewritten || part == "xl/styles.xml" || part == "xl/sharedStrings.xml" || part == "xl/workbook.xml")
      continue;
    ASSERT_TRUE(after.Has(part)) << part;
    EXPECT_EQ(before.Read(part), after.Read(part)) << part;
  }
  EXPECT_TRUE(xlsx::Book::Open(store_.TemplatePath())->MacroEnabled());
  ReadBack back(store_.TemplatePath());
  ASSERT_TRUE(back.Ok());
  EXPECT_EQ(ReadBack::Text(back.Sheet("メモ"), "A1"), "ユーザーの表");
  EXPECT_EQ(ReadBack::Text(back.Sheet("メモ"), "A2"), "42");

  if (!testing::OpenpyxlAvailable()) return;
  // Untouched parts are copied as they were stored, not inflated and compressed again: their
  // methods, compressed sizes and checksums are the user's.
  constexpr const char* kStorage = R"PY(
import sys, os, zipfile, openpyxl
after = sys.argv[1]
before = os.path.join(os.path.dirname(after), "before.xlsm")
def storage(path):
    with zipfile.ZipFile(path) as z:
        return {i.filename: (i.compress_type, i.compress_size, i.CRC) for i in z.infolist()}
b, a = storage(before), storage(after)
changed = sorted(n for n in b if n in a and b[n] != a[n])
print("changed", changed)
print("stored", a["xl/worksheets/sheet5.xml"][0] == zipfile.ZIP_STORED)
wb = openpyxl.load_workbook(after, keep_vba=True)
names = list(wb.defined_names.keys()) if hasattr(wb.defined_names, "keys") else [d.name for d in wb.defined_names.definedName]
print(wb.sheetnames, "xl/vbaProject.bin" in a, names)
)PY";
  const auto read = testing::RunPython(store_.folder, kStorage, xlsx::PathText(store_.TemplatePath()));
  ASSERT_EQ(read.status, 0) << read.output;
  const std::string changed = "changed ['xl/sharedStrings.xml', 'xl/styles.xml', 'xl/workbook.xml', '" + rewritten + "']\n";
  const std::string changedWithoutStyles = "changed ['xl/sharedStrings.xml', 'xl/workbook.xml', '" + rewritten + "']\n";
  EXPECT_TRUE(read.output.starts_with(changed) || read.output.starts_with(changedWithoutStyles)) << read.output;
  EXPECT_NE(read.output.find("stored True\n['払戻', '騎手', '調教師', 'ｽｹｼﾞｭｰﾙ', 'メモ'] True ['Memo']\n"), std::string::npos)
      << read.output;
}

TEST_P(TemplateWriters, AFailedSaveShowsTheEnginesMessageAndLeavesTheOldFile) {
  const std::string before = testing::ReadBytes(store_.TemplatePath());
  // Something already holds the temporary file's name: the save cannot write it.
  fs::create_directories(xlsx::TemporaryPathFor(store_.TemplatePath()) / "taken");
  const ExportResult result = Run();
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.saved.empty());
  ASSERT_EQ(store_.window.messages.size(), 1u);
  EXPECT_THAT(store_.window.messages[0].text, ::testing::StartsWith("ブックを保存できません\n"));
  EXPECT_EQ(store_.window.messages[0].icon, MessageIcon::Critical);
  EXPECT_EQ(testing::ReadBytes(store_.TemplatePath()), before);
  EXPECT_EQ(ExcelApp, nullptr);  // nothing left open for the next export
}

INSTANTIATE_TEST_SUITE_P(EachWriter, TemplateWriters, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane

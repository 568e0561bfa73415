// Writes the template workbook: a macro-enabled workbook (without macros) holding the four
// worksheets the payout, jockey, trainer and schedule writers rewrite in place. Users may put
// their own template, macros included, in its place.
#include <exception>
#include <filesystem>
#include <iostream>

#include "xlsx/book.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: corvane_make_template OUTPUT.xlsm\n";
    return 2;
  }
  try {
    auto book = corvane::xlsx::Book::Create();
    book->RenameSheet(0, "払戻");
    book->AddSheet("騎手");
    book->AddSheet("調教師");
    book->AddSheet("ｽｹｼﾞｭｰﾙ");
    book->SetMacroEnabled(true);
    book->Save(std::filesystem::path(argv[1]));
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}

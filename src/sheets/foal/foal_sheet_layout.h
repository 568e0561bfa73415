// The layout of the foal sheet as data: rows and columns, widths and heights, the fixed
// captions, the formats of the heading, caption row and runner rows, the caption frame and
// the bracket frames. Nothing here reads the store.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "sheets/race/race_sheet_layout.h"

namespace corvane {

class AppWindow;

// Rows 1-2 the race heading, row 3 the captions, horse number n in row n + 3; columns A to K.
inline constexpr int kFoalCaptionRow = 3;
constexpr int FoalRow(int horse) { return horse + kFoalCaptionRow; }
inline constexpr int kFoalLastColumn = Col("K");
// Past runs 1 to 5 in G to K.
inline constexpr int kFoalPastRunColumn = Col("G");

// Lines of one cell, joined by line feeds.
std::string Lines(std::initializer_list<std::string_view> lines);

// The fixed captions of row 3 (C, D and each past-run column) and the titles of G2:K2.
std::span<const std::string_view> FoalPedigreeCaption();
std::span<const std::string_view> FoalOddsCaption();
std::span<const std::string_view> FoalPastRunCaption();
std::span<const std::string_view> FoalPastRunTitles();

// "短距離" up to 1600 m, "中距離" up to 2200 m, "長距離" beyond.
std::string_view DistanceBand(int metres);

inline constexpr std::string_view kFoalSheetStatus = "シートフォーマット中。。。";

// The sheet cleared and whitened, printed landscape one page wide with rows 1-3 on every page,
// heights, widths, merges, alignments, orientation, fonts and
// wrapping of the heading, caption row and the rows of `runners` horses, and the titles G2:K2.
void LayOutFoalSheet(Worksheet& sheet, int runners);
// The caption row A3:K3: white on lavender, hairlines between columns, a thin frame.
void FrameFoalCaptions(Worksheet& sheet);
// A thin frame around each bracket's rows over A:K, hairlines inside, by the bracket pattern
// of the field (whatever runners' files are missing).
void FrameFoalBrackets(Worksheet& sheet, int runners);
// Print area and page breaks of a written sheet: a bracket's horses stay on one page.
void FinishFoalPrinting(Worksheet& sheet, int runners);

}  // namespace corvane

// The spreadsheet's standard 56-colour palette. Sheets name colours by palette index (1
// black, 2 white, 3 red, ...); files store them as indexed colours, where indexes 8 to 63 are
// the palette's 56 entries (0 to 7 repeat the first eight).
#pragma once

#include <cstdint>

namespace corvane {

inline constexpr int kPaletteSize = 56;

constexpr bool IsPaletteIndex(int colorIndex) { return colorIndex >= 1 && colorIndex <= kPaletteSize; }
// Palette index to the indexed colour a file stores.
constexpr int IndexedColour(int colorIndex) { return colorIndex + 7; }
// Indexed colour back to a palette index; 0 when it is none of the 56.
constexpr int PaletteIndexOf(int indexed) {
  if (indexed >= 8 && indexed <= 63) return indexed - 7;
  if (indexed >= 0 && indexed <= 7) return indexed + 1;
  return 0;
}
// 0xRRGGBB of a palette index (1-56); 0 otherwise.
uint32_t PaletteRgb(int colorIndex);

}  // namespace corvane

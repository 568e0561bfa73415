// Invented names for the sample: horses, people, breeders, owners, races. Nothing here names
// a real horse or person on purpose.
#pragma once

#include <string>
#include <vector>

namespace corvane {

// The n-th horse name (katakana, at most nine characters); distinct for n below 1600.
std::string HorseName(int n);
// A name for an ancestor in a pedigree (katakana), from a fixed pool.
std::string StallionName(int n);
std::string MareName(int n);

struct PersonName {
  std::string family, given;            // kanji
  std::string kanaFamily, kanaGiven;    // half-width katakana
  std::string romanFamily, romanGiven;  // Latin letters
};
// The n-th person name; distinct for n below 400.
PersonName PersonNameOf(int n);

std::string BreederName(int n);
std::string BreederPlace(int n);   // birthplace (town)
std::string OwnerName(int n);
std::string OwnerColours(int n);   // racing colours text
std::string SaleOrganiser(int n);
std::string SaleMarket(int n);
// A name-origin text for a horse name (at most 32 double-byte characters).
std::string NameOrigin(int n);

}  // namespace corvane

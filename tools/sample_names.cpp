/*
 * Turns an index into an invented name by looking it up in fixed tables. Horse names join a head
 * word and a tail word picked by a stride over all 1600 pairs. Person names pair a family name and
 * a given name in three scripts. Pedigree, breeder, place, owner, colours and sale texts take the
 * index modulo their table size, some with a second index for a second word. Every function is
 * pure, so the same n always gives the same text.
 */
#include "tools/sample_names.h"

#include <array>
#include <string_view>

namespace corvane {
namespace {

// Horse names are a head word and a tail word; both lists are short enough that every pair
// stays within nine characters.
constexpr std::array<std::string_view, 40> kHeads = {
    "アオゾラ", "ハルカゼ", "ミナモ",   "ソヨカゼ", "ユキハナ", "ヒカリ",   "アカツキ", "シオサイ",
    "ツキカゲ", "ホシノ",   "カゼノ",   "ナナイロ", "ハヤテ",   "コハク",   "ルリイロ", "アサヒ",
    "ミドリノ", "ユウナギ", "サザナミ", "ヨゾラ",   "ハナミチ", "キラメキ", "シズカ",   "タカネ",
    "ミカヅキ", "オオゾラ", "アマツ",   "ヒナタ",   "ウミベ",   "コトノハ", "ハヤブサ", "ミヤビ",
    "セセラギ", "ツバサ",   "カガヤキ", "ユメノ",   "ハルノ",   "フブキ",   "イナズマ", "マツリ"};
constexpr std::array<std::string_view, 40> kTails = {
    "ダンサー", "ロード",   "スター",   "ソング",   "ウイング", "アロー",   "クイーン", "キング",
    "ブルーム", "リーフ",   "ノヴァ",   "ラン",     "トレイル", "ハート",   "ロマン",   "ミラクル",
    "ルビー",   "サファイア", "パール", "オーラ",   "ゲイル",   "ブレイブ", "ジョイ",   "テンポ",
    "ワルツ",   "ソナタ",   "ビート",   "フレア",   "ヴェール", "リズム",   "クレスト", "ホープ",
    "ドリーム", "ライト",   "ウェーブ", "ブリーズ", "セイル",   "ピーク",   "グロウ",   "メロディ"};

// Pedigree pools: stallions repeat every 24 indices, and mares combine one of 24 heads with one of
// 12 tails.
constexpr std::array<std::string_view, 24> kStallions = {
    "グランドオーク", "シルバーレイン", "ブラックナイト", "ゴールドクレスト", "ストームライダー",
    "ノーザンスカイ", "サザンクロス",   "ウエスタンロード", "イースタンウインド", "ロイヤルシーダー",
    "マウンテンキング", "オーシャンブルー", "フォレストロード", "サンダーボルト", "レッドファルコン",
    "ホワイトベアー", "ミスティハーバー", "クリスタルゲート", "アイアンメイデン", "スカーレットイーグル",
    "ディープフォレスト", "ブライトソード", "ナイトオウル",   "エンパイアステート"};
constexpr std::array<std::string_view, 24> kMareHeads = {
    "ミス",   "レディ", "ミセス", "プリンセス", "マダム", "ベル",   "ローズ", "リリー",
    "デイジー", "アイリス", "マリー", "ソフィア", "エマ",   "ルナ",   "ステラ", "クララ",
    "ノエル", "セシル", "エレン", "マーガレット", "ヴィオラ", "アンナ", "ジュリア", "エミリー"};
constexpr std::array<std::string_view, 12> kMareTails = {
    "ブルー", "ローズ", "スター", "ドーン", "ムーン", "レイン",
    "グレイス", "ジュエル", "シルク", "ベルベット", "ミスト", "フローラ"};

// One name in three forms, copied into the matching PersonName fields: kanji, half-width katakana
// and Latin letters.
struct FamilyName {
  std::string_view kanji, kana, roman;
};
struct GivenName {
  std::string_view kanji, kana, roman;
};
constexpr std::array<FamilyName, 20> kFamilies = {{
    {"青木", "ｱｵｷ", "Aoki"},       {"石田", "ｲｼﾀﾞ", "Ishida"},   {"上野", "ｳｴﾉ", "Ueno"},
    {"大川", "ｵｵｶﾜ", "Okawa"},     {"加藤", "ｶﾄｳ", "Kato"},      {"木村", "ｷﾑﾗ", "Kimura"},
    {"小林", "ｺﾊﾞﾔｼ", "Kobayashi"}, {"坂本", "ｻｶﾓﾄ", "Sakamoto"}, {"清水", "ｼﾐｽﾞ", "Shimizu"},
    {"高田", "ﾀｶﾀﾞ", "Takada"},    {"中村", "ﾅｶﾑﾗ", "Nakamura"}, {"西川", "ﾆｼｶﾜ", "Nishikawa"},
    {"野口", "ﾉｸﾞﾁ", "Noguchi"},   {"浜田", "ﾊﾏﾀﾞ", "Hamada"},   {"藤井", "ﾌｼﾞｲ", "Fujii"},
    {"松本", "ﾏﾂﾓﾄ", "Matsumoto"}, {"宮崎", "ﾐﾔｻﾞｷ", "Miyazaki"}, {"森田", "ﾓﾘﾀ", "Morita"},
    {"山口", "ﾔﾏｸﾞﾁ", "Yamaguchi"}, {"渡辺", "ﾜﾀﾅﾍﾞ", "Watanabe"},
}};
constexpr std::array<GivenName, 20> kGivens = {{
    {"健太", "ｹﾝﾀ", "Kenta"},   {"翔", "ｼｮｳ", "Sho"},       {"大輔", "ﾀﾞｲｽｹ", "Daisuke"},
    {"誠", "ﾏｺﾄ", "Makoto"},    {"亮", "ﾘｮｳ", "Ryo"},       {"拓也", "ﾀｸﾔ", "Takuya"},
    {"蓮", "ﾚﾝ", "Ren"},        {"悠斗", "ﾕｳﾄ", "Yuto"},    {"和也", "ｶｽﾞﾔ", "Kazuya"},
    {"隆", "ﾀｶｼ", "Takashi"},   {"光", "ﾋｶﾙ", "Hikaru"},    {"直樹", "ﾅｵｷ", "Naoki"},
    {"博", "ﾋﾛｼ", "Hiroshi"},   {"恵", "ﾒｸﾞﾐ", "Megumi"},   {"勇気", "ﾕｳｷ", "Yuki"},
    {"聡", "ｻﾄｼ", "Satoshi"},   {"剛", "ﾂﾖｼ", "Tsuyoshi"},  {"修", "ｵｻﾑ", "Osamu"},
    {"陽介", "ﾖｳｽｹ", "Yosuke"}, {"明", "ｱｷﾗ", "Akira"},
}};

constexpr std::array<std::string_view, 12> kBreederHeads = {
    "青空", "白樺", "若葉", "大地", "北星", "朝日", "緑風", "清流", "丘の上", "銀河", "日高", "春風"};
constexpr std::array<std::string_view, 3> kBreederTails = {"牧場", "ファーム", "スタッド"};
constexpr std::array<std::string_view, 8> kPlaces = {
    "日高町", "新ひだか町", "浦河町", "新冠町", "安平町", "様似町", "千歳市", "えりも町"};
constexpr std::array<std::string_view, 10> kCompanies = {
    "（株）青葉", "（有）星空", "（株）白銀", "（有）大和", "（株）山河",
    "（有）清水", "（株）朝霧", "（有）松風", "（株）若潮", "（有）花園"};
constexpr std::array<std::string_view, 8> kColours = {
    "青，白星散らし", "赤，黒縦縞", "黄，青袖",     "白，赤山形一本輪",
    "緑，白襷",       "紫，桃袖",   "黒，黄二本輪", "桃，白菱山形"};
constexpr std::array<std::string_view, 4> kOrganisers = {
    "北日本競走馬協会", "南部馬産振興会", "日高軽種馬市場協会", "九州馬事協会"};
constexpr std::array<std::string_view, 4> kMarkets = {
    "北日本セレクトセール", "南部サマーセール", "日高オータムセール", "九州トレーニングセール"};
constexpr std::array<std::string_view, 10> kOrigins = {
    "空の青さと広さにちなんで", "春に吹く風のように軽やかに", "水面にきらめく光から",
    "夜明けの最初の光", "月の光に照らされた影", "星のように輝いてほしい願いから",
    "風の中を駆ける姿から", "七つの色を持つ虹のように", "速く吹く風",
    "澄んだ琥珀色の輝きから"};

}  // namespace

std::string HorseName(int n) {
  // Step through the pairs so that neighbours do not share a head word.
  const int pairs = static_cast<int>(kHeads.size() * kTails.size());
  // 37 shares no factor with 1600, so n*37 mod 1600 gives each k in 0..1599 exactly once for n
  // below 1600. Consecutive n move k by 37, which always changes the head index k mod 40.
  const int k = (n * 37) % pairs;
  // The head index fixes k mod 40, and the tail (k/40 + k) mod 40 then fixes k/40, so every k has
  // its own pair. Example: k = 41 gives head 1 and tail (1 + 41) mod 40 = 2.
  return std::string(kHeads[static_cast<std::size_t>(k % 40)]) +
         std::string(kTails[static_cast<std::size_t>((k / 40 + k) % 40)]);
}

std::string StallionName(int n) { return std::string(kStallions[static_cast<std::size_t>(n) % kStallions.size()]); }

std::string MareName(int n) {
  // The head cycles every 24 indices and the tail advances once per 24, so n below 288 gives
  // distinct mare names.
  return std::string(kMareHeads[static_cast<std::size_t>(n) % kMareHeads.size()]) +
         std::string(kMareTails[static_cast<std::size_t>(n / 24) % kMareTails.size()]);
}

PersonName PersonNameOf(int n) {
  const FamilyName& f = kFamilies[static_cast<std::size_t>(n) % kFamilies.size()];
  // With n = 20q + r, the given index reduces to (q + 7r) mod 20. For a fixed family r, each q in
  // 0..19 gives a different given name, which keeps n below 400 distinct.
  const GivenName& g = kGivens[static_cast<std::size_t>(n / 20 + n * 7) % kGivens.size()];
  return {std::string(f.kanji), std::string(g.kanji), std::string(f.kana), std::string(g.kana),
          std::string(f.roman), std::string(g.roman)};
}

std::string BreederName(int n) {
  // Same scheme as the mare names: 12 heads, then the tail changes every 12 indices, giving 36
  // distinct breeder names.
  return std::string(kBreederHeads[static_cast<std::size_t>(n) % kBreederHeads.size()]) +
         std::string(kBreederTails[static_cast<std::size_t>(n / 12) % kBreederTails.size()]);
}
std::string BreederPlace(int n) { return std::string(kPlaces[static_cast<std::size_t>(n) % kPlaces.size()]); }
std::string OwnerName(int n) {
  // Every third owner is a person, written as family name, full-width space, given name; all
  // others are companies. Example: n = 3 gives PersonNameOf(38), and n = 4 gives the fifth
  // company.
  if (n % 3 == 0) {
    const PersonName p = PersonNameOf(n * 11 + 5);
    return p.family + "　" + p.given;
  }
  return std::string(kCompanies[static_cast<std::size_t>(n) % kCompanies.size()]);
}
std::string OwnerColours(int n) { return std::string(kColours[static_cast<std::size_t>(n) % kColours.size()]); }
std::string SaleOrganiser(int n) { return std::string(kOrganisers[static_cast<std::size_t>(n) % kOrganisers.size()]); }
std::string SaleMarket(int n) { return std::string(kMarkets[static_cast<std::size_t>(n) % kMarkets.size()]); }
std::string NameOrigin(int n) {
  const int pairs = static_cast<int>(kHeads.size() * kTails.size());
  const int k = (n * 37) % pairs;
  // Uses the same k as HorseName, so a horse's origin text follows its head word. Head indices
  // that differ by 10 share one of the ten texts.
  return std::string(kOrigins[static_cast<std::size_t>(k % 40) % kOrigins.size()]);
}

}  // namespace corvane

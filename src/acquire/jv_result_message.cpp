/*
 * Turns a JV-Link result code into "code text" by searching a fixed table of wordings; a code not
 * in the table yields its number alone.
 */
#include <string>
#include <string_view>

#include "acquire/jv_link.h"
#include "records/text_routines.h"

namespace corvane {
namespace {

struct ResultText {
  int code;
  std::string_view text;
};

// The program's own wording of JV-Link's result codes, kept exactly as users know it.
constexpr ResultText kResultTexts[] = {
    {-1, "ファイル切り替わり"},
    {-2, "セットアップダイアログでキャンセルが押された"},
    {-3, "ダウンロード中"},
    {-100, "パラメータが不正あるいはレジストリへの保存"},
    {-101, "sidが設定されていない"},
    {-102, "sidが64byteを超えている"},
    {-103, "sidが不正（ sidの１桁目がスペース）"},
    {-111, "dataspecパラメータが不正"},
    {-112, "fromtimeパラメータが不正"},
    {-114, "keyパラメータが不正"},
    {-115, "optionパラメータが不正"},
    {-116, "dataspecとoptionの組み合わせが不正"},
    {-201, "ＪＶＩｎｉｔが行なわれていない"},
    {-202, "前回のJVOpen/JVRTOpenに対してJVCloseが呼ばれていない (オープン中)"},
    {-203, "ＪＶＯｐｅｎが行なわれていない"},
    {-211, "レジストリ内容が不正（レジストリ内容が不正に変更された）"},
    {-401, "JV-Link内部エラー"},
    {-402, "ダウンロードしたファイルが異常 JVFileDelete 削除"},
    {-403, "ダウンロードしたファイルが異常（データ内容） 同上"},
    {-411, "サーバーエラー（ HTTP ステータス404 レジストリが直接変更されたか、Data Lab.用サーバNotFount）"},
    {-412, "サーバーエラー（ HTTP ステータス403 Data Lab.用サーバーに問題が発生したと思われまForbidden）"},
    {-413, "サーバーエラー（HTTPステータス200,403,404以外）"},
    {-421, "サーバーエラー（サーバーの応答が不正）"},
    {-431, "サーバーエラー（サーバーアプリケーション内部エラー）"},
    {-501, "セットアップ処理においてＣＤ－ＲＯＭが無効"},
    {-502, "ダウンロード失敗（通信エラーやディスクエラーなど）"},
    {-503, "ファイルが見つからない"},
    {-504, "サーバーがメンテナンス中です。"},
};

}  // namespace

std::string JvResultMessage(int code) {
  std::string_view text;
  // The whole table is scanned; each code appears in it once, so at most one entry matches.
  for (const ResultText& r : kResultTexts)
    if (r.code == code) text = r.text;
  // For an unknown code the text is empty and the joined string ends in a blank, which TrimBlanks
  // is relied on to drop: -999 gives "-999".
  const std::string joined = std::to_string(code) + " " + std::string(text);
  return std::string(TrimBlanks(joined));
}

}  // namespace corvane

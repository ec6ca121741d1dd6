/*
 * Checks that the English language file loads into the global g_LangTable and holds what the
 * dialog and its messages read. Each test reads the file whole, loads it, and looks texts up by
 * message id or by key. It fills integer placeholders with FormatIntegers and clears the table at
 * its end, so the next test starts from an empty one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "lang/lang_choice.h"
#include "lang/lang_parser.h"
#include "lang/message_ids.h"
#include "text/safe_format.h"
#include "text/utf_conversion.h"

namespace orla {
namespace {

TEST(EnglishLanguageFile, LoadsCleanlyAndHoldsEveryTextThePartsShow) {
  std::ifstream file(ORLA_ENGLISH_FILE, std::ios::binary);
  ASSERT_TRUE(file.good());
  std::stringstream bytes;
  bytes << file.rdbuf();
  // Loading fills the global table that GetLangTextW and FindLanguageEntry read, so every later
  // lookup in this test depends on it succeeding.
  ASSERT_TRUE(LoadLanguageBytes(bytes.str(), g_LangTable));

  std::u16string codeText;
  LanguageCode code;
  ASSERT_TRUE(FindLanguageEntry(kLanguageCodeKey, codeText));
  ASSERT_TRUE(ParseLanguageCode(codeText, code));
  EXPECT_EQ(code.primary, 9);

  const int shown[] = {2, 3, 4, 5, 7, 8, 11, 12, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35};
  for (int id : shown) EXPECT_FALSE(GetLangTextW(id).empty()) << "message " << id;
  // Every key from 0x02000000 through 0x02000014 inclusive, 21 keys in all, must be present.
  for (std::uint32_t key = 0x02000000; key <= 0x02000014; ++key) {
    std::u16string text;
    EXPECT_TRUE(FindLanguageEntry(key, text)) << std::hex << key;
  }
  // The progress text takes the page number and then the percent, one integer each.
  const std::string progress = WideToUtf8String(GetLangTextW(kMsgProgressText));
  // The first call fills only the page number with 4, so the result must still hold the percent's
  // placeholder, which the second call fills so that "55%" appears.
  const std::string stored = FormatIntegers(progress, {4});
  EXPECT_NE(stored.find('4'), std::string::npos);
  EXPECT_NE(FormatIntegers(stored, {55}).find("55%"), std::string::npos);
  g_LangTable.clear();
}

// A scanned page that did not arrive is named by its place in the scan, one integer.
TEST(EnglishLanguageFile, TheScanTransferFailureNamesThePage) {
  std::ifstream file(ORLA_ENGLISH_FILE, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  ASSERT_TRUE(LoadLanguageBytes(bytes.str(), g_LangTable));
  const std::u16string format = GetLangTextW(kMsgScanTransferFailed);
  EXPECT_FALSE(format.empty());
  const std::u16string shown = FormatIntegers(format, {7});
  EXPECT_NE(shown.find(u"page 7"), std::u16string::npos);
  // No '%' left means the one integer filled the only placeholder.
  EXPECT_EQ(shown.find(u'%'), std::u16string::npos);
  g_LangTable.clear();
}

// The messages of a file's pages: an unreadable page is named by its number, one integer.
TEST(EnglishLanguageFile, ThePageMessagesOfAFileAreThereAndTheUnreadablePageIsNamed) {
  std::ifstream file(ORLA_ENGLISH_FILE, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  ASSERT_TRUE(LoadLanguageBytes(bytes.str(), g_LangTable));
  for (int id : {kMsgPageUnreadable, kMsgPageDamaged, kMsgPdfNeedsPassword}) {
    EXPECT_FALSE(GetLangTextW(id).empty()) << "message " << id;
  }
  const std::u16string shown = FormatIntegers(GetLangTextW(kMsgPageUnreadable), {3});
  // The trailing blank checks that 3 is the whole page number and not the start of a longer one.
  EXPECT_NE(shown.find(u"Page 3 "), std::u16string::npos);
  EXPECT_EQ(shown.find(u'%'), std::u16string::npos);
  EXPECT_NE(WideToUtf8String(GetLangTextW(kMsgPdfNeedsPassword)).find("password"), std::string::npos);
  g_LangTable.clear();
}

}  // namespace
}  // namespace orla

// The CSV line builder: quoting of one field, the guard against cells a spreadsheet would
// run, and rows.

#include <gtest/gtest.h>

#include "markup/csv_write.h"

namespace {

struct QuoteCase {
  const char* field;
  const char* written;
};

TEST(CsvWrite, QuoteField) {
  const QuoteCase cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\ronly", "\"cr\ronly\""},
      {" lead", "\" lead\""},
      {"trail ", "\"trail \""},
      {"ends with blank but has more ", "\"ends with blank but has more \""},
      {"inner blanks only", "inner blanks only"},
      {"2026/12/10 09:07:12", "2026/12/10 09:07:12"},
      {"inner\ttab", "inner\ttab"},
      {"it's", "it's"},
      // What a spreadsheet would run gets an apostrophe before it, inside quotes.
      {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"@SUM(1+1)", "\"'@SUM(1+1)\""},
      {"+1", "\"'+1\""},
      {"-2", "\"'-2\""},
      {"\ttab\t", "\"'\ttab\t\""},
      {"\r=1", "\"'\r=1\""},
      {"a=b-c+d@e", "a=b-c+d@e"},
      {"'quoted'", "'quoted'"},
  };
  for (const QuoteCase& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(CCSVWrite::QuoteField(c.field), c.written);
  }
}

TEST(CsvWrite, RowsDropTheirTrailingComma) {
  CCSVWrite csv;
  EXPECT_EQ(csv.GetLine(), "");
  csv.EndRow();  // an empty text has no comma to drop
  EXPECT_EQ(csv.GetLine(), "\n");
  csv.AddField("a");
  csv.AddField("");
  EXPECT_EQ(csv.GetLine(), "\na,\"\",");
  csv.EndRow();
  csv.AddField("x,y");
  EXPECT_EQ(csv.GetLine(), "\na,\"\"\n\"x,y\",");
}

}  // namespace

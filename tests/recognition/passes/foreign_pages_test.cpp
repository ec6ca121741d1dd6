// Pages from a page generator written apart from this project, with scan-like damage, read as a
// user reads a page file: every page of one print gives its record, and a page of several
// prints (a copy of a copy, a page printed twice) or of one print damaged alike in every copy
// gives one of its records or nothing, never another. The pattern writer's pages were shaped by
// the same hands as the recognizer; these were not.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "foreign_page_outcome.h"

namespace {

using orla::test::ForeignOutcome;
using orla::test::ForeignPage;

struct Page {
  ForeignPage page;
  bool onePrint = true;  // the page holds one print, undamaged alike
};

std::vector<Page> AllPages() {
  std::vector<Page> pages;
  for (const bool onePrint : {true, false}) {
    const std::filesystem::path folder =
        std::filesystem::path(ORLA_FOREIGN_PAGES_DIR) / (onePrint ? "single-print" : "multi-print");
    for (ForeignPage& page : orla::test::ForeignPagesIn(folder)) pages.push_back(Page{std::move(page), onePrint});
  }
  return pages;
}

class ForeignPages : public ::testing::TestWithParam<Page> {};

TEST(ForeignPageList, HoldsEveryPage) {
  // The manifests list 113 pages of one print and 8 of several.
  const std::vector<Page> pages = AllPages();
  EXPECT_EQ(std::count_if(pages.begin(), pages.end(), [](const Page& p) { return p.onePrint; }), 113);
  EXPECT_EQ(std::count_if(pages.begin(), pages.end(), [](const Page& p) { return !p.onePrint; }), 8);
}

TEST_P(ForeignPages, GiveTheirRecordOrNeverAnother) {
  const Page& p = GetParam();
  const orla::test::ForeignReading reading = orla::test::ReadForeignPage(p.page);
  ASSERT_TRUE(reading.read) << p.page.name << ": the file gave no page";
  if (p.onePrint) {
    EXPECT_EQ(reading.outcome, ForeignOutcome::Found) << p.page.name;
  } else {
    EXPECT_NE(reading.outcome, ForeignOutcome::Wrong) << p.page.name;
  }
}

std::string TestNameOf(const ::testing::TestParamInfo<Page>& info) {
  std::string name;
  for (const char ch : info.param.page.name) name += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Pages, ForeignPages, ::testing::ValuesIn(AllPages()), TestNameOf);

}  // namespace

// Pages from a page generator written apart from this project, with scan-like damage, read as a
// user reads a page file: every page of one print gives its record, and a page of several
// prints (a copy of a copy, a page printed twice) or of one print damaged alike in every copy
// gives one of its records or nothing, never another. The pattern writer's pages were shaped by
// the same hands as the recognizer; these were not.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "foreign_page_outcome.h"

namespace {

using orla::test::ForeignOutcome;
using orla::test::ForeignPage;

struct Page {
  ForeignPage page;
  std::string folder;
};

std::vector<Page> AllPages() {
  std::vector<Page> pages;
  // Pages of one print must give their record; pages of several prints, one of their records or
  // nothing; the newest folder says page by page.
  for (const auto& [folder, required] : {std::pair{"single-print", true}, {"multi-print", false}, {"round-3", true}}) {
    for (ForeignPage& page : orla::test::ForeignPagesIn(std::filesystem::path(ORLA_FOREIGN_PAGES_DIR) / folder, required))
      pages.push_back(Page{std::move(page), folder});
  }
  return pages;
}

// A failing page is named by its file, not by its bytes.
void PrintTo(const Page& p, std::ostream* os) { *os << p.folder << "/" << p.page.name; }

class ForeignPages : public ::testing::TestWithParam<Page> {};

TEST(ForeignPageList, HoldsEveryPage) {
  // The manifests list 113 pages of one print and 8 of several, and 65 more: 32 pages of one
  // print (rows along the page's axes, blur, a turned copy) that must give their record, 32 of
  // one print whose copies lack the same dots and one with two such copies.
  const std::vector<Page> pages = AllPages();
  const auto count = [&](const char* folder, bool required) {
    return std::count_if(pages.begin(), pages.end(),
                         [&](const Page& p) { return p.folder == folder && p.page.recordRequired == required; });
  };
  EXPECT_EQ(count("single-print", true), 113);
  EXPECT_EQ(count("multi-print", false), 8);
  EXPECT_EQ(count("round-3", true), 32);
  EXPECT_EQ(count("round-3", false), 33);
}

TEST_P(ForeignPages, GiveTheirRecordOrNeverAnother) {
  const Page& p = GetParam();
  const orla::test::ForeignReading reading = orla::test::ReadForeignPage(p.page);
  ASSERT_TRUE(reading.read) << p.page.name << ": the file gave no page";
  if (p.page.recordRequired) {
    EXPECT_EQ(reading.outcome, ForeignOutcome::Found) << p.page.name;
  } else {
    EXPECT_NE(reading.outcome, ForeignOutcome::Wrong) << p.page.name;
  }
}

std::string TestNameOf(const ::testing::TestParamInfo<Page>& info) {
  // Folders may hold pages of the same name; the newest folder's are told apart by it.
  std::string name = info.param.folder == "round-3" ? "round_3_" : "";
  for (const char ch : info.param.page.name) name += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Pages, ForeignPages, ::testing::ValuesIn(AllPages()), TestNameOf);

}  // namespace

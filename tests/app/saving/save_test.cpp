// Where Save As writes, the question before replacing a file, a folder in the way, and the
// write through a temporary file: real files in a fresh folder, names in any script, with a
// store that fails on request.

#include <gtest/gtest.h>

#include <vector>

#include "results_test_support.h"
#include "saving/posix_file_store.h"
#include "saving/save_records.h"
#include "saving/save_target.h"
#include "text/utf_conversion.h"

namespace {

using orla::SaveForm;
using orla::SaveOutcome;

std::string U8(std::u16string_view text) { return orla::WideToUtf8String(text); }

struct TargetCase {
  const char16_t* chosen;
  SaveForm form;
  const char16_t* path;
};

TEST(SaveTarget, ExtensionOfTheFileNameDecides) {
  const TargetCase cases[] = {
      {u"C:\\out\\result.CSV", SaveForm::Csv, u"C:\\out\\result.CSV"},
      {u"C:\\out\\result.csv", SaveForm::Csv, u"C:\\out\\result.csv"},
      {u"C:\\out\\result.Xml", SaveForm::Xml, u"C:\\out\\result.Xml"},
      {u"C:\\out\\result.txt", SaveForm::Xml, u"C:\\out\\result.xml"},
      {u"C:\\out\\result.", SaveForm::Xml, u"C:\\out\\result.xml"},
      {u"C:\\out\\a.b.csv", SaveForm::Csv, u"C:\\out\\a.b.csv"},
      {u"C:\\out\\a.csv.txt", SaveForm::Xml, u"C:\\out\\a.csv.xml"},
      {u"C:\\out\\result.csvx", SaveForm::Xml, u"C:\\out\\result.xml"},
      // A dot in a folder name is not the file's extension.
      {u"C:\\my.csv\\result", SaveForm::Xml, u"C:\\my.csv\\result.xml"},
      {u"C:\\v1.2\\result", SaveForm::Xml, u"C:\\v1.2\\result.xml"},
      {u"/tmp/v1.2/result", SaveForm::Xml, u"/tmp/v1.2/result.xml"},
      {u"C:/mixed\\dir.x/name", SaveForm::Xml, u"C:/mixed\\dir.x/name.xml"},
      {u"result", SaveForm::Xml, u"result.xml"},
      {u".csv", SaveForm::Csv, u".csv"},
      // Names in any script, whatever the process code page can spell.
      {u"Z:\\Сканы\\итог 文件.CSV", SaveForm::Csv, u"Z:\\Сканы\\итог 文件.CSV"},
      {u"Z:\\my.scans\\Ωmega 文件", SaveForm::Xml, u"Z:\\my.scans\\Ωmega 文件.xml"},
      {u"Z:\\Сканы\\итог.тхт", SaveForm::Xml, u"Z:\\Сканы\\итог.xml"},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(U8(c.chosen));
    const orla::SaveTarget target = orla::ChooseSaveTarget(c.chosen);
    EXPECT_EQ(target.form, c.form);
    EXPECT_EQ(U8(target.path), U8(c.path));
  }
}

TEST(SaveTarget, CharactersThatOnlyLookLikeSeparatorsOrDots) {
  // A full-width backslash, a division slash and a full-width full stop belong to the name.
  const orla::SaveTarget target = orla::ChooseSaveTarget(u"C:\\d\\a.csv\uFF3Cb\u2215c\uFF0Ecsv");
  EXPECT_EQ(target.form, SaveForm::Xml);
  EXPECT_EQ(U8(target.path), U8(u"C:\\d\\a.xml"));
}

TEST(SaveTarget, FileNameTheQuestionNames) {
  const struct {
    const char16_t* path;
    const char16_t* name;
  } cases[] = {
      {u"C:\\out\\r4.xml", u"r4.xml"}, {u"/tmp/v1.2/r4.xml", u"r4.xml"}, {u"C:/mixed\\dir/r4.xml", u"r4.xml"},
      {u"r4.xml", u"r4.xml"},           {u"C:\\out\\", u""},
      {u"Z:\\Сканы\\Ωmega 文件.xml", u"Ωmega 文件.xml"}, {u"C:\\d\\a\uFF3Cb.xml", u"a\uFF3Cb.xml"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(orla::FileNameOf(c.path)), U8(c.name)) << U8(c.path);
}

// A real POSIX store that fails one chosen step.
enum class FailAt { Nothing, Create, Write, Close, Replace };

class FailingStore : public orla::PosixFileStore {
 public:
  explicit FailingStore(FailAt failAt) : failAt_(failAt) {}

  std::unique_ptr<orla::OutputFile> CreateTempBeside(const std::u16string& target, std::u16string& tempPath) override {
    if (failAt_ == FailAt::Create) return nullptr;
    auto file = PosixFileStore::CreateTempBeside(target, tempPath);
    if (file) tempPaths.push_back(tempPath);
    return std::make_unique<Steered>(std::move(file), failAt_);
  }
  bool Replace(const std::u16string& from, const std::u16string& to) override {
    return failAt_ != FailAt::Replace && PosixFileStore::Replace(from, to);
  }

  std::vector<std::u16string> tempPaths;

 private:
  class Steered : public orla::OutputFile {
   public:
    Steered(std::unique_ptr<orla::OutputFile> file, FailAt failAt) : file_(std::move(file)), failAt_(failAt) {}
    bool Write(std::span<const char> bytes) override {
      // A short write: half the bytes reach the file, as on a full disk.
      if (failAt_ == FailAt::Write) {
        file_->Write(bytes.first(bytes.size() / 2));
        return false;
      }
      return file_->Write(bytes);
    }
    bool Close() override { return file_->Close() && failAt_ != FailAt::Close; }

   private:
    std::unique_ptr<orla::OutputFile> file_;
    FailAt failAt_;
  };
  FailAt failAt_;
};

TEST(WriteFileReplacing, ReplacesTheTargetOrLeavesItAsItWas) {
  const FailAt steps[] = {FailAt::Nothing, FailAt::Create, FailAt::Write, FailAt::Close, FailAt::Replace};
  for (const FailAt step : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    orla::test::TempFolder folder;
    const auto target = folder.path() / "result.xml";
    orla::test::WriteFile(target, "old contents");
    FailingStore store(step);
    const std::string bytes(100000, 'n');
    const bool ok = orla::WriteFileReplacing(store, target.u16string(), bytes);
    EXPECT_EQ(ok, step == FailAt::Nothing);
    EXPECT_EQ(orla::test::ReadFile(target), ok ? bytes : "old contents");
    // No temporary file is left behind either way.
    EXPECT_EQ(folder.FileCount(), 1u);
    if (step != FailAt::Create) {
      ASSERT_EQ(store.tempPaths.size(), 1u);
      EXPECT_EQ(std::filesystem::path(U8(store.tempPaths[0])).parent_path(), folder.path());
    }
  }
}

TEST(WriteFileReplacing, MissingFolderFails) {
  orla::test::TempFolder folder;
  orla::PosixFileStore store;
  EXPECT_FALSE(orla::WriteFileReplacing(store, (folder.path() / "no" / "result.xml").u16string(), "x"));
  EXPECT_EQ(folder.FileCount(), 0u);
}

struct SaveCase {
  const char* chosen;
  const char* written;      // the file that holds the result afterwards
  bool existsBefore;        // the written file exists before the save
  bool answer;              // the operator's answer if asked
  bool asked;
  SaveOutcome outcome;
  const char* startsWith;   // the written file's first bytes afterwards
};

// The question comes whenever a file would be replaced, the name chosen or the one the
// extension rule made, and names that file.
TEST(SaveRecordsToFile, FormTargetAndQuestion) {
  const SaveCase cases[] = {
      {"result.CSV", "result.CSV", false, true, false, SaveOutcome::Saved, "TimeStamp,"},
      {"result.Xml", "result.Xml", true, true, true, SaveOutcome::Saved, "<?xml"},
      {"result.Xml", "result.Xml", true, false, true, SaveOutcome::Declined, "old"},
      {"result.txt", "result.xml", false, false, false, SaveOutcome::Saved, "<?xml"},
      {"result.txt", "result.xml", true, true, true, SaveOutcome::Saved, "<?xml"},
      {"result.txt", "result.xml", true, false, true, SaveOutcome::Declined, "old"},
      {"result", "result.xml", true, false, true, SaveOutcome::Declined, "old"},
      {"Итог 文件.csv", "Итог 文件.csv", false, false, false, SaveOutcome::Saved, "TimeStamp,"},
      {"Ωmega 文件", "Ωmega 文件.xml", true, true, true, SaveOutcome::Saved, "<?xml"},
  };
  const TrackingRecord records[] = {orla::test::MakeRecord("261210090712", "S", "", "u", "j", "d"), TrackingRecord{}};
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(std::string(c.chosen) + (c.existsBefore ? " existing" : " new"));
    orla::test::TempFolder folder;
    if (c.existsBefore) orla::test::WriteFile(folder.path() / c.written, "old");
    orla::PosixFileStore store;
    bool asked = false;
    orla::SaveServices services;
    services.files = &store;
    services.toUtf8 = orla::test::Latin1ToUtf8;
    services.confirmReplace = [&](const std::u16string& target) {
      asked = true;
      EXPECT_EQ(U8(target), (folder.path() / c.written).string());
      return c.answer;
    };
    EXPECT_EQ(orla::SaveRecordsToFile(records, (folder.path() / c.chosen).u16string(), services), c.outcome);
    EXPECT_EQ(asked, c.asked);
    EXPECT_TRUE(orla::test::ReadFile(folder.path() / c.written).starts_with(c.startsWith));
    // Nothing is written anywhere else, and no temporary file remains.
    EXPECT_EQ(folder.FileCount(), 1u);
  }
}

// A folder of the target's name is no file to replace: no question, nothing written.
TEST(SaveRecordsToFile, AFolderIsNotReplaced) {
  const TrackingRecord records[] = {orla::test::MakeRecord("", "S", "", "u", "j", "d")};
  for (const char* chosen : {"taken.xml", "taken.txt", "taken"}) {
    SCOPED_TRACE(chosen);
    orla::test::TempFolder folder;
    std::filesystem::create_directory(folder.path() / "taken.xml");
    orla::PosixFileStore store;
    bool asked = false;
    orla::SaveServices services;
    services.files = &store;
    services.toUtf8 = orla::test::Latin1ToUtf8;
    services.confirmReplace = [&](const std::u16string&) { return asked = true; };
    EXPECT_EQ(orla::SaveRecordsToFile(records, (folder.path() / chosen).u16string(), services),
              SaveOutcome::FolderInTheWay);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "taken.xml"));
    EXPECT_EQ(folder.FileCount(), 1u);
  }
}

TEST(SaveRecordsToFile, FailuresAreReportedAndChangeNothing) {
  orla::test::TempFolder folder;
  const auto target = folder.path() / "result.xml";
  orla::test::WriteFile(target, "old");
  const TrackingRecord records[] = {orla::test::MakeRecord("", "S", "", "u", "j", "d")};

  FailingStore failingWrite(FailAt::Write);
  orla::SaveServices services;
  services.files = &failingWrite;
  services.toUtf8 = orla::test::Latin1ToUtf8;
  services.confirmReplace = [](const std::u16string&) { return true; };  // the operator says Yes
  EXPECT_EQ(orla::SaveRecordsToFile(records, target.u16string(), services), SaveOutcome::Failed);

  orla::PosixFileStore store;
  services.files = &store;
  services.toUtf8 = [](std::string_view) { return std::optional<std::string>(); };
  EXPECT_EQ(orla::SaveRecordsToFile(records, target.u16string(), services), SaveOutcome::Failed);

  EXPECT_EQ(orla::test::ReadFile(target), "old");
  EXPECT_EQ(folder.FileCount(), 1u);
}

}  // namespace

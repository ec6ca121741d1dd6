// File names as an operator gives them to ORLA under Wine, driven from another process. A page
// in a Cyrillic folder, under a Greek and Chinese name that the process code page cannot spell,
// is read whether its path is typed, picked with Open, pasted in quotes or pasted as a Unix
// path. The results are saved under such names, as CSV and as XML, and read back from the Unix
// side. Every file that Save As would replace is asked about by its name, whether typed whole,
// completed by the dialog or renamed by the extension rule; a folder of that name is not
// replaced, and ORLA says so.
//
// Usage: orla_file_names_test <orla.exe.so> <English.lan>

#include <windows.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "orla_session.h"
#include "orla_test_program.h"
#include "pages/record_display.h"
#include "pattern_writer.h"
#include "resource.h"
#include "saving/results_document.h"
#include "saving/results_test_records.h"
#include "text/utf_conversion.h"
#include "wine_check.h"

namespace {

using orla::pattern::PatternRecord;
using orla::test::OrlaSession;

constexpr int kFileNameBox = 1148;   // the common dialogs' file name (a combo box)
constexpr int kFileNameEdit = 1152;  // the same in the older dialog form

orla::test::LanguageTexts g_english;

PatternRecord Record() {
  PatternRecord r;
  r.timeStamp = "261118143005";
  r.serialNumber = "LM40211777";
  r.macAddress = "00A0C9143B77";
  r.userName = "operator77";
  r.jobName = "minutes.docx";
  r.description = "Board";
  return r;
}

std::string Utf8(const std::u16string& text) { return orla::WideToUtf8String(text); }

// The six fields the dialog shows, against the record's display forms.
bool ShowsRecord(const OrlaSession& orla, const PatternRecord& r) {
  const std::vector<std::string> expected = {FormatTimeStampForDisplay(r.timeStamp), r.serialNumber,
                                             FormatMacAddressForDisplay(r.macAddress), r.userName, r.jobName,
                                             r.description};
  std::vector<std::string> shown;
  for (int id = IDC_EDIT_TIME_STAMP; id <= IDC_EDIT_DESCRIPTION; ++id) shown.push_back(Utf8(orla.Text(id)));
  if (shown != expected) {
    std::printf("  fields:");
    for (const std::string& f : shown) std::printf(" [%s]", f.c_str());
    std::printf("\n");
  }
  return shown == expected && orla.TextA(IDC_EDIT_PAGE) == "1/1";
}

// Track on what the path field holds; the messages shown.
std::vector<std::string> Track(OrlaSession& orla) {
  orla.Click(IDC_BTN_TRACK);
  CHECK(orla.WaitUntilIdle(120000));
  return orla.TakeMessages();
}

void ClearResults(OrlaSession& orla) {
  orla.Click(IDC_BTN_CLEAR);
  CHECK(orla.WaitUntilIdle());
  CHECK(orla.TextA(IDC_EDIT_PAGE) == "1/1" && orla.Text(IDC_EDIT_SERIAL_NUMBER).empty());
}

// In the common dialog that holds the file name box, chooses `path` and presses OK; false
// when no such dialog came.
bool ChooseInFileDialog(OrlaSession& orla, const std::u16string& path) {
  HWND dialog = orla.WaitForDialogWith(kFileNameBox);
  CHECK(dialog != nullptr);
  if (dialog == nullptr) return false;
  SetDlgItemTextW(dialog, kFileNameBox, reinterpret_cast<LPCWSTR>(path.c_str()));
  SetDlgItemTextW(dialog, kFileNameEdit, reinterpret_cast<LPCWSTR>(path.c_str()));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  CHECK(OrlaSession::WaitUntilClosed(dialog));
  return true;
}

void TestOpen(OrlaSession& orla, const std::string& unixPage, const PatternRecord& record) {
  const std::u16string dosPage = orla::test::DosPathW(unixPage);
  CHECK(!dosPage.empty());
  orla.Click(IDC_RADIO_FILE);
  CHECK(orla.WaitUntilIdle());

  // Typed (or pasted) into the path field.
  orla.Type(IDC_EDIT_FILE_PATH, dosPage);
  CHECK(Track(orla).empty());
  CHECK(ShowsRecord(orla, record));
  ClearResults(orla);

  // Picked with Open: the field shows the name as it is, and Track reads that file.
  orla.Type(IDC_EDIT_FILE_PATH, std::u16string());
  orla.Click(IDC_BTN_OPEN);
  CHECK(ChooseInFileDialog(orla, dosPage));
  CHECK(orla.WaitUntilIdle());
  const std::u16string picked = orla.Text(IDC_EDIT_FILE_PATH);
  CHECK(picked == dosPage);
  if (picked != dosPage) std::printf("  Open gave [%s]\n", Utf8(picked).c_str());
  CHECK(orla.Enabled(IDC_BTN_TRACK));
  CHECK(Track(orla).empty());
  CHECK(ShowsRecord(orla, record));
  ClearResults(orla);

  // In quotes, as a file manager's "Copy as path" gives it; the field keeps what was pasted.
  const std::u16string quoted = u"\"" + dosPage + u"\"";
  orla.Type(IDC_EDIT_FILE_PATH, quoted);
  CHECK(Track(orla).empty());
  CHECK(ShowsRecord(orla, record));
  CHECK(orla.Text(IDC_EDIT_FILE_PATH) == quoted);
  ClearResults(orla);

  // The Unix path, as a Linux file manager copies it, quoted or not.
  for (const std::u16string& pasted :
       {orla::Utf8ToWideString(unixPage), u"\"" + orla::Utf8ToWideString(unixPage) + u"\""}) {
    orla.Type(IDC_EDIT_FILE_PATH, pasted);
    CHECK(Track(orla).empty());
    CHECK(ShowsRecord(orla, record));
    ClearResults(orla);
  }

  // A path in quotes that names no file, and a Unix path of none: the file cannot be opened.
  const std::string cannotOpen = g_english(0x10000017);
  orla.Type(IDC_EDIT_FILE_PATH, u"\"" + dosPage + u"x\"");
  CHECK(Track(orla) == std::vector<std::string>{cannotOpen});
  orla.Type(IDC_EDIT_FILE_PATH, orla::Utf8ToWideString(unixPage + "x"));
  CHECK(Track(orla) == std::vector<std::string>{cannotOpen});
  orla.Type(IDC_EDIT_FILE_PATH, dosPage);
  CHECK(Track(orla).empty());
  CHECK(ShowsRecord(orla, record));
}

// Chooses Save As and saves as `path`, answering nothing yet.
void SaveAs(OrlaSession& orla, const std::u16string& path) {
  orla.Command(ID_FILE_SAVE_AS);
  CHECK(ChooseInFileDialog(orla, path));
}

std::string Question(const std::string& name) { return name + "\n\n" + g_english(0x10000025); }

void TestSave(OrlaSession& orla, const std::string& unixFolder, const PatternRecord& r) {
  const std::u16string folder = orla::test::DosPathW(unixFolder) + u"\\";
  const TrackingRecord records[] = {
      orla::test::MakeRecord(r.timeStamp, r.serialNumber, r.macAddress, r.userName, r.jobName, r.description)};
  const std::string csv = orla::BuildResultsCsv(records);
  const std::string xml =
      *orla::BuildResultsXml(records, [](std::string_view text) { return std::optional<std::string>(text); });
  const std::string csvFile = unixFolder + "/итог 文件.csv";
  const std::string xmlFile = unixFolder + "/итог 文件.xml";

  // New files: no question. The name typed without an extension gets ".xml" from the dialog.
  SaveAs(orla, folder + u"итог 文件.csv");
  CHECK(orla.WaitUntilIdle());
  CHECK(orla.TakeMessages().empty());
  CHECK(orla::test::ReadFile(csvFile) == csv);
  SaveAs(orla, folder + u"итог 文件");
  CHECK(orla.WaitUntilIdle());
  CHECK(orla.TakeMessages().empty());
  CHECK(orla::test::ReadFile(xmlFile) == xml);

  // Each file that would be replaced is named: typed whole, completed by the dialog, renamed
  // by the extension rule. No keeps it, Yes replaces it.
  const struct {
    std::u16string typed;
    const std::string* file;
    std::string name;
    const std::string* saved;
  } replacing[] = {
      {u"итог 文件.csv", &csvFile, "итог 文件.csv", &csv},
      {u"итог 文件", &xmlFile, "итог 文件.xml", &xml},
      {u"итог 文件.xml", &xmlFile, "итог 文件.xml", &xml},
      {u"итог 文件.txt", &xmlFile, "итог 文件.xml", &xml},
  };
  for (const auto& c : replacing) {
    for (const int answer : {IDNO, IDYES}) {
      std::ofstream(*c.file, std::ios::binary | std::ios::trunc) << "old";
      SaveAs(orla, folder + c.typed);
      const std::string asked = orla.AnswerMessageBox(answer);
      CHECK(asked == Question(c.name));
      if (asked != Question(c.name)) std::printf("  asked [%s]\n", asked.c_str());
      CHECK(orla.WaitUntilIdle());
      CHECK(orla.TakeMessages().empty());
      CHECK(orla::test::ReadFile(*c.file) == (answer == IDNO ? "old" : *c.saved));
    }
  }

  // A folder has the name the extension rule gives: it is not replaced, and ORLA says so.
  CHECK(mkdir((unixFolder + "/папка.xml").c_str(), 0777) == 0);
  SaveAs(orla, folder + u"папка.txt");
  CHECK(orla.AnswerMessageBox(IDOK) == "папка.xml\n\n" + g_english(0x1000002C));
  CHECK(orla.WaitUntilIdle());
  CHECK(orla.TakeMessages().empty());
  struct stat info {};
  CHECK(stat((unixFolder + "/папка.xml").c_str(), &info) == 0 && S_ISDIR(info.st_mode));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::printf("usage: orla_file_names_test <orla.exe.so> <English.lan>\n");
    return 2;
  }
  CHECK(g_english.Load(argv[2]));
  char base[] = "/tmp/orla_names_XXXXXX";
  CHECK(mkdtemp(base) != nullptr);
  const std::string folder = std::string(base) + "/Сканы";
  CHECK(mkdir(folder.c_str(), 0777) == 0);
  const PatternRecord record = Record();
  const auto made = orla::pattern::MakePatternPage(record, orla::pattern::PatternOptions{});
  CHECK(made.ok());
  const std::string page = folder + "/Ωmega 文件.bmp";
  CHECK(orla::pattern::WriteBmpFile(made.page, page));
  {
    OrlaSession orla(orla::test::DosPath(argv[1]));
    CHECK(orla.started());
    if (orla.started()) {
      TestOpen(orla, page, record);
      TestSave(orla, folder, record);
      CHECK(orla.Close() == 0);
    }
  }
  std::system(("rm -rf '" + std::string(base) + "'").c_str());
  return wine_check::Finish("orla_file_names");
}

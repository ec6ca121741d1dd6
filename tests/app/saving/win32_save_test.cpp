// Save As on the Windows file API under Wine: the saved files byte for byte in a real folder,
// names the process code page cannot spell, the question before a file is replaced, a folder
// in the way, and failures that leave the folder as it was, with no temporary file behind.

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "folder_entries.h"
#include "saving/results_document.h"
#include "saving/save_records.h"
#include "saving/win32_file_store.h"
#include "text/code_page.h"
#include "text/code_page_conversion.h"
#include "text/process_code_page.h"
#include "text/utf_conversion.h"
#include "wine_check.h"

extern "C" char* CDECL wine_get_unix_file_name(LPCWSTR dosName);

namespace {

TrackingRecord Record(const char* user, const char* job) {
  TrackingRecord r{};
  lstrcpynA(r.TimeStamp, "261210090712", sizeof r.TimeStamp);
  lstrcpynA(r.SerialNumber, "LX12345678", sizeof r.SerialNumber);
  lstrcpynA(r.MACAddress, "0a1b2c3d4e5f", sizeof r.MACAddress);
  lstrcpynA(r.UserName, user, sizeof r.UserName);
  lstrcpynA(r.JobName, job, sizeof r.JobName);
  lstrcpynA(r.Description, "caf\xE9", sizeof r.Description);
  r.Valid = 1;
  return r;
}

const std::vector<TrackingRecord> kRecords = {Record("alice<&>", "Report, \"final\""), TrackingRecord{},
                                              Record("bob", "memo")};

std::optional<std::string> ToUtf8(std::string_view text) { return orla::AnsiToUtf8(text); }

LPCWSTR Wide(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

std::string ReadWholeFile(const std::u16string& path) {
  std::string bytes;
  HANDLE file = CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

void WriteWholeFile(const std::u16string& path, const std::string& bytes) {
  HANDLE file = CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

bool IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void RemoveTree(const std::u16string& folder) {
  for (const std::string& name : orla::test::FolderEntries(folder)) {
    const std::u16string path = folder + orla::Utf8ToWideString(name);
    if (IsFolder(path)) {
      RemoveTree(path + u"\\");
    } else {
      DeleteFileW(Wide(path));
    }
  }
  RemoveDirectoryW(Wide(folder));
}

// A fresh folder under the temporary folder, named with a dot so that the dot rule is met too.
std::u16string FreshFolder(const std::u16string& name) {
  char16_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, reinterpret_cast<LPWSTR>(base));
  const std::string pid = std::to_string(GetCurrentProcessId());
  const std::u16string folder = std::u16string(base) + u"orla.save" + std::u16string(pid.begin(), pid.end()) + u"." +
                                name + u"\\";
  RemoveTree(folder);
  CreateDirectoryW(Wide(folder), nullptr);
  return folder;
}

struct Question {
  bool asked = false;
  bool answer = false;
  std::u16string target;
};

orla::SaveOutcome Save(orla::FileStore& store, const std::u16string& chosen, Question& question) {
  question.asked = false;
  orla::SaveServices services;
  services.files = &store;
  services.toUtf8 = ToUtf8;
  services.confirmReplace = [&question](const std::u16string& target) {
    question.asked = true;
    question.target = target;
    return question.answer;
  };
  return orla::SaveRecordsToFile(kRecords, chosen, services);
}

void TestSavedFiles() {
  orla::Win32FileStore store;
  const std::u16string folder = FreshFolder(u"files");
  const std::string xml = *orla::BuildResultsXml(kRecords, ToUtf8);
  const std::string csv = orla::BuildResultsCsv(kRecords);
  if (GetACP() == 1252) CHECK(xml.find("caf\xC3\xA9") != std::string::npos);  // from the process code page

  Question question;
  question.answer = true;
  CHECK(Save(store, folder + u"result.xml", question) == orla::SaveOutcome::Saved);
  CHECK(!question.asked);
  CHECK(ReadWholeFile(folder + u"result.xml") == xml);
  CHECK(Save(store, folder + u"result.CSV", question) == orla::SaveOutcome::Saved);
  CHECK(ReadWholeFile(folder + u"result.CSV") == csv);
  // A name without an extension, in a folder whose name holds dots, gets ".xml".
  CHECK(Save(store, folder + u"plain", question) == orla::SaveOutcome::Saved);
  CHECK(ReadWholeFile(folder + u"plain.xml") == xml);
  const std::vector<std::string> entries = orla::test::FolderEntries(folder);
  CHECK(entries.size() == 3);
  RemoveTree(folder);
}

// A Cyrillic folder and a Greek and Chinese file name, none of which the process code page
// holds: the files are written under those names, as Linux shows them.
void TestNamesOutsideTheCodePage() {
  orla::Win32FileStore store;
  const std::u16string folder = FreshFolder(u"Сканы");
  Question question;
  CHECK(Save(store, folder + u"Ωmega 文件.csv", question) == orla::SaveOutcome::Saved);
  CHECK(Save(store, folder + u"итог 文件", question) == orla::SaveOutcome::Saved);
  CHECK(ReadWholeFile(folder + u"Ωmega 文件.csv") == orla::BuildResultsCsv(kRecords));
  CHECK(ReadWholeFile(folder + u"итог 文件.xml") == *orla::BuildResultsXml(kRecords, ToUtf8));
  CHECK((orla::test::FolderEntries(folder) == std::vector<std::string>{"Ωmega 文件.csv", "итог 文件.xml"}));

  // The Unix name is the UTF-8 spelling of the same name; the C library finds the file there.
  char* unixName = wine_get_unix_file_name(Wide(folder + u"Ωmega 文件.csv"));
  CHECK(unixName != nullptr);
  if (unixName != nullptr) {
    const std::string name(unixName);
    HeapFree(GetProcessHeap(), 0, unixName);
    CHECK(name.ends_with("/orla.save" + std::to_string(GetCurrentProcessId()) + ".Сканы/Ωmega 文件.csv"));
    std::FILE* file = std::fopen(name.c_str(), "rb");
    CHECK(file != nullptr);
    if (file != nullptr) std::fclose(file);
  }

  // Replacing asks, naming the file with its own letters.
  CHECK(Save(store, folder + u"Ωmega 文件.csv", question) == orla::SaveOutcome::Declined);
  CHECK(question.asked && question.target == folder + u"Ωmega 文件.csv");
  RemoveTree(folder);
}

// Every file that would be replaced is asked about, the name chosen or the one the extension
// rule made; No leaves it as it was.
void TestReplacingAsksFirst() {
  orla::Win32FileStore store;
  const std::u16string folder = FreshFolder(u"rename");
  for (const std::u16string chosen : {u"result.txt", u"result.xml", u"result"}) {
    WriteWholeFile(folder + u"result.xml", "old");
    Question no;
    CHECK(Save(store, folder + chosen, no) == orla::SaveOutcome::Declined);
    CHECK(no.asked && no.target == folder + u"result.xml");
    CHECK(ReadWholeFile(folder + u"result.xml") == "old");

    Question yes;
    yes.answer = true;
    CHECK(Save(store, folder + chosen, yes) == orla::SaveOutcome::Saved);
    CHECK(yes.asked);
    CHECK(ReadWholeFile(folder + u"result.xml") == *orla::BuildResultsXml(kRecords, ToUtf8));
    CHECK(orla::test::FolderEntries(folder).size() == 1);
  }
  RemoveTree(folder);
}

void TestFailuresChangeNothing() {
  orla::Win32FileStore store;
  const std::u16string folder = FreshFolder(u"fail");
  Question question;
  question.answer = true;

  // A folder stands where the file should go: it is no file to replace, and no question.
  CreateDirectoryW(Wide(folder + u"taken.xml"), nullptr);
  CHECK(Save(store, folder + u"taken.xml", question) == orla::SaveOutcome::FolderInTheWay);
  CHECK(Save(store, folder + u"taken.txt", question) == orla::SaveOutcome::FolderInTheWay);
  CHECK(!question.asked);
  CHECK(IsFolder(folder + u"taken.xml"));

  // The folder does not exist.
  CHECK(Save(store, folder + u"missing\\result.xml", question) == orla::SaveOutcome::Failed);

  // Nothing but the folder that was there: no temporary file is left behind.
  const std::vector<std::string> entries = orla::test::FolderEntries(folder);
  CHECK(entries.size() == 1 && entries.front() == "taken.xml");
  RemoveTree(folder);
}

void TestProcessCodePage() {
  const orla::LeadByteTest previous = orla::SetLeadByteTest(nullptr);
  orla::UseProcessCodePage();
  for (int byte = 0; byte < 256; ++byte) {
    if (orla::IsLeadByte(static_cast<unsigned char>(byte)) != (IsDBCSLeadByte(static_cast<BYTE>(byte)) != FALSE)) {
      CHECK(!"the lead-byte test follows the process code page");
      break;
    }
  }
  orla::SetLeadByteTest(previous);
}

}  // namespace

int main() {
  TestSavedFiles();
  TestNamesOutsideTheCodePage();
  TestReplacingAsksFirst();
  TestFailuresChangeNothing();
  TestProcessCodePage();
  return wine_check::Finish("win32_save_test");
}

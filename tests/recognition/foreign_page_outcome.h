#pragma once
// Pages made apart from this project (another page generator, with scan-like damage), each with
// the records its prints carry, read as a user reads a page file: through the file road, with
// a host that has no windows. A page gives one of its records (found), none (nothing), or a
// record none of its prints carries (wrong).

#include <zlib.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "json_value.h"
#include "shading_reg.h"
#include "track/page_file_run.h"
#include "track/page_file_type.h"
#include "tracking_record.h"
#include "tracking_records.h"
#include "windowless_host.h"

namespace orla::test {

struct ForeignRecord {
  std::string timeStamp, serialNumber, macAddress, userName, jobName, description;
};

struct ForeignPage {
  std::string path;  // the page file, a BMP gzipped where its name ends in ".gz"
  std::string name;  // the file name
  std::string kind;  // the name without its seed: one kind of damage or of prints
  std::vector<ForeignRecord> records;
  // The page must give its record; otherwise one of its records or nothing (several prints, or
  // copies damaged alike).
  bool recordRequired = true;
};

enum class ForeignOutcome { Found, Nothing, Wrong };

inline const char* NameOf(ForeignOutcome outcome) {
  switch (outcome) {
    case ForeignOutcome::Found:
      return "found";
    case ForeignOutcome::Nothing:
      return "nothing";
    case ForeignOutcome::Wrong:
      return "WRONG";
  }
  return "?";
}

// The pages of one folder, as its manifest.json lists them; none when it cannot be read. A page's
// "must" tells whether it must give its record ("its record") or may give nothing ("its record
// or nothing..."); where the manifest does not say, `recordRequired` does.
inline std::vector<ForeignPage> ForeignPagesIn(const std::filesystem::path& folder, bool recordRequired = true) {
  std::vector<ForeignPage> pages;
  const std::optional<JsonValue> manifest = JsonValue::ParseFile((folder / "manifest.json").string());
  const JsonValue* listed = manifest ? manifest->Find("pages") : nullptr;
  if (listed == nullptr) return pages;
  const auto recordOf = [](const JsonValue& r) {
    return ForeignRecord{r.StringAt("TimeStamp"), r.StringAt("SerialNumber"), r.StringAt("MACAddress"),
                         r.StringAt("UserName"),  r.StringAt("JobName"),      r.StringAt("Description")};
  };
  for (const JsonValue& entry : listed->Items()) {
    ForeignPage page;
    page.name = entry.StringAt("file");
    page.path = (folder / page.name).string();
    const std::size_t seed = page.name.find_last_of('_');
    page.kind = page.name.substr(0, seed);
    if (const JsonValue* one = entry.Find("record")) page.records.push_back(recordOf(*one));
    if (const JsonValue* several = entry.Find("records")) {
      for (const JsonValue& r : several->Items()) page.records.push_back(recordOf(r));
    }
    page.recordRequired = entry.Find("must") != nullptr ? entry.StringAt("must") == "its record" : recordRequired;
    pages.push_back(std::move(page));
  }
  return pages;
}

inline bool SameRecord(const TrackingRecord& r, const ForeignRecord& f) {
  return r.Valid == 1 && f.timeStamp == r.TimeStamp && f.serialNumber == r.SerialNumber &&
         f.macAddress == r.MACAddress && f.userName == r.UserName && f.jobName == r.JobName &&
         f.description == r.Description;
}

// A gzipped page file unpacked into a temporary file, removed again when this goes.
class UnpackedPage {
 public:
  explicit UnpackedPage(const std::string& gzipped) {
    char name[] = "/tmp/orla-foreign-page-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return;
    close(fd);
    path_ = name;
    gzFile in = gzopen(gzipped.c_str(), "rb");
    std::FILE* out = std::fopen(name, "wb");
    bool ok = in != nullptr && out != nullptr;
    std::vector<char> buffer(1 << 16);
    while (ok) {
      const int n = gzread(in, buffer.data(), static_cast<unsigned>(buffer.size()));
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      ok = std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), out) == static_cast<std::size_t>(n);
    }
    if (in != nullptr) gzclose(in);
    if (out != nullptr && std::fclose(out) != 0) ok = false;
    if (!ok) {
      std::remove(name);
      path_.clear();
    }
  }
  ~UnpackedPage() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  UnpackedPage(const UnpackedPage&) = delete;
  UnpackedPage& operator=(const UnpackedPage&) = delete;
  // Empty when the file could not be unpacked.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct ForeignReading {
  ForeignOutcome outcome = ForeignOutcome::Nothing;
  TrackingRecord record{};
  std::vector<int> dialogMessages;
  bool read = false;  // the file was read and gave one page
};

// The page read through the file road, one page, one record (decoded or empty).
inline ForeignReading ReadForeignPage(const ForeignPage& page) {
  ForeignReading reading;
  const bool gzipped = page.path.ends_with(".gz");
  const UnpackedPage unpacked(gzipped ? page.path : std::string());
  const std::string path = gzipped ? unpacked.path() : page.path;
  if (path.empty()) return reading;

  std::uint8_t first[2] = {};
  std::size_t got = 0;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    got = std::fread(first, 1, 2, f);
    std::fclose(f);
  }
  const PageFileType type = PageFileTypeOf(std::span<const std::uint8_t>(first, got), path);
  // The recognizer appends a decoded page's record to the process's list, as in the program.
  CShadingReg recognizer;
  orla::bench::WindowlessHost host;
  ClearTrackingRecords();
  RunPageFile(type, path, recognizer, g_TrackingRecords, host);
  reading.dialogMessages = host.dialogMessages;
  reading.read = g_TrackingRecords.size() == 1;
  if (reading.read) reading.record = g_TrackingRecords.front();
  ClearTrackingRecords();
  if (!reading.read) return reading;
  if (reading.record.Valid == 0) return reading;
  reading.outcome = ForeignOutcome::Wrong;
  for (const ForeignRecord& r : page.records) {
    if (SameRecord(reading.record, r)) reading.outcome = ForeignOutcome::Found;
  }
  return reading;
}

}  // namespace orla::test

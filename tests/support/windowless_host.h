#pragma once
// The program's side of the file road without its windows: a progress sink that keeps the real
// window's cadence (a visit every 4096 pixels) and draws nothing, and a host that opens it,
// keeps the dialog's messages and shows nothing.

#include <vector>

#include "track/page_file_run.h"

namespace orla::bench {

class QuietProgress final : public orla::ProgressSink {
 public:
  bool IsAlive() const override { return true; }
  int Position() const override { return position_; }
  int PassEnd() const override { return passEnd_; }
  void SetPassEnd(int end) override { passEnd_ = end; }
  void SetPos(int position) override { position_ = position; }
  void PumpMessages() override {}
  bool Cancelled() const override { return false; }
  int PixelsPerVisit() const override { return 4096; }
  void Clear() { position_ = 0; }

 private:
  int position_ = 0;
  int passEnd_ = 100;
};

class WindowlessHost final : public orla::FileRunHost {
 public:
  orla::ProgressSink* OpenProgress() override { return &progress_; }
  void CloseProgress() override {}
  void ClearProgress() override { progress_.Clear(); }
  void ShowPageText(int) override {}
  void ProgressToFront() override {}
  void ReportToDialog(int id) override { dialogMessages.push_back(id); }
  void ReportNothingFound() override {}
  void FinishRun() override {}

  std::vector<int> dialogMessages;

 private:
  QuietProgress progress_;
};

}  // namespace orla::bench

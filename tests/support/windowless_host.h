#pragma once
// The program's side of the file road without its windows: a progress sink that keeps the real
// window's cadence (a visit every 4096 pixels) and draws nothing, and a host that opens it,
// keeps the dialog's messages and shows nothing. The sink times the visits, so that a bench
// can tell the longest stretch in which the window's message loop would not have turned.

#include <algorithm>
#include <chrono>
#include <vector>

#include "track/page_file_run.h"

namespace orla::bench {

class QuietProgress final : public orla::ProgressSink {
 public:
  using Clock = std::chrono::steady_clock;

  bool IsAlive() const override { return true; }
  int Position() const override { return position_; }
  int PassEnd() const override { return passEnd_; }
  void SetPassEnd(int end) override { passEnd_ = end; }
  void SetPos(int position) override { position_ = position; }
  void PumpMessages() override { Visit(); }
  bool Cancelled() const override { return cancelled_; }
  int PixelsPerVisit() const override { return 4096; }
  void Clear() {
    position_ = 0;
    cancelled_ = false;
  }
  void Cancel() { cancelled_ = true; }

  // Timing from now: the longest gap between the start, the visits and Stop().
  void Start() {
    last_ = Clock::now();
    longestGap_ = Clock::duration::zero();
    visits_ = 0;
  }
  void Stop() { Visit(); }
  double LongestGapSeconds() const { return std::chrono::duration<double>(longestGap_).count(); }
  long long Visits() const { return visits_; }

 private:
  void Visit() {
    const Clock::time_point now = Clock::now();
    longestGap_ = std::max(longestGap_, now - last_);
    last_ = now;
    ++visits_;
  }

  int position_ = 0;
  int passEnd_ = 100;
  bool cancelled_ = false;
  Clock::time_point last_ = Clock::now();
  Clock::duration longestGap_{};
  long long visits_ = 0;
};

class WindowlessHost final : public orla::FileRunHost {
 public:
  orla::ProgressSink* OpenProgress() override { return &progress_; }
  void CloseProgress() override {}
  void ClearProgress() override { progress_.Clear(); }
  void ShowPageText(int page) override {
    if (firstPageAt == QuietProgress::Clock::time_point{}) firstPageAt = QuietProgress::Clock::now();
    pagesShown = std::max(pagesShown, page);
  }
  void ProgressToFront() override {}
  void ReportToDialog(int id) override { dialogMessages.push_back(id); }
  void ReportNothingFound() override { ++nothingFound; }
  void ReportDamagedPage() override { ++damaged; }
  void ReportUnreadablePage(int page) override { unreadablePages.push_back(page); }
  void FinishRun() override {
    if (++finished == cancelAfterPages) progress_.Cancel();
  }

  QuietProgress& progress() { return progress_; }

  std::vector<int> dialogMessages;
  int nothingFound = 0;
  int damaged = 0;
  std::vector<int> unreadablePages;
  int finished = 0;
  int pagesShown = 0;
  // When the progress text first named a page.
  QuietProgress::Clock::time_point firstPageAt{};
  // Cancel is pressed as this page is finished (0: never).
  int cancelAfterPages = 0;

 private:
  QuietProgress progress_;
};

}  // namespace orla::bench

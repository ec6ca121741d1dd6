#pragma once
// What the recognizer made of a page that carries two or three prints: one of their records,
// no record, or any other record reported as found, which on such a page is a record spliced
// from several.

#include "page_outcome.h"
#include "two_prints.h"

namespace orla::test {

// OneOfTheTwo is any of the page's records, of the three on a page of three prints.
enum class TwoPrintOutcome { OneOfTheTwo, Nothing, Spliced };

inline const char* NameOf(TwoPrintOutcome outcome, int prints = 2) {
  switch (outcome) {
    case TwoPrintOutcome::OneOfTheTwo:
      return prints == 3 ? "one of the three" : "one of the two";
    case TwoPrintOutcome::Nothing:
      return "nothing";
    case TwoPrintOutcome::Spliced:
      return "spliced";
  }
  return "?";
}

inline TwoPrintOutcome RecognizeTwoPrints(const orla::pattern::TwoPrintPage& made) {
  CHalvoPic pic;
  if (!orla::pattern::ToHalvoPic(made.page, pic)) return TwoPrintOutcome::Nothing;
  ClearTrackingRecords();
  CShadingReg reg;
  const int result = reg.Recognize(&pic, 0);
  const std::size_t records = g_TrackingRecords.size();
  const bool any = records == 1 && (SameRecord(g_TrackingRecords[0], made.first) ||
                                    SameRecord(g_TrackingRecords[0], made.second) ||
                                    (made.third && SameRecord(g_TrackingRecords[0], *made.third)));
  ClearTrackingRecords();
  if (result == orla::kRecognizeNothingFound && records == 0) return TwoPrintOutcome::Nothing;
  return result == orla::kRecognizeFound && any ? TwoPrintOutcome::OneOfTheTwo : TwoPrintOutcome::Spliced;
}

}  // namespace orla::test

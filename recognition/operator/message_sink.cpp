/*
 * Keeps one process-wide sink in a function-local static; ShowMessage passes text to it, or prints
 * to stderr while it is empty.
 */
#include "message_sink.h"

#include <cstdio>
#include <utility>

namespace orla {
namespace {

MessageSink& CurrentSink() {
  static MessageSink sink;
  return sink;
}

}  // namespace

// The replaced sink is returned so a caller can reinstall it.
MessageSink SetMessageSink(MessageSink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

void ShowMessage(const std::string& text) {
  if (const MessageSink& sink = CurrentSink()) {
    sink(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

}  // namespace orla

/*
 * Parses JSON text into JsonValue by recursive descent over a string_view with one cursor, at_,
 * shared by every step. Whole parses one value and fails unless only whitespace follows; Value
 * looks at the next character and hands off to Object, Array, String, the three words or a number,
 * and each nested call advances the cursor past what it read. Any failure returns nullopt, and
 * that propagates up so the whole parse yields nothing. The parser is a friend of JsonValue and
 * fills its private fields directly.
 */
#include "json_value.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orla::test {

class JsonParser {
 public:
  // Only a view is kept, so the text must outlive the parser; Parse keeps it alive for the whole
  // run.
  explicit JsonParser(std::string_view text) : text_(text) {}

  std::optional<JsonValue> Whole() {
    std::optional<JsonValue> value = Value();
    SkipSpace();
    // Text after the value fails the parse: "1 2" gives nothing.
    if (!value || at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  std::optional<JsonValue> Value() {
    SkipSpace();
    // Empty or all-space text gives nothing.
    if (at_ >= text_.size()) return std::nullopt;
    JsonValue v;
    const char c = text_[at_];
    if (c == '{') return Object();
    if (c == '[') return Array();
    if (c == '"') {
      std::optional<std::string> s = String();
      if (!s) return std::nullopt;
      v.kind_ = JsonValue::Kind::String;
      v.string_ = std::move(*s);
      return v;
    }
    for (const bool word : {true, false}) {
      if (Word(word ? "true" : "false")) {
        v.kind_ = JsonValue::Kind::Bool;
        v.bool_ = word;
        return v;
      }
    }
    // A null keeps the default Kind::Null.
    if (Word("null")) return v;
    // strtod needs a terminated string, so up to 64 characters are copied; the end pointer says
    // how many it read, and reading none is a failure.
    const std::string rest(text_.substr(at_, 64));
    char* end = nullptr;
    v.number_ = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) return std::nullopt;
    at_ += static_cast<std::size_t>(end - rest.c_str());
    v.kind_ = JsonValue::Kind::Number;
    return v;
  }

  std::optional<JsonValue> Object() {
    JsonValue v;
    v.kind_ = JsonValue::Kind::Object;
    // Value has already checked that this character is the brace.
    ++at_;
    SkipSpace();
    if (Take('}')) return v;
    do {
      SkipSpace();
      std::optional<std::string> name = String();
      SkipSpace();
      if (!name || !Take(':')) return std::nullopt;
      std::optional<JsonValue> member = Value();
      if (!member) return std::nullopt;
      // With a repeated name the last value wins.
      v.members_.insert_or_assign(std::move(*name), std::move(*member));
      SkipSpace();
    } while (Take(','));
    // A trailing comma fails: the loop then looks for a name or value and meets the closing brace.
    if (!Take('}')) return std::nullopt;
    return v;
  }

  std::optional<JsonValue> Array() {
    JsonValue v;
    v.kind_ = JsonValue::Kind::Array;
    ++at_;
    SkipSpace();
    if (Take(']')) return v;
    do {
      std::optional<JsonValue> item = Value();
      if (!item) return std::nullopt;
      v.items_.push_back(std::move(*item));
      SkipSpace();
    } while (Take(','));
    if (!Take(']')) return std::nullopt;
    return v;
  }

  // Characters other than an escape are copied as they are; text with no closing quote fails.
  std::optional<std::string> String() {
    if (!Take('"')) return std::nullopt;
    std::string s;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return s;
      if (c != '\\') {
        s += c;
        continue;
      }
      if (at_ >= text_.size()) return std::nullopt;
      const char e = text_[at_++];
      switch (e) {
        case '"': case '\\': case '/': s += e; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          std::optional<unsigned> code = Hex4();
          if (!code) return std::nullopt;
          // A surrogate pair is one character beyond the first plane.
          if (*code >= 0xD800 && *code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
            at_ += 2;
            std::optional<unsigned> low = Hex4();
            if (!low) return std::nullopt;
            *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
          }
          AppendUtf8(s, *code);
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<unsigned> Hex4() {
    if (at_ + 4 > text_.size()) return std::nullopt;
    const std::string digits(text_.substr(at_, 4));
    char* end = nullptr;
    const unsigned long code = std::strtoul(digits.c_str(), &end, 16);
    // Exactly four hex digits must be read, or the escape fails.
    if (end != digits.c_str() + 4) return std::nullopt;
    at_ += 4;
    return static_cast<unsigned>(code);
  }

  // Encodes one code point in one to four UTF-8 bytes; 0xE9 becomes C3 A9.
  static void AppendUtf8(std::string& s, unsigned code) {
    if (code < 0x80) {
      s += static_cast<char>(code);
    } else if (code < 0x800) {
      s += static_cast<char>(0xC0 | (code >> 6));
      s += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      s += static_cast<char>(0xE0 | (code >> 12));
      s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (code >> 18));
      s += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Compares a prefix only; substr stops at the end, so text shorter than the word does not match.
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool Take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

std::optional<JsonValue> JsonValue::Parse(std::string_view text) { return JsonParser(text).Whole(); }

std::optional<JsonValue> JsonValue::ParseFile(const std::string& path) {
  // Read in binary so the bytes reach the parser unchanged; a file that cannot be opened gives
  // nothing.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

const JsonValue* JsonValue::Find(std::string_view name) const {
  // The transparent comparator lets a string_view be looked up without building a string; a value
  // that is not an object has no members and gives null.
  const auto it = members_.find(name);
  return it == members_.end() ? nullptr : &it->second;
}

std::string JsonValue::StringAt(std::string_view name) const {
  const JsonValue* member = Find(name);
  // String() holds text only for string values, so a member of any other kind also gives "".
  return member != nullptr ? member->String() : std::string();
}

}  // namespace orla::test

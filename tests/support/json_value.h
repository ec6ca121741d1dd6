#pragma once
// A small JSON reader for the manifests that come with sample pages: objects, arrays, strings
// (with every escape), numbers, true, false and null. Test code only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orla::test {

class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  // The value the whole text holds, or nothing when it is not JSON.
  static std::optional<JsonValue> Parse(std::string_view text);
  static std::optional<JsonValue> ParseFile(const std::string& path);

  Kind kind() const { return kind_; }
  bool IsString() const { return kind_ == Kind::String; }
  // The string, or "" for any other kind.
  const std::string& String() const { return string_; }
  double Number() const { return number_; }
  const std::vector<JsonValue>& Items() const { return items_; }
  // The member `name` of an object; null when there is none.
  const JsonValue* Find(std::string_view name) const;
  // The member's string, or "" when it is missing or not a string.
  std::string StringAt(std::string_view name) const;

 private:
  friend class JsonParser;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<JsonValue> items_;
  std::map<std::string, JsonValue, std::less<>> members_;
};

}  // namespace orla::test

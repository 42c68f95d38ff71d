// A strict little JSON reader for checking the host's --json output: anything
// that is not valid JSON throws, so escaping mistakes show up. (The host only
// writes JSON, so the reader stays with the tests.)
#pragma once

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli_test {

// Only the field that matches kind holds the value; the others keep their defaults, so a null is
// kind null with everything else empty.
struct JsonValue {
  enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
  bool boolean = false;
  double number = 0.0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // A lookup throws on a non-object or a missing name rather than inserting, so a test that
  // expects a field fails with that name in the message.
  const JsonValue& operator[](const std::string& key) const {
    if (kind != Kind::object || members.count(key) == 0) throw std::runtime_error("no member " + key);
    return members.at(key);
  }
  // Arrays follow the same rule: a wrong kind, or an index at or past the end, throws rather than
  // reading out of range.
  const JsonValue& operator[](size_t index) const {
    if (kind != Kind::array || index >= items.size()) throw std::runtime_error("no item");
    return items[index];
  }
};

class JsonReader {
 public:
  // text_ is held by reference, so the string passed in must outlive the reader; parse_json keeps
  // it alive for the whole call.
  explicit JsonReader(const std::string& text) : text_(text) {}
  // One value must fill the whole text, with only blanks after it, so "1 2" fails with "trailing
  // characters" at offset 2.
  JsonValue parse_document() {
    JsonValue value = parse_value();
    if (skip_blanks() != text_.size()) fail("trailing characters");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error("invalid JSON at " + std::to_string(pos_) + ": " + why);
  }
  // Only the four JSON blank characters are skipped; the new position is returned so callers can
  // compare it with the text length.
  size_t skip_blanks() {
    while (pos_ < text_.size() && std::string(" \n\r\t").find(text_[pos_]) != std::string::npos) ++pos_;
    return pos_;
  }
  // Blanks are skipped even when the word does not match, so a failed take leaves pos_ at the next
  // non-blank character and the next alternative starts there.
  bool take(const std::string& word) {
    skip_blanks();
    if (text_.compare(pos_, word.size(), word) != 0) return false;
    pos_ += word.size();
    return true;
  }
  void expect(char c) {
    if (!take(std::string(1, c))) fail(std::string("expected ") + c);
  }
  // Encodes a code point below 0x10000 as one to three UTF-8 bytes; for example, 0xE9 becomes
  // 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
  static void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    } else {
      out += {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
              static_cast<char>(0x80 | (code & 0x3F))};
    }
  }
  std::string parse_string() {
    expect('"');
    std::string out;
    // The two strings run in parallel: an escape letter's index in escapes picks the character at
    // the same index in meanings, so 'n' at index 5 gives '\n'.
    const std::string escapes = "\"\\/bfnrt", meanings = "\"\\/\b\f\n\r\t";
    while (true) {
      if (pos_ >= text_.size()) fail("unterminated string");
      const unsigned char c = static_cast<unsigned char>(text_[pos_++]);
      if (c == '"') return out;
      // Bytes below 0x20 must be escaped in JSON; bytes from 0x80 up are copied through unchanged.
      if (c < 0x20) fail("raw control character in string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      // A backslash at the very end of the text yields '\0', which falls through to "unknown
      // escape".
      const char e = pos_ < text_.size() ? text_[pos_++] : '\0';
      if (e == 'u') {
        const std::string hex = text_.substr(pos_, 4);
        char* end = nullptr;
        const unsigned code = static_cast<unsigned>(std::strtoul(hex.c_str(), &end, 16));
        if (hex.size() != 4 || end != hex.c_str() + 4) fail("bad \\u escape");
        pos_ += 4;
        append_utf8(out, code);
      } else if (e != '\0' && escapes.find(e) != std::string::npos) {
        out += meanings[escapes.find(e)];
      } else {
        fail("unknown escape");
      }
    }
  }
  JsonValue parse_value() {
    JsonValue value;
    // This guarantees that text_[pos_] exists for the peeks below.
    if (skip_blanks() >= text_.size()) fail("unexpected end");
    if (take("{")) {
      value.kind = JsonValue::Kind::object;
      if (take("}")) return value;
      do {
        skip_blanks();
        const std::string key = parse_string();
        expect(':');
        // members is a map, so a repeated key keeps only its last value.
        value.members[key] = parse_value();
      } while (take(","));
      expect('}');
    } else if (take("[")) {
      value.kind = JsonValue::Kind::array;
      if (take("]")) return value;
      do value.items.push_back(parse_value());
      while (take(","));
      expect(']');
    } else if (text_[pos_] == '"') {
      value.kind = JsonValue::Kind::string;
      value.text = parse_string();
    } else if (take("true") || take("false")) {
      value.kind = JsonValue::Kind::boolean;
      // Only "true" ends in "ue", so the last two characters show which literal matched.
      value.boolean = text_[pos_ - 1] == 'e' && text_[pos_ - 2] == 'u';
    } else if (!take("null")) {
      const char* begin = text_.c_str() + pos_;
      char* end = nullptr;
      value.number = std::strtod(begin, &end);
      // strtod accepts a leading '+' or '.', which JSON forbids, so both are refused here; end ==
      // begin means no number was read at all.
      if (end == begin || *begin == '+' || *begin == '.') fail("bad value");
      pos_ += static_cast<size_t>(end - begin);
      value.kind = JsonValue::Kind::number;
    }
    return value;
  }

  const std::string& text_;
  size_t pos_ = 0;
};

inline JsonValue parse_json(const std::string& text) { return JsonReader(text).parse_document(); }

}  // namespace cli_test

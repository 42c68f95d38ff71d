// The configuration key tree and its text format: writing, reading, round trips, errors.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "config/conf_key.h"
#include "config/conf_key_factory.h"
#include "config/temp_dir.h"

using basic::ConfKeyContentMulti;
using basic::ConfKeyContentString;
using basic::ConfKeyData;
using basic::ConfKeyFactory;
using basic::ConfKeyInterface;
using basic::ConfKeyMulti;

namespace {

// Builds the tree written out in the first test: a commented root, a commented plain value, a data
// key holding the list 1 2 3, and a nested multi key.
ConfKeyMulti make_example_tree() {
  ConfKeyMulti root("root");
  root.set_comment("c");
  ConfKeyData alpha("alpha", "word");
  alpha.set_comment("x");
  root.add_key(alpha);
  ConfKeyData beta("beta");
  ConfKeyContentMulti list;
  for (const char* item : {"1", "2", "3"}) {
    list.add_content(ConfKeyContentString(item));
  }
  beta.set_content(list);
  root.add_key(beta);
  ConfKeyMulti gamma("gamma");
  gamma.add_key(ConfKeyData("delta", "5"));
  root.add_key(gamma);
  return root;
}

// The status is checked with EXPECT rather than ASSERT, so a failed write is reported and the text
// is still returned for comparison.
std::string write(const ConfKeyInterface& key) {
  std::string text;
  EXPECT_EQ(key.write_to_string(text, 0), 0);
  return text;
}

// Writes a tree back after reading it, so two trees compare by their text.
std::string reread(const std::string& text, int expected_status = 0) {
  // A fresh factory per call keeps one text's status from leaking into the next check.
  ConfKeyFactory factory;
  auto key = factory.create_from_string(text);
  EXPECT_EQ(factory.get_status(), expected_status) << text;
  return key ? write(*key) : std::string("<none>");
}

// The created key is discarded; only the factory's status after reading matters here.
int parse_status(const std::string& text) {
  ConfKeyFactory factory;
  factory.create_from_string(text);
  return factory.get_status();
}

}  // namespace

TEST(ConfKeyText, WritesTheReferenceExampleAndReadsItBackWithoutComments) {
  const std::string expected =
      "// c\n"
      "root =\n"
      "{\n"
      "   alpha = word\t// x\n"
      "   beta = { 1 2 3 }\n"
      "   gamma =\n"
      "   {\n"
      "      delta = 5\n"
      "   }\n"
      "}";
  EXPECT_EQ(write(make_example_tree()), expected);
  // Reading drops both comments, so the text read back is the written text without "// c" and
  // "\t// x".
  EXPECT_EQ(reread(expected), "root =\n{\n   alpha = word\n   beta = { 1 2 3 }\n   gamma =\n   {\n      delta = 5\n   }\n}");
  // Quotes only where the text needs them, names too; the random trees below read every awkward text back.
  EXPECT_EQ(write(ConfKeyData("k", "ab")), "k = ab");
  // The comma and the space force quotes around the value, just as the space forces them around
  // the name on the next line.
  EXPECT_EQ(write(ConfKeyData("k", "a, b")), "k = \"a, b\"");
  EXPECT_EQ(write(ConfKeyData("two words", "1")), "\"two words\" = 1");
}

TEST(ConfKeyText, RandomTreesSurviveTheRoundTrip) {
  // The fixed seed makes the same 200 trees on every run, so a failure can be reproduced.
  std::mt19937 random(1234);
  // The alphabet mixes in the format's own marks (braces, '=', ',', '/', quotes are absent) and
  // blanks and control characters that need quoting.
  const std::string alphabet = "abcXYZ09 ,={}/\t_-\r\v\b";
  auto random_text = [&](size_t max) {
    std::string text;
    // Lengths run from 0 to max inclusive, so empty texts are tested too.
    const size_t n = random() % (max + 1);
    for (size_t i = 0; i < n; ++i) text += alphabet[random() % alphabet.size()];
    return text;
  };
  auto random_name = [&]() {
    std::string name = random_text(6);
    // Names may not contain '/', which would throw (see NamesPathsAndLookups).
    for (char& c : name)
      if (c == '/') c = '_';
    // An empty name would make an anonymous key, which cannot be written.
    return name.empty() ? std::string("n") : name;
  };
  for (int round = 0; round < 200; ++round) {
    ConfKeyMulti root(random_name());
    ConfKeyMulti child(random_name());
    for (int i = 0; i < 4; ++i) {
      ConfKeyData data(random_name());
      // Half the data keys hold a plain string; the other half hold a list of one string and one
      // nested one-element list.
      if (random() % 2 == 0) {
        data.set_content(ConfKeyContentString(random_text(8)));
      } else {
        ConfKeyContentMulti list;
        ConfKeyContentMulti inner;
        inner.add_content(ConfKeyContentString(random_text(3)));
        list.add_content(ConfKeyContentString(random_text(5)));
        list.add_content(inner);
        data.set_content(list);
      }
      (i % 2 == 0 ? root : child).add_key(data);
    }
    root.add_key(child);
    const std::string text = write(root);
    // Writing, reading and writing again must give back the same text character for character.
    EXPECT_EQ(reread(text), text);
  }
}

TEST(ConfKeyText, ParseErrorsGiveTheirCodes) {
  const struct {
    const char* text;
    int status;
  } rows[] = {
      {"a = \"open", basic::kConfLexical},
      {"a = { b = 1 }\n}", basic::kConfLexical},
      {"a =\n{\n b = 1\n", basic::kConfLexical},
      {"} a = 1 {", basic::kConfLexical},
      {"a = }{", basic::kConfLexical},
      {"a = 1\nb = 2 {", basic::kConfLexical},  // unbalanced braces win whatever else the text holds
      {"a = 1\nb = 2", basic::kConfTokensLeft},
      {"", basic::kConfTokensLeft},
      {"a =", basic::kConfTokensLeft},  // fewer than three tokens: no key at all
      {"a = { 1 2 = }", basic::kConfBadList},
      {"a = { 1 = }", basic::kConfBadElement},
      {"a = { b = 1 c }", basic::kConfBadMulti},
      {"a = { b = 1 c = }", basic::kConfBadElement},
      {"a/b = 1", basic::kConfBadElement},
  };
  for (const auto& row : rows) EXPECT_EQ(parse_status(row.text), row.status) << row.text;
}

// When tokens remain after the first key, the factory still returns that key, reporting
// kConfTokensLeft; after a lexical error it returns null and keeps no tokens, even though the same
// factory read a text before.
TEST(ConfKeyText, ErrorAfterTheKeyReturnsItWithTheStatus) {
  ConfKeyFactory factory;
  auto key = factory.create_from_string("a = 1\nb = 2");
  EXPECT_EQ(factory.get_status(), basic::kConfTokensLeft);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->get_name(), "a");
  auto none = factory.create_from_string("a = \"x");
  EXPECT_EQ(none, nullptr);
  EXPECT_TRUE(factory.get_tokens().empty());
}

TEST(ConfKeyText, CommentsAndQuotedMarksAreLexedAsSpecified) {
  ConfKeyFactory factory;
  // Outside quotes "//" starts a comment that runs to the end of the line; inside quotes "//", '='
  // and braces are plain text.
  auto key = factory.create_from_string("r = // the root\n{\n x = \"a // b = { }\" // dropped\n y = \"\"\n}");
  ASSERT_EQ(factory.get_status(), 0);
  auto& root = dynamic_cast<ConfKeyMulti&>(*key);
  EXPECT_EQ(root.get_string("x"), "a // b = { }");
  EXPECT_EQ(root.get_string("y"), "");
  // The empty quoted value still makes a key, which is how it differs from a missing name.
  ASSERT_NE(root.find_key("y"), nullptr);
  // A data key holding an empty list.
  auto empty = factory.create_from_string("x = { }");
  ASSERT_EQ(factory.get_status(), 0);
  const auto* data = dynamic_cast<const ConfKeyData*>(empty.get());
  ASSERT_NE(data, nullptr);
  // "{ }" on a data key gives list content with zero elements, not an empty string.
  EXPECT_EQ(dynamic_cast<const ConfKeyContentMulti&>(data->use_content()).get_nbr_contents(), 0);
}

TEST(ConfKeyText, DeepNestingIsRefusedNotRecursedInto) {
  std::string text = "a = ";
  for (int i = 0; i < 5000; ++i) text += "{ ";
  for (int i = 0; i < 5000; ++i) text += "} ";
  // 5000 levels are refused with kConfBadElement while 50 are read, so the nesting limit lies
  // between those two depths.
  EXPECT_EQ(parse_status(text), basic::kConfBadElement);
  std::string shallow = "a = ";
  for (int i = 0; i < 50; ++i) shallow += "{ ";
  for (int i = 0; i < 50; ++i) shallow += "} ";
  EXPECT_EQ(parse_status(shallow), 0);
}

TEST(ConfKeyTree, NamesPathsAndLookups) {
  EXPECT_THROW(ConfKeyData("a/b"), std::runtime_error);
  EXPECT_THROW(ConfKeyMulti("a\\b"), std::runtime_error);
  EXPECT_EQ(thrown_text([] { ConfKeyData("ok").set_name("x//y"); }),
            "basic::ConfKeyInterface::check_name_throw() : Invalid name.");
  // The example shows space, '-', '.' and '/' each turned into '_'.
  EXPECT_EQ(ConfKeyInterface::make_valid_name("Brak morph-1.2/x"), "Brak_morph_1_2_x");

  ConfKeyMulti midi("MIDI");
  ConfKeyMulti cc("CC");
  cc.add_key(ConfKeyData("3", "three"));
  midi.add_key(cc);
  ConfKeyMulti top("top");
  top.add_key(midi);
  // Both '\' and '/' separate path parts and may be mixed in one path.
  const ConfKeyInterface* found = top.find_key("MIDI\\CC/3");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(top.get_string("MIDI\\CC/3"), "three");
  // Names are case-sensitive.
  for (const char* path : {"MIDI/CC/4", "MIDI/CC/3/deeper", "midi/CC/3"}) EXPECT_EQ(top.find_key(path), nullptr) << path;
  // A path that starts with a separator has an empty first part and throws.
  EXPECT_EQ(thrown_text([&] { top.find_key("/MIDI"); }),
            "basic::ConfKeyMulti::split_key_path_first() : Invalid key path.");
  // The split happens at the first separator of either kind, and the rest is returned untouched.
  EXPECT_EQ(ConfKeyMulti::split_key_path_first("a\\b/c"), std::make_pair(std::string("a"), std::string("b/c")));

  EXPECT_EQ(top.find_multi("MIDI"), 0);
  // find_multi gives the index of the named multi key, here 0; with a second argument of 1 it
  // gives -1, and a name that belongs to a data key also gives -1.
  EXPECT_EQ(top.find_multi("MIDI", 1), -1);
  top.add_key(ConfKeyData("leaf", "1"));
  EXPECT_EQ(top.find_multi("leaf"), -1);
}

TEST(ConfKeyTree, SetKeyReplacesInPlaceAndClonesAreDeep) {
  ConfKeyMulti root("r");
  root.add_key(ConfKeyData("a", "1"));
  root.add_key(ConfKeyData("b", "2"));
  // set_key replaces an existing name at its position and appends a new name at the end, so "a"
  // stays at index 0 and "c" becomes index 2.
  root.set_key(ConfKeyData("a", "3"));
  root.set_key(ConfKeyData("c", "4"));
  ASSERT_EQ(root.get_nbr_keys(), 3);
  EXPECT_EQ(root.use_key(0).get_name(), "a");
  EXPECT_EQ(root.get_string("a"), "3");
  EXPECT_EQ(root.use_key(2).get_name(), "c");

  auto copy = root.clone();
  root.set_key(ConfKeyData("a", "changed"));
  // The clone keeps "3" after the original changes, so the children were copied rather than
  // shared.
  EXPECT_EQ(dynamic_cast<ConfKeyMulti&>(*copy).get_string("a"), "3");
}

TEST(ConfKeyTree, AnonymousKeysCannotBeWritten) {
  ConfKeyMulti root("r");
  // An anonymous key is accepted when added; the error appears only when the tree is written.
  root.add_key(ConfKeyData("", "x"));
  std::string text;
  EXPECT_EQ(thrown_text([&] { root.write_to_string(text, 0); }),
            "basic::ConfKeyInterface::do_write_to_string() : Key can't be anonymous.");
}

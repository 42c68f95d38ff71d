#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "params/normalized_param_interface.h"
#include "params/text_copy.h"

using plugcore::copy_text;

namespace {

// A parameter with a mapping that is not the identity (v = 10 n), counting
// the hooks so their order and number can be checked.
class TenTimesParam : public plugcore::NormalizedParamInterface {
 public:
  void get_name(char* text, int capacity) const override { copy_text(text, "Ten", capacity); }
  void get_unit(char* text, int capacity) const override { copy_text(text, "", capacity); }
  void apply() override { log += "a"; }
  void update() override { log += "u"; }
  double conv_norm_to_value(float norm) const override { return 10.0 * norm; }
  float conv_value_to_norm(double value) const override { return static_cast<float>(value / 10.0); }
  void conv_value_to_text(char* text, int capacity, double) const override { copy_text(text, "", capacity); }
  double conv_text_to_value(const char*, bool&) const override { return 0.0; }
  std::string log;
};

class Recorder : public plugcore::NotifiedInterface {
 public:
  void notify(plugcore::NotifierInterface* notifier) override {
    last = notifier;
    ++count;
  }
  plugcore::NotifierInterface* last = nullptr;
  int count = 0;
};

}  // namespace

TEST(CopyText, BoundsAndTerminates) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof(buffer));
  copy_text(buffer, "abcdefghij", 5);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(buffer[5], 'x');  // nothing written past the capacity

  copy_text(buffer, "ab", 8);
  EXPECT_STREQ(buffer, "ab");

  std::memset(buffer, 'x', sizeof(buffer));
  copy_text(buffer, "abc", 0);
  copy_text(buffer, "abc", -3);
  EXPECT_EQ(buffer[0], 'x');

  copy_text(buffer, "abc", 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(buffer[1], 'x');

  copy_text(buffer, nullptr, 8);
  EXPECT_STREQ(buffer, "");
}

TEST(NormalizedParam, WritesKeepThePairAndRunHooksThenNotify) {
  TenTimesParam param;
  Recorder recorder;
  param.init(4.0, 1);
  EXPECT_FLOAT_EQ(param.get_norm(), 0.4f) << "the default goes through the mapping";
  EXPECT_EQ(param.log, "") << "init runs no hooks";
  param.set_norm_and_notify(0.25f);  // no notified object yet: must not crash
  EXPECT_DOUBLE_EQ(param.get_value(), 2.5);
  EXPECT_EQ(param.log, "au");

  param.set_notified(&recorder);
  param.set_norm_and_notify(0.75f);
  EXPECT_DOUBLE_EQ(param.get_value(), 7.5);
  EXPECT_FLOAT_EQ(param.get_norm(), 0.75f);
  EXPECT_EQ(recorder.count, 1);
  EXPECT_EQ(recorder.last, &param);

  param.set_value_and_notify(3.0);
  EXPECT_DOUBLE_EQ(param.get_value(), 3.0);
  EXPECT_FLOAT_EQ(param.get_norm(), 0.3f);
  EXPECT_EQ(param.log, "auauau");
  EXPECT_EQ(recorder.count, 2);
}

// The host bank through the ABI: program changes, the current program's edits,
// state chunks and what a restored instance plays. Random and cut chunks are
// the validation battery's (state.bad_*_chunks).
#include "host/real_instance.h"
#include "presets/factory_programs.h"

namespace {

// A value every program's value differs from: the far end of the range.
float away_from(float target) { return target < 0.5f ? 1.0f : 0.0f; }

}  // namespace

TEST(PluginState, AProgramChangeLandsEveryParameterOnTheProgram) {
  MockHost host;
  for (int p = 0; p < kInstancePrograms; ++p) {
    // From another program, every parameter moved away from p's value (which
    // that program keeps: a fresh instance for each p).
    RealInstance instance;
    instance.call(effSetProgram, 0, (p + 1) % kInstancePrograms);
    for (int i = 0; i < kInstanceParams; ++i) instance.set(i, away_from(plugcore::factory_program_value(p, i)));
    for (int i = 0; i < kInstanceParams; ++i) ASSERT_NE(instance.get(i), plugcore::factory_program_value(p, i));
    instance.call(effSetProgram, 0, p);
    EXPECT_EQ(instance.call(effGetProgram), p);
    for (int i = 0; i < kInstanceParams; ++i) {
      EXPECT_EQ(instance.get(i), plugcore::factory_program_value(p, i)) << "program " << p << ", parameter " << i;
    }
  }
  EXPECT_TRUE(host.automations.empty()) << "a host program change is not reported back as automation";
}

// That such edits travel in the chunks and the restored instance plays the same
// is the editor journeys' (EditorJourney.EditsMadeInTheEditorTravelInTheChunks...)
// and the validation battery's (state.*_chunk).
TEST(PluginState, AProgramLeftAndReturnedToKeepsItsEdits) {
  MockHost host;
  for (int program : {0, 5}) {
    RealInstance instance(44100.0f, 512, program);
    for (int i = 0; i < kInstanceParams; ++i) instance.set(i, static_cast<float>((7 * i + program) % 11) / 10.0f);
    const std::vector<float> edited = instance.params();
    instance.call(effSetProgram, 0, (program + 1) % kInstancePrograms);
    instance.call(effSetProgram, 0, program);
    EXPECT_EQ(instance.params(), edited) << "program " << program;
  }
}

TEST(PluginState, ChunksAreTheBankBlockAndAProgramChunkChangesOnlyTheCurrentProgram) {
  MockHost host;
  RealInstance instance(44100.0f, 512, 2);
  const std::vector<uint8_t> bank_block = instance.chunk(false);
  ASSERT_EQ(bank_block.size(), 1896u);  // 8 records of 236 bytes behind an 8-byte block header
  const std::vector<uint8_t> program2 = instance.chunk(true);
  ASSERT_EQ(program2.size(), 236u);

  instance.call(effSetProgram, 0, 4);
  const std::vector<uint8_t> before = instance.chunk(false);
  ASSERT_EQ(instance.set_chunk(program2, true), 1);
  for (int i = 0; i < kInstanceParams; ++i) EXPECT_EQ(instance.get(i), plugcore::factory_program_value(2, i));
  const std::vector<uint8_t> after = instance.chunk(false);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    if (i < 8 || (i - 8) / 236 != 4) ASSERT_EQ(after[i], before[i]) << "byte " << i << " outside program 4";
  }
}

TEST(PluginState, ChunksOfAnotherShapeAreRefusedAndChangeNothing) {
  MockHost host;
  RealInstance instance(44100.0f, 512, 3);
  const std::vector<float> values = instance.params();
  std::vector<uint8_t> seven_programs = instance.chunk(false);
  seven_programs[3] = 7;
  seven_programs.resize(8 + 7 * 236);
  std::vector<uint8_t> ten_values = instance.chunk(true);
  ten_values[6] = 0;
  ten_values[7] = 10;  // well formed, but it would leave 30 parameters undefined
  EXPECT_EQ(instance.set_chunk(seven_programs, false), 0);
  EXPECT_EQ(instance.set_chunk(ten_values, true), 0);
  EXPECT_EQ(instance.params(), values);
  EXPECT_EQ(instance.call(effSetChunk, 0, 100, nullptr), 0);
}

TEST(PluginState, AutomationThresholdFollowsTheHostsCapacity) {
  MockHost host;
  RealInstance instance;
  // 38 parameters have priority 0, the two switches priority 1; a host answering 0 keeps the last threshold.
  struct Case {
    intptr_t automatable;
    int index;
    intptr_t answer;
  };
  const Case cases[] = {{38, 0, 0}, {38, 1, 0}, {38, 2, 1}, {38, 40, 1}, {40, 0, 1}, {38, 1, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    host.automatable = c.automatable;
    instance.call(effMainsChanged, 0, 1);
    EXPECT_EQ(instance.call(effCanBeAutomated, c.index), c.answer) << c.automatable << " " << c.index;
  }
  const int before = host.want_midi_calls;
  instance.call(effMainsChanged, 0, 1);
  EXPECT_EQ(host.want_midi_calls, before + 1) << "resume asks for MIDI";
}

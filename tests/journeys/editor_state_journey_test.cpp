// What the editor changes is state like any other: edits made with the mouse
// travel in the host's chunks to a new instance, which then sounds the same
// sample for sample; and many instances in one process, each with its editor
// open at once, keep their own state.
#include <cmath>
#include <string>
#include <vector>

#include "config/system_services.h"
#include "editor_journey_support.h"
#include "presets/bank_file.h"

namespace {

using namespace editor_journey;

constexpr int kBlock = 256;
constexpr int kFrames = 8192;

std::vector<uint8_t> chunk_of(plugcore::HostedPlugin& plugin, bool program_only) {
  void* address = nullptr;
  const intptr_t size = plugin.dispatch(effGetChunk, program_only ? 1 : 0, 0, &address);
  if (size <= 0 || address == nullptr) return {};
  const uint8_t* bytes = static_cast<const uint8_t*>(address);
  return std::vector<uint8_t>(bytes, bytes + size);
}

std::string current_program_name(plugcore::HostedPlugin& plugin) {
  char name[64] = {0};
  plugin.dispatch(effGetProgramName, 0, 0, name);
  return name;
}

// A chord of sines with a slow swell, from a reset instance: what its state makes of it.
std::vector<float> sound_of(plugcore::HostedPlugin& plugin) {
  plugin.suspend();
  plugin.resume();
  std::vector<float> in_l(kBlock), in_r(kBlock), out_l(kBlock), out_r(kBlock), all;
  float* in[2] = {in_l.data(), in_r.data()};
  float* out[2] = {out_l.data(), out_r.data()};
  for (int start = 0; start < kFrames; start += kBlock) {
    for (int i = 0; i < kBlock; ++i) {
      const double t = (start + i) / 48000.0;
      const double chord = std::sin(2 * M_PI * 220 * t) + 0.5 * std::sin(2 * M_PI * 1330 * t);
      in_l[static_cast<size_t>(i)] = static_cast<float>((0.2 + 0.6 * t) * chord);
      in_r[static_cast<size_t>(i)] = static_cast<float>(0.7 * std::sin(2 * M_PI * 97 * t));
    }
    plugin.process(in, out, kBlock, plugcore::ProcessMode::replacing, 2);
    all.insert(all.end(), out_l.begin(), out_l.end());
    all.insert(all.end(), out_r.begin(), out_r.end());
  }
  return all;
}

TEST(EditorJourney, EditsMadeInTheEditorTravelInTheChunksToANewInstance) {
  JOURNEY_REQUIRE_DISPLAY();
  JourneyHome home;
  EditorStage edited;
  ASSERT_TRUE(edited.open());
  // A program of the editor bank loaded at once, a knob dragged up, a switch
  // clicked, a band knob dragged down.
  edited.type_into(kFadeDisplay, "0");
  edited.click(program_button(3));
  edited.idle_for(300);
  const std::vector<float> loaded = edited.params();
  edited.drag({35, 72}, 0, -10, 5);
  edited.click({120, 196});
  edited.drag({177, 136}, 0, 10, 4);
  const std::vector<float> state = edited.params();
  EXPECT_GT(state[2], loaded[2]) << "Tone Freq was dragged up";
  EXPECT_NE(state[0], loaded[0]) << "Stereo Boost was switched";
  EXPECT_LT(state[12], loaded[12]) << "B1 Character was dragged down";
  const int program = static_cast<int>(edited.plugin().dispatch(effGetProgram));
  const std::string name = current_program_name(edited.plugin());
  const std::vector<float> expected = sound_of(edited.plugin());

  for (bool program_only : {false, true}) {
    SCOPED_TRACE(program_only ? "program chunk" : "bank chunk");
    std::vector<uint8_t> chunk = chunk_of(edited.plugin(), program_only);
    ASSERT_FALSE(chunk.empty());
    // The way hosts restore: the program number, then the chunk.
    plugcore::HostedPlugin restored(BRAKMORPH_TEST_PLUGIN, 48000.0, 512);
    restored.resume();
    restored.set_program(program);
    const intptr_t size = static_cast<intptr_t>(chunk.size());
    ASSERT_EQ(restored.dispatch(effSetChunk, program_only ? 1 : 0, size, chunk.data()), 1);
    std::vector<float> values;
    for (int i = 0; i < kParams; ++i) values.push_back(restored.get_norm(i));
    EXPECT_EQ(values, state);
    EXPECT_EQ(restored.dispatch(effGetProgram), program);
    EXPECT_EQ(current_program_name(restored), name);
    EXPECT_TRUE(sound_of(restored) == expected) << "the restored instance sounds different";
  }
}

TEST(EditorJourney, ManyInstancesKeepTheirOwnStateWithTheirEditorsOpenAtOnce) {
  JOURNEY_REQUIRE_DISPLAY();
  JourneyHome home;
  const sys::Resource resource = sys::get_resource("VLPB", "DEFAULT_PRESET_BANK");
  plugcore::BankManager bank;
  ASSERT_EQ(plugcore::load_bank_mem(resource.data, static_cast<int>(resource.size), bank, false), 0);
  const At places[] = {{0, 0}, {620, 0}, {0, 300}, {620, 300}};
  std::vector<std::unique_ptr<EditorStage>> stages;
  for (const At& p : places) {
    stages.push_back(std::make_unique<EditorStage>(p.x, p.y));
    ASSERT_TRUE(stages.back()->open());
  }
  auto program_values = [&](int p) {
    std::vector<float> v;
    for (int i = 0; i < kParams; ++i) v.push_back(bank.use_program(p).get_value(i));
    return v;
  };
  // Each editor fades its own instance to its own program (1 s), all at once.
  for (size_t k = 0; k < stages.size(); ++k) stages[k]->click(program_button(static_cast<int>(k) + 1));
  auto all_arrived = [&] {
    for (size_t k = 0; k < stages.size(); ++k) {
      if (stages[k]->params() != program_values(static_cast<int>(k) + 1)) return false;
    }
    return true;
  };
  for (int round = 0; round < 1000 && !all_arrived(); ++round) {
    for (auto& s : stages) s->idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (size_t k = 0; k < stages.size(); ++k) {
    EXPECT_EQ(stages[k]->params(), program_values(static_cast<int>(k) + 1)) << "instance " << k;
  }
  // A switch clicked in the second editor moves the second instance only.
  const float boost = stages[1]->plugin().get_norm(0);
  stages[1]->click({120, 196});
  for (auto& s : stages) s->idle_for(20);
  for (size_t k = 0; k < stages.size(); ++k) {
    const float want = k == 1 ? 1.0f - boost : program_values(static_cast<int>(k) + 1)[0];
    EXPECT_EQ(stages[k]->plugin().get_norm(0), want) << "instance " << k;
  }
}

}  // namespace

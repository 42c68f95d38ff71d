// The effect record and the host's questions: what a host sees when it loads us.
#include <cstring>
#include <stdexcept>
#include <string>

#include "dsp/brakmorph_dsp.h"
#include "editor/brakmorph_gui.h"
#include "host/real_instance.h"
#include "presets/factory_programs.h"

namespace {

// Name and unit of each parameter, in host order.
const char* const kFaces[40][2] = {
    {"Stereo Boost", ""},  {"Oversampling", ""},   {"Tone Freq", "Hz"},    {"Tone Shape", "%"},
    {"Stereo Phase", "ms"}, {"Fdbk Amnt", "%"},     {"Fdbk Freq", "Hz"},    {"Master Vol", "dB"},
    {"Reserved", ""},      {"B1 Upper Freq", "Hz"}, {"B2 Upper Freq", "Hz"}, {"B3 Upper Freq", "Hz"},
    {"B1 Character", "%"}, {"B1 Intensity", "%"},  {"B1 Dist Amnt", "dB"}, {"B1 Dist Type", ""},
    {"B1 Volume", "dB"},   {"B1 Solo", ""},        {"Reserved", ""},       {"B2 Character", "%"},
    {"B2 Intensity", "%"}, {"B2 Dist Amnt", "dB"}, {"B2 Dist Type", ""},   {"B2 Volume", "dB"},
    {"B2 Solo", ""},       {"Reserved", ""},       {"B3 Character", "%"},  {"B3 Intensity", "%"},
    {"B3 Dist Amnt", "dB"}, {"B3 Dist Type", ""},  {"B3 Volume", "dB"},    {"B3 Solo", ""},
    {"Reserved", ""},      {"B4 Character", "%"},  {"B4 Intensity", "%"},  {"B4 Dist Amnt", "dB"},
    {"B4 Dist Type", ""},  {"B4 Volume", "dB"},    {"B4 Solo", ""},        {"Reserved", ""}};

// host_ is declared before instance_, so it is built first and the instance is made against it.
// effect_ follows instance_ because it is initialized from it.
class PluginRecord : public ::testing::Test {
 protected:
  MockHost host_;
  RealInstance instance_;
  AEffect* effect_ = instance_.effect;
};

// Parts that count their deletions and fail at a chosen step of the plug-in's construction.
int g_engines_deleted = 0;
// Both counters are reset before each case and raised only by the destructors below.
int g_editors_deleted = 0;
bool g_engine_fails = false;  // while the core asks the engine its category
bool g_editor_fails = false;  // while the editor bridge gives the editor its window

// Any property query throws while g_engine_fails is set; otherwise it defers to BrakmorphDsp. Each
// destruction adds one to g_engines_deleted.
class CountedEngine : public BrakmorphDsp {
 public:
  ~CountedEngine() override { ++g_engines_deleted; }
  std::string get_property_str(const char* key) override {
    if (g_engine_fails) throw std::runtime_error("engine fails");
    return BrakmorphDsp::get_property_str(key);
  }
};

// The editor throws only for a non-null window. Detaching with nullptr while the instance is torn
// down still goes through, so the editor can reach its destructor and be counted.
class CountedEditor : public BrakmorphGui {
 public:
  ~CountedEditor() override { ++g_editors_deleted; }
  void set_window(guikit::WindowInterface* window) override {
    if (g_editor_fails && window != nullptr) throw std::runtime_error("editor fails");
    BrakmorphGui::set_window(window);
  }
};

// Each call hands the factory a new engine and editor, owned by unique_ptr until the factory takes
// them.
plugcore::InstanceParts counted_parts() {
  plugcore::InstanceParts parts;
  parts.engine = std::make_unique<CountedEngine>();
  parts.editor = std::make_unique<CountedEditor>();
  return parts;
}

// A host that reports no version is the validation battery's (lifecycle.host_version_0).
TEST(PluginEntry, AFailingConstructionDeletesEngineAndEditorOnce) {
  MockHost host;
  // With no host callback the factory makes no instance.
  EXPECT_EQ(plugcore::create_instance(nullptr), nullptr);
  // The first pass fails at the engine with a healthy editor; the second fails at the editor with
  // a healthy engine. In each pass, a count of 0 would mean a part leaked and 2 would mean it was
  // deleted twice.
  for (bool engine_fails : {true, false}) {
    g_engine_fails = engine_fails;
    g_editor_fails = !engine_fails;
    g_engines_deleted = 0;
    g_editors_deleted = 0;
    EXPECT_EQ(plugcore::create_instance(&MockHost::callback, &counted_parts), nullptr);
    EXPECT_EQ(g_engines_deleted, 1) << (engine_fails ? "engine" : "editor") << " failing";
    EXPECT_EQ(g_editors_deleted, 1) << (engine_fails ? "engine" : "editor") << " failing";
  }
  // Both flags are cleared so later tests in this process build normal parts.
  g_engine_fails = g_editor_fails = false;
}

// Text capacities, odd indices and null pointers are the validation battery's
// (dispatcher.texts, dispatcher.sweep).
TEST_F(PluginRecord, ParameterNamesAndUnitsInHostOrder) {
  // All 40 indices are checked, including the "Reserved" slots at 8, 18, 25, 32 and 39, which must
  // still answer their name and an empty unit.
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(param_text(effect_, effGetParamName, i), kFaces[i][0]) << "index " << i;
    EXPECT_EQ(param_text(effect_, effGetParamLabel, i), kFaces[i][1]) << "index " << i;
  }
}

// What a loading host reads: the record's fields, the answers to its questions
// (a canDo text is compared exactly), the texts, the pins and the parameters'
// kinds. The effect takes MIDI, so the MIDI abilities answer yes.
TEST_F(PluginRecord, RecordAndHostQuestionsAnswerAsTheTableSays) {
  // The flags are masked to four bits so other flags do not matter. Of those four, only replacing
  // and mono may be set.
  const int32_t flags = effect_->flags;
  const intptr_t fields[][2] = {{effect_->magic, 0x56737450},
                                {effect_->uniqueID, 0x56626D78},  // 'Vbmx'
                                {effect_->numParams, 40},
                                {effect_->numPrograms, 8},
                                {effect_->numInputs, 2},
                                {effect_->numOutputs, 2},
                                {flags & (effFlagsCanReplacing | effFlagsCanMono | effFlagsProgramChunks | effFlagsIsSynth),
                                 effFlagsCanReplacing | effFlagsCanMono}};
  // &f - fields is the row's index, printed to tell which field failed.
  for (const auto& f : fields) EXPECT_EQ(f[0], f[1]) << "field " << &f - fields;
  EXPECT_FLOAT_EQ(effect_->ioRatio, 1.0f);
  EXPECT_NE(effect_->processReplacing, nullptr);

  // Each row gives the opcode, index, value and text to pass, then the expected result. The
  // input-properties row at index 2 and the output-properties row at index -1 lie outside the two
  // pins and must answer 0.
  const struct {
    int32_t opcode, index;
    intptr_t value;
    const char* text;  // written into the pointer's buffer first
    intptr_t answer;
  } answers[] = {{effGetVendorVersion, 0, 0, "", 0x124},    {effGetVstVersion, 0, 0, "", 2200},
                 {effIdentify, 0, 0, "", 0x4E764566},        {effGetPlugCategory, 0, 0, "", kPlugCategEffect},
                 {effGetNumProgramCategories, 0, 0, "", 1},  {effGetCurrentMidiProgram, 0, 0, "", -1},
                 {effGetTailSize, 0, 0, "", 0},              {effKeysRequired, 0, 0, "", 0},
                 {effConnectInput, 0, 1, "", 1},             {effEditKeyDown, 65, 0, "", -1},  // keys stay with the host
                 {effCanDo, 0, 0, "receiveVstTimeInfo", 1},  {effCanDo, 0, 0, "sendVstEvents", 1},
                 {effCanDo, 0, 0, "sendVstMidiEvent", 1},    {effCanDo, 0, 0, "receiveVstEvents", 1},
                 {effCanDo, 0, 0, "receiveVstMidiEvent", 1}, {effCanDo, 0, 0, "bypass", 0},
                 {effCanDo, 0, 0, "receiveVstTimeInfo ", 0}, {effGetInputProperties, 2, 0, "", 0},
                 {effGetOutputProperties, -1, 0, "", 0}};  // a parameter's odd indices are the battery's
  // Each row gets a fresh zeroed buffer, so text from an earlier row never reaches the next query.
  for (const auto& a : answers) {
    char buffer[512] = {};
    std::strcpy(buffer, a.text);
    EXPECT_EQ(dispatch(effect_, a.opcode, a.index, a.value, buffer), a.answer) << a.opcode << " \"" << a.text << '"';
  }
  const std::pair<int32_t, const char*> texts[] = {
      {effGetEffectName, "Brakmorph"}, {effGetVendorString, "Velmora"}, {effGetProductString, "Velmora Brakmorph 1.24"}};
  for (const auto& t : texts) EXPECT_EQ(param_text(effect_, t.first, 0), t.second);
  // The editor answers its size before it opens (opening is tested with the editor).
  ERect* rect = nullptr;
  // The opcode stores an ERect pointer through ptr, so the address of rect is passed. Only its
  // right and bottom are checked.
  EXPECT_EQ(dispatch(effect_, effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 609);
  EXPECT_EQ(rect->bottom, 282);

  // Pins 0 and 1 are the inputs and 2 and 3 the outputs; pin % 2 picks left or right. The 0x55
  // fill makes any byte the call leaves unwritten show up in the label or flags.
  for (int pin = 0; pin < 4; ++pin) {
    VstPinProperties p;
    std::memset(&p, 0x55, sizeof(p));
    const bool input = pin < 2;
    ASSERT_EQ(dispatch(effect_, input ? effGetInputProperties : effGetOutputProperties, pin % 2, 0, &p), 1);
    // The expected labels are "Left input", "Right input", "Left output" and "Right output".
    EXPECT_EQ(std::string(p.label), std::string(pin % 2 ? "Right " : "Left ") + (input ? "input" : "output"));
    EXPECT_EQ(p.flags, kVstPinIsActive | kVstPinIsStereo);
  }
  const struct {
    int index, flags, max;
  } kinds[] = {{15, kVstParameterUsesIntegerMinMax, 12},  // B1 Dist Type, 0..12
               {17, kVstParameterIsSwitch, 0},             // B1 Solo
               {0, kVstParameterIsSwitch, 0},              // Stereo Boost
               {2, kVstParameterCanRamp, 0}};              // Tone Freq, continuous
  // The 0x7F fill is nonzero everywhere. For the integer row, minInteger, stepInteger and
  // future[15] reading 0 proves the call wrote them.
  for (const auto& k : kinds) {
    VstParameterProperties p;
    std::memset(&p, 0x7F, sizeof(p));
    ASSERT_EQ(dispatch(effect_, effGetParameterProperties, k.index, 0, &p), 1);
    EXPECT_EQ(p.flags, k.flags) << k.index;
    // Only the integer-range row has a maximum; the others check flags alone.
    if (k.max == 0) continue;
    EXPECT_EQ(std::string(p.label) + "|" + p.shortLabel, "B1 Dist Type|B1 Dist");
    // The reserved tail is cleared.
    EXPECT_EQ((std::vector<int>{p.minInteger, p.maxInteger, p.stepInteger, p.future[15]}),
              (std::vector<int>{0, k.max, 0, 0}));
  }
}

// Names for indices 0 to 7 must match the factory list, and index 8, one past the last, must
// answer 0. After program 3 is selected and renamed, both the current name and slot 3's indexed
// name show the new text.
TEST_F(PluginRecord, ProgramNamesAndSelection) {
  char text[80];
  for (int p = 0; p < 8; ++p) {
    ASSERT_EQ(dispatch(effect_, effGetProgramNameIndexed, p, 0, text), 1);
    EXPECT_STREQ(text, plugcore::factory_program_name(p));
  }
  EXPECT_EQ(dispatch(effect_, effGetProgramNameIndexed, 8, 0, text), 0);

  // effSetProgram takes the program number in value; index stays 0.
  dispatch(effect_, effSetProgram, 0, 3);
  EXPECT_EQ(param_text(effect_, effGetProgramName, 0), "Lipo-flatulence");
  char name[] = "My own sound";
  dispatch(effect_, effSetProgramName, 0, 0, name);
  EXPECT_EQ(param_text(effect_, effGetProgramName, 0), "My own sound");
  ASSERT_EQ(dispatch(effect_, effGetProgramNameIndexed, 3, 0, text), 1);
  EXPECT_STREQ(text, "My own sound");
}

// Parameter 7 is set on program 6, then effCopyProgram with index 2 copies the current program
// into slot 2. Switching to slot 2 must read 0.25 back, and slot 2 then reports the name "Fuzzy
// Bass". Index 8 is past the last slot and answers 0.
TEST_F(PluginRecord, CopyProgramCopiesTheCurrentOne) {
  dispatch(effect_, effSetProgram, 0, 6);
  effect_->setParameter(effect_, 7, 0.25f);
  ASSERT_EQ(dispatch(effect_, effCopyProgram, 2), 1);
  dispatch(effect_, effSetProgram, 0, 2);
  EXPECT_FLOAT_EQ(effect_->getParameter(effect_, 7), 0.25f);
  char text[80];
  dispatch(effect_, effGetProgramNameIndexed, 2, 0, text);
  EXPECT_STREQ(text, "Fuzzy Bass");
  EXPECT_EQ(dispatch(effect_, effCopyProgram, 8), 0);
}

TEST_F(PluginRecord, HostSetParameterIsClampedAndNeverReportedBack) {
  const float kept = effect_->getParameter(effect_, 4);
  // Each row is index, value set, value expected. 1.5 reads back as 1 and -2 as 0. NaN on index 4
  // leaves its earlier value.
  const float rows[][3] = {{3, 1.5f, 1.0f}, {3, -2.0f, 0.0f}, {4, std::nanf(""), kept}};  // index, set, read
  for (const auto& r : rows) {
    effect_->setParameter(effect_, static_cast<int>(r[0]), r[1]);
    EXPECT_FLOAT_EQ(effect_->getParameter(effect_, static_cast<int>(r[0])), r[2]) << r[0] << " set to " << r[1];
  }
  // Values the host sets itself must not come back to it as automation.
  EXPECT_TRUE(host_.automations.empty());
}

}  // namespace

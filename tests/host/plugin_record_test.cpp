// The effect record and the host's questions: what a host sees when it loads us.
#include <cstring>
#include <stdexcept>
#include <string>

#include "dsp/brakmorph_dsp.h"
#include "editor/brakmorph_gui.h"
#include "host/real_instance.h"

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

class PluginRecord : public ::testing::Test {
 protected:
  MockHost host_;
  RealInstance instance_;
  AEffect* effect_ = instance_.effect;
};

// Parts that count their deletions and fail at a chosen step of the plug-in's construction.
int g_engines_deleted = 0;
int g_editors_deleted = 0;
bool g_engine_fails = false;  // while the core asks the engine its category
bool g_editor_fails = false;  // while the editor bridge gives the editor its window

class CountedEngine : public BrakmorphDsp {
 public:
  ~CountedEngine() override { ++g_engines_deleted; }
  std::string get_property_str(const char* key) override {
    if (g_engine_fails) throw std::runtime_error("engine fails");
    return BrakmorphDsp::get_property_str(key);
  }
};

class CountedEditor : public BrakmorphGui {
 public:
  ~CountedEditor() override { ++g_editors_deleted; }
  void set_window(guikit::WindowInterface* window) override {
    if (g_editor_fails && window != nullptr) throw std::runtime_error("editor fails");
    BrakmorphGui::set_window(window);
  }
};

plugcore::InstanceParts counted_parts() {
  plugcore::InstanceParts parts;
  parts.engine = std::make_unique<CountedEngine>();
  parts.editor = std::make_unique<CountedEditor>();
  return parts;
}

// A host that reports no version is the validation battery's (lifecycle.host_version_0).
TEST(PluginEntry, AFailingConstructionDeletesEngineAndEditorOnce) {
  MockHost host;
  EXPECT_EQ(plugcore::create_instance(nullptr), nullptr);
  for (bool engine_fails : {true, false}) {
    g_engine_fails = engine_fails;
    g_editor_fails = !engine_fails;
    g_engines_deleted = 0;
    g_editors_deleted = 0;
    EXPECT_EQ(plugcore::create_instance(&MockHost::callback, &counted_parts), nullptr);
    EXPECT_EQ(g_engines_deleted, 1) << (engine_fails ? "engine" : "editor") << " failing";
    EXPECT_EQ(g_editors_deleted, 1) << (engine_fails ? "engine" : "editor") << " failing";
  }
  g_engine_fails = g_editor_fails = false;
}

TEST_F(PluginRecord, DescribesTheEffect) {
  EXPECT_EQ(effect_->magic, 0x56737450);
  EXPECT_EQ(effect_->uniqueID, 0x56626D78);  // 'Vbmx'
  EXPECT_EQ(effect_->numParams, 40);
  EXPECT_EQ(effect_->numPrograms, 8);
  EXPECT_EQ(effect_->numInputs, 2);
  EXPECT_EQ(effect_->numOutputs, 2);
  EXPECT_NE(effect_->flags & effFlagsCanReplacing, 0);
  EXPECT_NE(effect_->flags & effFlagsCanMono, 0);
  EXPECT_EQ(effect_->flags & effFlagsProgramChunks, 0);
  EXPECT_EQ(effect_->flags & effFlagsIsSynth, 0);
  EXPECT_FLOAT_EQ(effect_->ioRatio, 1.0f);
  EXPECT_NE(effect_->processReplacing, nullptr);
}

// Text capacities, odd indices and null pointers are the validation battery's
// (dispatcher.texts, dispatcher.sweep).
TEST_F(PluginRecord, ParameterNamesAndUnitsInHostOrder) {
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(param_text(effect_, effGetParamName, i), kFaces[i][0]) << "index " << i;
    EXPECT_EQ(param_text(effect_, effGetParamLabel, i), kFaces[i][1]) << "index " << i;
  }
}

TEST_F(PluginRecord, IdentityTexts) {
  EXPECT_EQ(param_text(effect_, effGetEffectName, 0), "Brakmorph");
  EXPECT_EQ(param_text(effect_, effGetVendorString, 0), "Velmora");
  EXPECT_EQ(param_text(effect_, effGetProductString, 0), "Velmora Brakmorph 1.24");
  EXPECT_EQ(dispatch(effect_, effGetVendorVersion), 0x124);
  EXPECT_EQ(dispatch(effect_, effGetVstVersion), 2200);
  EXPECT_EQ(dispatch(effect_, effIdentify), 0x4E764566);
  EXPECT_EQ(dispatch(effect_, effGetPlugCategory), kPlugCategEffect);
  EXPECT_EQ(dispatch(effect_, effGetNumProgramCategories), 1);
  EXPECT_EQ(dispatch(effect_, effGetCurrentMidiProgram), -1);
  EXPECT_EQ(dispatch(effect_, effGetTailSize), 0);
  EXPECT_EQ(dispatch(effect_, effKeysRequired), 0);
  EXPECT_EQ(dispatch(effect_, effConnectInput, 0, 1), 1);
  // The editor answers its size before it opens (opening is tested with the
  // editor, since it depends on a display), and key presses stay with the host.
  ERect* rect = nullptr;
  EXPECT_EQ(dispatch(effect_, effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 609);
  EXPECT_EQ(rect->bottom, 282);
  EXPECT_EQ(dispatch(effect_, effEditKeyDown, 65), -1);
}

// The effect takes MIDI, so the MIDI abilities answer yes; the answers of an
// instance without MIDI are checked with the MIDI tests.
TEST_F(PluginRecord, CanDoAnswersWithMidi) {
  char text[64];
  std::strcpy(text, "receiveVstTimeInfo");
  EXPECT_EQ(dispatch(effect_, effCanDo, 0, 0, text), 1);
  for (const char* ability : {"sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent"}) {
    std::strcpy(text, ability);
    EXPECT_EQ(dispatch(effect_, effCanDo, 0, 0, text), 1) << ability;
  }
  std::strcpy(text, "bypass");
  EXPECT_EQ(dispatch(effect_, effCanDo, 0, 0, text), 0);
  std::strcpy(text, "receiveVstTimeInfo ");  // compared exactly
  EXPECT_EQ(dispatch(effect_, effCanDo, 0, 0, text), 0);
}

TEST_F(PluginRecord, PinProperties) {
  const char* const inputs[] = {"Left input", "Right input"};
  const char* const outputs[] = {"Left output", "Right output"};
  for (int pin = 0; pin < 2; ++pin) {
    VstPinProperties p;
    std::memset(&p, 0x55, sizeof(p));
    ASSERT_EQ(dispatch(effect_, effGetInputProperties, pin, 0, &p), 1);
    EXPECT_STREQ(p.label, inputs[pin]);
    EXPECT_EQ(p.flags, kVstPinIsActive | kVstPinIsStereo);
    ASSERT_EQ(dispatch(effect_, effGetOutputProperties, pin, 0, &p), 1);
    EXPECT_STREQ(p.label, outputs[pin]);
    EXPECT_EQ(p.flags, kVstPinIsActive | kVstPinIsStereo);
  }
  VstPinProperties p;
  EXPECT_EQ(dispatch(effect_, effGetInputProperties, 2, 0, &p), 0);
  EXPECT_EQ(dispatch(effect_, effGetOutputProperties, -1, 0, &p), 0);
}

TEST_F(PluginRecord, ParameterPropertiesFollowTheParameterKind) {
  VstParameterProperties p;
  std::memset(&p, 0x7F, sizeof(p));
  ASSERT_EQ(dispatch(effect_, effGetParameterProperties, 15, 0, &p), 1);  // B1 Dist Type, 0..12
  EXPECT_STREQ(p.label, "B1 Dist Type");
  EXPECT_STREQ(p.shortLabel, "B1 Dist");
  EXPECT_EQ(p.flags, kVstParameterUsesIntegerMinMax);
  EXPECT_EQ(p.minInteger, 0);
  EXPECT_EQ(p.maxInteger, 12);
  EXPECT_EQ(p.stepInteger, 0);
  EXPECT_EQ(p.future[15], 0);  // the reserved tail is cleared

  ASSERT_EQ(dispatch(effect_, effGetParameterProperties, 17, 0, &p), 1);  // B1 Solo, 0..1
  EXPECT_EQ(p.flags, kVstParameterIsSwitch);
  ASSERT_EQ(dispatch(effect_, effGetParameterProperties, 0, 0, &p), 1);  // Stereo Boost
  EXPECT_EQ(p.flags, kVstParameterIsSwitch);
  ASSERT_EQ(dispatch(effect_, effGetParameterProperties, 2, 0, &p), 1);  // Tone Freq, continuous
  EXPECT_EQ(p.flags, kVstParameterCanRamp);
  EXPECT_EQ(dispatch(effect_, effGetParameterProperties, 40, 0, &p), 0);
}

TEST_F(PluginRecord, ProgramNamesAndSelection) {
  const char* const names[] = {"Light distortion", "Distortion + Compression", "Distortion + Expansion",
                               "Lipo-flatulence",  nullptr,                    "Mikey Duck",
                               "Fuzzy Bass",       "Blues Breaker"};
  for (int p = 0; p < 8; ++p) {
    char text[80];
    ASSERT_EQ(dispatch(effect_, effGetProgramNameIndexed, p, 0, text), 1);
    if (names[p] != nullptr) {
      EXPECT_STREQ(text, names[p]);
    } else {
      EXPECT_GT(std::strlen(text), 0u);
    }
  }
  char text[80];
  EXPECT_EQ(dispatch(effect_, effGetProgramNameIndexed, 8, 0, text), 0);

  dispatch(effect_, effSetProgram, 0, 3);
  EXPECT_EQ(param_text(effect_, effGetProgramName, 0), "Lipo-flatulence");
  char name[] = "My own sound";
  dispatch(effect_, effSetProgramName, 0, 0, name);
  EXPECT_EQ(param_text(effect_, effGetProgramName, 0), "My own sound");
  ASSERT_EQ(dispatch(effect_, effGetProgramNameIndexed, 3, 0, text), 1);
  EXPECT_STREQ(text, "My own sound");
}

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
  effect_->setParameter(effect_, 3, 1.5f);
  EXPECT_FLOAT_EQ(effect_->getParameter(effect_, 3), 1.0f);
  effect_->setParameter(effect_, 3, -2.0f);
  EXPECT_FLOAT_EQ(effect_->getParameter(effect_, 3), 0.0f);
  const float before = effect_->getParameter(effect_, 4);
  effect_->setParameter(effect_, 4, std::nanf(""));
  EXPECT_FLOAT_EQ(effect_->getParameter(effect_, 4), before);
  EXPECT_TRUE(host_.automations.empty());
}

}  // namespace

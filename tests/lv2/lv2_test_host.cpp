/*
 * Hosts one LV2 plug-in instance for tests. The constructor reads the ports from the bundle's
 * description, instantiates the plug-in with a URID map backed by this object, connects every port
 * to a buffer the host owns, and activates it. Each run prepares the MIDI output buffer, runs one
 * block and then empties the MIDI input, so events from add_midi reach only the next block. Save
 * and restore go through the plug-in's state interface and turn URIDs into URI strings, so
 * SavedState holds only strings and bytes. Failures during construction are kept in error_ and
 * leave handle_ null.
 */
#include "lv2/lv2_test_host.h"

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace lv2test {

Lv2TestHost::Lv2TestHost(const LV2_Descriptor* descriptor, const std::string& bundle, double rate)
    : descriptor_(descriptor) {
  // The plug-in calls map_callback with this pointer as the handle, so the host object must stay
  // where it is, which is why copying is deleted.
  map_.handle = this;
  map_.map = &Lv2TestHost::map_callback;
  inputs_.assign(2, std::vector<float>(kMaxBlock, 0.0f));
  outputs_.assign(2, std::vector<float>(kMaxBlock, 0.0f));
  // Storing the atom buffers as uint64_t words gives the 8-byte alignment atoms need: 8192 bytes
  // become 1024 words.
  midi_in_.assign(kAtomCapacity / sizeof(uint64_t), 0);
  midi_out_.assign(kAtomCapacity / sizeof(uint64_t), 0);
  // These are the first two URIs mapped, so they get URIDs 1 and 2.
  atom_sequence_ = map(LV2_ATOM__Sequence);
  midi_event_ = map(LV2_MIDI__MidiEvent);
  // On a failed read handle_ stays null, so ok() is false and the destructor skips deactivate and
  // cleanup.
  try {
    read_description(bundle);
  } catch (const std::exception& e) {
    error_ = e.what();
    return;
  }
  if (descriptor_ == nullptr) {
    error_ = "no descriptor";
    return;
  }
  const LV2_Feature map_feature = {LV2_URID__map, &map_};
  const LV2_Feature* features[] = {&map_feature, nullptr};
  const std::string path = bundle + "/";
  handle_ = descriptor_->instantiate(descriptor_, rate, path.c_str(), features);
  if (handle_ == nullptr) {
    error_ = "instantiate refused";
    return;
  }
  // controls_ has one slot per port, indexed by port index. This works because read_description
  // has checked that each index equals its position.
  controls_.assign(ports_.size(), 0.0f);
  int audio_in = 0;
  int audio_out = 0;
  for (const Port& p : ports_) {
    // Any port not matched below, such as a control output, keeps its controls_ slot as its
    // buffer.
    void* buffer = &controls_[p.index];
    if (p.control_input) {
      controls_[p.index] = p.default_value;
    } else if (p.symbol.find("input") != std::string::npos) {
      buffer = inputs_[static_cast<size_t>(audio_in++)].data();
    } else if (p.symbol.find("output") != std::string::npos) {
      buffer = outputs_[static_cast<size_t>(audio_out++)].data();
    } else if (p.symbol == "midi_in") {
      buffer = midi_in_.data();
    } else if (p.symbol == "midi_out") {
      buffer = midi_out_.data();
    }
    descriptor_->connect_port(handle_, p.index, buffer);
  }
  // The input sequence needs a valid empty header before the first run.
  clear_midi_input();
  descriptor_->activate(handle_);
}

Lv2TestHost::~Lv2TestHost() {
  if (handle_ != nullptr) {
    descriptor_->deactivate(handle_);
    descriptor_->cleanup(handle_);
  }
}

// The generator writes each port's index, symbol and (for controls) default
// on lines of their own; that is all this host needs to know.
void Lv2TestHost::read_description(const std::string& bundle) {
  std::ifstream file(bundle + "/brakmorph.ttl");
  if (!file) throw std::runtime_error("cannot read " + bundle + "/brakmorph.ttl");
  const std::regex index_line(R"re(lv2:index (\d+) ;)re");
  const std::regex symbol_line(R"re(lv2:symbol "(\w+)")re");
  const std::regex default_line(R"re(lv2:default ([-0-9.e+]+) ;)re");
  const std::regex control_line(R"re(a lv2:InputPort , lv2:ControlPort)re");
  std::string line;
  bool control = false;
  std::smatch match;
  while (std::getline(file, line)) {
    // The type line sets the flag and the next index line uses it, then clears it. So only the
    // port whose type line comes before its index counts as a control input.
    if (std::regex_search(line, control_line)) control = true;
    if (std::regex_search(line, match, index_line)) {
      ports_.push_back(Port{static_cast<uint32_t>(std::stoul(match[1])), "", 0.0f, control});
      control = false;
    } else if (!ports_.empty() && std::regex_search(line, match, symbol_line)) {
      ports_.back().symbol = match[1];
    } else if (!ports_.empty() && std::regex_search(line, match, default_line)) {
      ports_.back().default_value = std::stof(match[1]);
    }
  }
  for (size_t i = 0; i < ports_.size(); ++i) {
    if (ports_[i].index != i) throw std::runtime_error("ports out of order in the description");
  }
}

uint32_t Lv2TestHost::port(const std::string& symbol) const {
  for (const Port& p : ports_) {
    if (p.symbol == symbol) return p.index;
  }
  throw std::runtime_error("no port " + symbol);
}

void Lv2TestHost::connect(const std::string& symbol, float* buffer) {
  descriptor_->connect_port(handle_, port(symbol), buffer);
}

void Lv2TestHost::clear_midi_input() {
  auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(midi_in_.data());
  sequence->atom.type = atom_sequence_;
  // An empty sequence's size covers only its body header; unit 0 means event times are in frames.
  sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
  sequence->body.unit = 0;
  sequence->body.pad = 0;
}

void Lv2TestHost::add_midi(uint32_t frame, uint8_t status, uint8_t data1, uint8_t data2) {
  struct {
    LV2_Atom_Event event;
    uint8_t bytes[4];
  } message{};
  message.event.time.frames = frame;
  message.event.body.type = midi_event_;
  message.event.body.size = 3;
  message.bytes[0] = status;
  message.bytes[1] = data1;
  message.bytes[2] = data2;
  // The capacity passed excludes the atom header. When the sequence is full, the append call
  // returns null and the event is dropped.
  lv2_atom_sequence_append_event(reinterpret_cast<LV2_Atom_Sequence*>(midi_in_.data()),
                                 kAtomCapacity - sizeof(LV2_Atom), &message.event);
}

void Lv2TestHost::run(uint32_t frames) {
  auto* out = reinterpret_cast<LV2_Atom_Sequence*>(midi_out_.data());
  // Type 0 and a size equal to the free room tell the plug-in this is an empty buffer for it to
  // fill.
  out->atom.type = 0;
  out->atom.size = kAtomCapacity - sizeof(LV2_Atom);  // the room the plug-in may fill
  descriptor_->run(handle_, frames);
  // Clearing after the run is what limits add_midi events to a single block.
  clear_midi_input();
}

void Lv2TestHost::reset() {
  // The plug-in instance is kept; only the activation cycle is repeated.
  descriptor_->deactivate(handle_);
  descriptor_->activate(handle_);
}

std::vector<std::vector<uint8_t>> Lv2TestHost::midi_output() const {
  std::vector<std::vector<uint8_t>> messages;
  const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(midi_out_.data());
  LV2_ATOM_SEQUENCE_FOREACH(sequence, event) {
    const auto* bytes = static_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&event->body));
    messages.emplace_back(bytes, bytes + event->body.size);
  }
  return messages;
}

uint32_t Lv2TestHost::map(const std::string& uri) {
  for (size_t i = 0; i < uris_.size(); ++i) {
    // URIDs are 1-based, so 0 is never handed out. The first URI mapped gets 1, and mapping it
    // again returns 1 again.
    if (uris_[i] == uri) return static_cast<uint32_t>(i + 1);
  }
  uris_.push_back(uri);
  return static_cast<uint32_t>(uris_.size());
}

std::string Lv2TestHost::unmap(uint32_t urid) const {
  // Gives an empty string for 0 or any URID never handed out.
  return urid >= 1 && urid <= uris_.size() ? uris_[urid - 1] : std::string();
}

LV2_URID Lv2TestHost::map_callback(LV2_URID_Map_Handle handle, const char* uri) {
  return static_cast<Lv2TestHost*>(handle)->map(uri);
}

namespace {
struct StoreContext {
  const Lv2TestHost* host;
  SavedState* state;
};
struct RetrieveContext {
  Lv2TestHost* host;
  const SavedState* state;
};
}  // namespace

LV2_State_Status Lv2TestHost::store_callback(LV2_State_Handle handle, uint32_t key, const void* value, size_t size,
                                             uint32_t type, uint32_t flags) {
  auto* context = static_cast<StoreContext*>(handle);
  const auto* bytes = static_cast<const uint8_t*>(value);
  // Key and type are stored as URI strings so that restore can map them back into this host's
  // numbering. A repeated key overwrites the earlier value, and flags are not kept.
  context->state->values[context->host->unmap(key)] = {context->host->unmap(type),
                                                        std::vector<uint8_t>(bytes, bytes + size)};
  return LV2_STATE_SUCCESS;
}

const void* Lv2TestHost::retrieve_callback(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                                           uint32_t* flags) {
  auto* context = static_cast<RetrieveContext*>(handle);
  const auto found = context->state->values.find(context->host->unmap(key));
  if (found == context->state->values.end()) return nullptr;
  *size = found->second.second.size();
  *type = context->host->map(found->second.first);
  *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
  // The pointer refers into the caller's SavedState, so it stays valid only while that state
  // lives.
  return found->second.second.data();
}

SavedState Lv2TestHost::save() const {
  SavedState state;
  const auto* interface =
      static_cast<const LV2_State_Interface*>(descriptor_->extension_data(LV2_STATE__interface));
  StoreContext context{this, &state};
  // A missing state interface and a failed save both end in the same exception.
  if (interface == nullptr || interface->save(handle_, store_callback, &context, 0, nullptr) != LV2_STATE_SUCCESS) {
    throw std::runtime_error("save failed");
  }
  return state;
}

bool Lv2TestHost::restore(const SavedState& state) {
  const auto* interface =
      static_cast<const LV2_State_Interface*>(descriptor_->extension_data(LV2_STATE__interface));
  RetrieveContext context{this, &state};
  // Unlike save, a missing interface or a failed restore gives false instead of throwing.
  return interface != nullptr &&
         interface->restore(handle_, retrieve_callback, &context, 0, nullptr) == LV2_STATE_SUCCESS;
}

}  // namespace lv2test

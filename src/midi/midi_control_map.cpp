/*
 * Stores bindings in two atomic tables. slot_of turns a key into a slot: CC 0..127, NRPN from 128,
 * RPN from 16512. index_by_slot_ names the candidate index, and key_by_index_ confirms it. Writers
 * store the slot, then the index's key. Readers trust a slot only when that index's key matches.
 */
#include "midi/midi_control_map.h"

#include <algorithm>

#include "midi/midi_controller_key.h"

namespace plugcore {

namespace {
constexpr int kNrpnBase = 128;
constexpr int kRpnBase = 128 + 16384;

}  // namespace

MidiControlMap::MidiControlMap() : index_by_slot_(kNbrSlots) { clear(); }

// Example: NRPN 5 lands in slot 133 and RPN 0 in slot 16512. A plain controller key carries its CC
// number as its kind and must have number 0.
int MidiControlMap::slot_of(int32_t key) {
  if (key < 0) return -1;
  const int kind = midi_key_kind(key);
  const int number = midi_key_number(key);
  if (kind == kMidiKindNrpn) return number < 16384 ? kNrpnBase + number : -1;
  if (kind == kMidiKindRpn) return number < 16384 ? kRpnBase + number : -1;
  return kind < 128 && number == 0 ? kind : -1;
}

int MidiControlMap::find(int32_t key) const {
  const int slot = slot_of(key);
  if (slot < 0) return -1;
  const int index = index_by_slot_[static_cast<size_t>(slot)].load(std::memory_order_relaxed);
  // The check is needed because a slot may still point at an index that was unbound or rebound to
  // another key.
  return key_by_index_[static_cast<size_t>(index)].load(std::memory_order_relaxed) == key ? index : -1;
}

int32_t MidiControlMap::key_of(int index) const {
  if (index < 0 || index >= kMaxIndex) return -1;
  const int32_t key = key_by_index_[static_cast<size_t>(index)].load(std::memory_order_relaxed);
  // A key whose slot has since been taken by another index reads as unbound here.
  return key >= 0 && find(key) == index ? key : -1;
}

bool MidiControlMap::bind(int index, int32_t key) {
  const int slot = slot_of(key);
  if (slot < 0 || index < 0 || index >= kMaxIndex) return false;
  // Each index holds one key, so its old key is dropped first.
  unbind(index);
  const int previous = index_by_slot_[static_cast<size_t>(slot)].load(std::memory_order_relaxed);
  // Another index holding this key loses it: bind(3, CC 7) then bind(5, CC 7) leaves index 3
  // unbound.
  if (key_by_index_[static_cast<size_t>(previous)].load(std::memory_order_relaxed) == key) {
    key_by_index_[static_cast<size_t>(previous)].store(-1, std::memory_order_relaxed);
  }
  index_by_slot_[static_cast<size_t>(slot)].store(static_cast<uint8_t>(index), std::memory_order_relaxed);
  key_by_index_[static_cast<size_t>(index)].store(key, std::memory_order_relaxed);
  return true;
}

void MidiControlMap::unbind(int index) {
  if (index < 0 || index >= kMaxIndex) return;
  // The old key's slot may keep pointing here: find checks the index's key.
  key_by_index_[static_cast<size_t>(index)].store(-1, std::memory_order_relaxed);
}

void MidiControlMap::clear() {
  for (auto& key : key_by_index_) key.store(-1, std::memory_order_relaxed);
  // Zero is harmless for unbound slots, since find checks the key.
  for (auto& index : index_by_slot_) index.store(0, std::memory_order_relaxed);
}

std::vector<std::pair<int32_t, int>> MidiControlMap::list() const {
  std::vector<std::pair<int32_t, int>> bindings;
  for (int index = 0; index < kMaxIndex; ++index) {
    const int32_t key = key_of(index);
    if (key >= 0) bindings.emplace_back(key, index);
  }
  // Pairs sort by key, then by index.
  std::sort(bindings.begin(), bindings.end());
  return bindings;
}

void MidiControlMap::assign(const std::vector<std::pair<int32_t, int>>& bindings) {
  clear();
  // Later entries win, so a key or index that repeats keeps its last binding.
  for (const auto& binding : bindings) bind(binding.second, binding.first);
}

}  // namespace plugcore

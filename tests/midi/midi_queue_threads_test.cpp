// The lock-free queues and device switching under two real threads.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "midi/bounded_mpsc_queue.h"
#include "midi/lock_free_ring_fifo.h"
#include "midi/mci_midi_dev_sel_comp.h"
#include "midi/midi_dev_sel_dispatcher.h"
#include "midi/midi_mgr.h"
#include "midi_test_support.h"

namespace {

// A driver with one input and one output port whose "driver thread" the test runs.
class FakeDriver : public sys::MidiPortDriverInterface {
 public:
  int list_inputs(std::vector<std::string>& names) override {
    names.push_back("Fake Port In");
    return 0;
  }
  int list_outputs(std::vector<std::string>& names) override {
    names.push_back("Fake Port Out");
    // The output name is added even when listing is made to fail, so only the return value reports
    // the failure.
    return fail_output_listing ? -1 : 0;
  }
  // The sink is atomic because the test's driver thread loads it while the test thread opens and
  // closes.
  int open_input(int port, sys::MidiInputSinkInterface* s) override {
    sink.store(s);
    return 0;
  }
  int close_input() override {
    sink.store(nullptr);
    return 0;
  }
  int open_output(int) override { return 0; }
  // sent is a plain vector; only the test thread sends here.
  int send_short(uint32_t message) override {
    sent.push_back(message);
    return 0;
  }
  int close_output() override { return 0; }
  std::atomic<sys::MidiInputSinkInterface*> sink{nullptr};
  std::vector<uint32_t> sent;
  bool fail_output_listing = false;
};

// Packs status into the low byte, then d1 and d2; (0xB2, 99, 2) gives 0x000263B2.
uint32_t short_message(int status, int d1, int d2) { return static_cast<uint32_t>(status | d1 << 8 | d2 << 16); }

}  // namespace

// The input queue keeps 3999 messages, in arrival order, and drops the rest while full.
TEST(MidiQueueThreads, StormBetweenTwoBlocksKeepsTheFirst3999) {
  // The driver's thread sends 5000 controller messages while the audio thread
  // is between blocks; the next block decodes what the queue held, in order.
  plugcore::MidiMgr mgr;
  RecordingReceiver receiver;
  mgr.init(&receiver, nullptr, nullptr, nullptr);
  FakeDriver driver;
  plugcore::MciMidiIn input(&receiver, &mgr, &driver, 0);
  ASSERT_EQ(input.open(), 0);
  std::thread driver_thread([&] {
    for (int i = 0; i < 5000; ++i) {
      // Channel i % 16, controller (i / 16) % 128, value i % 128; i = 17 sends channel 1,
      // controller 1, value 17.
      driver.sink.load()->on_midi_short(short_message(0xB0 | (i % 16), (i / 16) % 128, i % 128), i);
    }
  });
  // Joined first, so all 5000 pushes finish before any pop.
  driver_thread.join();
  // Popping runs on a thread other than the one that pushed.
  std::thread audio_thread([&] { input.begin_block(); });
  audio_thread.join();
  std::vector<std::string> expected;
  for (int i = 0; i < 3999; ++i) {
    // The 11 matches the controller status nibble 0xB, followed by channel, controller and value.
    expected.push_back("raw " + std::to_string(i % 16) + " 11 " + std::to_string((i / 16) % 128) + " " +
                       std::to_string(i % 128));
  }
  std::vector<std::string> raw;
  // Only raw entries are compared; the receiver may record other kinds too.
  for (const auto& e : receiver.events) {
    if (e.rfind("raw", 0) == 0) raw.push_back(e);
  }
  EXPECT_EQ(raw, expected);
  // The queue is empty again and takes new messages.
  receiver.events.clear();
  driver.sink.load()->on_midi_short(short_message(0x90, 60, 1), 0);
  input.begin_block();
  EXPECT_EQ(receiver.decoded(), std::vector<std::string>{"on 0 60"});
  EXPECT_EQ(input.close(), 0);
}

// Producers push their numbers tagged with their index while this thread pops:
// each producer's values arrive complete and in order, the queue then is empty.
template <typename Queue>
void expect_each_producer_in_order(Queue& queue, uint32_t producers, uint32_t per_producer) {
  std::vector<std::thread> threads;
  for (uint32_t p = 0; p < producers; ++p) {
    // p and per_producer are copied because p changes with the loop; the queue is shared by
    // reference.
    threads.emplace_back([&queue, p, per_producer] {
      for (uint32_t i = 0; i < per_producer; ++i) {
        while (!queue.push(p << 24 | i)) std::this_thread::yield();
      }
    });
  }
  // next[p] is the count expected from producer p, which is also its next value.
  std::vector<uint32_t> next(producers, 0);
  uint32_t value = 0;
  for (uint32_t left = producers * per_producer; left > 0;) {
    if (!queue.pop(value)) {
      std::this_thread::yield();
      continue;
    }
    // The producer index sits in the top 8 bits, so producers must stay below 256 and per_producer
    // below 2^24.
    const uint32_t producer = value >> 24;
    ASSERT_LT(producer, producers);
    ASSERT_EQ(value & 0xFFFFFF, next[producer]);
    ++next[producer];
    --left;
  }
  // Joined only after every value was popped, so the final pop must find the queue empty.
  for (auto& t : threads) t.join();
  EXPECT_FALSE(queue.pop(value));
}

TEST(MidiQueueThreads, RingAndSeveralProducersQueueDeliverInOrderAcrossThreads) {
  // With 64 slots and 50000 values, both indices wrap about 781 times; the ring gets a single
  // producer.
  static basic::LockFreeRingFifo<uint32_t, 64> ring;  // small, so both sides wrap many times
  expect_each_producer_in_order(ring, 1, 50000);
  static basic::BoundedMpscQueue<uint32_t, 256> queue;
  // Two producers share 256 slots for 40000 values.
  expect_each_producer_in_order(queue, 2, 20000);
}

namespace {

// A device that fails the test when used after it was closed.
class GuardedInput : public plugcore::MidiInInterface {
 public:
  // The counter is shared by reference and must outlive the device.
  explicit GuardedInput(std::atomic<int>& misuse) : misuse_(misuse) {}
  int open() override {
    open_.store(true);
    return 0;
  }
  int close() override {
    open_.store(false);
    return 0;
  }
  // Any block call while closed counts as misuse.
  void begin_block() override {
    if (!open_.load()) misuse_++;
    blocks_++;
  }
  void end_block() override {
    if (!open_.load()) misuse_++;
  }
  std::atomic<int> blocks_{0};

 private:
  std::atomic<bool> open_{false};
  std::atomic<int>& misuse_;
};

class GuardedComponent : public plugcore::MidiDevSelCompInterface {
 public:
  explicit GuardedComponent(std::atomic<int>& misuse) : misuse_(misuse) {}
  int init() override { return 0; }
  int list_inputs(int, std::vector<std::string>& names) override {
    names.insert(names.end(), {"A", "B"});
    return 0;
  }
  int list_outputs(int, std::vector<std::string>&) override { return 0; }
  // Assigning a new device destroys any earlier one.
  int open_input(int, plugcore::MidiInInterface*& device) override {
    device_ = std::make_unique<GuardedInput>(misuse_);
    device = device_.get();
    return 0;
  }
  // Outputs always fail; none are listed.
  int open_output(int, plugcore::MidiOutInterface*&) override { return -1; }
  int close_input() override {
    if (device_) device_->close();
    device_.reset();  // freed: a use after this would also trip the sanitizers
    return 0;
  }
  int close_output() override { return 0; }

 private:
  std::atomic<int>& misuse_;
  std::unique_ptr<GuardedInput> device_;
};

}  // namespace

TEST(MidiQueueThreads, DeviceSwitchingIsSafeAgainstTheAudioThread) {
  std::atomic<int> misuse{0};
  plugcore::MidiMgr mgr;
  plugcore::MidiDevSelDispatcher dispatcher(&mgr);
  GuardedComponent component(misuse);
  dispatcher.add_component(&component);
  ASSERT_EQ(dispatcher.list_inputs(), 0);
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  // Runs blocks on the manager while the main thread switches inputs.
  std::thread audio([&] {
    while (!stop.load()) {
      mgr.begin_block();
      mgr.end_block();
      blocks++;
    }
  });
  // Switch until the audio thread has run many blocks across the switches.
  for (int i = 0; i < 2000 || blocks.load() < 2000; ++i) {
    ASSERT_EQ(dispatcher.select_input(i % 3 == 2 ? -1 : i % 2), 0);
  }
  stop = true;
  audio.join();
  dispatcher.close_all();
  // No block reached a device after its close.
  EXPECT_EQ(misuse.load(), 0);
  EXPECT_GT(blocks.load(), 0);
  // With close_all done, no input is left installed.
  EXPECT_EQ(mgr.set_input_device(nullptr), nullptr);
}

TEST(MidiSystemPorts, ComponentListsOpensAndSends) {
  plugcore::MidiMgr mgr;
  mgr.use_settings().set_values(1, 1);
  RecordingReceiver receiver;
  RecordingCmd cmd;
  mgr.init(&receiver, nullptr, nullptr, &cmd);
  auto driver = std::make_unique<FakeDriver>();
  // The component owns the driver after the move; fake only observes it.
  FakeDriver* fake = driver.get();
  plugcore::MciMidiDevSelComp component(&mgr, std::move(driver));  // outlives the dispatcher that uses it
  plugcore::MidiDevSelDispatcher dispatcher(&mgr);
  dispatcher.add_component(&component);
  ASSERT_EQ(dispatcher.list_inputs(), 0);
  ASSERT_EQ(dispatcher.list_outputs(), 0);
  EXPECT_EQ(dispatcher.get_input_name(0), "Fake Port In");
  // Opening the default ports gives the fake driver a sink.
  ASSERT_EQ(dispatcher.select_default(true), 0);
  ASSERT_NE(fake->sink.load(), nullptr);
  // 300 = 2 × 128 + 44 and 8192 = 64 × 128, so channel 2 sends selectors 99 = 2 and 98 = 44, then
  // 6 = 64 and 38 = 0.
  EXPECT_EQ(mgr.nrpn(2, 300, 8192), 1);
  ASSERT_EQ(fake->sent.size(), 4u);
  EXPECT_EQ(fake->sent[0], short_message(0xB2, 99, 2));
  EXPECT_EQ(fake->sent[3], short_message(0xB2, 38, 0));
  // Selecting -1 closes the input, which clears the driver's sink.
  EXPECT_EQ(dispatcher.select_input(-1), 0);
  EXPECT_EQ(fake->sink.load(), nullptr);
  // A failed selection leaves no input selected.
  EXPECT_EQ(dispatcher.select_input(5), -1);  // no such device
  EXPECT_EQ(dispatcher.get_selected_input(), -1);
  fake->fail_output_listing = true;
  // A failing driver listing comes back as a non-zero result.
  EXPECT_NE(dispatcher.list_outputs(), 0);
}

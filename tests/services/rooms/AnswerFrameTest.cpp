#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tests/services/rooms/RoomsHarness.h"

namespace services::rooms {
namespace {

// Stands for a lockstep game's frames: each reservation is a slot the network thread fills when
// the answer is in, and the test decides when a slot's frame comes.
class Frames {
 public:
  RoomClient::Reserver Reserver() {
    return [this] {
      std::size_t slot;
      {
        const std::lock_guard lock(mutex_);
        slot = slots_.size();
        slots_.emplace_back();
      }
      return RoomClient::Delivery([this, slot](std::function<void()> work) {
        {
          const std::lock_guard lock(mutex_);
          slots_[slot].work = std::move(work);
          slots_[slot].filled = true;
        }
        filled_.notify_all();
      });
    };
  }

  std::size_t Reserved() {
    const std::lock_guard lock(mutex_);
    return slots_.size();
  }

  // Waits until the slot's answer is in, without running it.
  bool WaitFilled(std::size_t slot) {
    std::unique_lock lock(mutex_);
    return filled_.wait_for(lock, std::chrono::seconds(15), [&] { return slot < slots_.size() && slots_[slot].filled; });
  }

  // The slot's frame has come.
  void Run(std::size_t slot) {
    std::function<void()> work;
    {
      const std::lock_guard lock(mutex_);
      work = std::move(slots_[slot].work);
    }
    if (work) work();
  }

 private:
  struct Slot {
    bool filled = false;
    std::function<void()> work;
  };
  std::mutex mutex_;
  std::condition_variable filled_;
  std::vector<Slot> slots_;
};

class AnswerFrameTest : public RoomsHarness {
 protected:
  void TearDown() override {
    clients_.clear();
    RoomClient::SetAnswerReserver({});
  }

  // Services the client many times over, with time for anything else the server sends.
  void ServiceAWhile(RoomClient& client) {
    for (int i = 0; i < 50; ++i) {
      client.Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  Frames frames;
};

TEST_F(AnswerFrameTest, AnAnswerAndWhatFollowsItWaitForTheFrameItsRequestReserved) {
  RoomClient& host = Creator("host", "arena");
  RoomClient::SetAnswerReserver(frames.Reserver());

  RoomClient& guest = NewClient(ClientSettings());
  std::vector<std::string> seen;
  guest.callbacks().onConnectedToMaster = [&] { seen.push_back("welcome"); };
  guest.callbacks().onJoinedRoom = [&] { seen.push_back("joined"); };
  guest.callbacks().onRoomPropertiesChanged = [&](const PropertyTable&) { seen.push_back("properties"); };
  ASSERT_TRUE(guest.ConnectToRegion("eu", Ticket("guest", "nick-guest")));
  ASSERT_EQ(frames.Reserved(), 1u);
  ASSERT_TRUE(frames.WaitFilled(0));
  ServiceAWhile(guest);
  EXPECT_TRUE(seen.empty()) << "the welcome is in, but its frame has not come";
  EXPECT_FALSE(guest.IsConnectedAndReady());
  frames.Run(0);
  EXPECT_EQ(seen, std::vector<std::string>{"welcome"});
  ASSERT_TRUE(guest.IsConnectedAndReady());

  ASSERT_TRUE(guest.JoinRoom("arena"));
  ASSERT_TRUE(frames.WaitFilled(1));
  // The master changes the room after the guest's answer went out: the change reaches the
  // guest behind its answer and must not overtake it.
  ASSERT_TRUE(host.SetRoomProperties({{"round", Value(std::int32_t{2})}}));
  for (int i = 0; i < 20; ++i) host.Service();
  ServiceAWhile(guest);
  EXPECT_EQ(seen, std::vector<std::string>{"welcome"});
  frames.Run(1);
  ASSERT_TRUE(PumpUntil([&] { return seen.size() >= 3; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"welcome", "joined", "properties"}));
  EXPECT_TRUE(guest.InRoom());
}

TEST_F(AnswerFrameTest, ALostLinkAnswersEveryWaitAndAGoneClientIgnoresItsFrame) {
  RoomClient::SetAnswerReserver(frames.Reserver());
  const RoomClientSettings settings = ClientSettings();
  RoomClient& client = NewClient(settings);
  bool failed = false;
  client.callbacks().onConnectFailed = [&](DisconnectCause) { failed = true; };
  server_.reset();  // nobody answers: the link fails instead
  ASSERT_TRUE(client.ConnectToRegion("eu", Ticket("lone", "nick-lone")));
  ASSERT_TRUE(frames.WaitFilled(0));
  ServiceAWhile(client);
  EXPECT_FALSE(failed);
  frames.Run(0);
  EXPECT_TRUE(failed);

  // A reservation whose client is gone before its frame: running it touches nothing.
  auto other = std::make_unique<RoomClient>(settings);
  ASSERT_TRUE(other->ConnectToRegion("eu", Ticket("late", "nick-late")));
  ASSERT_TRUE(frames.WaitFilled(1));
  other.reset();
  frames.Run(1);
}

}  // namespace
}  // namespace services::rooms

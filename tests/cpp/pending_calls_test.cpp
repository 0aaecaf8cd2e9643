#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "ipc/pending_calls.h"

using namespace tamrodel;

namespace {

// A stand-in for the window's thread: jobs posted from anywhere run on the test's own thread
// when it pumps them (at once when posted from there, as the shell's loop does).
class FakeWindowThread {
 public:
  void post(std::function<void()> job) {
    if (std::this_thread::get_id() == id_) {
      job();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

  // Runs posted jobs until `done` holds.
  void pump_until(const std::function<bool()>& done) {
    while (!done()) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return !jobs_.empty(); });
        if (jobs_.empty()) continue;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  std::thread::id id() const { return id_; }

 private:
  std::thread::id id_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
};

// Stands for the reply objects a completion holds: notes the thread that lets it go.
struct Witness {
  Witness(std::thread::id window, std::atomic<int>& off) : window_id(window), off_thread(off) {}
  ~Witness() {
    if (std::this_thread::get_id() != window_id) ++off_thread;
  }
  std::thread::id window_id;
  std::atomic<int>& off_thread;
};

}  // namespace

// Workers answer, answer twice through copies, or drop their responder unanswered, in any
// order and at any time; every completion still runs once and is released on the window's
// thread, and a dropped call is answered with an error.
TEST(PendingCalls, CompletionsLiveAndDieOnTheWindowThreadOnly) {
  FakeWindowThread window;
  PendingCalls calls([&window](std::function<void()> job) { window.post(std::move(job)); });
  constexpr int kCalls = 20000;
  std::atomic<int> off_thread{0};
  std::vector<int> answers(kCalls, 0);
  std::vector<std::string> errors(kCalls);
  int finished = 0;

  std::mutex handed_mutex;
  std::deque<std::pair<int, Responder>> handed;
  for (int i = 0; i < kCalls; ++i) {
    auto witness = std::make_shared<Witness>(window.id(), off_thread);
    Responder respond = calls.open([&, i, witness](const InvokeResult& result) {
      EXPECT_EQ(std::this_thread::get_id(), window.id());
      ++answers[i];
      errors[i] = result.error;
      ++finished;
    });
    handed.emplace_back(i, std::move(respond));
  }

  std::vector<std::thread> workers;
  for (int w = 0; w < 8; ++w) {
    workers.emplace_back([&] {
      for (;;) {
        std::pair<int, Responder> call;
        {
          std::lock_guard lock(handed_mutex);
          if (handed.empty()) return;
          call = std::move(handed.front());
          handed.pop_front();
        }
        auto [i, respond] = std::move(call);
        switch (i % 3) {
          case 0:
            respond(InvokeResult::success(i));
            break;
          case 1: {
            Responder copy = respond;
            std::thread other([copy]() mutable { copy(InvokeResult::success("late")); });
            respond(InvokeResult::success(i));
            other.join();
            break;
          }
          default:
            break;  // dropped unanswered
        }
      }
    });
  }
  window.pump_until([&] { return finished == kCalls; });
  for (auto& worker : workers) worker.join();

  EXPECT_EQ(calls.open_count(), 0u);
  EXPECT_EQ(off_thread.load(), 0);
  for (int i = 0; i < kCalls; ++i) {
    ASSERT_EQ(answers[i], 1) << "call " << i;
    EXPECT_EQ(errors[i], i % 3 == 2 ? PendingCalls::kDroppedText : "") << "call " << i;
  }
}

// A call answered on the window's thread itself completes at once, and a completion may open
// and answer another call while it runs.
TEST(PendingCalls, AnswersOnTheWindowThreadCompleteAtOnce) {
  FakeWindowThread window;
  PendingCalls calls([&window](std::function<void()> job) { window.post(std::move(job)); });
  std::vector<std::string> order;
  Responder first = calls.open([&](const InvokeResult&) {
    order.push_back("first");
    Responder nested = calls.open([&](const InvokeResult&) { order.push_back("nested"); });
    nested(InvokeResult::success(nullptr));
  });
  first(InvokeResult::success(nullptr));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "nested"}));
  EXPECT_EQ(calls.open_count(), 0u);
}

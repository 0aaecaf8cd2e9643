// The calls still owed an answer, kept on the window's thread.
//
// What a call owes the page (the shell's reply objects) lives in a completion that is created,
// run and destroyed on the window's thread only. Any other thread holds just a ticket: a number
// and a flag. Answering a ticket carries the answer to the window's thread, where the
// completion runs and is dropped; a ticket dropped unanswered has its call answered with an
// error there, so no call waits for ever and no reply object is ever released elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "ipc/invoke.h"

namespace tamrodel {

class PendingCalls {
 public:
  // Runs on the window's thread with the call's answer; destroyed there right after.
  using Completion = std::function<void(const InvokeResult&)>;
  // Hands a job to the window's thread. Called from any thread; when called on the window's
  // thread it may run the job at once.
  using PostToWindowThread = std::function<void(std::function<void()>)>;

  // The answer given to a call whose every responder was dropped without answering.
  static constexpr const char* kDroppedText = "the call ended without an answer";

  explicit PendingCalls(PostToWindowThread post);
  // Window thread. Answers the calls still open with an error.
  ~PendingCalls();
  PendingCalls(const PendingCalls&) = delete;
  PendingCalls& operator=(const PendingCalls&) = delete;

  // Window thread. Keeps `complete` and answers the responder that carries the call's answer
  // back to it. The responder and its copies may be called or dropped on any thread; the first
  // answer wins. The PendingCalls must outlive every responder it gave out.
  Responder open(Completion complete);

  // Window thread. How many calls wait for their answer.
  std::size_t open_count() const { return open_.size(); }

 private:
  struct Ticket;
  // Window thread: runs and drops the call's completion, if it is still open.
  void finish(std::uint64_t id, const InvokeResult& result);

  PostToWindowThread post_;
  std::uint64_t next_id_ = 1;
  std::unordered_map<std::uint64_t, Completion> open_;
};

}  // namespace tamrodel

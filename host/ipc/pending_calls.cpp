/*
 * Keeps each open call's completion on the window thread under a numeric id, paired with a ticket
 * that all copies of its responder share. The first answer claims the ticket and posts the result
 * to finish. When the last copy is dropped unanswered, it posts kDroppedText instead, and finish
 * runs a completion only while its id is still open.
 */
#include "ipc/pending_calls.h"

#include <atomic>
#include <utility>

namespace tamrodel {

// Shared by a responder's copies; holds nothing that belongs to the window's thread.
struct PendingCalls::Ticket {
  Ticket(PendingCalls* owner_calls, std::uint64_t call_id) : owner(owner_calls), id(call_id) {}
  ~Ticket() {
    if (answered.load()) return;
    PendingCalls* calls = owner;
    const std::uint64_t call = id;
    // Captures only the table pointer and the id, because the ticket may die on any thread.
    calls->post_([calls, call] { calls->finish(call, InvokeResult::failure(kDroppedText)); });
  }

  PendingCalls* owner;
  std::uint64_t id;
  std::atomic<bool> answered{false};
};

PendingCalls::PendingCalls(PostToWindowThread post) : post_(std::move(post)) {}

PendingCalls::~PendingCalls() {
  // The table is moved out first, so completions that open or finish calls see an empty table.
  auto left = std::move(open_);
  for (auto& [id, complete] : left) complete(InvokeResult::failure(kDroppedText));
}

Responder PendingCalls::open(Completion complete) {
  const std::uint64_t id = next_id_++;
  open_.emplace(id, std::move(complete));
  auto ticket = std::make_shared<Ticket>(this, id);
  return [ticket](InvokeResult result) {
    // exchange lets only the first answer through, even when copies answer on several threads at
    // once.
    if (ticket->answered.exchange(true)) return;
    PendingCalls* calls = ticket->owner;
    const std::uint64_t call = ticket->id;
    auto carried = std::make_shared<InvokeResult>(std::move(result));
    calls->post_([calls, call, carried] { calls->finish(call, *carried); });
  };
}

void PendingCalls::finish(std::uint64_t id, const InvokeResult& result) {
  auto found = open_.find(id);
  if (found == open_.end()) return;
  // Out of the table before it runs: completing may open or finish other calls.
  Completion complete = std::move(found->second);
  open_.erase(found);
  complete(result);
}

}  // namespace tamrodel

// Scheduled calls by operation name on game time (stage 5, after OnFrame).
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_internal.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// A negative delay counts as 0, and an interval of 0 or less makes a single call. Scheduling the
// same operation twice keeps both entries.
void Engine::Schedule(Component* c, const std::string& op, double delay, double interval) {
  scheduled_.push_back({Ref<Component>(c), op, Time::gameTime + std::max(0.0, delay),
                        std::max(0.0, interval), nextSeq_++});
}

// Compares the raw pointer, so entries of a component already marked dead are found too;
// ReleaseRemoved relies on this in CancelAllScheduled.
void Engine::CancelScheduled(Component* c, const std::string& op) {
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                  [&](const Scheduled& s) {
                                    return s.target.Raw() == c && s.op == op;
                                  }),
                   scheduled_.end());
}

void Engine::CancelAllScheduled(Component* c) {
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                  [&](const Scheduled& s) { return s.target.Raw() == c; }),
                   scheduled_.end());
}

bool Engine::IsScheduled(const Component* c, const std::string& op) const {
  for (auto& s : scheduled_)
    if (s.target.Get() == c && s.op == op) return true;
  return false;
}

void Engine::RunScheduled() {
  // The small margin lets a call run on time when summed frame times fall just short of its due
  // time.
  const double now = Time::gameTime + 1e-9;
  // Calls due this frame run in due order; calls scheduled by them for "now"
  // run too, calls for later wait.
  for (int guard = 0; guard < 100000; ++guard) {
    size_t best = scheduled_.size();
    for (size_t i = 0; i < scheduled_.size(); ++i) {
      const Scheduled& s = scheduled_[i];
      if (s.due > now) continue;
      if (best == scheduled_.size() || s.due < scheduled_[best].due ||
          (s.due == scheduled_[best].due && s.seq < scheduled_[best].seq))
        best = i;
    }
    if (best == scheduled_.size()) return;
    // Copied, because the operation may schedule or cancel calls and so move the entries.
    Scheduled s = scheduled_[best];
    if (s.interval > 0) {
      // Advanced from the due time, not from now, so repeats do not drift: with interval 0.5, due
      // 1.0 and now 2.1 it runs for 1.0, 1.5 and 2.0, then waits for 2.5. Doing this before the
      // call lets the operation cancel itself.
      scheduled_[best].due += s.interval;
      scheduled_[best].seq = nextSeq_++;
    } else {
      scheduled_.erase(scheduled_.begin() + static_cast<long>(best));
    }
    Component* c = s.target.Get();
    if (!c) continue;
    const Operations* ops = c->GetOperations();
    if (!ops || !ops->Has(s.op)) {
      Log::Error("Scheduled operation \"" + s.op + "\" does not exist on " + c->TypeName());
      // Without this a repeating entry would log the same error at each interval.
      CancelScheduled(c, s.op);
      continue;
    }
    Guard(c, s.op.c_str(), [&] { ops->Invoke(*c, s.op, {}); });
  }
}

}  // namespace engine

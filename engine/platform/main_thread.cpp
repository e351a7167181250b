/*
 * Keeps a mutex-guarded queue that takes work from other threads and hands it over in batches to
 * whoever drains it, along with the id of the thread that counts as main.
 */
#include "engine/platform/main_thread.h"

#include <deque>
#include <mutex>
#include <thread>

namespace engine {

namespace {
std::mutex gMu;
std::deque<std::function<void()>> gQueue;
std::thread::id gMain = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> work) {
  std::lock_guard<std::mutex> l(gMu);
  gQueue.push_back(std::move(work));
}

void MainThread::Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> l(gMu);
    batch.swap(gQueue);
  }
  // Runs unlocked, so work may call Post without deadlocking.
  for (auto& w : batch)
    if (w) w();
}

size_t MainThread::Pending() {
  std::lock_guard<std::mutex> l(gMu);
  return gQueue.size();
}

void MainThread::MarkCurrent() { gMain = std::this_thread::get_id(); }
bool MainThread::IsMainThread() { return std::this_thread::get_id() == gMain; }

}  // namespace engine

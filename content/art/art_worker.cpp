/*
 * Sizes a texture's pixel buffer and fills it with a given painter, either at once on the calling
 * thread or on a single background thread. A queued job holds the texture, the painter and a
 * promise, whose shared future goes into the texture's painting field for readers to wait on.
 * Turning the worker off drains the queue and then joins the thread, and it can be turned on again
 * later.
 */
#include "content/art/art_worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace content {

namespace {

class ArtWorker {
 public:
  ~ArtWorker() { Stop(); }

  void Start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) return;
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
  }

  // What is queued is still painted: a texture handed out must get its pixels.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!thread_.joinable()) return;
      stop_ = true;
    }
    wake_.notify_one();
    // Joined with the mutex released, because Run has to take it to pop the remaining jobs.
    thread_.join();
  }

  bool Running() {
    std::lock_guard<std::mutex> lock(mutex_);
    return thread_.joinable();
  }

  void Queue(const engine::TexturePtr& t, PixelPainter paint) {
    std::promise<void> done;
    // Set before the job is queued, since the worker may start on it at once.
    t->painting = done.get_future().share();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back({t, std::move(paint), std::move(done)});
    }
    wake_.notify_one();
  }

 private:
  struct Job {
    engine::TexturePtr texture;
    PixelPainter paint;
    std::promise<void> done;
  };

  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        // Woken with an empty queue means stop_ is set; while jobs remain, they are painted first.
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job.paint(job.texture->pixels, *job.texture);
      // Fulfilled after the painting, so whoever waits on the future finds finished pixels.
      job.done.set_value();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::thread thread_;
  bool stop_ = false;
};

ArtWorker& Worker() {
  static ArtWorker worker;
  return worker;
}

}  // namespace

void PaintOnWorker(bool on) {
  if (on)
    Worker().Start();
  else
    Worker().Stop();
}

void PaintPixels(const engine::TexturePtr& t, PixelPainter paint) {
  t->pixels.resize(size_t(t->width) * t->height * 4);
  if (Worker().Running()) {
    Worker().Queue(t, std::move(paint));
    return;
  }
  paint(t->pixels, *t);
}

}  // namespace content

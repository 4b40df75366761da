#pragma once
// Pictures read on worker threads ahead of their use, so that building a screen on the main
// thread only makes textures. Reading is decoding and resampling into an Image, which
// touches nothing shared; textures are made on the main thread only (TextureCache).
//
// One batch at a time: starting another, or cancelling, stops the workers after the picture
// each is on and drops whatever was read and not taken.
//
// A screen's list names the pictures its build takes and those it may take (a family of
// pictures for every choice a step can record, of which the build takes one), so reading all
// of them could hold many times what is drawn. The pictures being read (their decoded and
// resampled pixels, told by the file's header) stay within `budget` bytes, one larger than it
// read alone; the pictures the build takes are read whatever they hold once read, and those it
// may take come after them and count, read and not taken, against the budget too. A worker
// waits for room before the next picture and goes on as reads end and the build takes them.
// What the workers never reached, the build reads itself.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/io/Image.h"

namespace engine {

// A picture as read from its file: at `scale` pixels per point, or an error.
struct PictureRead {
    std::optional<Image> image;
    Size points;  // its size in points
    std::string error;
};
// Decodes `path` (a picture of `density` pixels per point) and gives it `scale` pixels per
// point. Any thread.
PictureRead readPicture(const std::string& path, float density, float scale);

class PicturePreloader {
public:
    struct Job {
        std::string name;  // as the game names it
        std::string path;  // the file to read, found on the main thread
        float density = 1;
        float scale = 1;
        bool maybe = false;  // one the build may take: within the budget
    };
    explicit PicturePreloader(int threads);
    // The cores this process may run on (a process pinned to two has two, whatever the machine).
    static int usableCores();
    ~PicturePreloader();
    PicturePreloader(const PicturePreloader&) = delete;
    PicturePreloader& operator=(const PicturePreloader&) = delete;

    static constexpr std::size_t kNoBudget = static_cast<std::size_t>(-1);
    void start(std::vector<Job> jobs, std::size_t budget = kNoBudget);
    void cancel();
    // The picture read for this job, waiting while a worker is on it (and reading it here
    // when no worker has started it); nothing when no job of the batch matches.
    std::optional<PictureRead> take(const Job& job);
    // A picture the build takes for certain that a worker has finished and no one has taken,
    // holding at most `maxBytes`, with its job; nothing when none is ready. Never waits.
    std::optional<std::pair<Job, PictureRead>> takeReady(std::size_t maxBytes = kNoBudget);
    // Jobs of the batch not taken yet.
    std::size_t pending() const;
    // The pixel bytes read and not taken.
    std::size_t heldBytes() const;
    // What reading the job takes at most: its decoded pixels and its resampled ones, from the
    // picture's header (a PNG's); 0 when the header does not say.
    static std::size_t readingBytes(const Job& job);
    // Waits until no worker is reading: each has finished the batch or waits for room.
    void settle();

private:
    struct Slot {
        Job job;
        bool claimed = false;  // a worker or take() is reading it
        bool done = false;
        bool taken = false;
        PictureRead read;
        std::size_t bytes = 0;  // of `read`, while it is held
        bool estimated = false;
        std::size_t reading = 0;  // readingBytes(job)
    };
    // The first slot no one has claimed, or the end.
    std::size_t firstUnclaimed();
    // Whether a worker may start on the first unclaimed slot now.
    bool canStart();
    void work();

    const int threads_;
    mutable std::mutex mutex_;
    std::condition_variable doneOne_;
    std::condition_variable roomFreed_;  // a read ended, a picture was taken, or the batch stopped
    std::condition_variable idle_;       // a worker stopped reading
    std::size_t budget_ = kNoBudget;
    std::size_t held_ = 0;
    std::size_t heldMaybe_ = 0;  // of held_, the pictures the build may take
    std::size_t inFlight_ = 0;   // readingBytes of the pictures being read
    int reading_ = 0;  // workers reading or about to
    int waiting_ = 0;  // workers waiting for room
    std::vector<Slot> slots_;
    std::size_t next_ = 0;
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine

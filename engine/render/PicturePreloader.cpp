#include "engine/render/PicturePreloader.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/io/ImageResample.h"

namespace engine {

PictureRead readPicture(const std::string& path, float density, float scale) {
    PictureRead out;
    std::string error;
    out.image = Image::decodeFile(path, &error);
    if (!out.image) {
        out.error = error;
        return out;
    }
    out.points = {out.image->getWidth() / density, out.image->getHeight() / density};
    if (scale != density) {
        const int w = std::max(1, static_cast<int>(std::lround(out.points.width * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(out.points.height * scale)));
        *out.image = resampleImage(*out.image, w, h);
    }
    return out;
}

PicturePreloader::PicturePreloader(int threads) : threads_(std::max(1, threads)) {}

PicturePreloader::~PicturePreloader() { cancel(); }

void PicturePreloader::start(std::vector<Job> jobs, std::size_t budget) {
    cancel();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        budget_ = budget;
        held_ = 0;
        for (Job& job : jobs) {
            Slot slot;
            slot.job = std::move(job);
            slots_.push_back(std::move(slot));
        }
        next_ = 0;
        stop_ = false;
    }
    const int count = std::min<int>(threads_, static_cast<int>(slots_.size()));
    for (int i = 0; i < count; ++i) {
        // Counted as reading from here, so that settle() waits for a worker not yet running.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++reading_;
        }
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            std::lock_guard<std::mutex> lock(mutex_);
            --reading_;
            // A platform without threads (the browser build): the batch stays, and take()
            // reads each picture itself, as it does for one no worker has reached yet.
            break;
        }
    }
}

void PicturePreloader::cancel() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    roomFreed_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    slots_.clear();
    next_ = 0;
    held_ = 0;
}

void PicturePreloader::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        while (next_ < slots_.size() && slots_[next_].claimed) ++next_;
        if (stop_ || next_ >= slots_.size()) break;
        if (!roomToRead()) {
            --reading_;
            ++waiting_;
            idle_.notify_all();
            roomFreed_.wait(lock, [&] { return stop_ || roomToRead(); });
            --waiting_;
            ++reading_;
            continue;
        }
        const std::size_t index = next_++;
        slots_[index].claimed = true;
        const Job job = slots_[index].job;
        lock.unlock();
        PictureRead read = readPicture(job.path, job.density, job.scale);
        lock.lock();
        slots_[index].bytes = read.image ? read.image->getDataSize() : 0;
        held_ += slots_[index].bytes;
        slots_[index].read = std::move(read);
        slots_[index].done = true;
        doneOne_.notify_all();
    }
    --reading_;
    idle_.notify_all();
}

std::optional<PictureRead> PicturePreloader::take(const Job& wanted) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) {
        return !s.taken && s.job.name == wanted.name && s.job.path == wanted.path && s.job.density == wanted.density &&
               s.job.scale == wanted.scale;
    });
    if (it == slots_.end()) return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(it - slots_.begin());
    if (!slots_[index].claimed) {
        // Nobody has started it: reading it here is sooner than waiting for a worker.
        slots_[index].claimed = true;
        slots_[index].taken = true;
        lock.unlock();
        return readPicture(wanted.path, wanted.density, wanted.scale);
    }
    doneOne_.wait(lock, [&] { return slots_[index].done; });
    slots_[index].taken = true;
    held_ -= slots_[index].bytes;
    slots_[index].bytes = 0;
    std::optional<PictureRead> read = std::move(slots_[index].read);
    lock.unlock();
    roomFreed_.notify_all();
    return read;
}

std::size_t PicturePreloader::heldBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

void PicturePreloader::settle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // A waiting worker that has room again is about to read.
    idle_.wait(lock, [&] {
        const bool unclaimed = std::any_of(slots_.begin() + static_cast<std::ptrdiff_t>(std::min(next_, slots_.size())),
                                           slots_.end(), [](const Slot& s) { return !s.claimed; });
        return reading_ == 0 && (stop_ || waiting_ == 0 || !roomToRead() || !unclaimed);
    });
}

std::size_t PicturePreloader::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.taken; }));
}

}  // namespace engine

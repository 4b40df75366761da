/*
 * Decodes a batch of pictures on worker threads before they are asked for, keeping the memory in
 * use near a budget. start() fills the slots and launches workers; each worker estimates a slot's
 * size from its file header, waits until canStart() allows it, decodes without the lock and stores
 * the result. take() and takeReady() move results out and wake waiting workers. One mutex guards
 * the slots and counters, and the slot list changes only while no worker runs, so an index stays
 * valid across an unlock.
 */
#include "engine/render/PicturePreloader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <thread>

#include "engine/io/ImageResample.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

// A reader decodes in the time the frames leave: where it shares a core with the main
// thread, the frame comes first.
void yieldToMainThread() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // On Linux a thread id here changes that thread alone. The result is not checked: if the call
    // fails, the worker runs at its normal priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

}  // namespace

// `density` is the file's pixels per point and `scale` the pixels per point wanted. A 200x100 file
// at density 2 is 100x50 points; at scale 1.5 it is resampled to 150x75 and `points` stays 100x50.
// `density` must not be zero.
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
        // A very thin picture could round to zero pixels, so each side keeps at least one.
        const int w = std::max(1, static_cast<int>(std::lround(out.points.width * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(out.points.height * scale)));
        *out.image = resampleImage(*out.image, w, h);
    }
    return out;
}

// Estimates the bytes needed while reading, from the header alone. Anything that is not a readable
// PNG counts as 0.
std::size_t PicturePreloader::readingBytes(const Job& job) {
    // A PNG starts with its signature and its IHDR chunk: width and height, big-endian.
    unsigned char head[24] = {};
    std::ifstream in(job.path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return 0;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The chunk's name follows the 8-byte signature and a 4-byte length, hence offset 12; width
    // and height come next, at 16 and 20.
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head) || !std::equal(head + 12, head + 16, "IHDR"))
        return 0;
    // Bytes 0, 0, 1, 44 give 256 + 44 = 300. They are widened before shifting so that a high first
    // byte cannot overflow an int.
    auto bigEndian = [&](int at) {
        return std::uint64_t{head[at]} << 24 | std::uint64_t{head[at + 1]} << 16 | std::uint64_t{head[at + 2]} << 8 |
               head[at + 3];
    };
    const std::uint64_t w = bigEndian(16), h = bigEndian(20);
    std::uint64_t bytes = w * h * 4;
    // While resampling, the decoded picture and its resized copy exist together, so both count:
    // 200x100 from density 2 to scale 1 is 80000 + 20000 bytes.
    if (job.scale != job.density && job.density > 0) {
        const double k = job.scale / job.density;
        bytes += static_cast<std::uint64_t>(std::llround(w * k)) * static_cast<std::uint64_t>(std::llround(h * k)) * 4;
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(bytes, SIZE_MAX / 2));
}

PicturePreloader::PicturePreloader(int threads) : threads_(std::max(1, threads)) {}

int PicturePreloader::usableCores() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t cores;
    // The affinity mask counts the cores this thread may run on, which can be fewer than the
    // machine has.
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0) return std::max(1, CPU_COUNT(&cores));
#endif
    // hardware_concurrency() may return 0 when the number is unknown.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

PicturePreloader::~PicturePreloader() { cancel(); }

// Any earlier batch is cancelled first, including its pictures not yet taken.
void PicturePreloader::start(std::vector<Job> jobs, std::size_t budget) {
    cancel();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        budget_ = budget;
        held_ = 0;
        heldMaybe_ = 0;
        inFlight_ = 0;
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
            // Takes back the count made above; otherwise settle() would wait for a worker that
            // does not exist.
            --reading_;
            // A platform without threads (the browser build): the batch stays, and take()
            // reads each picture itself, as it does for one no worker has reached yet.
            break;
        }
    }
}

// The workers are joined without the lock, since they need it to finish. A decode under way is
// waited for, not broken off, and the slots are cleared only after the last worker has ended.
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
    heldMaybe_ = 0;
    inFlight_ = 0;
}

void PicturePreloader::work() {
    yieldToMainThread();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        const std::size_t index = firstUnclaimed();
        if (stop_ || index >= slots_.size()) break;
        if (!slots_[index].estimated) {
            // Copied so that the file can be read without the lock.
            const Job job = slots_[index].job;
            lock.unlock();
            const std::size_t reading = readingBytes(job);
            lock.lock();
            slots_[index].reading = reading;
            slots_[index].estimated = true;
            continue;  // another may have claimed it meanwhile
        }
        if (!canStart()) {
            // A worker waiting for room moves from reading_ to waiting_, which lets settle()
            // return although the batch is unfinished.
            --reading_;
            ++waiting_;
            idle_.notify_all();
            roomFreed_.wait(lock, [&] { return stop_ || canStart(); });
            --waiting_;
            ++reading_;
            continue;
        }
        Slot& slot = slots_[index];
        slot.claimed = true;
        // The estimate is charged before the lock is released, so other workers see it when they
        // test for room.
        inFlight_ += slot.reading;
        const Job job = slot.job;
        lock.unlock();
        PictureRead read = readPicture(job.path, job.density, job.scale);
        lock.lock();
        // The estimate is now replaced by the real size. A failed read holds 0 bytes but is still
        // marked done, so take() gets its error instead of waiting.
        slots_[index].bytes = read.image ? read.image->getDataSize() : 0;
        held_ += slots_[index].bytes;
        inFlight_ -= slots_[index].reading;
        if (slots_[index].job.maybe) heldMaybe_ += slots_[index].bytes;
        slots_[index].read = std::move(read);
        slots_[index].done = true;
        doneOne_.notify_all();
        roomFreed_.notify_all();  // its reading estimate is down to what it holds
    }
    --reading_;
    idle_.notify_all();
}

// Returns nothing when no untaken slot matches the job exactly. A slot still being read is waited
// for.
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
        // Claimed and taken are set together before unlocking, so no worker or second take() picks
        // up the same slot.
        slots_[index].taken = true;
        lock.unlock();
        return readPicture(wanted.path, wanted.density, wanted.scale);
    }
    doneOne_.wait(lock, [&] { return slots_[index].done; });
    slots_[index].taken = true;
    held_ -= slots_[index].bytes;
    if (slots_[index].job.maybe) heldMaybe_ -= slots_[index].bytes;
    slots_[index].bytes = 0;
    std::optional<PictureRead> read = std::move(slots_[index].read);
    lock.unlock();
    roomFreed_.notify_all();
    return read;
}

// Never waits. Slots marked `maybe` are passed over, so heldMaybe_ needs no change here; a picture
// above maxBytes is skipped and a later, smaller one can be returned.
std::optional<std::pair<PicturePreloader::Job, PictureRead>> PicturePreloader::takeReady(std::size_t maxBytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = std::find_if(slots_.begin(), slots_.end(), [maxBytes](const Slot& s) {
        return s.done && !s.taken && !s.job.maybe && s.bytes <= maxBytes;
    });
    if (it == slots_.end()) return std::nullopt;
    it->taken = true;
    held_ -= it->bytes;
    it->bytes = 0;
    std::pair<Job, PictureRead> ready{it->job, std::move(it->read)};
    lock.unlock();
    roomFreed_.notify_all();
    return ready;
}

std::size_t PicturePreloader::heldBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

void PicturePreloader::settle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // A waiting worker that has room again is about to read.
    idle_.wait(lock, [&] { return reading_ == 0 && (waiting_ == 0 || stop_ || !canStart()); });
}

// Call with the mutex held. next_ only moves forward within a batch, because a claimed slot is
// never released.
std::size_t PicturePreloader::firstUnclaimed() {
    while (next_ < slots_.size() && slots_[next_].claimed) ++next_;
    return next_;
}

bool PicturePreloader::canStart() {
    const std::size_t index = firstUnclaimed();
    if (index >= slots_.size()) return false;
    const Slot& slot = slots_[index];
    if (!slot.estimated) return true;  // the header comes first
    // Finished pictures waiting to be taken count against the budget only when the next job is a
    // `maybe` one, and then only the `maybe` ones among them.
    const std::size_t busy = inFlight_ + (slot.job.maybe ? heldMaybe_ : 0);
    // With a budget of 100 and 60 busy, an estimate of 40 may start and 41 must wait. When nothing
    // is busy any size may start, or a picture larger than the budget would block the batch for
    // good. Testing busy first keeps the subtraction from wrapping.
    return busy == 0 || (busy <= budget_ && slot.reading <= budget_ - busy);
}

// Counts finished pictures nobody has taken as well as those still queued or being read.
std::size_t PicturePreloader::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.taken; }));
}

}  // namespace engine

/*
 * Runs a capture source on its own thread, passing slot indexes between two lists over a fixed set
 * of slots: free_ holds slots the device thread may fill, and filled_ holds recorded ones, oldest
 * first, for take(). Both lists are guarded by mutex_, and slotFreed_ wakes the device thread when
 * take() returns a slot. close() stops and joins the thread before closing the source.
 */
#include "audio/InputStream.h"

#include <chrono>

namespace korvel {

InputStream::InputStream(std::unique_ptr<PcmSource> source, DeviceTuning tuning)
    : source_(std::move(source)), tuning_(tuning) {}

InputStream::~InputStream() {
    close();
}

bool InputStream::open(const StreamParams& params, size_t slotSamples, QString* error) {
    if (!source_ || !source_->open(params, error)) return false;
    // A buffer count of zero or less still gives one slot, each slot holds at least one sample,
    // and every slot starts free.
    const size_t count = static_cast<size_t>(std::max(1, params.bufferCount));
    slots_.assign(count, std::vector<int16_t>(std::max<size_t>(slotSamples, 1)));
    free_.clear();
    free_.reserve(count);
    for (size_t i = 0; i < count; ++i)
        free_.push_back(i);
    filled_.clear();
    stop_ = false;
    // The thread starts last, once the slots and lists are ready for it.
    thread_ = std::thread([this] { run(); });
    return true;
}

void InputStream::take(const std::function<void(const int16_t*, size_t)>& consume) {
    for (;;) {
        size_t slot = 0;
        {
            std::lock_guard lock(mutex_);
            if (filled_.empty()) return;
            slot = filled_.front();
            filled_.pop_front();
        }
        // Consumed outside the lock, so the device thread can keep filling other slots meanwhile.
        consume(slots_[slot].data(), slots_[slot].size());
        {
            std::lock_guard lock(mutex_);
            free_.push_back(slot);
        }
        slotFreed_.notify_one();
    }
}

void InputStream::close() {
    if (thread_.joinable()) {
        // Setting stop_, waking a wait for a slot and interrupting a blocked read all come before
        // join, which could otherwise wait forever.
        stop_ = true;
        slotFreed_.notify_all();
        if (source_) source_->interrupt();
        thread_.join();
    }
    // The source is closed only after the thread has ended, and buffers not yet taken are
    // discarded.
    if (source_) source_->close();
    filled_.clear();
}

void InputStream::run() {
    if (tuning_.raisePriority) DeviceTuning::raiseCurrentThread();
    while (!stop_) {
        size_t slot = 0;
        {
            std::unique_lock lock(mutex_);
            // A main thread that falls behind holds every slot; the device then waits (and its
            // driver drops) rather than this thread allocating more.
            slotFreed_.wait(lock, [this] { return stop_ || !free_.empty(); });
            if (stop_) return;
            slot = free_.back();
            free_.pop_back();
        }
        // The read runs without the lock, since the slot belongs to this thread until it is
        // queued.
        const bool ok = source_->read(slots_[slot].data(), slots_[slot].size());
        if (tuning_.capturePause) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        {
            std::lock_guard lock(mutex_);
            if (ok)
                filled_.push_back(slot);
            else
                free_.push_back(slot);
        }
        if (!ok) {
            // A failed device read: back off instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        emit ready();
    }
}

} // namespace korvel

// Packs a PostScript job's pieces of page drawing (Flate in ASCII85, as
// PsAppendFlateAscii85 writes them) on a thread of its own, while the job
// goes on drawing: compressing costs about a seventh of a job of text and
// barcodes, which a second processor takes off its time. The pieces come
// back in the order they were handed over.
//
// The thread is woken for a batch of pieces, not for each: a job of small
// pages (a label a page) would otherwise wake it, and put it to sleep
// again, thousands of times.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class PsPacker {
public:
    PsPacker() = default;
    // Waits for the piece being packed; the rest is dropped.
    ~PsPacker();
    PsPacker(const PsPacker&) = delete;
    PsPacker& operator=(const PsPacker&) = delete;

    // Hands a piece over; the thread starts with the first.
    void add(std::string bytes);
    // The pieces handed over and not yet taken, and their bytes before
    // packing.
    size_t waiting() const { return added_ - taken_; }
    size_t waitingBytes() const { return waitingBytes_; }
    // Whether the oldest piece not taken is packed.
    bool ready() const { return packed_.load(std::memory_order_acquire) > taken_; }
    // The oldest piece not taken, packed (waits for it); none: empty.
    std::string take();

    // The pieces, or their bytes, that wake the thread.
    static constexpr size_t kBatchPieces = 16;
    static constexpr size_t kBatchBytes = 256u << 10;

private:
    void run();
    // Whether the thread has a batch to pack (the lock held).
    bool due() const { return todo_.size() >= kBatchPieces || todoBytes_ >= kBatchBytes || hurry_; }

    std::mutex lock_;
    std::condition_variable work_;
    std::condition_variable doneChanged_;
    std::deque<std::string> todo_;
    std::deque<std::string> done_;
    size_t todoBytes_ = 0;
    // Set by a take() that would wait: pack what there is.
    bool hurry_ = false;
    bool stop_ = false;
    // Counted by the thread that hands pieces over and takes them.
    size_t added_ = 0;
    size_t taken_ = 0;
    size_t waitingBytes_ = 0;
    std::deque<size_t> sizes_;
    std::atomic<size_t> packed_{0};
    std::thread thread_;
};

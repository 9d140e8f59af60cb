/*
 * Compresses pieces on one worker thread while keeping them in the order they were handed over.
 * add queues raw bytes under the lock and wakes the thread only when due() sees a batch. The
 * thread packs each piece outside the lock and appends it to done_. take returns the oldest packed
 * piece, and sets hurry_ to have a partial batch packed when none is done yet.
 */
#include "postscript/ps_packer.h"

#include <utility>

#include "postscript/ps_words.h"

PsPacker::~PsPacker()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        // The piece already being packed still finishes before run sees stop_; join then waits for
        // it.
        stop_ = true;
        todo_.clear();
    }
    work_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void PsPacker::add(std::string bytes)
{
    const size_t size = bytes.size();
    bool wake = false;
    {
        std::lock_guard<std::mutex> hold(lock_);
        todoBytes_ += size;
        todo_.push_back(std::move(bytes));
        wake = due();
    }
    // These are left outside the lock, since only the calling thread uses them.
    ++added_;
    waitingBytes_ += size;
    sizes_.push_back(size);
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    if (wake)
        work_.notify_one();
}

std::string PsPacker::take()
{
    // With nothing handed over, the wait below could never end.
    if (waiting() == 0)
        return {};
    std::unique_lock<std::mutex> hold(lock_);
    if (done_.empty()) {
        // This makes due() true below a batch, for example 3 small pieces, so they are packed now.
        hurry_ = true;
        work_.notify_one();
        doneChanged_.wait(hold, [this] { return !done_.empty(); });
    }
    std::string packed = std::move(done_.front());
    done_.pop_front();
    ++taken_;
    // waitingBytes_ falls by each piece's unpacked size, exactly as add raised it.
    waitingBytes_ -= sizes_.front();
    sizes_.pop_front();
    return packed;
}

void PsPacker::run()
{
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        work_.wait(hold, [this] { return stop_ || (!todo_.empty() && due()); });
        if (stop_)
            return;
        // The whole batch, and what comes while it is packed; packed
        // outside the lock; one thread packs, so the order holds.
        while (!todo_.empty() && !stop_) {
            const std::string bytes = std::move(todo_.front());
            todo_.pop_front();
            todoBytes_ -= bytes.size();
            hold.unlock();
            std::string packed;
            PsAppendFlateAscii85(&packed, bytes);
            hold.lock();
            done_.push_back(std::move(packed));
            // Release pairs with the acquire in ready(), so packed_ never counts a piece before it
            // is in done_.
            packed_.fetch_add(1, std::memory_order_release);
            doneChanged_.notify_all();
        }
        // Once cleared, the next wake needs a full batch again.
        hurry_ = false;
    }
}

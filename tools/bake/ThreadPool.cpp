/*
 * Runs queued tasks on a fixed set of threads, which sleep until there is work. One mutex guards
 * the queue, the count of running tasks, the stop flag and the first error. ParallelFor keeps its
 * own counters and error apart from these, so its caller waits for its own rows and not for the
 * whole pool.
 */
#include "bake/ThreadPool.h"

#include <memory>
#include <utility>

namespace bake {

ThreadPool::ThreadPool(int threads) {
    for (int i = 0; i < std::max(1, threads); ++i) workers_.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void ThreadPool::Submit(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void ThreadPool::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
    // The error is taken out as it is thrown, so the pool can be used again and the next Wait
    // starts clean.
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void ThreadPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Stopping alone does not end a worker: tasks still queued are run before the destructor's
        // joins return.
        if (queue_.empty()) return;
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        lock.unlock();
        try {
            task();
        } catch (...) {
            std::lock_guard error_lock(mutex_);
            if (!error_) error_ = std::current_exception();
        }
        lock.lock();
        --running_;
        if (queue_.empty() && running_ == 0) idle_.notify_all();
    }
}

void ThreadPool::ParallelFor(int count, const std::function<void(int)>& body) {
    struct Shared {
        std::atomic<int> next{0};
        std::atomic<int> done{0};
        std::mutex mutex;
        std::condition_variable finished;
        std::exception_ptr error;
    };
    auto shared = std::make_shared<Shared>();
    // Each thread takes the next free index, so slow rows do not hold up the others. After an
    // exception the remaining rows still run. With a count of 0 nothing is submitted and the wait
    // ends at once.
    auto run = [shared, count, &body] {
        for (int i = shared->next++; i < count; i = shared->next++) {
            try {
                body(i);
            } catch (...) {
                std::lock_guard lock(shared->mutex);
                if (!shared->error) shared->error = std::current_exception();
            }
            if (++shared->done == count) {
                // The lock keeps this notice from falling between the waiter's check and its
                // sleep.
                std::lock_guard lock(shared->mutex);
                shared->finished.notify_all();
            }
        }
    };
    // Helpers that start after the last row has been taken find nothing to do, so body outlives none of them.
    int helpers = std::min(count, GetThreadCount()) - 1;
    for (int i = 0; i < helpers; ++i) Submit(run);
    run();
    std::unique_lock lock(shared->mutex);
    shared->finished.wait(lock, [&] { return shared->done == count; });
    if (shared->error) std::rethrow_exception(shared->error);
}

}  // namespace bake

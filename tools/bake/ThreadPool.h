#pragma once
// The baker's worker threads. Whole pictures and sounds are baked side by side, and a large picture spreads its rows
// over the same threads: a caller of ParallelFor works on its own rows too, so nesting never waits on a full queue.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bake {

class ThreadPool {
public:
    explicit ThreadPool(int threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    int GetThreadCount() const { return static_cast<int>(workers_.size()); }

    // Runs the task on some worker. An exception is kept, and the first one is thrown again by Wait.
    void Submit(std::function<void()> task);
    // Waits until every submitted task has ended.
    void Wait();
    // Calls body(0) .. body(count - 1), spread over the workers and the calling thread; returns when all have run.
    void ParallelFor(int count, const std::function<void(int)>& body);

private:
    void Work();

    std::vector<std::thread> workers_;
    std::deque<std::function<void()>> queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    int running_ = 0;
    bool stopping_ = false;
    std::exception_ptr error_;
};

}  // namespace bake

// GoogleTest's Notification for the mingw-w64 win32 thread model, whose
// standard library has no std::mutex or std::condition_variable. Only
// GoogleTest's own thread helpers use it; the tests run on one thread.
#pragma once

#include <atomic>

namespace testing::internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    // Lets every waiter go on.
    void Notify() { notified_.store(true); }
    // Returns once Notify has been called.
    void WaitForNotification() const {
        while (!notified_.load()) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

}  // namespace testing::internal

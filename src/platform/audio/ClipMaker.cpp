#include "platform/audio/ClipMaker.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/audio/Synth.h"

namespace zumlo::ClipMaker {

namespace {

struct Maker {
    std::mutex mutex;
    std::deque<std::shared_ptr<const AudioClip>> queue;
    std::thread worker;
    bool started = false, running = false, stopping = false;
    // Raised by StopWorker: the clip the worker is making is given up at once (Synth::StopWhen).
    std::atomic<bool> giveUp{false};
    // Held while the callback runs, so that once SetOnMade returns the old callback is over and never called
    // again (what it points at may go right after).
    std::mutex callbackMutex;
    std::function<void()> onMade;

    std::shared_ptr<const AudioClip> Next() {
        std::lock_guard<std::mutex> lock(mutex);
        while (!queue.empty() && queue.front()->ready()) queue.pop_front();
        if (queue.empty() || stopping) {
            running = false;
            return nullptr;
        }
        auto clip = queue.front();
        queue.pop_front();
        return clip;
    }

    void Run() {
        const Synth::StopWhen stopWhen(giveUp);
        while (auto clip = Next()) {
            try {
                clip->Samples();
            } catch (const Synth::Stopped&) {
                // Given up half way: the clip stays unmade and first in line for whoever makes it next.
                std::lock_guard<std::mutex> lock(mutex);
                queue.push_front(std::move(clip));
                running = false;
                return;
            }
            std::lock_guard<std::mutex> lock(callbackMutex);
            if (onMade) onMade();
        }
    }

    // With the lock held.
    void Launch() {
        if (!kThreads || !started || running || stopping || queue.empty()) return;
        if (worker.joinable()) worker.join();  // it has finished: `running` is false
        running = true;
        worker = std::thread([this] { Run(); });
    }

    void StopWorker() {
        std::thread finishing;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            giveUp.store(true, std::memory_order_relaxed);
            finishing = std::move(worker);
        }
        if (finishing.joinable()) finishing.join();
        std::lock_guard<std::mutex> lock(mutex);
        giveUp.store(false, std::memory_order_relaxed);
        stopping = false;
        started = false;
        running = false;
    }
};

// Never destroyed: nothing at the end of the process waits on the worker or pulls its state from under it.
Maker& Get() {
    static Maker* maker = new Maker;
    return *maker;
}

}  // namespace

void Queue(std::shared_ptr<const AudioClip> clip) {
    if (!clip || clip->ready()) return;
    Maker& m = Get();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.queue.push_back(std::move(clip));
    m.Launch();
}

void StartWorker() {
    Maker& m = Get();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.started = true;
    m.Launch();
}

bool workerStarted() {
    Maker& m = Get();
    std::lock_guard<std::mutex> lock(m.mutex);
    return m.started;
}

void Hurry(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->ready()) return;
    Maker& m = Get();
    std::lock_guard<std::mutex> lock(m.mutex);
    auto it = std::find(m.queue.begin(), m.queue.end(), clip);
    if (it != m.queue.end()) m.queue.erase(it);
    m.queue.push_front(clip);
    m.Launch();
}

bool MakeOne() {
    Maker& m = Get();
    std::shared_ptr<const AudioClip> clip;
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        while (!m.queue.empty() && m.queue.front()->ready()) m.queue.pop_front();
        if (m.queue.empty()) return false;
        clip = m.queue.front();
        m.queue.pop_front();
    }
    clip->Samples();
    return true;
}

void SetOnMade(std::function<void()> callback) {
    Maker& m = Get();
    std::lock_guard<std::mutex> lock(m.callbackMutex);
    m.onMade = std::move(callback);
}

void Stop() { Get().StopWorker(); }

}  // namespace zumlo::ClipMaker

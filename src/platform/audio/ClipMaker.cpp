#include "platform/audio/ClipMaker.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>

namespace zumlo::ClipMaker {

namespace {

struct Maker {
    std::mutex mutex;
    std::deque<std::shared_ptr<const AudioClip>> queue;
    std::function<void()> onMade;
    std::thread worker;
    bool started = false, running = false, stopping = false;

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
        while (auto clip = Next()) {
            clip->Samples();
            std::function<void()> notify;
            {
                std::lock_guard<std::mutex> lock(mutex);
                notify = onMade;
            }
            if (notify) notify();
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
            finishing = std::move(worker);
        }
        if (finishing.joinable()) finishing.join();
        std::lock_guard<std::mutex> lock(mutex);
        stopping = false;
        started = false;
        running = false;
    }
};

// Never destroyed: the end of the process does not wait for the clip the worker is on (Stop() does).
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
    std::lock_guard<std::mutex> lock(m.mutex);
    m.onMade = std::move(callback);
}

void Stop() { Get().StopWorker(); }

}  // namespace zumlo::ClipMaker

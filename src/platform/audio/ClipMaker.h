#pragma once
#include <functional>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace zumlo {

// Makes the clips that were queued, off the frame loop, so that the first frame never waits on sound synthesis.
// A front end starts the worker once its first frame is on screen; a headless run never does, and its clips
// are made only if something reads their samples. Without threads (a web build without pthreads) nothing runs
// behind the game: MakeOne() from the frame loop, or a clip's first use, makes them.
namespace ClipMaker {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

// A clip to make in the background, after those queued before it.
void Queue(std::shared_ptr<const AudioClip> clip);
// Starts making the queued clips on a worker thread (and any queued later); does nothing without threads.
void StartWorker();
bool workerStarted();
// This clip is wanted now: it goes to the front of the queue (queued there if it was not).
void Hurry(const std::shared_ptr<const AudioClip>& clip);
// Makes the next queued clip on the calling thread; false when none was left.
bool MakeOne();
// Called on the worker thread after each clip it made (the front end wakes its frame loop with it). Once this
// returns, the callback it replaced has finished and is never called again.
void SetOnMade(std::function<void()> callback);
// Stops the worker at once: the clip it is on is given up half way (made in sound synthesis, which looks for it
// every few hundred samples) and stays queued, unmade, with the rest. Returns once the worker has gone. The game
// calls it when it ends, so that leaving never waits on sound that nobody will hear.
void Stop();

}  // namespace ClipMaker

}  // namespace zumlo

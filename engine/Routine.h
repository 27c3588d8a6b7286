#pragma once

// Routines: C++20 coroutines started on a component and ended with it.
//
//   engine::Routine Reload() {
//     co_await engine::WaitForSeconds(reloadTime);   // scaled time; 0 waits one frame
//     co_await engine::ToWorker();                    // long work off the main thread
//     ...                                             // no engine or widget calls here
//     co_await engine::ToMain();                      // resumes at the next main-queue drain
//   }
//   engine::RoutineHandle h = StartCoroutine(Reload());
//
// Awaitables: NextFrame(), WaitForSeconds(s), WaitForSecondsRealtime(s), WaitForEndOfFrame(),
// WaitForFixedUpdate(), WaitUntil(pred), WaitWhile(pred), ToWorker(), ToMain(); a Routine
// (runs nested on the same owner, the caller resumes when it ends); a RoutineHandle (waits
// until that routine ends); a std::shared_ptr<AsyncOperation> (waits until it is done).
//
// A Routine does nothing until it is started. A routine ends when it returns, when it is
// stopped, or when its owner's object is deactivated or destroyed; its frame (and its locals)
// is destroyed on the main thread.
//
// This header is completed by the routine implementation.

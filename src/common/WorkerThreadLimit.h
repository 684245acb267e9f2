#pragma once
// MIRVALE_WORKER_THREADS, a diagnostic: limits the global thread pool, and with it the index's own
// pools, to that many threads, as on a machine with fewer cores.

namespace WorkerThreadLimit {
// Applies the variable when it holds a positive number; call before any service is created.
void applyFromEnvironment();
} // namespace WorkerThreadLimit

#pragma once

#include <QtGlobal>

// What the allocator keeps of memory the application freed. glibc gives every thread that
// allocates while another holds the lock an arena of its own (up to eight per core) and keeps
// freed blocks of each resident for reuse, up to a threshold that grows with the largest block
// freed: the pool threads that load, copy and save an analysis of thousands of marks leave tens
// of megabytes in each arena, and every analysis opened and left added some. Both calls are
// no-ops on other C libraries.

// Caps the number of arenas. Call first thing in main, before any thread starts: arenas made
// before stay.
void limitAllocatorArenas();

// Gives the memory freed in every arena back to the system, on a pool thread (the walk takes
// each arena's lock in turn, so it never holds the main thread). Call at a quiet moment, after
// a large document was let go.
void returnFreedMemoryInBackground();

// Makes the pages of [address, address + size) present and writable now, as writing to each
// would, without changing what they hold: one call instead of a fault for every page the first
// time each is written. For a large buffer about to be filled (a window's backing store, whose
// first paint otherwise faults on each of its thousand pages). Does nothing where the system
// cannot (before Linux 5.14, or for memory that is no longer mapped).
void populateForWriting(const void* address, qsizetype size);

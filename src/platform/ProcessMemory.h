#pragma once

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

// The C library's allocator held to its one heap, as in a program with a single thread.
#pragma once

namespace kerbo::platform {

// Called before a second thread starts. With two threads the allocator retries an
// allocation that failed in a new heap of its own, whose reserved address space stays for
// the rest of the run: a table that could not be had would cost the one before, or the
// next request, that space. With one heap a failure costs nothing.
void keep_single_heap();

}  // namespace kerbo::platform

#include "ServerHeap.h"

#include <malloc.h>

namespace korvel {

void TuneServerHeap() {
    // The smallest socket buffer block (16 KiB of data and its header) is at or above this.
    // Fixing the threshold also keeps glibc from raising it after the first such block is
    // freed, which would send every later one back to the heap.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024);
}

} // namespace korvel

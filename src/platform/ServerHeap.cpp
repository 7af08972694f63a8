#include "ServerHeap.h"

#include <malloc.h>

namespace korvel {

void TuneServerHeap() {
    // Every block of a page or more gets a mapping of its own, returned whole when freed; the
    // heap keeps only small blocks, which are written as far as they reach. Fixing the
    // threshold also keeps glibc from raising it after the first such block is freed.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024);
    // The heap grows by what it needs, not by a pad of pages no block has written yet.
    mallopt(M_TOP_PAD, 0);
}

} // namespace korvel

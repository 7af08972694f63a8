#pragma once

namespace korvel {

// For a process that hosts the server role for a long time. A server's resident memory should
// follow the users it holds and nothing else; with glibc's defaults it creeps up for hours as
// connections come and go, because blocks that were taken but only partly written (socket and
// message buffers) leave pages nobody touched all over the heap, and later blocks put there
// touch them for the first time. So blocks of a page or more are served from mappings of their
// own, which go back to the system when freed, and the heap grows only by what it needs.
// Measured by bench/soak. Call once, before the server starts.
void TuneServerHeap();

} // namespace korvel

#pragma once

namespace korvel {

// For a process that hosts the server role for a long time: each control connection's socket
// buffers take blocks of 16 KiB and more from the heap and write a few hundred bytes of them.
// Served from their own mappings, those blocks go back to the system when the connection
// ends, instead of leaving the pages they touched resident all over the heap as connections
// come and go. Call once, before the server starts.
void TuneServerHeap();

} // namespace korvel

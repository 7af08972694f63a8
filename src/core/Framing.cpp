#include "Framing.h"

namespace korvel {

QByteArray frameMessage(const QByteArray& message) {
    QByteArray out;
    out.reserve(message.size() + 3);
    out.append(message);
    out.append(kDelimiter, 3);
    return out;
}

QList<QByteArray> FrameBuffer::append(const QByteArray& bytes) {
    QList<QByteArray> messages;
    if (overflowed_) return messages;
    // What was pending held no delimiter; only its last two bytes can begin one with the new
    // bytes. Searching from there keeps a peer that trickles a byte at a time from making every
    // arrival rescan everything pending.
    qsizetype from = pending_.size() > 2 ? pending_.size() - 2 : 0;
    pending_.append(bytes);
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = pending_.indexOf(QByteArrayView(kDelimiter, 3), from);
        if (at < 0) break;
        messages.append(pending_.mid(start, at - start));
        start = at + 3;
        from = start;
    }
    if (start > 0) pending_.remove(0, start);
    if (pending_.size() > kMaxPending) {
        overflowed_ = true;
        pending_.clear();
    }
    return messages;
}

} // namespace korvel

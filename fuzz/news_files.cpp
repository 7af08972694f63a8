// The stamp file and the news file over any bytes. Links korvel_core (QtCore).

#include "core/NewsFiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const korvel::NewsReply reply = korvel::ReadNewsReply(bytes);
    switch (reply.kind) {
    case korvel::NewsReply::Kind::Stamp:
        // A stamp that was read is a date the settings store can hold and give back.
        if (!reply.stamp.isValid() ||
            !korvel::NewsDateTimeFromDays(korvel::NewsDaysFromDateTime(reply.stamp)))
            std::abort();
        break;
    case korvel::NewsReply::Kind::Message:
        if (reply.text.size() > bytes.size()) std::abort();
        break;
    case korvel::NewsReply::Kind::Other:
        if (!reply.text.isEmpty()) std::abort();
        break;
    }
    return 0;
}

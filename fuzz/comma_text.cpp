// The stored server list: comma text whose lines hold an address, the character 255 and a
// password. Any text decodes to a bounded list, and what was decoded survives being stored
// and read back unchanged.

#include "FuzzSupport.h"

#include "settings/ServerListText.h"

using namespace korvel;
using korvel::fuzz::Cursor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Cursor in(data, size);
    // The first byte says how the stored bytes were read: as Latin-1, where byte 255 is the
    // separator, or as UTF-8, as a hand-edited file may be.
    const bool utf8 = in.flag();
    const QByteArray raw = in.rest();
    const QString text = utf8 ? QString::fromUtf8(raw) : QString::fromLatin1(raw);

    const QStringList lines = decodeCommaText(text);
    FUZZ_CHECK(lines.size() <= kMaxServerLines);
    FUZZ_CHECK(decodeCommaText(encodeCommaText(lines)) == lines);

    const QList<korvel::ServerEntry> entries = decodeServerList(text);
    FUZZ_CHECK(entries.size() <= lines.size());
    const QList<korvel::ServerEntry> again = decodeServerList(encodeServerList(entries));
    FUZZ_CHECK(again.size() == entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        FUZZ_CHECK(!entries[i].address.contains(kServerLineSeparator));
        FUZZ_CHECK(again[i].address == entries[i].address && again[i].password == entries[i].password);
    }
    return 0;
}

// The news viewer's rich-text reader over any bytes. Links korvel_richtext (QtGui).

#include "forms/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Fonts and text formats want an application object; the offscreen platform needs no display.
    static std::unique_ptr<QGuiApplication> app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "rtf_reader";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
    QTextDocument document;
    korvel::LoadRichText(document,
                         QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // A character per byte at most, and an invisible break in every 200 letters of one word.
    const qsizetype bound =
        std::min<qsizetype>(qsizetype(size) + qsizetype(size) / 200, korvel::kRtfMaxCharacters);
    if (document.characterCount() > bound + 1 || document.blockCount() > korvel::kRtfMaxParagraphs)
        std::abort();
    return 0;
}

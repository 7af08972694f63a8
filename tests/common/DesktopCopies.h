#pragma once
// Several copies of the desktop program in one test process, each with its own runtime folder
// (single-instance lock, trigger socket) and files standing in for its sound devices, joined to
// one another over loopback.

#include "app/DesktopApp.h"
#include "audio/WavIo.h"
#include "common/GuiHelpers.h"
#include "core/ClientRole.h"
#include "forms/ImageList.h"
#include "forms/TreeEntry.h"
#include "forms/UMain.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <memory>

namespace korvel::test {

struct DesktopCopy {
    QTemporaryDir runtime, audio;
    std::unique_ptr<DesktopApp> app;
    TFMain* w() const { return app->mainWindow(); }
};

// A copy whose forms exist, on the ports of `plan`; `capture` feeds its microphone. The caller
// sets its options and runs the start-up.
inline std::unique_ptr<DesktopCopy> makeDesktopCopy(const PortConfig& plan, const QString& capture) {
    auto c = std::make_unique<DesktopCopy>();
    const QString files = QStringLiteral("file:%1%2")
                              .arg(c->audio.path(), capture.isEmpty() ? QString() : ",capture=" + capture);
    qputenv("KORVEL_AUDIO", files.toUtf8());
    qputenv("XDG_RUNTIME_DIR", c->runtime.path().toUtf8());
    c->app = std::make_unique<DesktopApp>(QStringList{QStringLiteral("Korvel"),
                                                      QStringLiteral("/CTCP=%1").arg(plan.TcpPort),
                                                      QStringLiteral("/CUDP=%1").arg(plan.ClientUdpBase),
                                                      QStringLiteral("/SUDP=%1").arg(plan.ServerUdpBase)});
    c->app->CreateForms();
    return c;
}

// Joins the server on 127.0.0.1 from the copy's own loopback address.
inline bool joinLoopback(DesktopCopy* c, const QString& from) {
    c->app->client()->SetBindAddress(QHostAddress(from));
    TreeEntry* entry =
        c->w()->appendServerEntry(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), {});
    selectOnly(c->w()->TItems, {entry});
    c->w()->cmdDoubleClick();
    return QTest::qWaitFor([c] { return c->app->client()->state().OwnIndex > 0; }, 10000);
}

// The list entry of `name` in c's tree.
inline QTreeWidgetItem* entryOf(DesktopCopy* c, const QString& name) {
    return findByCaptionPrefix(c->w()->serverNode(), name);
}

// `listener` shows `name` with the talking image.
inline bool showsTalking(DesktopCopy* listener, const QString& name) {
    QTreeWidgetItem* e = entryOf(listener, name);
    return e && e->icon(0).cacheKey() == ImageList::icon(ImageList::kUserTalking).cacheKey();
}

// 8 kHz mono: `silence` seconds of nothing, then `tone` seconds of 500 Hz at half scale.
inline bool writeToneFile(const QString& path, double silence, double tone) {
    const int rate = 8000;
    const int quiet = static_cast<int>(silence * rate);
    const int loud = static_cast<int>(tone * rate);
    QByteArray data((quiet + loud) * 2, '\0');
    for (int i = 0; i < loud; ++i) {
        const auto v = static_cast<int16_t>(16000 * std::sin(2 * M_PI * 500 * i / rate));
        qToLittleEndian<int16_t>(v, data.data() + 2 * (quiet + i));
    }
    return WavIo::writeFile(path, WaveFormat::pcm(rate), data);
}

} // namespace korvel::test

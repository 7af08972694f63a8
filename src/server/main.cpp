// korvel-server: the server role alone, for a machine without a desktop. Same switches and
// protocol as Korvel; one line on standard output per event worth a host's attention.

#include "core/LogLimiter.h"
#include "core/Options.h"
#include "core/Ports.h"
#include "core/ServerConfig.h"
#include "core/ServerRole.h"
#include "platform/ServerHeap.h"
#include "platform/StopSignals.h"
#include "platform/TickCount.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <cstdio>

using korvel::LogLimiter;
using korvel::ServerRole;

namespace {

// Flushed after every line, so a host reading through a pipe sees each event as it happens rather
// than when a buffer fills.
void out(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void err(const QString& line) {
    std::fputs(line.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

const char kUsage[] =
    "Usage: korvel-server [--config=FILE] [/CTCP=port] [/CUDP=port] [/SUDP=port]\n"
    "                     [--password=TEXT] [--admin-password=TEXT] [--codec=1|2|3] [--help]\n"
    "Hosts a Korvel server without a desktop.\n"
    "  --config=FILE          read the settings from FILE (default /etc/korvel/korvel-server.conf,\n"
    "                         which may be absent); the switches below win over it\n"
    "  /CTCP=port             control port (default 40000)\n"
    "  /CUDP=port             first of the clients' three voice ports (default 40002)\n"
    "  /SUDP=port             base of the server's voice ports (default 40010)\n"
    "  --password=TEXT        password required to connect (default: none)\n"
    "  --admin-password=TEXT  password for the administrative features (default: none)\n"
    "  --codec=1|2|3          1 = High Compression (4.8kbps), 2 = Medium Compression (8.5kbps),\n"
    "                         3 = Medium Compression (13kbps) (default 1)\n"
    "Passwords given as switches show in every user's process list; keep them in the file.\n"
    "SIGINT or SIGTERM stops the server and ends the program.\n"
    "Exit status: 0 after a stop, 1 when the server cannot start, 2 for a bad switch,\n"
    "3 for a configuration file that is missing (when named) or unusable.\n";

} // namespace

// Exit status follows the usage text: 0 for help or after a stop, 1 when the pipe or the server
// fails, 2 for a bad switch, 3 for a bad configuration file.
int main(int argc, char** argv) {
    // Tuned before anything allocates, the application object included, so every block follows the
    // new thresholds.
    korvel::TuneServerHeap();
    QCoreApplication app(argc, argv);

    // mid(1) drops the program's own path from the arguments.
    const korvel::ServerCommandLine setup = korvel::ParseServerCommandLine(app.arguments().mid(1));
    switch (setup.outcome) {
    case korvel::ServerCommandLine::Outcome::Help:
        std::fputs(kUsage, stdout);
        return 0;
    case korvel::ServerCommandLine::Outcome::BadSwitch:
        err(QStringLiteral("korvel-server: %1").arg(setup.error));
        return 2;
    case korvel::ServerCommandLine::Outcome::BadConfig:
        err(QStringLiteral("korvel-server: %1").arg(setup.error));
        return 3;
    case korvel::ServerCommandLine::Outcome::Run:
        break;
    }
    // Warnings are printed but do not stop the run.
    for (const QString& warning : setup.warnings)
        err(QStringLiteral("korvel-server: %1").arg(warning));
    korvel::PortConfig ports = setup.settings.ports;
    korvel::Options options;
    options.EPassword = setup.settings.password;
    options.EAdminPassword = setup.settings.adminPassword;
    // Exactly one flag is set when the codec is 1, 2 or 3.
    options.RCodec1 = setup.settings.codec == 1;
    options.RCodec2 = setup.settings.codec == 2;
    options.RCodec3 = setup.settings.codec == 3;

    // Only SIGINT and SIGTERM are caught; SIGHUP keeps its default action. A signal that arrives
    // before exec starts waits as a byte in the pipe.
    korvel::StopSignals stopSignals({SIGINT, SIGTERM});
    if (!stopSignals.isValid()) {
        err(QStringLiteral("korvel-server: cannot create the signal pipe"));
        return 1;
    }
    // A write to a socket whose peer has gone then fails with EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    bool loopbackMode = false;
    ServerRole server(options, ports, [&loopbackMode] { return loopbackMode; });
    // Every event a peer causes counts against that peer's address, so nothing a peer sends
    // can fill the disk of a service.
    LogLimiter log(out, [] { return korvel::MonotonicMs(); });
    QTimer logFlush;
    QObject::connect(&logFlush, &QTimer::timeout, [&log] { log.flush(); });
    logFlush.start(1000);
    // A zero id falls back to the connection the server is dispatching now; an unknown address is
    // logged as ?, so those events share one budget.
    auto source = [&server](int32_t k) {
        const QHostAddress a = server.peerOf(k ? k : server.dispatching());
        return a.isNull() ? QStringLiteral("?") : a.toString();
    };
    const auto q = &LogLimiter::quoted;
    QObject::connect(&server, &ServerRole::userLoggedIn, [&](int32_t u, const QString& name) {
        log.line(source(u), QStringLiteral("login user=%1 name=%2 from=%3").arg(u).arg(q(name), source(u)));
    });
    QObject::connect(
        &server, &ServerRole::loginRefused, [&](int32_t k, const QString& name, ServerRole::Refusal why) {
            // Every refusal other than a wrong password is logged as version.
            log.line(source(k), QStringLiteral("refused connection=%1 name=%2 reason=%3 from=%4")
                                    .arg(k)
                                    .arg(q(name),
                                         why == ServerRole::Refusal::Password ? QStringLiteral("password")
                                                                              : QStringLiteral("version"),
                                         source(k)));
        });
    QObject::connect(&server, &ServerRole::userDropped, [&](int32_t u, const QString& name, int32_t by) {
        // Charged to the address of the user who did the dropping, not the one dropped.
        log.line(source(by), QStringLiteral("drop user=%1 name=%2 by=%3").arg(u).arg(q(name)).arg(by));
    });
    QObject::connect(&server, &ServerRole::userDeparted, [&](int32_t u, const QString& name) {
        log.line(source(u), QStringLiteral("departure user=%1 name=%2").arg(u).arg(q(name)));
    });
    QObject::connect(&server, &ServerRole::channelAdded, [&](int32_t c, const QString& name) {
        // Channel and move events are charged to whichever connection is being dispatched when
        // they fire.
        log.line(source(0), QStringLiteral("channel-added channel=%1 name=%2").arg(c).arg(q(name)));
    });
    QObject::connect(&server, &ServerRole::channelRemoved, [&](int32_t c, const QString& name) {
        log.line(source(0), QStringLiteral("channel-removed channel=%1 name=%2").arg(c).arg(q(name)));
    });
    QObject::connect(&server, &ServerRole::userMoved, [&](int32_t u, int32_t c) {
        log.line(source(0), QStringLiteral("moved user=%1 channel=%2").arg(u).arg(c));
    });
    // Port errors go straight to standard error, outside the limiter.
    QObject::connect(&server, &ServerRole::portError,
                     [](const QString& text) { err(QStringLiteral("korvel-server: %1").arg(text)); });

    // An empty text means the server started.
    const QString failure = server.StartServer();
    if (!failure.isEmpty()) {
        err(QStringLiteral("korvel-server: %1").arg(failure));
        return 1;
    }
    // Each voice range is reported by its first port, index 0.
    out(QStringLiteral("listening tcp=%1 client-udp=%2 server-udp=%3")
            .arg(ports.tcpPort())
            .arg(ports.clientUdpPort(0))
            .arg(ports.serverUdpPort(0)));

    bool stopping = false;
    QObject::connect(&stopSignals, &korvel::StopSignals::received, [&] {
        // A second signal during the wait does nothing, so StopServer runs once.
        if (stopping) return;
        stopping = true;
        server.StopServer();
        out(QStringLiteral("stopped"));
        // The removals queued by the stop go out before the program ends, within a bound.
        auto* wait = new QTimer(&app);
        QElapsedTimer since;
        since.start();
        // since is copied into the lambda because the handler that started it returns at once;
        // server lives in main's frame until exec returns.
        QObject::connect(wait, &QTimer::timeout, [&server, since, wait] {
            // Checked every 10 ms: exits as soon as no connection is open, or after 2000 ms even
            // if a peer never closes, e.g. a stop at t=0 with one stuck peer ends near t=2010.
            if (server.openConnections() == 0 || since.elapsed() > 2000) {
                wait->stop();
                QCoreApplication::exit(0);
            }
        });
        // wait is parented to app, so it is deleted with the application.
        wait->start(10);
    });

    // Returns the 0 passed to exit by the stop path.
    return app.exec();
}

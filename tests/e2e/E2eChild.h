#pragma once
// A child program of a multi-process test, whose standard output is read line by line as it
// comes; lines that are JSON objects are kept as events. Programs starts korvel-server and
// korvel-bot children on one port plan.

#include "core/Ports.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvel::test {

using EventMatch = std::function<bool(const QJsonObject&)>;

class Child : public QObject {
public:
    explicit Child(const QString& name) : name_(name) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(&process, &QProcess::readyReadStandardOutput, this, [this] {
            pending_ += process.readAllStandardOutput();
            qsizetype nl;
            while ((nl = pending_.indexOf('\n')) >= 0) {
                const QByteArray line = pending_.left(nl);
                pending_.remove(0, nl + 1);
                lines << QString::fromUtf8(line);
                const QJsonDocument doc = QJsonDocument::fromJson(line);
                if (doc.isObject()) events << doc.object();
            }
        });
    }
    ~Child() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    bool finished() const { return process.state() == QProcess::NotRunning; }
    int exitCode() const { return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1; }

    // Events named `event` for which `match` holds.
    int count(const QString& event, const EventMatch& match = {}) const {
        int n = 0;
        for (const QJsonObject& e : events)
            if (e.value("event").toString() == event && (!match || match(e))) ++n;
        return n;
    }
    bool saw(const QString& event, const EventMatch& match = {}) const { return count(event, match) > 0; }
    // Position of the last such event in `events`; -1 when none came.
    int lastIndex(const QString& event, const EventMatch& match = {}) const {
        for (int i = static_cast<int>(events.size()) - 1; i >= 0; --i)
            if (events[i].value("event").toString() == event && (!match || match(events[i]))) return i;
        return -1;
    }
    QJsonObject last(const QString& event, const EventMatch& match = {}) const {
        const int i = lastIndex(event, match);
        return i < 0 ? QJsonObject{} : events[i];
    }
    QString dump() const { return name_ + QStringLiteral(":\n  ") + lines.join(QStringLiteral("\n  ")); }

    QProcess process;
    QStringList lines;
    QList<QJsonObject> events;

private:
    QString name_;
    QByteArray pending_;
};

inline EventMatch named(const QString& name) {
    return [name](const QJsonObject& e) { return e.value("name").toString() == name; };
}

// The programs under test, named by KORVEL_SERVER_BIN and KORVEL_BOT_BIN, and every child
// started from them; a bot joins the server at 127.0.0.1 from its own address.
class Programs {
public:
    // False when the environment does not name both programs.
    bool find() {
        serverBin_ = qEnvironmentVariable("KORVEL_SERVER_BIN");
        botBin_ = qEnvironmentVariable("KORVEL_BOT_BIN");
        return !serverBin_.isEmpty() && !botBin_.isEmpty();
    }

    static QStringList switches(const PortConfig& p) {
        return {QStringLiteral("/CTCP=%1").arg(p.TcpPort), QStringLiteral("/CUDP=%1").arg(p.ClientUdpBase),
                QStringLiteral("/SUDP=%1").arg(p.ServerUdpBase)};
    }

    Child* startServer(const QStringList& extra = {}) {
        return start(QStringLiteral("server"), serverBin_, switches(plan) + extra);
    }

    // `ports` stands in for the plan when the bot is to send somewhere else (a relay).
    Child* startBot(const QString& name, const QString& address, const QStringList& extra = {},
                    std::optional<PortConfig> ports = {}) {
        return start(name, botBin_,
                     QStringList{QStringLiteral("--server=127.0.0.1"), QStringLiteral("--name=") + name,
                                 QStringLiteral("--bind=") + address} +
                         switches(ports.value_or(plan)) + extra);
    }

    // What every child printed, for a failed test's log.
    QString dump() const {
        QStringList out;
        for (const auto& c : children_)
            out << c->dump();
        return out.join('\n');
    }
    // Ends every child still running.
    void clear() { children_.clear(); }

    PortConfig plan;

private:
    Child* start(const QString& name, const QString& program, const QStringList& arguments) {
        children_.push_back(std::make_unique<Child>(name));
        Child* c = children_.back().get();
        c->process.start(program, arguments);
        return c;
    }

    QString serverBin_, botBin_;
    std::vector<std::unique_ptr<Child>> children_;
};

} // namespace korvel::test

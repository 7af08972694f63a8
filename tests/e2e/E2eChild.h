#pragma once
// A child program of a multi-process test, whose standard output is read line by line as it
// comes; lines that are JSON objects are kept as events.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <functional>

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

} // namespace korvel::test

/*
 * Parses the port switches of a command line into a PortConfig, and holds the small text helpers
 * the configuration code shares. ApplySwitches splits each argument, upper-cases its name and
 * hands it to ApplySwitch. ApplySwitch turns a bad or missing value into that port's default.
 */
#include "Ports.h"

namespace korvel {

QString trimBlanksAndControls(const QString& text) {
    qsizetype b = 0, e = text.size();
    // Any code unit at or below 0x20 counts, so tabs, newlines and NUL are trimmed as well as
    // spaces.
    while (b < e && text[b].unicode() <= 0x20)
        ++b;
    while (e > b && text[e - 1].unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

QString upperAscii(const QString& text) {
    QString out = text;
    // Only a to z change; every other letter keeps its case whatever the locale.
    for (auto& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return out;
}

QString hostOfAddress(const QString& address) {
    const QString host = address.trimmed();
    if (host.size() >= 2 && host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        return host.mid(1, host.size() - 2);
    return host;
}

namespace {
int32_t intOr(const QString& value, int32_t fallback) {
    bool ok = false;
    const int v = trimBlanksAndControls(value).toInt(&ok, 10);
    // A missing, empty or non-numeric value gives the fallback: "/CTCP=abc" sets TcpPort to 40000,
    // while "/CTCP= 41000 " gives 41000.
    return ok ? v : fallback;
}
} // namespace

bool ApplySwitch(PortConfig& ports, const QString& name, const QString& value) {
    if (name == QLatin1String("/CTCP"))
        ports.TcpPort = intOr(value, PortConfig::kDefaultTcpPort);
    else if (name == QLatin1String("/CUDP"))
        ports.ClientUdpBase = intOr(value, PortConfig::kDefaultClientUdpBase);
    else if (name == QLatin1String("/SUDP"))
        ports.ServerUdpBase = intOr(value, PortConfig::kDefaultServerUdpBase);
    else
        return false;
    return true;
}

QStringList ApplySwitches(PortConfig& ports, const QStringList& arguments) {
    QStringList rest;
    for (const QString& arg : arguments) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QString name = upperAscii(eq < 0 ? arg : arg.left(eq));
        const QString value = eq < 0 ? QString() : arg.mid(eq + 1);
        // A switch with no "=" gets an empty value and so its default; arguments passed on keep
        // their original letter case.
        if (!ApplySwitch(ports, name, value)) rest.append(arg);
    }
    return rest;
}

} // namespace korvel

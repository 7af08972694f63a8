/*
 * Reads korvel-server's configuration file and command line into ServerSettings.
 * ParseServerCommandLine sorts the arguments and then reads the file through ReadServerConfig.
 * ReadServerConfig bounds and checks the file, and ApplyServerConfigText walks it line by line,
 * handing each key to applyKey. Only after that are the switches laid over the result. An error
 * comes back as one text naming the file and line, and the first error stops the parse.
 */
#include "core/ServerConfig.h"

#include "core/LogLimiter.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <optional>

namespace korvel {

namespace {

constexpr auto kSection = "KORVEL-SERVER";
constexpr auto kKnownKeys = "CTCP, CUDP, SUDP, password, admin-password, codec";

// A port number as a file must give it: digits only, and every port it names (a base and the
// ports above it) a real one.
std::optional<int32_t> portNumber(const QString& value, int32_t highest) {
    // At most five digits are accepted before toInt runs, so a long run of digits cannot overflow;
    // "0" and "65536" then fail the range check.
    if (value.isEmpty() || value.size() > 5) return std::nullopt;
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const int32_t v = value.toInt();
    if (v < 1 || v > highest) return std::nullopt;
    return v;
}

QString unquoted(const QString& value) {
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

// Applies one "key = value" line; the error without its place, or an empty text.
QString applyKey(const QString& key, const QString& value, ServerSettings& s) {
    // Upper-cased once, so "ctcp", "Ctcp" and "CTCP" reach the same branch; the value keeps its
    // case.
    const QString name = upperAscii(key);
    // Each port key names its member by pointer and its own ceiling: a client base of 65533 still
    // leaves base + 2 at 65535, the top port.
    const struct {
        const char* name;
        int32_t PortConfig::*member;
        int32_t highest;
    } ports[] = {{"CTCP", &PortConfig::TcpPort, 65535},
                 {"CUDP", &PortConfig::ClientUdpBase, 65535 - 2},
                 {"SUDP", &PortConfig::ServerUdpBase, 65535 - 1}};
    for (const auto& p : ports) {
        if (name != QLatin1String(p.name)) continue;
        const auto v = portNumber(value, p.highest);
        if (!v)
            return QStringLiteral("%1 takes a port number from 1 to %2, not %3")
                .arg(QLatin1String(p.name))
                .arg(p.highest)
                .arg(LogLimiter::quoted(value));
        s.ports.*p.member = *v;
        return {};
    }
    if (name == QLatin1String("PASSWORD")) {
        // Passwords are stored as given, the empty one included; the caller has already taken off
        // blanks and quotes.
        s.password = value;
    } else if (name == QLatin1String("ADMIN-PASSWORD")) {
        s.adminPassword = value;
    } else if (name == QLatin1String("CODEC")) {
        // Only these exact texts pass, so "02" or "3.0" are errors rather than being read as
        // numbers.
        if (value != QLatin1String("1") && value != QLatin1String("2") && value != QLatin1String("3"))
            return QStringLiteral("codec takes 1, 2 or 3, not %1").arg(LogLimiter::quoted(value));
        s.codec = value.toInt();
    } else {
        return QStringLiteral("unknown key %1 (the keys are %2)")
            .arg(LogLimiter::quoted(key), QLatin1String(kKnownKeys));
    }
    return {};
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimBlanks(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

} // namespace

QString ApplyServerConfigText(const QByteArray& text, const QString& fileName, ServerSettings& settings) {
    QByteArrayView rest(text);
    // A UTF-8 byte order mark at the very start is skipped, so files saved with one still parse.
    if (rest.startsWith("\xEF\xBB\xBF")) rest = rest.sliced(3);
    int lineNumber = 0;
    while (!rest.isEmpty()) {
        ++lineNumber;
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView raw = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        // A CR before the LF is dropped here, so files with either line ending read alike.
        if (raw.endsWith('\r')) raw.chop(1);
        const auto place = [&](const QString& what) {
            return QStringLiteral("%1:%2: %3").arg(fileName).arg(lineNumber).arg(what);
        };

        // A fresh stateless decoder for each line ties an error to the line that caused it.
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = trimBlanks(decode(raw));
        if (decode.hasError()) return place(QStringLiteral("not UTF-8 text"));
        // Comment markers count only at the start of the trimmed line; a '#' after a value stays
        // part of that value.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // A line without a closing bracket is compared whole, brackets and all, so it never
            // matches and is reported.
            const QString section =
                line.endsWith(QLatin1Char(']')) ? trimBlanks(line.mid(1, line.size() - 2)) : line;
            if (upperAscii(section) != QLatin1String(kSection))
                return place(QStringLiteral("unknown section %1 (the one section is [korvel-server])")
                                 .arg(LogLimiter::quoted(line)));
            continue;
        }
        // The split is at the first '=', so a value may itself hold one: "password = a=b" stores
        // "a=b".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return place(QStringLiteral("%1 is not a key = value line").arg(LogLimiter::quoted(line)));
        const QString problem =
            applyKey(trimBlanks(line.left(eq)), unquoted(trimBlanks(line.mid(eq + 1))), settings);
        if (!problem.isEmpty()) return place(problem);
    }
    return {};
}

ServerConfigResult ReadServerConfig(const QString& path, bool required, ServerSettings& settings) {
    ServerConfigResult result;
    // An optional file that is absent leaves settings untouched and gives neither error nor
    // warning.
    if (!required && !QFileInfo::exists(path)) return result;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        result.error =
            QStringLiteral("cannot read %1: %2")
                .arg(path.isEmpty() ? QStringLiteral("the configuration file (no name given)") : path,
                     path.isEmpty() ? QStringLiteral("no such file") : file.errorString());
        return result;
    }
    // Bounded whatever the file is: a device or a pipe is read no further than a file would be.
    const QByteArray text = file.read(kMaxServerConfigBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    // One byte past the limit was read, so a file of exactly 64 KiB passes and anything longer
    // lands here.
    if (text.size() > kMaxServerConfigBytes) {
        result.error = QStringLiteral("%1 is larger than %2 KiB").arg(path).arg(kMaxServerConfigBytes / 1024);
        return result;
    }
    // Applied to a copy, so on any error the caller's settings are left as they were, unlike with
    // ApplyServerConfigText alone.
    ServerSettings fromFile = settings;
    result.error = ApplyServerConfigText(text, path, fromFile);
    if (!result.error.isEmpty()) return result;
    const bool holdsPassword = !fromFile.password.isEmpty() || !fromFile.adminPassword.isEmpty();
    // Only the read bit for other users is checked; a group-readable file gets no warning.
    if (holdsPassword && (file.permissions() & QFileDevice::ReadOther))
        result.warnings << QStringLiteral(
                               "warning: %1 holds a password and every user may read it (chmod o-r %1)")
                               .arg(path);
    settings = fromFile;
    return result;
}

ServerCommandLine ParseServerCommandLine(const QStringList& arguments, const QString& defaultConfig) {
    ServerCommandLine parsed;
    PortConfig scratch;
    // Port switches are applied to a throwaway config only to strip them from the list. They are
    // applied for real after the file is read, so they win over it.
    const QStringList rest = ApplySwitches(scratch, arguments);

    std::optional<QString> configPath, password, adminPassword;
    std::optional<int32_t> codec;
    // Help is looked for in a pass of its own, so "--help" wins even after an unknown or malformed
    // option.
    for (const QString& arg : rest) {
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            parsed.outcome = ServerCommandLine::Outcome::Help;
            return parsed;
        }
    }
    for (const QString& arg : rest) {
        // A repeated option overwrites the earlier one, so the last occurrence counts.
        if (arg.startsWith(QLatin1String("--config="))) {
            configPath = arg.mid(9);
        } else if (arg.startsWith(QLatin1String("--password="))) {
            password = arg.mid(11);
        } else if (arg.startsWith(QLatin1String("--admin-password="))) {
            adminPassword = arg.mid(17);
        } else if (arg.startsWith(QLatin1String("--codec="))) {
            const QString v = arg.mid(8);
            if (v != QLatin1String("1") && v != QLatin1String("2") && v != QLatin1String("3")) {
                parsed.outcome = ServerCommandLine::Outcome::BadSwitch;
                parsed.error = QStringLiteral("--codec takes 1, 2 or 3, not %1").arg(v);
                return parsed;
            }
            codec = v.toInt();
        } else if (arg == QLatin1String("--config")) {
            parsed.outcome = ServerCommandLine::Outcome::BadSwitch;
            parsed.error = QStringLiteral("--config takes a file: --config=FILE");
            return parsed;
        } else if (arg.startsWith(QLatin1String("--"))) {
            parsed.outcome = ServerCommandLine::Outcome::BadSwitch;
            parsed.error = QStringLiteral("unknown option %1 (see --help)").arg(arg);
            return parsed;
        }
        // Anything else is ignored, as Korvel ignores switches it does not know.
    }

    // Only an explicit --config makes a missing file an error; "--config=" with nothing after it
    // names the empty path and fails in ReadServerConfig.
    ServerConfigResult file =
        ReadServerConfig(configPath.value_or(defaultConfig), configPath.has_value(), parsed.settings);
    if (!file.ok()) {
        parsed.outcome = ServerCommandLine::Outcome::BadConfig;
        parsed.error = file.error;
        return parsed;
    }
    parsed.warnings = file.warnings;

    // The full argument list, not rest, so the port switches now land over the ports the file set.
    ApplySwitches(parsed.settings.ports, arguments);
    if (password) parsed.settings.password = *password;
    if (adminPassword) parsed.settings.adminPassword = *adminPassword;
    if (codec) parsed.settings.codec = *codec;
    return parsed;
}

} // namespace korvel

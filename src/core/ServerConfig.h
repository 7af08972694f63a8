#pragma once
// korvel-server's settings: its configuration file, then its switches on top. The file keeps
// the passwords off the command line, where every user's process list can read them.
//
// The file is INI text of at most 64 KiB, UTF-8: blank lines, comment lines starting with '#'
// or ';', an optional "[korvel-server]" section line, and "key = value" lines with the keys
// "CTCP", "CUDP", "SUDP" (the ports, as the switches of the same names), "password",
// "admin-password" and "codec" (1, 2 or 3), letter case not counting. A value is taken from the
// '=' to the end of the line, blanks around it removed; a value in double quotes keeps blanks
// inside them. A key given twice keeps its later value, as a switch given twice does. Anything
// else in the file is an error, never a silent default.

#include "core/Ports.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace korvel {

struct ServerSettings {
    PortConfig ports;
    QString password;
    QString adminPassword;
    int32_t codec = 1;
};

inline constexpr const char* kDefaultServerConfig = "/etc/korvel/korvel-server.conf";
inline constexpr qint64 kMaxServerConfigBytes = 64 * 1024;

// What reading one configuration file came to: an error line (naming the file, and the line
// where it applies) or the warnings worth a line each.
struct ServerConfigResult {
    QString error;
    QStringList warnings;
    bool ok() const { return error.isEmpty(); }
};

// Applies the text of a configuration file over `settings`; `fileName` only names it in the
// error. On an error `settings` may be changed in part.
QString ApplyServerConfigText(const QByteArray& text, const QString& fileName, ServerSettings& settings);

// Reads the file `path` over `settings`. A file that does not exist is an error when it was
// named by the user (`required`) and no file at all otherwise. A password in a file every user
// may read gets a warning.
ServerConfigResult ReadServerConfig(const QString& path, bool required, ServerSettings& settings);

// The command line of korvel-server: "--help", "--config=FILE", the port switches,
// "--password=", "--admin-password=" and "--codec=". The file (the named one, or else the
// default one when it exists) is read first and the switches win over it.
struct ServerCommandLine {
    enum class Outcome { Run, Help, BadSwitch, BadConfig };
    Outcome outcome = Outcome::Run;
    ServerSettings settings;
    QString error;
    QStringList warnings;
};
ServerCommandLine ParseServerCommandLine(const QStringList& arguments,
                                         const QString& defaultConfig = QLatin1String(kDefaultServerConfig));

} // namespace korvel

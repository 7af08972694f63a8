/*
 * Builds the text of the files a menu entry needs: the application's desktop entry, a directory
 * entry for the folder, and a merged menu that places the entry in that folder under Applications.
 * IsValidMenuFolder checks a folder name, and MenuFileStem derives a file stem from it. Values go
 * through the format's escaping, and the Exec value is quoted before that.
 */
#include "DesktopEntries.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace korvel::setup {

namespace {
// A value of type string or localestring: the escapes of the desktop entry format.
QString escapeValue(QString v) {
    // The backslash is doubled first; doing it later would double the backslashes that the other
    // escapes add.
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    v.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    v.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return v;
}

// One Exec argument, quoted so spaces and reserved characters in the folder survive; the
// result is then escaped once more as a string value.
QString quoteExecArgument(QString arg) {
    QString out;
    for (QChar c : arg) {
        // Inside double quotes these four characters take a backslash. '%' is doubled because Exec
        // reads it as a field code. E.g. /opt/a$b becomes "/opt/a\$b", and escapeValue then
        // doubles that backslash.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}
} // namespace

bool IsValidMenuFolder(const QString& folder) {
    // Rejects empty or blank names, leading or trailing spaces, more than 100 characters, control
    // characters, DEL and either slash.
    if (folder.trimmed().isEmpty() || folder != folder.trimmed() || folder.size() > 100) return false;
    for (QChar c : folder)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return false;
    return true;
}

QString MenuFileStem(const QString& folder) {
    QString slug;
    for (QChar c : folder.toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            slug += c;
        else if (!slug.endsWith(QLatin1Char('-')))
            slug += QLatin1Char('-');
        // Each run of other characters becomes one '-', and the slug stops growing at 32
        // characters.
        if (slug.size() >= 32) break;
    }
    // Names that differ only in letters outside ASCII still get files of their own.
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
    // A dash is added only if the slug does not already end in one. E.g. "My Games!" gives the
    // slug "my-games-", so the stem is "korvel-my-games-" plus 8 hex digits of the name's SHA-256.
    return QStringLiteral("korvel-") + slug +
           (slug.endsWith(QLatin1Char('-')) || slug.isEmpty() ? QString() : QStringLiteral("-")) +
           QString::fromLatin1(hash);
}

QByteArray DesktopEntry(const QString& program) {
    // The program's own folder becomes the working directory (Path).
    const QString dir = QFileInfo(program).absolutePath();
    QString s = QStringLiteral("[Desktop Entry]\n"
                               "Type=Application\n"
                               "Version=1.4\n"
                               "Name=Korvel\n"
                               "GenericName=Voice Chat\n"
                               "Comment=Live voice chat for game teams\n");
    s += QStringLiteral("Exec=%1\n").arg(escapeValue(quoteExecArgument(program)));
    // TryExec takes the bare path, escaped but not quoted.
    s += QStringLiteral("TryExec=%1\n").arg(escapeValue(program));
    s += QStringLiteral("Path=%1\n").arg(escapeValue(dir));
    s += QStringLiteral("Terminal=false\n"
                        "Categories=Network;Chat;\n");
    return s.toUtf8();
}

QByteArray DirectoryEntry(const QString& folder) {
    return QStringLiteral("[Desktop Entry]\nType=Directory\nName=%1\n").arg(escapeValue(folder)).toUtf8();
}

// Nests the folder's menu inside Applications, names its directory file, and includes the desktop
// file by name only. QXmlStreamWriter escapes the folder name as element text.
QByteArray MergedMenu(const QString& folder, const QString& directoryFile, const QString& desktopFile) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeDTD(QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                                " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">"));
    xml.writeStartElement(QStringLiteral("Menu"));
    xml.writeTextElement(QStringLiteral("Name"), QStringLiteral("Applications"));
    xml.writeStartElement(QStringLiteral("Menu"));
    xml.writeTextElement(QStringLiteral("Name"), folder);
    xml.writeTextElement(QStringLiteral("Directory"), directoryFile);
    xml.writeStartElement(QStringLiteral("Include"));
    xml.writeTextElement(QStringLiteral("Filename"), desktopFile);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace korvel::setup

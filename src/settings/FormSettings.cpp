/*
 * Wraps one QSettings INI file and scopes it to a group named by the window key. Its typed reads
 * return nullopt for absent or mistyped values instead of failing. Every access passes its name
 * through storedKey, so a dotted property path lands in a sub-group. A bound write removes the key
 * when the value equals the initial one, and removes the control's sub-group too once it is empty.
 * Protected text becomes a byte record built from a random salt, a SHA-256 keystream and a
 * truncated SHA-256 check; unprotect rejects any record whose size, prefix or check does not
 * match.
 */
#include "settings/FormSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace korvel {

namespace {

constexpr const char* kOrganisation = "Nimbrel";
constexpr const char* kApplication = "Korvel";

// Protected record: magic, 8 random salt bytes, the UTF-8 text XORed with a keystream, and an
// 8-byte check. The keystream is SHA-256 over (program key, salt, block counter), so the same
// password looks different at every save and nothing of it is readable in the file. This keeps
// the server passwords out of sight of anyone browsing the file; it is not meant to stand up to
// someone who has this program's source.
constexpr char kProtectedMagic[] = {'K', 'P', '1'};
constexpr int kMagicSize = 3;
constexpr int kSaltSize = 8;
constexpr int kCheckSize = 8;
constexpr int kMaxProtectedText = 4096; // a stored record is untrusted: bound what we decode
const QByteArray kProgramKey = QByteArrayLiteral("Korvel/Nimbrel protected setting v1");

// SHA-256 digests of key, salt and a big-endian block counter are joined, 32 bytes at a time,
// until length is reached, then cut to length. For 40 bytes, blocks 0 and 1 give 64 bytes, which
// are truncated to 40. A length of 0 runs no block and returns an empty array.
QByteArray keystream(const QByteArray& salt, int length) {
    QByteArray out;
    out.reserve(length + 32);
    for (quint32 block = 0; out.size() < length; ++block) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(kProgramKey);
        h.addData(salt);
        const char counter[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        h.addData(QByteArrayView(counter, 4));
        out += h.result();
    }
    out.truncate(length);
    return out;
}

// The "check" prefix keeps this hash's input apart from the keystream inputs. It covers the salt
// and the plain bytes, and only its first 8 bytes are stored and compared.
QByteArray check(const QByteArray& salt, const QByteArray& plain) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayLiteral("check"));
    h.addData(kProgramKey);
    h.addData(salt);
    h.addData(plain);
    return h.result().left(kCheckSize);
}

// Accepts a native bool, or text such as INI files read back: "true", "false", "1" or "0", in any
// case and with surrounding blanks. Anything else, such as "yes", or a non-string type reads as
// nullopt.
std::optional<bool> toBool(const QVariant& v) {
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    const QString s = v.toString().trimmed().toLower();
    if (s == u"true" || s == u"1") return true;
    if (s == u"false" || s == u"0") return false;
    return std::nullopt;
}

// " 42 " reads as 42. Text like "4x", or a variant of any type other than Int or QString, reads as
// nullopt.
std::optional<int32_t> toInt(const QVariant& v) {
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::Int) return v.toInt();
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int32_t>(n) : std::nullopt;
}

std::optional<QString> toText(const QVariant& v) {
    // An INI line with unquoted commas reads back as a list; that is not text we wrote.
    if (!v.isValid() || v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

} // namespace

FormSettings::FormSettings(const QString& windowKey) : FormSettings(windowKey, defaultFilePath()) {}

FormSettings::FormSettings(const QString& windowKey, const QString& filePath)
    : windowKey_(windowKey), settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {
    // The window group stays open for the object's lifetime, so every key after this is relative
    // to it.
    settings_->beginGroup(windowKey_);
}

FormSettings::~FormSettings() {
    // Pending writes are flushed when the store is destroyed.
    settings_->sync();
}

QString FormSettings::defaultFilePath() {
    // The native store of QSettings on Linux, computed afresh so that XDG_CONFIG_HOME set later
    // in the process (tests, several instances) is honoured; QSettings caches its own path.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(
        QStringLiteral("%1/%2.conf").arg(QLatin1String(kOrganisation), QLatin1String(kApplication)));
}

QString FormSettings::filePath() const {
    return settings_->fileName();
}

bool FormSettings::exists() const {
    // allKeys is relative to the open window group, so only this window's values count.
    return !settings_->allKeys().isEmpty();
}

// Only the last dot splits: "A.B.C" becomes "A.B/C". A name without a dot is used unchanged.
QString FormSettings::storedKey(const QString& nameOrPath) {
    const qsizetype dot = nameOrPath.lastIndexOf(u'.');
    if (dot < 0) return nameOrPath;
    return nameOrPath.left(dot) + u'/' + nameOrPath.mid(dot + 1);
}

void FormSettings::writeRaw(const QString& path, const QVariant& value) {
    settings_->setValue(storedKey(path), value);
}

QVariant FormSettings::readRaw(const QString& nameOrPath) const {
    return settings_->value(storedKey(nameOrPath));
}

void FormSettings::remove(const QString& nameOrPath) {
    settings_->remove(storedKey(nameOrPath));
}

// After the key is removed, its control sub-group is dropped when nothing is left in it, so a
// control whose values are all back at their initial state leaves no group behind. A key without a
// slash stops after the first remove.
void FormSettings::removeBound(const QString& path) {
    const QString key = storedKey(path);
    settings_->remove(key);
    const qsizetype slash = key.lastIndexOf(u'/');
    if (slash < 0) return;
    const QString control = key.left(slash);
    // This group nests inside the window group, so allKeys sees only this control's remaining
    // keys.
    settings_->beginGroup(control);
    const bool empty = settings_->allKeys().isEmpty();
    settings_->endGroup();
    if (empty) settings_->remove(control);
}

void FormSettings::sync() {
    settings_->sync();
}

void FormSettings::writeInt(const QString& name, int32_t value) {
    writeRaw(name, int(value));
}
void FormSettings::writeBool(const QString& name, bool value) {
    writeRaw(name, value);
}
void FormSettings::writeString(const QString& name, const QString& value) {
    writeRaw(name, value);
}
std::optional<int32_t> FormSettings::readInt(const QString& name) const {
    return toInt(readRaw(name));
}
std::optional<bool> FormSettings::readBool(const QString& name) const {
    return toBool(readRaw(name));
}
std::optional<QString> FormSettings::readString(const QString& name) const {
    return toText(readRaw(name));
}
void FormSettings::writeStringList(const QString& name, const QStringList& value) {
    writeRaw(name, value);
}

std::optional<QStringList> FormSettings::readStringList(const QString& name) const {
    // The INI form writes a list of one as plain text, and an empty list as an invalid value.
    const QVariant v = readRaw(name);
    // Either list type converts directly. A lone string becomes a one-entry list, so a stored "a"
    // reads as {"a"}. An invalid value, whether absent or an empty list, reads as nullopt.
    if (v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QVariantList)
        return v.toStringList();
    if (v.typeId() == QMetaType::QString) return QStringList{v.toString()};
    return std::nullopt;
}

void FormSettings::writeBound(const QString& path, const QString& value, const QString& initial) {
    // A value equal to its initial one removes the key instead of writing it, so only deviations
    // are stored.
    value == initial ? removeBound(path) : writeRaw(path, value);
}
void FormSettings::writeBound(const QString& path, bool value, bool initial) {
    value == initial ? removeBound(path) : writeRaw(path, value);
}
void FormSettings::writeBound(const QString& path, int32_t value, int32_t initial) {
    value == initial ? removeBound(path) : writeRaw(path, int(value));
}
std::optional<QString> FormSettings::readBoundString(const QString& path) const {
    return toText(readRaw(path));
}
std::optional<bool> FormSettings::readBoundBool(const QString& path) const {
    return toBool(readRaw(path));
}
std::optional<int32_t> FormSettings::readBoundInt(const QString& path) const {
    return toInt(readRaw(path));
}

void FormSettings::writeProtected(const QString& path, const QString& value, const QString& initial) {
    value == initial ? removeBound(path) : writeRaw(path, protect(value));
}

std::optional<QString> FormSettings::readProtected(const QString& path) const {
    const QVariant v = readRaw(path);
    // Only a byte-array value is accepted. Plain text under this key reads as nullopt rather than
    // being returned as the password.
    if (!v.isValid() || v.typeId() != QMetaType::QByteArray) return std::nullopt;
    return unprotect(v.toByteArray());
}

QByteArray FormSettings::protect(const QString& text) {
    // The text is cut at kMaxProtectedText UTF-8 bytes, so every record fits unprotect's upper
    // size bound.
    const QByteArray plain = text.toUtf8().left(kMaxProtectedText);
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    for (char& c : salt)
        c = char(QRandomGenerator::system()->bounded(256));
    const QByteArray key = keystream(salt, int(plain.size()));
    QByteArray body(plain.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i)
        body[i] = char(plain[i] ^ key[i]);
    // The layout is 3 magic + 8 salt + n body + 8 check bytes. A 5-byte password gives a 24-byte
    // record.
    return QByteArray(kProtectedMagic, kMagicSize) + salt + body + check(salt, plain);
}

std::optional<QString> FormSettings::unprotect(const QByteArray& record) {
    // The overhead is 19 bytes, so accepted records are 19 to 4115 bytes long. A 19-byte record
    // decodes to empty text if its check matches.
    constexpr int overhead = kMagicSize + kSaltSize + kCheckSize;
    if (record.size() < overhead || record.size() > overhead + kMaxProtectedText ||
        !record.startsWith(QByteArrayView(kProtectedMagic, kMagicSize)))
        return std::nullopt;
    const QByteArray salt = record.mid(kMagicSize, kSaltSize);
    // The body is everything between the salt and the last 8 bytes, which is size minus 19.
    const QByteArray body = record.mid(kMagicSize + kSaltSize, record.size() - overhead);
    const QByteArray key = keystream(salt, int(body.size()));
    QByteArray plain(body.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        plain[i] = char(body[i] ^ key[i]);
    // The check is recomputed over the decoded bytes. An altered byte, a wrong salt or a record
    // made elsewhere fails here and reads as nullopt.
    if (check(salt, plain) != record.right(kCheckSize)) return std::nullopt;
    return QString::fromUtf8(plain);
}

} // namespace korvel

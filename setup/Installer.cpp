#include "Installer.h"

#include "DesktopEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace korvel::setup {

namespace {
constexpr qint64 kStepBytes = 256 * 1024;
constexpr qint64 kMaxHeaderBytes = 64 * 1024;
constexpr qint64 kMaxMapsBytes = 8 << 20;

QString sibling(const QString& path, const char* suffix) {
    const QFileInfo fi(path);
    return fi.path() + QStringLiteral("/.") + fi.fileName() + QLatin1String(suffix);
}

bool present(const QString& path) {
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

bool posixRename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Whether a running process runs or has mapped one of `paths` (its program or a library).
bool inUseByAProcess(const QStringList& paths) {
    if (paths.isEmpty()) return false;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : pids) {
        if (pid == self || pid.toLongLong() <= 0) continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (paths.contains(exe)) return true;
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        if (!maps.open(QIODevice::ReadOnly)) continue;
        const QByteArray all = maps.read(kMaxMapsBytes);
        for (const QString& p : paths)
            if (all.contains(' ' + QFile::encodeName(p) + '\n')) return true;
    }
    return false;
}
} // namespace

Installer::Installer(InstallPlan plan) : m_plan(std::move(plan)), m_stream(m_plan.payloadFolder) {
    m_plan.destination = QDir::cleanPath(m_plan.destination);
}

Installer::~Installer() {
    if (m_state == State::Working || m_state == State::NeedVolume) rollback();
}

std::optional<QString> Installer::CheckDestination(const QString& destination) {
    const QString cant = tr("Setup cannot write to the folder %1. Choose another folder.").arg(destination);
    if (!QDir::isAbsolutePath(destination)) return tr("Give the folder as a full path, starting with /.");
    for (QChar c : destination)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return cant;
    const QString dest = QDir::cleanPath(destination);
    // Make what is missing, try a file in it, then take all of it away again.
    QStringList made;
    QString walk;
    bool ok = true;
    for (const QString& part : dest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walk += QLatin1Char('/') + part;
        const QFileInfo fi(walk);
        if (fi.isDir()) continue;
        if (fi.exists() || fi.isSymLink() || !QDir().mkdir(walk)) {
            ok = false;
            break;
        }
        made << walk;
    }
    if (ok) {
        QTemporaryFile probe(dest + QStringLiteral("/.korvel-probe-XXXXXX"));
        ok = probe.open() && probe.write("k", 1) == 1 && probe.flush();
    }
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        QDir().rmdir(*it);
    if (!ok) return cant;
    return std::nullopt;
}

int Installer::totalPercent() const {
    if (m_state == State::Finished) return 100;
    return m_totalBytes > 0 ? int(m_doneBytes * 100 / m_totalBytes) : 0;
}

Installer::State Installer::fail(const QString& message) {
    if (m_error.isEmpty()) m_error = message;
    rollback();
    m_state = State::Failed;
    return m_state;
}

void Installer::cancel() {
    if (m_state == State::Working || m_state == State::NeedVolume)
        fail(tr("The installation was cancelled."));
}

Installer::State Installer::step() {
    if (m_state == State::Finished || m_state == State::Failed) return m_state;
    m_state = State::Working;
    switch (m_phase) {
    case Phase::Header:
        readHeader();
        break;
    case Phase::Extract:
        extract();
        break;
    case Phase::Commit:
        commit();
        break;
    }
    return m_state;
}

bool Installer::readPayload(char* out, qint64 max, qint64* got) {
    switch (m_stream.read(out, max, got)) {
    case VolumeStream::Status::Ok:
        return true;
    case VolumeStream::Status::NeedVolume:
        m_state = State::NeedVolume;
        return false;
    case VolumeStream::Status::End:
        fail(tr("The setup files end too early."));
        return false;
    case VolumeStream::Status::Bad:
        fail(tr("The setup files could not be read: %1").arg(m_stream.error()));
        return false;
    }
    return false;
}

void Installer::readHeader() {
    char buf[4096];
    qint64 got = 0;
    if (!readPayload(buf, sizeof buf, &got)) return;
    m_header.append(buf, got);
    const HeaderParse h = ParseHeader(m_header);
    if (h.status == HeaderParse::Status::Bad ||
        (h.status == HeaderParse::Status::NeedMore && m_header.size() > kMaxHeaderBytes)) {
        fail(tr("The setup files are damaged."));
        return;
    }
    if (h.status == HeaderParse::Status::NeedMore) return;
    m_entries = h.entries;
    for (const PayloadEntry& e : m_entries)
        m_totalBytes += e.size;
    m_header.remove(0, h.headerBytes); // what is left starts the first file
    m_phase = Phase::Extract;
    if (!makeDirs(m_plan.destination))
        fail(tr("Setup cannot write to the folder %1. Choose another folder.").arg(m_plan.destination));
}

void Installer::extract() {
    if (m_entry == m_entries.size()) {
        m_phase = Phase::Commit;
        return;
    }
    const PayloadEntry& e = m_entries.at(m_entry);
    const QString finalPath = m_plan.destination + QLatin1Char('/') + e.name;
    if (!m_out.isOpen()) {
        m_currentFile = e.name;
        m_filePercent = 0;
        if (!makeDirs(QFileInfo(finalPath).path())) {
            fail(tr("Could not write %1: %2").arg(finalPath, tr("a folder could not be made")));
            return;
        }
        Target& t = newTarget(finalPath);
        t.sha256 = e.sha256;
        m_out.setFileName(t.tempPath);
        if (!openFresh()) {
            fail(tr("Could not write %1: %2").arg(finalPath, m_out.errorString()));
            return;
        }
        m_hash.reset();
        m_entryDone = 0;
    }
    const qint64 want = qMin(kStepBytes, e.size - m_entryDone);
    QByteArray chunk;
    if (!m_header.isEmpty()) {
        chunk = m_header.left(want);
        m_header.remove(0, chunk.size());
    } else if (want > 0) {
        chunk.resize(want);
        qint64 got = 0;
        if (!readPayload(chunk.data(), want, &got)) return;
        chunk.resize(got);
    }
    if (m_out.write(chunk) != chunk.size()) {
        fail(tr("Could not write %1: %2").arg(finalPath, m_out.errorString()));
        return;
    }
    m_hash.addData(chunk);
    m_entryDone += chunk.size();
    m_doneBytes += chunk.size();
    m_filePercent = e.size > 0 ? int(m_entryDone * 100 / e.size) : 100;
    if (m_entryDone < e.size) return;
    const bool flushed = m_out.flush();
    m_out.close();
    if (!flushed || m_out.error() != QFileDevice::NoError) {
        fail(tr("Could not write %1: %2").arg(finalPath, m_out.errorString()));
        return;
    }
    if (m_hash.result() != e.sha256) {
        fail(tr("The setup file %1 is damaged.").arg(e.name));
        return;
    }
    QFile::setPermissions(m_targets.last().tempPath,
                          e.executable ? QFile::Permissions(0x7755) : QFile::Permissions(0x6644));
    ++m_entry;
}

void Installer::commit() {
    m_currentFile.clear();
    const QString program = m_plan.destination + QStringLiteral("/Korvel");
    const QString stem = MenuFileStem(m_plan.programFolder);
    const QString menuEntry = stem + QStringLiteral(".desktop");
    const QString directoryEntry = stem + QStringLiteral(".directory");
    const QByteArray entry = DesktopEntry(program);
    const XdgPlaces& x = m_plan.places;
    const struct {
        QString path;
        QByteArray bytes;
        bool executable;
    } shortcuts[] = {
        // Desktops only start a launcher on the desktop that is marked executable.
        {x.desktopDir + QStringLiteral("/Korvel.desktop"), entry, true},
        {x.applicationsDir() + QLatin1Char('/') + menuEntry, entry, false},
        {x.directoriesDir() + QLatin1Char('/') + directoryEntry, DirectoryEntry(m_plan.programFolder), false},
        {x.mergedMenusDir() + QLatin1Char('/') + stem + QStringLiteral(".menu"),
         MergedMenu(m_plan.programFolder, directoryEntry, menuEntry), false},
    };
    for (const auto& s : shortcuts) {
        if (!makeDirs(QFileInfo(s.path).path()) || !writeTemp(s.path, s.bytes, s.executable)) {
            fail(tr("Could not write %1: %2").arg(s.path, m_out.errorString()));
            return;
        }
        m_targets.last().sha256 = QCryptographicHash::hash(s.bytes, QCryptographicHash::Sha256);
    }

    m_manifest = {};
    m_manifest.destination = m_plan.destination;
    m_manifest.programFolder = m_plan.programFolder;
    for (const Target& t : m_targets)
        m_manifest.files.append({t.finalPath, t.sha256});
    m_manifest.dirs = m_createdDirs;
    const QString manifestPath = ManifestPath(m_plan.destination);
    if (const auto earlier = Manifest::read(manifestPath);
        earlier && earlier->destination == m_plan.destination)
        m_manifest.mergeEarlier(*earlier);
    if (!makeDirs(QFileInfo(manifestPath).path()) || !writeTemp(manifestPath, m_manifest.toJson(), false)) {
        fail(tr("Could not write %1: %2").arg(manifestPath, m_out.errorString()));
        return;
    }

    QStringList replaced;
    for (const Target& t : m_targets)
        if (present(t.finalPath)) replaced << t.finalPath;
    m_inUse = inUseByAProcess(replaced);

    for (Target& t : m_targets) {
        const QFileInfo there(t.finalPath);
        if (there.isDir() && !there.isSymLink()) {
            fail(tr("Could not write %1: %2").arg(t.finalPath, tr("a folder is in the way")));
            return;
        }
        if (present(t.finalPath)) {
            QFile::remove(t.backupPath);
            if (!posixRename(t.finalPath, t.backupPath)) {
                fail(tr("Could not write %1: %2")
                         .arg(t.finalPath, tr("the earlier file could not be moved aside")));
                return;
            }
            t.backedUp = true;
        }
        if (!posixRename(t.tempPath, t.finalPath)) {
            fail(tr("Could not write %1: %2").arg(t.finalPath, tr("the file could not be put in place")));
            return;
        }
        t.placed = true;
    }
    for (const Target& t : m_targets)
        if (t.backedUp) QFile::remove(t.backupPath);
    m_targets.clear();
    m_createdDirs.clear();
    m_state = State::Finished;
}

bool Installer::makeDirs(const QString& path) {
    QString walk;
    for (const QString& part : QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walk += QLatin1Char('/') + part;
        const QFileInfo fi(walk);
        if (fi.isDir()) continue;
        if (fi.exists() || fi.isSymLink() || !QDir().mkdir(walk)) return false;
        m_createdDirs << walk;
    }
    return true;
}

Installer::Target& Installer::newTarget(const QString& finalPath) {
    Target t;
    t.finalPath = finalPath;
    t.tempPath = sibling(finalPath, ".korvel-new");
    t.backupPath = sibling(finalPath, ".korvel-old");
    m_targets.append(t);
    return m_targets.last();
}

bool Installer::writeTemp(const QString& finalPath, const QByteArray& bytes, bool executable) {
    const Target& t = newTarget(finalPath);
    m_out.setFileName(t.tempPath);
    if (!openFresh()) return false;
    const bool ok = m_out.write(bytes) == bytes.size() && m_out.flush();
    m_out.close();
    QFile::setPermissions(t.tempPath, executable ? QFile::Permissions(0x7755) : QFile::Permissions(0x6644));
    return ok;
}

bool Installer::openFresh() {
    // A leftover of an interrupted run goes first; a new file, never one a link points at.
    QFile::remove(m_out.fileName());
    return m_out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

void Installer::rollback() {
    if (m_out.isOpen()) m_out.close();
    for (auto it = m_targets.rbegin(); it != m_targets.rend(); ++it) {
        if (it->placed) QFile::remove(it->finalPath);
        if (it->backedUp) posixRename(it->backupPath, it->finalPath);
        QFile::remove(it->tempPath);
    }
    m_targets.clear();
    for (auto it = m_createdDirs.crbegin(); it != m_createdDirs.crend(); ++it)
        QDir().rmdir(*it);
    m_createdDirs.clear();
}

} // namespace korvel::setup

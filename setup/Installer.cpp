/*
 * Drives one installation as a state machine that the caller advances with step(). The Header
 * phase reads volumes until ParseHeader accepts the entry list. The Extract phase streams each
 * entry into a hidden temporary file beside its final path, hashing it as it goes. The Commit
 * phase writes the shortcuts and the manifest the same way, then renames every temporary into
 * place. Each file is tracked as a Target and each folder it makes goes into createdDirs_;
 * rollback() walks both in reverse after a failure, a cancel, or destruction before Finished. A
 * NeedVolume result leaves the phase and the open file as they are, so after useFolder() the next
 * step() resumes where it stopped.
 */
#include "Installer.h"

#include "DesktopEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace korvel::setup {

namespace {
// Bytes copied per step() during extraction: one chunk of at most 256 KiB per call keeps each call
// short.
constexpr qint64 kStepBytes = 256 * 1024;
// A header that is still incomplete after 64 KiB is taken as damaged rather than read further.
constexpr qint64 kMaxHeaderBytes = 64 * 1024;
// Only the first 8 MiB of each process's maps file are searched.
constexpr qint64 kMaxMapsBytes = 8 << 20;

// Hidden name in the same folder: /opt/k/Korvel with ".korvel-new" gives
// /opt/k/.Korvel.korvel-new. Staying in the same folder keeps the later rename on one file system.
QString sibling(const QString& path, const char* suffix) {
    const QFileInfo fi(path);
    return fi.path() + QStringLiteral("/.") + fi.fileName() + QLatin1String(suffix);
}

bool present(const QString& path) {
    const QFileInfo fi(path);
    // exists() follows links, so the isSymLink() test is what makes a dangling symlink count as
    // present.
    return fi.exists() || fi.isSymLink();
}

bool posixRename(const QString& from, const QString& to) {
    // std::rename replaces an existing destination in one step instead of refusing it.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Whether a running process runs or has mapped one of `paths` (its program or a library).
bool inUseByAProcess(const QStringList& paths) {
    if (paths.isEmpty()) return false;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : pids) {
        // Only numeric entries under /proc are processes; names such as "self" convert to 0 and
        // are skipped, and so is this setup's own process.
        if (pid == self || pid.toLongLong() <= 0) continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (paths.contains(exe)) return true;
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        // A maps file that cannot be opened, such as one belonging to another user's process, is
        // passed over, so such processes are not seen.
        if (!maps.open(QIODevice::ReadOnly)) continue;
        const QByteArray all = maps.read(kMaxMapsBytes);
        // Each maps line ends with its path after a space, so matching " path\n" does not hit a
        // longer path that merely starts with it.
        for (const QString& p : paths)
            if (all.contains(' ' + QFile::encodeName(p) + '\n')) return true;
    }
    return false;
}
} // namespace

Installer::Installer(InstallPlan plan) : plan_(std::move(plan)), stream_(plan_.payloadFolder) {
    // Normalised once here, so every path built from the destination and the manifest record use
    // one spelling.
    plan_.destination = QDir::cleanPath(plan_.destination);
}

Installer::~Installer() {
    // Dropping an unfinished installer undoes it; Finished and Failed have nothing left to take
    // back.
    if (state_ == State::Working || state_ == State::NeedVolume) rollback();
}

std::optional<QString> Installer::CheckDestination(const QString& destination) {
    const QString cant = tr("Setup cannot write to the folder %1. Choose another folder.").arg(destination);
    if (!QDir::isAbsolutePath(destination)) return tr("Give the folder as a full path, starting with /.");
    // Control characters are refused before anything is made on disk.
    for (QChar c : destination)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return cant;
    const QString dest = QDir::cleanPath(destination);
    // Make what is missing, try a file in it, then take all of it away again.
    QStringList made;
    QString walk;
    bool ok = true;
    // Walks the path from the root, making each missing level and recording it. A file or link in
    // the way ends the walk as a failure.
    for (const QString& part : dest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walk += QLatin1Char('/') + part;
        const QFileInfo fi(walk);
        // isDir() follows links, so a link to a folder is accepted as a level.
        if (fi.isDir()) continue;
        if (fi.exists() || fi.isSymLink() || !QDir().mkdir(walk)) {
            ok = false;
            break;
        }
        made << walk;
    }
    if (ok) {
        // The probe is a QTemporaryFile that is removed when it leaves this block, so the folders
        // are empty again before the rmdir loop below.
        QTemporaryFile probe(dest + QStringLiteral("/.korvel-probe-XXXXXX"));
        ok = probe.open() && probe.write("k", 1) == 1 && probe.flush();
    }
    // Deepest first, because rmdir only removes empty folders.
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        QDir().rmdir(*it);
    if (!ok) return cant;
    return std::nullopt;
}

int Installer::totalPercent() const {
    if (state_ == State::Finished) return 100;
    // For example, 3 MiB done of 8 MiB gives 37: integer division rounds down, and 100 only comes
    // with Finished.
    return totalBytes_ > 0 ? int(doneBytes_ * 100 / totalBytes_) : 0;
}

Installer::State Installer::fail(const QString& message) {
    // Only the first message is kept, so a later failure during cleanup cannot hide the cause.
    if (error_.isEmpty()) error_ = message;
    rollback();
    state_ = State::Failed;
    return state_;
}

void Installer::cancel() {
    if (state_ == State::Working || state_ == State::NeedVolume) fail(tr("The installation was cancelled."));
}

Installer::State Installer::step() {
    // Terminal states stay as they are. Any other call, including one after NeedVolume, runs the
    // current phase again.
    if (state_ == State::Finished || state_ == State::Failed) return state_;
    state_ = State::Working;
    switch (phase_) {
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
    return state_;
}

bool Installer::readPayload(char* out, qint64 max, qint64* got) {
    // NeedVolume only changes the state and keeps everything read so far; End and Bad go through
    // fail() and roll back.
    switch (stream_.read(out, max, got)) {
    case VolumeStream::Status::Ok:
        return true;
    case VolumeStream::Status::NeedVolume:
        state_ = State::NeedVolume;
        return false;
    case VolumeStream::Status::End:
        fail(tr("The setup files end too early."));
        return false;
    case VolumeStream::Status::Bad:
        fail(tr("The setup files could not be read: %1").arg(stream_.error()));
        return false;
    }
    return false;
}

// Reads one block per step and parses the whole buffer again each time, so a 5000-byte header
// takes two steps.
void Installer::readHeader() {
    char buf[4096];
    qint64 got = 0;
    if (!readPayload(buf, sizeof buf, &got)) return;
    header_.append(buf, got);
    const HeaderParse h = ParseHeader(header_);
    if (h.status == HeaderParse::Status::Bad ||
        (h.status == HeaderParse::Status::NeedMore && header_.size() > kMaxHeaderBytes)) {
        fail(tr("The setup files are damaged."));
        return;
    }
    if (h.status == HeaderParse::Status::NeedMore) return;
    entries_ = h.entries;
    for (const PayloadEntry& e : entries_)
        totalBytes_ += e.size;
    header_.remove(0, h.headerBytes); // what is left starts the first file
    phase_ = Phase::Extract;
    // The destination and its missing parents go into createdDirs_, so a later failure removes
    // them again.
    if (!makeDirs(plan_.destination))
        fail(tr("Setup cannot write to the folder %1. Choose another folder.").arg(plan_.destination));
}

void Installer::extract() {
    // After the last entry, the next step commits.
    if (entry_ == entries_.size()) {
        phase_ = Phase::Commit;
        return;
    }
    const PayloadEntry& e = entries_.at(entry_);
    const QString finalPath = plan_.destination + QLatin1Char('/') + e.name;
    // A closed out_ means the current entry has not been started. An open one is continued, either
    // after NeedVolume or after a previous chunk.
    if (!out_.isOpen()) {
        currentFile_ = e.name;
        filePercent_ = 0;
        if (!makeDirs(QFileInfo(finalPath).path())) {
            fail(tr("Could not write %1: %2").arg(finalPath, tr("a folder could not be made")));
            return;
        }
        // The Target is registered before the file is opened, so any failure from here on removes
        // the temporary.
        Target& t = newTarget(finalPath);
        t.sha256 = e.sha256;
        out_.setFileName(t.tempPath);
        if (!openFresh()) {
            fail(tr("Could not write %1: %2").arg(finalPath, out_.errorString()));
            return;
        }
        hash_.reset();
        entryDone_ = 0;
    }
    // For example, a 600 KiB file takes three steps: 256, 256 and 88 KiB.
    const qint64 want = qMin(kStepBytes, e.size - entryDone_);
    QByteArray chunk;
    // Bytes already read past the header are used first. want caps them, so they never run into
    // the next entry.
    if (!header_.isEmpty()) {
        chunk = header_.left(want);
        header_.remove(0, chunk.size());
    } else if (want > 0) {
        chunk.resize(want);
        qint64 got = 0;
        if (!readPayload(chunk.data(), want, &got)) return;
        chunk.resize(got);
    }
    if (out_.write(chunk) != chunk.size()) {
        fail(tr("Could not write %1: %2").arg(finalPath, out_.errorString()));
        return;
    }
    hash_.addData(chunk);
    entryDone_ += chunk.size();
    doneBytes_ += chunk.size();
    filePercent_ = e.size > 0 ? int(entryDone_ * 100 / e.size) : 100;
    if (entryDone_ < e.size) return;
    const bool flushed = out_.flush();
    out_.close();
    // Write errors can surface only at flush or close, so both are checked before the hash is
    // compared.
    if (!flushed || out_.error() != QFileDevice::NoError) {
        fail(tr("Could not write %1: %2").arg(finalPath, out_.errorString()));
        return;
    }
    // The file is hashed exactly as written and compared with the header's SHA-256, so damaged
    // data is never renamed into place.
    if (hash_.result() != e.sha256) {
        fail(tr("The setup file %1 is damaged.").arg(e.name));
        return;
    }
    QFile::setPermissions(targets_.last().tempPath,
                          e.executable ? QFile::Permissions(0x7755) : QFile::Permissions(0x6644));
    ++entry_;
}

void Installer::commit() {
    currentFile_.clear();
    const QString program = plan_.destination + QStringLiteral("/Korvel");
    // One stem names the desktop entry, the directory entry and the menu file, and the menu file
    // refers to the other two by it.
    const QString stem = MenuFileStem(plan_.programFolder);
    const QString menuEntry = stem + QStringLiteral(".desktop");
    const QString directoryEntry = stem + QStringLiteral(".directory");
    const QByteArray entry = DesktopEntry(program);
    const XdgPlaces& x = plan_.places;
    const struct {
        QString path;
        QByteArray bytes;
        bool executable;
    } shortcuts[] = {
        // Desktops only start a launcher on the desktop that is marked executable.
        {x.desktopDir + QStringLiteral("/Korvel.desktop"), entry, true},
        {x.applicationsDir() + QLatin1Char('/') + menuEntry, entry, false},
        {x.directoriesDir() + QLatin1Char('/') + directoryEntry, DirectoryEntry(plan_.programFolder), false},
        {x.mergedMenusDir() + QLatin1Char('/') + stem + QStringLiteral(".menu"),
         MergedMenu(plan_.programFolder, directoryEntry, menuEntry), false},
    };
    // Each shortcut becomes another Target, so it is placed and rolled back together with the
    // payload files.
    for (const auto& s : shortcuts) {
        if (!makeDirs(QFileInfo(s.path).path()) || !writeTemp(s.path, s.bytes, s.executable)) {
            fail(tr("Could not write %1: %2").arg(s.path, out_.errorString()));
            return;
        }
        // targets_.last() is the Target that writeTemp just added; its hash is recorded for the
        // manifest.
        targets_.last().sha256 = QCryptographicHash::hash(s.bytes, QCryptographicHash::Sha256);
    }

    manifest_ = {};
    manifest_.destination = plan_.destination;
    manifest_.programFolder = plan_.programFolder;
    // Lists every target so far, payload files and shortcuts, but not the manifest itself, whose
    // Target is only added by the writeTemp below.
    for (const Target& t : targets_)
        manifest_.files.append({t.finalPath, t.sha256});
    manifest_.dirs = createdDirs_;
    const QString manifestPath = ManifestPath(plan_.destination);
    // An earlier record is merged only when it was made for this same destination.
    if (const auto earlier = Manifest::read(manifestPath);
        earlier && earlier->destination == plan_.destination)
        manifest_.mergeEarlier(*earlier);
    if (!makeDirs(QFileInfo(manifestPath).path()) || !writeTemp(manifestPath, manifest_.toJson(), false)) {
        fail(tr("Could not write %1: %2").arg(manifestPath, out_.errorString()));
        return;
    }

    // Checked before any rename, while the files about to be replaced are still at their final
    // paths.
    QStringList replaced;
    for (const Target& t : targets_)
        if (present(t.finalPath)) replaced << t.finalPath;
    inUse_ = inUseByAProcess(replaced);

    // Each old file is renamed aside before the new one takes its place. backedUp and placed tell
    // rollback what to undo if a later target fails.
    for (Target& t : targets_) {
        const QFileInfo there(t.finalPath);
        // A real folder at the final path cannot be replaced by rename; a link to a folder is
        // replaced like a file.
        if (there.isDir() && !there.isSymLink()) {
            fail(tr("Could not write %1: %2").arg(t.finalPath, tr("a folder is in the way")));
            return;
        }
        if (present(t.finalPath)) {
            // A stale backup left by an interrupted run is removed so the rename has a free name.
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
    // Backups are deleted only once every target is in place; until then rollback can still
    // restore them.
    for (const Target& t : targets_)
        if (t.backedUp) QFile::remove(t.backupPath);
    // Emptied so that nothing of the finished installation can be undone afterwards.
    targets_.clear();
    createdDirs_.clear();
    state_ = State::Finished;
}

// The same walk as in CheckDestination, except that the folders made here stay and are recorded
// for rollback and the manifest.
bool Installer::makeDirs(const QString& path) {
    QString walk;
    for (const QString& part : QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walk += QLatin1Char('/') + part;
        const QFileInfo fi(walk);
        if (fi.isDir()) continue;
        if (fi.exists() || fi.isSymLink() || !QDir().mkdir(walk)) return false;
        createdDirs_ << walk;
    }
    return true;
}

Installer::Target& Installer::newTarget(const QString& finalPath) {
    Target t;
    t.finalPath = finalPath;
    t.tempPath = sibling(finalPath, ".korvel-new");
    t.backupPath = sibling(finalPath, ".korvel-old");
    targets_.append(t);
    return targets_.last();
}

bool Installer::writeTemp(const QString& finalPath, const QByteArray& bytes, bool executable) {
    // Adds its own Target, which callers then find as targets_.last(). The temporary is registered
    // even when opening fails, so rollback removes any leftover.
    const Target& t = newTarget(finalPath);
    out_.setFileName(t.tempPath);
    if (!openFresh()) return false;
    const bool ok = out_.write(bytes) == bytes.size() && out_.flush();
    out_.close();
    // Permissions are set even after a failed write; the return value reports only the write.
    QFile::setPermissions(t.tempPath, executable ? QFile::Permissions(0x7755) : QFile::Permissions(0x6644));
    return ok;
}

bool Installer::openFresh() {
    // A leftover of an interrupted run goes first; a new file, never one a link points at.
    QFile::remove(out_.fileName());
    return out_.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

// Undoes in the reverse order of placing: a placed new file is deleted, the file it replaced is
// renamed back, and every temporary is removed. Folders follow, deepest first, and rmdir leaves
// any that are not empty.
void Installer::rollback() {
    if (out_.isOpen()) out_.close();
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (it->placed) QFile::remove(it->finalPath);
        if (it->backedUp) posixRename(it->backupPath, it->finalPath);
        QFile::remove(it->tempPath);
    }
    targets_.clear();
    for (auto it = createdDirs_.crbegin(); it != createdDirs_.crend(); ++it)
        QDir().rmdir(*it);
    createdDirs_.clear();
}

} // namespace korvel::setup

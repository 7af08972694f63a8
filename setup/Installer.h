#pragma once
// Installs the payload into the destination and makes the shortcuts, in small steps the caller
// runs from its event loop, so the copying dialog stays live and the disk-change prompt can wait
// for the user in between.
//
// Nothing is half-installed: every file is first written under a temporary name beside its
// final place; only when all of them are there are they renamed into place, the files they
// replace kept aside until the end. Any failure, or a cancel, takes all of it back: the new
// files, the folders made for them, and the earlier files restored.

#include "Manifest.h"
#include "Payload.h"
#include "XdgPlaces.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <optional>

namespace korvel::setup {

struct InstallPlan {
    QString payloadFolder;
    QString destination;
    QString programFolder;
    XdgPlaces places;
};

class Installer {
    Q_DECLARE_TR_FUNCTIONS(korvel::setup::Installer)

public:
    enum class State { Working, NeedVolume, Finished, Failed };

    explicit Installer(InstallPlan plan);
    ~Installer();
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;

    // Why `destination` cannot take the installation, or nothing when it can. Leaves no trace.
    static std::optional<QString> CheckDestination(const QString& destination);

    State step();
    State state() const { return state_; }
    int neededVolume() const { return stream_.neededVolume(); }
    void useFolder(const QString& folder) { stream_.useFolder(folder); }
    void cancel();

    QString currentFile() const { return currentFile_; }
    int filePercent() const { return filePercent_; }
    int totalPercent() const;
    QString error() const { return error_; }
    // Some file replaced was open in a running program (a running Korvel): it keeps the old one
    // until it is started again.
    bool filesWereInUse() const { return inUse_; }
    const Manifest& manifest() const { return manifest_; }

private:
    struct Target {
        QString finalPath;
        QString tempPath;
        QString backupPath;
        QByteArray sha256;
        bool backedUp = false;
        bool placed = false;
    };

    State fail(const QString& message);
    bool readPayload(char* out, qint64 max, qint64* got); // false: the state says why not
    void readHeader();
    void extract();
    void commit();
    bool makeDirs(const QString& path);
    bool writeTemp(const QString& finalPath, const QByteArray& bytes, bool executable);
    bool openFresh();
    void rollback();
    Target& newTarget(const QString& finalPath);

    InstallPlan plan_;
    VolumeStream stream_;
    State state_ = State::Working;
    enum class Phase { Header, Extract, Commit } phase_ = Phase::Header;
    QByteArray header_;
    QList<PayloadEntry> entries_;
    int entry_ = 0;
    qint64 entryDone_ = 0;
    qint64 totalBytes_ = 0;
    qint64 doneBytes_ = 0;
    QFile out_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    QList<Target> targets_;
    QStringList createdDirs_;
    Manifest manifest_;
    QString currentFile_;
    int filePercent_ = 0;
    QString error_;
    bool inUse_ = false;
};

} // namespace korvel::setup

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
    State state() const { return m_state; }
    int neededVolume() const { return m_stream.neededVolume(); }
    void useFolder(const QString& folder) { m_stream.useFolder(folder); }
    void cancel();

    QString currentFile() const { return m_currentFile; }
    int filePercent() const { return m_filePercent; }
    int totalPercent() const;
    QString error() const { return m_error; }
    // Some file replaced was open in a running program (a running Korvel): it keeps the old one
    // until it is started again.
    bool filesWereInUse() const { return m_inUse; }
    const Manifest& manifest() const { return m_manifest; }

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

    InstallPlan m_plan;
    VolumeStream m_stream;
    State m_state = State::Working;
    enum class Phase { Header, Extract, Commit } m_phase = Phase::Header;
    QByteArray m_header;
    QList<PayloadEntry> m_entries;
    int m_entry = 0;
    qint64 m_entryDone = 0;
    qint64 m_totalBytes = 0;
    qint64 m_doneBytes = 0;
    QFile m_out;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    QList<Target> m_targets;
    QStringList m_createdDirs;
    Manifest m_manifest;
    QString m_currentFile;
    int m_filePercent = 0;
    QString m_error;
    bool m_inUse = false;
};

} // namespace korvel::setup

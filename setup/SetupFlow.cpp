#include "SetupFlow.h"

#include "DesktopEntries.h"
#include "Installer.h"
#include "SetupDialogs.h"
#include "TForm1.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace korvel::setup {

SetupFlow::SetupFlow(SetupConfig config, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_backdrop(std::make_unique<TForm1>()),
      m_destination(DefaultDestination(m_config.places)), m_folder(QStringLiteral("Korvel")),
      m_diskFolder(m_config.payloadFolder) {
    m_pump.setInterval(0);
    connect(&m_pump, &QTimer::timeout, this, &SetupFlow::pump);
}

SetupFlow::~SetupFlow() {
    // Dialogs first: they are children of the backdrop and hold pointers into the flow.
    delete m_dialog;
    delete m_copying;
}

void SetupFlow::start() {
    m_backdrop->show();
    showWelcome();
}

void SetupFlow::show(QDialog* dialog) {
    if (m_dialog && m_dialog != m_copying) m_dialog->deleteLater();
    m_dialog = dialog;
    dialog->show();
    dialog->activateWindow();
}

void SetupFlow::end(int exitCode) {
    m_pump.stop();
    if (m_dialog) m_dialog->hide();
    m_backdrop->hide();
    emit finished(exitCode);
}

void SetupFlow::showWelcome() {
    auto* d = new WelcomeDialog(m_backdrop.get());
    connect(d->BNext, &QPushButton::clicked, this, &SetupFlow::showDestination);
    connect(d->BCancel, &QPushButton::clicked, this, [this] { end(1); });
    connect(d, &QDialog::rejected, this, [this] { end(1); });
    show(d);
}

void SetupFlow::showDestination() {
    auto* d = new DestinationDialog(QDir::toNativeSeparators(m_destination), m_backdrop.get());
    connect(d->BPrevious, &QPushButton::clicked, this, [this, d] {
        m_destination = d->EDestination->text().trimmed();
        showWelcome();
    });
    connect(d->BNext, &QPushButton::clicked, this, [this, d] {
        const QString dest = d->EDestination->text().trimmed();
        if (const auto problem = Installer::CheckDestination(dest)) {
            QMessageBox::warning(d, tr("Setup"), *problem);
            return;
        }
        m_destination = QDir::cleanPath(dest);
        showFolder();
    });
    connect(d->BCancel, &QPushButton::clicked, this, [this] { end(1); });
    connect(d, &QDialog::rejected, this, [this] { end(1); });
    show(d);
}

void SetupFlow::showFolder() {
    auto* d = new FolderDialog(m_folder, ExistingMenuFolders(m_config.places), m_backdrop.get());
    const auto valid = [d] { d->BNext->setEnabled(IsValidMenuFolder(d->EFolder->text().trimmed())); };
    connect(d->EFolder, &QLineEdit::textChanged, d, valid);
    valid();
    connect(d->BPrevious, &QPushButton::clicked, this, [this, d] {
        m_folder = d->EFolder->text().trimmed();
        showDestination();
    });
    connect(d->BNext, &QPushButton::clicked, this, [this, d] {
        m_folder = d->EFolder->text().trimmed();
        startCopy();
    });
    connect(d->BCancel, &QPushButton::clicked, this, [this] { end(1); });
    connect(d, &QDialog::rejected, this, [this] { end(1); });
    show(d);
}

void SetupFlow::startCopy() {
    m_installer = std::make_unique<Installer>(
        InstallPlan{m_config.payloadFolder, m_destination, m_folder, m_config.places});
    m_copying = new CopyingDialog(m_backdrop.get());
    const auto cancel = [this] {
        m_installer->cancel();
        showEnd();
    };
    connect(m_copying->BCancel, &QPushButton::clicked, this, cancel);
    connect(m_copying, &QDialog::rejected, this, cancel);
    show(m_copying);
    m_pump.start();
}

void SetupFlow::pump() {
    switch (m_installer->step()) {
    case Installer::State::Working:
        m_copying->show(m_installer->currentFile(), m_installer->filePercent(), m_installer->totalPercent());
        return;
    case Installer::State::NeedVolume:
        askForDisk();
        return;
    case Installer::State::Finished:
    case Installer::State::Failed:
        showEnd();
        return;
    }
}

void SetupFlow::askForDisk() {
    m_pump.stop();
    auto* d =
        new DiskChangeDialog(m_installer->neededVolume(), QDir::toNativeSeparators(m_diskFolder), m_copying);
    connect(d->BProceed, &QPushButton::clicked, this, [this, d] {
        m_diskFolder = d->EPath->text().trimmed();
        m_installer->useFolder(m_diskFolder);
        d->hide();
        d->deleteLater();
        m_dialog = m_copying;
        m_pump.start();
    });
    // Cancel, Escape and the window's close button all arrive here, once, through reject().
    connect(d->BCancel, &QPushButton::clicked, d, &QDialog::reject);
    connect(d, &QDialog::rejected, this, [this, d] {
        d->deleteLater();
        m_dialog = m_copying;
        m_installer->cancel();
        showEnd();
    });
    m_dialog = d;
    d->show();
    d->activateWindow();
}

void SetupFlow::showEnd() {
    m_pump.stop();
    const bool installed = m_installer->state() == Installer::State::Finished;
    const QString reason = m_installer->error();
    if (m_copying) {
        m_copying->hide();
        m_copying->deleteLater();
    }
    // A running Korvel keeps the files it had open until it starts again; the one step that
    // takes every such program out of the old files at once is the restart the dialog offers.
    if (installed && m_installer->filesWereInUse()) {
        auto* d = new RebootDialog(m_backdrop.get());
        connect(d, &QDialog::accepted, this, [this, d] {
            const bool reboot = d->RYes->isChecked();
            end(0);
            if (reboot && m_config.reboot) m_config.reboot();
        });
        connect(d, &QDialog::rejected, this, [this] { end(0); });
        show(d);
        return;
    }
    auto* d = new FinishDialog(installed, reason, m_backdrop.get());
    connect(d, &QDialog::finished, this, [this, installed] { end(installed ? 0 : 1); });
    show(d);
}

} // namespace korvel::setup

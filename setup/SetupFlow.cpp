/*
 * Runs the setup as a chain of dialogs over the backdrop. Each dialog is built on demand, wired to
 * the next step, and swapped in by show(), which schedules the previous one for deletion.
 * destination_, folder_ and diskFolder_ outlive each dialog, so going back refills a page with
 * what was typed. The copy runs in pump(), which a zero-interval timer calls once per event-loop
 * turn until the installer asks for a disk or stops. Every path ends in end(), which stops the
 * timer, hides the windows and emits finished.
 */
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
    : QObject(parent), config_(std::move(config)), backdrop_(std::make_unique<TForm1>()),
      destination_(DefaultDestination(config_.places)), folder_(QStringLiteral("Korvel")),
      diskFolder_(config_.payloadFolder) {
    // Interval 0 fires each time the event loop has processed its pending events, so the windows
    // stay responsive while the copy moves on.
    pump_.setInterval(0);
    connect(&pump_, &QTimer::timeout, this, &SetupFlow::pump);
}

SetupFlow::~SetupFlow() {
    // Dialogs first: they are children of the backdrop and hold pointers into the flow.
    delete dialog_;
    delete copying_;
}

void SetupFlow::start() {
    backdrop_->show();
    showWelcome();
}

void SetupFlow::show(QDialog* dialog) {
    // Deleted later rather than now, because show is usually reached from a slot of the old
    // dialog's own button. The copying dialog is spared here; showEnd disposes of it.
    if (dialog_ && dialog_ != copying_) dialog_->deleteLater();
    dialog_ = dialog;
    dialog->show();
    dialog->activateWindow();
}

void SetupFlow::end(int exitCode) {
    // Stopped first, so no further step runs after the result is reported.
    pump_.stop();
    if (dialog_) dialog_->hide();
    backdrop_->hide();
    emit finished(exitCode);
}

void SetupFlow::showWelcome() {
    auto* d = new WelcomeDialog(backdrop_.get());
    connect(d->BNext, &QPushButton::clicked, this, &SetupFlow::showDestination);
    connect(d->BCancel, &QPushButton::clicked, this, [this] { end(1); });
    // rejected covers Escape and the window's close button.
    connect(d, &QDialog::rejected, this, [this] { end(1); });
    show(d);
}

void SetupFlow::showDestination() {
    auto* d = new DestinationDialog(QDir::toNativeSeparators(destination_), backdrop_.get());
    connect(d->BPrevious, &QPushButton::clicked, this, [this, d] {
        // Previous stores the text as typed, unchecked, so it reappears when the user returns.
        destination_ = d->EDestination->text().trimmed();
        showWelcome();
    });
    connect(d->BNext, &QPushButton::clicked, this, [this, d] {
        const QString dest = d->EDestination->text().trimmed();
        // A non-empty answer from CheckDestination is the message to show; the page stays open
        // until the path passes.
        if (const auto problem = Installer::CheckDestination(dest)) {
            QMessageBox::warning(d, tr("Setup"), *problem);
            return;
        }
        // Example: "/opt/Korvel/" is stored as "/opt/Korvel".
        destination_ = QDir::cleanPath(dest);
        showFolder();
    });
    connect(d->BCancel, &QPushButton::clicked, this, [this] { end(1); });
    connect(d, &QDialog::rejected, this, [this] { end(1); });
    show(d);
}

void SetupFlow::showFolder() {
    auto* d = new FolderDialog(folder_, ExistingMenuFolders(config_.places), backdrop_.get());
    const auto valid = [d] { d->BNext->setEnabled(IsValidMenuFolder(d->EFolder->text().trimmed())); };
    connect(d->EFolder, &QLineEdit::textChanged, d, valid);
    // Run once so that Next starts enabled or disabled to match the initial folder name.
    valid();
    connect(d->BPrevious, &QPushButton::clicked, this, [this, d] {
        folder_ = d->EFolder->text().trimmed();
        showDestination();
    });
    connect(d->BNext, &QPushButton::clicked, this, [this, d] {
        folder_ = d->EFolder->text().trimmed();
        startCopy();
    });
    connect(d->BCancel, &QPushButton::clicked, this, [this] { end(1); });
    connect(d, &QDialog::rejected, this, [this] { end(1); });
    show(d);
}

void SetupFlow::startCopy() {
    // A new installer is made for each copy from the pages' final values.
    installer_ = std::make_unique<Installer>(
        InstallPlan{config_.payloadFolder, destination_, folder_, config_.places});
    copying_ = new CopyingDialog(backdrop_.get());
    const auto cancel = [this] {
        installer_->cancel();
        showEnd();
    };
    // Cancel and closing the window both stop the installer and go to the closing dialog.
    connect(copying_->BCancel, &QPushButton::clicked, this, cancel);
    connect(copying_, &QDialog::rejected, this, cancel);
    show(copying_);
    // From here on, pump runs once per event-loop turn.
    pump_.start();
}

void SetupFlow::pump() {
    switch (installer_->step()) {
    case Installer::State::Working:
        // While the copy continues, only the progress display changes and the timer keeps calling.
        copying_->show(installer_->currentFile(), installer_->filePercent(), installer_->totalPercent());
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
    // The timer stays stopped while the prompt is open, so the installer does not step until the
    // user answers.
    pump_.stop();
    // Parented to the copying dialog, so the prompt sits over it and blocks it.
    auto* d =
        new DiskChangeDialog(installer_->neededVolume(), QDir::toNativeSeparators(diskFolder_), copying_);
    connect(d->BProceed, &QPushButton::clicked, this, [this, d] {
        diskFolder_ = d->EPath->text().trimmed();
        // The path is kept in diskFolder_, so the next prompt offers it again.
        installer_->useFolder(diskFolder_);
        d->hide();
        d->deleteLater();
        // The copying dialog becomes current again before the timer restarts.
        dialog_ = copying_;
        pump_.start();
    });
    // Cancel, Escape and the window's close button all arrive here, once, through reject().
    connect(d->BCancel, &QPushButton::clicked, d, &QDialog::reject);
    connect(d, &QDialog::rejected, this, [this, d] {
        d->deleteLater();
        dialog_ = copying_;
        installer_->cancel();
        showEnd();
    });
    // Set directly rather than through show, so the copying dialog beneath stays open.
    dialog_ = d;
    d->show();
    d->activateWindow();
}

void SetupFlow::showEnd() {
    pump_.stop();
    // Read first, from the installer, which outlives the dialogs.
    const bool installed = installer_->state() == Installer::State::Finished;
    const QString reason = installer_->error();
    if (copying_) {
        copying_->hide();
        // Hidden at once; the QPointer copying_ turns null once the deletion runs.
        copying_->deleteLater();
    }
    // A running Korvel keeps the files it had open until it starts again; the one step that
    // takes every such program out of the old files at once is the restart the dialog offers.
    if (installed && installer_->filesWereInUse()) {
        auto* d = new RebootDialog(backdrop_.get());
        connect(d, &QDialog::accepted, this, [this, d] {
            // Read before end(), which hides the dialog.
            const bool reboot = d->RYes->isChecked();
            end(0);
            // The reboot runs only when the user kept Yes and the caller supplied a function.
            if (reboot && config_.reboot) config_.reboot();
        });
        // Closing the reboot prompt still counts as installed.
        connect(d, &QDialog::rejected, this, [this] { end(0); });
        show(d);
        return;
    }
    auto* d = new FinishDialog(installed, reason, backdrop_.get());
    // finished fires on both accept and reject, so the exit code depends only on the installation:
    // 0 when it finished, 1 otherwise.
    connect(d, &QDialog::finished, this, [this, installed] { end(installed ? 0 : 1); });
    show(d);
}

} // namespace korvel::setup

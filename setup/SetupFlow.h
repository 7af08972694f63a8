#pragma once
// The run of the setup: the backdrop, the main sequence of dialogs, the copy with its progress
// and disk-change prompts, and the closing dialog. Everything runs on the event loop; the copy
// goes forward one slice per turn of it.

#include "XdgPlaces.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

namespace korvel::setup {

class CopyingDialog;
class Installer;
class TForm1;

struct SetupConfig {
    QString payloadFolder;
    XdgPlaces places;
    std::function<void()> reboot; // the user chose to restart the computer
};

class SetupFlow : public QObject {
    Q_OBJECT
public:
    explicit SetupFlow(SetupConfig config, QObject* parent = nullptr);
    ~SetupFlow() override;

    void start();
    TForm1* backdrop() const { return backdrop_.get(); }
    QDialog* currentDialog() const { return dialog_; }

signals:
    // 0 when the software was installed, 1 when not.
    void finished(int exitCode);

private:
    void showWelcome();
    void showDestination();
    void showFolder();
    void startCopy();
    void pump();
    void askForDisk();
    void showEnd();
    void show(QDialog* dialog);
    void end(int exitCode);

    SetupConfig config_;
    std::unique_ptr<TForm1> backdrop_;
    QPointer<QDialog> dialog_;
    QPointer<CopyingDialog> copying_;
    std::unique_ptr<Installer> installer_;
    QTimer pump_;
    QString destination_;
    QString folder_;
    QString diskFolder_;
};

} // namespace korvel::setup

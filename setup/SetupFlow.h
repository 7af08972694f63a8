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
    TForm1* backdrop() const { return m_backdrop.get(); }
    QDialog* currentDialog() const { return m_dialog; }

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

    SetupConfig m_config;
    std::unique_ptr<TForm1> m_backdrop;
    QPointer<QDialog> m_dialog;
    QPointer<CopyingDialog> m_copying;
    std::unique_ptr<Installer> m_installer;
    QTimer m_pump;
    QString m_destination;
    QString m_folder;
    QString m_diskFolder;
};

} // namespace korvel::setup

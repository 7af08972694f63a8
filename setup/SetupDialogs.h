#pragma once
// The setup's dialogs. They are views: the flow reads their fields and reacts to their buttons.

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QHBoxLayout;

namespace korvel::setup {

// The frame every dialog shares: the theme picture at the left, the texts to its right, the
// buttons along the bottom.
class SetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetupDialog(QWidget* parent);

protected:
    QLabel* addText(const QString& text);
    QPushButton* addButton(const QString& text);
    QVBoxLayout* body_;
    QHBoxLayout* buttons_;
};

// A dialog of the main sequence, with "< Previous", "Next >" and "Cancel".
class WizardPage : public SetupDialog {
    Q_OBJECT
public:
    explicit WizardPage(QWidget* parent);
    QPushButton* BPrevious;
    QPushButton* BNext;
    QPushButton* BCancel;
};

class WelcomeDialog : public WizardPage {
    Q_OBJECT
public:
    explicit WelcomeDialog(QWidget* parent);
};

class DestinationDialog : public WizardPage {
    Q_OBJECT
public:
    explicit DestinationDialog(const QString& destination, QWidget* parent);
    QLineEdit* EDestination;
    QPushButton* BBrowse;
};

class FolderDialog : public WizardPage {
    Q_OBJECT
public:
    FolderDialog(const QString& folder, const QStringList& existing, QWidget* parent);
    QLineEdit* EFolder;
    QListWidget* LExisting;
};

class CopyingDialog : public SetupDialog {
    Q_OBJECT
public:
    explicit CopyingDialog(QWidget* parent);
    void show(const QString& file, int filePercent, int totalPercent);
    QLabel* LFile;
    QProgressBar* PFile;
    QProgressBar* PTotal;
    QPushButton* BCancel;
};

class DiskChangeDialog : public SetupDialog {
    Q_OBJECT
public:
    DiskChangeDialog(int disk, const QString& path, QWidget* parent);
    QLineEdit* EPath;
    QPushButton* BBrowse;
    QPushButton* BProceed;
    QPushButton* BCancel;
};

// "Setup complete" or "Setup incomplete"; the latter says why below the fixed text.
class FinishDialog : public SetupDialog {
    Q_OBJECT
public:
    FinishDialog(bool complete, const QString& reason, QWidget* parent);
    QPushButton* BFinish;
};

class RebootDialog : public SetupDialog {
    Q_OBJECT
public:
    explicit RebootDialog(QWidget* parent);
    QRadioButton* RYes;
    QRadioButton* RNo;
    QPushButton* BFinish;
};

} // namespace korvel::setup

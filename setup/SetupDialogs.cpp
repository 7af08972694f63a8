/*
 * Builds the setup's dialog windows in code. SetupDialog lays out the shared frame: a painted
 * strip at the left, a column of texts beside it, a sunken rule, and a right-aligned row of
 * buttons. Each derived constructor fills that column through addText and the row through
 * addButton, then exposes its widgets as public fields. Only Browse, which fills a line edit
 * through browseInto, and Finish, which accepts, are connected here. The caller wires every other
 * button and decides what comes next.
 */
#include "SetupDialogs.h"

#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace korvel::setup {

namespace {
// The theme picture: the backdrop's fade, narrowed to a strip.
QPixmap themePicture() {
    // Draws a 120 by 280 strip that fades from pure blue at the top to black at the bottom, with a
    // bold 72-pixel letter centred on it.
    QPixmap pm(120, 280);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(0, 0, 255));
    g.setColorAt(1, Qt::black);
    p.fillRect(pm.rect(), g);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(72);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    // The black copy is drawn first, shifted 3 right and 2 down, so the white copy drawn next
    // covers it except along one edge and reads as a drop shadow.
    p.drawText(pm.rect().translated(3, 2), Qt::AlignCenter, QStringLiteral("K"));
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("K"));
    return pm;
}

QLabel* wrapped(const QString& text) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

void browseInto(QWidget* parent, QLineEdit* edit) {
    // The chooser opens at whatever the field holds now; cancelling returns an empty string, which
    // leaves the field unchanged.
    const QString dir = QFileDialog::getExistingDirectory(parent, QString(), edit->text());
    if (!dir.isEmpty()) edit->setText(dir);
}
} // namespace

SetupDialog::SetupDialog(QWidget* parent) : QDialog(parent) {
    // Window-modal blocks only the window the dialog is parented to, not the whole application.
    setWindowModality(Qt::WindowModal);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel;
    picture->setPixmap(themePicture());
    picture->setAlignment(Qt::AlignTop);
    top->addWidget(picture);
    body_ = new QVBoxLayout;
    // Stretch factor 1 gives the text column all the width the picture leaves.
    top->addLayout(body_, 1);
    outer->addLayout(top, 1);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    buttons_ = new QHBoxLayout;
    // The stretch sits first, so each button added later lands to its right, in the order of the
    // addButton calls, and the row stays right-aligned.
    buttons_->addStretch(1);
    outer->addLayout(buttons_);
    setMinimumWidth(500);
}

QLabel* SetupDialog::addText(const QString& text) {
    // The label is returned so callers can give it a buddy or an object name after it is placed.
    QLabel* l = wrapped(text);
    body_->addWidget(l);
    return l;
}

QPushButton* SetupDialog::addButton(const QString& text) {
    auto* b = new QPushButton(text);
    // Otherwise a QDialog makes whichever push button has focus the default, so Enter would follow
    // focus; here only a button given setDefault reacts to Enter.
    b->setAutoDefault(false);
    buttons_->addWidget(b);
    return b;
}

WizardPage::WizardPage(QWidget* parent) : SetupDialog(parent) {
    BPrevious = addButton(tr("< Previous"));
    BNext = addButton(tr("Next >"));
    BCancel = addButton(tr("Cancel"));
    // Enter anywhere on the page, including inside a line edit, presses Next.
    BNext->setDefault(true);
}

WelcomeDialog::WelcomeDialog(QWidget* parent) : WizardPage(parent) {
    setWindowTitle(tr("Welcome"));
    addText(tr("This program will install the software on your computer."));
    addText(
        tr("It is strongly recommended that you exit all Windows programs before running this setup. If you "
           "need to close any programs, click Cancel to quit the setup and then close the programs."));
    addText(tr("Click Next to continue with the installation."));
    body_->addStretch(1);
    // Nothing comes before the first page.
    BPrevious->setEnabled(false);
}

DestinationDialog::DestinationDialog(const QString& destination, QWidget* parent) : WizardPage(parent) {
    setWindowTitle(tr("Choose Destination Location"));
    addText(tr("Which directory do you want to install this program into?"));
    addText(tr("To install to the directory displayed below, click Next."));
    addText(tr("To install to a different directory, click Browse and select another directory."));
    // The stretch pushes the directory box to the bottom of the column, below the texts.
    body_->addStretch(1);
    auto* box = new QGroupBox(tr("Destination Directory"));
    auto* row = new QHBoxLayout(box);
    EDestination = new QLineEdit(destination);
    BBrowse = new QPushButton(tr("&Browse"));
    // Keeps Enter in the field going to Next rather than to Browse once Browse has had focus.
    BBrowse->setAutoDefault(false);
    row->addWidget(EDestination, 1);
    row->addWidget(BBrowse);
    body_->addWidget(box);
    // The connection is tied to the dialog, so it goes away when the dialog is deleted.
    connect(BBrowse, &QPushButton::clicked, this, [this] { browseInto(this, EDestination); });
}

FolderDialog::FolderDialog(const QString& folder, const QStringList& existing, QWidget* parent)
    : WizardPage(parent) {
    setWindowTitle(tr("Select folder in start menu"));
    // The sentence names the list's key, as the list's own label does.
    auto* intro =
        addText(tr("Setup will add program icons to the Program Folder listed below. You may type a new "
                   "folder name, or select from the E&xisting Folders list."));
    auto* folderLabel = addText(tr("&Program Folder"));
    EFolder = new QLineEdit(folder);
    folderLabel->setBuddy(EFolder);
    body_->addWidget(EFolder);
    auto* listLabel = addText(tr("E&xisting Folders"));
    LExisting = new QListWidget;
    LExisting->addItems(existing);
    // Turning sorting on after adding sorts the items already present, so the list is ascending
    // whatever order the caller passed.
    LExisting->setSortingEnabled(true);
    listLabel->setBuddy(LExisting);
    // The intro sentence carries the same mnemonic as the list's label, so either label sends
    // focus to the list.
    intro->setBuddy(LExisting);
    body_->addWidget(LExisting, 1);
    // Picking an entry copies its name into the field. An empty string arrives when the current
    // item goes away, and ignoring it keeps what the user typed.
    connect(LExisting, &QListWidget::currentTextChanged, EFolder, [this](const QString& t) {
        if (!t.isEmpty()) EFolder->setText(t);
    });
}

CopyingDialog::CopyingDialog(QWidget* parent) : SetupDialog(parent) {
    setWindowTitle(tr("Copying installation files"));
    addText(tr("Processing"));
    // Empty until the first call to show; the object name lets the label be looked up with
    // findChild.
    LFile = addText(QString());
    LFile->setObjectName(QStringLiteral("LFile"));
    addText(tr("File progress"));
    PFile = new QProgressBar;
    // The range 0 to 100 takes the percentages passed to show unchanged; QProgressBar ignores a
    // value outside its range and keeps the previous one.
    PFile->setRange(0, 100);
    body_->addWidget(PFile);
    addText(tr("Total progress"));
    PTotal = new QProgressBar;
    PTotal->setRange(0, 100);
    body_->addWidget(PTotal);
    body_->addStretch(1);
    // The only button, and not a default, so Enter does not cancel the copy.
    BCancel = addButton(tr("Cancel"));
}

// Takes the name of QWidget::show and hides it for calls made through a CopyingDialog pointer; the
// window itself is opened through a QDialog pointer.
void CopyingDialog::show(const QString& file, int filePercent, int totalPercent) {
    LFile->setText(file);
    PFile->setValue(filePercent);
    PTotal->setValue(totalPercent);
}

DiskChangeDialog::DiskChangeDialog(int disk, const QString& path, QWidget* parent) : SetupDialog(parent) {
    setWindowTitle(tr("Setup needs the next disk"));
    // Example: disk 2 reads "Please insert disk number 2".
    addText(tr("Please insert disk number %1").arg(disk));
    addText(
        tr("If the files on this disk can be found in another location, for example, in another drive, enter "
           "its full path or click the Browse button to select its path."));
    // The stretch separates the explanation from the path row at the bottom.
    body_->addStretch(1);
    auto* pathLabel = addText(tr("Path:"));
    auto* row = new QHBoxLayout;
    EPath = new QLineEdit(path);
    pathLabel->setBuddy(EPath);
    BBrowse = new QPushButton(tr("&Browse..."));
    BBrowse->setAutoDefault(false);
    row->addWidget(EPath, 1);
    row->addWidget(BBrowse);
    body_->addLayout(row);
    BProceed = addButton(tr("Proceed"));
    // Proceed and Cancel are left unconnected here; the caller decides what each does.
    BProceed->setDefault(true);
    BCancel = addButton(tr("Cancel"));
    connect(BBrowse, &QPushButton::clicked, this, [this] { browseInto(this, EPath); });
}

FinishDialog::FinishDialog(bool complete, const QString& reason, QWidget* parent) : SetupDialog(parent) {
    // The flag alone chooses the title and the fixed message.
    if (complete) {
        setWindowTitle(tr("Setup complete"));
        addText(tr(
            "The software has been properly installed. You may start the software by clicking on the icon."));
    } else {
        setWindowTitle(tr("Setup incomplete"));
        addText(
            tr("This software has not been properly installed and will not work correctly if you try to use "
               "it."));
        // The reason appears only on the incomplete branch and only when it is non-empty; its
        // label is named so it can be looked up.
        if (!reason.isEmpty()) addText(reason)->setObjectName(QStringLiteral("LReason"));
    }
    body_->addStretch(1);
    BFinish = addButton(tr("Finish"));
    BFinish->setDefault(true);
    // Finish accepts, while Escape or the close button reject, so a caller that must react to
    // either listens to finished.
    connect(BFinish, &QPushButton::clicked, this, &QDialog::accept);
}

RebootDialog::RebootDialog(QWidget* parent) : SetupDialog(parent) {
    setWindowTitle(tr("Reboot windows"));
    addText(
        tr("Several components could not be installed on your system because they were in use. For the "
           "installation to proceed, you will need to reboot your computer. If you decide not to reboot now, "
           "the software will probably not work until you do reboot."));
    RYes = new QRadioButton(tr("Yes, I would like to reboot windows"));
    RNo = new QRadioButton(tr("No, I would not like to reboot windows"));
    // The two radio buttons share a parent and so exclude each other; Yes starts checked, so
    // pressing Finish without a change means reboot.
    RYes->setChecked(true);
    body_->addWidget(RYes);
    body_->addWidget(RNo);
    body_->addStretch(1);
    BFinish = addButton(tr("Finish"));
    BFinish->setDefault(true);
    // Finish only accepts; whoever handles accepted reads the choice from RYes.
    connect(BFinish, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace korvel::setup

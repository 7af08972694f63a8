/*
 * A fixed-size dialog for a server entry's address and password, with its controls placed by
 * absolute coordinates. edit is the entry point: it fills both fields from the TreeEntry's record,
 * runs the dialog modally, and only when OK was clicked writes both fields back and shows the
 * address as the entry's text. The constructor restores the dialog's position and done saves it,
 * both under the kFConnection key.
 */
#include "UConnection.h"

#include "FormPlacement.h"
#include "TreeEntry.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvel {

namespace {
QFrame* rule(QWidget* parent, int x, int y, int w) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(x, y, w, 2);
    return f;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}
} // namespace

TFConnection::TFConnection(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FConnection"));
    setWindowTitle(tr("Connection"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(358, 211);
    // The main window's font, as chosen at start-up.
    if (parent) setFont(parent->font());

    QLabel* heading = label(this, tr("Connection"), 16, 22);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->adjustSize();
    // The rule starts 6 pixels right of the bold heading, or at 88 when the heading is narrower: a
    // heading ending at x = 100 gives a rule from 106 that is 239 wide, ending at 345.
    const int ruleLeft = qMax(88, heading->geometry().right() + 6);
    rule(this, ruleLeft, 29, 345 - ruleLeft);
    label(this, tr("Specify the address of the remote server."), 88, 40);
    EHost = new QLineEdit(this);
    EHost->setObjectName(QStringLiteral("EHost"));
    EHost->setGeometry(88, 66, 233, EHost->sizeHint().height());
    label(this, tr("Specify the connection password to this server."), 88, 104);
    EPassword = new QLineEdit(this);
    EPassword->setObjectName(QStringLiteral("EPassword"));
    EPassword->setEchoMode(QLineEdit::Password);
    // The masking character is code point 42, an asterisk, in place of the style's own.
    EPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    EPassword->setGeometry(88, 122, 233, EPassword->sizeHint().height());
    rule(this, 88, 165, 257);
    BOK = new QPushButton(tr("&OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setGeometry(187, 176, 75, 23);
    BOK->setDefault(true);
    BCancel = new QPushButton(tr("&Cancel"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    BCancel->setGeometry(267, 176, 75, 23);

    setTabOrder(EHost, EPassword);
    setTabOrder(EPassword, BOK);
    setTabOrder(BOK, BCancel);

    // ok is set only here; Enter also reaches this handler through the default button, while
    // Cancel, Escape and the close box leave ok false.
    connect(BOK, &QPushButton::clicked, this, [this] {
        ok = true;
        accept();
    });
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);

    const FormSettings store(QLatin1String(FormSettings::kFConnection));
    korvel::restorePlacement(store, *this, PlacementSet::Position);
}

// Every way of closing passes through done, so the position is saved whether the dialog was
// accepted or rejected.
void TFConnection::done(int r) {
    FormSettings store(QLatin1String(FormSettings::kFConnection));
    korvel::savePlacement(store, *this, PlacementSet::Position);
    store.sync();
    QDialog::done(r);
}

// An item that is not a TreeEntry returns false without showing anything; true means both fields
// and the entry's text now hold the new values.
bool TFConnection::edit(QTreeWidgetItem* item, QWidget* parent) {
    auto* entry = TreeEntry::of(item);
    if (!entry) return false;
    TFConnection dialog(parent);
    dialog.EHost->setText(entry->node.address);
    dialog.EPassword->setText(entry->node.password);
    dialog.EHost->setFocus();
    dialog.exec();
    if (!dialog.ok) return false;
    entry->node.address = dialog.EHost->text();
    entry->node.password = dialog.EPassword->text();
    entry->setText(0, entry->node.address);
    return true;
}

} // namespace korvel

/*
 * The About box: a fixed-size white dialog with a picture drawn from an SVG resource, the version
 * text, a clickable address label and a Close button. The constructor builds and places every
 * control, and showAbout creates one on the stack and runs it modally, so it is destroyed when
 * exec returns. Clicks on the address label reach the dialog's own eventFilter, which opens the
 * address through the shell.
 */
#include "USplash.h"

#include "platform/ShellOpen.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>

namespace korvel {

QString TFSplash::makerAddress() {
    return QStringLiteral("https://korvel.nimbrel.example/");
}

TFSplash::TFSplash(const QString& versionText, const QFont& mainFont, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FSplash"));
    setWindowTitle(QStringLiteral("Korvel"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(270, 214);
    setFont(mainFont);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("IPicture"));
    picture->setGeometry(19, 11, 230, 166);
    // The pixmap is twice the label's size and gets a device pixel ratio of 2 below, so it fills
    // 230 by 166 logical pixels and stays sharp on high-density screens.
    QPixmap pix(230 * 2, 166 * 2);
    pix.fill(Qt::transparent);
    {
        QPainter p(&pix);
        QSvgRenderer(QStringLiteral(":/icons/splash.svg")).render(&p);
    }
    pix.setDevicePixelRatio(2.0);
    picture->setPixmap(pix);

    LVersion = new QLabel(versionText, this);
    LVersion->setObjectName(QStringLiteral("LVersion"));
    LVersion->setFont(mainFont);
    // The version label sits over the picture's area (the picture spans x 19 to 249) and was
    // created after it, so the picture must show through around the text.
    LVersion->setAttribute(Qt::WA_TranslucentBackground);
    QPalette black = LVersion->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    LVersion->setPalette(black);
    LVersion->move(216, 52);
    LVersion->adjustSize();

    LLink = new QLabel(makerAddress(), this);
    LLink->setObjectName(QStringLiteral("LLink"));
    QFont link(QStringLiteral("Tahoma"), 8);
    LLink->setFont(link);
    QPalette blue = LLink->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    LLink->setPalette(blue);
    LLink->setCursor(Qt::PointingHandCursor);
    LLink->move(29, 165);
    LLink->adjustSize();
    // Mouse events on the link label pass through eventFilter before the label sees them.
    LLink->installEventFilter(this);

    BClose = new QPushButton(tr("Close"), this);
    BClose->setObjectName(QStringLiteral("BClose"));
    BClose->setGeometry(183, 180, 75, 23);
    BClose->setDefault(true);
    connect(BClose, &QPushButton::clicked, this, &QDialog::accept);

    // The dialog is centred on the parent's screen only when there is a parent. Without one, the
    // window system picks the place.
    if (QScreen* screen = parent ? parent->screen() : nullptr) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

bool TFSplash::eventFilter(QObject* watched, QEvent* event) {
    // The address opens on release, not on press. Returning true keeps the event from the label.
    if (watched == LLink && event->type() == QEvent::MouseButtonRelease) {
        OpenWithShell(makerAddress(), QString(), QString());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFSplash::showAbout(const QString& versionText, const QFont& mainFont, QWidget* parent) {
    TFSplash box(versionText, mainFont, parent);
    box.exec();
}

} // namespace korvel

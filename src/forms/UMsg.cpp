/*
 * Shows one message in its own top-level window: the constructor builds a framed, read-only text
 * browser and restores the saved placement, or centres the window on the primary screen when none
 * is stored. Closing saves the placement again. The static helpers create a viewer, fill it with
 * HTML or news text, and show it without being modal. Each viewer deletes itself on close, so a
 * pointer the helpers return goes stale once the user closes that window.
 */
#include "UMsg.h"

#include "FormPlacement.h"
#include "ImageList.h"
#include "RtfReader.h"

#include "platform/ShellOpen.h"
#include <QCloseEvent>

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace korvel {

TFMsg::TFMsg(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FMsg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Korvel News"));
    setWindowIcon(ImageList::icon(ImageList::kNews));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(293, 268);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(1, 1, 1, 1);
    RMessage = new QTextBrowser(frame);
    RMessage->setObjectName(QStringLiteral("RMessage"));
    RMessage->setFrameShape(QFrame::NoFrame);
    RMessage->setReadOnly(true);
    // The browser does not follow links itself; a clicked link is handed to the shell with no
    // extra arguments.
    RMessage->setOpenLinks(false);
    connect(RMessage, &QTextBrowser::anchorClicked, this,
            [](const QUrl& url) { OpenWithShell(url.toString(), QString(), QString()); });
    inner->addWidget(RMessage);
    layout->addWidget(frame);

    const FormSettings store(QLatin1String(FormSettings::kFMsg));
    // Without a stored placement, the 293x268 window's centre (146,133) is moved onto the centre
    // of the screen's available area.
    if (!korvel::restorePlacement(store, *this, PlacementSet::Full)) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - rect().center());
        }
    }
}

void TFMsg::closeEvent(QCloseEvent* event) {
    // This runs before the self-deleting widget goes away; sync writes the placement out at once.
    FormSettings store(QLatin1String(FormSettings::kFMsg));
    korvel::savePlacement(store, *this, PlacementSet::Full);
    store.sync();
    QWidget::closeEvent(event);
}

void TFMsg::setMessageHtml(const QString& html) {
    RMessage->setHtml(html);
}

void TFMsg::setMessageText(const QByteArray& text) {
    LoadRichText(*RMessage->document(), text);
}

TFMsg* TFMsg::showMessage(const QString& html) {
    auto* viewer = new TFMsg();
    viewer->setMessageHtml(html);
    viewer->show();
    return viewer;
}

TFMsg* TFMsg::showNews(const QByteArray& text) {
    auto* viewer = new TFMsg();
    viewer->setMessageText(text);
    viewer->show();
    return viewer;
}

} // namespace korvel

/*
 * A one-field input dialog: a bold title panel on the left, a word-wrapped message with a text
 * field, OK and Cancel on the right. setup sets the texts and sizes the window, wider when the
 * title needs room and taller by the message's wrapped height. run shows it modally and returns
 * result_, which showEvent resets to false and only Enter in the field or OK sets to true. The
 * position is restored in the constructor and saved in done under the kFEdit key.
 */
#include "UEdit.h"

#include "FormPlacement.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvel {

namespace {
constexpr int kDesignWidth = 345;
constexpr int kDesignHeight = 145;
// Height of the strip holding the field, the lower rule and the buttons, kept against the bottom
// of the message panel.
constexpr int kBottomHeight = 92;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

QFrame* rule(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}
} // namespace

TFEdit::TFEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FEdit"));
    if (parent) setFont(parent->font());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    PTitle = new QFrame(this);
    PTitle->setObjectName(QStringLiteral("PTitle"));
    LTitle = new QLabel(PTitle);
    LTitle->setObjectName(QStringLiteral("LTitle"));
    QFont bold = LTitle->font();
    bold.setBold(true);
    LTitle->setFont(bold);

    PMessage = new QFrame(this);
    PMessage->setObjectName(QStringLiteral("PMessage"));
    RuleTop = rule(PMessage);
    LMessage = new QLabel(PMessage);
    LMessage->setObjectName(QStringLiteral("LMessage"));
    LMessage->setWordWrap(true);
    LMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // A child of the message panel, so its coordinates are relative to that panel.
    PBottom = new QFrame(PMessage);
    PBottom->setObjectName(QStringLiteral("PBottom"));
    EItem = new QLineEdit(PBottom);
    EItem->setObjectName(QStringLiteral("EItem"));
    RuleBottom = rule(PBottom);
    BOK = new QPushButton(tr("&OK"), PBottom);
    BOK->setObjectName(QStringLiteral("BOK"));
    BCancel = new QPushButton(tr("&Cancel"), PBottom);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    // Enter belongs to the text field, which confirms itself.
    BOK->setAutoDefault(false);
    BCancel->setAutoDefault(false);

    connect(EItem, &QLineEdit::returnPressed, this, [this] {
        result_ = true;
        accept();
    });
    connect(BOK, &QPushButton::clicked, this, [this] {
        result_ = true;
        accept();
    });
    connect(BCancel, &QPushButton::clicked, this, [this] {
        result_ = false;
        reject();
    });

    setTabOrder(EItem, BOK);
    setTabOrder(BOK, BCancel);
    // The design size is used until setup resizes the window for its texts.
    setFixedSize(kDesignWidth, kDesignHeight);
    layoutPanels();
    const FormSettings store(QLatin1String(FormSettings::kFEdit));
    korvel::restorePlacement(store, *this, PlacementSet::Position);
}

void TFEdit::done(int r) {
    FormSettings store(QLatin1String(FormSettings::kFEdit));
    korvel::savePlacement(store, *this, PlacementSet::Position);
    store.sync();
    QDialog::done(r);
}

// Places every panel from the current window size and the title panel's width, so it must run
// after each setFixedSize. Cancel sits at mw - 84 and OK at mw - 167, leaving 8 pixels between
// them: for mw = 265, OK at 98 and Cancel at 181.
void TFEdit::layoutPanels() {
    const int w = width(), h = height();
    // The fallback of 80 is used while the title panel has no width.
    const int titleWidth = PTitle->width() > 0 ? PTitle->width() : 80;
    PTitle->setGeometry(0, 0, titleWidth, h);
    LTitle->move(16, 14);
    LTitle->adjustSize();
    PMessage->setGeometry(titleWidth, 0, w - titleWidth, h);
    const int mw = PMessage->width();
    RuleTop->setGeometry(0, 21, mw, 2);
    LMessage->move(8, 32);
    // Tied to the panel's bottom, so a taller window adds room for the message above the strip.
    PBottom->setGeometry(0, PMessage->height() - kBottomHeight, mw, kBottomHeight);
    EItem->setGeometry(9, 3, 248, EItem->sizeHint().height());
    RuleBottom->setGeometry(0, 42, mw, 2);
    BCancel->setGeometry(mw - kButtonWidth - 9, 56, kButtonWidth, kButtonHeight);
    BOK->setGeometry(mw - 2 * kButtonWidth - 17, 56, kButtonWidth, kButtonHeight);
}

// Two passes: the first layout gives the message panel its width, so the label's wrapped height
// can be measured; the window then grows by that height and is laid out again. A title 60 pixels
// wide gives titleWidth 80 and width max(345, 80 + 248 + 18) = 346, so the message panel is 266
// wide and the label 236.
void TFEdit::setup(const QString& caption, const QString& title, const QString& message) {
    setWindowTitle(caption);
    LTitle->setText(title);
    const int titleWidth = QFontMetrics(LTitle->font()).horizontalAdvance(title) + 20;
    PTitle->resize(titleWidth, PTitle->height());
    // A wide title may leave no room for the field: the window widens with it.
    const int width = qMax(kDesignWidth, titleWidth + 248 + 18);
    setFixedSize(width, kDesignHeight);
    layoutPanels();
    const int labelWidth = PMessage->width() - 30;
    LMessage->setText(message);
    messageHeight_ = LMessage->heightForWidth(labelWidth);
    // heightForWidth gives a negative value when the label cannot report one; the size hint's
    // height is used instead.
    if (messageHeight_ < 0) messageHeight_ = LMessage->sizeHint().height();
    LMessage->resize(labelWidth, messageHeight_);
    setFixedSize(width, kDesignHeight + messageHeight_);
    layoutPanels();
    LMessage->resize(labelWidth, messageHeight_);
}

// A null character restores normal echo and clears the style sheet; any other character turns on
// password echo with that character's code point as the mask.
void TFEdit::setMask(QChar mask) {
    EItem->setEchoMode(mask.isNull() ? QLineEdit::Normal : QLineEdit::Password);
    EItem->setStyleSheet(
        mask.isNull() ? QString() : QStringLiteral("lineedit-password-character: %1").arg(mask.unicode()));
}

void TFEdit::setText(const QString& text) {
    EItem->setText(text);
}

QString TFEdit::text() const {
    return EItem->text();
}

// result_ is reset on each showing, so a dialog run again and closed by the close box reports
// false even after an earlier OK.
void TFEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    result_ = false;
    EItem->setFocus();
}

// exec blocks until the dialog closes; the result comes from result_, not from exec's return
// value.
bool TFEdit::run() {
    exec();
    return result_;
}

} // namespace korvel

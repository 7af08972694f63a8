// The Options dialog's pages, one builder each, in the order the page control shows them, and
// the two layouts of its buttons (the normal pair, and the side pair of a compact window).
#include "forms/UOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDial>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Design geometry: the page control and the two button pairs (the side pair lies to the right of
// the page control, outside the normal client area, and is what a compact window shows).
const QRect kPagesRect(8, 8, 360, 400);
const QRect kOkRect(208, 416, 75, 25);
const QRect kCancelRect(291, 416, 75, 25);
const QRect kSideOkRect(378, 30, 75, 25);
const QRect kSideCancelRect(378, 62, 75, 25);

// Sets the Qt object name and hands back the same pointer with its own type, so the call can wrap
// a `new` expression and still be assigned to a typed member.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Word wrap lets a long explanation fold to the width of its section instead of widening the page.
QLabel* note(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// A titled section with its explanation line on top.
QGroupBox* section(const QString& title, const QString& text, QVBoxLayout*& body) {
    // `body` is an out parameter. It receives the box's new layout, and the caller adds the
    // section's widgets to it. Each later call overwrites it, so a section's widgets must be added
    // before the next call to section. An empty text adds no label.
    auto* box = new QGroupBox(title);
    body = new QVBoxLayout(box);
    if (!text.isEmpty()) body->addWidget(note(text));
    return box;
}

// Password boxes show "*" whatever the platform's mask is.
class StarMaskStyle : public QProxyStyle {
public:
    // Only the password-character hint is answered here. Every other hint goes to the wrapped
    // style, so the boxes look the same as any other line edit.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

} // namespace

// The hotkey box: every key (Tab and shortcuts included) and every mouse press or move over it
// goes to the hotkey capture; nothing is typed into it.
class HotkeyBox : public QLineEdit {
public:
    // Mouse tracking makes MouseMove arrive without a button held. Disabling the input method
    // keeps composed text from reaching the box outside KeyPress. With no context menu, a right
    // click shows nothing.
    explicit HotkeyBox(TFOptions& dialog) : dialog_(dialog) {
        setMouseTracking(true);
        setAttribute(Qt::WA_InputMethodEnabled, false);
        setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    bool event(QEvent* e) override {
        switch (e->type()) {
        // Accepting the override makes Qt deliver the key as a KeyPress to this box instead of
        // firing a shortcut, such as the buttons' &OK and &Cancel mnemonics.
        case QEvent::ShortcutOverride:
            e->accept();
            return true;
        // These events are intercepted before QLineEdit::event sees them. Tab therefore never
        // moves focus, and the line edit never inserts text.
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
            dialog_.hotkeyEvent(e);
            // The press also takes focus, so the keys that follow come to this box.
            if (e->type() == QEvent::MouseButtonPress) setFocus(Qt::MouseFocusReason);
            e->accept();
            return true;
        // Releases and double clicks are accepted and dropped, so the line edit's own cursor
        // placement and word selection never run.
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            e->accept();
            return true;
        default:
            // Painting, focus and the other events still go to the line edit so it draws as usual.
            return QLineEdit::event(e);
        }
    }

private:
    // The box holds a reference, not ownership. It sits inside a page of the dialog's page
    // control, so the dialog outlives it.
    TFOptions& dialog_;
};

// Tab order follows the addTab calls. The hidden page goes last with an empty caption, and its tab
// is hidden. The page widget still exists, so its field holds a value without a visible tab.
void TFOptions::buildPages() {
    pages_ = named(new QTabWidget(this), "PageControl");
    pages_->setGeometry(kPagesRect);
    // Six captions share the page control's width; keep the tabs narrow enough to show them all.
    pages_->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    pages_->addTab(buildGeneral(), QStringLiteral("General"));
    pages_->addTab(buildPreferences(), QStringLiteral("Preferences"));
    pages_->addTab(buildAudio(), QStringLiteral("Audio"));
    pages_->addTab(buildVolume(), QStringLiteral("Volume"));
    pages_->addTab(buildSpeech(), QStringLiteral("Speech"));
    pages_->addTab(buildServer(), QStringLiteral("Server"));
    hiddenPage_ = buildHidden();
    pages_->addTab(hiddenPage_, QString());
    pages_->setTabVisible(pages_->indexOf(hiddenPage_), false);

    // With auto-default off, none of the four buttons becomes the dialog's default button just by
    // taking focus.
    auto button = [this](const char* name, const QString& caption, const QRect& rect) {
        auto* b = named(new QPushButton(caption, this), name);
        b->setGeometry(rect);
        b->setAutoDefault(false);
        return b;
    };
    // Both pairs are always created. Both OK buttons accept and both Cancel buttons reject, so
    // either pair closes the dialog the same way.
    ok_ = button("BOK", QStringLiteral("&OK"), kOkRect);
    cancel_ = button("BCancel", QStringLiteral("&Cancel"), kCancelRect);
    sideOk_ = button("BOK2", QStringLiteral("&OK"), kSideOkRect);
    sideCancel_ = button("BCancel2", QStringLiteral("&Cancel"), kSideCancelRect);
    for (QPushButton* b : {ok_, sideOk_})
        connect(b, &QPushButton::clicked, this, &TFOptions::accept);
    for (QPushButton* b : {cancel_, sideCancel_})
        connect(b, &QPushButton::clicked, this, &TFOptions::reject);
}

QWidget* TFOptions::buildGeneral() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QVBoxLayout* body = nullptr;

    layout->addWidget(
        section(QStringLiteral("Identity"),
                QStringLiteral("Provide your unique user identity to be displayed to other users."), body));
    // The explanation line sits above the edit because section adds it first.
    EIdentity = named(new QLineEdit, "EIdentity");
    body->addWidget(EIdentity);

    layout->addWidget(section(QStringLiteral("Transmit"), QString(), body));
    // The two radio buttons end up in the same group box, and auto-exclusive radio buttons with a
    // shared parent allow only one to be checked.
    RPTT = named(new QRadioButton(QStringLiteral("Push To Talk")), "RPTT");
    RVOX = named(new QRadioButton(QStringLiteral("Voice Activated")), "RVOX");
    body->addWidget(RPTT);
    body->addWidget(RVOX);

    layout->addWidget(section(QStringLiteral("Hotkey"),
                              QStringLiteral("Specify the hotkey used with push to talk operation."), body));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Hotkey:")));
    // The box is given the dialog, so its key and mouse events reach hotkeyEvent.
    EDIHotKey = named(new HotkeyBox(*this), "EDIHotKey");
    row->addWidget(EDIHotKey);
    body->addLayout(row);
    // The stretch pushes the sections to the top of the page.
    layout->addStretch();
    return page;
}

QWidget* TFOptions::buildPreferences() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // These three check boxes sit directly on the page, outside any section.
    CServer = named(new QCheckBox(QStringLiteral("Always activate the server upon startup")), "CServer");
    CMinimized = named(new QCheckBox(QStringLiteral("Always minimize on startup")), "CMinimized");
    CSound = named(new QCheckBox(QStringLiteral("Play connect sounds")), "CSound");
    layout->addWidget(CServer);
    layout->addWidget(CMinimized);
    layout->addWidget(CSound);

    QVBoxLayout* body = nullptr;
    layout->addWidget(section(QStringLiteral("Users"), QString(), body));
    CShowVersion = named(new QCheckBox(QStringLiteral("Show version")), "CShowVersion");
    CShowPacketLoss = named(new QCheckBox(QStringLiteral("Show packet loss statistics")), "CShowPacketLoss");
    body->addWidget(CShowVersion);
    body->addWidget(CShowPacketLoss);

    layout->addWidget(section(QStringLiteral("Activation"),
                              QStringLiteral("Adjust the voice activation sensitivity level."), body));
    auto* row = new QHBoxLayout;
    TVoxLevel = named(new QSlider(Qt::Horizontal), "TVoxLevel");
    // A range of 0..100 with ticks every 10 gives eleven tick marks, from 0 to 100.
    TVoxLevel->setRange(0, 100);
    TVoxLevel->setTickInterval(10);
    TVoxLevel->setTickPosition(QSlider::TicksBothSides);
    row->addWidget(TVoxLevel);
    row->addWidget(new QLabel(QStringLiteral("Less Sensitivity")));
    body->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget* TFOptions::buildAudio() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QVBoxLayout* body = nullptr;
    layout->addWidget(section(QStringLiteral("DirectX"), QString(), body));
    // RDirectX and RWave are in a row layout, but that layout belongs to the DirectX box. That
    // makes the box their shared parent, so only one of the two can be checked. The check boxes in
    // the same box are independent.
    RDirectX = named(new QRadioButton(QStringLiteral("DirectX")), "RDirectX");
    RWave = named(new QRadioButton(QStringLiteral("Wave")), "RWave");
    auto* row = new QHBoxLayout;
    row->addWidget(RDirectX);
    row->addWidget(RWave);
    body->addLayout(row);
    CDSWaveIn = named(new QCheckBox(QStringLiteral("Use DirectX for audio input")), "CDSWaveIn");
    CPCMConvert =
        named(new QCheckBox(QStringLiteral("Use PCM software conversion for audio output")), "CPCMConvert");
    CTweak1 = named(new QCheckBox(QStringLiteral("Use tweak for recording acceleration")), "CTweak1");
    body->addWidget(CDSWaveIn);
    body->addWidget(CPCMConvert);
    body->addWidget(CTweak1);
    CLowLatency = named(new QCheckBox(QStringLiteral("Low-latency playback")), "CLowLatency");
    CSuppressNoise = named(new QCheckBox(QStringLiteral("Suppress background noise")), "CSuppressNoise");
    body->addWidget(CLowLatency);
    body->addWidget(CSuppressNoise);

    layout->addWidget(
        section(QStringLiteral("Recording"), QStringLiteral("Specify the recording device."), body));
    // Both device combo boxes are left empty here.
    CRecord = named(new QComboBox, "CRecord");
    body->addWidget(CRecord);
    layout->addWidget(
        section(QStringLiteral("Playback"), QStringLiteral("Specify the playback device."), body));
    CPlay = named(new QComboBox, "CPlay");
    body->addWidget(CPlay);
    layout->addStretch();
    return page;
}

QWidget* TFOptions::buildVolume() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QVBoxLayout* body = nullptr;
    layout->addWidget(
        section(QStringLiteral("Levels"), QStringLiteral("Adjust the volume of the speakers."), body));
    // The lambda captures `body` by reference and adds each block to the current section, Levels.
    // Both calls must therefore come before the next call to section replaces `body`. The group
    // box takes `name`, and the caller renames the returned slider.
    auto mixerBlock = [&](const char* name, const QString& title, bool meter) {
        auto* block = named(new QGroupBox(title), name);
        auto* row = new QHBoxLayout(block);
        row->addWidget(new QLabel(QStringLiteral("Volume:")));
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        row->addWidget(slider);
        // Only the Play Control block asks for a meter, so exactly one widget is named PlayLevel.
        // It starts at 0 with no text.
        if (meter) {
            auto* level = named(new QProgressBar, "PlayLevel");
            level->setRange(0, 100);
            level->setValue(0);
            level->setTextVisible(false);
            level->setMaximumWidth(60);
            row->addWidget(level);
        }
        body->addWidget(block);
        return slider;
    };
    micVolume_ =
        named(mixerBlock("MixerMicrophone", QStringLiteral("Microphone"), false), "MicrophoneVolume");
    speakerVolume_ =
        named(mixerBlock("MixerPlayControl", QStringLiteral("Play Control"), true), "PlayControlVolume");

    layout->addWidget(
        section(QStringLiteral("Microphone"),
                QStringLiteral("Adjust the microphone audio recording volume by boosting the db. "), body));
    auto* row = new QHBoxLayout;
    WVolume1 = named(new QDial, "WVolume1");
    // With wrapping off, turning the dial past 8 stops there instead of jumping back to 1.
    WVolume1->setRange(1, 8);
    WVolume1->setNotchesVisible(true);
    WVolume1->setWrapping(false);
    WVolume1->setFixedSize(56, 56);
    row->addWidget(WVolume1);
    row->addWidget(new QLabel(QStringLiteral("0-48 db")));
    row->addStretch();
    body->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget* TFOptions::buildSpeech() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The two check boxes sit above the Speech section rather than inside it.
    CSpeech = named(new QCheckBox(QStringLiteral("Disable speech features")), "CSpeech");
    CSpeakConnect =
        named(new QCheckBox(QStringLiteral("Speak user's identity when they connect")), "CSpeakConnect");
    layout->addWidget(CSpeech);
    layout->addWidget(CSpeakConnect);
    QVBoxLayout* body = nullptr;
    // A label shows its text as is: one ampersand.
    layout->addWidget(section(QStringLiteral("Speech"),
                              QStringLiteral("Specify the computer generated voice for the command & control "
                                             "battlefield sequencer."),
                              body));
    // All three voices share the Speech box, so only one can be checked.
    CFemale = named(new QRadioButton(QStringLiteral("Female")), "CFemale");
    CMale1 = named(new QRadioButton(QStringLiteral("Male 1")), "CMale1");
    CMale2 = named(new QRadioButton(QStringLiteral("Male 2")), "CMale2");
    body->addWidget(CFemale);
    body->addWidget(CMale1);
    body->addWidget(CMale2);
    layout->addStretch();
    return page;
}

QWidget* TFOptions::buildServer() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QVBoxLayout* body = nullptr;
    // One style is shared by both password edits. setStyle does not take ownership, so parenting
    // the style to the dialog makes the dialog delete it.
    auto* mask = new StarMaskStyle;
    mask->setParent(this);
    // The lambda captures `mask` by reference, and both of its calls run before this method
    // returns.
    auto password = [&](const char* name) {
        auto* edit = named(new QLineEdit, name);
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyle(mask);
        return edit;
    };
    layout->addWidget(section(QStringLiteral("Password"),
                              QStringLiteral("Specify the password required to connect to this server."),
                              body));
    EPassword = password("EPassword");
    body->addWidget(EPassword);
    body->addWidget(
        note(QStringLiteral("Specify the password required to access the administrative features.")));
    EAdminPassword = password("EAdminPassword");
    body->addWidget(EAdminPassword);

    layout->addWidget(
        section(QStringLiteral("Compress"),
                QStringLiteral("Specify the server's compression level for voice communications."), body));
    // The three levels share the Compress box, so exactly one can be checked once any is chosen.
    RCodec1 = named(new QRadioButton(QStringLiteral("High Compression (4.8kbps)")), "RCodec1");
    RCodec2 = named(new QRadioButton(QStringLiteral("Medium Compression (8.5kbps)")), "RCodec2");
    RCodec3 = named(new QRadioButton(QStringLiteral("Medium Compression (13kbps)")), "RCodec3");
    body->addWidget(RCodec1);
    body->addWidget(RCodec2);
    body->addWidget(RCodec3);
    layout->addStretch();
    return page;
}

QWidget* TFOptions::buildHidden() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // HH gives a 24-hour clock with seconds. For example, 2:05:09 pm shows as 14:05:09.
    DLastMsg = named(new QDateTimeEdit, "DLastMsg");
    DLastMsg->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    layout->addWidget(DLastMsg);
    layout->addStretch();
    return page;
}

void TFOptions::makeCompact() {
    compact_ = true;
    // The width reaches 10 px past the side pair: right() is 378+75-1 = 452, plus 1 is 453, plus
    // 10 gives 463. The height stops 20 px below the page control: bottom() is 8+400-1 = 407, plus
    // 1 is 408, plus 20 gives 428.
    setFixedSize(kSideOkRect.right() + 1 + 10, kPagesRect.bottom() + 1 + 20);
}

} // namespace korvel

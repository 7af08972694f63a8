/*
 * Edits an Options model through a modal, fixed-size dialog. Each control writes into its model
 * field through a connection that checks refreshing_, so refreshControls can copy the model into
 * the controls without the setters echoing back. Build order matters: pages, then connections,
 * then controls, then the device lists, then the stored options. OK saves and then applies the
 * transmit mode, voice and speech through the actions. Cancel reloads the stored options and drops
 * the edits. The mixer is activated while the dialog is shown and deactivated when it hides.
 */
#include "forms/UOptions.h"

#include "settings/FormSettings.h"
#include "settings/OptionsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDial>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

namespace korvel {

TFOptions::TFOptions(Options& options, IOptionsServices& services, IOptionsActions& actions, QWidget* parent,
                     ScreenSource screen)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      options_(options), services_(services), actions_(actions), screen_(std::move(screen)) {
    setObjectName(QLatin1String(FormSettings::kFOptions));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(kDesignWidth, kDesignHeight);
    buildPages();
    connectModel();
    refreshControls();

    {
        const FormSettings store(QLatin1String(FormSettings::kFOptions));
        restorePlacement(store, *this, PlacementSet::Position, screen_);
    }
    // The device lists are filled before LoadOptions so that refreshControls can clamp the stored
    // record and play indexes against the real counts. SaveOptions then writes the clamped indexes
    // and the position straight back.
    FillRecordDevices();
    FillPlayDevices();
    LoadOptions();
    SaveOptions();
    // A screen no taller than kCompactScreenHeight gets the compact layout.
    if (screen_().geometry.height() <= kCompactScreenHeight) makeCompact();
}

void TFOptions::setHotkeyCapture(IHotkeyCapture* capture) {
    // A null capture falls back to nullCapture_, so hotkeyEvent can always call through capture_
    // without checking it.
    capture_ = capture ? capture : &nullCapture_;
}

void TFOptions::connectModel() {
    // Each group makes its radio buttons exclusive; it is parented to the dialog and freed with
    // it.
    auto group = [this](std::initializer_list<QRadioButton*> buttons) {
        auto* g = new QButtonGroup(this);
        for (QRadioButton* b : buttons)
            g->addButton(b);
    };
    group({RPTT, RVOX});
    group({RDirectX, RWave});
    group({CFemale, CMale1, CMale2});
    group({RCodec1, RCodec2, RCodec3});

    Options& o = options_;
    auto text = [this](QLineEdit* edit, QString Options::*member) {
        connect(edit, &QLineEdit::textChanged, this, [this, member](const QString& t) {
            if (!refreshing_) options_.*member = t;
        });
    };
    text(EIdentity, &Options::EIdentity);
    text(EPassword, &Options::EPassword);
    text(EAdminPassword, &Options::EAdminPassword);

    auto flag = [this](QAbstractButton* button, bool Options::*member) {
        connect(button, &QAbstractButton::toggled, this, [this, member](bool on) {
            if (!refreshing_) options_.*member = on;
        });
    };
    flag(RPTT, &Options::RPTT);
    flag(RVOX, &Options::RVOX);
    flag(CServer, &Options::CServer);
    flag(CMinimized, &Options::CMinimized);
    flag(CSound, &Options::CSound);
    flag(CShowVersion, &Options::CShowVersion);
    flag(CShowPacketLoss, &Options::CShowPacketLoss);
    flag(RDirectX, &Options::RDirectX);
    flag(RWave, &Options::RWave);
    flag(CDSWaveIn, &Options::CDSWaveIn);
    flag(CPCMConvert, &Options::CPCMConvert);
    flag(CTweak1, &Options::CTweak1);
    flag(CLowLatency, &Options::CLowLatency);
    flag(CSuppressNoise, &Options::CSuppressNoise);
    flag(CSpeech, &Options::CSpeech);
    flag(CSpeakConnect, &Options::CSpeakConnect);
    flag(CFemale, &Options::CFemale);
    flag(CMale1, &Options::CMale1);
    flag(CMale2, &Options::CMale2);
    flag(RCodec1, &Options::RCodec1);
    flag(RCodec2, &Options::RCodec2);
    flag(RCodec3, &Options::RCodec3);

    connect(TVoxLevel, &QSlider::valueChanged, this, [this](int v) {
        if (!refreshing_) options_.TVoxLevel = v;
    });
    // The microphone boost is applied as the dial turns, before OK, not only written into the
    // model.
    connect(WVolume1, &QDial::valueChanged, this, [this](int v) {
        if (refreshing_) return;
        options_.WVolume1 = v;
        services_.ApplyMicrophoneBoost(v);
    });
    // These two connections have no refreshing_ guard, so any index change, including clear() or
    // setCurrentIndex(-1) while a list is refilled, is written straight into gRecord and gPlay.
    connect(CRecord, &QComboBox::currentIndexChanged, this, [&o](int i) { o.gRecord = i; });
    connect(CPlay, &QComboBox::currentIndexChanged, this, [&o](int i) { o.gPlay = i; });
    connect(DLastMsg, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& t) {
        if (!refreshing_) options_.DLastMsg = t;
    });

    // clicked fires only on user action, not on setChecked, so refreshControls never refills the
    // device lists.
    connect(RDirectX, &QRadioButton::clicked, this, [this] { backEndClicked(false); });
    connect(RWave, &QRadioButton::clicked, this, [this] { backEndClicked(true); });
    // A voice change is remembered here and reset on each show; accept calls ApplyVoice only when
    // it is set.
    for (QRadioButton* voice : {CFemale, CMale1, CMale2})
        connect(voice, &QRadioButton::clicked, this, [this] { voiceChanged_ = true; });

    // The mixer sliders drive the system mixer directly and are not part of the model.
    connect(micVolume_, &QSlider::valueChanged, this, [this](int v) {
        if (!refreshing_) services_.SetMixerVolume(IOptionsServices::MixerLine::Microphone, v);
    });
    connect(speakerVolume_, &QSlider::valueChanged, this, [this](int v) {
        if (!refreshing_) services_.SetMixerVolume(IOptionsServices::MixerLine::Speakers, v);
    });
}

void TFOptions::refreshControls() {
    const Options& o = options_;
    refreshing_ = true;
    EIdentity->setText(o.EIdentity);
    RPTT->setChecked(o.RPTT);
    RVOX->setChecked(o.RVOX);
    EDIHotKey->setText(o.EDIHotKey);
    CServer->setChecked(o.CServer);
    CMinimized->setChecked(o.CMinimized);
    CSound->setChecked(o.CSound);
    CShowVersion->setChecked(o.CShowVersion);
    CShowPacketLoss->setChecked(o.CShowPacketLoss);
    TVoxLevel->setValue(o.TVoxLevel);
    RDirectX->setChecked(o.RDirectX);
    RWave->setChecked(o.RWave);
    CDSWaveIn->setChecked(o.CDSWaveIn);
    CPCMConvert->setChecked(o.CPCMConvert);
    CTweak1->setChecked(o.CTweak1);
    CLowLatency->setChecked(o.CLowLatency);
    CSuppressNoise->setChecked(o.CSuppressNoise);
    WVolume1->setValue(o.WVolume1);
    CSpeech->setChecked(o.CSpeech);
    CSpeakConnect->setChecked(o.CSpeakConnect);
    CFemale->setChecked(o.CFemale);
    CMale1->setChecked(o.CMale1);
    CMale2->setChecked(o.CMale2);
    EPassword->setText(o.EPassword);
    EAdminPassword->setText(o.EAdminPassword);
    RCodec1->setChecked(o.RCodec1);
    RCodec2->setChecked(o.RCodec2);
    RCodec3->setChecked(o.RCodec3);
    DLastMsg->setDateTime(o.DLastMsg);
    refreshing_ = false;
    // The model holds what the lists really show: an index past the list selects nothing.
    const int32_t record = o.gRecord;
    const int32_t play = o.gPlay;
    CRecord->setCurrentIndex(record >= 0 && record < CRecord->count() ? record : -1);
    CPlay->setCurrentIndex(play >= 0 && play < CPlay->count() ? play : -1);
    options_.gRecord = CRecord->currentIndex();
    options_.gPlay = CPlay->currentIndex();
}

void TFOptions::LoadOptions() {
    OptionsStore::load(options_);
    refreshControls();
}

void TFOptions::SaveOptions() {
    // The model's indexes are taken from the lists as they stand, so what is saved is always what
    // the user sees.
    options_.gRecord = CRecord->currentIndex();
    options_.gPlay = CPlay->currentIndex();
    FormSettings store(QLatin1String(FormSettings::kFOptions));
    OptionsStore::save(store, options_);
    savePlacement(store, *this, PlacementSet::Position, false, screen_);
    store.sync();
}

void TFOptions::SaveLastNews() {
    // While the dialog is hidden, a full save is done. While it is open, only the last-news value
    // is written, so edits the user has not yet confirmed stay unsaved.
    if (!isVisible()) {
        SaveOptions();
        return;
    }
    FormSettings store(QLatin1String(FormSettings::kFOptions));
    OptionsStore::saveLastNews(store, options_);
}

void TFOptions::FillRecordDevices() {
    CRecord->clear();
    CRecord->addItems(services_.RecordDevices());
    CRecord->setCurrentIndex(-1); // a combo box picks its first item by itself
    selectDefaultRecordDevice();
}

void TFOptions::FillPlayDevices() {
    CPlay->clear();
    CPlay->addItems(services_.PlayDevices(RDirectX->isChecked()));
    CPlay->setCurrentIndex(-1);
    selectDefaultPlayDevice();
}

void TFOptions::selectDefaultRecordDevice() {
    // An existing pick is kept, and an empty list stays at -1.
    if (CRecord->currentIndex() >= 0 || CRecord->count() == 0) return;
    auto firstContaining = [this](QLatin1String word) {
        for (int i = 0; i < CRecord->count(); ++i)
            if (CRecord->itemText(i).toUpper().contains(word)) return i;
        return -1;
    };
    // The match is case-insensitive through toUpper. With DirectX the first item containing
    // "DIRECT" wins; otherwise the first containing "WAVE IN", else item 0. For example, under the
    // wave back end, items "Mic" and "Wave In Line" pick 1.
    int pick = RDirectX->isChecked() ? firstContaining(QLatin1String("DIRECT")) : -1;
    if (pick < 0) pick = firstContaining(QLatin1String("WAVE IN"));
    CRecord->setCurrentIndex(pick < 0 ? 0 : pick);
}

void TFOptions::selectDefaultPlayDevice() {
    if (CPlay->currentIndex() < 0 && CPlay->count() > 0) CPlay->setCurrentIndex(0);
}

void TFOptions::backEndClicked(bool wave) {
    // This is the same rule showEvent applies: the DS wave-in option is off under the wave back
    // end.
    CDSWaveIn->setEnabled(!wave);
    FillRecordDevices();
    FillPlayDevices();
}

// A key press goes to KeyDown, and also to KeyPress when it produces text. Any other event counts
// as the pointer over the box. The capture fills EDIHotKey in the model, which is then echoed into
// the edit under refreshing_.
void TFOptions::hotkeyEvent(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        capture_->KeyDown(key, options_);
        if (!key.text().isEmpty()) capture_->KeyPress(key, options_);
    } else {
        capture_->MouseOverBox(options_);
    }
    refreshing_ = true;
    EDIHotKey->setText(options_.EDIHotKey);
    refreshing_ = false;
}

void TFOptions::showEvent(QShowEvent* event) {
    if (parentWidget()) setFont(parentWidget()->font());
    // The hidden page's tab is hidden again on every show, and the dialog opens on the first page.
    pages_->setTabVisible(pages_->indexOf(hiddenPage_), false);
    pages_->setCurrentIndex(0);
    RCodec1->setEnabled(services_.CodecAvailable(1));
    RCodec2->setEnabled(services_.CodecAvailable(2));
    RCodec3->setEnabled(services_.CodecAvailable(3));
    voiceChanged_ = false;
    // When the mixer cannot be activated, or a line has no volume, that slider is disabled and set
    // to 0. refreshing_ keeps these setValue calls from being sent back to the mixer.
    const bool mixer = services_.ActivateMixer();
    refreshing_ = true;
    for (auto [slider, line] : {std::pair{micVolume_, IOptionsServices::MixerLine::Microphone},
                                std::pair{speakerVolume_, IOptionsServices::MixerLine::Speakers}}) {
        const std::optional<int> v = mixer ? services_.MixerVolume(line) : std::nullopt;
        slider->setEnabled(v.has_value());
        slider->setValue(v.value_or(0));
    }
    refreshing_ = false;
    CDSWaveIn->setEnabled(!RWave->isChecked());
    QDialog::showEvent(event);
}

void TFOptions::hideEvent(QHideEvent* event) {
    // This pairs with the ActivateMixer call in showEvent.
    services_.DeactivateMixer();
    QDialog::hideEvent(event);
}

void TFOptions::accept() {
    // Saving comes first, so the apply actions run after the new options are stored.
    SaveOptions();
    actions_.ApplyTransmitMode();
    if (voiceChanged_) actions_.ApplyVoice();
    actions_.ActivateSpeech();
    QDialog::accept();
}

void TFOptions::reject() {
    // Reloading from the store and refreshing the controls puts every edited field back to its
    // saved value.
    LoadOptions();
    QDialog::reject();
}

} // namespace korvel

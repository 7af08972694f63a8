#include "DesktopApp.h"

#include "app/AudioOptionsServices.h"
#include "app/PttTrigger.h"
#include "audio/AudioChains.h"
#include "audio/AudioSystem.h"
#include "core/ClientRole.h"
#include "core/ServerRole.h"
#include "forms/NewsCheck.h"
#include "forms/UCommand.h"
#include "forms/UMain.h"
#include "forms/UMsg.h"
#include "forms/UOptions.h"
#include "input/KeyboardHook.h"
#include "input/Speech.h"
#include "input/SpeechPlayer.h"
#include "platform/SingleInstance.h"
#include "platform/StopSignals.h"
#include "settings/FormSettings.h"
#include "voice/ClientVoice.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QSystemTrayIcon>
#include <QThread>
#include <cstdlib>

namespace korvel {

namespace {
constexpr auto kInstanceName = "KorvelOneInstance";
constexpr qint64 kServerFlushMs = 2000;
} // namespace

DesktopApp::DesktopApp(QStringList arguments, QObject* parent)
    : QObject(parent), arguments_(std::move(arguments)) {}

DesktopApp::~DesktopApp() {
    if (!shutDown_) ShutDown();
    // The roles refer to the window and the voice path; they go first, the window last.
    client_.reset();
    speechPlayer_.reset();
    speech_.reset();
    server_.reset();
    FCommand.reset();
    FOptions.reset();
    optionsServices_.reset();
    // The window still saves as it goes away: it takes the learned range back from the capture
    // handler first.
    if (FMain) FMain->setVoxRange(nullptr);
    voice_.reset();
    audioSystem_.reset();
    FMain.reset();
    // With the main window gone, so is the block shared with the hook library.
    if (hook_) hook_->ReleaseBlock();
}

void DesktopApp::CreateForms() {
    FMain = std::make_unique<TFMain>(MainActions{options_, *this, *this, *this, *this}, mainStore_);
    connect(FMain.get(), &TFMain::closing, this, [this] {
        ShutDown();
        emit finished();
    });
    // The input devices: chosen now, opened at the window's first activation.
    input_.setInform([this](const QString& text) { FMain->messages().Inform(text); });
    {
        const FormSettings store{QLatin1String(kInputGroup)};
        const QString stored = store.readString(QLatin1String(kInputBackend)).value_or(QString());
        input_.SetUpDirectInput(DirectInput::configFromEnvironment(stored, QGuiApplication::platformName()));
    }
    FMain->installEventFilter(this);

    // The sound devices are the system's, unless KORVEL_AUDIO names files to stand in for them.
    audioSystem_ = AudioSystem::fromEnvironment();
    voice_ = std::make_unique<ClientVoice>(*audioSystem_, options_, ports_, FMain->messages(), input_);
    // The capture handler learns the voice-activation range from the stored bounds on; the
    // window saves it from there, so a close at any moment saves what was learned.
    FMain->setVoxRange(&voice_->session().transmitter().gVoxRange);
    hook_ = std::make_unique<KeyboardHook>(
        [this] { return FMain ? static_cast<unsigned long>(FMain->winId()) : 0UL; });
    voice_->pushToTalk().setHookPressed([this] { return hook_->pressed(); });
    optionsServices_ = std::make_unique<AudioOptionsServices>(*audioSystem_, voice_->chains(), options_);

    // The options are read and written back once as they are made, so the store always holds
    // every value.
    FOptions = std::make_unique<TFOptions>(options_, *optionsServices_, optionsActions_, FMain.get());
    FOptions->setHotkeyCapture(&hotkeyCapture_);

    // The command window is made hidden; loading and saving its table once makes the table live
    // from the start, and the store hold every value.
    FCommand = std::make_unique<TFCommand>(voice_->commands(), hotkeyCapture_);
    FCommand->LoadCommands();
    FCommand->SaveCommands();

    // Each news message opens a viewer of its own; a newer stamp is stored with the options.
    news_ = std::make_unique<NewsCheck>(
        options_, [this] { FOptions->SaveLastNews(); },
        [](const QByteArray& text) { TFMsg::showNews(text); });
    connect(&TMsg, &QTimer::timeout, news_.get(), &NewsCheck::StartNewsCheck);

    server_ =
        std::make_unique<ServerRole>(options_, ports_, [this] { return client_ && client_->LoopbackMode(); });
    connect(server_.get(), &ServerRole::runningChanged, this, [this](bool running) {
        if (!running) FMain->serverStopped();
    });
    connect(server_.get(), &ServerRole::portError, this,
            [this](const QString& text) { FMain->messages().Inform(text); });

    speech_ = std::make_unique<Speech>(options_);
    client_ = std::make_unique<ClientRole>(options_, ports_, *FMain, FMain->prompt(), FMain->messages(),
                                           *voice_, *voice_, *speech_);
    wireVoice();
    LocalServerHooks hooks;
    hooks.running = [this] { return server_->isRunning(); };
    hooks.start = [this] { return FMain->setServerButton(true); };
    client_->SetLocalServer(std::move(hooks));
}

void DesktopApp::wireVoice() {
    voice_->setClient(client_.get());
    connect(voice_.get(), &ClientVoice::levelChanged, FMain.get(),
            [this](int level) { FMain->MMLevel1->setValue(std::abs(level)); });
}

bool DesktopApp::eventFilter(QObject* watched, QEvent* event) {
    if (FMain && watched == FMain.get() && event->type() == QEvent::WindowActivate) input_.AcquireDevices();
    return QObject::eventFilter(watched, event);
}

void DesktopApp::OptionsActions::ApplyTransmitMode() {
    app_.ApplyTransmitMode();
}
void DesktopApp::OptionsActions::ApplyVoice() {
    app_.speech_->ApplyVoice();
}
void DesktopApp::OptionsActions::ActivateSpeech() {
    app_.speech_->ActivateSpeech();
}

void DesktopApp::ApplyTransmitMode() {
    if (!voice_) return;
    voice_->ApplyTransmitMode();
    if (directInput()) return;
    if (voice_->transmitState().gPushToTalk)
        hook_->HookKeyboard(options_.gKey);
    else
        hook_->UnhookKeyboard();
}

void DesktopApp::listenForTrigger() {
    // `Korvel --ptt=...` from a key binding of the desktop holds and releases the hotkey.
    trigger_ = std::make_unique<PttTriggerServer>();
    connect(trigger_.get(), &PttTriggerServer::command, this, [this](PttCommand c) {
        PushToTalk& ptt = voice_->pushToTalk();
        switch (c) {
        case PttCommand::Down:
            ptt.setExternalHeld(true);
            break;
        case PttCommand::Up:
            ptt.setExternalHeld(false);
            break;
        case PttCommand::Toggle:
            ptt.setExternalHeld(!ptt.externalHeld());
            break;
        }
    });
    trigger_->listen(PttTriggerServer::socketPath());
}

void DesktopApp::chooseFont() {
    const bool tahoma = QFontDatabase::families().contains(QStringLiteral("Tahoma"));
    const QFont font(tahoma ? QStringLiteral("Tahoma") : QStringLiteral("MS Sans Serif"), 8);
    FMain->setFont(font);
    FMain->menuBar()->setFont(font);
}

bool DesktopApp::StartUp() {
    // The program's own values first: the window's captions and the version the client sends.
    FMain->serverStopped(); // "Server: OFF"
    FMain->setWindowTitle(QStringLiteral("Korvel"));
    version_ = ReadProgramVersion();
    FMain->versionText = version_.Text;
    client_->SetProgramVersion(version_.Major, version_.Minor);
    // The recording tweak and the device threads' priority, read once for the whole run.
    voice_->chains().ApplyCaptureTweak();

    chooseFont();

    // Switches on the command line; the roles read the ports only as they open their sockets.
    ApplySwitches(ports_, arguments_.mid(1));

    // Speech: the engine loads on its own thread, and plays on the playback device.
    speech_->CreateSpeech();
    if (SpeechEngine* engine = speech_->gTextToSpeech())
        speechPlayer_ = std::make_unique<SpeechPlayer>(*engine, *audioSystem_, voice_->codecs(), options_);

    // One copy per user; a second one ends without showing a window.
    instance_ = std::make_unique<SingleInstance>(QString::fromLatin1(kInstanceName));
    if (instance_->alreadyRunning()) {
        FMain->close();
        if (!shutDown_) ShutDown();
        return false;
    }

    // The tray, and the socket through which a key binding of the desktop reaches this copy.
    FMain->enableTray();
    listenForTrigger();

    // The hook library watches the key only in push-to-talk mode without devices of our own.
    ApplyTransmitMode();

    // Speech on, as far as the engine allows.
    speech_->ActivateSpeech();

    // The hosted server; a port that is taken is reported and the client role goes on.
    if (options_.CServer && !FMain->serverButtonDown()) FMain->setServerButton(true);

    // The window, unless only the tray should show. Without a tray to come back from, the
    // window starts minimised instead of hidden.
    if (!options_.CMinimized) {
        FMain->show();
        // A program's first window comes up active; without a window manager to see to that,
        // we ask for it (the first activation opens the input devices).
        FMain->activateWindow();
    } else if (!QSystemTrayIcon::isSystemTrayAvailable())
        FMain->showMinimized();

    // The news check runs once, a second after start-up.
    TMsg.setSingleShot(true);
    TMsg.setInterval(1000);
    TMsg.start();
    return true;
}

void DesktopApp::ShutDown() {
    if (shutDown_) return;
    shutDown_ = true;
    TMsg.stop();
    // No news check outlives the window it would show its news beside.
    news_.reset();
    // The client link goes with the client role's socket; the devices stop first so no
    // capture block arrives for a client that is gone.
    if (voice_) {
        voice_->StopAudio();
        voice_->setClient(nullptr);
    }
    if (client_) client_.reset();
    // The server: every open connection is closed and listening stops.
    if (server_ && server_->isRunning()) server_->StopServer();
    if (FMain) FMain->serverStopped();
    // The removals queued by the stop go out before the connections are torn down with the
    // role, within a bound: the program may be ending for the system's logout.
    if (server_ && server_->openConnections() > 0) {
        QEventLoop wait;
        QTimer poll;
        QElapsedTimer since;
        since.start();
        connect(&poll, &QTimer::timeout, &wait, [&] {
            if (server_->openConnections() == 0 || since.elapsed() > kServerFlushMs) wait.quit();
        });
        poll.start(10);
        wait.exec();
    }

    // Without input devices of our own the hook library watched the key; it stops.
    if (hook_ && !directInput()) hook_->UnhookKeyboard();
    // The server's datagram ports go with its tables.
    server_.reset();
    // The single-instance lock, and the trigger socket that came with it.
    trigger_.reset();
    if (instance_) instance_->release();
}

void DesktopApp::CloseOnStopSignals() {
    if (stopSignals_) return;
    stopSignals_ = std::make_unique<StopSignals>();
    connect(stopSignals_.get(), &StopSignals::received, this, &DesktopApp::RequestClose);
}

void DesktopApp::RequestClose() {
    if (shutDown_ || !FMain) return;
    // A dialog (or a menu) runs its own loop with a handler of ours waiting beneath it, and the
    // client's wait for a closing link does the same: shutting down there would pull the roles
    // out from under those handlers. So the dialogs are dismissed as their Cancel would, and the
    // window closes once the event loop is back at the top.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
        QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(10, this, &DesktopApp::RequestClose);
        return;
    }
    FMain->close();
}

// --- What the main window asks ----------------------------------------------------------

const TcUserTable& DesktopApp::clientUsers() const {
    static const TcUserTable none;
    return client_ ? client_->state().TcUser : none;
}

const TcChannelTable& DesktopApp::clientChannels() const {
    static const TcChannelTable none;
    return client_ ? client_->state().TcChannel : none;
}

int32_t DesktopApp::serverNode() const {
    return client_ ? client_->state().ServerNode : 0;
}

void DesktopApp::clearServerNode() {
    if (client_) client_->ClearServerNode();
}

bool DesktopApp::clientConnected() const {
    return client_ && client_->IsConnected();
}

int32_t DesktopApp::currentChannel() const {
    return client_ ? client_->state().CurrentChannel : 0;
}

void DesktopApp::connectSelected() {
    if (client_) client_->Connect();
}

void DesktopApp::kickUsers(const QList<int32_t>& users) {
    if (client_) client_->Kick(users);
}

void DesktopApp::muteUsers(const QList<int32_t>& users) {
    if (client_) client_->Mute(users);
}

void DesktopApp::addChannel() {
    if (client_) client_->AddChannel();
}

void DesktopApp::deleteChannel(int32_t channel) {
    if (client_) client_->DeleteChannels({channel});
}

void DesktopApp::sendJoinChannel(int32_t channel) {
    if (client_) client_->JoinChannel(channel);
}

void DesktopApp::disconnectClient() {
    if (client_) client_->Disconnect();
}

void DesktopApp::startLoopback() {
    if (client_) client_->SetLoopbackMode(true);
}

void DesktopApp::stopLoopback() {
    if (client_) client_->SetLoopbackMode(false);
}

bool DesktopApp::serverListening() const {
    return server_ && server_->isRunning();
}

QString DesktopApp::startServer() {
    return server_ ? server_->StartServer() : QString();
}

void DesktopApp::stopServer() {
    if (server_) server_->StopServer();
}

void DesktopApp::showOptions() {
    FOptions->exec();
}

// The command table reads its hotkeys from the raw keyboard state.
bool DesktopApp::commandWindowAvailable() const {
    return input_.gDirectInput;
}

void DesktopApp::showCommand() {
    FCommand->setFont(FMain->font());
    FCommand->show();
    FCommand->raise();
    FCommand->activateWindow();
}

void DesktopApp::checkNewsNow() {
    if (news_) news_->ShowNewsAgain();
}

} // namespace korvel

#pragma once
// The composition root of the desktop program: it owns the options, the port plan, both roles
// and the windows, hands each what it needs, and runs the start-up and shut-down sequences.

#include "app/HotkeyCapture.h"
#include "core/ClientInterfaces.h"
#include "core/Options.h"
#include "core/Ports.h"
#include "forms/MainActions.h"
#include "forms/MainWindowStore.h"
#include "forms/OptionsServices.h"
#include "input/DirectInput.h"
#include "platform/ProgramVersion.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace korvel {

class AudioOptionsServices;
class ClientRole;
class ClientVoice;
class KeyboardHook;
class NewsCheck;
class PttTriggerServer;
class ServerRole;
class SingleInstance;
class Speech;
class SpeechPlayer;
class StopSignals;
class TFCommand;
class TFMain;
class AudioSystem;
class TFOptions;

class DesktopApp : public QObject,
                   public IClientQueries,
                   public IClientRequests,
                   public IHostedServer,
                   public IOtherWindows {
    Q_OBJECT
public:
    explicit DesktopApp(QStringList arguments, QObject* parent = nullptr);
    ~DesktopApp() override;

    // Creates the main window, the options and the command window, in this order, and the
    // roles behind them.
    void CreateForms();
    // The start-up sequence. False when another copy runs: the program has already shut down.
    bool StartUp();
    // The shut-down sequence; runs once, when the main window closes.
    void ShutDown();
    bool shutDown() const { return shutDown_; }
    // SIGINT, SIGTERM and SIGHUP end the program as closing the main window does.
    void CloseOnStopSignals();
    // Closes the main window once no dialog or wait of ours is open; a request made from inside
    // one dismisses the dialogs and waits for the handlers under them to finish first.
    void RequestClose();

    TFMain* mainWindow() const { return FMain.get(); }
    ServerRole* server() const { return server_.get(); }
    ClientRole* client() const { return client_.get(); }
    ClientVoice* voice() const { return voice_.get(); }
    TFCommand* commandWindow() const { return FCommand.get(); }
    DirectInput& input() { return input_; }
    KeyboardHook* keyboardHook() const { return hook_.get(); }
    PttTriggerServer* pttTrigger() const { return trigger_.get(); }
    NewsCheck* news() const { return news_.get(); }
    Speech* speech() const { return speech_.get(); }
    SpeechPlayer* speechPlayer() const { return speechPlayer_.get(); }
    Options& options() { return options_; }
    PortConfig& ports() { return ports_; }
    const ProgramVersion& version() const { return version_; }

    const Options& options() const { return options_; }

    // What the main window asks: the client's state, its requests, the server, the windows.
    const TcUserTable& clientUsers() const override;
    const TcChannelTable& clientChannels() const override;
    int32_t serverNode() const override;
    bool clientConnected() const override;
    int32_t currentChannel() const override;
    void clearServerNode() override;
    void connectSelected() override;
    void kickUsers(const QList<int32_t>& users) override;
    void muteUsers(const QList<int32_t>& users) override;
    void addChannel() override;
    void deleteChannel(int32_t channel) override;
    void sendJoinChannel(int32_t channel) override;
    void disconnectClient() override;
    void startLoopback() override;
    void stopLoopback() override;
    bool serverListening() const override;
    QString startServer() override;
    void stopServer() override;
    void showOptions() override;
    bool commandWindowAvailable() const override;
    void showCommand() override;
    void checkNewsNow() override;

    // Where the stored choice of input backend lives (a group of its own in the store).
    static constexpr const char* kInputGroup = "Input";
    static constexpr const char* kInputBackend = "Backend";

signals:
    // The shut-down sequence has run; the event loop may end.
    void finished();

protected:
    // The main window's activations acquire the input devices.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseFont();
    // The transmit mode from the Push To Talk choice; without input devices of our own, the
    // keyboard hook follows it.
    void ApplyTransmitMode();
    // Input devices of our own read the hotkey (from the window's creation on, though they
    // open at its first activation); the hook library is then left alone.
    bool directInput() const { return input_.gDirectInput; }
    void listenForTrigger();

    QStringList arguments_;
    Options options_;
    PortConfig ports_;
    ProgramVersion version_;
    SettingsMainStore mainStore_;

    // What OK in the Options dialog sets in motion.
    class OptionsActions : public IOptionsActions {
    public:
        explicit OptionsActions(DesktopApp& app) : app_(app) {}
        void ApplyTransmitMode() override;
        void ApplyVoice() override;
        void ActivateSpeech() override;

    private:
        DesktopApp& app_;
    };
    // Made with the forms, so the client role can speak; its engine comes at start-up.
    std::unique_ptr<Speech> speech_;
    std::unique_ptr<SpeechPlayer> speechPlayer_;

    void wireVoice();

    std::unique_ptr<TFMain> FMain;
    // The raw keyboard and mouse state; every key reads as released until the main window's
    // first activation opens it.
    DirectInput input_;
    HotkeyCapture hotkeyCapture_{input_, [this] { return directInput(); }};
    std::unique_ptr<AudioSystem> audioSystem_;
    std::unique_ptr<ClientVoice> voice_;
    std::unique_ptr<AudioOptionsServices> optionsServices_;
    OptionsActions optionsActions_{*this};
    std::unique_ptr<TFOptions> FOptions;
    std::unique_ptr<TFCommand> FCommand;
    std::unique_ptr<ServerRole> server_;
    std::unique_ptr<ClientRole> client_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<KeyboardHook> hook_;
    std::unique_ptr<PttTriggerServer> trigger_;
    std::unique_ptr<StopSignals> stopSignals_;
    QTimer TMsg;
    std::unique_ptr<NewsCheck> news_;
    bool shutDown_ = false;
};

} // namespace korvel

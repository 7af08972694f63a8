/*
 * Answers the capture handler's three roles from this session. Connection questions come from the
 * client's state, talk messages become control-link calls, push to talk is forwarded when one is
 * set, and voice datagrams go out through the sender over cUDPAudioOut. Without a client, every
 * question gets a neutral answer (not muted, index and channel 0) and every message is dropped.
 * Each received datagram is first signalled and then handed to the reception.
 */
#include "audio/VoiceSession.h"

#include "core/ClientRole.h"

#include <QCoreApplication>

namespace korvel {

// The transmitter gets the session itself as link, connection and push to talk, so each of its
// calls lands in the private overrides below. The sender gets out_ and a callback that runs the
// event loop's pending events.
VoiceSession::VoiceSession(const Options& options, const PortConfig& ports, TransmitState& state,
                           const VoiceState& voice, QObject* parent)
    : QObject(parent), options_(options), ports_(ports),
      sender_(out_, [] { QCoreApplication::processEvents(); }), in_(
                                                                    [this](int chain, const QByteArray& d) {
                                                                        emit datagramReceived(chain, d);
                                                                        reception_.DataIn(chain, d);
                                                                    },
                                                                    this),
      reception_(voice), transmitter_(state, voice, *this, *this, *this) {
    // The transmitter reads the sensitivity bar through this pointer at every block, so a changed
    // option needs no re-wiring.
    transmitter_.setVoxLevelSource(&options_.TVoxLevel);
    reception_.setLowLatencySource(&options_.CLowLatency);
}

VoiceSession::~VoiceSession() = default;

QHostAddress VoiceSession::localAddress() const {
    // A null bind address means binding to any local interface.
    if (client_ && !client_->BindAddress().isNull()) return client_->BindAddress();
    return QHostAddress(QHostAddress::Any);
}

void VoiceSession::ActivatePorts() {
    // Closing first makes a repeated activation start from closed ports, and every early return
    // below leaves all four closed.
    DeactivatePorts();
    if (!client_) return;
    // The control link has already resolved the server's name: a second look-up could give
    // another address, or another family, than the one the server knows this user by.
    const QHostAddress server = client_->ServerHost();
    if (server.isNull()) return;
    out_.setRemote(server, ports_.serverUdpPort(client_->state().OwnIndex));
    // A send port that fails to open leaves the receive ports closed.
    if (!out_.activate(localAddress())) return;
    in_.activate(localAddress(), ports_.clientUdpPort(0));
}

void VoiceSession::DeactivatePorts() {
    out_.deactivate();
    in_.deactivate();
}

void VoiceSession::BlockReady(const QByteArray& block, int32_t tapLevel) {
    transmitter_.DSPInterfaceInBufferReady(block, tapLevel);
}

bool VoiceSession::SelfMuted() const {
    return client_ && client_->state().SelfMuted;
}
int32_t VoiceSession::OwnIndex() const {
    return client_ ? client_->state().OwnIndex : 0;
}
int32_t VoiceSession::CurrentChannel() const {
    return client_ ? client_->state().CurrentChannel : 0;
}

void VoiceSession::SendTalkState(bool on) {
    if (!client_) return;
    if (on)
        client_->SendTalkStart();
    else
        client_->SendTalkStop();
}

void VoiceSession::SendTalkTargetMessage(bool on, int32_t, int32_t channel) {
    // The role names its own index as the user, which is the user push to talk passes.
    if (client_) client_->SendTalkTarget(on, channel);
}

void VoiceSession::ReadInputState(KeyboardState& keyboard, MouseState& mouse) {
    // Cleared first, so without push to talk every key and button reads as released.
    keyboard.fill(0);
    mouse.fill(0);
    if (ptt_) ptt_->ReadInputState(keyboard, mouse);
}

void VoiceSession::CheckPushToTalk(const KeyboardState& keyboard, const MouseState& mouse) {
    if (ptt_) ptt_->CheckPushToTalk(keyboard, mouse);
}

void VoiceSession::TickTalkTail() {
    if (ptt_) ptt_->TickTalkTail();
}

void VoiceSession::FinishPushToTalk() {
    if (ptt_) ptt_->FinishPushToTalk();
}

} // namespace korvel

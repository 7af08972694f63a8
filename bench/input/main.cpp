// Cost of one ReadInputState + CheckPushToTalk + TickTalkTail, as the capture handler runs them
// once per block, with the X11 backend on a real X server: with nothing held, with the hotkey
// held, and while the hotkey goes up and down through XTest between blocks (each edge then also
// sends its talk-target messages, here to a link that drops them). Printed beside the period of
// a capture block of each codec level.

#include "audio/CodecManager.h"
#include "input/DirectInput.h"
#include "input/PushToTalk.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

// After every Qt and Korvel header: Xlib's macros would clash with them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace korvel;
using Clock = std::chrono::steady_clock;

namespace {

struct DropLink : ITransmitLink {
    void SendVoiceDatagram(const QByteArray&) override {}
    void SendBeginMarker() override {}
    void SendEndMarker(int32_t) override {}
    void SendTalkTargetOn(int32_t, int32_t) override {}
    void SendTalkTargetOff(int32_t, int32_t) override {}
    void SendTalkState(bool) override {}
    void SendTalkTargetMessage(bool, int32_t, int32_t) override {}
};

struct Connection : IConnectionState {
    bool SelfMuted() const override { return false; }
    int32_t OwnIndex() const override { return 1; }
    int32_t CurrentChannel() const override { return 0; }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QByteArray display = qgetenv("KORVEL_TEST_DISPLAY");
    if (display.isEmpty()) display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        std::fprintf(stderr, "bench_input: needs an X server (DISPLAY or KORVEL_TEST_DISPLAY)\n");
        return 1;
    }

    DirectInput::Config config;
    config.backend = DirectInput::Backend::XInput2;
    config.display = QString::fromLocal8Bit(display);
    DirectInput input;
    input.SetUpDirectInput(config);
    input.AcquireDevices();
    if (!input.Available()) {
        std::fprintf(stderr, "bench_input: no XInput 2.2 on %s\n", display.constData());
        return 1;
    }
    Display* x = XOpenDisplay(display.constData());
    if (!x) return 1;
    const KeyCode f12 = XKeysymToKeycode(x, XStringToKeysym("F12"));

    Options options;
    options.gKey1 = 0x58; // F12
    TransmitState state;
    DropLink link;
    Connection connection;
    PushToTalk ptt(state, options, input, link, connection);
    ptt.ApplyTransmitMode();

    auto run = [&](int blocks, int toggleEvery) {
        KeyboardState keyboard;
        MouseState mouse;
        Clock::duration spent{};
        bool down = false;
        for (int i = 0; i < blocks; ++i) {
            if (toggleEvery && i % toggleEvery == 0) {
                down = !down;
                XTestFakeKeyEvent(x, f12, down ? True : False, CurrentTime);
                XSync(x, False); // the event is on its way to our connection before the block
            }
            const auto t0 = Clock::now();
            ptt.ReadInputState(keyboard, mouse);
            ptt.CheckPushToTalk(keyboard, mouse);
            ptt.TickTalkTail();
            spent += Clock::now() - t0;
        }
        if (down) {
            XTestFakeKeyEvent(x, f12, False, CurrentTime);
            XSync(x, False);
        }
        return std::chrono::duration<double, std::micro>(spent).count() / blocks;
    };

    std::printf("capture block period:");
    CodecManager codecs;
    for (int level = 1; level <= 3; ++level) {
        const auto format = codecs.suggest(WaveFormat::referencePcm(), CodecManager::tagForLevel(level));
        if (format && format->avgBytesPerSec)
            std::printf("  level %d %.1f ms", level, 1000.0 * format->blockAlign / format->avgBytesPerSec);
    }
    std::printf("\n");
    run(2000, 0); // warm up
    const double idle = run(200000, 0);
    XTestFakeKeyEvent(x, f12, True, CurrentTime);
    XSync(x, False);
    QCoreApplication::processEvents();
    const double held = run(200000, 0);
    XTestFakeKeyEvent(x, f12, False, CurrentTime);
    XSync(x, False);
    const double edges = run(20000, 10);
    std::printf("per block: %.3f us idle, %.3f us hotkey held, %.3f us with an edge every 10 blocks "
                "(goal: under 5 us)\n",
                idle, held, edges);
    XCloseDisplay(x);
    return 0;
}

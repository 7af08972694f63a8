# Private services for the tests: a PulseAudio daemon with a null sink, an X server and a D-Bus
# session bus.
# Each lives in a temporary folder and is stopped by its PID.
# shellcheck shell=bash

KORVEL_SERVICES_DIR=""
KORVEL_PIDS=()

start_services() {
    KORVEL_SERVICES_DIR=$(mktemp -d /tmp/korvel-services.XXXXXX)
    start_pulseaudio
    start_xvfb
    start_session_bus
    trap stop_services EXIT
}

start_pulseaudio() {
    local d="$KORVEL_SERVICES_DIR/pulse"
    mkdir -p "$d/runtime" "$d/state"
    cat > "$d/default.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$d/runtime/native
load-module module-null-sink sink_name=korvel_null norewinds=1 sink_properties=device.description=Korvel_Null_Output
load-module module-remap-source source_name=korvel_mic master=korvel_null.monitor channels=1 source_properties=device.description=Korvel_Null_Microphone
set-default-sink korvel_null
set-default-source korvel_mic
PA
    export PULSE_RUNTIME_PATH="$d/runtime" PULSE_STATE_PATH="$d/state" PULSE_SERVER="unix:$d/runtime/native"
    pulseaudio -n -F "$d/default.pa" --daemonize=no --exit-idle-time=-1 --disallow-exit \
        --use-pid-file=no --log-target=file:"$d/log" >/dev/null 2>&1 &
    KORVEL_PIDS+=($!)
    local i
    for i in $(seq 1 100); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "PulseAudio did not start; see $d/log" >&2
    return 1
}

start_xvfb() {
    local n
    for n in $(seq 90 120); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    # -noreset: a desktop never resets under its programs; a server that resets whenever its
    # last client leaves refuses the next one that comes in the meantime.
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$KORVEL_SERVICES_DIR/xvfb.log" 2>&1 &
    KORVEL_PIDS+=($!)
    export KORVEL_TEST_DISPLAY=":$n"
    local i
    for i in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && return 0
        sleep 0.05
    done
    echo "Xvfb did not start" >&2
    return 1
}

# A session bus of our own: tests put their fake desktop services on it, never on the user's.
start_session_bus() {
    local out="$KORVEL_SERVICES_DIR/dbus"
    mkdir -p "$out"
    # The session bus's own rules, but no service directories: nothing of the machine's is ever
    # started on this bus.
    cat > "$out/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$out</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$out/session.conf" --nofork --nopidfile --print-address=3 \
        3>"$out/address" >"$out/log" 2>&1 &
    KORVEL_PIDS+=($!)
    local i
    for i in $(seq 1 100); do
        if [ -s "$out/address" ]; then
            KORVEL_TEST_DBUS=$(head -n1 "$out/address")
            export KORVEL_TEST_DBUS
            return 0
        fi
        sleep 0.05
    done
    echo "dbus-daemon did not start; see $out/log" >&2
    return 1
}

stop_services() {
    local p
    for p in "${KORVEL_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${KORVEL_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
    KORVEL_PIDS=()
    [ -n "$KORVEL_SERVICES_DIR" ] && rm -rf "$KORVEL_SERVICES_DIR"
    KORVEL_SERVICES_DIR=""
}

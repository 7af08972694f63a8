#!/usr/bin/env python3
"""Mouth-to-ear latency on loopback, with the file backend.

For each codec level a korvel-server runs on loopback; per run a listener bot records its three
slots (--record) and a speaker bot talks a WAV file (--talk) made at run time with sox: 0.3 s of
silence, then a 600 Hz tone, 1 s or 5 s in all. Push to talk is held for the whole file.

  mouth = talk_started.time_ms (wall clock at the start of the capture buffer that took the
          file's first sample) + the tone's onset in the talk file
  ear   = recorded.origin_ms (wall clock at the origin of the listener's time axis) + the tone's
          onset in slot1.wav
  mouth-to-ear = ear - mouth

Onset: the first sample reaching a quarter of the file's peak that is followed by 40 ms whose
5 ms stretches reach it on average (so a click is no onset); the same rule on both sides. On
average, not every one of them: at 4.8 kbit/s (level 1) Opus renders the steady tone with an
envelope that swings by up to 18 dB from one 5 ms stretch to the next (stretch peaks of 4000 to
32767 on this tone), and a rule that wants every stretch of the 40 ms loud waits for the first
40 ms without a dip. Encoded and decoded on its own, no transport in between, the tone then
began 6 to 74 ms late (median 14 ms), in steps of about 20 ms, depending only on where its
onset fell in the codec's frame; on average it begins 5 to 11 ms late (median 6 ms, the
codec's own delay, as at 8.5 kbit/s). Through the bench the old rule also made the talk's
length count: the 5 s recordings reach a higher peak (32592-32768, clipped, against 30321 for
1 s), which lifts the limit into the dips of the tone's first frames, and the same recordings
measured a median of 124 ms (107-125) with 5 s talks against 106 ms with 1 s talks; on
average, 106-109 ms for both. At the higher levels the envelope is steady and both rules find
the same onsets.

What the design holds back before the tone can be heard (d = one encoded block, 40 ms at every
level), from the count of voice datagrams the speaker reports (talk_closed.sent):
  - a transmission shorter than 2 x gCodecBytesPerSec bytes (the 1 s talk: 45 blocks or so)
    plays only from its end marker, which leaves with the 20th block counted from the one that
    saw the key released; the tone is held back by the whole transmission plus the closing
    block: (sent + 1) x d;
  - a longer one (5 s) starts playing once 2 x gCodecBytesPerSec bytes have arrived, and the
    tone plays as far into the playback as it lay in the transmission:
    ceil(2 x bytesPerSec / blockBytes) x d = 2 s at every level.
Our excess is mouth-to-ear minus that; the goal is at most 100 ms. A StallWatch beside the runs
shows how late a plain 10 ms sleep wakes on the machine meanwhile, which bounds what a single
run can lose to the scheduler.

With --low-latency every run is made twice, the listener once as the design has it and once
with "Low-latency playback" (korvel-bot --low-latency): its adaptive jitter buffer starts a slot
at one block plus its allowance, so there is no hold-back to subtract and the goal is on
mouth-to-ear itself: a median of at most 120 ms (150 ms through PulseAudio). The listener
reports the blocks its jitter buffers concealed, the underruns and the blocks dropped; they are
printed beside the figures.

With --pulse SINK the listener plays through PulseAudio (korvel-bot --speakers) and the ear is
SINK's monitor, read with parec; the speaker still captures from its file. Start the test
services first (. scripts/services.sh; start_services) and pass korvel_null.

Usage: run.py KORVEL_SERVER KORVEL_BOT [--runs N] [--levels 1,2,3] [--lengths 1,5] [--low-latency] [--keep]
or, from a release build: cmake --build --preset release --target bench_latency
(bench_latency_low for --low-latency)
"""

import argparse
import array
import json
import math
import os
import queue
import random
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import wave

# What the codec manager announces per level (src/audio: OpusCodec at 4800 and 8500 bit/s in
# 40 ms hard-CBR frames, GsmCodec in 65-byte WAV49 blocks of 320 samples).
CODECS = {
    1: {"name": "Opus 4.8 kbit/s", "block_bytes": 24, "block_ms": 40, "bytes_per_sec": 600},
    2: {"name": "Opus 8.5 kbit/s", "block_bytes": 43, "block_ms": 40, "bytes_per_sec": 1075},
    3: {"name": "GSM 6.10", "block_bytes": 65, "block_ms": 40, "bytes_per_sec": 1625},
}
TAIL_BLOCKS = 20  # the release block plus 18 transmitted, the 20th closes
LEAD_SILENCE = 0.3
TONE_HZ = 600
GOAL_MS = 100.0
LOW_LATENCY_GOAL_MS = 120.0
WAIT_S = 20.0


def free_port_base():
    """A TCP port P with P..P+2 (client UDP) and P+10.. (server UDP) free."""
    for _ in range(200):
        p = random.randrange(20000, 60000, 64)
        try:
            socks = []
            t = socket.socket()
            t.bind(("127.0.0.1", p))
            socks.append(t)
            for q in list(range(p + 2, p + 5)) + list(range(p + 10, p + 40)):
                u = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                u.bind(("", q))
                socks.append(u)
            for s in socks:
                s.close()
            return p
        except OSError:
            for s in socks:
                s.close()
    raise RuntimeError("no free ports")


class Child:
    """A program whose stdout lines are read as they come."""

    def __init__(self, name, argv, env, log=None):
        self.name = name
        self.lines = queue.Queue()
        self.seen = []
        self.log = open(log + ".out", "w") if log else None
        err = open(log, "w") if log else subprocess.DEVNULL
        self.proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=err, env=env, text=True)
        if log:
            err.close()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            if self.log:
                self.log.write(line)
                self.log.flush()
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def wait_for(self, match, timeout=WAIT_S):
        """The first line (or JSON event) satisfying match; raises on timeout or exit."""
        for item in self.seen:
            if match(item):
                return item
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError(f"{self.name}: timed out; saw {self.seen[-5:]}")
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line is None:
                raise RuntimeError(f"{self.name}: ended; saw {self.seen[-5:]}")
            try:
                item = json.loads(line)
            except ValueError:
                item = line
            self.seen.append(item)
            if match(item):
                return item

    def recent(self, n=5):
        """The last n lines, including those nobody waited for."""
        while True:
            try:
                line = self.lines.get_nowait()
            except queue.Empty:
                break
            if line is not None:
                self.seen.append(line)
        return self.seen[-n:]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


def event(kind, **fields):
    return lambda e: isinstance(e, dict) and e.get("event") == kind and all(e.get(k) == v for k, v in fields.items())


def read_mono(path):
    with wave.open(path, "rb") as w:
        rate, channels = w.getframerate(), w.getnchannels()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    return rate, data[::channels]


def onset_seconds(path):
    """Where the tone begins: the first sample reaching a quarter of the file's peak that is
    followed by 40 ms whose 5 ms stretches reach it on average (a click is no onset; a codec's
    wavering envelope is no delay, see the header)."""
    rate, s = read_mono(path)
    peak = max((abs(x) for x in s), default=0)
    if peak < 1000:
        return None
    limit = peak / 4
    step = rate // 200
    level = [max(abs(x) for x in s[i:i + step]) for i in range(0, len(s), step)]
    for i, x in enumerate(s):
        if abs(x) >= limit:
            first = i // step + 1
            if len(level) >= first + 8 and sum(level[first:first + 8]) >= 8 * limit:
                return i / rate
    return None


def make_talk_file(path, seconds):
    subprocess.run(["sox", "-n", "-r", "8000", "-c", "1", "-b", "16", path, "synth", str(LEAD_SILENCE), "sine", "0",
                    ":", "synth", str(seconds - LEAD_SILENCE), "sine", str(TONE_HZ), "vol", "0.5"], check=True)


def design_holdback(level, sent):
    """Milliseconds the design keeps the tone back, and which rule starts the playback."""
    c = CODECS[level]
    threshold_blocks = math.ceil(2 * c["bytes_per_sec"] / c["block_bytes"])
    if sent >= threshold_blocks:
        return threshold_blocks * c["block_ms"], "2 s of bytes"
    return (sent + 1) * c["block_ms"], "end marker"


class MonitorRecorder:
    """What the PulseAudio sink plays, read back from its monitor with parec at 8000 Hz; the
    origin is the wall clock of the recording's first sample (the time its first bytes came in,
    less their length), so the monitor's own delay counts against us."""

    def __init__(self, path, source):
        self.path = path
        self.origin = None
        self.data = bytearray()
        self.proc = subprocess.Popen(["parec", "-d", source, "--rate=8000", "--channels=1", "--format=s16le",
                                      "--latency-msec=5", "--raw"], stdout=subprocess.PIPE)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        while True:
            chunk = self.proc.stdout.read1(4096)
            if not chunk:
                return
            if self.origin is None:
                self.origin = time.time() * 1000.0 - len(chunk) / 16.0
            self.data += chunk

    def stop(self):
        self.proc.terminate()
        self.proc.wait()
        self.thread.join()
        with wave.open(self.path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(8000)
            w.writeframes(bytes(self.data))
        return self.origin


def one_run(args, work, level, seconds, talk_file, run_index, ports, low_latency=False):
    base_env = dict(os.environ)
    rec = tempfile.mkdtemp(dir=work, prefix=f"rec{level}-{seconds}-{run_index}-")
    children = []

    def bot(name, address, extra):
        home = tempfile.mkdtemp(dir=work, prefix="home-")
        os.makedirs(os.path.join(home, "run"), mode=0o700)
        env = dict(base_env, XDG_CONFIG_HOME=os.path.join(home, "cfg"), XDG_RUNTIME_DIR=os.path.join(home, "run"))
        c = Child(name, [args.bot, "--server=127.0.0.1", f"--name={name}", f"--bind={address}"] + ports + extra, env,
                  os.path.join(rec, name + ".log") if args.keep else None)
        children.append(c)
        return c

    # Fresh loopback addresses each run, so no port of an earlier run is still in the way.
    a = 2 + 2 * (run_index % 100)
    monitor = None
    try:
        playback = ["--speakers"] if args.pulse else [f"--record={rec}"]
        ear = bot("Ear", f"127.0.1.{a}", playback + (["--low-latency"] if low_latency else []))
        origin = None if args.pulse else ear.wait_for(event("recording"))["origin_ms"]
        ear.wait_for(event("welcome"))
        monitor = MonitorRecorder(os.path.join(rec, "slot1.wav"), args.pulse + ".monitor") if args.pulse else None
        mouth = bot("Mouth", f"127.0.1.{a + 1}", [f"--talk={talk_file}", "--talk-after=0.3"])
        mouth.wait_for(event("welcome"))
        started = mouth.wait_for(event("talk_started"), timeout=WAIT_S)["time_ms"]
        closed = mouth.wait_for(event("talk_closed"), timeout=WAIT_S + seconds)
        # The listener plays at most two seconds behind the end marker, plus the last buffers.
        ear.wait_for(event("talk_stop", name="Mouth"), timeout=WAIT_S)
        time.sleep(0.6 if low_latency else 2.6)
        mouth.stop()
        ear.stop()
        recorded = ear.wait_for(event("playback"), timeout=WAIT_S)
        if monitor:
            origin = monitor.stop()
            monitor = None
        else:
            assert ear.wait_for(event("recorded"), timeout=WAIT_S)["origin_ms"] == origin
        heard = onset_seconds(os.path.join(rec, "slot1.wav"))
        if heard is None:
            raise RuntimeError(f"no tone in {rec}/slot1.wav; the listener saw "
                               f"{[e.get('event') if isinstance(e, dict) else e for e in ear.seen]}")
        said = onset_seconds(talk_file)
        return {
            "rec": rec, "origin": origin, "started": started,
            "m2e": (origin + heard * 1000.0) - (started + said * 1000.0),
            "sent": closed.get("sent"),
            "concealed": recorded.get("concealed", 0), "underruns": recorded.get("underruns", 0),
            "dropped": recorded.get("dropped", 0),
        }
    finally:
        if monitor:
            monitor.stop()
        for c in children:
            c.stop()
        for c in children:
            try:
                c.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                c.kill()


class StallWatch:
    """How late a 10 ms sleep wakes on this machine while the runs go on: device threads wake
    no better, so these figures bound how far a single run can stray for reasons not ours."""

    def __init__(self):
        self.late_ms = []
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while not self.stop.is_set():
            t = time.monotonic()
            time.sleep(0.01)
            self.late_ms.append((time.monotonic() - t - 0.01) * 1000.0)

    def summary(self):
        self.stop.set()
        self.thread.join()
        v = sorted(self.late_ms)
        if not v:
            return "no samples"
        return (f"a 10 ms sleep woke late by median {v[len(v) // 2]:.1f} ms, 99th percentile "
                f"{v[int(len(v) * 0.99)]:.1f} ms, worst {v[-1]:.1f} ms ({len(v)} sleeps)")


def fmt(values):
    return "{:7.1f} {:7.1f} {:7.1f}".format(min(values), statistics.median(values), max(values))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("server")
    ap.add_argument("bot")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--levels", default="1,2,3")
    ap.add_argument("--lengths", default="1,5")
    ap.add_argument("--keep", action="store_true", help="keep the recordings (their folder is printed)")
    ap.add_argument("--pulse", metavar="SINK", default=None,
                    help="the listener plays through PulseAudio (korvel-bot --speakers) to SINK, the default sink, "
                         "and the bench records SINK's monitor (start the test services first)")
    ap.add_argument("--low-latency", action="store_true",
                    help="also run every case with the listener's low-latency playback, side by side")
    args = ap.parse_args()
    levels = [int(x) for x in args.levels.split(",")]
    lengths = [float(x) for x in args.lengths.split(",")]
    if not shutil.which("sox"):
        sys.exit("sox is needed to make the talk files")
    if args.pulse and not shutil.which("parec"):
        sys.exit("parec is needed to record the sink's monitor")

    modes = [False, True] if args.low_latency else [False]
    work = tempfile.mkdtemp(prefix="korvel-bench-latency.")
    results = []
    stalls = StallWatch()
    try:
        talk_files = {}
        for t in lengths:
            talk_files[t] = os.path.join(work, f"tone{t:g}.wav")
            make_talk_file(talk_files[t], t)
        for level in levels:
            port = free_port_base()
            ports = [f"/CTCP={port}", f"/CUDP={port + 2}", f"/SUDP={port + 10}"]
            server = Child("server", [args.server, f"--codec={level}"] + ports, dict(os.environ),
                           os.path.join(work, f"server{level}.log") if args.keep else None)
            try:
                server.wait_for(lambda line: isinstance(line, str) and line.startswith("listening"))
                for t, low in [(t, low) for t in lengths for low in modes]:
                    runs = []
                    failed = 0
                    for i in range(args.runs):
                        for attempt in range(3):
                            try:
                                r = one_run(args, work, level, t, talk_files[t], len(results) * 1000 + i * 3 + attempt,
                                            ports, low)
                                break
                            except RuntimeError as e:
                                failed += 1
                                print(f"  level {level}, {t:g} s, run {i + 1} failed: {e}; server said "
                                      f"{server.recent()}", flush=True)
                        else:
                            sys.exit("three attempts in a row failed")
                        if low:
                            r["hold"], r["rule"] = 0, "low latency"
                            runs.append(r)
                            print(f"  level {level}, {t:g} s, low latency, run {i + 1}: mouth-to-ear {r['m2e']:.1f} ms, "
                                  f"{r['concealed']} concealed in {r['underruns']} underruns, {r['dropped']} dropped",
                                  flush=True)
                        else:
                            r["hold"], r["rule"] = design_holdback(level, r["sent"])
                            runs.append(r)
                            print(f"  level {level}, {t:g} s, run {i + 1}: mouth-to-ear {r['m2e']:.1f} ms, design "
                                  f"{r['hold']} ms ({r['rule']}, {r['sent']} blocks sent), excess {r['m2e'] - r['hold']:.1f} ms", flush=True)
                    results.append((level, t, low, runs, failed))
            finally:
                server.stop()
                try:
                    server.proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    server.kill()
    finally:
        if args.keep:
            print(f"recordings kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)

    print()
    for level in levels:
        c = CODECS[level]
        print(f"level {level}: {c['name']}, {c['block_bytes']}-byte blocks of {c['block_ms']} ms, "
              f"{c['bytes_per_sec']} bytes/s, playback threshold {2 * c['bytes_per_sec']} bytes")
    print()
    print("level  talk  runs | mouth-to-ear ms         | design hold-back ms     | our excess ms           | "
          "median excess within 100 ms")
    print("                  |     min  median     max |     min  median     max |     min  median     max |")
    for level, t, low, runs, failed in results:
        if low:
            continue
        m2e = [r["m2e"] for r in runs]
        hold = [r["hold"] for r in runs]
        excess = [r["m2e"] - r["hold"] for r in runs]
        over = sum(1 for e in excess if e > GOAL_MS)
        verdict = "yes" if statistics.median(excess) <= GOAL_MS else "NO"
        notes = ([f"{over} run(s) over"] if over else []) + ([f"{failed} failed run(s) repeated"] if failed else [])
        print(f"{level:5d} {t:4g} s {len(runs):4d} | {fmt(m2e)} | {fmt(hold)} | {fmt(excess)} | {verdict}"
              f"{' (' + ', '.join(notes) + ')' if notes else ''}")
    if args.low_latency:
        goal = 150.0 if args.pulse else LOW_LATENCY_GOAL_MS
        print()
        print(f"Low-latency playback against the design's, same run, playback through "
              f"{'PulseAudio sink ' + args.pulse if args.pulse else 'the file devices'} (mouth-to-ear ms; blocks per run)")
        print("level  talk  runs | design median | low latency     min  median     max | concealed underruns "
              f"dropped | median within {goal:.0f} ms")
        by_case = {(level, t, low): (runs, failed) for level, t, low, runs, failed in results}
        for (level, t, low), (runs, failed) in by_case.items():
            if not low:
                continue
            design = statistics.median(r["m2e"] for r in by_case[(level, t, False)][0])
            m2e = [r["m2e"] for r in runs]
            per_run = lambda key: statistics.mean(r[key] for r in runs)
            verdict = "yes" if statistics.median(m2e) <= goal else "NO"
            print(f"{level:5d} {t:4g} s {len(runs):4d} | {design:13.1f} | {'':11}{fmt(m2e)} | {per_run('concealed'):9.1f} "
                  f"{per_run('underruns'):9.1f} {per_run('dropped'):7.1f} | {verdict}"
                  f"{' (' + str(failed) + ' failed run(s) repeated)' if failed else ''}")
    print()
    print("machine: " + stalls.summary() + f"; load average {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/: real control messages and
streams, real datagrams over small tables, small wave files, stored server lists and settings
files. Run from anywhere; it rewrites only the seeds it names."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
KEY = b"Quillon (k) Marsh 7246, Bexhaven Glassworks"

(msgLogin, msgPasswordRequired, msgWelcome, msgUserInfo, msgUserRemoved, msgDropUser, msgTalkStart,
 msgTalkStop, msgVersionTooOld, msgMute, msgUnmute, msgPacketLoss, msgAddChannel, msgMoveUser,
 msgUserMoved, msgRemoveChannel, msgNewsStamp, msgNewsMessage, msgTalkTargetOn, msgTalkTargetOff,
 msgListenToggle, msgSay, msgSayToChannel) = range(100, 123)
(tagName, tagPasswordPlain, tagOwnIndex, tagChannel, tagUser, tagCodec, tagVersionMajor,
 tagAdminPasswordPlain, tagVersionMinor, tagMuted, tagLostCount, tagChannelIndex) = range(100, 112)
tagAdminPassword, tagPassword, tagText = 114, 115, 116


def scramble(data):
    s = list(range(256))
    j = k = 0
    for x in range(255, -1, -1):
        j = (j + KEY[k] + s[x]) % 256
        s[x], s[j] = s[j], s[x]
        k = (k + 1) % len(KEY)
    i = j = 0
    out = bytearray()
    for b in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


class Msg:
    def __init__(self, code):
        self.b = bytearray()
        self.int(code)

    def int(self, v):
        self.b += struct.pack("<Ii", 4, v)
        return self

    def text(self, t):
        t = t.encode("latin-1") if isinstance(t, str) else t
        self.b += struct.pack("<I", len(t)) + t
        return self

    def byte(self, v):
        self.b += struct.pack("<IB", 1, v)
        return self

    def block(self, data):
        return self.text(data)

    def float(self, v):
        self.b += struct.pack("<Id", 8, v)
        return self

    def I(self, tag, v):
        return self.int(tag).int(v)

    def T(self, tag, t):
        return self.int(tag).text(t)

    def B(self, tag, v):
        return self.int(tag).byte(v)

    def __bytes__(self):
        return bytes(self.b)


def framed(*messages):
    return b"".join(bytes(m) + b"EOL" for m in messages)


def user_info(user, name, channel=0, muted=0):
    return (Msg(msgUserInfo).I(tagChannel, channel).I(tagUser, user).T(tagName, name)
            .B(tagMuted, muted).I(tagVersionMajor, 1).I(tagVersionMinor, 6))


def welcome(own, codec=2, admin=""):
    return Msg(msgWelcome).I(tagOwnIndex, own).I(tagCodec, codec).T(tagAdminPassword, scramble(admin.encode()))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def login_stream():
    """What a server sends a newcomer: welcome, own info, channels, the others."""
    return framed(welcome(2, 2, "boss"), user_info(2, "Newcomer"),
                  Msg(msgAddChannel).I(tagChannelIndex, 1).T(tagChannel, "Alpha"),
                  Msg(msgAddChannel).I(tagChannelIndex, 2).T(tagChannel, "Bravo team"),
                  user_info(1, "Host", 1), user_info(3, "Sniper", 2, 1))


def session_stream():
    return login_stream() + framed(
        Msg(msgTalkStart).I(tagUser, 1), Msg(msgTalkStop).I(tagUser, 1),
        Msg(msgMute).I(tagUser, 3), Msg(msgUnmute).I(tagUser, 3), Msg(msgMute).I(tagUser, 2),
        Msg(msgPacketLoss).I(tagUser, 1).I(tagLostCount, 3),
        Msg(msgUserMoved).I(tagUser, 2).I(tagChannelIndex, 1),
        Msg(msgUserMoved).I(tagUser, 3).I(tagChannelIndex, 0),
        Msg(msgSay).T(tagText, "Regroup at the bridge"),
        Msg(msgRemoveChannel).I(tagChannelIndex, 2),
        Msg(msgUserRemoved).I(tagUser, 3),
        user_info(3, "Sniper again", 1))


def control_message():
    t = "control_message"
    write(t, "drop_user", b"\x00" + framed(Msg(msgDropUser).I(tagUser, 3)))
    write(t, "login", b"\x01" + framed(Msg(msgLogin).T(tagName, "Player").T(tagPassword, scramble(b"secret"))
                                       .I(tagVersionMajor, 1).I(tagVersionMinor, 6)))
    write(t, "login_plain", b"\x02" + framed(Msg(msgLogin).T(tagName, "Player").T(tagPasswordPlain, "secret")
                                             .I(tagVersionMajor, 1).I(tagVersionMinor, 6)))
    write(t, "code_only", b"\x03" + framed(Msg(msgPasswordRequired), Msg(msgVersionTooOld)))
    write(t, "server_session", b"\x04" + session_stream())
    write(t, "requests", b"\x05" + framed(
        Msg(msgAddChannel).T(tagChannel, "Alpha"), Msg(msgMoveUser).I(tagUser, 2).I(tagChannelIndex, 1),
        Msg(msgTalkTargetOn).I(tagUser, 2).I(tagChannelIndex, 1),
        Msg(msgTalkTargetOff).I(tagUser, 2).I(tagChannelIndex, 1),
        Msg(msgListenToggle).I(tagUser, 2).I(tagChannelIndex, 3),
        Msg(msgSay).I(tagUser, 1).T(tagText, "hello"), Msg(msgSayToChannel).I(tagChannelIndex, 1).T(tagText, "all"),
        Msg(msgRemoveChannel).I(tagChannelIndex, 1)))
    # An unexpected tag with a 10-byte text, skipped by its length.
    write(t, "unknown_tag", b"\x06" + framed(Msg(msgUserRemoved).T(999, "0123456789").I(tagUser, 4)))
    # The delimiter inside a name cuts the message at the receiver.
    write(t, "eol_in_name", b"\x07" + framed(user_info(5, "HEOLLO")))
    # Fields cut short, a length far past the end, an empty message, a half message pending.
    write(t, "cut_short", b"\x08" + bytes(user_info(6, "Cut"))[:-3] + b"EOL"
          + struct.pack("<IiI", 4, msgSay, 4) + struct.pack("<iI", tagText, 0x7FFFFFF0) + b"abc" + b"EOL"
          + b"EOL" + bytes(Msg(msgMute).I(tagUser, 1))[:6])
    # The news documents: blocks and floats.
    write(t, "news", b"\x09" + framed(Msg(msgNewsStamp).int(100).float(45000.5),
                                      Msg(msgNewsMessage).int(100).block(b"{\\rtf1 Hello}").int(101).float(1.0)))


def client_dispatch():
    t = "client_dispatch"
    live = 0x1F  # joined from an entry, sounds, speech, both caption options
    write(t, "login", bytes([live, 7]) + login_stream())
    write(t, "session", bytes([live, 11]) + session_stream())
    write(t, "loopback", bytes([0x12, 3]) + session_stream())
    write(t, "password_required", bytes([live | 0x20, 0]) + framed(Msg(msgPasswordRequired)))
    write(t, "version_too_old", bytes([live, 0]) + framed(Msg(msgVersionTooOld)))
    write(t, "plain_admin", bytes([live, 5]) + framed(
        Msg(msgWelcome).I(tagOwnIndex, 1).I(tagCodec, 3).T(tagAdminPasswordPlain, "boss"), user_info(1, "Me")))
    # Indexes a server should never send: negative, zero, the largest a table takes, beyond.
    write(t, "hostile_indexes", bytes([live, 9]) + framed(
        user_info(-1, "neg"), user_info(0, "zero"), user_info(65535, "top", 65535), user_info(65536, "over"),
        Msg(msgAddChannel).I(tagChannelIndex, -5).T(tagChannel, "neg"),
        Msg(msgUserMoved).I(tagUser, 65535).I(tagChannelIndex, -1),
        Msg(msgRemoveChannel).I(tagChannelIndex, 70000), Msg(msgPacketLoss).I(tagUser, 65535).I(tagLostCount, -7)))
    write(t, "twice_announced", bytes([live, 1]) + framed(
        welcome(1), user_info(1, "Me"), user_info(1, "Me again", 2),
        Msg(msgAddChannel).I(tagChannelIndex, 2).T(tagChannel, "Two"),
        Msg(msgAddChannel).I(tagChannelIndex, 2).T(tagChannel, "Two renamed")))


def datagram_relay():
    t = "datagram_relay"

    def dg(speaker, data):
        return bytes([speaker - 1, len(data)]) + data

    def on(user, ch):
        return b"CMDATG" + struct.pack("<ii", user, ch)

    def off(user, ch):
        return b"CMDRTG" + struct.pack("<ii", user, ch)

    def end(n):
        return b"CMDEOL" + struct.pack("<i", n)

    voice = bytes(range(0x41, 0x41 + 13))
    # Three active users (head: 3 users), tick start, then datagrams from user 1.
    head = bytes([2, 1, 1, 1]) + struct.pack("<H", 100)
    write(t, "transmission", head + dg(1, on(1, 0)) + dg(1, b"CMDBOL") + bytes([0]) + dg(1, voice) * 3
          + dg(1, end(3)) + dg(1, off(1, 0)))
    write(t, "lost_count", head + dg(2, b"CMDBOL") + bytes([5]) + dg(2, voice) + dg(2, end(50)))
    # Four speakers to one listener: the fourth takes the oldest slot.
    head4 = bytes([4, 1, 1, 1, 1, 1]) + struct.pack("<H", 0xFFF0)
    write(t, "four_speakers", head4 + b"".join(dg(s, b"CMDBOL") + bytes([9]) for s in (2, 3, 4, 5))
          + dg(5, voice) + b"".join(dg(s, end(0)) for s in (2, 3, 4, 5)))
    # Moves and listen toggles between datagrams; markers that are cut short or unknown.
    write(t, "moves_and_toggles", head + bytes([0, 0xE0, 3, 1, 0xE1, 3, 2, 0xE1, 0xF5]) + struct.pack("<i", 65535)
          + dg(1, on(2, 3)) + dg(2, b"CMDBOL") + bytes([1]) + dg(2, b"CMD") + dg(2, b"CMDEO")
          + dg(2, b"CMDXYZ") + dg(2, end(1)[:8]) + dg(2, on(1, 1)[:12]) + dg(3, off(-1, -1)) + dg(2, end(1)))
    write(t, "loopback", bytes([0x80 | 1, 1, 1]) + struct.pack("<H", 7) + dg(1, b"CMDBOL") + bytes([2])
          + dg(1, voice) + dg(1, end(0x7FFFFFFF)))


def wav(rate, channels, bits, frames, tag=1, extra=b"", chunks=b""):
    data = bytes((i * 37) & 0xFF for i in range(frames * channels * bits // 8))
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    if tag != 1 or extra:
        fmt += struct.pack("<H", len(extra)) + extra
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + (b"\0" if len(fmt) & 1 else b"")
    body += chunks + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def wav_reader():
    t = "wav_reader"
    write(t, "pcm_mono_8k", wav(8000, 1, 16, 160))
    write(t, "pcm_stereo_48k", wav(48000, 2, 16, 96))
    write(t, "pcm_8bit", wav(11025, 1, 8, 100))
    write(t, "gsm_with_extra", wav(8000, 1, 0, 0, tag=0x31, extra=struct.pack("<H", 320),
                                   chunks=b"fact" + struct.pack("<II", 4, 320)) + bytes(65))
    write(t, "list_chunk", wav(22050, 1, 16, 50, chunks=b"LIST" + struct.pack("<I", 5) + b"INFOx\0"))
    good = wav(8000, 1, 16, 80)
    write(t, "data_size_lies", good[:40] + struct.pack("<I", 0xFFFFFFF0) + good[44:])
    write(t, "truncated", good[:30])
    write(t, "no_fmt", b"RIFF" + struct.pack("<I", 16) + b"WAVE" + b"data" + struct.pack("<I", 4) + b"\0\0\0\0")
    write(t, "odd_rate", wav(1, 1, 16, 40))


def comma_text():
    t = "comma_text"
    sep = b"\xff"
    write(t, "two_servers", b"\x00" + b"127.0.0.1" + sep + b"secret," + b"\"127.0.0.2" + sep + b"with blank\"")
    write(t, "quotes_and_commas", b"\x00\"a" + sep + b"p\"\"w,d\",\"\",b" + sep + b",")
    write(t, "no_separator", b"\x00onlypassword, \t127.0.0.3" + sep)
    write(t, "unclosed_quote", b"\x00\"127.0.0.1" + sep + b"never closed")
    write(t, "utf8", b"\x01" + "\"h\u00f4te\u00ff m\u00f6t de passe\",x\u00ffy".encode("utf-8"))
    write(t, "empty_line", b"\x00\"\"")


def settings_values():
    t = "settings_values"
    write(t, "options", b"\x00" + b"""[FOptions]
EIdentity\\Text=Viper
RVOX\\Checked=true
RCodec3\\Checked=true
TVoxLevel\\Position=35
WVolume1\\Value=4
DLastMsg\\Time=13:45:10.250
DLastMsg\\Date=2026-11-30
CSound\\Checked=false
gRecord=2
gPlay=-1
gKey1=29
gKey2=42
gKey=4096
gShiftShift=true
gShiftAlt=false
gShiftCtrl=true
gMouse=0
""")
    # As the settings layer writes it: quoted, the character 255 in UTF-8.
    write(t, "main", b"\x00" + """[FMain]
TItems="127.0.0.1\u00ffsecret,\\"127.0.0.2\u00ffwith blank\\""
gVoxMin=120
gVoxMax=9000
""".encode("utf-8"))
    # Edited by hand: a raw byte 255, unquoted commas (read as a list, not as text).
    write(t, "main_by_hand", b"\x00" + b"""[FMain]
TItems=127.0.0.1\xffsecret, 127.0.0.2\xffother
gVoxMin=120
""")
    write(t, "out_of_range", b"\x00" + b"""[FOptions]
TVoxLevel\\Position=1000
WVolume1\\Value=-3
RPTT\\Checked=false
RVOX\\Checked=false
RCodec1\\Checked=maybe
DLastMsg\\Date=2026-13-45
EIdentity\\Text=a, b, c
gKey1=100000
[FMain]
gVoxMin=abc
gVoxMax=0
TItems=@Invalid()
""")
    write(t, "protected", b"\x00" + b"""[FOptions]
EPassword\\Text=@ByteArray(KP1\\0\\x1\\x2\\x3\\x4\\x5\\x6\\x7garbage12345678)
EAdminPassword\\Text=plain text
""")
    write(t, "protected_record", b"\x01KP1saltsaltbodybodycheck!!")


def jitter_buffer():
    t = "jitter_buffer"
    # The codec, then the seed of the device's pulls (0: whole units only).
    gsm, pcm, toy = b"\x00\x00", b"\x02\x5a", b"\x03"

    def block(i, units=1, silent=False):
        # A datagram of `units` whole units made of 8 bytes of the input.
        return bytes([((units - 1) << 3) | (0x40 if silent else 0)]) + bytes((i * 37 + k * 11) % 256 for k in range(8))

    def copy(i):
        return bytes([0x80, i])

    def wait(ms):
        return bytes([4, ms]) if ms < 120 else bytes([0x84]) + struct.pack("<H", ms // 10)

    end = b"\x05"
    steady = b"".join(block(i) + wait(40) for i in range(40))
    write(t, "gsm_steady", gsm + steady + end + wait(400))
    # Held back 0-80 ms per datagram, some overtaking others, one in twenty lost.
    jitter, at = [], []
    for i in range(60):
        if i % 20 != 7:
            at.append((i * 40 + (i * 53) % 81, i))
    at.sort()
    now = 0
    for when, i in at:
        jitter.append(wait(when - now) + block(i))
        now = when
    write(t, "gsm_jitter_and_loss", gsm + b"".join(jitter) + end)
    write(t, "gsm_burst_after_stall", gsm + b"".join(block(i) + wait(40) for i in range(10)) + wait(1500)
          + b"".join(block(10 + i) for i in range(60)) + wait(100) + end + wait(2000))
    write(t, "gsm_every_datagram_twice", gsm + b"".join(block(i) + copy(i) + wait(40) for i in range(30)) + end)
    write(t, "gsm_gap_of_minutes", gsm + steady[:20 * 12] + wait(65000) + wait(65000) + steady[:20 * 12])
    # The silence before a tone overtaken by the tone's first blocks.
    write(t, "gsm_silence_overtaken", gsm + block(1) + wait(5) + block(2) + wait(50) + block(0, silent=True)
          + wait(90) + b"".join(block(i) + wait(40) for i in range(4, 30)) + end)
    write(t, "gsm_cut_short_and_stray", gsm + block(0) + b"\x03\x06CMDBOL" + block(1) + b"\x03\x50" + bytes(80)
          + wait(40) + block(2, units=3) + end + block(3) + wait(200))
    write(t, "gsm_device_fails", gsm + bytes([0x16]) + block(0) + block(1) + wait(40) + bytes([0x26]) + wait(40)
          + block(2) + wait(40) + b"\xf7" + block(3) + wait(300))
    write(t, "pcm_small_pulls", pcm + b"".join(block(i, units=2) + wait(80) for i in range(12)) + end + wait(500))
    write(t, "toy_odd_blocks", toy + bytes([13]) + struct.pack("<H", 7) + b"\x33" + b"".join(block(i) + wait(40) for i in range(20))
          + end + wait(300))


if __name__ == "__main__":
    control_message()
    client_dispatch()
    datagram_relay()
    wav_reader()
    comma_text()
    settings_values()
    jitter_buffer()

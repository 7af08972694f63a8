#!/usr/bin/env python3
"""A scripted desktop portal with global shortcuts, for a private session bus.

usage: fake_portal.py accept|refuse-bind|refuse-session

It owns org.freedesktop.portal.Desktop and answers CreateSession and BindShortcuts the way the
portal does (a request object whose Response signal carries the outcome). It reports on stdout:
"ready" once it owns its name, "bound <id> <preferred_trigger>" when a shortcut is bound,
"closed" when the session is closed. Lines on stdin: "press" and "release" emit Activated and
Deactivated for the bound shortcut, "press-other" emits Activated for a shortcut nobody bound.
"""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"


def say(line):
    print(line, flush=True)


def sender_part(sender):
    return sender.lstrip(":").replace(".", "_")


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, bus, path, portal):
        super().__init__(bus, path)
        self.portal = portal

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        say("closed")
        self.Closed({})
        self.remove_from_connection()
        self.portal.session = None

    @dbus.service.signal(SESSION, signature="a{sv}")
    def Closed(self, details):
        pass


class Portal(dbus.service.Object):
    def __init__(self, bus, mode):
        super().__init__(bus, PORTAL_PATH)
        self.bus = bus
        self.mode = mode
        self.session = None
        self.session_path = None
        self.bound = None
        self.requested = None

    def respond(self, path, response, results):
        # The answer comes after the call has returned, as the portal's does.
        def emit():
            request = Request(self.bus, path)
            request.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
            if response != 0:
                say("refused")
            return False

        GLib.idle_add(emit)

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        who = sender_part(sender)
        handle = "%s/request/%s/%s" % (PORTAL_PATH, who, options.get("handle_token", "t1"))
        self.session_path = "%s/session/%s/%s" % (PORTAL_PATH, who, options.get("session_handle_token", "s1"))
        if self.mode == "refuse-session":
            self.respond(handle, 2, {})
            return dbus.ObjectPath(handle)
        self.session = Session(self.bus, self.session_path, self)
        self.respond(handle, 0, {"session_handle": dbus.String(self.session_path)})
        return dbus.ObjectPath(handle)

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent, options, sender=None):
        handle = "%s/request/%s/%s" % (PORTAL_PATH, sender_part(sender), options.get("handle_token", "t2"))
        self.requested = str(shortcuts[0][0]) if shortcuts else None
        if self.mode == "refuse-bind" or str(session) != self.session_path:
            self.respond(handle, 1, {})
            return dbus.ObjectPath(handle)
        sid, info = shortcuts[0]
        self.bound = str(sid)
        say("bound %s %s" % (sid, info.get("preferred_trigger", "")))
        self.respond(handle, 0, {"shortcuts": dbus.Array([(sid, {"description": info.get("description", "")})],
                                                         signature="(sa{sv})")})
        return dbus.ObjectPath(handle)

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, shortcut, timestamp, options):
        pass

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Deactivated(self, session, shortcut, timestamp, options):
        pass

    def command(self, line):
        path = dbus.ObjectPath(self.session_path or "/")
        stamp = dbus.UInt64(0)
        none = dbus.Dictionary({}, signature="sv")
        # A refused shortcut is signalled too: whoever asked must have stopped listening.
        if line == "press" and (self.bound or self.requested):
            self.Activated(path, self.bound or self.requested, stamp, none)
        elif line == "release" and self.bound:
            self.Deactivated(path, self.bound, stamp, none)
        elif line == "press-other":
            self.Activated(path, "someone-else", stamp, none)
        say("done " + line)


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else "accept"
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, mode)
    name = dbus.service.BusName(PORTAL, bus, do_not_queue=True)
    loop = GLib.MainLoop()

    def on_stdin(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        portal.command(line.strip())
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, on_stdin)
    say("ready")
    loop.run()
    del name


if __name__ == "__main__":
    main()

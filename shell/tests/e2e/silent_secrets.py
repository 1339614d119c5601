#!/usr/bin/python3
"""A Secret Service that never answers, for the end-to-end suite: it owns org.freedesktop.secrets
on the session bus and leaves every call to it waiting, as a keyring stuck behind a prompt
does. Prints "ready" once the name is owned."""
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
loop = GLib.MainLoop()


def swallow(connection, message, incoming):
    # A call that is dropped here is never answered; GDBus would refuse unknown ones at once.
    if incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL:
        return None
    return message


bus.add_filter(swallow)


def acquired(connection, name):
    print("ready", flush=True)
    loop.quit()


def lost(connection, name):
    sys.exit("silent secrets: cannot own " + name)


Gio.bus_own_name_on_connection(bus, "org.freedesktop.secrets", Gio.BusNameOwnerFlags.NONE,
                               acquired, lost)
loop.run()
while True:
    time.sleep(3600)

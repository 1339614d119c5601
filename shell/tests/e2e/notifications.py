#!/usr/bin/python3
"""A stand-in desktop notifications service on the session bus, for the end-to-end suite.

Owns org.freedesktop.Notifications, writes each notification it is sent as one JSON line to
the file named by its argument, and offers app.hourloom.NotificationsProbe.Invoke(id, key),
which emits ActionInvoked from the service's own connection, as a notification server does when
the user clicks. Prints "ready" once the name is owned.
"""
import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACES = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
  <interface name="app.hourloom.NotificationsProbe">
    <method name="Invoke"><arg type="u" direction="in"/><arg type="s" direction="in"/></method>
  </interface>
</node>
"""
PATH = "/org/freedesktop/Notifications"

log_path = sys.argv[1]
next_id = 1


def call(connection, sender, path, interface, method, params, invocation):
    global next_id
    if method == "Notify":
        app, replaces, icon, summary, body, actions, hints, timeout = params.unpack()
        number = replaces or next_id
        next_id += 1
        with open(log_path, "a", encoding="utf-8") as log:
            record = {"id": number, "app": app, "summary": summary, "body": body,
                      "actions": actions}
            log.write(json.dumps(record) + "\n")
        invocation.return_value(GLib.Variant("(u)", (number,)))
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["actions", "body"],)))
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "hourloom", "1", "1.2")))
    elif method == "CloseNotification":
        invocation.return_value(None)
    elif method == "Invoke":
        number, key = params.unpack()
        connection.emit_signal(None, PATH, "org.freedesktop.Notifications", "ActionInvoked",
                               GLib.Variant("(us)", (number, key)))
        invocation.return_value(None)


def acquired(connection, name):
    print("ready", flush=True)


def lost(connection, name):
    sys.exit("notifications stand-in: cannot own " + name)


bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
for interface in Gio.DBusNodeInfo.new_for_xml(INTERFACES).interfaces:
    bus.register_object(PATH, interface, call, None, None)
Gio.bus_own_name_on_connection(bus, "org.freedesktop.Notifications",
                               Gio.BusNameOwnerFlags.NONE, acquired, lost)
GLib.MainLoop().run()

#!/usr/bin/python3
"""A desktop notification server for the tests: owns org.freedesktop.Notifications
on the session bus named by DBUS_SESSION_BUS_ADDRESS and writes each notification
it receives to the record file as one line, summary TAB body, and its actions to
RECORD_FILE.actions as one line, each action's key and label joined by TABs.
Once the name is owned it writes "ready" to the ready file. With --actions it
says it offers actions, and SIGUSR1 makes it invoke the first action of the
last notification, as a click on its button would.

Usage: notification_service.py RECORD_FILE READY_FILE [--actions]
"""
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Service(dbus.service.Object):
    def __init__(self, bus, record_path, with_actions):
        super().__init__(bus, PATH)
        self.record_path = record_path
        self.with_actions = with_actions
        self.next_id = 0
        self.last_actions = []

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        with open(self.record_path, "a", encoding="utf-8") as record:
            record.write(summary.replace("\n", " ") + "\t" + body.replace("\n", " ") + "\n")
        with open(self.record_path + ".actions", "a", encoding="utf-8") as record:
            record.write("\t".join(str(part) for part in actions) + "\n")
        self.next_id += 1
        self.last_actions = list(actions)
        return self.next_id

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, notification_id, action_key):
        pass

    def invoke_last_action(self):
        if self.last_actions:
            self.ActionInvoked(self.next_id, self.last_actions[0])
        return True

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body", "actions"] if self.with_actions else ["body"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("quorvel-test", "quorvel", "1", "1.2")

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        pass


def main():
    record_path, ready_path = sys.argv[1], sys.argv[2]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    service = Service(bus, record_path, "--actions" in sys.argv[3:])
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, service.invoke_last_action)
    with open(ready_path, "w", encoding="utf-8") as ready:
        ready.write("ready\n")
    GLib.MainLoop().run()
    del name, service


if __name__ == "__main__":
    main()

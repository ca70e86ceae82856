#!/usr/bin/python3
"""The desktop's settings portal as KDE's answers for the [KDE] group of kdeglobals, for the tests: each
key of the group in the folder QUORB_DESKTOP_CONFIG names, as text, under org.kde.kdeglobals.KDE, read
anew at each call. Runs on the session bus until it is ended."""
import configparser
import os

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAMESPACE = 'org.kde.kdeglobals.KDE'
INTERFACE = 'org.freedesktop.portal.Settings'


def kde_group():
    parser = configparser.RawConfigParser(strict=False, interpolation=None)
    parser.optionxform = str  # KDE's keys keep their case
    parser.read(os.path.join(os.environ['QUORB_DESKTOP_CONFIG'], 'kdeglobals'))
    return dict(parser['KDE']) if parser.has_section('KDE') else {}


class Settings(dbus.service.Object):
    @dbus.service.method(INTERFACE, in_signature='as', out_signature='a{sa{sv}}')
    def ReadAll(self, namespaces):
        if namespaces and NAMESPACE not in namespaces:
            return dbus.Dictionary({}, signature='sa{sv}')
        values = dbus.Dictionary({key: dbus.String(value) for key, value in kde_group().items()}, signature='sv')
        return dbus.Dictionary({NAMESPACE: values}, signature='sa{sv}')

    @dbus.service.method(INTERFACE, in_signature='ss', out_signature='v')
    def Read(self, namespace, key):
        values = kde_group() if namespace == NAMESPACE else {}
        if key not in values:
            raise dbus.exceptions.DBusException('Requested setting not found',
                                                name='org.freedesktop.portal.Error.NotFound')
        return dbus.String(values[key], variant_level=1)


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName('org.freedesktop.portal.Desktop', bus)
Settings(bus, '/org/freedesktop/portal/desktop')
GLib.MainLoop().run()

'''A stand-in for GNOME Mutter's idle monitor on the session bus (python3-dbusmock template).

The idle watch it hands out is always 1 and the user-active watch 2; the test fires them with
the mock's EmitSignal("", "WatchFired", "u", [id]) and reads the calls with GetMethodCalls.
GetIdletime answers 0 (or the parameter "idletime") unless the test replaces it (AddMethod).
The methods' code runs in dbusmock's own module, where `dbus` is imported.
'''

BUS_NAME = 'org.gnome.Mutter.IdleMonitor'
MAIN_OBJ = '/org/gnome/Mutter/IdleMonitor/Core'
MAIN_IFACE = 'org.gnome.Mutter.IdleMonitor'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.AddMethods(MAIN_IFACE, [
        ('AddIdleWatch', 't', 'u', 'ret = dbus.UInt32(1)'),
        ('AddUserActiveWatch', '', 'u', 'ret = dbus.UInt32(2)'),
        ('RemoveWatch', 'u', '', ''),
        ('GetIdletime', '', 't', f'ret = dbus.UInt64({int(parameters.get("idletime", 0))})'),
    ])

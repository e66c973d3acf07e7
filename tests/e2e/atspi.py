"""Driving a Qt window through the accessibility layer (AT-SPI) of a real X server: find controls
by role and accessible name, click them and type into them with real X input events."""

import time

import pyatspi

WAIT_BOUND = 60.0  # seconds; the programs run with sanitizers under CI


def wait_for(what, condition, bound=WAIT_BOUND):
    end = time.time() + bound
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


def start_bus():
    """Brings the accessibility bus and its registry up before a program starts: a program that
    finds no bus when it starts is never seen."""
    desktop = pyatspi.Registry.getDesktop(0)
    wait_for("the accessibility registry", lambda: desktop is not None and desktop.name is not None)
    time.sleep(1.0)


def application(name):
    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        return None
    return wait_for("application " + name, look)


def nodes(root, showing_only=False):
    """The accessible tree under root; with showing_only, hidden branches (the pages not shown,
    folded menus) are not walked, which spares thousands of bus calls."""
    out = [root]
    if showing_only and root.getRoleName() != "application" and not showing(root):
        return out
    for i in range(root.childCount):
        child = root.getChildAtIndex(i)
        if child is not None:
            out += nodes(child, showing_only)
    return out


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def find(root, role, name=None, visible=True):
    for acc in nodes(root, showing_only=visible):
        if acc.getRoleName() != role:
            continue
        if name is not None and (acc.name or "") != name:
            continue
        if visible and not showing(acc):
            continue
        return acc
    return None


def wait_find(root, role, name=None):
    return wait_for("%s %r" % (role, name), lambda: find(root, role, name))


def text_of(acc):
    try:
        return acc.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            time.sleep(0.5)
            return
    raise AssertionError("%r cannot be pressed" % acc.name)


def click(acc):
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, "b1c")
    time.sleep(0.7)


# X key codes of the standard US layout that Xvfb starts with.
KEY_CONTROL = 37
KEY_A = 38
KEY_S = 39
KEY_Z = 52
KEY_ESCAPE = 9
KEY_LEFT = 113
KEY_RIGHT = 114


def key(code):
    pyatspi.Registry.generateKeyboardEvent(code, None, pyatspi.KEY_PRESSRELEASE)
    time.sleep(0.3)


def ctrl(code):
    pyatspi.Registry.generateKeyboardEvent(KEY_CONTROL, None, pyatspi.KEY_PRESS)
    time.sleep(0.1)
    key(code)
    pyatspi.Registry.generateKeyboardEvent(KEY_CONTROL, None, pyatspi.KEY_RELEASE)
    time.sleep(0.3)


def type_text(text):
    """Types ASCII text one key at a time, as a person would."""
    for ch in text:
        pyatspi.Registry.generateKeyboardEvent(ord(ch), None, pyatspi.KEY_SYM)
        time.sleep(0.15)


def dismiss_alert(app, expected_start):
    """Presses OK on the message box that starts with the expected text; returns its text."""
    alert = wait_find(app, "alert")
    texts = [text for text in (a.name or "" for a in nodes(alert) if a.getRoleName() == "label")
             if text]
    if not any(t.startswith(expected_start) for t in texts):
        raise AssertionError("message %r, expected %r" % (texts, expected_start))
    press(find(alert, "push button"))
    wait_for("the message to close", lambda: find(app, "alert") is None)
    return texts

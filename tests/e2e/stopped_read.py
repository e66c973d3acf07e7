"""End to end through the real window and a virtual panel on a pseudo-terminal: Esc with nothing
running says nothing; a read stopped with the visible Stop button leaves a document that says it
was read in part (the title and the notice); a write of the changes after it is refused, and the
refusal first asks for a read.

    stopped_read.py CONFIGURATOR PANEL_SIM WORK_DIR
"""

import os
import shutil
import signal
import subprocess
import sys
import time

import atspi

# Each answer of the panel comes this late: a read of some 200 frames takes over a minute, so
# the Stop pressed once the first blocks are in lands before the panel has named itself whole.
LATENCY_MS = 400
QUIET = 3.0  # seconds without a message that count as "nothing said"


def alert_texts(alert):
    return [t for t in (a.name or "" for a in atspi.nodes(alert) if a.getRoleName() == "label")
            if t]


def dismiss(app):
    """Presses OK on the message box shown; returns its text. The next one may follow at once."""
    alert = atspi.find(app, "alert")
    texts = alert_texts(alert)
    atspi.press(atspi.find(alert, "push button"))

    def gone():
        now = atspi.find(app, "alert")
        return now is None or alert_texts(now) != texts
    atspi.wait_for("the message to close", gone)
    return texts


def alerts_within(app, seconds):
    """The texts of every message box that comes up within the time, each dismissed."""
    said = []
    end = time.time() + seconds
    while time.time() < end:
        if atspi.find(app, "alert") is not None:
            said += dismiss(app)
            end = time.time() + QUIET
        time.sleep(0.2)
    return said


def alerts_until(app, done, bound=atspi.WAIT_BOUND):
    """Dismisses message boxes as they come until the texts so far satisfy done, then whatever
    follows within QUIET; returns every text."""
    said = []
    end = time.time() + bound
    while not done(said):
        if time.time() > end:
            raise AssertionError("timed out; the window said %r" % said)
        if atspi.find(app, "alert") is not None:
            said += dismiss(app)
        time.sleep(0.2)
    return said + alerts_within(app, QUIET)


def progress(app):
    bar = atspi.find(app, "progress bar")
    return bar.queryValue().currentValue if bar is not None else 0


def port_edit(app):
    """The edit of the one list one can type into: the port list."""
    for combo in atspi.nodes(app, showing_only=True):
        if combo.getRoleName() == "combo box" and atspi.showing(combo):
            edit = atspi.find(combo, "text")
            if edit is not None:
                return edit
    return None


def frame_title(app):
    frame = atspi.find(app, "frame")
    return frame.name if frame is not None else ""


def choose_in_dialog(app, caption, tick=None):
    dialog = atspi.wait_find(app, "dialog", caption)
    if tick is not None:
        box = atspi.wait_for(tick, lambda: atspi.find(dialog, "check box", tick))
        if not box.getState().contains(atspi.pyatspi.STATE_CHECKED):
            atspi.click(box)
        atspi.wait_for(tick + " ticked",
                       lambda: box.getState().contains(atspi.pyatspi.STATE_CHECKED))
    atspi.press(atspi.find(dialog, "push button", "Так"))


def main():
    configurator, simulator, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    tty = os.path.join(work, "panel-tty")
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=os.path.join(work, "config"), HOME=work,
               ASAN_OPTIONS="detect_leaks=0")
    panel = subprocess.Popen([simulator, "--pty", tty, "--latency-ms", str(LATENCY_MS)],
                             env=env, stdout=subprocess.DEVNULL)
    atspi.wait_for("the panel's terminal", lambda: os.path.exists(tty), 30)
    atspi.start_bus()
    window = subprocess.Popen([configurator], env=env)
    try:
        app = atspi.application("quorin-configurator")
        alerts_within(app, 5)  # whatever the start-up has to say

        # Esc with nothing running (the focus in the port list's edit): no message.
        edit = atspi.wait_for("the port list's edit", lambda: port_edit(app))
        atspi.click(edit)
        atspi.key(atspi.KEY_ESCAPE)
        said = alerts_within(app, QUIET)
        if said:
            raise AssertionError("Esc with nothing running said %r" % said)

        # The panel's terminal typed into the port list, and opened.
        edit.queryEditableText().setTextContents(tty)
        atspi.press(atspi.wait_find(app, "push button", "Відкрити"))
        atspi.wait_for("the port to open",
                       lambda: atspi.find(app, "push button", "Закрити") is not None)

        # A read, stopped with the button beside the progress.
        atspi.press(atspi.wait_find(app, "push button", "Прочитати"))
        choose_in_dialog(app, "Читання")
        stop = atspi.wait_find(app, "push button", "Зупинити (Esc)")
        # Once the first blocks have arrived: a read stopped before any leaves the document as it
        # was, with nothing to mark.
        atspi.wait_for("the first blocks", lambda: progress(app) > 0)
        atspi.press(stop)
        said = alerts_until(app, lambda texts: any(
            t.startswith("Конфігурацію прочитано частково") for t in texts))
        if not any(t.startswith("Зупинено користувачем") for t in said):
            raise AssertionError("no stop message in %r" % said)
        if not any(t.startswith("Конфігурацію прочитано частково") for t in said):
            raise AssertionError("no notice of the partial read in %r" % said)
        title = atspi.wait_for("the title to say so",
                               lambda: "[прочитано частково]" in frame_title(app)
                               and frame_title(app))
        print("title:", title)

        # A write of the changes only (from the main page, where the read left the configuration
        # page in front): refused, and the refusal asks for a read first.
        atspi.press(atspi.wait_for("the main page's tab", lambda: next(
            (t for t in atspi.nodes(app, showing_only=True)
             if t.getRoleName() == "page tab" and (t.name or "").strip() == "Головна"), None)))
        atspi.press(atspi.wait_find(app, "push button", "Записати"))
        choose_in_dialog(app, "Запис", tick="Лише зміни з останнього читання")
        said = alerts_until(app, lambda texts: any(
            "Нічого не записано" in t or t.startswith("Записано успішно") for t in texts))
        refusals = [t for t in said if "Нічого не записано" in t]
        if not refusals:
            raise AssertionError("the write of the changes was not refused: %r" % said)
        if not refusals[0].startswith("Читання зупинилося до того, як прилад назвав себе"):
            raise AssertionError("refusal %r" % refusals[0])
        first = refusals[0].split(":", 1)[1]
        if first.find("прочитайте прилад знову") > first.find("запишіть конфігурацію повністю"):
            raise AssertionError("the refusal does not ask for a read first: %r" % refusals[0])
        if any(t.startswith("Записано успішно") for t in said):
            raise AssertionError("a write reported success: %r" % said)
    finally:
        for process in (window, panel):
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
    print("stopped read: ok")


if __name__ == "__main__":
    main()

"""End to end through the real window: a configuration file named on the command line opens with
every entity's record on its page; an edit on a record page, undone and redone on the way, saved
through the save dialog, changes exactly that record and name in the file.

    editor_round_trip.py CONFIGURATOR FIXTURE.zor WORK_DIR
"""

import os
import shutil
import signal
import subprocess
import sys

import atspi

# Tree captions the fixture's names give, with the name edit of the entity's page.
NAMED_ENTITIES = [
    ("Зони", "Вхідні двері"),
    ("Групи", "Квартира"),
    ("Користувачі", "Власник"),
    ("Безпровідка", "Вікно спальні"),
    ("Розширювачі", "Гараж XTB-8"),
]


def read_ini(path):
    """Sections and keys of a configuration file, as {(section, key): value}."""
    values = {}
    section = ""
    with open(path, encoding="cp1251") as f:
        for line in f:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
            elif "=" in line:
                k, v = line.split("=", 1)
                values[(section.lower(), k.strip().lower())] = v.strip()
    return values


def tree_cell(tree, caption):
    return atspi.find(tree, "table cell", caption)


def open_branch(tree, caption):
    cell = atspi.wait_for(caption, lambda: tree_cell(tree, caption))
    atspi.click(cell)
    atspi.key(atspi.KEY_RIGHT)


def main():
    configurator, fixture, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    opened = os.path.join(work, "in-service.zor")
    saved = os.path.join(work, "saved.zor")
    shutil.copyfile(fixture, opened)
    if os.path.exists(saved):
        os.remove(saved)
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=os.path.join(work, "config"), HOME=work,
               ASAN_OPTIONS="detect_leaks=0")
    atspi.start_bus()
    window = subprocess.Popen([configurator, opened], env=env)
    try:
        app = atspi.application("quorin-configurator")
        atspi.dismiss_alert(app, "Відкрито успішно.")
        atspi.press(atspi.wait_find(app, "page tab", "Конфігурація"))
        tree = atspi.wait_find(app, "tree")

        # Every named entity of the file: its node's caption, and its page's name edit.
        for branch, name in NAMED_ENTITIES:
            open_branch(tree, branch)
            cell = atspi.wait_for(name, lambda n=name: tree_cell(tree, n))
            atspi.click(cell)
            atspi.wait_for("the page of " + name,
                           lambda n=name: any(atspi.text_of(t) == n and atspi.showing(t)
                                              for t in atspi.nodes(app, showing_only=True)
                                              if t.getRoleName() == "text"))
            atspi.click(tree_cell(tree, branch))
            atspi.key(atspi.KEY_LEFT)  # folded again, so the next branch is in sight

        # Zone 1: a new name typed key by key (the node follows every key) and a new restore code.
        open_branch(tree, "Зони")
        atspi.click(atspi.wait_for("zone 1", lambda: tree_cell(tree, "Вхідні двері")))
        name_edit = atspi.wait_find(app, "text", "Назва зони")
        atspi.click(name_edit)
        atspi.ctrl(atspi.KEY_A)
        atspi.type_text("Front door")
        atspi.wait_for("the node to follow the name", lambda: tree_cell(tree, "Front door"))
        # The rename undone by the keys (the focus still in the name edit) brings the node's name
        # back; redone from the Edit menu, the new name again.
        atspi.ctrl(atspi.KEY_Z)
        atspi.wait_for("the node's name back", lambda: tree_cell(tree, "Вхідні двері"))
        atspi.click(atspi.wait_find(app, "menu item", "Правка"))
        atspi.click(atspi.wait_find(app, "menu item", "Повторити: Перейменувати зону 1"))
        atspi.wait_for("the new name again", lambda: tree_cell(tree, "Front door"))
        restore = atspi.wait_find(app, "text", "Відновлення")
        atspi.click(restore)
        atspi.ctrl(atspi.KEY_A)
        atspi.type_text("3131")

        atspi.ctrl(atspi.KEY_S)
        dialog = atspi.wait_find(app, "dialog", "Збереження конфігурації")
        file_name = atspi.wait_find(dialog, "text", "Ім'я файлу:")
        file_name.queryEditableText().setTextContents(saved)
        atspi.press(atspi.find(dialog, "push button", "Зберегти"))
        atspi.dismiss_alert(app, "Збережено успішно.")
    finally:
        window.send_signal(signal.SIGTERM)
        try:
            window.wait(10)
        except subprocess.TimeoutExpired:
            window.kill()

    before = read_ini(opened)
    after = read_ini(saved)
    changed = {k for k in before.keys() | after.keys() if before.get(k) != after.get(k)}
    # The save stamps its date and time; everything else is what was edited.
    changed = {k for k in changed if k[0] not in ("conffiledate", "conffiletime")}
    expected = {("ram_zones", "ram_zones0"), ("ram_zones_text", "ram_zones_text0")}
    if changed != expected:
        raise AssertionError("changed %s, expected %s" % (sorted(changed), sorted(expected)))
    if after[("ram_zones", "ram_zones0")] != "03010001001130313100000000000000":
        raise AssertionError("zone 1 record " + after[("ram_zones", "ram_zones0")])
    if not after[("ram_zones_text", "ram_zones_text0")].startswith("Front door"):
        raise AssertionError("zone 1 name " + after[("ram_zones_text", "ram_zones_text0")])
    print("editor round trip: ok")


if __name__ == "__main__":
    main()

"""Walks every accessible object of one process over at-spi, as a screen reader sees them.

    atspi-walk.py PID NAME...
    atspi-walk.py --names PID NAME...   the names only: for the question box and file dialogs

Fails when an object that is no separator has no name, when one of the NAMEs is not found,
when the step blocks are not met in the steps' order or the blocks and fret positions are not
buttons, when step 16's damping bar, opened with its block's menu action, is not named as the
others are, and when a step block's press action does not switch its step on (the name says
so).
"""
import sys
import time

import pyatspi

UNNAMED_ALLOWED = {"separator"}


def application(pid):
    deadline = time.time() + 10
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.1)
    sys.exit(f"atspi-walk: no application of process {pid} on the accessibility bus")


def walk(obj, path, found):
    role = obj.getRoleName()
    found.append((obj, path, role, obj.name))
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            walk(child, f"{path} / {child.name or '?'} ({child.getRoleName()})", found)


def press(obj):
    action = obj.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            return action.doAction(i)
    sys.exit(f"atspi-walk: {obj.name} has no press action")


def main():
    namesonly = sys.argv[1] == "--names"
    args = sys.argv[2:] if namesonly else sys.argv[1:]
    pid = int(args[0])
    wanted = args[1:]
    app = application(pid)
    found = []
    walk(app, app.name, found)
    unnamed = [path for _, path, role, name in found if not name and role not in UNNAMED_ALLOWED]
    names = {name for _, _, _, name in found}
    missing = [name for name in wanted if name not in names]
    windows = sorted(name for _, _, role, name in found if role in ("frame", "dialog"))
    print(f"atspi-walk: {len(found)} objects in {len(windows)} windows: {windows}")
    if unnamed:
        print("atspi-walk: unnamed:\n  " + "\n  ".join(unnamed))
    if missing:
        print("atspi-walk: not found: " + ", ".join(missing))
    if unnamed or missing:
        sys.exit(1)
    if namesonly:
        print("atspi-walk: passed")
        return

    # The blocks come step by step, 1 to 16, and they and the fret positions are buttons.
    blocks = [(obj, role, name) for obj, _, role, name in found
              if name.startswith("Step ") and ", damping " in name]
    order = [int(name.split(",")[0].split()[1]) for _, _, name in blocks]
    if order != list(range(1, 17)):
        sys.exit(f"atspi-walk: the step blocks come in the order {order}")
    frets = [role for _, _, role, name in found if " string, " in name]
    roles = {role for _, role, _ in blocks} | set(frets)
    if len(frets) != 36 or roles != {"push button"}:
        sys.exit(f"atspi-walk: {len(frets)} fret positions; blocks and positions are {roles}")

    # Each block's menu action opens its step's damping bar, named after the step.
    for step in (5, 16):
        block = next(obj for obj, _, name in blocks if name.startswith(f"Step {step}, "))
        action = block.queryAction()
        menu = next(i for i in range(action.nActions) if action.getName(i).lower() == "showmenu")
        action.doAction(menu)
        deadline = time.time() + 5
        named = []
        while time.time() < deadline:
            named = []
            walk(app, app.name, named)
            bars = [name for _, _, role, name in named if role == "slider" and "damping" in name]
            if f"Step {step} damping" in bars:
                break
            time.sleep(0.05)
        else:
            sys.exit(f"atspi-walk: step {step}'s damping bar is named {bars}")

    # A screen reader's press on a silent step's block switches it on, as a click does.
    block = next(obj for obj, _, _, name in found if name.startswith("Step 2, ") and "silent" in name)
    press(block)
    deadline = time.time() + 5
    while "silent" in block.name and time.time() < deadline:
        time.sleep(0.05)
    if "plays" not in block.name:
        sys.exit(f"atspi-walk: pressing step 2's block left it: {block.name}")
    print(f"atspi-walk: passed; step 2 after a press: {block.name}")


main()

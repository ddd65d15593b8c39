#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What an assistive tool is told about a running Qt program, through AT-SPI.

usage: atspi_probe.py APPLICATION-NAME SECONDS
Waits for the application, prints one JSON object: "tree" (every object from the application
down: role, name, description, whether showing, depth) at the start and "final" at the end,
"renamed" (the new names of the objects renamed during SECONDS) and "focused" (the roles and
names of the objects that took the focus then)."""
import json
import sys
import time

import pyatspi
from gi.repository import GLib


def find_application(name, timeout):
    end = time.time() + timeout
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.2)
    return None


def walk(node, out, depth=0):
    out.append({
        "role": node.getRoleName(),
        "name": node.name,
        "description": node.description,
        "showing": node.getState().contains(pyatspi.STATE_SHOWING),
        "depth": depth,
    })
    for child in node:
        if child is not None:
            walk(child, out, depth + 1)


def main():
    app = find_application(sys.argv[1], 20)
    if app is None:
        print(json.dumps({"error": "no application " + sys.argv[1]}))
        return 1
    tree = []
    walk(app, tree)
    renamed = []
    focused = []
    pyatspi.Registry.registerEventListener(lambda event: renamed.append(event.source.name),
                                           "object:property-change:accessible-name")

    def on_focus(event):
        if event.detail1:
            focused.append({"role": event.source.getRoleName(), "name": event.source.name})

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(int(float(sys.argv[2]) * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    final = []
    walk(app, final)
    print(json.dumps({"tree": tree, "final": final, "renamed": renamed, "focused": focused},
                     ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())

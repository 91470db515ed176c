"""Builders for scene and template objects as the content loader reads them.

Numbers are rounded before they are written, so the files read well and never differ in the
last digit between runs.
"""

import json
import os


def num(x, places=4):
    v = round(float(x), places)
    if v == int(v):
        return int(v)
    return v


def vec(v):
    return [num(x) for x in v]


def comp(kind, fields=None, enabled=True):
    c = {"type": kind}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def obj(name, components=(), children=(), position=None, rotation=None, scale=None, tag=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None and any(position):
        o["position"] = vec(position)
    if rotation is not None and any(rotation):
        o["rotation"] = vec(rotation)
    if scale is not None and list(scale) != [1, 1, 1]:
        o["scale"] = vec(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def instance(template, name=None, position=None, rotation=None, scale=None, tag=None, overrides=None, active=True):
    o = {"template": template}
    if name:
        o["name"] = name
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = vec(position)
    if rotation is not None and any(rotation):
        o["rotation"] = vec(rotation)
    if scale is not None:
        o["scale"] = vec(scale)
    if overrides:
        o["overrides"] = overrides
    return o


def box(material, size=None):
    """A visible box; its scale is set on the object."""
    del size
    return comp("MeshRenderer", {"mesh": "box", "material": material})


def dumps(data):
    return json.dumps(data, indent=1, ensure_ascii=False) + "\n"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = data if isinstance(data, str) else dumps(data)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def walk(objects):
    """Every object of these trees, parents before their children."""
    for o in objects:
        yield o
        yield from walk(o.get("children", []))

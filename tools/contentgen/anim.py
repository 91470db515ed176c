"""Builders for animation clips and animator controllers (docs/animation-format.md)."""


def curve(prop, keys, path=None, smooth=False):
    c = {}
    if path:
        c["path"] = path
    c["property"] = prop
    if smooth:
        c["interpolation"] = "smooth"
    c["keys"] = [[round(t, 4), round(v, 4)] for t, v in keys]
    return c


def scaled(keys, path=None, smooth=False):
    """The same keys on localScale.x and .y (UI elements scale in the plane)."""
    return [curve("localScale." + axis, keys, path, smooth) for axis in ("x", "y")]


def clip(length, curves, loop=False):
    data = {"length": length}
    if loop:
        data["loop"] = True
    data["curves"] = curves
    return data


def controller(states, transitions=(), parameters=None, default=None):
    data = {}
    if parameters:
        data["parameters"] = parameters
    if default:
        data["defaultState"] = default
    data["states"] = states
    if transitions:
        data["transitions"] = list(transitions)
    return data

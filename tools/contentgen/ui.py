"""Builders for screen-space UI objects (Canvas children): layout, images, labels and buttons.

Layout units are those of a 720x1280 canvas, y up (src/engine/ui/README.md).
"""

from contentgen.objects import comp

WHITE = "#FFFFFF"


def node(name, components=(), children=(), position=(0, 0, 0), scale=None, tag=None, active=True):
    """A UI object; unlike scene objects, a HUD object always states its position."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o["position"] = list(position)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(anchor_min, anchor_max, pivot, size):
    return comp("RectLayout", {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
                               "sizeDelta": list(size)})


def at(anchor, size, pivot=None):
    """A fixed-size rectangle at one anchor point of its parent."""
    return rect(anchor, anchor, pivot if pivot is not None else anchor, size)


def centred(size, anchor=(0.5, 0.5)):
    return rect(anchor, anchor, (0.5, 0.5), size)


def fill():
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0))


# Sprites drawn in nine slices: their corners keep their size however the image is stretched, so a
# long button keeps round ends. Borders in the sprite's pixels, left, bottom, right, top
# (tools/make_ui_images.py draws them).
SLICED = {"Graphics/UI/Button": [30, 30, 30, 30], "Graphics/UI/Pill": [32, 32, 32, 32],
          "Graphics/UI/Card": [22, 22, 22, 22]}


def safe(layout):
    """The layout, anchored inside the screen's safe area (clear of notches and rounded corners)."""
    layout["fields"]["safeArea"] = True
    return layout


def image(sprite=None, color=None, **extra):
    fields = {}
    if sprite:
        fields["sprite"] = sprite
        if sprite in SLICED:
            fields["border"] = SLICED[sprite]
    if color is not None:
        fields["color"] = color
    fields.update(extra)
    return comp("UiImage", fields)


# Texts that sit over the white track get a dark edge, so they read on any background.
OUTLINE = {"outlineWidth": 3, "outlineColor": "#1E2A4A"}
OUTLINE_AND_SHADOW = dict(OUTLINE, shadowOffset=[0, -4], shadowColor="#1E2A4A66")


def text(value, size, color=WHITE, align="middleCenter", edge=None):
    fields = {"text": value, "fontSize": size, "color": color, "alignment": align}
    fields.update(edge or {})
    return comp("RichText", fields)


def label(value, size, position=(0, 0, 0)):
    """A caption filling its parent."""
    return node("Label", [fill(), text(value, size)], position=position)


def button(name, layout, colour, caption, caption_size, position):
    return node(name, [layout, image("Graphics/UI/Button", colour), comp("Button")], [label(caption, caption_size)],
                position=position)


def icon_button(name, layout, colour, icon, caption, caption_size, position, extra=(), active=True):
    """A button with an icon at its left and its caption beside it."""
    picture = node("Icon", [rect((0, 0.5), (0, 0.5), (0.5, 0.5), (56, 56)), image(icon)], position=(44, 0, 0))
    words = node("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (-80, 0)), text(caption, caption_size)],
                 position=(36, 0, 0))
    return node(name, [layout, image("Graphics/UI/Button", colour), comp("Button")], [picture, words] + list(extra),
                position=position, active=active)

#!/usr/bin/env python3
"""Writes the run's templates, materials and animations under content/Resources/.

Templates: the stack cube, the pickups, the track pieces and obstacles, the pieces of a level's end
(finish line, barrier piece, upper-road obstacle and finish gate), the effects and the two
screen-space pop-ups. The player rig itself is written into each level by make_level.py, since
it points at the level's "Canvas". Usage: make_prefabs.py [CONTENT_DIR]
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contentgen.objects import comp, obj, write  # noqa: E402

FX = "Materials/Particle"

# Effects that every cube copy names.
CUBE_FX = {
    "particleDestroy": "Prefabs/CubeDestroyParticle",
    "obtacleDestroyParticle": "Prefabs/ObstacleDestroyParticle",
    "rewardParticle": "Prefabs/RewardParticle",
    "dropCubeParticle": "Prefabs/SmallExplosionPink",
}

MATERIALS = {
    # The skin texture is swapped at level start on this shared material.
    "Cube": {"color": "#FFFFFF", "mainTexture": "Graphics/CubeImages/cube0"},
    "SuperCube": {"color": "#FFFFFF", "mainTexture": "Graphics/CubeImages/cube8",
                  "colors": {"_EmissionColor": [0.15, 0.15, 0.15, 1]}},
    # The track and the sea are toned down so that the zone's glow (ThemeController) shows on them.
    "Track": {"color": "#A6A6AE", "mainTexture": "Graphics/Track"},
    "Kerb": {"color": "#8E7BE0"},
    "Wall": {"color": "#FFFFFF", "mainTexture": "Graphics/Wall"},
    "HighWall": {"color": "#FFB1C8"},
    "ObstacleCube": {"color": "#F25F5C", "colors": {"_EmissionColor": [0.12, 0.02, 0.02, 1]}},
    "Bridge": {"color": "#C98A4B"},
    "Space": {"color": "#2A1E4A"},
    "Sea": {"color": "#38465A"},
    "Gem": {"color": "#3FF0FF", "colors": {"_EmissionColor": [0.1, 0.45, 0.55, 1]}},
    "SpeedPad": {"color": "#FF9F1C", "colors": {"_EmissionColor": [0.45, 0.25, 0.0, 1]}},
    "Chevron": {"color": "#FFFFFF", "unlit": True},
    "Magnet": {"color": "#E63946"},
    "MagnetTip": {"color": "#E0E6EE"},
    "MagnetRing": {"color": [0.35, 0.6, 1.0, 0.35], "unlit": True, "blend": "alpha"},
    "Post": {"color": "#FFFFFF"},
    "CheckBar": {"color": "#5AD16A", "colors": {"_EmissionColor": [0.1, 0.3, 0.1, 1]}},
    "Trail": {"color": "#FFFFFF", "unlit": True, "blend": "alpha"},
    "Particle": {"color": "#FFFFFF", "mainTexture": "Graphics/Particle", "unlit": True, "blend": "additive"},
    "Skin": {"color": "#FFCFA3"},
    "Shirt": {"color": "#FF4F79"},
    "Shorts": {"color": "#3A4CC9"},
    "Hair": {"color": "#5A3A22"},
    # The level's end. A reward step's price picks one of the four step materials, in the order
    # 1X, 2X, 3X, 5X; barrier groups take the barrier colours in turn.
    "FinishWhite": {"color": "#FFFFFF"},
    "FinishBlack": {"color": "#22252E"},
    "FinishBanner": {"color": "#FF4F79", "colors": {"_EmissionColor": [0.2, 0.04, 0.08, 1]}},
    "RewardStep1X": {"color": "#5EC8F2"},
    "RewardStep2X": {"color": "#6BE36B"},
    "RewardStep3X": {"color": "#FFB23F"},
    "RewardStep5X": {"color": "#FF4F79"},
    "StepEdge": {"color": "#FFFFFF", "colors": {"_EmissionColor": [0.2, 0.2, 0.2, 1]}},
    "RewardBarrier1": {"color": "#7FD6FF"},
    "RewardBarrier2": {"color": "#5AD1A0"},
    "RewardBarrier3": {"color": "#B4E05A"},
    "RewardBarrier4": {"color": "#FFD23F"},
    "RewardBarrier5": {"color": "#FF9F40"},
    "RewardBarrier6": {"color": "#FF5D8F"},
    "RewardBarrier10X": {"color": "#FFB000", "colors": {"_EmissionColor": [0.12, 0.06, 0.0, 1]}},
    "UpperRoad": {"color": "#B7A6FF"},
    "UpperRail": {"color": "#FFE066", "colors": {"_EmissionColor": [0.25, 0.2, 0.0, 1]}},
    "UproadCube": {"color": "#3A2D6B"},
    "Confetti": {"color": "#FFFFFF", "mainTexture": "Graphics/Particle", "unlit": True, "blend": "alpha"},
}
SKINS = 9
# One material per skin, for the skins' display cubes (the stack's own cubes share "Cube").
MATERIALS.update({"SkinCube%d" % i: {"color": "#FFFFFF", "mainTexture": "Graphics/CubeImages/cube%d" % i}
                  for i in range(SKINS)})


def particle(color, count, speed=1.5, size=0.06, life=0.6, gravity=2.0, angle=180, duration=0.3, end=0.2,
             fade_to=None):
    fields = {
        "duration": duration, "looping": False, "playOnAwake": True,
        "startLifetime": life, "startSpeed": speed, "startSize": size, "startColor": color,
        "burstCount": count, "gravity": gravity, "shapeAngle": angle, "endSizeScale": end,
        "maxParticles": max(count, 16), "stopAction": "destroy", "material": FX,
    }
    if fade_to:
        fields["colorOverLifetimeEnabled"] = True
        fields["colorOverLifetime"] = {"colorKeys": [{"time": 0, "color": [1, 1, 1]}, {"time": 1, "color": fade_to}],
                                       "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]}
    return comp("ParticleSystem", fields)


def effect(name, *systems):
    """An effect root: its particle systems destroy their objects once spent."""
    first, rest = systems[0], systems[1:]
    children = [obj("Sparks%d" % (i + 1), [s]) for i, s in enumerate(rest)]
    return {"name": name, "root": obj(name, [first], children)}


def effects():
    white = [1, 1, 1]
    return {
        "ParticleAddCube": effect("ParticleAddCube",
                                  particle("#FFF3B0", 14, speed=1.2, size=0.07, life=0.5, fade_to=[1, 0.8, 0.3])),
        "SmallExplosionPink": effect("SmallExplosionPink",
                                     particle("#FF6FB5", 18, speed=1.6, size=0.06, life=0.55, fade_to=[1, 0.3, 0.7]),
                                     particle("#FFFFFF", 6, speed=0.6, size=0.12, life=0.3, gravity=0)),
        "CubeDestroyParticle": effect("CubeDestroyParticle",
                                      particle("#FFD166", 16, speed=1.8, size=0.07, life=0.7, gravity=4)),
        "ObstacleDestroyParticle": effect("ObstacleDestroyParticle",
                                          particle("#FF3D6E", 24, speed=2.2, size=0.08, life=0.8, gravity=5)),
        "RewardParticle": effect("RewardParticle",
                                 particle("#FFE066", 20, speed=2.0, size=0.07, life=0.8, fade_to=white)),
        "GemParticle": effect("GemParticle",
                              particle("#5FF7FF", 16, speed=1.4, size=0.06, life=0.5, gravity=0, fade_to=white)),
        "GemRewardParticle": effect("GemRewardParticle",
                                    particle("#FFD23F", 40, speed=3.0, size=0.08, life=1.5, gravity=3, angle=35,
                                             duration=1.0),
                                    particle("#FF5D8F", 30, speed=2.6, size=0.07, life=1.5, gravity=3, angle=35,
                                             duration=1.0),
                                    particle("#3FA7FF", 30, speed=2.8, size=0.07, life=1.5, gravity=3, angle=35,
                                             duration=1.0)),
    }


def stack_cube():
    return {"name": "StackCube", "root": obj("Cube", [
        comp("MeshRenderer", {"mesh": "box", "material": "Materials/Cube"}),
        comp("BoxCollider", {"size": [1, 1, 1]}),
        comp("Rigidbody", {"mass": 1, "settleInParent": True,
                           "constraints": ["FreezePositionX", "FreezePositionZ", "FreezeRotation"]}),
        comp("Cube", dict(CUBE_FX)),
    ], rotation=[-90, 0, 0], scale=[0.2, 0.2, 0.2])}


def collectable_cube():
    return {"name": "CollectableCube", "root": obj("CollectableCube", [
        comp("MeshRenderer", {"mesh": "box", "material": "Materials/Cube"}),
        comp("BoxCollider", {"isTrigger": True, "size": [1, 1, 1]}),
        comp("Cube", dict(CUBE_FX)),
    ], tag="CollectableCube", scale=[0.2, 0.2, 0.2])}


def super_cube():
    rainbow = ["#FF595E", "#FFCA3A", "#8AC926", "#1982C4", "#6A4C93", "#FF595E"]
    keys = [{"time": round(i / (len(rainbow) - 1), 4), "color": c} for i, c in enumerate(rainbow)]
    return {"name": "SuperCollectableCube", "root": obj("SuperCollectableCube", [
        comp("MeshRenderer", {"mesh": "box", "material": "Materials/SuperCube"}),
        comp("BoxCollider", {"isTrigger": True, "size": [1, 1, 1]}),
        comp("RainbowLoopBehaviour", {"Colors": {"colorKeys": keys,
                                                 "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 1}]},
                                      "Speed": 2, "FrequencyUpdate": 0.05}),
    ], tag="SuperCollectableCube", scale=[0.26, 0.26, 0.26])}


def spinning(name, components, rotation, scale, children=()):
    # The spin only shows: nobody needs it while the pickup is not drawn.
    spin = comp("ClipPlayer", {"clip": "Anim/Spin", "cullWhenUnseen": True})
    return obj(name, list(components) + [spin], children, rotation=rotation, scale=scale)


def gem():
    mesh = spinning("Mesh", [comp("MeshRenderer", {"mesh": "box", "material": "Materials/Gem"})],
                    [35, 0, 45], [0.1, 0.1, 0.1])
    return {"name": "Gem", "root": obj("Gem", [comp("BoxCollider", {"isTrigger": True, "size": [0.18, 0.2, 0.18]})],
                                       [mesh], tag="Gem")}


def speed_pad():
    pad = obj("Pad", [comp("MeshRenderer", {"mesh": "box", "material": "Materials/SpeedPad"})],
              position=[0, 0.006, 0], scale=[0.6, 0.012, 0.5])
    chevrons = []
    for i, z in enumerate((-0.1, 0.08)):
        for side in (-1, 1):
            chevrons.append(obj("Chevron%d%s" % (i + 1, "L" if side < 0 else "R"),
                                [comp("MeshRenderer", {"mesh": "box", "material": "Materials/Chevron"})],
                                position=[side * 0.07, 0.014, z], rotation=[0, -side * 40, 0],
                                scale=[0.18, 0.005, 0.04]))
    return {"name": "SpeedUp", "root": obj("SpeedUp", [
        comp("BoxCollider", {"isTrigger": True, "size": [0.6, 0.4, 0.5], "center": [0, 0.2, 0]}),
        comp("SpeedUp"),
    ], [pad] + chevrons, tag="SpeedUp")}


def magnet():
    parts = [
        obj("Left", [comp("MeshRenderer", {"mesh": "box", "material": "Materials/Magnet"})],
            position=[-0.06, 0.02, 0], scale=[0.04, 0.12, 0.04]),
        obj("Right", [comp("MeshRenderer", {"mesh": "box", "material": "Materials/Magnet"})],
            position=[0.06, 0.02, 0], scale=[0.04, 0.12, 0.04]),
        obj("Bottom", [comp("MeshRenderer", {"mesh": "box", "material": "Materials/Magnet"})],
            position=[0, -0.04, 0], scale=[0.16, 0.04, 0.04]),
        obj("TipL", [comp("MeshRenderer", {"mesh": "box", "material": "Materials/MagnetTip"})],
            position=[-0.06, 0.095, 0], scale=[0.042, 0.03, 0.042]),
        obj("TipR", [comp("MeshRenderer", {"mesh": "box", "material": "Materials/MagnetTip"})],
            position=[0.06, 0.095, 0], scale=[0.042, 0.03, 0.042]),
    ]
    mesh = spinning("Mesh", [], [0, 0, 0], [1, 1, 1], parts)
    return {"name": "Magnet", "root": obj("Magnet", [comp("BoxCollider", {"isTrigger": True, "size": [0.25, 0.3, 0.25]})],
                                          [mesh], tag="Magnet")}


def checkpoint():
    confetti = obj("Confetti", [comp("ParticleSystem", {
        "duration": 0.5, "looping": False, "playOnAwake": False, "startLifetime": 1.2, "startSpeed": 2.2,
        "startSize": 0.05, "startColor": "#FFE066", "burstCount": 40, "gravity": 3, "shapeAngle": 50,
        "maxParticles": 60, "material": FX})], position=[0, 0.8, 0], rotation=[-90, 0, 0])
    post = lambda name, x: obj(name, [comp("MeshRenderer", {"mesh": "box", "material": "Materials/Post"})],
                               position=[x, 0.4, 0], scale=[0.05, 0.8, 0.05])
    bar = obj("Bar", [comp("MeshRenderer", {"mesh": "box", "material": "Materials/CheckBar"})],
              position=[0, 0.8, 0], scale=[1.45, 0.08, 0.05])
    return {"name": "CheckPoint", "root": obj("CheckPoint", [
        comp("BoxCollider", {"isTrigger": True, "size": [1.3, 0.6, 0.1], "center": [0, 0.3, 0]}),
        comp("Animator", {"controller": "Anim/CheckPoint"}, enabled=False),
    ], [confetti, post("PostL", -0.72), post("PostR", 0.72), bar], tag="CheckPoint")}


def solid(name, tag, material, trigger=False):
    """A box piece whose size is its scale, set by each copy."""
    fields = {"size": [1, 1, 1]}
    if trigger:
        fields["isTrigger"] = True
    return {"name": name, "root": obj(name, [comp("MeshRenderer", {"mesh": "box", "material": material}),
                                             comp("BoxCollider", fields)], tag=tag)}


def decor(name, material):
    return {"name": name, "root": obj(name, [comp("MeshRenderer", {"mesh": "box", "material": material})])}


# The level's end. A finish line and a gate are sized for the standard 1.3-wide track.

def box_part(name, material, position, scale, components=()):
    return obj(name, [comp("MeshRenderer", {"mesh": "box", "material": material})] + list(components),
               position=position, scale=scale)


def finish_line():
    """A chequered strip across the track under a banner; the trigger carries a kinematic body."""
    squares = []
    columns, size = 8, 1.3 / 8
    for row in range(2):
        for col in range(columns):
            material = "Materials/FinishBlack" if (row + col) % 2 else "Materials/FinishWhite"
            squares.append(box_part("Square%d" % (row * columns + col + 1), material,
                                    [-0.65 + size * (col + 0.5), 0.004, (row - 0.5) * size], [size, 0.008, size]))
    posts = [box_part("Post" + side, "Materials/FinishWhite", [x, 0.7, 0], [0.06, 1.4, 0.06])
             for side, x in (("L", -0.72), ("R", 0.72))]
    banner = box_part("Banner", "Materials/FinishBanner", [0, 1.32, 0], [1.5, 0.22, 0.04], [])
    caption = obj("Caption", [comp("Text3D", {"text": "FINISH", "color": "#FFFFFF", "characterSize": 0.16})],
                  position=[0, 1.32, -0.03])
    return {"name": "FinishLine", "root": obj("FinishLine", [
        comp("BoxCollider", {"isTrigger": True, "size": [1.4, 1.0, 0.2], "center": [0, 0.5, 0]}),
        comp("Rigidbody", {"isKinematic": True, "useGravity": False}),
    ], squares + posts + [banner, caption], tag="FinishLine")}


def upper_road_finish():
    """A golden gate across the road; its trigger ends the upper road."""
    posts = [box_part("Post" + side, "Materials/UpperRail", [x, 0.8, 0], [0.1, 1.6, 0.1])
             for side, x in (("L", -0.75), ("R", 0.75))]
    beam = box_part("Beam", "Materials/UpperRail", [0, 1.6, 0], [1.6, 0.16, 0.1])
    caption = obj("Caption", [comp("Text3D", {"text": "10X", "color": "#FFFFFF", "characterSize": 0.4})],
                  position=[0, 1.05, -0.06])
    return {"name": "UpperRoadFinish", "root": obj("UpperRoadFinish", [
        comp("BoxCollider", {"isTrigger": True, "size": [1.4, 3, 0.2], "center": [0, 1.5, 0]}),
    ], posts + [beam, caption], tag="GemUpperRoadFinish")}


def confetti():
    """Two cannons of paper bits, thrown up and out from the column; made once per win."""
    colours = ["#FFD23F", "#FF5D8F", "#3FA7FF", "#6BE36B"]
    cannons = []
    # Pitched up from forward, then turned to either side: the cones point up and out.
    for side, turn in (("L", -90), ("R", 90)):
        for i, colour in enumerate(colours):
            cannons.append(obj("Cannon%s%d" % (side, i + 1), [comp("ParticleSystem", {
                "duration": 1.2, "looping": False, "playOnAwake": True, "startLifetime": 2.4, "startSpeed": 4.2,
                "startSize": 0.07, "startColor": colour, "burstCount": 22, "gravity": 2.6, "shapeAngle": 22,
                "endSizeScale": 0.6, "maxParticles": 32, "stopAction": "destroy", "material": "Materials/Confetti"})],
                position=[0, 0.3, 0], rotation=[-62, turn, 0]))
    return {"name": "Confetti", "root": obj("Confetti", children=cannons)}


def gift_cube(skin):
    """The display object of a skin (a turning cube of it); its name's only digits are the skin's.

    Made for the camera-mode canvases of the gift scenes and the shop: its size is in canvas units,
    and it is placed turned (-90, 0, 0), which "Tilt" turns back, leaving the cube leaning 15
    degrees toward the viewer as it spins.
    """
    mesh = spinning("Mesh", [comp("MeshRenderer", {"mesh": "box", "material": "Materials/SkinCube%d" % skin})],
                    [0, 0, 0], [1, 1, 1])
    tilt = obj("Tilt", children=[mesh], rotation=[105, 0, 0])
    return {"name": "Cubes%d" % skin, "root": obj("Cubes%d" % skin, children=[tilt], scale=[120, 120, 120])}


def popups():
    plus = obj("PlusOne", [
        comp("RectLayout", {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5], "sizeDelta": [120, 60]}),
        # Dark-edged: the pop-up rises over the white track.
        comp("RichText", {"text": "<b>+1</b>", "fontSize": 44, "color": "#FFFFFF", "alignment": "middleCenter",
                          "outlineWidth": 3, "outlineColor": "#1E2A4A", "shadowOffset": [0, -3],
                          "shadowColor": "#1E2A4A66"}),
        comp("ClipPlayer", {"clip": "Anim/PlusOneRise"}),
    ])
    gem_icon = obj("UIGem", [
        comp("RectLayout", {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5], "sizeDelta": [56, 56]}),
        comp("UiImage", {"sprite": "Graphics/UI/Gem", "raycastTarget": False}),
        comp("UIGem"),
    ])
    return {"PlusOne": {"name": "PlusOne", "root": plus}, "UIGem": {"name": "UIGem", "root": gem_icon}}


# Character animation: paths from "LitteMan".
HIPS, SPINE = "Hips", "Hips/Spine"
ARM_L, ARM_R = "Hips/Spine/ArmL", "Hips/Spine/ArmR"
LEG_L, LEG_R = "Hips/LegL", "Hips/LegR"


def curve(path, prop, keys, interpolation=None):
    c = {"path": path, "property": prop, "keys": [[round(t, 4), round(v, 4)] for t, v in keys]}
    if interpolation:
        c["interpolation"] = interpolation
    return c


def anims():
    swing = lambda a: [(0, a), (0.2, -a), (0.4, a)]
    run = {"length": 0.4, "loop": True, "curves": [
        curve(LEG_L, "localRotation.x", swing(35), "smooth"),
        curve(LEG_R, "localRotation.x", swing(-35), "smooth"),
        curve(ARM_L, "localRotation.x", swing(-40), "smooth"),
        curve(ARM_R, "localRotation.x", swing(40), "smooth"),
        curve(ARM_L, "localRotation.z", [(0, 12)]),
        curve(ARM_R, "localRotation.z", [(0, -12)]),
        curve(LEG_L, "localRotation.z", [(0, 0)]),
        curve(LEG_R, "localRotation.z", [(0, 0)]),
        curve(HIPS, "localPosition.y", [(0, 0.14), (0.1, 0.15), (0.2, 0.14), (0.3, 0.15), (0.4, 0.14)], "smooth"),
        curve(HIPS, "localRotation.y", [(0, 0)]),
    ]}
    fall = {"length": 0.2, "loop": False, "curves": [
        curve(ARM_L, "localRotation.z", [(0, 12), (0.08, 150)], "smooth"),
        curve(ARM_R, "localRotation.z", [(0, -12), (0.08, -150)], "smooth"),
        curve(ARM_L, "localRotation.x", [(0, 0)]),
        curve(ARM_R, "localRotation.x", [(0, 0)]),
        curve(LEG_L, "localRotation.x", [(0, 0)]),
        curve(LEG_R, "localRotation.x", [(0, 0)]),
        curve(LEG_L, "localRotation.z", [(0, 0), (0.08, -18)], "smooth"),
        curve(LEG_R, "localRotation.z", [(0, 0), (0.08, 18)], "smooth"),
    ]}
    wave = lambda a, b: [(0, a), (0.2, b), (0.4, a), (0.6, b), (0.8, a)]
    dance = {"length": 0.8, "loop": True, "curves": [
        curve(ARM_L, "localRotation.z", wave(160, 110), "smooth"),
        curve(ARM_R, "localRotation.z", wave(-110, -160), "smooth"),
        curve(ARM_L, "localRotation.x", [(0, 0)]),
        curve(ARM_R, "localRotation.x", [(0, 0)]),
        curve(LEG_L, "localRotation.x", [(0, 0)]),
        curve(LEG_R, "localRotation.x", [(0, 0)]),
        curve(HIPS, "localRotation.y", [(0, 0), (0.8, 360)]),
        curve(HIPS, "localPosition.y", wave(0.14, 0.17), "smooth"),
    ]}
    controller = {
        "parameters": {"Fall": "bool", "Dance": "bool"},
        "defaultState": "Run",
        "states": [{"name": "Run", "clip": "Anim/ManRun"}, {"name": "Fall", "clip": "Anim/ManFall"},
                   {"name": "Dance", "clip": "Anim/ManDance"}],
        "transitions": [
            {"from": "any", "to": "Dance", "bools": {"Dance": True}},
            {"from": "Run", "to": "Fall", "bools": {"Fall": True}},
            {"from": "Fall", "to": "Run", "bools": {"Fall": False}, "exitTime": 1.0},
        ],
    }
    spin = {"length": 2.0, "loop": True, "curves": [curve("", "localRotation.y", [(0, 0), (2.0, 360)])]}
    plus_rise = {"length": 1.0, "curves": [
        curve("", "localScale.x", [(0, 0.6), (0.12, 1.15), (0.25, 1)], "smooth"),
        curve("", "localScale.y", [(0, 0.6), (0.12, 1.15), (0.25, 1)], "smooth"),
        curve("", "alpha", [(0, 1), (0.6, 1), (1.0, 0)]),
    ]}
    check_open = {"length": 0.6, "curves": [
        curve("Bar", "localPosition.y", [(0, 0.8), (0.2, 1.05), (0.6, 0.8)], "smooth"),
        curve("Bar", "localScale.y", [(0, 0.08), (0.2, 0.14), (0.6, 0.08)], "smooth"),
    ]}
    check_ctrl = {"states": [{"name": "Idle"}, {"name": "Open", "clip": "Anim/CheckPointOpen"}],
                  "defaultState": "Open"}
    return {"ManRun.anim": run, "ManFall.anim": fall, "ManDance.anim": dance, "LittleMan.controller": controller,
            "Spin.anim": spin, "PlusOneRise.anim": plus_rise, "CheckPointOpen.anim": check_open,
            "CheckPoint.controller": check_ctrl}


def templates():
    t = {
        "StackCube": stack_cube(),
        "CollectableCube": collectable_cube(),
        "SuperCollectableCube": super_cube(),
        "Gem": gem(),
        "SpeedUp": speed_pad(),
        "Magnet": magnet(),
        "CheckPoint": checkpoint(),
        "Track/Ground": solid("Ground", "Ground", "Materials/Track"),
        "Track/Kerb": decor("Kerb", "Materials/Kerb"),
        "Track/WallPiece": solid("WallPiece", "Barrier", "Materials/Wall"),
        "Track/ObstacleCube": solid("ObstacleCube", "Barrier", "Materials/ObstacleCube"),
        "Track/HighWall": solid("HighWall", "HighWall", "Materials/HighWall"),
        "Track/Hole": solid("Hole", "Space", "Materials/Space"),
        "Track/Bridge": solid("Bridge", "Bridge", "Materials/Bridge"),
        "Reward/FinishLine": finish_line(),
        "Reward/BarrierPiece": solid("BarrierPiece", "RewardBarrier", "Materials/RewardBarrier1"),
        "Reward/UproadCube": solid("UproadCube", "UproadCubes", "Materials/UproadCube"),
        "Reward/UpperRoadFinish": upper_road_finish(),
        "Confetti": confetti(),
    }
    t.update({"GiftCubes/Cubes%d" % i: gift_cube(i) for i in range(SKINS)})
    t.update(effects())
    t.update(popups())
    return t


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    res = os.path.join(content, "Resources")
    for name, data in templates().items():
        write(os.path.join(res, "Prefabs", name + ".json"), data)
    for name, data in MATERIALS.items():
        write(os.path.join(res, "Materials", name + ".mat"), data)
    for name, data in anims().items():
        write(os.path.join(res, "Anim", name), data)


if __name__ == "__main__":
    main()

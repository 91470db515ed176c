"""The player rig of a level: path follower, "Player", stack, character with ragdoll, camera.

Written into each level rather than kept as a template, because `Player._UIController` names the
level's own "Canvas". Layout: docs/run-content.md and docs/pickups-content.md.
"""

from contentgen.objects import comp, instance, obj

RIG = "PlayerRig"
PLAYER = RIG + "/Player"
MAN = PLAYER + "/LitteMan"
HIPS = MAN + "/Hips"
SPINE = HIPS + "/Spine"


def part(name, material, scale, position=(0, 0, 0), mesh="box"):
    return obj(name, [comp("MeshRenderer", {"mesh": mesh, "material": material})], position=position, scale=scale)


def bone(name, position, collider, body_mass, joint_to, children, rotation=None, swing=40.0, twist=30.0):
    comps = [collider, comp("Rigidbody", {"mass": body_mass, "isKinematic": True})]
    if joint_to:
        comps.append(comp("CharacterJoint", {"connectedBody": joint_to, "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
                                             "lowTwistLimit": -twist, "highTwistLimit": twist,
                                             "swing1Limit": swing, "swing2Limit": swing}))
    return obj(name, comps, children, position=position, rotation=rotation)


def ragdoll():
    """The character's bones, at rest kinematic; the feet sit at the parent's origin."""
    head = bone("Head", [0, 0.095, 0], comp("SphereCollider", {"radius": 0.045, "center": [0, 0.045, 0]}), 1.5,
                SPINE, [part("HeadMesh", "Materials/Skin", [0.09, 0.09, 0.09], [0, 0.045, 0], "sphere"),
                        part("Hair", "Materials/Hair", [0.094, 0.03, 0.094], [0, 0.08, -0.004], "sphere")],
                swing=30, twist=40)
    arm = lambda name, x, z: bone(name, [x, 0.085, 0],
                                  comp("CapsuleCollider", {"radius": 0.018, "height": 0.09, "center": [0, -0.04, 0]}),
                                  1.0, SPINE, [part(name + "Mesh", "Materials/Skin", [0.034, 0.045, 0.034],
                                                    [0, -0.04, 0], "capsule")], rotation=[0, 0, z], swing=80)
    spine = bone("Spine", [0, 0.02, 0], comp("BoxCollider", {"size": [0.1, 0.085, 0.06], "center": [0, 0.045, 0]}),
                 3.0, HIPS, [part("Torso", "Materials/Shirt", [0.1, 0.085, 0.06], [0, 0.045, 0]), head,
                             arm("ArmL", -0.067, 12), arm("ArmR", 0.067, -12)], swing=25)
    leg = lambda name, x: bone(name, [x, -0.015, 0],
                               comp("CapsuleCollider", {"radius": 0.022, "height": 0.12, "center": [0, -0.06, 0]}),
                               1.5, HIPS, [part(name + "Mesh", "Materials/Shorts", [0.042, 0.06, 0.042],
                                                [0, -0.06, 0], "capsule")], swing=70)
    return bone("Hips", [0, 0.14, 0], comp("BoxCollider", {"size": [0.1, 0.05, 0.06]}), 6.0, None,
                [part("Pelvis", "Materials/Shorts", [0.1, 0.05, 0.06]), spine, leg("LegL", -0.028), leg("LegR", 0.028)])


def player_rig(start_cubes=1, canvas="Canvas"):
    cubes = [instance("Prefabs/StackCube", name="Cube", position=[0, 0.2 * i, 0], rotation=[-90, 0, 0])
             for i in reversed(range(start_cubes))]  # child 0 is the top cube
    man = obj("LitteMan", [
        comp("LittleMan", {"_Player": PLAYER}),
        comp("CapsuleCollider", {"radius": 0.05, "height": 0.3, "center": [0, 0.16, 0]}),
        comp("Rigidbody", {"mass": 0.01, "settleInParent": True,
                           "constraints": ["FreezePositionX", "FreezePositionZ", "FreezeRotation"]}),
        # The bones' pose only shows: not written while the character is not drawn.
        comp("Animator", {"controller": "Anim/LittleMan", "cullWhenUnseen": True}),
    ], [obj("Model"), ragdoll()], position=[0, 0.2 * start_cubes - 0.1, 0])
    checker = obj("GroundChecker", [
        comp("GroundChecker", {"_Player": PLAYER}),
        # Tall, so it meets the ground under a column of any height.
        comp("BoxCollider", {"isTrigger": True, "size": [0.12, 8, 0.12], "center": [0, -3.9, 0]}),
        comp("Rigidbody", {"isKinematic": True, "useGravity": False}),
    ])
    trail = obj("Trail", [comp("TrailRenderer", {
        "emitting": False, "time": 1.2, "startWidth": 0.166, "endWidth": 0.12, "minVertexDistance": 0.04,
        "material": "Materials/Trail"})], position=[0, -0.09, 0])
    field = obj("MagnetField", [
        comp("BoxCollider", {"isTrigger": True, "size": [2.2, 0.5, 2.7], "center": [0, 0.1, 1.65]}),
        comp("Rigidbody", {"isKinematic": True, "useGravity": False}),
    ], tag="MagnetField", active=False)
    ring = obj("MagnetVisual", [comp("MeshRenderer", {"mesh": "cylinder", "material": "Materials/MagnetRing"})],
               position=[0, -0.09, 0], scale=[0.55, 0.004, 0.55], active=False)
    speed = obj("SpeedEffect", [comp("ParticleSystem", {
        "duration": 1, "looping": True, "playOnAwake": True, "startLifetime": 0.35, "startSpeed": 4,
        "startSize": 0.025, "startColor": [1, 1, 1, 0.8], "rateOverTime": 45, "shapeAngle": 25,
        "endSizeScale": 0.3, "maxParticles": 64, "material": "Materials/Particle"})],
        position=[0, 0.25, 0.7], rotation=[0, 180, 0], active=False)
    player = obj("Player", [
        comp("Player", {
            "_UIController": canvas, "LitteMan": MAN, "Cubes": PLAYER + "/Cubes",
            "cubeTemplate": "Prefabs/StackCube", "addCubeParticle": "Prefabs/ParticleAddCube",
            "gemParticle": "Prefabs/GemParticle", "gemRewardParticle": "Prefabs/GemRewardParticle",
            "templateGem": "Prefabs/UIGem", "plusOnePopup": "Prefabs/PlusOne",
            "planePos": RIG, "Magnet": PLAYER + "/MagnetField", "magnetVisualPlayer": PLAYER + "/MagnetVisual",
            "particleSpeed": PLAYER + "/SpeedEffect", "trail": PLAYER + "/Trail", "pathFollower": RIG,
            "playerAnim": MAN, "addForceRigidbody": HIPS, "secMagnet": 5,
        }),
        comp("BoxCollider", {"isTrigger": True, "size": [0.26, 0.3, 0.26], "center": [0, 0.05, 0]}),
        comp("Rigidbody", {"isKinematic": True, "useGravity": False}),
    ], [obj("Cubes", children=cubes), man, checker, trail, field, ring, speed], tag="Player")
    camera = obj("Main Camera", [
        comp("Camera", {"fieldOfView": 60, "nearClip": 0.1, "farClip": 80, "clearColor": "#BFE3FF"}),
        comp("CameraFollow", {"_Player": PLAYER, "rotationSpeed": 30}),
    ], position=[0.89, 2.155, -3.14], rotation=[15, -10, 0], tag="MainCamera")
    return obj(RIG, [comp("PathFollower", {"path": "Spline", "follow": False, "followSpeed": 3})], [player, camera])

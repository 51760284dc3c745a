"""Rider-and-bike templates: the bike body and wheels, the animated rider and its ragdoll.

Every bone of the rider is pitched about x only, so its pose in the bike's frame is a 2D rotation in the
y-z plane; the ragdoll's bones are placed at those poses, side by side under one object."""
import math

from common import CONTENT, mesh, obj, r, ref, write_json

REST_HEIGHT = 0.55  # the bike's origin above flat ground with the suspension half way
WHEEL_TOP = 0.1     # suspension tops below the origin
TRAVEL = 0.3
# The wheel-height probe hangs this far down, so a fully compressed wheel reads 0.557 and a fully
# extended one 0.257: the fork and swing-arm thresholds of the bike controller fall inside the travel.
PROBE_DROP = 0.657


def rot2(y, z, deg):
    a = math.radians(deg)
    return y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a)


def down_angle(dy, dz):
    """The world pitch that turns a bone's local -y onto the direction (dy, dz)."""
    return math.degrees(math.atan2(-dz, -dy))


def two_bone(start, target, a, b, bend_sign):
    """Pitches of the upper and lower bone (world) reaching from start to target in the y-z plane."""
    dy, dz = target[0] - start[0], target[1] - start[1]
    d = min(math.hypot(dy, dz), a + b - 1e-3)
    base = math.atan2(dz, dy)
    alpha = math.acos(max(-1.0, min(1.0, (a * a + d * d - b * b) / (2 * a * d))))
    u = base + bend_sign * alpha
    knee = (start[0] + a * math.cos(u), start[1] + a * math.sin(u))
    upper = down_angle(knee[0] - start[0], knee[1] - start[1])
    lower = down_angle(target[0] - knee[0], target[1] - knee[1])
    return upper, lower


class Bone:
    def __init__(self, name, parent, x, pos_yz, pitch, length, radius, mass, up=False):
        self.name, self.parent, self.x = name, parent, x
        self.pos, self.pitch = pos_yz, pitch  # local to the parent bone
        self.length, self.radius, self.mass, self.up = length, radius, mass, up
        self.world_pos = None
        self.world_pitch = None


def build_skeleton(rider_at):
    """The rider's bones; rider_at is the rider object's (y, z) in the bike's frame."""
    ry, rz = rider_at
    bones = {}

    def add(b):
        bones[b.name] = b
        parent = bones.get(b.parent)
        if parent is None:
            b.world_pitch = b.pitch
            b.world_pos = (ry + b.pos[0], rz + b.pos[1])
            b.world_x = b.x
        else:
            b.world_x = parent.world_x + b.x
            py, pz = rot2(b.pos[0], b.pos[1], parent.world_pitch)
            b.world_pos = (parent.world_pos[0] + py, parent.world_pos[1] + pz)
            b.world_pitch = parent.world_pitch + b.pitch
        return b

    add(Bone("Hips", None, 0, (0.05, 0), 0, 0.16, 0.12, 10, up=True))
    add(Bone("Spine", "Hips", 0, (0.1, 0), 28, 0.5, 0.15, 18, up=True))
    add(Bone("Head", "Spine", 0, (0.56, 0), -18, 0.26, 0.13, 5, up=True))
    arm_a, arm_b = 0.3, 0.29
    grip = (0.62, 0.42)  # handlebar grips in the bike's frame
    leg_a, leg_b = 0.4, 0.42
    peg = (0.02, -0.12)
    for side, x in (("L", -1), ("R", 1)):
        shoulder_local = (0.47, 0)
        spine = bones["Spine"]
        sy, sz = rot2(*shoulder_local, spine.world_pitch)
        shoulder = (spine.world_pos[0] + sy, spine.world_pos[1] + sz)
        up, lo = two_bone(shoulder, grip, arm_a, arm_b, 1)
        add(Bone("UpperArm" + side, "Spine", 0.19 * x, shoulder_local, up - spine.world_pitch, arm_a, 0.055, 2.5))
        add(Bone("LowerArm" + side, "UpperArm" + side, 0, (-arm_a, 0), lo - up, arm_b, 0.05, 1.5))
        add(Bone("Hand" + side, "LowerArm" + side, 0, (-arm_b, 0), 0, 0, 0, 0))
        hips = bones["Hips"]
        hip_local = (-0.02, 0)
        hy, hz = rot2(*hip_local, hips.world_pitch)
        hip = (hips.world_pos[0] + hy, hips.world_pos[1] + hz)
        up, lo = two_bone(hip, peg, leg_a, leg_b, -1)
        add(Bone("UpperLeg" + side, "Hips", 0.17 * x, hip_local, up - hips.world_pitch, leg_a, 0.075, 7))
        add(Bone("LowerLeg" + side, "UpperLeg" + side, 0, (-leg_a, 0), lo - up, leg_b, 0.06, 4))
        add(Bone("Foot" + side, "LowerLeg" + side, 0, (-leg_b, 0), 0, 0, 0, 0))
    return bones


def bone_mesh(b, look):
    """A visible limb along the bone, from its pivot."""
    if b.name == "Head":
        return [obj("Helmet", pos=(0, 0.12, 0.02), scale=(0.27, 0.29, 0.31), components=[mesh("Sphere", look["helmet"], "RiderHelmet", True)]),
                obj("Visor", pos=(0, 0.12, 0.13), scale=(0.2, 0.09, 0.1), components=[mesh("Box", [0.08, 0.08, 0.1])])]
    if b.name == "Hips":
        return [obj("Pelvis", pos=(0, 0.02, 0), scale=(0.34, 0.18, 0.24), components=[mesh("Box", look["suit"], "RiderSuit", True)])]
    if b.name == "Spine":
        return [obj("Torso", pos=(0, 0.26, 0), scale=(0.38, 0.5, 0.24), components=[mesh("Box", look["suit"], "RiderSuit", True)]),
                obj("Stripe", pos=(0, 0.3, 0.125), scale=(0.1, 0.44, 0.02), components=[mesh("Box", look["stripe"])])]
    if b.name.startswith("Hand"):
        return [obj("Glove", pos=(0, -0.04, 0), scale=(0.09, 0.1, 0.09), components=[mesh("Box", [0.1, 0.1, 0.1])])]
    if b.name.startswith("Foot"):
        return [obj("Boot", pos=(0, -0.03, 0.06), scale=(0.1, 0.08, 0.22), components=[mesh("Box", [0.1, 0.1, 0.1])])]
    d = 2 * b.radius
    return [obj("Limb", pos=(0, -b.length / 2, 0), scale=(d, b.length / 2, d),
                components=[mesh("Capsule", look["suit"] if "Leg" in b.name or "Upper" in b.name else look["stripe"], "RiderSuit", True)])]


def rider_tree(bones, prefix):
    """The animated rider's bones, nested as a skeleton."""
    def node(name):
        b = bones[name]
        kids = [node(n) for n, c in bones.items() if c.parent == name]
        return obj(name, id=prefix + name, pos=(b.x, b.pos[0], b.pos[1]), rot=(b.pitch, 0, 0) if b.pitch else None,
                   children=bone_mesh(b, LOOK) + kids)
    return node("Hips")


def ragdoll_bones(bones, rider_at, look):
    out = []
    for name, b in bones.items():
        if b.mass == 0:
            continue
        # Laid out at the rider's pose in the bike's frame: the copier repeats this at every respawn anyway.
        y, z = b.world_pos
        centre = b.length / 2 if b.up else -b.length / 2
        comps = [{"type": "RigidBody", "mass": b.mass, "drag": 0.05, "angularDrag": 0.3},
                 {"type": "CapsuleCollider", "center": r([0, centre, 0]), "radius": b.radius,
                  "height": r(max(b.length, 2 * b.radius + 0.01)), "direction": "Y"}]
        if b.parent:
            p = b.parent
            comps.append({"type": "CharacterJoint", "connectedBody": {"ref": "#rd" + p, "component": "RigidBody"},
                          "axis": [1, 0, 0], "swingAxis": [0, 1, 0], "lowTwistLimit": -50,
                          "highTwistLimit": 50, "swing1Limit": 30, "swing2Limit": 20})
        out.append(obj("Rag" + name, id="rd" + name, pos=(b.world_x, y, z),
                       rot=(b.world_pitch, 0, 0), components=comps, children=bone_mesh(b, look)))
    return out


LOOK = {}


def bike(spec):
    global LOOK
    LOOK = spec["look"]
    look = spec["look"]
    rider_at = (0.3, -0.25)
    bones = build_skeleton(rider_at)
    wheel_r = spec["wheelRadius"]
    spring = {"spring": spec["spring"], "damper": spec["damper"], "targetPosition": 0.5}

    def wheel_collider(name, z):
        return obj(name, id=name, pos=(0, -WHEEL_TOP, z),
                   components=[{"type": "WheelCollider", "radius": wheel_r, "suspensionDistance": TRAVEL,
                                "suspensionSpring": spring, "mass": spec["wheelMass"],
                                "forwardFriction": {"extremumSlip": 0.4, "extremumValue": spec["grip"],
                                                    "asymptoteSlip": 0.8, "asymptoteValue": 0.6 * spec["grip"],
                                                    "stiffness": 1}}])

    def wheel_model(name):
        d = 2 * wheel_r
        return obj(name, id=name, children=[
            obj("Tyre", rot=(0, 0, 90), scale=(d, 0.06, d), components=[mesh("Cylinder", [0.07, 0.07, 0.08], "BikeTyre")]),
            obj("Rim", rot=(0, 0, 90), scale=(d * 0.68, 0.065, d * 0.68), components=[mesh("Cylinder", look["rim"], "BikeMetal", True)]),
            obj("Spoke", scale=(0.07, d * 0.66, 0.04), components=[mesh("Box", [0.85, 0.85, 0.88], "BikeMetal")])])

    fork_top = (0, -WHEEL_TOP, 0.7)
    fork_bottom = (0, -WHEEL_TOP - TRAVEL, 0.7)
    body_col = look["body"]
    model = obj("BikeModel", children=[
        obj("Tank", pos=(0, 0.3, 0.15), scale=(0.3, 0.2, 0.45), components=[mesh("Box", body_col, "BikeBody", True)]),
        obj("Seat", pos=(0, 0.28, -0.3), scale=(0.26, 0.08, 0.5), components=[mesh("Box", [0.12, 0.1, 0.1])]),
        obj("Engine", pos=(0, 0.04, 0.0), scale=(0.24, 0.28, 0.42), components=[mesh("Box", [0.55, 0.56, 0.6], "BikeMetal")]),
        obj("Fairing", pos=(0, 0.42, 0.5), rot=(-25, 0, 0), scale=(0.32, 0.28, 0.12), components=[mesh("Box", body_col, "BikeBody", True)]),
        obj("Handlebar", pos=(0, 0.62, 0.42), scale=(0.5, 0.04, 0.04), components=[mesh("Box", [0.2, 0.2, 0.22], "BikeMetal")]),
        obj("Tail", pos=(0, 0.33, -0.62), rot=(-12, 0, 0), scale=(0.2, 0.1, 0.28), components=[mesh("Box", body_col, "BikeBody", True)]),
        obj("Exhaust", pos=(0.16, 0.05, -0.4), rot=(-80, 0, 0), scale=(0.09, 0.25, 0.09), components=[mesh("Cylinder", [0.7, 0.7, 0.72], "BikeMetal")]),
        obj("Number", pos=(0, 0.42, 0.57), rot=(-25, 0, 0), scale=(0.16, 0.14, 0.01), components=[mesh("Box", [1, 1, 1])]),
    ])
    fork = obj("Fork", id="Fork", pos=fork_top, children=[
        obj("ForkTubes", pos=(0, 0.38, -0.12), rot=(-18, 0, 0), scale=(0.2, 0.8, 0.05), components=[mesh("Box", [0.75, 0.75, 0.78], "BikeMetal")]),
        wheel_model("FrontWheelModel")])
    swing = obj("SwingArm", id="SwingArm", pos=(0, -0.2, -0.05), children=[
        obj("ArmBar", pos=(0, 0, -0.33), scale=(0.14, 0.06, 0.66), components=[mesh("Box", [0.3, 0.3, 0.32], "BikeMetal")]),
        obj("RearWheelHub", pos=(0, 0, -0.65), children=[wheel_model("RearWheelModel")])])

    rider = obj("Rider", id="Rider", pos=(0, rider_at[0], rider_at[1]), components=[
        {"type": "Animator", **{k: ref("rider" + v) for k, v in (
            ("hips", "Hips"), ("spine", "Spine"), ("head", "Head"), ("upperArmL", "UpperArmL"),
            ("lowerArmL", "LowerArmL"), ("handL", "HandL"), ("upperArmR", "UpperArmR"),
            ("lowerArmR", "LowerArmR"), ("handR", "HandR"), ("upperLegL", "UpperLegL"),
            ("lowerLegL", "LowerLegL"), ("footL", "FootL"), ("upperLegR", "UpperLegR"),
            ("lowerLegR", "LowerLegR"), ("footR", "FootR"))},
         "leanAngle": 25, "crouchDepth": 0.1, "crouchAngle": 12, "footDownLeft": True},
        {"type": "IKControl", "ikActive": True, "rightHandObj": ref("GripR"), "lookObj": ref("LookAhead")}],
        children=[rider_tree(bones, "rider")])

    ragdoll = obj("Ragdoll", id="Ragdoll", active=False, children=ragdoll_bones(bones, rider_at, look))
    pairs = [{"Target": ref("rider" + n), "ReTarget": ref("rd" + n)} for n, b in bones.items() if b.mass > 0]

    frame = obj("Frame", components=[{"type": "BoxCollider", "center": [0, 0.06, -0.05], "size": [0.16, 0.32, 1.3]}])
    nose = obj("Nose", components=[{"type": "BoxCollider", "center": [0, 0.36, 0.5], "size": [0.2, 0.3, 0.28]}])

    root = obj(spec["name"], tag="Player", rot=(0, 90, 0), components=[
        {"type": "RigidBody", "mass": spec["mass"], "drag": 0, "angularDrag": 0.05,
         "constraints": ["FreezePositionZ", "FreezeRotationY", "FreezeRotationZ"]},
        {"type": "bikeController",
         "wheelColliders": [ref("FrontWheelCollider"), ref("RearWheelCollider")],
         "WheelMesh": [ref("FrontWheelModel"), ref("RearWheelModel")],
         "teleScopeSuspensionRange": [list(fork_top), list(fork_bottom)],
         "WorldToLocalDumyTrans": ref("WheelHeightProbe"),
         "centerOfMass": ref("CenterOfMass"),
         "FrontSuspensionTrans": ref("Fork"),
         "RearSuspensionTrans": ref("SwingArm"),
         "camTarget": ref("CamTarget"),
         "CharAnimator": {"ref": "#Rider", "component": "Animator"},
         "MaxMoveVel": spec["maxSpeed"], "MaxRearMoveVel": spec["maxReverse"],
         "MaxHeightVelocity": spec["maxRise"], "ForwardSpeed": spec["torque"], "SpeedMultipler": 3,
         "PlayerObject": ref("Rider"), "RagdollObject": ref("Ragdoll")},
        {"type": "RagDollDataCopier", "bodyParts": pairs},
        # The store's upgrade levels, put on the bike when the level starts (none on a fresh save).
        {"type": "RideUpgrades"}],
        children=[
            frame, nose,
            wheel_collider("FrontWheelCollider", 0.7), wheel_collider("RearWheelCollider", -0.7),
            fork, swing, model,
            obj("CenterOfMass", id="CenterOfMass", pos=(0, spec["comY"], 0.05)),
            obj("CamTarget", id="CamTarget", pos=(0, 0.6, 0)),
            obj("WheelHeightFrame", pos=(0, -PROBE_DROP, 0), children=[obj("WheelHeightProbe", id="WheelHeightProbe")]),
            obj("GripR", id="GripR", pos=(0.2, 0.62, 0.42)),
            obj("LookAhead", id="LookAhead", pos=(0, 1.3, 6)),
            rider, ragdoll])
    return root


RIDERS = [
    # Balanced: the bike the replays are recorded with.
    {"name": "RiderBike1", "mass": 100, "torque": 60, "maxSpeed": 12, "maxReverse": 4, "maxRise": 8,
     "wheelRadius": 0.3, "spring": 20000, "damper": 2000, "wheelMass": 10, "grip": 1.0, "comY": -0.12,
     "look": {"body": [0.86, 0.1, 0.08], "rim": [0.15, 0.15, 0.16], "suit": [0.12, 0.14, 0.2],
              "stripe": [0.86, 0.1, 0.08], "helmet": [0.95, 0.95, 0.95]}},
    # Light and fast, but with the least pull: it reaches the highest speed and needs a run-up for it.
    {"name": "RiderBike2", "mass": 85, "torque": 50, "maxSpeed": 14, "maxReverse": 4, "maxRise": 9,
     "wheelRadius": 0.3, "spring": 17000, "damper": 1700, "wheelMass": 8, "grip": 1.05, "comY": -0.1,
     "look": {"body": [0.1, 0.35, 0.85], "rim": [0.8, 0.8, 0.82], "suit": [0.9, 0.9, 0.92],
              "stripe": [0.1, 0.35, 0.85], "helmet": [0.1, 0.35, 0.85]}},
    # Heavy and strong: the most torque and the lowest top speed; it settles fast after a landing.
    {"name": "RiderBike3", "mass": 140, "torque": 100, "maxSpeed": 10.5, "maxReverse": 3.5, "maxRise": 7,
     "wheelRadius": 0.32, "spring": 28000, "damper": 3000, "wheelMass": 14, "grip": 1.1, "comY": -0.16,
     "look": {"body": [0.2, 0.6, 0.15], "rim": [0.9, 0.75, 0.1], "suit": [0.25, 0.18, 0.1],
              "stripe": [0.9, 0.75, 0.1], "helmet": [0.15, 0.15, 0.15]}},
    # Sold in the menu: quicker than the first and with more pull, the dearest rider.
    {"name": "RiderBike4", "mass": 110, "torque": 75, "maxSpeed": 13, "maxReverse": 4, "maxRise": 8.5,
     "wheelRadius": 0.3, "spring": 22000, "damper": 2200, "wheelMass": 10, "grip": 1.08, "comY": -0.13,
     "look": {"body": [0.95, 0.7, 0.1], "rim": [0.12, 0.12, 0.13], "suit": [0.1, 0.1, 0.1],
              "stripe": [0.95, 0.7, 0.1], "helmet": [0.95, 0.7, 0.1]}},
]


def main():
    for spec in RIDERS:
        write_json(f"{CONTENT}/templates/{spec['name']}.json", bike(spec))


if __name__ == "__main__":
    main()

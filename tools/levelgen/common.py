"""Shared pieces of the content generator: JSON object helpers and a course builder for the x-y ride plane."""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")


def r(v, nd=4):
    """Rounds floats so the JSON stays readable and stable between runs."""
    if isinstance(v, float):
        v = round(v, nd)
        return 0.0 if v == 0 else v
    if isinstance(v, (list, tuple)):
        return [r(x, nd) for x in v]
    return v


def obj(name, tag=None, pos=None, rot=None, scale=None, components=None, children=None, active=None, id=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["position"] = r(list(pos))
    if rot is not None:
        t["rotation"] = r(list(rot))
    if scale is not None:
        t["scale"] = r(list(scale))
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, color, material=None, tint=False):
    """A primitive mesh. With a material the material's colour shows, unless tint keeps this colour on it."""
    c = {"type": "MeshRenderer", "mesh": kind}
    if material:
        c["material"] = {"asset": material}
        if not tint:
            return c
    c["color"] = r(list(color) + ([1.0] if len(color) == 3 else []))
    return c


def ref(id_):
    return {"ref": "#" + id_}


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


class Course:
    """A level's static pieces in the x-y ride plane, placed by explicit coordinates: ground slabs, slopes,
    kickers, pits with fall zones, obstacles, checkpoints and the finish. Every piece spans the ride plane's
    width in z."""

    WIDTH = 6.0

    def __init__(self, palette):
        self.p = palette
        self.pieces = []
        self.obstacles = []
        self.falls = []
        self.checkpoints = []
        self.scenery = []
        self.n = {}

    def _name(self, base):
        self.n[base] = self.n.get(base, 0) + 1
        return "%s%d" % (base, self.n[base])

    def box(self, name, cx, cy, sx, sy, color, rot_z=0.0, sz=None, tag=None, collider=True, material=None,
            into=None):
        comps = []
        if collider:
            comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
        comps.append(mesh("Box", color, material))
        o = obj(name, tag=tag, pos=(cx, cy, 0), rot=(0, 0, rot_z) if rot_z else None,
                scale=(sx, sy, sz or self.WIDTH), components=comps)
        (into if into is not None else self.pieces).append(o)
        return o

    def deco(self, name, kind, pos, scale, color, material=None, rot=None):
        """Scenery off the ride line: no collider."""
        o = obj(name, pos=pos, rot=rot, scale=scale, components=[mesh(kind, color, material)])
        self.scenery.append(o)
        return o

    def ground(self, x0, x1, top, depth=3.0, kind="ground"):
        self.box(self._name("Ground"), (x0 + x1) / 2, top - depth / 2, x1 - x0, depth, self.p[kind],
                 material=self.p.get(kind + "Mat"))

    def slope(self, x0, y0, x1, y1, thick=0.8, fill=True):
        """A straight slope from (x0, y0) to (x1, y1) on its top face; filled down to below the lower end."""
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        cx = (x0 + x1) / 2 + (thick / 2) * math.sin(a)
        cy = (y0 + y1) / 2 - (thick / 2) * math.cos(a)
        self.box(self._name("Ramp"), cx, cy, length + 0.02, thick, self.p["ramp"], rot_z=math.degrees(a),
                 material=self.p.get("rampMat"))
        if fill and abs(dy) > 0.3:
            # Under the slope, so it reads as a wedge; the player never touches it.
            lo, hi = min(y0, y1), max(y0, y1)
            xh = x1 if y1 > y0 else x0
            self.box(self._name("RampBase"), (x0 + x1) / 2 + (xh - (x0 + x1) / 2) * 0.5, lo + (hi - lo) * 0.25 - 0.3,
                     abs(dx) * 0.5, (hi - lo) * 0.5 + 0.6, self.p["rampBase"], collider=False, sz=self.WIDTH - 0.4,
                     material=self.p.get("rampBaseMat"))

    def kicker(self, x0, top, length, angle):
        """A rising ramp standing on the ground at x0; returns the x and height of its lip."""
        a = math.radians(angle)
        x1, y1 = x0 + length * math.cos(a), top + length * math.sin(a)
        self.slope(x0, top, x1, y1)
        return x1, y1

    def gap(self, x0, x1, top, fall_depth=9.0, water=False):
        """Nothing to ride on from x0 to x1: a pit (or open water) with a fall zone across it."""
        w = x1 - x0
        self.falls.append(obj(self._name("FallZone"), tag="FallDownCollider", pos=((x0 + x1) / 2, top - 4.0, 0),
                              components=[{"type": "BoxCollider", "size": r([w + 0.5, 2.5, 10.0]),
                                           "isTrigger": True}]))
        if water:
            return  # the level's water surface shows under the gap; the bike sinks through it
        self.box(self._name("PitFloor"), (x0 + x1) / 2, top - fall_depth, w + 4.0, 1.0, self.p["pit"],
                 material=self.p.get("pitMat"))

    def obstacle(self, name, x, sx, sy, base_y, color=None, material=None, sz=2.4):
        """A tagged box standing at base_y: the bike crashes on touching it."""
        return self.box(name, x, base_y + sy / 2, sx, sy, color or self.p["obstacle"], sz=sz, tag="Obstacle",
                        material=material or self.p.get("obstacleMat"), into=self.obstacles)

    def hanging(self, name, x, sx, sy, ground_y, clearance, post_color, post_material=None):
        """An obstacle hung `clearance` above the ground between two posts off the ride line."""
        o = self.obstacle(name, x, sx, sy, ground_y + clearance, sz=5.0)
        h = clearance + sy
        for side, z in (("L", -2.8), ("R", 2.8)):
            self.deco(name + "Post" + side, "Box", (x, ground_y + h / 2, z), (0.3, h, 0.3), post_color, post_material)
        return o

    def checkpoint(self, index, x, top):
        gate = [obj("PostL", pos=(0, 1.5, -2.2), scale=(0.2, 3, 0.2), components=[mesh("Box", self.p["gate"], self.p.get("gateMat"))]),
                obj("PostR", pos=(0, 1.5, 2.2), scale=(0.2, 3, 0.2), components=[mesh("Box", self.p["gate"], self.p.get("gateMat"))]),
                obj("Banner", pos=(0, 3.1, 0), scale=(0.15, 0.5, 4.6),
                    components=[mesh("Box", self.p["banner"], "Checkpoint")])]
        spawn = obj("CP%dSpawn" % index, pos=(0, 0.65, 0))
        self.checkpoints.append(obj("CheckPoint%d" % index, pos=(x, top, 0),
                                    components=[{"type": "BoxCollider", "center": [0, 3, 0], "size": [1, 6, 6],
                                                 "isTrigger": True}],
                                    children=[spawn] + gate))

    def finish(self, x, top):
        gate = [obj("PostL", pos=(0, 2, -2.4), scale=(0.3, 4, 0.3), components=[mesh("Box", self.p["gate"], self.p.get("gateMat"))]),
                obj("PostR", pos=(0, 2, 2.4), scale=(0.3, 4, 0.3), components=[mesh("Box", self.p["gate"], self.p.get("gateMat"))]),
                obj("Banner", pos=(0, 4.1, 0), scale=(0.2, 0.8, 5.1),
                    components=[mesh("Box", [1, 1, 1], "Finish")])]
        return obj("LevelComplete", pos=(x, top, 0),
                   components=[{"type": "BoxCollider", "center": [0, 4, 0], "size": [1, 8, 6], "isTrigger": True}],
                   children=gate)

    def objects(self):
        return self.pieces + self.obstacles + self.falls + self.checkpoints

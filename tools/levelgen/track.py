"""A level's riding line laid out left to right from a cursor: smooth ground from a 2D profile (flats,
hills, ramps, kickers), gaps over fall zones, obstacles, checkpoints and the finish.

The ground between two gaps is one profile: a polyline in the x-y plane swept across the track, drawn by a
ProfileMesh and ridden through a ProfileCollider (a triangle mesh). Long stretches are cut into pieces that
share their end points, so the seams are flat joins."""
import math

from common import mesh, obj, r

STEP = 1.0          # metres between profile points on curves
FLAT_STEP = 4.0     # on flats: enough vertices for the curved world to bend the surface
MAX_POINTS = 240    # points in one piece


class Track:
    def __init__(self, course, x=-30.0, y=0.0, kind="ground"):
        self.c = course
        self.x, self.y = float(x), float(y)
        self.kind = kind
        self.pts = [(self.x, self.y)]
        self.lowest = self.y
        self.min_y = self.y  # over the whole track
        self.start_x = self.x
        self.traps = []  # what stops a rider who only holds the throttle, for the README

    # ---- ground ----
    def _to(self, x, y):
        self.pts.append((x, y))
        self.x, self.y = x, y
        self.lowest = min(self.lowest, y)
        self.min_y = min(self.min_y, y)
        if len(self.pts) >= MAX_POINTS:
            self._flush()
            self.pts = [(self.x, self.y)]

    def _curve(self, length, f, step=STEP):
        """Ground along y = y0 + f(t) for t from 0 to 1 over `length`."""
        x0, y0 = self.x, self.y
        n = max(1, int(math.ceil(length / step)))
        for i in range(1, n + 1):
            t = i / n
            self._to(x0 + length * t, y0 + f(t))

    def flat(self, length):
        self._curve(length, lambda t: 0.0, FLAT_STEP)
        return self

    def ramp(self, length, dy):
        """A smooth change of height: level at both ends."""
        self._curve(length, lambda t: dy * (1 - math.cos(math.pi * t)) / 2)
        return self

    def slope(self, length, dy):
        """A straight incline (sharp corners at its ends)."""
        self._curve(length, lambda t: dy * t, max(length / 4, 0.5))
        return self

    def hill(self, length, height):
        """A smooth bump (negative height: a dip), level ground on both sides."""
        self._curve(length, lambda t: height * (1 - math.cos(2 * math.pi * t)) / 2)
        return self

    def bumps(self, length, count, height):
        """Rolling whoops."""
        self._curve(length, lambda t: height * (1 - math.cos(2 * math.pi * count * t)) / 2, 0.5)
        return self

    def kicker(self, length, angle):
        """A lip curving up from level to `angle` degrees; a gap usually follows."""
        a = math.radians(angle)
        # A quarter-pipe-like curve: the slope grows linearly with distance.
        self._curve(length, lambda t: length * math.tan(a) * t * t / 2, 0.5)
        return self

    def _flush(self):
        if len(self.pts) < 2:
            return
        x0 = self.pts[0][0]
        local = [r([px - x0, py]) for px, py in self.pts]
        p = self.c.p
        name = self.c._name("Ground")
        depth = 3.0
        comps = [{"type": "ProfileCollider", "points": local, "width": self.c.WIDTH},
                 {"type": "ProfileMesh", "points": local, "width": self.c.WIDTH, "depth": depth, "uvScale": 4},
                 mesh("Box", p[self.kind], p.get(self.kind + "Mat"))]
        self.c.pieces.append(obj(name, pos=(x0, 0, 0), components=comps))
        self.lowest = min(py for _, py in self.pts)

    # ---- breaks in the ground ----
    def gap(self, width, land_dy=0.0, water=False, fall_depth=9.0):
        """Nothing to ride on for `width`; the ground goes on `land_dy` higher (lower when negative)."""
        self._flush()
        x0, top = self.x, self.y
        self.c.gap(x0, x0 + width, min(top, top + land_dy), fall_depth=fall_depth, water=water)
        self.x, self.y = x0 + width, top + land_dy
        self.pts = [(self.x, self.y)]
        self.lowest = self.y
        self.min_y = min(self.min_y, self.y)
        return self

    def jump(self, kick_len, angle, width, land_dy=0.0, water=False, landing=8.0):
        """A kicker, the gap and a landing ramp down to the take-off height."""
        top = self.y
        self.kicker(kick_len, angle)
        lip = self.y - top
        self.gap(width, land_dy - lip + min(lip, 1.2), water=water)
        # Land on a slope falling to the ground beyond.
        self.ramp(landing, top + land_dy - self.y)
        return self

    def ledge_down(self, drop, water=False):
        """A step down: a short gap onto lower ground."""
        return self.gap(3.0, -drop, water=water)

    def surface(self, x):
        """Height of the laid ground at x (the current piece only)."""
        pts = self.pts
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            if ax <= x <= bx:
                return ay + (by - ay) * (x - ax) / (bx - ax) if bx > ax else by
        return self.y

    # ---- things on the line ----
    def obstacle(self, name, dx, w, h, material=None, color=None):
        """A kicker and the obstacle behind it: too slow and the bike meets it, fast enough and it flies over."""
        lip_x, _ = self.c.kicker(self.x + dx, self.y, 5, 14)
        self.c.obstacle(name, lip_x + 3.4, w, h, self.y, material=material, color=color)
        self.flat(lip_x + 3.4 + w / 2 + 6 - self.x)
        return self

    def hanging(self, name, dx, clearance, w=4.0, h=1.2, post=(0.6, 0.62, 0.65), post_mat=None):
        self.c.hanging(name, self.x + dx, w, h, self.y, clearance, list(post), post_mat)
        return self

    def checkpoint(self, index):
        self.c.checkpoint(index, self.x, self.y)
        return self

    def finish(self, run_out=60.0):
        fin = self.c.finish(self.x, self.y)
        self.flat(run_out)
        self._flush()
        return fin

    def trap(self, what):
        self.traps.append(what)
        return self

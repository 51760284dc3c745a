"""The Jungle (the Forest levels): green hills, tall trees whose leaves take a tint at random, swinging vines,
rocks and a river, birds circling, fireflies bobbing, a boulder the rider knocks off its ledge, and a row of
palms laid by a spawner."""
from decor import auto_move, bob, group, part, ping_pong, pulse, rotate, swing, tint_materials
from stretches import hump_under, moving_platform
from world import build_world, spawner, write_template

SKY = [0.55, 0.75, 0.65]
PALETTE = {"ground": [0.2, 0.45, 0.15], "groundMat": "JungleGrass", "ramp": [0.5, 0.33, 0.18],
           "rampMat": "JungleWood", "rampBase": [0.35, 0.25, 0.15], "rampBaseMat": "JungleDirt",
           "pit": [0.3, 0.22, 0.12], "pitMat": "JungleDirt", "obstacle": [0.9, 0.3, 0.1], "obstacleMat": "Obstacle",
           "gate": [0.45, 0.3, 0.18], "gateMat": "JungleWood", "banner": [0.2, 0.8, 0.3]}
WOOD = [0.4, 0.26, 0.15]
PALMS = ["JunglePalm%d" % i for i in range(1, 7)]


def templates():
    for i, name in enumerate(PALMS):
        h = 5 + i % 3
        write_template(name, group(name, (0, 0, 0), [
            part("Trunk", "Cylinder", (0, h / 2, 0), (0.5, h / 2, 0.5), WOOD, "JungleWood"),
            part("Fronds", "Sphere", (0, h + 0.5, 0), (4, 1.6, 4), [0.15, 0.5, 0.2], "JungleFoliage")]))


def dress(lv, seed=0):
    length = lv.t.x
    sc = lv.c
    for i, x in enumerate(range(-25 + seed * 3, int(length) + 40, 15)):
        z = 10 + (i * 7) % 12
        h = 6 + (i * 5) % 5
        sc.deco("Trunk%d" % (i + 1), "Cylinder", (x, -3 + h / 2, z), (1.0, h / 2 + 3, 1.0), WOOD, "JungleWood")
        sc.deco("Crown%d" % (i + 1), "Sphere", (x, h + 1.5, z), (6, 5, 6), [0.15, 0.5, 0.2], "JungleFoliage")
        if i % 3 == 0:
            # Vines hang from the crowns and sway.
            sc.scenery.append(group("Vine%d" % (i + 1), (x + 1.5, h, z - 2.5),
                                    [part("Strand", "Cylinder", (0, -2.5, 0), (0.08, 2.5, 0.08), [0.2, 0.5, 0.15],
                                          "JungleFoliage")], components=[ping_pong(1 + i % 3, 3, 12, 1)]))
    for i, x in enumerate(range(10 + seed * 5, int(length), 37)):
        sc.deco("Rock%d" % (i + 1), "Sphere", (x, 0, 5 + i % 3), (2.2, 1.4, 1.8), [0.45, 0.43, 0.4])
    # The river behind the course, and a waterfall pulsing with spray.
    sc.deco("River", "Box", (length / 2, -2.6, 30), (length + 200, 0.2, 14), [0.1, 0.35, 0.5], "Water")
    sc.scenery.append(part("Falls", "Box", (80 + seed * 20, 6, 38), (8, 16, 1), [0.8, 0.9, 1.0], "Water",
                           components=[pulse((0.05, 0.02, 0), (3, 2, 0))]))
    # Every level tints the jungle's leaves and grass a little differently.
    lv.add(group("JungleTints", (0, 0, 0), [], components=[tint_materials(
        ["JungleFoliage", "JungleGrass"],
        [[1, 1, 1], [0.85, 1.05, 0.8], [1.1, 1.0, 0.75], [1, 1, 1]])]))
    # Birds circling over the canopy, fireflies bobbing in the undergrowth.
    for i in range(3):
        lv.add(group("BirdCircle%d" % (i + 1), (60 + 120 * i, 16 + 2 * i, 22), [
            part("Bird", "Box", (8, 0, 0), (0.8, 0.15, 1.8), [0.1, 0.1, 0.1])], components=[rotate((0, 40 + 9 * i, 0))]))
    for i, x in enumerate(range(20, int(length), 45)):
        lv.add(part("Firefly%d" % (i + 1), "Sphere", (x, 1.2 + i % 2, 3.5), (0.25, 0.25, 0.25), [1, 0.95, 0.4],
                    components=[bob(0.8 + 0.1 * (i % 4), 1.0)]))
    # A boulder on a ledge behind the track: riding by knocks it off towards the camera. It flies over the
    # track well ahead of the rider, so it is a sight, not a hazard: each level keeps its one idea.
    x0 = 90 + seed * 7
    bx, top = boulder_spot(lv, x0)
    foot = ground_at(lv, bx) - 3
    lv.add(part("BoulderLedge", "Box", (bx, (top + foot) / 2, 8.5), (5, top - foot, 6), [0.42, 0.4, 0.37],
                components=[{"type": "BoxCollider", "size": [1, 1, 1]}]))
    lv.add(part("LooseBoulder", "Sphere", (bx, top + 0.82, 8), (1.6, 1.6, 1.6), [0.5, 0.47, 0.42],
                id="LooseBoulder",
                components=[{"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody", "mass": 60}]))
    lv.add(obj_trigger("BoulderTrip", bx - TRIP_BEFORE, ground_at(lv, bx - TRIP_BEFORE)))
    # A coconut held in a palm; the developer key T drops it.
    lv.add(part("Coconut", "Sphere", (x0 + 30, 6, 12), (0.6, 0.6, 0.6), [0.45, 0.3, 0.15], id="Coconut",
                components=[{"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody", "mass": 1}]))
    lv.add(group("CoconutThrower", (x0 + 30, 6, 12), [], components=[
        {"type": "ThrowBall", "Ball": {"ref": "#Coconut", "component": "RigidBody"}, "Force": 200}]))
    lv.add(spawner("Palms", PALMS, 16, 90, z=6.5, y=-0.2))


# The trip is this far before the boulder: knocked at 25 m/s, it is over the track and gone within 0.4 s, before
# even a flat-out rider comes near.
TRIP_BEFORE = 20.0


def obj_trigger(name, x, y):
    return group(name, (x, y + 1.5, 0), [], components=[
        {"type": "BoxCollider", "size": [1, 3, 6], "isTrigger": True},
        {"type": "Thrower", "BallRigidBody": {"ref": "#LooseBoulder", "component": "RigidBody"}}])


def ground_profiles(lv):
    """The laid ground as polylines in world x-y, one a piece."""
    out = []
    for p in lv.c.pieces:
        x0 = p.get("transform", {}).get("position", [0, 0, 0])[0]
        for c in p.get("components", []):
            if c.get("type") == "ProfileCollider":
                out.append([(x0 + a, b) for a, b in c["points"]])
    return out


def ground_at(lv, x):
    """Height of the ground at x, or None over a gap."""
    for pts in ground_profiles(lv):
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            if ax <= x <= bx:
                return ay + (by - ay) * (x - ax) / (bx - ax) if bx > ax else by
    return None


def boulder_spot(lv, x):
    """The first x from `x` on with level ground from 8 m before the trip to 4 m past the boulder and no obstacle,
    swinging log or gap near, so every rider is on the ground at the trip and nothing stands where the boulder
    crosses; and the top of its ledge, a metre above the ground it flies over."""
    blockers = [o.get("transform", {}).get("position", [0, 0, 0])[0] for o in lv.c.obstacles]
    blockers += [o.get("transform", {}).get("position", [0, 0, 0])[0] for o in lv.extra
                 if o["name"].endswith("Swing")]
    while True:
        hs = [ground_at(lv, x + d) for d in range(-int(TRIP_BEFORE) - 8, 5)]
        clear = all(not x - TRIP_BEFORE - 10 < b < x + 10 for b in blockers)
        if None not in hs and max(hs) - min(hs) < 0.3 and clear:
            return x, max(hs) + 1.0
        x += 1


def branch(t, name="LowBranch"):
    hump_under(t, name, "hump under a low branch", WOOD, "JungleWood", h=1.0)


def level1(lv):
    t = lv.t
    t.flat(70).hill(30, 1.2).flat(60).checkpoint(1).flat(30)
    t.jump(6, 22, 6.5).flat(60).hill(34, 1.5).flat(50).checkpoint(2).flat(60)
    t.obstacle("FallenLog", 0, 1.2, 0.8).flat(30)
    return t.finish(), 24, "throttle and one jump over the creek"


def level2(lv):
    t = lv.t
    t.flat(35)
    for k in range(2):
        # A loop of hills, each taller than the last, then back down.
        for h in (1.0, 1.8, 2.6, 3.2):
            t.hill(18, h).flat(6)
        t.checkpoint(2 * k + 1).flat(10)
        for h in (3.2, 2.6, 1.8, 1.0):
            t.hill(18, h).flat(6)
        t.checkpoint(2 * k + 2).flat(20).jump(6, 22, 6.5).flat(30)
    t.obstacle("Stump", 0, 1.2, 0.8).flat(30)
    return t.finish(), 28, "a loop of hills"


def level3(lv):
    t = lv.t
    t.flat(40)
    for i in range(2):
        branch(t, "LowBranch%d" % (i + 1))
        t.flat(15).checkpoint(i + 1).flat(15).jump(6, 22, 6.5).flat(15)
        branch(t, "VineTangle%d" % (i + 1))
        t.flat(30)
    return t.finish(), 30, "duck under the low branches"


def level4(lv):
    t = lv.t
    t.flat(40)
    for k in range(2):
        # Down into the valley by three ledges, and up the far side.
        for i in range(3):
            t.flat(10).ledge_down(1.4)
        t.flat(20).checkpoint(2 * k + 1).flat(10).obstacle("Boulder%d" % (k + 1), 0, 1.4, 1.0).flat(1)
        t.ramp(16, 2.2).flat(10).ramp(16, 2.0).flat(15).checkpoint(2 * k + 2).flat(40)
        branch(t, "ValleyBranch%d" % (k + 1))
        t.flat(30)
    return t.finish(), 32, "down the valley ledges and up the far side"


def level5(lv):
    t = lv.t
    t.flat(50)
    for i in range(2):
        t.checkpoint(i + 1).flat(15)
        t.jump(8, 28, 9.5, landing=10).flat(20).obstacle("FallenLog%d" % (i + 1), 0, 1.2, 0.8).flat(25)
        branch(t, "GorgeBranch%d" % (i + 1))
        t.flat(15).jump(6, 22, 7).flat(30)
    return t.finish(), 34, "the long jumps over the gorge"


def vine_log(lv, t, name, dx=6):
    """A log swinging on vines across the line: pass it on the back swing."""
    x = t.x + dx
    log = part(name, "Cylinder", (0, -3.4, 0), (0.9, 2.6, 0.9), WOOD, "JungleWood", rot=(90, 0, 0),
               components=[{"type": "CapsuleCollider", "radius": 0.5, "height": 2, "direction": "Y"}])
    log["tag"] = "Obstacle"
    lv.add(group(name + "Swing", (x, t.y + 5.0, 0), [log,
                                                   part("Rope", "Cylinder", (0, -1.6, 0), (0.08, 1.6, 0.08), WOOD)],
                 components=[swing(angle=(0, 0, 50), angle_frequency=(0, 0, 1.4))]))


def level6(lv):
    t = lv.t
    t.flat(45)
    for i in range(2):
        t.checkpoint(i + 1).flat(10)
        vine_log(lv, t, "SwingingLog%d" % (i + 1))
        t.flat(35)
        branch(t, "SwingBranch%d" % (i + 1))
        t.flat(15).jump(6, 22, 7).flat(30)
    return t.finish(), 34, "logs swinging on vines: time the pass"


def level7(lv):
    t = lv.t
    t.flat(40)
    for i in range(2):
        t.bumps(24, 5, 0.5).flat(10).obstacle("Rock%d" % (i + 1), 0, 1.2, 0.7).flat(20)
        t.checkpoint(i + 1).flat(10).bumps(20, 4, 0.6).flat(20).obstacle("Stump%d" % (i + 1), 0, 1.0, 0.8).flat(20)
        branch(t, "RockBranch%d" % (i + 1))
        t.hill(18, 2.2).flat(10).jump(6, 22, 7).flat(30)
    return t.finish(), 38, "a rock garden: whoops, then stop short of the rocks"


def level8(lv):
    t = lv.t
    t.flat(40)
    for i in range(2):
        t.ramp(12, 2.5).flat(10).checkpoint(i + 1)
        # A rope bridge over the river; the middle planks are gone, so it is a jump.
        t.flat(6).jump(6, 20, 6).flat(14)
        t.flat(6).ramp(12, -2.5).flat(10)
        branch(t, "BridgeBranch%d" % (i + 1))
        t.flat(15).jump(8, 28, 9, landing=10).flat(30)
    return t.finish(), 36, "the broken rope bridges over the river"


def raft(lv, t, name):
    """A log raft drifting to and fro across the river."""
    moving_platform(lv, t, name, 12, 13, 0.6, WOOD, "JungleWood", distance=(0.4, 0, 0), frequency=(0.8, 0, 0))


def level9(lv):
    t = lv.t
    t.flat(45)
    for i in range(2):
        t.checkpoint(i + 1).flat(10)
        raft(lv, t, "DriftingRaft%d" % (i + 1))
        t.flat(25)
        branch(t, "RaftBranch%d" % (i + 1))
        t.flat(15).jump(6, 22, 7).flat(30)
    return t.finish(), 36, "log rafts drifting across the river"


def level10(lv):
    t = lv.t
    t.flat(40).hill(18, 2).flat(8).checkpoint(1).flat(8)
    t.jump(8, 28, 9.5, landing=10).flat(20).obstacle("LogPile", 0, 1.4, 1.0).flat(20)
    branch(t, "FirstBranch")
    raft(lv, t, "FinalRaft")
    t.flat(20).checkpoint(2)
    for i in range(2):
        t.flat(8).ledge_down(1.4)
    t.flat(15).bumps(20, 4, 0.5).flat(10).ramp(14, 2.8).flat(10).checkpoint(3).flat(8)
    vine_log(lv, t, "FinalLog")
    t.flat(35).jump(6, 20, 6).flat(14).ramp(12, -2.8).flat(20)
    t.jump(8, 28, 9.5, landing=10).flat(40)
    return t.finish(), 48, "everything: gorges, branches, a raft, ledges, a swinging log and the climb out"


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]


def build():
    templates()
    build_world("Forest", PALETTE, LEVELS, SKY, 0.5, dress)

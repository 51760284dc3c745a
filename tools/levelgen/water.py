"""The Water world: sand beaches and plank docks on the open sea (the renderer's reflective water), piers on
posts, buoys bobbing and rocking, boats sailing past with hulls painted at random, a lighthouse with a turning
beam, gulls circling, and a line of marker buoys laid by a spawner."""
from decor import auto_move, bob, group, part, pulse, random_texture, rotate, swing
from stretches import hump_under, moving_platform, swinging_obstacle
from world import build_world, spawner, write_template

SKY = [0.5, 0.72, 0.95]
PALETTE = {"ground": [0.85, 0.78, 0.55], "groundMat": "WaterSand", "dock": [0.5, 0.35, 0.2], "dockMat": "WaterDock",
           "ramp": [0.95, 0.62, 0.12], "rampMat": "Ramp", "rampBase": [0.45, 0.32, 0.2], "rampBaseMat": "WaterDock",
           "pit": [0.1, 0.3, 0.5], "obstacle": [0.9, 0.3, 0.1], "obstacleMat": "Obstacle", "gate": [0.9, 0.9, 0.92],
           "banner": [0.1, 0.6, 0.95]}
DOCK = [0.5, 0.35, 0.2]
BUOYS = ["WaterMarkerBuoy%d" % i for i in range(1, 7)]
HULLS = ["HullRed", "HullBlue", "HullGreen", "HullWhite"]


def templates():
    colours = [[0.95, 0.3, 0.1], [1, 0.85, 0.1], [0.2, 0.7, 0.3], [0.95, 0.3, 0.1], [1, 0.85, 0.1], [0.2, 0.7, 0.3]]
    for name, c in zip(BUOYS, colours):
        write_template(name, group(name, (0, 0, 0), [
            part("Float", "Sphere", (0, 0, 0), (0.9, 0.7, 0.9), c),
            part("Mark", "Cylinder", (0, 0.6, 0), (0.1, 0.5, 0.1), [0.9, 0.9, 0.9])],
            components=[bob(0.9, 1.0)]))


def boat(name, pos, length, move, hull_colour=(0.9, 0.9, 0.9)):
    return group(name, pos, [
        part("Hull", "Box", (0, 0, 0), (length, 1.4, length * 0.32), hull_colour, "HullWhite",
             components=[random_texture(HULLS)]),
        part("Cabin", "Box", (-length * 0.1, 1.2, 0), (length * 0.35, 1.2, length * 0.22), [0.95, 0.95, 0.95]),
        part("Mast", "Cylinder", (length * 0.1, 3.5, 0), (0.12, 2.6, 0.12), [0.8, 0.8, 0.8]),
    ], components=[auto_move(move), swing(angle=(2, 0, 3), angle_frequency=(0.9, 0, 0.7))])


def dress(lv, seed=0, dock=False):
    length = lv.t.x
    sc = lv.c
    sc.deco("Sea", "Box", (length / 2, -1.6, 40), (length + 400, 0.2, 120), [0.1, 0.35, 0.6], "Water")
    for i, x in enumerate(range(0, int(length), 9)):
        sc.deco("PierPost%d" % (i + 1), "Cylinder", (x, -1.6, 3.4), (0.35, 1.6, 0.35), DOCK, "WaterDock")
    # Buoys bob and rock on the swell.
    for i, x in enumerate(range(15 + seed * 3, int(length), 33)):
        lv.add(group("Buoy%d" % (i + 1), (x, -1.2, 12 + (i * 5) % 9), [
            part("Float", "Cylinder", (0, 0, 0), (0.9, 0.6, 0.9), [0.95, 0.3, 0.1]),
            part("Top", "Sphere", (0, 0.9, 0), (0.5, 0.5, 0.5), [1, 1, 1])],
            components=[bob(0.7 + 0.1 * (i % 3), 1.0), swing(angle=(8, 0, 6), angle_frequency=(1.1, 0, 0.8))]))
    # Boats sailing by with hulls painted at random.
    for i in range(3):
        lv.add(boat("Boat%d" % (i + 1), (-40 + 90 * i + seed * 9, -1.0, 28 + 16 * i), 10 + 4 * i,
                    ((2.5 + i) * (1 if i % 2 == 0 else -1), 0, 0)))
    # The lighthouse, its lamp pulsing and its beam turning.
    lx = 180 + seed * 13
    sc.deco("Lighthouse", "Cylinder", (lx, 8, 46), (4, 8, 4), [0.95, 0.95, 0.95])
    sc.deco("LighthouseBand", "Cylinder", (lx, 11, 46), (4.1, 1, 4.1), [0.85, 0.15, 0.12])
    lv.add(part("Lamp", "Sphere", (lx, 17, 46), (2, 2, 2), [1, 0.95, 0.6],
                components=[pulse((0.3, 0.3, 0.3), (2.5, 2.5, 2.5))]))
    lv.add(group("Beam", (lx, 17, 46), [part("Ray", "Box", (10, 0, 0), (20, 0.5, 0.5), [1, 1, 0.7])],
                 components=[rotate((0, 45, 0), "World")]))
    # Gulls wheeling over the harbour.
    for i in range(4):
        lv.add(group("GullCircle%d" % (i + 1), (40 + 100 * i, 12 + i, 18), [
            part("Gull", "Box", (6, 0, 0), (0.5, 0.1, 1.4), [1, 1, 1])], components=[rotate((0, -50 - 7 * i, 0))]))
    lv.add(spawner("MarkerBuoys", BUOYS, 14, 90, z=-5, y=-1.3))


def hook(t, name="CraneHook"):
    hump_under(t, name, "hump under a crane hook", (0.9, 0.7, 0.1), h=1.0)


def level1(lv):
    t = lv.t
    t.flat(70).hill(30, 1.0).flat(50).checkpoint(1).flat(30)
    t.jump(6, 22, 7, water=True)
    t.kind = "dock"
    t.flat(60).hill(30, 0.8).flat(50).checkpoint(2).flat(60)
    t.obstacle("Buoy", 0, 1.2, 0.8).flat(30)
    return t.finish(), 24, "throttle and one jump off the beach onto the dock"


def level2(lv):
    t = lv.t
    t.flat(35)
    for i in range(2):
        # Dunes, then the swell lifting the dock into long waves.
        t.kind = "ground"
        t.hill(20, 1.6).flat(8).hill(24, 2.4).flat(15).checkpoint(2 * i + 1).flat(10)
        t.jump(6, 22, 7, water=True)
        t.kind = "dock"
        t.hill(16, 0.8).hill(16, 1.1).hill(16, 0.8).flat(15).checkpoint(2 * i + 2).flat(30)
        t.jump(6, 22, 7, water=True)
    t.flat(40)
    t.obstacle("Crate", 0, 1.2, 0.8).flat(30)
    return t.finish(), 28, "dunes and docks lifted by the swell"


def level3(lv):
    t = lv.t
    t.kind = "dock"
    t.flat(40)
    for i in range(2):
        hook(t, "CraneHook%d" % (i + 1))
        t.flat(15).checkpoint(i + 1).flat(15).jump(6, 22, 7, water=True).flat(20)
        hook(t, "CargoHook%d" % (i + 1))
        t.flat(30)
    return t.finish(), 30, "duck under the crane hooks"


def level4(lv):
    t = lv.t
    t.flat(40)
    t.kind = "dock"
    for k in range(2):
        t.checkpoint(2 * k + 1)
        # Up the gangway onto the ship, deck by deck, and off the stern in steps.
        for i in range(3):
            t.ramp(10, 1.5).flat(12)
        t.flat(8).checkpoint(2 * k + 2)
        for i in range(3):
            t.flat(8).ledge_down(1.5, water=True)
        t.flat(20)
        hook(t, "SternHook%d" % (k + 1))
        t.flat(30)
    return t.finish(), 33, "up the ships' decks and down off the sterns"


def level5(lv):
    t = lv.t
    t.flat(50)
    t.kind = "dock"
    for i in range(2):
        t.checkpoint(i + 1).flat(15)
        t.jump(8, 28, 9.5, water=True, landing=10).flat(20).obstacle("DeckCrate%d" % (i + 1), 0, 1.3, 1.0).flat(25)
        hook(t, "HarbourHook%d" % (i + 1))
        t.flat(15).jump(6, 22, 7, water=True).flat(30)
    return t.finish(), 34, "the long jumps over the harbour mouth"


def pontoon(lv, t, name):
    """A pontoon riding the swell between two piers."""
    moving_platform(lv, t, name, 12, 12.4, 0.8, DOCK, "WaterDock", water=True, distance=(0, 0.35, 0),
                    frequency=(0, 1.0, 0))


def level6(lv):
    t = lv.t
    t.kind = "dock"
    t.flat(45)
    for i in range(2):
        t.checkpoint(i + 1).flat(10)
        pontoon(lv, t, "Pontoon%d" % (i + 1))
        t.flat(25)
        hook(t, "PontoonHook%d" % (i + 1))
        t.flat(15).jump(6, 22, 7, water=True).flat(30)
    return t.finish(), 34, "pontoons riding the swell between the piers"


def level7(lv):
    t = lv.t
    t.flat(40)
    for i in range(2):
        t.kind = "ground"
        t.bumps(30, 6, 0.5).flat(10).obstacle("Lobsterpots%d" % (i + 1), 0, 1.4, 0.8).flat(20)
        t.checkpoint(i + 1).flat(8).bumps(24, 5, 0.6).flat(10)
        hook(t, "BeachHook%d" % (i + 1))
        t.flat(10).jump(6, 22, 7, water=True)
        t.kind = "dock"
        t.flat(30)
    return t.finish(), 38, "rippled sand, then stop short of the lobster pots"


def gangway(lv, t, name):
    """A gangway see-sawing between the quay and a moored ship."""
    moving_platform(lv, t, name, 12, 13.5, 0.6, DOCK, "WaterDock", water=True, angle=(0, 0, 4),
                    angle_frequency=(0, 0, 1.0))


def level8(lv):
    t = lv.t
    t.kind = "dock"
    t.flat(45)
    for i in range(2):
        t.checkpoint(i + 1).flat(12)
        gangway(lv, t, "Gangway%d" % (i + 1))
        t.flat(25)
        hook(t, "GangwayHook%d" % (i + 1))
        t.ramp(10, 2).flat(10).jump(6, 22, 7.5, land_dy=-2, water=True).flat(30)
    return t.finish(), 36, "gangways see-sawing over the water"


def crane_load(lv, t, name):
    """A crane's load swinging over the quay."""
    swinging_obstacle(lv, t, name, (1.4, 1.2, 3.0), [0.8, 0.5, 0.2], 4.3, (2, (0.5, 0.5, 8), [0.9, 0.7, 0.1], None),
                      pivot_name="Jib", beam_name="Arm")


def level9(lv):
    t = lv.t
    t.kind = "dock"
    t.flat(40)
    for i in range(2):
        t.checkpoint(i + 1).flat(16)
        crane_load(lv, t, "SwingingCrate%d" % (i + 1))
        t.flat(30).jump(6, 24, 7.5, water=True).flat(20)
        hook(t, "QuayHook%d" % (i + 1))
        t.flat(15).jump(8, 28, 9.5, water=True, landing=10).flat(30)
    return t.finish(), 38, "crane loads swinging over the quay; long jumps to lean through"


def level10(lv):
    t = lv.t
    t.flat(40).hill(20, 1.6).flat(8).checkpoint(1).flat(8)
    t.kind = "dock"
    t.jump(8, 28, 9.5, water=True, landing=10).flat(20).obstacle("Bollards", 0, 1.2, 0.9).flat(20)
    hook(t, "FirstHook")
    pontoon(lv, t, "FinalPontoon")
    t.flat(20).checkpoint(2)
    for i in range(2):
        t.ramp(10, 1.5).flat(10)
    t.flat(6).ledge_down(3.0, water=True).flat(20).checkpoint(3).flat(16)
    crane_load(lv, t, "FinalCrate")
    t.flat(30)
    gangway(lv, t, "FinalGangway")
    t.flat(20).jump(6, 22, 7, water=True)
    t.kind = "ground"
    t.flat(40)
    return t.finish(), 48, "everything: harbour jumps, hooks, decks, a pontoon, a gangway and the beach"


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]


def build():
    templates()
    build_world("Water", PALETTE, LEVELS, SKY, 0.6, dress)

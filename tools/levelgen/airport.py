"""The Airport: runways and taxiways of grey asphalt, hangars, parked and flying planes, the control tower
with its turning radar, pulsing runway lights, a windsock, and the runway-edge lights laid by a spawner."""
from decor import auto_move, group, part, pulse, random_material, rotate, smooth_follow, swing, tilt_with_input
from stretches import hump_under, moving_platform, swinging_obstacle
from world import build_world, spawner, write_template

SKY = [0.55, 0.7, 0.9]
PALETTE = {"ground": [0.22, 0.23, 0.25], "groundMat": "AirportAsphalt", "ramp": [0.95, 0.62, 0.12],
           "rampMat": "Ramp", "rampBase": [0.5, 0.5, 0.52], "pit": [0.15, 0.15, 0.17], "pitMat": "AirportConcrete",
           "obstacle": [0.9, 0.3, 0.1], "obstacleMat": "Obstacle", "gate": [0.9, 0.9, 0.92],
           "gateMat": "AirportMetal", "banner": [0.1, 0.6, 0.95]}
METAL = [0.6, 0.62, 0.65]
LIGHTS = ["AirportEdgeLight%d" % i for i in range(1, 7)]


def templates():
    colours = [[1, 0.85, 0.3], [0.3, 0.6, 1], [1, 1, 1], [0.3, 1, 0.4], [1, 0.85, 0.3], [0.3, 0.6, 1]]
    for name, c in zip(LIGHTS, colours):
        write_template(name, part(name, "Cylinder", (0, 0, 0), (0.25, 0.35, 0.25), METAL, "AirportMetal",
                                  children=[part("Lamp", "Sphere", (0, 1.2, 0), (1.4, 1.1, 1.4), c)]))


def plane(name, pos, scale=1.0, colour=(0.92, 0.92, 0.95), components=(), id=None, heading=90):
    s = scale
    return group(name, pos, [
        part("Fuselage", "Capsule", (0, 0, 0), (1.2 * s, 4.5 * s, 1.2 * s), colour, rot=(0, 0, 90)),
        part("Wings", "Box", (0.3 * s, -0.2 * s, 0), (2.2 * s, 0.25 * s, 13 * s), colour),
        part("Tail", "Box", (-4 * s, 1.2 * s, 0), (1.4 * s, 2.2 * s, 0.25 * s), [0.85, 0.2, 0.15]),
        part("Stabiliser", "Box", (-4.1 * s, 0.4 * s, 0), (1.1 * s, 0.2 * s, 4.5 * s), colour),
    ], components=components, rot=(0, heading - 90, 0), id=id)


def dress(lv, seed=0):
    length = lv.t.x
    sc = lv.c
    # Hangars behind the runway, each one metal or concrete at random.
    for i, x in enumerate(range(-20 + seed * 7, int(length) + 40, 55)):
        sc.scenery.append(part("Hangar%d" % (i + 1), "Box", (x, 4, 24), (32, 8, 12), METAL, "AirportMetal",
                               components=[random_material(["AirportMetal", "AirportConcrete"])],
                               children=[part("Roof", "Cylinder", (0, 0.5, 0), (1, 0.12, 0.98), METAL,
                                              "AirportMetal", rot=(0, 0, 90))]))
    for i, x in enumerate(range(-10, int(length) + 40, 24)):
        sc.deco("RunwayMark%d" % (i + 1), "Box", (x, -0.45, 7), (10, 0.1, 1.2), [1, 1, 1], "AirportRunwayMarking")
    # The tower, its radar turning, its beacon pulsing.
    tx = 120 + 37 * (seed % 4)
    sc.scenery.append(part("Tower", "Cylinder", (tx, 9, 32), (5, 9, 5), [0.8, 0.8, 0.78], "AirportConcrete"))
    sc.scenery.append(part("TowerCab", "Box", (tx, 19.5, 32), (8, 3, 8), [0.2, 0.4, 0.5], "AirportMetal"))
    sc.scenery.append(group("Radar", (tx, 22, 32), [part("Dish", "Box", (0, 0.6, 0), (5, 1.2, 0.3), METAL)],
                            components=[rotate((0, 90, 0), "World")]))
    sc.scenery.append(part("Beacon", "Sphere", (tx, 21.4, 32), (0.8, 0.8, 0.8), [1, 0.2, 0.1],
                           components=[pulse((0.4, 0.4, 0.4), (6, 6, 6))]))
    # Parked planes, and one taxiing along the apron behind the course.
    for i, x in enumerate(range(60 + seed * 11, int(length), 140)):
        sc.scenery.append(plane("ParkedPlane%d" % (i + 1), (x, 2, 15), 1.0, heading=90 + 180 * (i % 2)))
    lv.add(plane("TaxiingPlane", (-60, 2, 40), 1.2, components=[auto_move((6, 0, 0))]))
    # A plane climbing across the sky with a chase plane trailing it.
    lv.add(plane("Airliner", (-150, 30, 140), 2.0, id="Airliner",
                 components=[auto_move((14, 1.2, 0)), swing(angle=(0, 0, 3), angle_frequency=(0, 0, 0.4))]))
    lv.add(plane("ChasePlane", (-170, 32, 150), 0.8, colour=(0.9, 0.75, 0.2),
                 components=[smooth_follow("Airliner", 22, 3)]))
    # Runway lights pulsing at the edge, and a windsock that leans with the rider.
    for i, x in enumerate(range(0, int(length), 30)):
        sc.scenery.append(part("ApproachLight%d" % (i + 1), "Sphere", (x, 0.2, 3.6), (0.3, 0.3, 0.3),
                               [1, 0.9, 0.4], components=[pulse((0.15, 0.15, 0.15), (4 + i % 3, 4 + i % 3, 4))]))
    lv.add(group("Windsock", (40 + seed * 13, 0, 9), [
        part("Mast", "Cylinder", (0, 3, 0), (0.15, 3, 0.15), METAL, "AirportMetal"),
        group("Sock", (0, 6, 0), [part("Cloth", "Cylinder", (0.9, 0, 0), (0.5, 0.9, 0.5), [1, 0.45, 0.1],
                                       rot=(0, 0, 80))], components=[tilt_with_input()])]))
    # The edge lights run ahead of the rider from a pool of copies.
    lv.add(spawner("EdgeLights", LIGHTS, 12, 80, z=-3.6, y=-0.3))


def hump_and_sign(t, name="GantrySign"):
    hump_under(t, name, "hump under a hanging sign", METAL, "AirportMetal")


def level1(lv):
    t = lv.t
    t.flat(80).hill(30, 1.0).flat(60).checkpoint(1).flat(30)
    t.jump(6, 22, 7).flat(60).hill(30, 1.2).flat(50).checkpoint(2).flat(60)
    t.obstacle("BaggageCart", 0, 1.2, 0.8).flat(30)
    return t.finish(), 24, "throttle and one jump over a service pit"


def level2(lv):
    t = lv.t
    t.flat(40)
    for i in range(2):
        t.hill(16, 1.5).flat(10).hill(20, 2.2).flat(20).checkpoint(i + 1).flat(10)
        t.hill(14, 1.2).hill(14, 1.6).flat(20).jump(6, 22, 7).flat(30)
    t.hill(24, 3).flat(40)
    t.obstacle("FuelCart", 0, 1.2, 0.8).flat(30)
    return t.finish(), 27, "rolling taxiway humps"


def level3(lv):
    t = lv.t
    t.flat(45)
    for i in range(2):
        hump_and_sign(t, "GantrySign%d" % (i + 1))
        t.flat(20).checkpoint(i + 1).flat(20).jump(6, 22, 7).flat(25)
        hump_and_sign(t, "BaggageGantry%d" % (i + 1))
        t.flat(30)
    return t.finish(), 30, "duck under the hanging gantry signs"


def level4(lv):
    t = lv.t
    t.flat(40)
    for k in range(2):
        # A stair of terminal roofs: up three steps, then off three ledges.
        for i in range(3):
            t.ramp(10, 1.5).flat(12)
        t.checkpoint(2 * k + 1).flat(10)
        for i in range(3):
            t.flat(10).ledge_down(1.5)
        t.flat(25).checkpoint(2 * k + 2).flat(40)
        hump_and_sign(t, "TerminalSign%d" % (k + 1))
        t.flat(30)
    return t.finish(), 32, "a stair of terminal roofs up and down"


def level5(lv):
    t = lv.t
    t.flat(50)
    for i in range(2):
        t.checkpoint(i + 1).flat(20)
        # The long jump over the taxiway drain, a baggage cart waiting behind the landing.
        t.jump(8, 28, 9.5, landing=10).flat(18)
        t.obstacle("BaggageCart%d" % (i + 1), 0, 1.2, 0.9).flat(30)
        hump_and_sign(t, "DrainSign%d" % (i + 1))
        t.flat(20).jump(6, 22, 7.5).flat(30)
    return t.finish(), 34, "the long jump over the taxiway drain"


def lift(lv, t, name):
    """A baggage lift rising and sinking across a pit: ride over while it is level."""
    moving_platform(lv, t, name, 10, 10.4, 1, [0.95, 0.62, 0.12], "Ramp", distance=(0, 0.4, 0),
                    frequency=(0, 0.9, 0))


def level6(lv):
    t = lv.t
    t.flat(45)
    for i in range(2):
        t.checkpoint(i + 1).flat(15)
        lift(lv, t, "BaggageLift%d" % (i + 1))
        t.flat(25)
        hump_and_sign(t, "LiftSign%d" % (i + 1))
        t.flat(15).jump(6, 22, 7).flat(30)
    return t.finish(), 34, "baggage lifts moving across pits"


def level7(lv):
    t = lv.t
    t.flat(40)
    for i in range(2):
        t.bumps(30, 6, 0.5).flat(15).checkpoint(i + 1).flat(10)
        # Whoops, then brake: a tug parked close behind them.
        t.bumps(24, 5, 0.6).flat(9).obstacle("Tug%d" % (i + 1), 0, 1.6, 1.1).flat(25)
        hump_and_sign(t, "WhoopSign%d" % (i + 1))
        t.flat(10).jump(6, 22, 7.5).flat(30)
    return t.finish(), 38, "whoops on a broken taxiway, then brake for the tug"


def plank(lv, t, name):
    """A loading plank rocking over the pit like a see-saw."""
    moving_platform(lv, t, name, 12, 13.5, 0.6, [0.95, 0.62, 0.12], "Ramp", angle=(0, 0, 4),
                    angle_frequency=(0, 0, 1.1))


def level8(lv):
    t = lv.t
    t.flat(45)
    for i in range(2):
        t.checkpoint(i + 1).flat(15)
        plank(lv, t, "RockingPlank%d" % (i + 1))
        t.flat(25)
        hump_and_sign(t, "PlankSign%d" % (i + 1))
        t.ramp(10, 2).flat(10).jump(6, 22, 7.5, land_dy=-2).flat(30)
    return t.finish(), 36, "loading planks rocking like see-saws"


def swinging_sign(lv, t, name):
    """A sign swinging on its gantry."""
    swinging_obstacle(lv, t, name, (1.2, 1.0, 4.5), [0.9, 0.3, 0.1], 4.2, (0, (0.4, 0.3, 7), METAL, "AirportMetal"),
                      beam_name="Gantry")


def level9(lv):
    t = lv.t
    t.flat(40)
    for i in range(2):
        t.checkpoint(i + 1).flat(16)
        swinging_sign(lv, t, "SwingingSign%d" % (i + 1))
        t.flat(30).jump(6, 24, 7.5).flat(20)
        hump_and_sign(t, "StillSign%d" % (i + 1))
        t.flat(15).jump(8, 28, 9.5, landing=10).flat(30)
    return t.finish(), 38, "gantry signs swinging over the line; long jumps to lean through"


def level10(lv):
    t = lv.t
    t.flat(40).hill(16, 1.5).flat(8).checkpoint(1).flat(10)
    t.jump(8, 28, 9.5, landing=10).flat(20).obstacle("FuelDrums", 0, 1.4, 1.0).flat(20)
    hump_and_sign(t, "FirstGantry")
    lift(lv, t, "FinalLift")
    t.flat(20).checkpoint(2).flat(10)
    for i in range(2):
        t.ramp(10, 1.5).flat(10)
    t.flat(6).ledge_down(3.0).flat(20).bumps(20, 4, 0.5).flat(10).checkpoint(3).flat(16)
    swinging_sign(lv, t, "FinalSwing")
    t.flat(30)
    plank(lv, t, "FinalPlank")
    t.flat(20)
    t.jump(8, 28, 9.5, landing=10).flat(40)
    return t.finish(), 48, "everything: long jumps, lifts, ledges, signs, see-saw and whoops"


LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]


def build():
    templates()
    build_world("Airport", PALETTE, LEVELS, SKY, 0.8, dress)

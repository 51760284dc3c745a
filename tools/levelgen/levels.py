"""The first level of each world, the rider templates and the sound controllers.

Run from anywhere: python3 tools/levelgen/levels.py. The JSON it writes under content/ is what the game
loads. A change to a level's pieces or a rider's tuning can undo its replays: check them with
velk_replaysearch --check, and search them again with --start REPLAY --robust where they no longer finish."""
import sys

import rider
from common import CONTENT, Course, obj, write_json
from scene import catch_all, common_objects, level_controller, start_point, write_sound_controllers


def scene(name, world, sky, course, start_x, start_top, finish):
    objects = common_objects(world, sky)
    objects.append(start_point(start_x, start_top))
    objects.append(obj("Course", children=course.pieces))
    objects.append(obj("Obstacles", children=course.obstacles))
    objects += course.falls  # top level: the level controller finds them by tag wherever they are
    objects.append(obj("CheckPoints", children=course.checkpoints))
    objects.append(finish)
    objects.append(obj("Scenery", children=course.scenery))
    objects.append(catch_all(-40, 600, -14))
    # Last: it looks for the tagged parts above and creates the rider at the start point.
    objects.append(level_controller(world))
    write_json(f"{CONTENT}/scenes/{name}.json", {"name": name, "objects": objects})


AIRPORT = {"ground": [0.22, 0.23, 0.25], "groundMat": "AirportAsphalt", "ramp": [0.95, 0.62, 0.12],
           "rampMat": "Ramp", "rampBase": [0.5, 0.5, 0.52], "pit": [0.15, 0.15, 0.17], "pitMat": "AirportConcrete",
           "obstacle": [0.9, 0.3, 0.1], "obstacleMat": "Obstacle", "gate": [0.9, 0.9, 0.92],
           "gateMat": "AirportMetal", "banner": [0.1, 0.6, 0.95]}


def airport():
    c = Course(AIRPORT)
    c.ground(-30, 106, 0)
    # A baggage cart behind a kicker: too slow and the bike meets it.
    lip_x, _ = c.kicker(40, 0, 5, 12)
    c.obstacle("BaggageCart", lip_x + 3.6, 1.2, 0.9, 0)
    c.checkpoint(1, 80, 0)
    # The first gap, over a service pit.
    lip_x, _ = c.kicker(100, 0, 6, 20)
    c.gap(lip_x, 117, 0)
    c.ground(117, 200, 0)
    # A hump under a hanging gantry sign: taken flat out, the bike flies into the sign.
    c.slope(150, 0, 153, 0.8)
    c.slope(153, 0.8, 156, 0)
    c.hanging("GantrySign", 159.5, 4, 1.2, 0, 1.5, [0.6, 0.62, 0.65], "AirportMetal")
    c.checkpoint(2, 185, 0)
    # Up onto the terminal roof, over an air-conditioning unit, and off its far edge.
    c.slope(200, 0, 212, 3)
    c.ground(212, 260, 3)
    lip_x, lip_y = c.kicker(229, 3, 4, 15)
    c.obstacle("AirConUnit", lip_x + 3.2, 1.5, 1.0, 3)
    c.gap(260, 264, 0)
    c.slope(264, 2.2, 282, 0)
    c.ground(282, 322, 0)
    c.checkpoint(3, 300, 0)
    # The long jump over the taxiway drain.
    lip_x, _ = c.kicker(318, 0, 6, 22)
    c.gap(lip_x, 333, 0)
    c.slope(333, 1.0, 343, 0)
    c.ground(343, 470, 0)
    lip_x, _ = c.kicker(370, 0, 5, 14)
    c.obstacle("FuelDrums", lip_x + 3.4, 1.4, 1.0, 0)
    fin = c.finish(420, 0)
    for i, x in enumerate(range(-20, 470, 60)):
        c.deco("Hangar%d" % (i + 1), "Box", (x, 4, 22), (30, 8, 12), [0.6, 0.62, 0.65], "AirportMetal")
    for i, x in enumerate(range(-10, 470, 24)):
        c.deco("RunwayMark%d" % (i + 1), "Box", (x, -0.45, 7), (10, 0.1, 1.2), [1, 1, 1], "AirportRunwayMarking")
    c.deco("Tower", "Cylinder", (190, 9, 30), (5, 9, 5), [0.8, 0.8, 0.78], "AirportConcrete")
    c.deco("TowerCab", "Box", (190, 19.5, 30), (8, 3, 8), [0.2, 0.4, 0.5], "AirportMetal")
    scene("AirportLevel1", "Airport", [0.55, 0.7, 0.9], c, 0, 0, fin)


FOREST = {"ground": [0.2, 0.45, 0.15], "groundMat": "JungleGrass", "ramp": [0.5, 0.33, 0.18], "rampMat": "JungleWood",
          "rampBase": [0.35, 0.25, 0.15], "rampBaseMat": "JungleDirt", "pit": [0.3, 0.22, 0.12], "pitMat": "JungleDirt",
          "obstacle": [0.9, 0.3, 0.1], "obstacleMat": "Obstacle", "gate": [0.45, 0.3, 0.18], "gateMat": "JungleWood",
          "banner": [0.2, 0.8, 0.3]}


def forest():
    c = Course(FOREST)
    c.ground(-30, 30, 0)
    # Over the first hill: a log behind a kicker on its top.
    c.slope(30, 0, 42, 2)
    c.ground(42, 70, 2)
    lip_x, _ = c.kicker(55, 2, 4, 16)
    c.obstacle("FallenLog", lip_x + 3.4, 1.2, 0.8, 2)
    c.slope(70, 2, 82, 0)
    c.ground(82, 116, 0)
    c.checkpoint(1, 95, 0)
    # The creek.
    lip_x, _ = c.kicker(110, 0, 6, 20)
    c.gap(lip_x, 126, 0)
    c.ground(126, 200, 0)
    # A hump under a low branch: flat out, the rider flies into it.
    c.slope(150, 0, 153, 0.8)
    c.slope(153, 0.8, 156, 0)
    c.hanging("LowBranch", 159.5, 4, 1.0, 0, 1.5, [0.4, 0.26, 0.15], "JungleWood")
    c.checkpoint(2, 180, 0)
    # Off the ledge into the valley: too slow and the bike drops into the ravine.
    c.gap(200, 204, 0)
    c.slope(204, -0.8, 216, -3)
    c.ground(216, 280, -3)
    lip_x, _ = c.kicker(240, -3, 5, 14)
    c.obstacle("Boulder", lip_x + 3.4, 1.4, 1.0, -3)
    c.slope(280, -3, 295, 0)
    c.ground(295, 318.2, 0)
    c.checkpoint(3, 305, 0)
    # The long jump over the gorge.
    lip_x, _ = c.kicker(318, 0, 6, 22)
    c.gap(lip_x, 333, 0)
    c.slope(333, 1.0, 343, 0)
    c.ground(343, 475, 0)
    lip_x, _ = c.kicker(372, 0, 5, 14)
    c.obstacle("LogPile", lip_x + 3.4, 1.4, 1.0, 0)
    fin = c.finish(425, 0)
    for i, x in enumerate(range(-25, 480, 17)):
        z = 9 + (i * 7) % 11
        h = 5 + (i * 5) % 4
        base = -3 if 216 <= x <= 280 else 0
        c.deco("Trunk%d" % (i + 1), "Cylinder", (x, base + h / 2, z), (0.8, h / 2, 0.8), [0.4, 0.26, 0.15], "JungleWood")
        c.deco("Crown%d" % (i + 1), "Sphere", (x, base + h + 1.5, z), (5, 4.5, 5), [0.15, 0.5, 0.2], "JungleFoliage")
    scene("ForestLevel1", "Forest", [0.55, 0.75, 0.65], c, 0, 0, fin)


WATER = {"ground": [0.85, 0.78, 0.55], "groundMat": "WaterSand", "dock": [0.5, 0.35, 0.2], "dockMat": "WaterDock",
         "ramp": [0.95, 0.62, 0.12], "rampMat": "Ramp", "rampBase": [0.45, 0.32, 0.2], "rampBaseMat": "WaterDock",
         "pit": [0.1, 0.3, 0.5], "obstacle": [0.9, 0.3, 0.1], "obstacleMat": "Obstacle", "gate": [0.9, 0.9, 0.92],
         "banner": [0.1, 0.6, 0.95]}


def water():
    c = Course(WATER)
    c.ground(-30, 59.64, 0)
    # A buoy on the beach behind a kicker.
    lip_x, _ = c.kicker(30, 0, 5, 12)
    c.obstacle("Buoy", lip_x + 3.6, 1.2, 0.9, 0)
    # Off the beach over open water onto the first dock.
    lip_x, _ = c.kicker(54, 0, 6, 20)
    c.gap(lip_x, 71, 0, water=True)
    c.ground(71, 150, 0, depth=1.0, kind="dock")
    c.checkpoint(1, 80, 0)
    # A hump on the dock under a crane's hook: flat out, the bike flies into it.
    c.slope(105, 0, 108, 0.8)
    c.slope(108, 0.8, 111, 0)
    c.hanging("CraneHook", 114.5, 4, 1.0, 0, 1.5, [0.9, 0.7, 0.1])
    # Up the gangway onto the ship's deck, over a crate, and off the stern.
    c.slope(150, 0, 162, 3)
    c.ground(162, 215, 3, depth=1.0, kind="dock")
    lip_x, _ = c.kicker(180, 3, 4, 15)
    c.obstacle("DeckCrate", lip_x + 3.2, 1.5, 1.0, 3)
    c.gap(215, 219, 0, water=True)
    c.slope(219, 2.2, 237, 0)
    c.ground(237, 280.64, 0, depth=1.0, kind="dock")
    c.checkpoint(2, 250, 0)
    # The harbour mouth, onto the far beach.
    lip_x, _ = c.kicker(275, 0, 6, 20)
    c.gap(lip_x, 291, 0, water=True)
    c.ground(291, 365.56, 0)
    c.checkpoint(3, 300, 0)
    lip_x, _ = c.kicker(330, 0, 5, 14)
    c.obstacle("LifeboatStand", lip_x + 3.4, 1.4, 1.0, 0)
    # The long jump over the lagoon.
    lip_x, _ = c.kicker(360, 0, 6, 22)
    c.gap(lip_x, 375, 0, water=True)
    c.slope(375, 1.0, 385, 0)
    c.ground(385, 480, 0)
    fin = c.finish(430, 0)
    c.deco("Sea", "Box", (225, -1.6, 20), (560, 0.2, 70), [0.1, 0.35, 0.6], "Water")
    for i, x in enumerate(range(0, 480, 45)):
        c.deco("Mooring%d" % (i + 1), "Cylinder", (x, -0.5, 4.5), (0.4, 1.2, 0.4), [0.45, 0.32, 0.2], "WaterDock")
    c.deco("Ship", "Box", (188, 1.0, 9), (60, 5, 10), [0.7, 0.15, 0.12])
    c.deco("Lighthouse", "Cylinder", (300, 8, 30), (4, 8, 4), [0.95, 0.95, 0.95])
    scene("WaterLevel1", "Water", [0.5, 0.72, 0.95], c, 0, 0, fin)


def main():
    rider.main()
    write_sound_controllers()
    airport()
    forest()
    water()


if __name__ == "__main__":
    sys.exit(main())

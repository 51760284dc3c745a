"""The first level of each world. Run from anywhere: python3 tools/levelgen/levels.py"""
import sys

from common import CONTENT, Course, mesh, obj, write_json
from scene import catch_all, common_objects, level_controller, start_point, write_sound_controllers


def scene(name, world, sky, course, start_x, start_top, finish, scenery):
    objects = common_objects(world, sky)
    objects.append(start_point(start_x, start_top))
    objects.append(obj("Course", children=course.pieces))
    objects.append(obj("Obstacles", children=course.obstacles))
    objects += course.falls  # top level: the level controller finds them by tag wherever they are
    objects.append(obj("CheckPoints", children=course.checkpoints))
    objects.append(finish)
    objects.append(obj("Scenery", children=scenery))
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
    c.obstacle("GantrySign", 159.5, 4, 1.2, 1.5, sz=5.0)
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
    scene("AirportLevel1", "Airport", [0.55, 0.7, 0.9], c, 0, 0, fin, [])


def main():
    write_sound_controllers()
    airport()


if __name__ == "__main__":
    sys.exit(main())

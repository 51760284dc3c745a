"""One level scene from its track and its world's dressing, and the spawner templates a world uses."""
from coins import coins
from common import CONTENT, Course, obj, write_json
from decor import sky_rotate
from scene import SKIES, catch_all, common_objects, level_controller, start_point
from track import Track

LEVELS = []  # (scene name, par seconds, idea) in build order, for build.json and the README


class Level:
    """What a level function gets: the course and its track, and the world's dressing to call."""

    def __init__(self, world, number, palette, kind="ground"):
        self.world, self.number = world, number
        self.name = "%sLevel%d" % (world, number)
        self.c = Course(palette)
        self.t = Track(self.c, -30, 0, kind)
        self.extra = []  # objects beyond the course: spawners, moving things, the world's life

    def add(self, o):
        self.extra.append(o)
        return o

    def last_obstacle(self):
        return self.c.obstacles[-1]


def write_level(lv, sky_colour, finish, par, idea, sky_speed=1.0, start=(0, 0)):
    objects = common_objects(lv.world, sky_colour)
    # The sky turns slowly in every level.
    for o in objects:
        if o["name"] == "RenderSettings":
            o["components"].append(sky_rotate(SKIES[lv.world], sky_speed))
    objects.append(start_point(*start))
    objects.append(obj("Course", children=lv.c.pieces))
    objects.append(obj("Obstacles", children=lv.c.obstacles))
    objects += lv.c.falls  # top level: the level controller finds them by tag wherever they are
    objects.append(obj("CheckPoints", children=lv.c.checkpoints))
    objects.append(finish)
    objects.append(obj("Scenery", children=lv.c.scenery))
    objects += lv.extra
    objects.append(obj("Coins", children=coins(lv.name)))
    objects.append(catch_all(-40, lv.t.x + 40, lv.t.min_y - 14))
    objects.append(obj("DeveloperKeys", components=[{"type": "RestartLevel"}]))
    # Last: it looks for the tagged parts above and creates the rider at the start point.
    objects.append(level_controller(lv.world))
    write_json(f"{CONTENT}/scenes/{lv.name}.json", {"name": lv.name, "objects": objects})
    LEVELS.append((lv.name, par, idea))


def build_world(world, palette, levels, sky, sky_speed, dress):
    """Every level of a world: its course from the level function, then the world's dressing around it."""
    for i, fn in enumerate(levels, start=1):
        lv = Level(world, i, palette)
        fin, par, idea = fn(lv)
        dress(lv, i)
        write_level(lv, sky, fin, par, idea, sky_speed=sky_speed)


def spawner(name, templates, step, ahead, z=0.0, y=0.0, count=5, every=None):
    """A chain of copies `step` apart along x that keeps `ahead` metres in front of the player, recycling
    the copies it left behind (the pool holds one copy fewer than there are templates)."""
    return obj(name + "Cursor", pos=(-20, y, z), children=[obj(name, components=[{
        "type": "ObjectCreatorOnScene", "EasyObjects": [{"asset": t} for t in templates],
        "HardObjects": [{"asset": t} for t in templates], "SwitchObjectTime": 40,
        "SelectedGenType": "poolBased", "currentSelection": "lastObjectPostion", "ObjectName": name,
        "DistanceToCreate": every or step, "DistanceToStopCreating": ahead, "OffsetPosition_X": step,
        "CreateObjectsOnStartCount": count}])])


def write_template(name, root):
    root = dict(root)
    root["name"] = name
    write_json(f"{CONTENT}/templates/{name}.json", root)

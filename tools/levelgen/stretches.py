"""Stretches of course every world builds in its own dress: the throttle trap under a hanging obstacle, a
moving platform across a gap, and an obstacle swinging over the line."""
from decor import group, part, ping_pong, swing


def hump_under(t, name, what, post, post_mat=None, h=1.2):
    """A hump under a hanging obstacle: taken flat out, the bike flies into it."""
    t.hill(6, 0.8).flat(2)
    t.hanging(name, 1.5, 1.5, h=h, post=post, post_mat=post_mat)
    t.flat(10).trap(what)


def moving_platform(lv, t, name, gap, length, thickness, colour, material, water=False, **motion):
    """A platform spanning a gap, driven by a swing (`motion` as swing() takes it): ride over it in time."""
    x0 = t.x
    t.gap(gap, water=water)
    lv.add(part(name, "Box", (x0 + gap / 2, t.y - thickness / 2, 0), (length, thickness, 6), colour, material,
                components=[{"type": "BoxCollider", "size": [1, 1, 1]}, swing(**motion)]))


def swinging_obstacle(lv, t, name, size, colour, pivot, beam, pivot_name="Pivot", beam_name="Beam"):
    """An obstacle hanging 2 m above the ground from a pivot `pivot` metres up, swinging to and fro across the
    line: pass while it swings clear. `beam` = (z, size, colour, material) of the beam it hangs from."""
    x = t.x
    hanging = part(name, "Box", (0, 2.0 - pivot, 0), size, colour, "Obstacle",
                   components=[{"type": "BoxCollider", "size": [1, 1, 1]}])
    hanging["tag"] = "Obstacle"
    lv.add(group(name + pivot_name, (x, t.y + pivot, 0), [hanging], components=[ping_pong(1.5, 3, 35, 2)]))
    z, beam_size, beam_colour, beam_mat = beam
    lv.add(part(name + beam_name, "Box", (x, t.y + pivot + 0.2, z), beam_size, beam_colour, beam_mat))

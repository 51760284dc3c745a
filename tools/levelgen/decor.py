"""Scenery behaviours as scene components, and the pieces every world dresses its levels with."""
from common import mesh, obj, r


def rotate(speed, space="Self"):
    return {"type": "ObjectRotate", "speedVector": r(list(speed)), "space": space}


def auto_move(move, turn=(0, 0, 0), space="World", real_time=False):
    return {"type": "AutoMoveAndRotate", "moveUnitsPerSecond": {"value": r(list(move)), "space": space},
            "rotateDegreesPerSecond": {"value": r(list(turn)), "space": space}, "ignoreTimescale": real_time}


def swing(distance=(0, 0, 0), frequency=(0, 0, 0), angle=(0, 0, 0), angle_frequency=(0, 0, 0), sine=True):
    """TrignometricMovement: position and rotation swinging around the start, all on sines (or cosines)."""
    c = {"type": "TrignometricMovement", "MovementDistance": r(list(distance)),
         "MovementFrequency": r(list(frequency)), "RoationAngle": r(list(angle)),
         "RotationFrequency": r(list(angle_frequency))}
    for axis in "XYZ":
        c["CheckForSin_%s_Move" % axis] = sine
        c["CheckForSin_%s_Rotate" % axis] = sine
    return c


def pulse(amount, frequency):
    return {"type": "TrignometricScale", "Speed": r(list(amount)), "Frequency": r(list(frequency))}


def ping_pong(first, every, speed, catch_up=1.0):
    return {"type": "pingPongRotate", "InvokeTime": [first, every], "rotateSpeed": speed, "catchUpSpeed": catch_up}


def bob(speed=1.0, factor=1.0):
    return {"type": "smoothRandomNoise", "PerlinMultipler": speed, "posMultipler": factor}


def tilt_with_input():
    return {"type": "lerping"}


def sky_rotate(sky, speed):
    return {"type": "SkyRotate", "skyMaterial": {"asset": sky}, "Speed": speed}


def random_material(materials):
    return {"type": "MaterialRandomChanger", "materials": [{"asset": m} for m in materials]}


def tint_materials(materials, colours):
    return {"type": "MeterialcolorChange", "materials": [{"asset": m} for m in materials],
            "Colors": [r(list(c) + [1.0] if len(c) == 3 else list(c)) for c in colours]}


def random_texture(textures, name="_MainTex"):
    return {"type": "SetRandomTextureToMaterial", "Tex": [{"asset": t} for t in textures], "TextureName": name}


def smooth_follow(target_id, distance, height, rotation_damping=2.0, height_damping=1.0):
    return {"type": "SmoothFollow", "target": {"ref": "#" + target_id},
            "distance": distance, "height": height, "rotationDamping": rotation_damping,
            "heightDamping": height_damping}


def part(name, kind, pos, scale, color, material=None, rot=None, components=(), children=None, id=None):
    return obj(name, pos=pos, rot=rot, scale=scale, components=[mesh(kind, color, material)] + list(components),
               children=children, id=id)


def group(name, pos, children, components=(), rot=None, id=None, scale=None):
    return obj(name, pos=pos, rot=rot, scale=scale, components=list(components), children=children, id=id)

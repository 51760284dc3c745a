"""The parts every level scene shares: camera, light, input, the tutorial panel with the riding controls it
shows, the sound-controller templates and the level controller."""
from common import CONTENT, obj, ref, write_json

RIDER_TEMPLATES = ["RiderBike1", "RiderBike2", "RiderBike3", "RiderBike4"]

SHOTS = [("Click", 0.6), ("Coin", 0.6), ("ObstacleHit", 0.9), ("PlayerDeath", 0.8), ("GameComplete", 0.9),
         ("GameOver", 0.9), ("GameEnd", 0.8)]


def sound_controller(world):
    """A sound controller for one world: the engine, the world's ambience and the five music tracks."""
    def loop(name, volume):
        return obj(name, id=name, components=[{"type": "AudioSource", "clip": {"asset": name}, "volume": volume,
                                               "loop": True}])
    loops = [loop("EngineSound", 0.45), loop(world + "Level", 0.5)]
    loops += [loop("BG_Music%d" % i, 0.35) for i in range(1, 6)]
    return obj("SoundController", components=[
        {"type": "SoundController",
         "SingleShotSounds": [{"name": n, "clip": {"asset": n}, "volume": v} for n, v in SHOTS],
         "_engineSound": {"ref": "#EngineSound", "component": "AudioSource"}},
        {"type": "BgMusicHandler"}], children=loops)


def write_sound_controllers():
    for world in ("Airport", "Forest", "Water"):
        write_json(f"{CONTENT}/templates/SoundController{world}.json", sound_controller(world))


def rect(anchor, pos, size, pivot=None):
    return {"type": "UiRect", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot or [0.5, 0.5],
            "anchoredPosition": pos, "sizeDelta": size}


def text(s, size, align="MiddleCenter", bold=False, color=None):
    t = {"type": "UiText", "text": s, "fontSize": size, "alignment": align}
    if bold:
        t["bold"] = True
    if color:
        t["color"] = color
    return t


def hold_button(name, anchor, pos, label, press, release):
    """An on-screen control held down: the press and the release go to the input controller."""
    def call(op):
        return [{"target": {"ref": "InputController", "component": "InputController"}, "op": op}]
    return obj(name, components=[rect(anchor, pos, [150, 150]), {"type": "UiImage", "color": [1, 1, 1, 0.25]},
                                 {"type": "UiEventTrigger", "pointerDown": call(press), "pointerUp": call(release)}],
               children=[obj(name + "Label", components=[
                   {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   text(label, 30, bold=True, color=[1, 1, 1, 0.9])])])


def ui():
    hud = obj("RideControls", active=False, components=[{"type": "Canvas", "sortOrder": 1}], children=[
        hold_button("LeanBack", [0, 0], [110, 110], "<", "OnBackWardKeyPress", "OnForwardOrBackwardKeyRelease"),
        hold_button("LeanForward", [0, 0], [280, 110], ">", "OnForwardKeyPress", "OnForwardOrBackwardKeyRelease"),
        hold_button("Brake", [1, 0], [-280, 110], "BRAKE", "OnDownwardKeyPress", "OnUpwardAndDownwardKeyRelease"),
        hold_button("Throttle", [1, 0], [-110, 110], "GO", "OnUpwardKeyPress", "OnUpwardAndDownwardKeyRelease"),
    ])
    lines = ("Up or W: throttle    Down or S: brake\n"
             "Left or A: lean back    Right or D: lean forward\n"
             "Lean in the air to land on both wheels")
    container = obj("TutorialContainer", id="TutorialContainer", active=False, children=[
        obj("TutorialBack", components=[rect([0.5, 0.5], [0, 40], [760, 330]),
                                        {"type": "UiImage", "color": [0, 0, 0, 0.55]}]),
        obj("TutorialTitle", components=[rect([0.5, 0.5], [0, 160], [700, 60]), text("How to ride", 40, bold=True),
                                         {"type": "Gradient", "topColor": [1, 0.95, 0.6, 1],
                                          "bottomColor": [1, 0.6, 0.1, 1]}]),
        obj("TutorialText", components=[rect([0.5, 0.5], [0, 60], [720, 140]), text(lines, 24)]),
        obj("TapHint", id="TapHint", components=[
            rect([0.5, 0.5], [0, -40], [700, 40]), text("Tap twice to start", 28),
            {"type": "blinkingText", "targettext": [{"ref": "#TapHint", "component": "UiText"}]}]),
        obj("ProgressBack", components=[rect([0.5, 0.5], [0, -95], [420, 24]),
                                        {"type": "UiImage", "color": [1, 1, 1, 0.25]}]),
        obj("ProgressFill", id="ProgressFill", components=[
            rect([0.5, 0.5], [0, -95], [420, 24]),
            {"type": "UiImage", "color": [0.95, 0.75, 0.1, 1], "fillMethod": "Horizontal", "fillAmount": 0}]),
    ])
    tutorial = obj("TutorialPanel", components=[
        {"type": "Canvas", "sortOrder": 2},
        {"type": "Tutorial", "HudMenu": ref("RideControls"), "TutorialContainer": ref("TutorialContainer"),
         "progressFill": {"ref": "#ProgressFill", "component": "UiImage"}}], children=[container])
    hud["id"] = "RideControls"
    return [hud, tutorial]


# Forest levels are dressed as jungle.
SKIES = {"Airport": "AirportSky", "Forest": "JungleSky", "Water": "WaterSky"}


def common_objects(world, sky, offset=(-3.0, 2.6, -12.0)):
    return [
        obj("Main Camera", tag="MainCamera", pos=(0, 3, -12), rot=(0, 34, 0), components=[
            {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 400, "clearColor": sky + [1]},
            {"type": "CameraController", "offset": list(offset)}]),
        obj("Sun", pos=(0, 30, 0), rot=(50, -35, 0), components=[
            {"type": "Light", "color": [1, 0.96, 0.88, 1], "intensity": 1.1,
             "shadows": True}]),
        obj("InputController", components=[{"type": "InputController"}]),
        # A run started straight into a level takes the device decision here; the shadows, specular and
        # far scenery are the level's optional effects.
        obj("DeviceSettings", components=[{"type": "VelkResolutionManager"}, {"type": "QualityManager"}]),
        obj("RenderSettings", components=[
            {"type": "RenderSettings", "skybox": {"asset": SKIES[world]}}]),
    ] + ui()


def level_controller(world):
    return obj("GameController", components=[
        {"type": "GameController", "SoundControllerTemplate": {"asset": "SoundController" + world},
         "PlayersTemplates": [{"asset": n} for n in RIDER_TEMPLATES]}])


def start_point(x, y):
    return obj("StartPoint", tag="StartSpawnPoint", pos=(x, y + 0.6, 0))


def catch_all(x0, x1, y):
    """Under the whole course: whatever leaves the track ends in a fall."""
    return obj("FallZoneBelow", tag="FallDownCollider", pos=((x0 + x1) / 2, y, 0),
               components=[{"type": "BoxCollider", "size": [x1 - x0 + 40, 2, 12], "isTrigger": True}])

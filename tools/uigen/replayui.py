"""Writes content/templates/ReplayControls.json: the playback bar laid over a replay being watched (clock,
speed, timeline, the controls) and its title. Its faces take no pointer events: the replay's own recorded
presses go to the level's interface beneath, and the game hit-tests the player's presses on the controls."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from widgets import CONTENT, PALETTE, RADIUS, button, canvas, image, label, obj, panel, progress_bar, rect, write_json  # noqa: E402

MUTED = PALETTE["textMuted"]
KEYS = "Space pause   Arrows step, speed   0-9 jump   R restart   Esc exit"
CONTROLS = [("ReplayRestart", "Restart", 130, "neutral"), ("ReplayStepBack", "< Step", 120, "secondary"),
            ("ReplayPause", "Pause", 140, "primary"), ("ReplayStepForward", "Step >", 120, "secondary"),
            ("ReplaySlow", "1/2x", 90, "secondary"), ("ReplayFast", "2x", 90, "secondary"),
            ("ReplayExit", "Exit", 110, "danger")]
GAP = 12


def passive(o):
    """Strips what would make a tree a pointer target: buttons and raycast images."""
    o["components"] = [c for c in o.get("components", []) if c["type"] not in ("UiButton", "VelkButton")]
    for c in o["components"]:
        if c["type"] == "UiImage":
            c["raycastTarget"] = False
    for child in o.get("children", []):
        passive(child)
    return o


def controls_row():
    width = sum(w for _, _, w, _ in CONTROLS) + GAP * (len(CONTROLS) - 1)
    x = -width / 2
    faces = []
    for name, caption, w, style in CONTROLS:
        b = button(name, caption, [x + w / 2, 14], [w, 56], style, anchor=(0.5, 0), pivot=(0.5, 0), font=22)
        b["children"][-1]["id"] = name + "Label"
        faces.append(b)
        x += w + GAP
    return faces


def replay_controls():
    bar = panel("ReplayBar", [0, 14], [980, 176], anchor=(0.5, 0), pivot=(0.5, 0), children=[
        label("ReplayClock", "0:00.00 / 0:00.00", [24, -12], [320, 40], "heading", align="MiddleLeft", bold=True,
              anchor=(0, 1), pivot=(0, 1)),
        label("ReplaySpeedValue", "1x", [-24, -12], [160, 40], "heading", PALETTE["gold"], "MiddleRight", bold=True,
              anchor=(1, 1), pivot=(1, 1)),
        progress_bar("ReplayTimeline", [0, -64], [932, 22], 0.0, anchor=(0.5, 1), pivot=(0.5, 1)),
    ] + controls_row())
    title = obj("ReplayTitleChip", components=[rect([0, -20], [600, 80], (0.5, 1), (0.5, 1)),
                                                image(PALETTE["panelInset"][:3] + [0.82], "RoundedRect",
                                                      RADIUS["chip"])], children=[
        label("ReplayTitle", "Replay", [0, -6], [580, 40], "body", bold=True, anchor=(0.5, 1), pivot=(0.5, 1)),
        label("ReplayKeys", KEYS, [0, 6], [580, 30], "caption", MUTED, anchor=(0.5, 0), pivot=(0.5, 0))])
    return passive(canvas("ReplayControls", [bar, title], sort_order=40))


if __name__ == "__main__":
    write_json(os.path.join(CONTENT, "templates", "ReplayControls.json"), replay_controls())

"""Writes content/scenes/Editor.json: the level editor's scene. It holds only the editor's behaviour and its
panels (tools, actions, the palette, a moving obstacle's motion, the keys); the level itself, with its world's
look, is built into the scene by the game from the level being edited."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from widgets import CONTENT, PALETTE, button, canvas, label, obj, panel, write_json  # noqa: E402

MUTED = PALETTE["textMuted"]
PALETTE_SLOTS = 8
PARAM_ROWS = 6
TOOLS = [("EditorToolGround", "Ground (1)"), ("EditorToolPlace", "Place (2)"), ("EditorToolSelect", "Select (3)")]
EDITS = [("EditorUndo", "Undo (Z)", "neutral"), ("EditorRedo", "Redo (Y)", "neutral"),
         ("EditorDelete", "Delete (X)", "danger"), ("EditorCopy", "Copy (C)", "neutral"),
         ("EditorRotateLeft", "Turn (E)", "neutral"), ("EditorBigger", "Bigger (N)", "neutral"),
         ("EditorSmaller", "Smaller (B)", "neutral"), ("EditorRound", "Round (K)", "neutral"),
         ("EditorGap", "Gap (V)", "neutral")]
RIDE = [("EditorRide", "Ride (Return)", "primary", 200), ("EditorRideHere", "From checkpoint (J)", "secondary", 230),
        ("EditorSave", "Save (S)", "success", 150), ("EditorMenu", "Menu (Esc)", "neutral", 150)]


def top_bar():
    kids = []
    x = 16
    for name, caption in TOOLS:
        kids.append(button(name, caption, [x, -12], [136, 48], "secondary", anchor=(0, 1), pivot=(0, 1), font=18))
        x += 142
    x += 12
    for name, caption, style in EDITS:
        kids.append(button(name, caption, [x, -12], [84, 48], style, anchor=(0, 1), pivot=(0, 1), font=13))
        x += 88
    return kids


def status():
    box = panel("EditorStatus", [16, -72], [640, 132], anchor=(0, 1), pivot=(0, 1), with_shadow=False,
                color=PALETTE["panel"][:3] + [0.8], children=[
                    label("EditorStatusText", "", [14, -8], [-28, 116], "caption", align="TopLeft", wrap=True,
                          anchor=(0, 1), pivot=(0, 1))])
    # The text stretches across its panel.
    box["children"][-1]["children"][0]["components"][0].update({"anchorMax": [1, 1]})
    info = label("EditorInfoText", "", [0, -80], [600, 30], "caption", PALETTE["gold"], "MiddleRight",
                 anchor=(1, 1), pivot=(1, 1))
    info["components"][0]["anchoredPosition"] = [-16, -80]
    return [box, info]


def palette():
    kids = [label("PaletteTitle", "Palette (T)", [0, -14], [200, 30], "body", bold=True, anchor=(0.5, 1),
                  pivot=(0.5, 1))]
    for i in range(PALETTE_SLOTS):
        kids.append(button("PaletteItem%d" % i, "", [0, -52 - 46 * i], [220, 40], "neutral", anchor=(0.5, 1),
                           pivot=(0.5, 1), font=16))
    kids += [button("PalettePrev", "<", [-60, 14], [80, 40], "secondary", anchor=(0.5, 0), pivot=(0.5, 0)),
             button("PaletteNext", ">", [60, 14], [80, 40], "secondary", anchor=(0.5, 0), pivot=(0.5, 0))]
    return panel("EditorPalette", [-16, -120], [250, 480], anchor=(1, 1), pivot=(1, 1), children=kids)


def params():
    kids = [label("EditorParamsTitle", "Moving obstacle", [0, -12], [300, 30], "body", bold=True,
                  anchor=(0.5, 1), pivot=(0.5, 1))]
    for i in range(PARAM_ROWS):
        y = -50 - 44 * i
        kids += [label("EditorParam%dLabel" % i, "", [16, y], [170, 38], "caption", align="MiddleLeft",
                       anchor=(0, 1), pivot=(0, 1)),
                 button("EditorParam%dMinus" % i, "-", [-70, y], [48, 38], "neutral", anchor=(1, 1), pivot=(1, 1)),
                 button("EditorParam%dPlus" % i, "+", [-16, y], [48, 38], "neutral", anchor=(1, 1), pivot=(1, 1))]
    return panel("EditorParams", [16, -216], [300, 330], anchor=(0, 1), pivot=(0, 1), children=kids,
                 active=False)


def bottom():
    kids = [label("EditorKeysText", "", [16, 12], [700, 96], "caption", MUTED, "BottomLeft", anchor=(0, 0),
                  pivot=(0, 0), wrap=True),
            label("EditorMessageText", "", [0, 120], [900, 30], "body", PALETTE["gold"], anchor=(0.5, 0),
                  pivot=(0.5, 0))]
    x = -16
    for name, caption, style, w in reversed(RIDE):
        kids.append(button(name, caption, [x, 16], [w, 56], style, anchor=(1, 0), pivot=(1, 0), font=20))
        x -= w + 10
    return kids


def editor_scene():
    ui = canvas("EditorCanvas", top_bar() + status() + [palette(), params()] + bottom(), sort_order=10)
    view = obj("Editor", components=[{"type": "EditorView", "PaletteSlots": PALETTE_SLOTS}], children=[ui])
    return {"name": "Editor", "objects": [view]}


if __name__ == "__main__":
    write_json(os.path.join(CONTENT, "scenes", "Editor.json"), editor_scene())

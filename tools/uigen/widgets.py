"""The game's UI look and the widgets every panel is made of, as scene-file JSON.

Everything is drawn from shapes (rounded rectangles, ellipses, soft shadows): no image files. Sizes are
canvas units on a 1280 x 720 reference canvas; positions are a rectangle's pivot offset from its anchor.

    from widgets import *
    panel("Pause", size=[560, 420], children=[
        title("PauseTitle", "Paused", pos=[0, 150]),
        button("Resume", "Resume", pos=[0, 30], button_type="Gameresumed"),
    ])
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# ---- the look -------------------------------------------------------------------------------------------
REFERENCE = [1280, 720]

PALETTE = {
    "backdrop": [0.02, 0.03, 0.06, 0.62],   # dims the game behind a modal panel
    "panel": [0.10, 0.13, 0.20, 0.96],
    "panelHeader": [0.15, 0.19, 0.29, 1.0],
    "panelInset": [0.06, 0.08, 0.13, 1.0],
    "shadow": [0.0, 0.0, 0.0, 0.5],
    "text": [0.96, 0.97, 1.0, 1.0],
    "textMuted": [0.66, 0.72, 0.83, 1.0],
    "textDark": [0.10, 0.11, 0.15, 1.0],
    "gold": [1.0, 0.80, 0.24, 1.0],
    "goldDark": [0.78, 0.50, 0.08, 1.0],
    "goldLight": [1.0, 0.92, 0.58, 1.0],
}

# Button styles: face colour and label colour.
BUTTON_STYLES = {
    "primary": ([0.99, 0.55, 0.13, 1.0], PALETTE["text"]),    # the one thing to do next
    "secondary": ([0.22, 0.48, 0.90, 1.0], PALETTE["text"]),
    "neutral": ([0.30, 0.35, 0.44, 1.0], PALETTE["text"]),
    "success": ([0.22, 0.70, 0.38, 1.0], PALETTE["text"]),
    "danger": ([0.86, 0.26, 0.26, 1.0], PALETTE["text"]),
}

# Tints the button's face takes in each state (multiplied with the face colour).
STATE_TINTS = {
    "normalColor": [1.0, 1.0, 1.0, 1.0],
    "pressedColor": [0.74, 0.74, 0.78, 1.0],
    "disabledColor": [0.50, 0.52, 0.56, 0.55],
}

# The type scale, in canvas units.
TYPE = {"display": 64, "title": 44, "heading": 32, "body": 24, "caption": 18}

RADIUS = {"panel": 26, "button": 18, "chip": 14}
SHADOW = {"offset": [0, -8], "grow": 10, "softness": 22}
BUTTON_SIZE = [280, 72]


# ---- building blocks --------------------------------------------------------------------------------------
def obj(name, components=None, children=None, active=None, id=None, tag=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, anchor_max=None):
    """A UiRect; anchor_max set makes it stretch between the two anchors (size is then the extra size)."""
    return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot or (0.5, 0.5)), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill_parent(inset=0):
    return rect(size=[-2 * inset, -2 * inset], anchor=(0, 0), anchor_max=(1, 1))


def image(color, shape="Rect", radius=0, softness=0, raycast=True, **extra):
    c = {"type": "UiImage", "color": list(color)}
    if shape != "Rect":
        c["shape"] = shape
    if radius:
        c["cornerRadius"] = radius
    if softness:
        c["softness"] = softness
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text(s, size="body", color=None, align="MiddleCenter", bold=False, wrap=False):
    c = {"type": "UiText", "text": s, "fontSize": TYPE.get(size, size) if isinstance(size, str) else size,
         "alignment": align, "color": list(color or PALETTE["text"])}
    if bold:
        c["bold"] = True
    if wrap:
        c["wrap"] = True
    return c


def shadow(name, pos, size, radius, anchor=(0.5, 0.5), pivot=None):
    """A soft shadow under a panel or button: put it just before the thing it shades."""
    grow = SHADOW["grow"]
    return obj(name, components=[
        rect([pos[0] + SHADOW["offset"][0], pos[1] + SHADOW["offset"][1]], [size[0] + grow, size[1] + grow],
             anchor, pivot),
        image(PALETTE["shadow"], "RoundedRect", radius + grow / 2, SHADOW["softness"], raycast=False)])


def label(name, s, pos=(0, 0), size=(400, 40), style="body", color=None, align="MiddleCenter", bold=False,
          anchor=(0.5, 0.5), pivot=None, wrap=False):
    return obj(name, components=[rect(pos, size, anchor, pivot), text(s, style, color, align, bold, wrap)])


def title(name, s, pos=(0, 0), size=(600, 60), **kw):
    return label(name, s, pos, size, style="title", bold=True, **kw)


def canvas(name, children, sort_order=0, active=None, expand=False):
    c = {"type": "Canvas", "sortOrder": sort_order, "referenceResolution": REFERENCE}
    if expand:
        c["expand"] = True
    else:
        c["matchWidthOrHeight"] = 0.5
    return obj(name, active=active, components=[c], children=children)


def backdrop(name="Backdrop", color=None):
    """A full-screen dimmer that also keeps touches from reaching what is under a modal panel."""
    return obj(name, components=[fill_parent(), image(color or PALETTE["backdrop"])])


def panel(name, pos=(0, 0), size=(560, 420), children=(), color=None, header=None, anchor=(0.5, 0.5),
          pivot=None, with_shadow=True, active=None):
    """A rounded panel with its soft shadow. NAME is the object to switch on and off (it holds the
    rectangle); its face is NAME + "Body", which holds `children` laid out in the panel's rectangle, and
    `header` puts a title strip across its top (NAME + "Header", text NAME + "Title")."""
    body = []
    if header:
        body.append(obj(name + "Header", components=[
            rect([0, 0], [0, 84], (0, 1), (0.5, 1), anchor_max=(1, 1)),
            image(PALETTE["panelHeader"], "RoundedRect", RADIUS["panel"], raycast=False)], children=[
            # squares off the strip's lower corners, so it reads as the top of the panel
            obj(name + "HeaderBase", components=[rect([0, 0], [0, RADIUS["panel"]], (0, 0), (0.5, 0), (1, 0)),
                                                 image(PALETTE["panelHeader"], raycast=False)]),
            obj(name + "Title", components=[rect(size=[-40, 0], anchor=(0, 0), anchor_max=(1, 1)),
                                            text(header, "heading", bold=True)])]))
    face = obj(name + "Body", components=[fill_parent(), image(color or PALETTE["panel"], "RoundedRect",
                                                               RADIUS["panel"])],
               children=body + list(children))
    parts = []
    if with_shadow:
        grow = SHADOW["grow"]
        parts.append(obj(name + "Shadow", components=[
            rect(SHADOW["offset"], [grow, grow], (0, 0), anchor_max=(1, 1)),
            image(PALETTE["shadow"], "RoundedRect", RADIUS["panel"] + grow / 2, SHADOW["softness"],
                  raycast=False)]))
    return obj(name, active=active, components=[rect(pos, size, anchor, pivot)], children=parts + [face])


def button(name, s, pos=(0, 0), size=None, style="primary", button_type="EventGenerator", interactable=True,
           anchor=(0.5, 0.5), pivot=None, icon=None, font="body", **velk):
    """A VelkButton with the look: rounded face, a sheen on its upper half, the label, the state tints.

    `velk` sets VelkButton fields (ObjectToActivate={"ref": ...}, levelToLoad=..., velkActionScriptIDName=...,
    DelayInAction=..., canVibrate=...). `icon` (a list of objects) goes left of the label."""
    size = list(size or BUTTON_SIZE)
    face, ink = BUTTON_STYLES[style]
    radius = min(RADIUS["button"], size[1] / 2)
    vb = {"type": "VelkButton", "SelectedButtonType": button_type}
    vb.update(velk)
    sel = {"type": "UiButton", "interactable": interactable}
    sel.update(STATE_TINTS)
    children = [obj(name + "Sheen", components=[
        rect([0, -3], [-10, -6], (0, 0.5), anchor_max=(1, 1)),
        image([1, 1, 1, 0.12], "RoundedRect", max(4, radius - 5), raycast=False)])]
    if icon:
        children += icon
    children.append(obj(name + "Label", components=[
        rect([24 if icon else 0, 0], [-24, 0], (0, 0), anchor_max=(1, 1)),
        text(s, font, ink, bold=True)]))
    return obj(name, components=[rect(pos, size, anchor, pivot), image(face, "RoundedRect", radius), sel, vb],
               children=children)


def coin_icon(name, pos=(0, 0), size=48, anchor=(0.5, 0.5), pivot=None):
    """The coin: a dark rim, the gold face, an inner ring and a highlight, all ellipses."""
    def disc(suffix, frac, color, off=(0, 0)):
        return obj(name + suffix, components=[rect(off, [size * frac, size * frac]),
                                              image(color, "Ellipse", raycast=False)])
    return obj(name, components=[rect(pos, [size, size], anchor, pivot)], children=[
        disc("Rim", 1.0, PALETTE["goldDark"]),
        disc("Face", 0.84, PALETTE["gold"]),
        disc("Ring", 0.60, [0.93, 0.66, 0.14, 1.0]),
        disc("Inner", 0.48, PALETTE["gold"]),
        obj(name + "Glint", components=[rect([-size * 0.17, size * 0.17], [size * 0.22, size * 0.14]),
                                        image(PALETTE["goldLight"][:3] + [0.85], "Ellipse", raycast=False)]),
    ])


def coin_counter(name, pos=(-24, -24), anchor=(1, 1), pivot=(1, 1), wallet=True, value="0"):
    """A chip with the coin and the balance. With wallet=True it carries the TotalCurrency behaviour that
    keeps the label on the stored balance; its label object is NAME + "Text"."""
    comps = [rect(pos, [220, 64], anchor, pivot), image(PALETTE["panelInset"][:3] + [0.88], "RoundedRect", 32)]
    if wallet:
        comps.append({"type": "TotalCurrency",
                      "TotalCurrencytext": {"ref": "#" + name + "Text", "component": "UiText"}})
    return obj(name, components=comps, children=[
        coin_icon(name + "Coin", [10, 0], 48, (0, 0.5), (0, 0.5)),
        obj(name + "Text", id=name + "Text", components=[
            rect([66, 0], [-80, 0], (0, 0), (0, 0.5), anchor_max=(1, 1)),
            text(value, "heading", PALETTE["gold"], "MiddleLeft", bold=True)])])


def progress_bar(name, pos=(0, 0), size=(480, 24), amount=0.5, color=None, anchor=(0.5, 0.5), pivot=None):
    """A rounded track with a fill that grows from the left; the fill object is NAME + "Fill"."""
    r = size[1] / 2
    return obj(name, components=[rect(pos, size, anchor, pivot), image(PALETTE["panelInset"], "RoundedRect", r)],
               children=[obj(name + "Fill", components=[
                   fill_parent(3), image(color or BUTTON_STYLES["primary"][0], "RoundedRect", r - 3,
                                         raycast=False, fillMethod="Horizontal", fillAmount=amount)])])


def scene(name, objects):
    return {"name": name, "objects": objects}


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")

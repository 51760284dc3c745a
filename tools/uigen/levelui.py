"""Writes content/templates/LevelUI.json: the level's interface that the level controller creates when a level
has none. Riding HUD (clock, try counter, pause, magnet countdown), the sound switch, the pause menu, the score
card and the game-over screen with its continue offer. Canvas units: a 1280 x 720 reference that scales with the
screen's height, so the HUD keeps its size on a wide phone and its corners stay in the corners."""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "templates", "LevelUI.json")

# Colours of the level UI.
INK = [1, 1, 1, 1]
DIM_INK = [1, 1, 1, 0.7]
PANEL = [0.08, 0.1, 0.16, 0.82]
CARD = [0.12, 0.15, 0.24, 0.96]
SHADE = [0, 0, 0, 0.55]
GOLD = [1, 0.8, 0.2, 1]
GREEN = [0.2, 0.72, 0.35, 1]
BLUE = [0.22, 0.45, 0.85, 1]
GREY = [0.35, 0.38, 0.46, 1]
RED = [0.86, 0.2, 0.22, 1]


def obj(name, components=None, children=None, active=None, id=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def ref(id_, component=None):
    r = {"ref": "#" + id_}
    if component:
        r["component"] = component
    return r


def rect(anchor, pos, size, pivot=None):
    return {"type": "UiRect", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot or [0.5, 0.5],
            "anchoredPosition": pos, "sizeDelta": size}


def stretch():
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(color, **extra):
    c = {"type": "UiImage", "color": color}
    c.update(extra)
    return c


def text(s, size, align="MiddleCenter", bold=False, color=None):
    t = {"type": "UiText", "text": s, "fontSize": size, "alignment": align}
    if bold:
        t["bold"] = True
    if color:
        t["color"] = color
    return t


def canvas(name, sort, children, active=None, components=()):
    return obj(name, id=name, active=active, components=[
        {"type": "Canvas", "sortOrder": sort, "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}] +
        list(components), children=children)


def label(name, s, size, anchor, pos, box, align="MiddleCenter", bold=False, color=None, id=None):
    """A text whose box hangs off the anchor's side: a label anchored left starts at the left edge."""
    return obj(name, id=id, components=[rect(anchor, pos, box, pivot=[anchor[0], 0.5]),
                                        text(s, size, align, bold, color)])


def button(name, caption, anchor, pos, size, color, font=28, id=None, active=None, extra=()):
    """A button heard by name: its release goes to every behaviour listening for that name."""
    return obj(name, id=id, active=active, components=[
        rect(anchor, pos, size), image(color), {"type": "UiButton"}] + list(extra),
        children=[obj(name + "Label", components=[stretch(), text(caption, font, bold=True)])])


def shade(name):
    """The full-screen dim behind a modal panel; it also takes the touches meant for what lies under it."""
    return obj(name, components=[stretch(), image(SHADE)])


def hud():
    clock = obj("ClockPanel", components=[rect([0, 1], [24, -20], [300, 64], pivot=[0, 1]), image(PANEL)],
                children=[label("LevelClock", "0M:  0S:  0Ms", 28, [0, 0.5], [18, 0], [270, 56], "MiddleLeft",
                                bold=True, id="LevelClock")])
    tries = obj("TriesPanel", components=[rect([0, 1], [24, -94], [220, 52], pivot=[0, 1]), image(PANEL)],
                children=[label("TriesLabel", "Tries", 22, [0, 0.5], [18, 0], [90, 44], "MiddleLeft",
                                color=DIM_INK),
                          label("TriesValue", "0 / 5", 26, [1, 0.5], [-18, 0], [110, 44], "MiddleRight",
                                bold=True, id="TriesValue")])
    pause = button("Pause", "II", [1, 1], [-66, -62], [84, 84], PANEL, font=34)
    ring = obj("Container", id="MagnetContainer", active=False, children=[
        obj("MagnetBack", components=[rect([0.5, 0.5], [0, 0], [92, 92]), image(PANEL)]),
        obj("MagnetFill", id="MagnetFill", components=[
            rect([0.5, 0.5], [0, 0], [80, 80]), image(GOLD, fillMethod="Radial360", fillOrigin=2)]),
        obj("MagnetInner", components=[rect([0.5, 0.5], [0, 0], [62, 62]), image(PANEL)]),
        obj("MagnetCount", id="MagnetCount", components=[rect([0.5, 0.5], [0, 0], [60, 60]),
                                                         text("20", 28, bold=True)]),
        label("MagnetLabel", "MAGNET", 16, [0.5, 0.5], [0, -58], [120, 22], bold=True, color=GOLD),
    ])
    magnet = obj("MagnetTimer", id="MagnetTimer", components=[
        rect([0.5, 1], [0, -70], [100, 100]),
        {"type": "VelkTimer", "Container": ref("MagnetContainer"), "Count": ref("MagnetCount", "UiText"),
         "fillImage": ref("MagnetFill", "UiImage")}], children=[ring])
    return canvas("HUD", 3, [clock, tries, pause, magnet], active=False)


def sound_switch():
    # One switch above the riding HUD and the pause menu alike, so its two faces never disagree.
    on = button("SoundON", "\u266a", [1, 1], [-160, -62], [84, 84], PANEL, font=36, id="SpeakerOn", active=False,
                )
    on["children"].append(obj("MutedBar", components=[rect([0.5, 0.5], [0, 0], [64, 8]), image(RED)]))
    off = button("SoundOFF", "\u266a", [1, 1], [-160, -62], [84, 84], PANEL, font=36, id="SpeakerOff")
    return canvas("SoundSwitch", 5, [on, off])


def pause_menu():
    card = obj("PauseCard", components=[rect([0.5, 0.5], [0, 0], [520, 500]), image(CARD)], children=[
        label("PauseTitle", "Paused", 44, [0.5, 1], [0, -56], [480, 60], bold=True),
        button("Resume", "Resume", [0.5, 1], [0, -150], [400, 70], GREEN, font=30),
        button("Retry", "Retry", [0.5, 1], [0, -234], [400, 64], BLUE),
        button("Restart", "Restart level", [0.5, 1], [0, -310], [400, 64], BLUE),
        button("Mainmenu", "Main menu", [0.5, 1], [0, -386], [400, 64], GREY),
    ])
    return canvas("PauseMenu", 4, [shade("PauseShade"), card], active=False)


def score_row(name, caption, y, value_id, value="0", value_color=INK, icon=False):
    children = [label(name + "Caption", caption, 26, [0, 0.5], [40, 0], [260, 44], "MiddleLeft", color=DIM_INK),
                label(value_id, value, 30, [1, 0.5], [-40 - (44 if icon else 0), 0], [260, 44], "MiddleRight",
                      bold=True, color=value_color, id=value_id)]
    if icon:
        children.append(obj(name + "Icon", components=[rect([1, 0.5], [-56, 0], [32, 32]), image(GOLD)]))
    return obj(name + "Row", components=[rect([0.5, 1], [0, y], [560, 48])], children=children)


def level_complete():
    buttons = obj("CardButtons", id="CardButtons", children=[
        button("PlayAgain", "Play again", [0.5, 0], [-130, 56], [240, 70], GREEN, font=28),
        button("MainMenu", "Main menu", [0.5, 0], [130, 56], [240, 70], GREY, font=28),
    ])
    sticker = obj("NewBest", id="NewBest", children=[
        obj("NewBestBadge", components=[rect([1, 1], [-12, 4], [170, 52]), image(RED)],
            children=[label("NewBestLabel", "NEW BEST!", 26, [0.5, 0.5], [0, 0], [170, 52], bold=True)])])
    card = obj("ScoreCard", id="ScoreCard", components=[
        rect([0.5, 0.5], [0, 0], [640, 540]), image(CARD),
        {"type": "GameEnd", "finalScore": ref("ScoreValue", "UiText"), "bestScore": ref("BestValue", "UiText"),
         "ErnedCurrencyText": ref("CoinsValue", "UiText"), "LevelTime": ref("TimeValue", "UiText"),
         "Retrytext": ref("RetriesValue", "UiText"), "buttonGroup": ref("CardButtons"),
         "newSticker": ref("NewBest")}], children=[
        label("CompleteTitle", "Level complete!", 44, [0.5, 1], [0, -56], [600, 60], bold=True, color=GOLD),
        score_row("Time", "Time (seconds)", -130, "TimeValue", ""),
        score_row("Retries", "Respawns used", -186, "RetriesValue", ""),
        score_row("Score", "Score", -252, "ScoreValue", "", GOLD),
        score_row("Best", "Best score", -308, "BestValue", ""),
        score_row("Coins", "Coins earned", -374, "CoinsValue", "", GOLD, icon=True),
        sticker, buttons,
    ])
    return canvas("LevelComplete", 6, [shade("CompleteShade"), card], active=False)


def game_over():
    end_card = obj("GameOverCard", id="GameOverCard", active=False, components=[
        rect([0.5, 0.5], [0, 0], [600, 330]), image(CARD)], children=[
        label("GameOverTitle", "Out of tries", 44, [0.5, 1], [0, -60], [560, 60], bold=True, color=RED),
        label("GameOverText", "Every respawn of this ride is used up.", 26, [0.5, 1], [0, -130], [560, 40],
              color=DIM_INK),
        button("PlayAgain", "Play again", [0.5, 0], [-130, 60], [240, 70], GREEN, font=28),
        button("MainMenu", "Main menu", [0.5, 0], [130, 60], [240, 70], GREY, font=28),
    ])
    offer = obj("ContinueOffer", id="ContinueOffer", components=[
        rect([0.5, 0.5], [0, 0], [600, 460]), image(CARD),
        {"type": "WatchVideoToContinueGame", "fillmage": ref("ContinueRing", "UiImage"),
         "counter": ref("ContinueCount", "UiText"), "gameEnd": ref("GameOverCard"),
         "Watchvediomenu": ref("ContinueOffer"), "HUD": ref("HUD")}], children=[
        label("ContinueTitle", "Continue?", 44, [0.5, 1], [0, -56], [560, 60], bold=True),
        obj("ContinueRingBack", components=[rect([0.5, 1], [0, -170], [136, 136]), image(PANEL)]),
        obj("ContinueRing", id="ContinueRing", components=[
            rect([0.5, 1], [0, -170], [124, 124]), image(GOLD, fillMethod="Radial360", fillOrigin=2)]),
        obj("ContinueRingInner", components=[rect([0.5, 1], [0, -170], [96, 96]), image(CARD)]),
        label("ContinueCount", "20", 44, [0.5, 1], [0, -170], [96, 96], bold=True, id="ContinueCount"),
        button("WatchVideo", "Watch a video to ride on", [0.5, 0], [0, 130], [460, 70], BLUE, font=26),
        button("NoThanks", "No thanks", [0.5, 0], [0, 50], [260, 56], GREY, font=24),
    ])
    return canvas("GameOver", 6, [shade("GameOverShade"), offer, end_card], active=False,
                  components=[{"type": "GameOverScript"}])


def level_ui():
    return obj("LevelUI", components=[
        {"type": "INGameUI", "HUD": ref("HUD"), "ResumeMenu": ref("PauseMenu"),
         "LevelCompleteMenu": ref("LevelComplete"), "GameOverMenu": ref("GameOver"),
         "MagnetTimer": ref("MagnetTimer", "VelkTimer"), "SpeakerOn": ref("SpeakerOn"),
         "SpeakerOff": ref("SpeakerOff"), "RetryCountText": ref("TriesValue", "UiText"),
         "LevelTime": ref("LevelClock", "UiText")}],
        children=[hud(), sound_switch(), pause_menu(), level_complete(), game_over()])


def main():
    with open(OUT, "w") as f:
        json.dump(level_ui(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()

"""Writes content/templates/LevelUI.json: the level's interface, which the level controller creates when a level
has none. The riding HUD (clock, try counter, pause, magnet countdown), the sound switch, the pause menu, the
score card and the game-over screen with its continue offer. Canvas units: a 1280 x 720 reference that always
fits on the screen, so nothing is cut off on a 4:3 or 21:9 screen and the HUD's corners stay in the corners."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from widgets import (CONTENT, PALETTE, RADIUS, backdrop, button, canvas, coin_icon, fill_parent, image, label,  # noqa: E402
                     obj, panel, rect, text, title, write_json)

CHIP = PALETTE["panelInset"][:3] + [0.82]
MUTED = PALETTE["textMuted"]
GOLD = PALETTE["gold"]
RED = [0.86, 0.26, 0.26, 1.0]


def ref(id_, component=None):
    r = {"ref": "#" + id_}
    if component:
        r["component"] = component
    return r


def level_canvas(name, sort_order, children, active=None, components=()):
    """A root canvas that scales with the screen's height only; its id is its name."""
    c = canvas(name, children, sort_order, active)
    c["id"] = name
    c["components"][0].pop("matchWidthOrHeight", None)
    # The whole reference fits on any screen, 4:3 to 21:9: nothing is cut off at the sides.
    c["components"][0]["expand"] = True
    c["components"] += list(components)
    return c


def fade_in(delay, duration=0.25):
    return {"type": "VelkUIFadeOutNIn", "fadeType": "FadeIn", "TimeDuration": duration, "Delay": delay}


def pop(begin, delay=0.0, duration=0.35):
    """Scales its object from `begin` to its own size, overshooting a little."""
    return {"type": "VelkTweener", "selectedType": "Scale", "useScaleAmount": False, "tweenBegin": [begin, begin, 1],
            "tweenFinish": [1, 1, 1], "timetoFinishTween": duration, "delayTime": delay, "ease": "EaseOutBack"}


def chip(name, pos, size, children):
    return obj(name, components=[rect(pos, size, (0, 1), (0, 1)), image(CHIP, "RoundedRect", RADIUS["chip"])],
               children=children)


def hud():
    clock = chip("ClockPanel", [24, -20], [300, 60], [
        obj("LevelClock", id="LevelClock", components=[
            rect([18, 0], [-36, 0], (0, 0), (0, 0.5), anchor_max=(1, 1)),
            text("0M:  0S:  0Ms", 28, align="MiddleLeft", bold=True)])])
    tries = chip("TriesPanel", [24, -90], [220, 50], [
        label("TriesLabel", "Tries", [18, 0], [90, 44], "body", MUTED, "MiddleLeft", anchor=(0, 0.5), pivot=(0, 0.5)),
        obj("TriesValue", id="TriesValue", components=[rect([-18, 0], [110, 44], (1, 0.5), (1, 0.5)),
                                                       text("0 / 5", 26, align="MiddleRight", bold=True)])])
    pause = button("Pause", "II", [-24, -20], [84, 84], "neutral", anchor=(1, 1), pivot=(1, 1), font=34)
    ring = obj("Container", id="MagnetContainer", active=False, children=[
        obj("MagnetBack", components=[rect(size=[96, 96]), image(CHIP, "Ellipse")]),
        obj("MagnetFill", id="MagnetFill", components=[
            rect(size=[84, 84]), image(GOLD, "Ellipse", raycast=False, fillMethod="Radial360", fillOrigin=2)]),
        obj("MagnetInner", components=[rect(size=[64, 64]), image(PALETTE["panelInset"], "Ellipse", raycast=False)]),
        obj("MagnetCount", id="MagnetCount", components=[rect(size=[64, 64]), text("20", 28, bold=True)]),
        label("MagnetLabel", "MAGNET", [0, -62], [120, 22], "caption", GOLD, bold=True),
    ])
    magnet = obj("MagnetTimer", id="MagnetTimer", components=[
        rect([0, -72], [100, 100], (0.5, 1)),
        {"type": "VelkTimer", "Container": ref("MagnetContainer"), "Count": ref("MagnetCount", "UiText"),
         "fillImage": ref("MagnetFill", "UiImage")}], children=[ring])
    return level_canvas("HUD", 3, [clock, tries, pause, magnet, coin_punch()], active=False)


def coin_punch():
    """The "+N" that pops under the try counter while the rider picks up a string of coins."""
    return obj("CoinPunch", id="CoinPunch", components=[
        rect([30, -150], [200, 52], (0, 1), (0, 1)), text(" ", 38, GOLD, "MiddleLeft", bold=True),
        {"type": "VelkTweener", "selectedType": "Scale", "ScriptName": "CoinPunchPop", "PlayTweenOnStart": False,
         "ScaleAmount": 1.5, "timetoFinishTween": 0.25, "ease": "EaseOutBack"},
        {"type": "CoinsUiPunch", "ui": ref("CoinPunch", "UiText")}])


def sound_switch():
    # One switch over the riding HUD and the pause menu alike, so its two faces never disagree.
    on = button("SoundON", "\u266a", [-124, -20], [84, 84], "neutral", anchor=(1, 1), pivot=(1, 1), font=36)
    on["id"], on["active"] = "SpeakerOn", False
    on["children"].append(obj("MutedBar", components=[rect(size=[62, 7]), image(RED, "RoundedRect", 3,
                                                                               raycast=False)]))
    off = button("SoundOFF", "\u266a", [-124, -20], [84, 84], "neutral", anchor=(1, 1), pivot=(1, 1), font=36)
    off["id"] = "SpeakerOff"
    return level_canvas("SoundSwitch", 5, [on, off])


def pause_menu():
    card = panel("PauseCard", size=[500, 480], header="Paused", children=[
        button("Resume", "Resume", [0, 80], [400, 72], "success"),
        button("Retry", "Retry", [0, -2], [400, 64], "secondary"),
        button("Restart", "Restart level", [0, -76], [400, 64], "secondary"),
        button("Mainmenu", "Main menu", [0, -150], [400, 64], "neutral"),
    ])
    # No pop here: the game clock that tweens run on stands still while paused.
    return level_canvas("PauseMenu", 4, [backdrop("PauseShade"), card], active=False)


def score_row(name, caption, y, value_id, value_color=None, coin=False, order=0):
    """A caption on the left, a figure on the right; the rows fade in one after another."""
    children = [label(name + "Caption", caption, [36, 0], [300, 44], "body", MUTED, "MiddleLeft",
                      anchor=(0, 0.5), pivot=(0, 0.5)),
                obj(value_id, id=value_id, components=[
                    rect([-36 - (48 if coin else 0), 0], [240, 44], (1, 0.5), (1, 0.5)),
                    text("", "heading", value_color, "MiddleRight", bold=True)])]
    if coin:
        children.append(coin_icon(name + "Coin", [-36, 0], 38, (1, 0.5), (1, 0.5)))
    return obj(name + "Row", components=[rect([0, y], [600, 50], (0.5, 1)), fade_in(0.15 + 0.12 * order)],
               children=children)


def race_ghost_button():
    """Under the card's left button, hidden until the ride just finished is kept as the level's ghost; the ghost
    race shows it and hears its click (the level again, against that ghost). The right slot stays free."""
    b = button("RaceGhost", "Race this ghost", [-140, -96], [260, 64], "primary")
    b["active"] = False
    return b


MEDAL_LETTER = [0.2, 0.16, 0.08, 1]


def medal_row(y, order):
    """The medal this run's time earns, and the time that earns the next one."""
    badge = obj("CardMedal", id="CardMedal", active=False, components=[
        rect([36, 0], [44, 44], (0, 0.5), (0, 0.5)), image(GOLD, "RoundedRect", 22, raycast=False),
        {"type": "MedalBadge", "face": ref("CardMedal", "UiImage"), "letter": ref("CardMedalLetter", "UiText")}],
        children=[obj("CardMedalLetter", id="CardMedalLetter", components=[
            fill_parent(), text("", 24, MEDAL_LETTER, bold=True)])])
    return obj("MedalRow", id="MedalRow", components=[
        rect([0, y], [600, 50], (0.5, 1)), fade_in(0.15 + 0.12 * order),
        {"type": "ScoreCardMedal", "badge": ref("CardMedal", "MedalBadge"), "medalText": ref("MedalValue", "UiText"),
         "targetText": ref("MedalTarget", "UiText"), "row": ref("MedalRow")}], children=[
        badge,
        obj("MedalValue", id="MedalValue", components=[rect([92, 0], [220, 44], (0, 0.5), (0, 0.5)),
                                                       text("", "body", GOLD, "MiddleLeft", bold=True)]),
        obj("MedalTarget", id="MedalTarget", components=[rect([-36, 0], [280, 44], (1, 0.5), (1, 0.5)),
                                                         text("", "body", MUTED, "MiddleRight")])])


def level_complete():
    buttons = obj("CardButtons", id="CardButtons", components=[rect([0, 56], [560, 72], (0.5, 0))], children=[
        button("PlayAgain", "Play again", [-140, 0], [260, 72], "success"),
        button("MainMenu", "Main menu", [140, 0], [260, 72], "neutral"),
    ])
    buttons["children"].append(race_ghost_button())
    sticker = obj("NewBest", id="NewBest", components=[rect([-6, -4], [184, 56], (1, 1)), pop(1.9, 0.75, 0.3),
                                                        fade_in(0.75, 0.15)], children=[
        obj("NewBestBadge", components=[fill_parent(), image(RED, "RoundedRect", 28)]),
        label("NewBestLabel", "NEW BEST!", size=[184, 56], style="body", bold=True)])
    card = panel("ScoreCard", size=[640, 530], children=[
        title("CompleteTitle", "Level complete!", [0, -52], [600, 60], color=GOLD, anchor=(0.5, 1)),
        score_row("Time", "Time (seconds)", -122, "TimeValue", order=0),
        score_row("Retries", "Respawns used", -176, "RetriesValue", order=1),
        score_row("Score", "Score", -240, "ScoreValue", GOLD, order=2),
        score_row("Best", "Best score", -294, "BestValue", order=3),
        score_row("Coins", "Coins earned", -358, "CoinsValue", GOLD, coin=True, order=4),
        medal_row(-412, order=5),
        buttons,
    ])
    card["id"] = "ScoreCard"
    card["components"] += [
        pop(0.7),
        {"type": "GameEnd", "finalScore": ref("ScoreValue", "UiText"), "bestScore": ref("BestValue", "UiText"),
         "ErnedCurrencyText": ref("CoinsValue", "UiText"), "LevelTime": ref("TimeValue", "UiText"),
         "Retrytext": ref("RetriesValue", "UiText"), "buttonGroup": ref("CardButtons"),
         "newSticker": ref("NewBest")}]
    card["children"].append(sticker)  # over the card's corner, outside its face
    save_replay(card)
    return level_canvas("LevelComplete", 6, [backdrop("CompleteShade"), card], active=False)


def save_replay(card):
    """The card's "Save replay": under the card's right half ("Race this ghost" takes the left)."""
    b = button("SaveReplay", "Save replay", [140, -40], [260, 64], "secondary", anchor=(0.5, 0))
    b["id"] = "SaveReplay"
    b["children"][-1]["id"] = "SaveReplayLabel"
    card["children"].append(b)
    card["components"].append({"type": "SaveReplayButton", "button": ref("SaveReplay"),
                               "label": ref("SaveReplayLabel", "UiText")})


def game_over():
    end_card = panel("GameOverCard", size=[600, 320], active=False, children=[
        title("GameOverTitle", "Out of tries", [0, -52], [560, 60], color=RED, anchor=(0.5, 1)),
        label("GameOverText", "Every respawn of this ride is used up.", [0, -116], [560, 40], "body", MUTED,
              anchor=(0.5, 1)),
        button("PlayAgain", "Play again", [-140, 58], [260, 72], "success", anchor=(0.5, 0)),
        button("MainMenu", "Main menu", [140, 58], [260, 72], "neutral", anchor=(0.5, 0)),
    ])
    end_card["id"] = "GameOverCard"
    end_card["components"].append(pop(0.85, duration=0.25))
    offer = panel("ContinueOffer", size=[600, 470], children=[
        title("ContinueTitle", "Continue?", [0, -52], [560, 60], anchor=(0.5, 1)),
        obj("ContinueRingBack", components=[rect([0, -175], [150, 150], (0.5, 1)), image(CHIP, "Ellipse")]),
        obj("ContinueRing", id="ContinueRing", components=[
            rect([0, -175], [136, 136], (0.5, 1)),
            image(GOLD, "Ellipse", raycast=False, fillMethod="Radial360", fillOrigin=2)]),
        obj("ContinueRingInner", components=[rect([0, -175], [108, 108], (0.5, 1)),
                                             image(PALETTE["panel"], "Ellipse", raycast=False)]),
        obj("ContinueCount", id="ContinueCount", components=[rect([0, -175], [108, 108], (0.5, 1)),
                                                             text("20", 48, bold=True)]),
        button("WatchVideo", "Watch a video to ride on", [0, 132], [460, 72], "primary", anchor=(0.5, 0)),
        # Straight to the game-over card, by the button's own action.
        button("NoThanks", "No thanks", [0, 52], [260, 56], "neutral", anchor=(0.5, 0),
               button_type="TargetActiveDeactiveParent", ObjectToActivate=ref("GameOverCard"),
               ObjectToDeActivate=ref("ContinueOffer")),
    ])
    offer["id"] = "ContinueOffer"
    offer["components"] += [pop(0.85, duration=0.25), {
        "type": "WatchVideoToContinueGame", "fillmage": ref("ContinueRing", "UiImage"),
        "counter": ref("ContinueCount", "UiText"), "gameEnd": ref("GameOverCard"),
        "Watchvediomenu": ref("ContinueOffer"), "HUD": ref("HUD")}]
    return level_canvas("GameOver", 6, [backdrop("GameOverShade"), offer, end_card], active=False,
                        components=[{"type": "GameOverScript"}])


def level_ui():
    ui = obj("LevelUI", components=[
        {"type": "INGameUI", "HUD": ref("HUD"), "ResumeMenu": ref("PauseMenu"),
         "LevelCompleteMenu": ref("LevelComplete"), "GameOverMenu": ref("GameOver"),
         "MagnetTimer": ref("MagnetTimer", "VelkTimer"), "SpeakerOn": ref("SpeakerOn"),
         "SpeakerOff": ref("SpeakerOff"), "RetryCountText": ref("TriesValue", "UiText"),
         "LevelTime": ref("LevelClock", "UiText")}],
        children=[hud(), sound_switch(), pause_menu(), level_complete(), game_over()])
    ui["components"].append(stats_recorder())
    # The banner the menus show would cover the clock and the score card.
    ui["components"].append({"type": "AdHelper", "hideBannerOnStart": True})
    ui["components"].append({"type": "takeScreenShot"})
    ui["components"].append({"type": "TouchPadsSwitch"})
    return ui


def stats_recorder():
    """Counts the level's tries, crashes and finishes into the save store."""
    return {"type": "LevelStatsRecorder"}


if __name__ == "__main__":
    write_json(os.path.join(CONTENT, "templates", "LevelUI.json"), level_ui())

"""The splash scene and the "MainMenu" scene: every menu panel, its tween group, and the riders standing in
the menu. Run `python3 tools/uigen/menus.py`; the JSON it writes is what the game loads."""
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "levelgen"))

import editormenus  # noqa: E402
import rider  # noqa: E402
import settings  # noqa: E402
import widgets as W  # noqa: E402
from common import CONTENT, obj, write_json  # noqa: E402

# The riders for sale, in browsing order: the rider template, its price in coins, stat bars (speed,
# pull, weight) and info texts (name, what it is good at).
RIDERS = [
    ("RiderBike1", 0, [0.6, 0.55, 0.5], ["Red Runner", "Balanced: a bike for every course"]),
    ("RiderBike2", 50, [0.85, 0.4, 0.3], ["Blue Arrow", "Light and fast: the highest top speed"]),
    ("RiderBike3", 100, [0.35, 0.95, 0.9], ["Green Bull", "Heavy and strong: climbs anything"]),
    ("RiderBike4", 250, [0.75, 0.75, 0.6], ["Gold Comet", "Quick and strong: the best all round"]),
]

# Store rows: object name (the saved key the level reads), title, what it does, prices per level.
UPGRADES = [
    ("EngineUpgrade", "Engine", "+6% motor torque a level", [10, 20, 40, 80], "BuyEngine"),
    ("TopSpeedUpgrade", "Top speed", "+4% top speed a level", [10, 20, 40, 80], "BuyTopSpeed"),
    ("GripUpgrade", "Tyres", "+4% grip a level", [10, 20, 40, 80], "BuyGrip"),
]

WHITE = W.PALETTE["text"]
CARD = W.PALETTE["panel"][:3] + [0.88]
ACCENT = W.PALETTE["gold"]
INSET = W.PALETTE["panelInset"]
# Button colours name the look's styles.
BLUE, RED, GREEN, GREY, ORANGE = "secondary", "danger", "success", "neutral", "primary"


def product_name():
    with open(os.path.join(CONTENT, "settings.json")) as f:
        return json.load(f)["productName"]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": list(pivot),
                "anchoredPosition": list(pos), "sizeDelta": list(size)}
    return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(color, raycast=True, fill=None, radius=0):
    extra = {"fillMethod": "Horizontal", "fillAmount": fill} if fill is not None else {}
    return W.image(color, "RoundedRect" if radius else "Rect", radius, raycast=raycast, **extra)


def text(s, size, align="MiddleCenter", bold=False, color=None, wrap=False):
    t = {"type": "UiText", "text": s, "fontSize": size, "alignment": align}
    if bold:
        t["bold"] = True
    if color:
        t["color"] = color
    if wrap:
        t["wrap"] = True
    return t


def label(name, s, size, pos=(0, 0), box=(300, 50), anchor=(0.5, 0.5), **kw):
    return obj(name, id=name, components=[rect(anchor, pos, box), text(s, size, **kw)])


def fill_label(name, s, size, **kw):
    return obj(name, id=name, components=[rect(stretch=True, size=(0, 0)), text(s, size, **kw)])


def button(name, caption, pos, size=(260, 64), color=BLUE, anchor=(0.5, 0.5), extra=None, caption_id=None,
           font=28):
    """A menu button: its release is announced by its object name to every menu."""
    b = W.button(name, caption, pos, size, color if isinstance(color, str) else BLUE, anchor=anchor, font=font)
    if not isinstance(color, str):
        b["components"][1]["color"] = color  # a world's own colour
    if extra:
        b["components"] += extra
    if caption_id:
        b["children"][-1]["id"] = caption_id
    return b


def bar(name, pos, size, amount=0.0):
    """A progress bar whose fill (NAME + "Fill") can be referenced by that id."""
    b = W.progress_bar(name, pos, size, amount, color=ACCENT)
    b["children"][0]["id"] = name + "Fill"
    return b


def tweener(panel_id, out_x=0.0, out_y=0.0, seconds=0.35, ease="EaseOutCubic"):
    """Slides its panel in from (100 * out_x, 100 * out_y) when it first shows; each raise of its group
    reverses the motion."""
    return {"type": "VelkTweener", "selectedType": "Position", "OutX": out_x, "OutY": out_y,
            "timetoFinishTween": seconds, "ease": ease, "rect": comp(panel_id, "UiRect")}


GROUPS = []  # (group name, panel id) in scene order

# A sideways slide, in hundreds of canvas units: past the widest screen's edge (2000 units: 2.7 times as
# wide as high), so nothing anchored to a panel's far side stays in view.
SLIDE = 20


SKY = [0.16, 0.3, 0.52, 1]


def panel(name, group, children, out=(SLIDE, 0), active=False, comps=None, size=None, pos=(0, 0), backdrop=False):
    """A panel and its tween group. A backdrop (the menu's sky colour) hides the rider standing behind."""
    GROUPS.append((group, name))
    if backdrop:
        children = [obj(name + "Backdrop", components=[rect(stretch=True, size=(0, 0)), image(SKY)])] + children
    rc = rect(stretch=True, size=(0, 0)) if size is None else rect((0.5, 0.5), pos, size)
    c = [rc]
    if size is not None:
        c.append(image(W.PALETTE["panel"], radius=W.RADIUS["panel"]))
    c.append(tweener(name, *out))
    return obj(name, id=name, active=active, components=c + (comps or []), children=children)


def card(name, pos, size, children=None, color=CARD):
    return obj(name, components=[rect((0.5, 0.5), pos, size), image(color, raycast=False, radius=W.RADIUS["panel"])],
               children=children)


def comp(id_, type_):
    return {"ref": "#" + id_, "component": type_}


def ref(id_):
    return {"ref": "#" + id_}


# ---- panels ----

def wallet():
    w = W.coin_counter("TotalCurrency")
    w["id"] = "Wallet"
    return w


# The main menu's column of buttons, top to bottom: (button name, caption, style). An entry is one line
# here; the column spaces itself to fit between the title and the bottom edge. A button that opens a menu
# page also needs its row in MainMenu::openPage (game/menus/MainMenu.cpp) and its panel in MAIN_PAGES.
MAIN_ENTRIES = [
    ("Play", "Play", GREEN),
    ("Store", "Store", BLUE),
    ("FreeCoins", "Free coins", BLUE),
    ("Credit", "Credits", BLUE),
    ("Exit", "Exit", RED),
]

# The small buttons in the bottom right corner, bottom to top: (button name, caption, extra fields of its
# VelkButton). "Controls" and "Replays" come from add_controls and replays_menu.
SIDE_ENTRIES = []

# The top of the column and the lowest a button's centre may go, in canvas units from the centre. The
# strip above 260 is where the advert banner shows.
COLUMN_TOP, COLUMN_BOTTOM = 70, -300


def column(count, top=COLUMN_TOP, bottom=COLUMN_BOTTOM, step=75, height=64):
    """Centres and the button height for `count` buttons from `top` down, closer together when many."""
    if count > 1:
        step = min(step, (top - bottom) / (count - 1))
    return [top - i * step for i in range(count)], min(height, step - 8)


def main_menu(name):
    kids = [label("Title", name, 84, (0, 200), (900, 110), bold=True, color=WHITE),
            label("Subtitle", "Ride the worlds", 28, (0, 135), (900, 40), color=[0.9, 0.9, 0.95, 1])]
    ys, h = column(len(MAIN_ENTRIES))
    kids += [button(n, c, (0, y), (320, h), col) for (n, c, col), y in zip(MAIN_ENTRIES, ys)]
    kids.append(obj("SoundSwitch", id="SoundSwitch", components=[
        rect((0, 0), (70, 60), (90, 60)), {"type": "SoundOnOffScript", "soundOn": ref("SoundOn"),
                                           "soundOff": ref("SoundOff")}], children=[
        button("SoundOn", "Sound", (0, 0), (90, 60), GREEN, extra=None, font=20),
        button("SoundOff", "Muted", (0, 0), (90, 60), GREY, font=20)]))
    # The switch's two faces call it with the new state.
    kids[-1]["children"][0]["components"][2]["onClick"] = [
        {"target": comp("SoundSwitch", "SoundOnOffScript"), "op": "sound", "argument": False}]
    kids[-1]["children"][1]["components"][2]["onClick"] = [
        {"target": comp("SoundSwitch", "SoundOnOffScript"), "op": "sound", "argument": True}]
    kids[-1]["children"][0]["id"] = "SoundOn"
    kids[-1]["children"][1]["id"] = "SoundOff"
    kids[-1]["children"][1]["active"] = False
    return panel("MainMenuPanel", "MainMenu", kids, out=(-SLIDE, 0), active=True, comps=[
        {"type": "MainMenu", "PlayerSelection": ref("PlayerSelectionPanel"), "Store": ref("StorePanel"),
         "Credit": ref("CreditPanel"), "ExitMenu": ref("ExitPanel"), "FreeCoinObj": ref("FreeCoinsPanel"),
         "PlayerSelectionScript": comp("PlayerSelectionPanel", "PlayerSelectionMenu")}])


def rider_panel():
    stats = ["Speed", "Pull", "Weight"]
    bars = []
    for i, s in enumerate(stats):
        y = 60 - i * 50
        bars += [label("Stat%sName" % s, s, 24, (-150, y), (120, 40), align="MiddleLeft"),
                 bar("Stat%s" % s, (60, y), (260, 22), 0.5)]
    info = card("RiderInfo", (300, -20), (460, 520), children=[
        label("RiderName", "", 40, (0, 215), (420, 56), bold=True),
        label("RiderText", "", 22, (0, 160), (420, 60), wrap=True),
        label("PriceLabel", "Price", 24, (-120, 105), (160, 40), align="MiddleLeft"),
        obj("RiderPrice", id="RiderPrice", components=[rect((0.5, 0.5), (70, 105), (220, 44)),
                                                       text("", 30, "MiddleRight", bold=True, color=ACCENT),
                                                       {"type": "VelkTweener", "selectedType": "Scale", "useScaleAmount": False,
                                                        "ScriptName": "PricePopUp", "PlayTweenOnStart": False,
                                                        "tweenBegin": [1.25, 1.25, 1], "tweenFinish": [1, 1, 1],
                                                        "timetoFinishTween": 0.25, "ease": "EaseOutBack"}])]
        + bars + [
        button("Select", "select", (0, -120), (300, 64), GREEN, caption_id="SelectLabel",
               extra=[{"type": "VelkTweener", "selectedType": "Scale", "useScaleAmount": False, "ScriptName": "SelectPoPUp",
                       "PlayTweenOnStart": False, "tweenBegin": [1.15, 1.15, 1], "tweenFinish": [1, 1, 1],
                       "timetoFinishTween": 0.25, "ease": "EaseOutBack"}]),
        button("FreeCoin", "Free coins", (0, -200), (300, 56), BLUE, font=24)])
    browse = obj("RiderBrowser", id="RiderBrowser", components=[rect(stretch=True, size=(0, 0))], children=[
        info,
        button("Previous", "<", (-560, -40), (80, 80), BLUE, font=40),
        button("Next", ">", (-60, -40), (80, 80), BLUE, font=40),
        button("PlayerSelectionBack", "Back", (-520, -300), (180, 56), GREY, font=24),
        label("RiderHeader", "Choose your rider", 40, (-310, 220), (600, 60), bold=True)])
    riders = [{"playerObject": ref("RiderModel%d" % (i + 1)), "price": p, "percentage": st, "info": inf}
              for i, (_, p, st, inf) in enumerate(RIDERS)]
    return panel("PlayerSelectionPanel", "PlayerSelection", [browse], out=(SLIDE, 0), comps=[
        {"type": "PlayerSelectionMenu", "AllPlayers": riders, "priceText": comp("RiderPrice", "UiText"),
         "popUpPriceText": comp("BuyQuestion", "UiText"),
         "infoTexts": [comp("RiderName", "UiText"), comp("RiderText", "UiText")],
         "FillImages": [comp("Stat%sFill" % s, "UiImage") for s in stats],
         "selectButtonText": comp("SelectLabel", "UiText"), "SelectionMenu": ref("RiderBrowser"),
         "PurchacePopUp": ref("BuyPopUp"), "InsufficientFundPopUp": ref("NoCoinsPopUp"),
         "LevelSelect": ref("LevelSelectionPanel"), "WatchVideoObj": ref("FreeCoinsPanel")}])


def no_button():
    """The exit dialog's "No": it also shows the coin counter again, which the dialog hid."""
    b = button("No", "No", (120, -50), (180, 60), GREEN)
    vb = next(c for c in b["components"] if c["type"] == "VelkButton")
    vb.update({"SelectedButtonType": "TargetActiveOnly", "ObjectToActivate": ref("Wallet")})
    return b


def dialogs():
    buy = panel("BuyPopUp", "PlayerSelectBuy", [
        label("BuyQuestion", "", 30, (0, 50), (560, 90), wrap=True),
        button("PYes", "Yes", (-120, -60), (180, 60), GREEN), button("PNo", "No", (120, -60), (180, 60), RED)],
        out=(0, 8), size=(640, 260))
    poor = panel("NoCoinsPopUp", "PlayerSelectInfficient", [
        label("NoCoinsText", "Not enough coins for this rider", 30, (0, 60), (560, 60)),
        button("backToplayerMenu", "Back", (-130, -50), (200, 60), GREY),
        button("FreeCoin", "Free coins", (130, -50), (200, 60), BLUE)], out=(0, 8), size=(640, 260))
    store_poor = panel("StoreNoCoinsPopUp", "InsufficientPopUp", [
        label("StoreNoCoinsText", "Not enough coins for this upgrade", 30, (0, 50), (560, 60)),
        button("ok", "OK", (0, -50), (200, 60), BLUE)], out=(0, 8), size=(640, 240),
        comps=[{"type": "StoreMenuScript"}])
    exit_ = panel("ExitPanel", "ExitMenu", [
        label("ExitQuestion", "Leave the game?", 36, (0, 50), (560, 60), bold=True),
        button("Yes", "Yes", (-120, -50), (180, 60), RED), no_button()],
        out=(0, 8), size=(600, 240), comps=[{"type": "ExitScript", "TotalCoin": ref("Wallet")}])
    return [buy, poor, store_poor, exit_]


WORLDS = [("Airport", "AirportLevelPanel", "AirportMenu", "AirportLevel", "PortBack", [0.2, 0.45, 0.8, 1]),
          ("Jungle", "JungleLevelPanel", "JungleMenu", "ForestLevel", "ForestBack", [0.2, 0.55, 0.22, 1]),
          ("Water", "WaterLevelPanel", "WaterLevelMenu", "WaterLevel", "WaterBack", [0.1, 0.5, 0.7, 1]),
          ("Sky", "SkyLevelPanel", "SkyLevelMenu", None, "SkyLevelBack", [0.45, 0.4, 0.75, 1])]


def world_list():
    kids = [label("WorldsHeader", "Choose a world", 44, (0, 220), (700, 60), bold=True)]
    for i, (w, _, _, prefix, _, col) in enumerate(WORLDS):
        x = -450 + i * 300
        kids.append(button(w, w, (x, 20), (260, 260), col, font=36))
        if prefix is None:
            kids.append(label("SkySoon", "coming soon", 24, (x, -80), (260, 40), color=[1, 1, 1, 0.85]))
    kids.append(button("LevelSelectionBack", "Back", (-520, -300), (180, 56), GREY, font=24))
    return panel("LevelSelectionPanel", "LevelSelection", kids, out=(0, -8), backdrop=True, comps=[
        {"type": "MainLevelSelect", "AirportMenu": ref("AirportLevelPanel"), "JungleMenu": ref("JungleLevelPanel"),
         "WaterLevels": ref("WaterLevelPanel"), "SkyLevels": ref("SkyLevelPanel")}])


def level_button(prefix, col):
    name = prefix + "_1"
    stars = [obj("Star%d" % k, id="%sStar%d" % (prefix, k), active=False, components=[
        rect((0.5, 0.5), (-28 + 28 * (k - 1), 4), (22, 22)), image(ACCENT, raycast=False)]) for k in (1, 2, 3)]
    record_parts, record = level_record(prefix)
    return obj(name, id=name, components=[
        rect((0.5, 0.5), (-480, 100), (220, 160)), image([1, 1, 1, 0.001]), {"type": "UiButton"}, {"type": "VelkButton"},
        {"type": "LevelUnLocker", "levelCount": comp(prefix + "Number", "UiText"),
         "Stars": [ref("%sStar%d" % (prefix, k)) for k in (1, 2, 3)]}, record], children=[
        obj("Face", components=[rect(stretch=True, size=(0, 0)), image(col, raycast=False, radius=18)]),
        obj("Number", id=prefix + "Number", components=[rect((0.5, 0.5), (-50, 42), (100, 60)),
                                                       text("1", 48, bold=True, color=WHITE)])] + stars + record_parts)


MEDAL_LETTER = [0.2, 0.16, 0.08, 1]


def medal_badge(name, pos, size, font):
    """A medal's disc and initial; hidden until the game shows a medal on it."""
    return obj(name, id=name, active=False, components=[
        rect((0.5, 0.5), pos, (size, size)), image(ACCENT, raycast=False, radius=size // 2),
        {"type": "MedalBadge", "face": comp(name, "UiImage"), "letter": comp(name + "Letter", "UiText")}], children=[
        obj("Letter", id=name + "Letter", components=[rect(stretch=True, size=(0, 0)),
                                                     text("", font, bold=True, color=MEDAL_LETTER)])])


def level_record(prefix):
    """The level button's medal (top right) and its statistics (tries, finishes, crashes, best time)."""
    parts = [medal_badge(prefix + "Medal", (64, 42), 50, 28),
             obj("Stats", id=prefix + "Stats", components=[rect((0.5, 0.5), (0, -46), (210, 64)),
                                                          text("", 15, color=[0.95, 0.96, 1, 0.92])])]
    return parts, {"type": "LevelButtonRecord", "badge": comp(prefix + "Medal", "MedalBadge"),
                   "stats": comp(prefix + "Stats", "UiText")}


def level_lists():
    out = []
    for w, pid, group, prefix, back, col in WORLDS:
        kids = [label(pid + "Header", w, 48, (0, 220), (700, 60), bold=True),
                button(back, "Back", (-520, -300), (180, 56), GREY, font=24)]
        comps = []
        if prefix:
            holder = obj(pid + "Buttons", id=pid + "Buttons", components=[
                rect(stretch=True, size=(0, 0)),
                {"type": "LevelButtonCreator", "FirstButton": ref(prefix + "_1"), "countFromBuild": True,
                 "gridColumns": 5, "gridSpacing": [240, 190], "Selector": comp("Menus", "LevelSelector")}],
                children=[level_button(prefix, col)])
            kids.insert(1, holder)
        else:
            kids.insert(1, label("SkyComingSoon", "Sky levels are coming soon", 36, (0, 40), (800, 60)))
        out.append(panel(pid, group, kids, out=(SLIDE, 0), backdrop=True, comps=comps))
    return out


def control_panel():
    knob_base = obj("JoystickBase", components=[rect((0.5, 0.5), (330, -40), (240, 240)),
                                                image([1, 1, 1, 0.15], raycast=False)], children=[
        obj("JoystickKnob", id="JoystickKnob", components=[
            rect((0.5, 0.5), (0, 0), (100, 100)), image([1, 1, 1, 0.8]), {"type": "JoystickController"}])])
    kids = [label("ControlHeader", "How do you want to ride?", 44, (0, 220), (900, 60), bold=True),
            button("TiltMode", "Tilt", (-320, 60), (300, 120), BLUE, font=36),
            label("TiltText", "Tilt the device (or the stick, or the mouse) to lean", 22, (-320, -30), (420, 60),
                  wrap=True),
            button("TouchMode", "Touch", (0, 60), (300, 120), GREEN, font=36),
            label("TouchText", "On-screen buttons and the keys", 22, (0, -30), (360, 60), wrap=True),
            label("JoystickText", "Try the stick", 22, (330, 110), (300, 40)),
            knob_base,
            button("ControlSelectionBack", "Back", (-520, -300), (180, 56), GREY, font=24)]
    return panel("ControllerSelectionPanel", "ControllerSelection", kids, out=(0, -8), backdrop=True, comps=[
        {"type": "ControllerSelection", "LoadingScreen": ref("LoadingPanel")}])


def loading_panel():
    kids = [obj("LoadingBack", components=[rect(stretch=True, size=(0, 0)), image([0.05, 0.06, 0.1, 1])]),
            label("LoadingHeader", "Loading", 48, (-40, 60), (500, 70), align="MiddleLeft", bold=True),
            bar("LoadingBar", (0, -20), (700, 36)),
            label("LoadingPercent", "1%", 32, (0, -80), (300, 50))]
    kids[1]["components"][0]["anchoredPosition"] = [-100, 60]
    return panel("LoadingPanel", "Loading", kids, out=(0, 0), comps=[
        {"type": "Loading", "progressBallImage": comp("LoadingBarFill", "UiImage"),
         "loadinTextCount": comp("LoadingPercent", "UiText"), "loadingHeader": comp("LoadingHeader", "UiText")}])


def store_panel():
    kids = [label("StoreHeader", "Store", 48, (0, 220), (600, 60), bold=True),
            button("StoreBack", "Back", (-520, -300), (180, 56), GREY, font=24)]
    for i, (name, title, what, prices, buy) in enumerate(UPGRADES):
        y = 124 - i * 132
        levels = len(prices)
        fills = [0] + [round((k + 1) / levels, 4) for k in range(levels)]
        row = obj(name, components=[rect((0.5, 0.5), (0, y), (980, 120)), image(CARD, raycast=False, radius=18),
                                    {"type": "StoreUpgradeHandler", "purchaseCurrency": prices,
                                     "ProgressFillAmount": fills, "ProgressFill": comp(name + "BarFill", "UiImage"),
                                     "CurrentUpgradeCurrency": comp(name + "Price", "UiText"), "BuyButtonName": buy,
                                     "NoCurrenPopUp": ref("StoreNoCoinsPopUp"),
                                     "OnCompleteDisableObject": ref(name + "BuyHolder"),
                                     "onCompleteStringText": comp(name + "Done", "UiText"),
                                     "stringToWriteOnComplete": "Maxed out"}], children=[
            label(name + "Title", title, 32, (-330, 25), (300, 44), align="MiddleLeft", bold=True),
            label(name + "What", what, 20, (-330, -22), (300, 36), align="MiddleLeft"),
            bar(name + "Bar", (60, 0), (340, 26)),
            label(name + "Done", "", 26, (360, 0), (220, 44), bold=True, color=ACCENT),
            obj(name + "BuyHolder", id=name + "BuyHolder", components=[rect((0.5, 0.5), (360, 0), (220, 70))], children=[
                label(name + "Price", "", 26, (-50, 0), (100, 44), align="MiddleRight", bold=True, color=ACCENT),
                button(buy, "Buy", (55, 0), (100, 56), GREEN, font=24)])])
        kids.append(row)
    kids.append(store_offers())
    return panel("StorePanel", "Store", kids, out=(SLIDE, 0), backdrop=True)


# The offer cards under the upgrade rows: how coins are earned (heading, what it takes, coins). Only shown;
# the game sells nothing for money.
OFFERS = [("Watch a video", "Free", "250"), ("Ride under 44 s", "One ride", "1+"),
          ("Ride under 26 s", "One ride", "2+")]


def store_offers():
    # Plain text on the page, no box: they tell how coins are earned and are nothing to press.
    card = obj("OfferCard", id="OfferCard", components=[rect((0.5, 0.5), (-150, -262), (270, 80))], children=[
        label("OfferHeading", "", 22, (-20, 16), (220, 34), align="MiddleLeft", bold=True),
        label("OfferPrice", "", 18, (-20, -18), (220, 30), align="MiddleLeft", color=W.PALETTE["textMuted"]),
        label("OfferCurrency", "", 26, (92, 0), (80, 40), align="MiddleRight", bold=True, color=ACCENT)])
    for child in card["children"]:
        child.pop("id", None)  # every card has labels of these names; they are told apart by the card's name
    return obj("StoreOffers", components=[
        rect(stretch=True, size=(0, 0)),
        {"type": "InAppDesigner", "Layout": ref("OfferCard"), "spacing": [290, 0],
         "Layouts": [{"Heading": h, "Price": p, "CurrencyToGain": c} for h, p, c in OFFERS]}], children=[card])


def free_coins_panel():
    video = obj("VideoAvailable", id="VideoAvailable", components=[rect(stretch=True, size=(0, 0))], children=[
        button("Watch", "Watch a video", (0, 0), (360, 80), GREEN, font=30)])
    no_video = button("NoAvailable", "No video right now: back", (0, 0), (460, 80), GREY, font=26)
    no_video["id"] = "NoAvailable"
    kids = [label("FreeCoinsHeader", "Free coins", 48, (0, 220), (600, 60), bold=True),
            label("FreeCoinsText", "Watch a video to the end for 250 coins", 30, (0, 100), (800, 50)),
            video, no_video,
            button("WatchVideoBack", "Back", (-520, -300), (180, 56), GREY, font=24)]
    return panel("FreeCoinsPanel", "FreeCurrency", kids, out=(SLIDE, 0), backdrop=True, comps=[
        {"type": "WatchVideoToGetCoins", "VideoAvailable": ref("VideoAvailable"), "NoAvailable": ref("NoAvailable")}])


def credits_panel(name):
    lines = (name + "\n\nDesign, code, levels and sounds: the " + name + " team\n"
             "Physics: Bullet    Windows, input and sound: SDL2\n"
             "Saves: SQLite    Text: DejaVu fonts\n\nThanks for riding!")
    kids = [label("CreditsHeader", "Credits", 48, (0, 220), (600, 60), bold=True),
            label("CreditsText", lines, 28, (0, 40), (1000, 360), wrap=True),
            button("CreditsBack", "Back", (-520, -300), (180, 56), GREY, font=24)]
    return panel("CreditPanel", "CreditMenu", kids, out=(SLIDE, 0), backdrop=True, comps=[{"type": "CreditScene"}])


# The riding actions the controls page rebinds, with their default keys as the page first shows them.
CONTROL_ROWS = [("Throttle", "Throttle", "Up arrow", "W"), ("Brake", "Brake", "Down arrow", "S"),
                ("LeanForward", "Lean forward", "Right arrow", "D"), ("LeanBack", "Lean back", "Left arrow", "A")]


def add_controls(panels):
    """The controls page (two keys for each riding action, a message line, reset) and the main menu's
    "Controls" button that opens it."""
    kids = [label("ControlsHeader", "Controls", 48, (0, 220), (600, 60), bold=True),
            label("ControlsKeyTitle", "Key", 26, (60, 150), (240, 40), color=[0.9, 0.9, 0.95, 1]),
            label("ControlsKey2Title", "Second key", 26, (330, 150), (240, 40), color=[0.9, 0.9, 0.95, 1])]
    for i, (action, title, first, second) in enumerate(CONTROL_ROWS):
        y = 80 - i * 80
        kids += [label("Controls%sTitle" % action, title, 30, (-300, y), (320, 50), align="MiddleLeft", bold=True),
                 button("Bind" + action, first, (60, y), (240, 64), BLUE, font=26),
                 button("Second" + action, second, (330, y), (240, 64), BLUE, font=26)]
    kids += [label("ControlsMessage", "Choose a key to change it", 28, (0, -250), (1000, 44), color=ACCENT),
             button("ResetKeys", "Reset", (470, -300), (200, 56), GREY, font=24),
             button("ControlsBack", "Back", (-520, -300), (180, 56), GREY, font=24)]
    panels.append(panel("ControlsPanel", "Controls", kids, out=(SLIDE, 0), backdrop=True, comps=[
        {"type": "ControlsPanel", "message": comp("ControlsMessage", "UiText")}]))
    SIDE_ENTRIES.append(("ControlsMenu", "Controls", None))
    main = next(p for p in panels if p["name"] == "MainMenuPanel")
    next(c for c in main["components"] if c["type"] == "MainMenu")["ControlsPanel"] = ref("ControlsPanel")


# ---- the player's saved replays (the list itself is game/replays/ReplayList) ----

REPLAY_ROWS = 6


def replays_menu(panels):
    """The main menu's "Replays" button and the list of saved replays it opens: a page of rows (level, rider,
    time, date; pressing one plays it), page turns and Back."""
    def switch(name, caption, pos, size, style, show, hide, **kw):
        return W.button(name, caption, pos, size, style, button_type="TargetActiveDeactiveParent",
                        ObjectToActivate=ref(show), ObjectToDeActivate=ref(hide), **kw)
    SIDE_ENTRIES.append(("OpenReplayList", "Replays", {"SelectedButtonType": "TargetActiveDeactiveParent",
                                                       "ObjectToActivate": ref("ReplayListPanel"),
                                                       "ObjectToDeActivate": ref("MainMenuPanel")}))
    rows = [button("ReplayRow%d" % i, "", (0, 160 - 66 * i), (960, 58), BLUE, font=24) for i in range(REPLAY_ROWS)]
    kids = [obj("ReplayListBackdrop", components=[rect(stretch=True, size=(0, 0)), image(SKY)]),
            label("ReplayListHeader", "Saved replays", 48, (0, 220), (600, 60), bold=True),
            label("ReplayListEmpty", "No saved replays yet: finish a level and press Save replay", 28, (0, 60),
                  (1000, 50)),
            ] + rows + [
            button("ReplayListPrev", "<", (-120, -255), (80, 60), BLUE, font=32),
            label("ReplayListPage", "1 / 1", 26, (0, -255), (140, 50)),
            button("ReplayListNext", ">", (120, -255), (80, 60), BLUE, font=32),
            switch("ReplayListBack", "Back", (-520, -300), (180, 56), GREY, "MainMenuPanel", "ReplayListPanel",
                   font=24)]
    panels.append(obj("ReplayListPanel", id="ReplayListPanel", active=False, components=[
        rect(stretch=True, size=(0, 0)), {"type": "ReplayList", "RowCount": REPLAY_ROWS}], children=kids))


# ---- riders standing in the menu ----

STRIP = {"RigidBody", "bikeController", "RagDollDataCopier", "BoxCollider", "WheelCollider", "CapsuleCollider",
         "CharacterJoint", "IKControl", "Animator", "RideUpgrades"}


def display_model(tree, name, pos):
    """A rider template without its physics: meshes only, standing still for the menu."""
    t = copy.deepcopy(tree)

    def walk(o):
        o.pop("id", None)
        o["components"] = [c for c in o.get("components", []) if c["type"] not in STRIP]
        o["children"] = [walk(c) for c in o.get("children", []) if c["name"] != "Ragdoll"]
        return o
    walk(t)
    t.pop("tag", None)
    t["name"] = name
    t["id"] = name
    t["active"] = False
    t["transform"] = {"position": pos, "rotation": [0, 130, 0], "scale": [1.25, 1.25, 1.25]}
    stage = obj("Stage", pos=(0, -0.5, 0), scale=(2.6, 0.12, 2.6),
                components=[{"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.22, 0.24, 0.3, 1]}])
    t["children"].append(stage)
    return t


def side_buttons(panels):
    """The corner column of the main menu, from SIDE_ENTRIES."""
    main = next(p for p in panels if p["name"] == "MainMenuPanel")
    for i, (n, caption, extra) in enumerate(SIDE_ENTRIES):
        b = button(n, caption, (-120, 60 + 80 * i), (200, 60), GREY if extra is None else BLUE, anchor=(1, 0),
                   font=24)
        if extra:
            next(c for c in b["components"] if c["type"] == "VelkButton").update(extra)
        main["children"].append(b)


# What the back key closes before it steps back a page: (panel, the button that cancels it).
DIALOGS = [("BuyPopUp", "PNo"), ("NoCoinsPopUp", "backToplayerMenu"), ("StoreNoCoinsPopUp", "ok"),
           ("ReplayListPanel", "ReplayListBack"), ("SettingsPanel", "SettingsBack")]


def sound_objects():
    """The menu's sounds: the controller the buttons' clicks go to, and the menu music."""
    clicks = {"type": "SoundController", "SingleShotSounds": [
        {"name": "Click", "clip": {"asset": "Click"}, "volume": 0.6}]}
    music = {"type": "AudioSource", "clip": {"asset": "MainMenuBG"}, "volume": 0.35, "loop": True}
    return [obj("SoundController", components=[clicks]), obj("MenuMusic", components=[music]),
            obj("ScreenShots", components=[{"type": "takeScreenShot"}])]


def menu_scene():
    name = product_name()
    GROUPS.clear()
    specs = {s["name"]: s for s in rider.RIDERS}
    models = [display_model(rider.bike(specs[t]), "RiderModel%d" % (i + 1), [-2.1, 0.0, 0])
              for i, (t, _, _, _) in enumerate(RIDERS)]
    panels = [main_menu(name), rider_panel(), world_list()] + level_lists() + [
        control_panel(), store_panel(), free_coins_panel(), credits_panel(name)] + dialogs() + [loading_panel()]
    SIDE_ENTRIES.clear()
    add_controls(panels)
    replays_menu(panels)
    settings.add_settings(panels)
    side_buttons(panels)
    editormenus.add(panels, sys.modules[__name__])
    # The whole 1280 x 720 reference always fits: a wider or squarer screen adds room around the menus
    # instead of cutting off their edges.
    canvas = obj("Canvas", components=[{"type": "Canvas", "referenceResolution": [1280, 720], "expand": True}],
                 children=panels + [wallet()])
    groups = [{"MenuName": g, "tweens": [comp(pid, "VelkTweener")]} for g, pid in GROUPS]
    menus = obj("Menus", id="Menus", components=[
        {"type": "Menus"}, {"type": "MenusTweenHolder", "MenuTweens": groups},
        {"type": "MenuBackButton", "Dialogs": [{"panel": ref(p), "closeButton": b} for p, b in DIALOGS]},
        {"type": "LevelSelector"}, {"type": "LevelSelectScript", "LoadingScene": ref("ControllerSelectionPanel")}])
    world = [
        obj("Main Camera", tag="MainCamera", pos=(0, 1.3, -6.5), rot=(6, 0, 0), components=[
            {"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.3, "farClipPlane": 100,
             "clearColor": [0.16, 0.3, 0.52, 1]}]),
        obj("Sun", pos=(0, 10, 0), rot=(40, -30, 0), components=[
            {"type": "Light", "color": [1, 0.97, 0.9, 1], "intensity": 1.15}]),
    ]
    # A run started at the menu decides here; after the splash the decision already stands.
    device = obj("DeviceSettings", components=[{"type": "VelkResolutionManager"}])
    return {"name": "MainMenu", "objects": world + models + [device, menus, canvas] + sound_objects()}


def splash_scene():
    name = product_name()
    canvas = obj("Canvas", components=[{"type": "Canvas", "referenceResolution": [1280, 720], "expand": True}],
                 children=[
        obj("Backdrop", components=[rect(stretch=True, size=(0, 0)), image([0.05, 0.06, 0.1, 1])]),
        label("ProductName", name, 96, (0, 60), (1000, 130), bold=True, color=WHITE),
        bar("LoadingBar", (0, -90), (600, 24))])
    splash = obj("Splash", components=[{"type": "SplashScreen", "LoadingBar": comp("LoadingBarFill", "UiImage")}])
    cam = obj("Main Camera", tag="MainCamera", components=[{"type": "Camera", "clearColor": [0.05, 0.06, 0.1, 1]}])
    # The advert manager keeps itself for the whole run; the menus ask it for the banner.
    ads = obj("AdsManager", components=[{"type": "AdsManager"}])
    # The first scene decides the resolution and quality for the run.
    device = obj("DeviceSettings", components=[{"type": "VelkResolutionManager"}])
    return {"name": "Splash", "objects": [cam, ads, device, splash, canvas] + sound_objects()}


def main():
    write_json(os.path.join(CONTENT, "scenes", "Splash.json"), splash_scene())
    write_json(os.path.join(CONTENT, "scenes", "MainMenu.json"), menu_scene())


if __name__ == "__main__":
    main()

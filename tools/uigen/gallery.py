"""The gallery: a test scene (last in the build) with every widget of the UI kit, and buttons that show
each kind of advert, so a script or a person can try them. Writes content/scenes/Gallery.json."""
from widgets import (BUTTON_STYLES, CONTENT, PALETTE, TYPE, button, canvas, coin_counter, coin_icon,
                     fill_parent, image, label, obj, panel, progress_bar, rect, scene, text, title, write_json)


def call(target, component, op, argument=None):
    b = {"target": {"ref": target, "component": component}, "op": op}
    if argument is not None:
        b["argument"] = argument
    return b


def with_click(btn, *bindings):
    """Adds scene-bound calls to a button's click."""
    for c in btn["components"]:
        if c["type"] == "UiButton":
            c["onClick"] = list(bindings)
    return btn


PANEL_SIZE = [390, 450]
PANEL_Y = 5


def buttons_panel():
    rows = []
    y = 105
    for style in ("primary", "secondary", "neutral", "success", "danger"):
        rows.append(button("Style" + style.capitalize(), style.capitalize(), [0, y], [300, 48], style))
        y -= 56
    rows.append(button("StyleDisabled", "Disabled", [0, y], [300, 48], "primary", interactable=False))
    return panel("ButtonsPanel", [-420, PANEL_Y], PANEL_SIZE, rows, header="Buttons")


def type_panel():
    rows = []
    for key, y in (("display", 88), ("title", 18), ("heading", -40), ("body", -90), ("caption", -132)):
        color = PALETTE["textMuted"] if key == "caption" else PALETTE["text"]
        rows.append(label("Type" + key.capitalize(), key.capitalize(), [28, y], [300, TYPE[key] + 16], key, color,
                          "MiddleLeft", key in ("display", "title", "heading"), pivot=(0, 0.5), anchor=(0, 0.5)))
        rows.append(label("Type" + key.capitalize() + "Size", str(TYPE[key]), [-28, y], [60, 30], "caption",
                          PALETTE["textMuted"], "MiddleRight", pivot=(1, 0.5), anchor=(1, 0.5)))
    return panel("TypePanel", [0, PANEL_Y], PANEL_SIZE, rows, header="Type")


def widgets_panel():
    punch = obj("PunchLabel", components=[
        rect([70, 95], [120, 48]), text(" ", "heading", PALETTE["gold"], bold=True),
        {"type": "VelkTweener", "selectedType": "Scale", "PlayTweenOnStart": False, "ScaleAmount": 1.6,
         "timetoFinishTween": 0.3, "ease": "EaseOutBack"},
        {"type": "CoinsUiPunch", "ui": {"ref": "#PunchLabel", "component": "UiText"}}], id="PunchLabel")
    pulse = coin_icon("PulseCoin", [-70, 95], 72)
    pulse["components"].append({"type": "VelkTweener", "selectedType": "Scale", "ScaleAmount": 0.9,
                                "timetoFinishTween": 0.8, "ease": "EaseOutBack", "loopTween": True})
    rows = [
        pulse, punch,
        button("GalleryPunch", "+1 coin pop", [0, 32], [300, 50], "secondary",
               button_type="VelkTweenScriptCall", velkActionScriptIDName="atomPunch"),
        label("ProgressCaption", "Progress", [45, -16], [300, 28], "caption", PALETTE["textMuted"], "MiddleLeft",
              anchor=(0, 0.5), pivot=(0, 0.5)),
        progress_bar("GalleryProgress", [0, -44], [300, 20], 0.65),
        button("GalleryShowPopup", "Open pop-up", [0, -100], [300, 50], "neutral",
               button_type="TargetActiveOnly", ObjectToActivate={"ref": "#GalleryPopup"}),
        button("GallerySavePref", "Save choice 7", [0, -160], [300, 50], "neutral",
               button_type="SetPlayerPrefenceInt", stringValue="GalleryChoice", levelToLoad="7"),
    ]
    return panel("WidgetsPanel", [420, PANEL_Y], PANEL_SIZE, rows, header="Widgets")


def ads_bar():
    ads = "AdsManager"
    return obj("AdsBar", components=[rect([0, 28], [1180, 76], (0.5, 0), (0.5, 0))], children=[
        with_click(button("ShowInterstitial", "Interstitial", [-480, 0], [220, 64], "primary"),
                   call(ads, "AdsManager", "showIntertialAd")),
        with_click(button("ShowRewarded", "Rewarded video", [-231, 0], [250, 64], "success"),
                   call(ads, "AdsManager", "ShowVideoReward")),
        with_click(button("BannerOn", "Banner on", [3, 0], [190, 64], "secondary"),
                   call(ads, "AdHelper", "canShowAd", True)),
        with_click(button("BannerOff", "Banner off", [207, 0], [190, 64], "neutral"),
                   call(ads, "AdHelper", "canShowAd", False)),
        button("OpenReviewLink", "Review", [381, 0], [130, 64], "neutral", button_type="OpenReview"),
        # Reloading the scene shows what outlives a scene load: the banner and the advert manager.
        button("ReloadGallery", "Reload", [525, 0], [130, 64], "neutral", button_type="LoadedLevel"),
    ])


def popup():
    close = button("ClosePopup", "Close", [0, -90], [220, 64], "primary",
                   button_type="TargetActiveDeactiveParent", ObjectToActivate={"ref": "#GalleryPanels"},
                   ObjectToDeActivate={"ref": "#GalleryPopup"})
    return obj("GalleryPopup", id="GalleryPopup", active=False, components=[fill_parent()], children=[
        obj("PopupBackdrop", components=[fill_parent(), image(PALETTE["backdrop"])]),
        panel("PopupPanel", [0, 0], [520, 320], [
            label("PopupText", "A pop-up panel over a dimmed backdrop.", [0, 30], [440, 80], "body",
                  wrap=True),
            close], header="Pop-up")])


def gallery():
    ui = canvas("GalleryCanvas", [
        obj("Background", components=[fill_parent(), image([0.05, 0.07, 0.11, 1.0])]),
        title("GalleryTitle", "UI kit", [40, -24], [500, 64], anchor=(0, 1), pivot=(0, 1), align="MiddleLeft"),
        coin_counter("GalleryWallet"),
        obj("GalleryPanels", id="GalleryPanels", components=[fill_parent()],
            children=[buttons_panel(), type_panel(), widgets_panel()]),
        ads_bar(),
        popup(),
    ])
    manager = obj("AdsManager", components=[{"type": "AdsManager"}, {"type": "AdHelper"}])
    camera = obj("Main Camera", tag="MainCamera")
    shots = obj("ScreenShots", components=[{"type": "takeScreenShot"}])
    return scene("Gallery", [camera, manager, ui, shots])


if __name__ == "__main__":
    write_json(f"{CONTENT}/scenes/Gallery.json", gallery())

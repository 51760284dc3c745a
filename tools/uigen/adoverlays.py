"""The simulated advert service's overlays: an interstitial card, a rewarded video and the banner strip.

The service (engine/platform/AdService) copies these templates into the running world and finds its parts
by name: "AdCountdown" (text), "AdSkip" (shown after 2 s) and "AdClose" (buttons that skip the ad),
"AdProgressFill" (the video's progress) and "AdBannerStrip" (placed at the top or bottom centre).
Writes content/templates/AdInterstitial.json, AdRewarded.json and AdBanner.json.
"""
from widgets import (CONTENT, PALETTE, button, canvas, fill_parent, image, label, obj, progress_bar, rect,
                     shadow, text, write_json)

SKY = [0.36, 0.62, 0.95, 1.0]
INK = [0.10, 0.12, 0.18, 1.0]
CARD = [0.97, 0.97, 0.99, 1.0]


def shape(name, pos, size, color, kind="Ellipse", radius=0, anchor=(0.5, 0.5)):
    return obj(name, components=[rect(pos, size, anchor), image(color, kind, radius, raycast=False)])


def bike(name, k, ground):
    """A rider on a bike, k times the size it has on a 300-unit-high picture, wheels centred at `ground`."""
    wheel = [0.12, 0.12, 0.16, 1.0]
    hub = [0.7, 0.72, 0.78, 1.0]
    parts = [("WheelBack", -60, 0, 64, 64, wheel, "Ellipse", 0), ("WheelFront", 62, 0, 64, 64, wheel, "Ellipse", 0),
             ("HubBack", -60, 0, 24, 24, hub, "Ellipse", 0), ("HubFront", 62, 0, 24, 24, hub, "Ellipse", 0),
             ("Frame", 0, 30, 150, 34, [0.99, 0.45, 0.12, 1.0], "RoundedRect", 14),
             ("Tank", 18, 48, 60, 26, [0.86, 0.26, 0.22, 1.0], "RoundedRect", 12),
             ("Rider", -8, 72, 40, 70, [0.18, 0.30, 0.62, 1.0], "RoundedRect", 18),
             ("Helmet", 6, 108, 44, 44, [0.97, 0.97, 1.0, 1.0], "Ellipse", 0),
             ("Visor", 18, 108, 22, 14, [0.15, 0.2, 0.3, 1.0], "RoundedRect", 6)]
    return [shape(name + n, [x * k, ground + y * k], [w * k, hh * k], c, kind, rad * k)
            for n, x, y, w, hh, c, kind, rad in parts]


def product_picture(name, size):
    """A promoted game's key art from shapes: a sky, a sun, clouds, hills and a rider on a bike."""
    w, h = size
    return obj(name, components=[rect([0, 0], size), image(SKY, "RoundedRect", 18, raycast=False)], children=[
        shape(name + "SunGlow", [w * 0.30, h * 0.18], [h * 0.56, h * 0.56], [1.0, 0.9, 0.5, 0.35]),
        shape(name + "Sun", [w * 0.30, h * 0.18], [h * 0.34, h * 0.34], [1.0, 0.86, 0.35, 1.0]),
        shape(name + "Cloud1", [-w * 0.28, h * 0.25], [h * 0.57, h * 0.19], [1, 1, 1, 0.9]),
        shape(name + "Cloud2", [-w * 0.20, h * 0.30], [h * 0.37, h * 0.2], [1, 1, 1, 0.9]),
        shape(name + "Cloud3", [w * 0.05, h * 0.33], [h * 0.43, h * 0.13], [1, 1, 1, 0.75]),
        shape(name + "HillBack", [-w * 0.22, -h * 0.20], [w * 0.52, h * 0.40], [0.30, 0.62, 0.42, 1.0]),
        shape(name + "HillFront", [w * 0.22, -h * 0.24], [w * 0.54, h * 0.32], [0.22, 0.52, 0.34, 1.0]),
        shape(name + "Road", [0, -h * 0.40], [w, h * 0.2], [0.20, 0.22, 0.27, 1.0], "Rect"),
        shape(name + "RoadLine", [0, -h * 0.40], [w * 0.9, 4], [1, 1, 1, 0.6], "Rect"),
        *bike(name, h / 300.0, -h * 0.26),
    ])


def ad_chip(name, s, pos, anchor, pivot):
    return obj(name, components=[rect(pos, [64 + 12 * len(s), 34], anchor, pivot),
                                 image([0.99, 0.78, 0.20, 1.0], "RoundedRect", 17, raycast=False)],
               children=[label(name + "Text", s, size=[120, 34], style="caption", color=INK, bold=True)])


def interstitial():
    card_size = [760, 560]
    card = obj("AdCard", components=[rect([0, 0], card_size), image(CARD, "RoundedRect", 28)], children=[
        ad_chip("AdChip", "AD", [24, -22], (0, 1), (0, 1)),
        obj("AdCountdown", components=[rect([-150, -22], [220, 34], (1, 1), (1, 1)),
                                       text("Closes in 5", "caption", [0.35, 0.38, 0.46, 1], "MiddleRight")]),
        obj("AdPictureHolder", components=[rect([0, -72], [712, 300], (0.5, 1), (0.5, 1))],
            children=[product_picture("AdPicture", [712, 300])]),
        label("AdHeadline", "Sky Rider", [40, 118], [440, 56], "title", INK, "MiddleLeft", True, (0, 0), (0, 0)),
        label("AdTagline", "Race above the clouds. Free on the store.", [40, 80], [460, 34], "caption",
              [0.35, 0.38, 0.46, 1], "MiddleLeft", anchor=(0, 0), pivot=(0, 0)),
        obj("AdInstall", components=[rect([-36, 36], [220, 72], (1, 0), (1, 0)),
                                     image([0.22, 0.70, 0.38, 1.0], "RoundedRect", 18, raycast=False)],
            children=[label("AdInstallText", "Install", size=[220, 72], style="body", bold=True)]),
        obj("AdSkip", active=False, components=[rect([-20, -14], [120, 48], (1, 1), (1, 1)),
                                                image([0.10, 0.12, 0.18, 0.9], "RoundedRect", 24),
                                                {"type": "UiButton"}],
            children=[label("AdSkipText", "Skip", size=[120, 48], style="body", bold=True)]),
    ])
    return canvas("AdInterstitial", [
        obj("AdBackdrop", components=[fill_parent(), image([0.01, 0.02, 0.05, 0.88])]),
        shadow("AdCardShadow", [0, 0], card_size, 28), card], sort_order=1000)


def rewarded():
    frame = [960, 540]
    return canvas("AdRewarded", [
        obj("AdBackdrop", components=[fill_parent(), image([0.0, 0.0, 0.02, 0.97])]),
        obj("AdVideo", components=[rect([0, 20], frame)], children=[product_picture("AdVideoPicture", frame)]),
        ad_chip("AdChip", "REWARDED VIDEO", [40, -30], (0, 1), (0, 1)),
        obj("AdCountdown", components=[rect([-200, 62], [400, 36], (0.5, 0), (0.5, 0)),
                                       text("Reward in 10 s", "body", PALETTE["text"], "MiddleLeft", True)]),
        obj("AdReward", components=[rect([200, 62], [400, 36], (0.5, 0), (0.5, 0)),
                                    text("Watch to the end: +250 coins", "body", PALETTE["gold"], "MiddleRight",
                                         True)]),
        progress_bar("AdProgress", [0, 34], [900, 16], 0.0, PALETTE["gold"], (0.5, 0), (0.5, 0.5)),
        obj("AdClose", components=[rect([-30, -24], [140, 52], (1, 1), (1, 1)),
                                   image([1, 1, 1, 0.16], "RoundedRect", 26), {"type": "UiButton"}],
            children=[label("AdCloseText", "Close", size=[140, 52], style="body", bold=True)]),
    ], sort_order=1000)


def banner():
    strip = obj("AdBannerStrip", components=[rect([0, -10], [728, 90], (0.5, 1), (0.5, 1)),
                                             image(CARD, "RoundedRect", 16)], children=[
        obj("AdBannerArt", components=[rect([8, 0], [150, 74], (0, 0.5), (0, 0.5))],
            children=[product_picture("AdBannerPicture", [150, 74])]),
        label("AdBannerHeadline", "Sky Rider", [172, 2], [360, 34], "heading", INK, "MiddleLeft", True,
              (0, 0.5), (0, 0)),
        label("AdBannerTagline", "Race above the clouds", [172, -4], [360, 28], "caption",
              [0.35, 0.38, 0.46, 1], "MiddleLeft", anchor=(0, 0.5), pivot=(0, 1)),
        obj("AdBannerPlay", components=[rect([-14, 0], [130, 56], (1, 0.5), (1, 0.5)),
                                        image([0.22, 0.70, 0.38, 1.0], "RoundedRect", 14, raycast=False)],
            children=[label("AdBannerPlayText", "Play", size=[130, 56], style="body", bold=True)]),
        ad_chip("AdBannerChip", "AD", [-152, 22], (1, 0.5), (1, 0.5)),
    ])
    # Scaled as the menus are, so it keeps to the strip above their pages on any screen.
    return canvas("AdBanner", [strip], sort_order=900, expand=True)


if __name__ == "__main__":
    for name, tree in (("AdInterstitial", interstitial()), ("AdRewarded", rewarded()), ("AdBanner", banner())):
        write_json(f"{CONTENT}/templates/{name}.json", tree)

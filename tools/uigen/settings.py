"""The main menu's "Settings" button and the settings page it opens (game/settings/SettingsPage): one row a
setting, its title, a "<" and a ">" around the value, and Back. menus.py calls add_settings."""
import widgets as W

# (row name as the page knows it, title, the value shown before the page fills it in)
ROWS = [("Music", "Music volume", "100 %"), ("Effects", "Effects volume", "100 %"),
        ("Fullscreen", "Full screen", "Off"), ("FrameRate", "Frame-rate cap", "Display"),
        ("Quality", "Picture quality", "Automatic"), ("Vsync", "Vsync", "On")]

SKY = [0.16, 0.3, 0.52, 1]


def ref(id_):
    return {"ref": "#" + id_}


def comp(id_, type_):
    return {"ref": "#" + id_, "component": type_}


def switch(name, caption, pos, size, style, show, hide, **kw):
    return W.button(name, caption, pos, size, style, button_type="TargetActiveDeactiveParent",
                    ObjectToActivate=ref(show), ObjectToDeActivate=ref(hide), **kw)


def value_label(name, s, pos):
    o = W.label(name, s, pos, (220, 56), style=26, bold=True)
    o["id"] = name
    return o


def settings_panel(back_to):
    kids = [W.obj("SettingsBackdrop", components=[W.fill_parent(), W.image(SKY)]),
            W.label("SettingsHeader", "Settings", (0, 265), (600, 60), style=48, bold=True)]
    page = {"type": "SettingsPage", "BackTo": ref(back_to)}
    for i, (row, title, value) in enumerate(ROWS):
        y = 175 - 75 * i
        kids += [W.label("Settings%sTitle" % row, title, (-250, y), (360, 56), style=30, align="MiddleLeft",
                         bold=True),
                 W.button("Settings%sDown" % row, "<", (70, y), (80, 60), "secondary", font=32),
                 value_label("Settings%sValue" % row, value, (220, y)),
                 W.button("Settings%sUp" % row, ">", (370, y), (80, 60), "secondary", font=32)]
        page[row + "Value"] = comp("Settings%sValue" % row, "UiText")
    # In the bottom-left corner of every screen shape, a 4:3 one included.
    kids.append(switch("SettingsBack", "Back", (120, 60), (180, 56), "neutral", back_to, "SettingsPanel",
                       anchor=(0, 0), font=24))
    return W.obj("SettingsPanel", id="SettingsPanel", active=False, components=[W.fill_parent(), page],
                 children=kids)


def add_settings(panels):
    """The page, and its button on the main menu in the right-hand column, above "Replays"."""
    main = next(p for p in panels if p["name"] == "MainMenuPanel")
    main["children"].append(switch("OpenSettings", "Settings", (-120, 220), (200, 60), "neutral", "SettingsPanel",
                                   "MainMenuPanel", anchor=(1, 0), font=24))
    panels.append(settings_panel("MainMenuPanel"))

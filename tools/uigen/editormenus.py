"""The menu's ways into the level editor and the player's own levels (the lists themselves are
game/editor/EditorStartMenu and game/editor/MyLevelsList): the main menu's "Editor" and its page (a new
course of a world's look, or a copy of a level), and "My levels" on the world list."""

MY_LEVEL_ROWS = 6


def add(panels, m):
    """`m` is the menu module, for its widgets and colours."""
    W = m.W

    def switch(name, caption, pos, size, style, show, hide, **kw):
        return W.button(name, caption, pos, size, style, button_type="TargetActiveDeactiveParent",
                        ObjectToActivate=m.ref(show), ObjectToDeActivate=m.ref(hide), **kw)

    def page(name, header, kids, component):
        back = m.obj(name + "Backdrop", components=[m.rect(stretch=True, size=(0, 0)), m.image(m.SKY)])
        title = m.label(name + "Header", header, 48, (0, 265), (800, 60), bold=True)
        return m.obj(name, id=name, active=False, components=[m.rect(stretch=True, size=(0, 0)), component],
                     children=[back, title] + kids)

    main = next(p for p in panels if p["name"] == "MainMenuPanel")
    # At the top of the bottom-right column (Controls, Replays, Settings).
    main["children"].append(switch("OpenEditor", "Editor", (-120, 300), (200, 60), m.ORANGE, "EditorStartPanel",
                                   "MainMenuPanel", anchor=(1, 0), font=24))
    worlds = [("EditorNewAirport", "Airport"), ("EditorNewJungle", "Jungle"), ("EditorNewWater", "Water")]
    kids = [m.label("EditorNewTitle", "A new course", 32, (0, 170), (600, 44), color=m.ACCENT)]
    kids += [m.button(n, w, (-300 + 300 * i, 90), (260, 72), m.BLUE, font=30) for i, (n, w) in enumerate(worlds)]
    kids += [m.label("EditorCopyTitle", "Or a copy of a level", 32, (0, -20), (600, 44), color=m.ACCENT),
             m.button("EditorCopyPrev", "<", (-330, -100), (80, 64), m.BLUE, font=32),
             m.label("EditorCopyName", "AirportLevel1", 34, (0, -100), (520, 60), bold=True),
             m.button("EditorCopyNext", ">", (330, -100), (80, 64), m.BLUE, font=32),
             m.button("EditorOpenCopy", "Open a copy", (0, -190), (300, 64), m.GREEN, font=28),
             switch("EditorStartBack", "Back", (-520, -300), (180, 56), m.GREY, "MainMenuPanel", "EditorStartPanel",
                    font=24)]
    panels.append(page("EditorStartPanel", "Level editor", kids, {"type": "EditorStartMenu"}))

    worldlist = next(p for p in panels if p["name"] == "LevelSelectionPanel")
    worldlist["children"].append(switch("OpenMyLevels", "My levels", (0, -200), (300, 64), m.ORANGE,
                                        "MyLevelsPanel", "LevelSelectionPanel", font=28))
    rows = [m.button("MyLevelRow%d" % i, "", (0, 175 - 70 * i), (1100, 60), m.BLUE, font=22)
            for i in range(MY_LEVEL_ROWS)]
    kids = [m.label("MyLevelsEmpty", "No levels yet: make one in the Editor, or copy a level file into the "
                                     "levels folder of your save folder", 26, (0, 60), (1100, 50))] + rows + [
        m.button("MyLevelsPrev", "<", (-120, -255), (80, 60), m.BLUE, font=32),
        m.label("MyLevelsPage", "1 / 1", 26, (0, -255), (140, 50)),
        m.button("MyLevelsNext", ">", (120, -255), (80, 60), m.BLUE, font=32),
        switch("MyLevelsBack", "Back", (-520, -300), (180, 56), m.GREY, "LevelSelectionPanel", "MyLevelsPanel",
               font=24)]
    panels.append(page("MyLevelsPanel", "My levels", kids,
                       {"type": "MyLevelsList", "RowCount": MY_LEVEL_ROWS, "BackTo": m.ref("LevelSelectionPanel")}))

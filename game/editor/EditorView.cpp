#include "game/editor/EditorView.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiText.h"
#include "game/editor/EditorSession.h"
#include "game/replays/ReplayControls.h"

namespace game {

using engine::Key;

namespace {

constexpr float kCameraDistance = 50.f;
constexpr float kPickRadius = 1.5f;  // metres at zoom 1

void setText(engine::Object* o, const std::string& s) {
    if (auto* t = o ? o->getComponent<engine::UiText>() : nullptr) t->text = s;
}

std::string fixed(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

const char* EditorView::keysText() {
    return "1 ground  2 place  3 select   click add / drag move\n"
           "Z undo  Y redo  X delete  C copy  E/F rotate  N/B size\n"
           "K round/sharp  V gap  T next item  M grid  arrows pan  I/O zoom\n"
           "Return ride  J ride from checkpoint  S save  Esc menu";
}

const std::vector<std::pair<std::string, float>>& EditorView::paramSteps() {
    static const std::vector<std::pair<std::string, float>> steps = {{"moveX", 0.5f},  {"moveY", 0.5f},
                                                                     {"speedX", 0.1f}, {"speedY", 0.1f},
                                                                     {"swing", 5.f},   {"swingSpeed", 0.1f}};
    return steps;
}

void EditorView::onStart() {
    auto& session = EditorSession::current();
    world().time().timeScale = 1;
    if (auto* scenes = world().service<engine::SceneManager>()) session.setContentDir(scenes->contentDir());
    // Started straight into the editor (--scene Editor): a new course of the first world.
    if (std::string error; session.look().base.empty() && !session.newLevel("Airport", error))
        engine::log::error("editor: " + error);
    palette_ =
        EditorPalette::forWorld(session.editor().level().info.world, session.contentDir() / "templates");
    std::string error;
    if (!preview_.buildLook(world(), session, error)) engine::log::error("editor: " + error);
    placeCamera();
}

engine::Vec2 EditorView::toWorld(engine::Vec2 p) const {
    const auto& s = EditorSession::current();
    float fov = 60;
    if (engine::Object* cam = preview_.camera())
        if (auto* c = cam->getComponent<engine::Camera>()) fov = c->fieldOfView;
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float halfHeight = kCameraDistance / s.viewZoom * std::tan(fov * 3.14159265f / 360.f);
    return {s.viewX + (p.x - w / 2) / (h / 2) * halfHeight, s.viewY + (p.y - h / 2) / (h / 2) * halfHeight};
}

void EditorView::placeCamera() {
    const auto& s = EditorSession::current();
    if (engine::Object* cam = preview_.camera()) {
        cam->transform().setPosition({s.viewX, s.viewY, -kCameraDistance / s.viewZoom});
        cam->transform().setEulerAngles({0, 0, 0});
    }
}

bool EditorView::overUi(engine::Vec2 screen) const {
    auto* events = world().service<engine::EventSystem>();
    return events && events->hitTest(screen);
}

void EditorView::onUpdate() {
    handleKeys();
    handlePointer();
    placeCamera();
    auto& s = EditorSession::current();
    const auto state = s.editor().history().state();
    const bool moved = std::fabs(cursor_.x - shownCursor_.x) + std::fabs(cursor_.y - shownCursor_.y) > 0.05f;
    if (state != shownState_ || s.selectedItem != shownItem_ || s.selectedPoint != shownPoint_ || moved) {
        std::string error;
        if (!preview_.buildCourse(world(), s, cursor_.x, cursor_.y, error))
            engine::log::error("editor: " + error);
        shownState_ = state;
        shownItem_ = s.selectedItem;
        shownPoint_ = s.selectedPoint;
        shownCursor_ = cursor_;
    }
    refreshUi();
}

void EditorView::handleKeys() {
    auto* in = world().service<engine::Input>();
    if (!in) return;
    auto& s = EditorSession::current();
    const float pan = 20.f / s.viewZoom * static_cast<float>(time().deltaTime);
    if (in->getKey(Key::LeftArrow)) s.viewX -= pan;
    if (in->getKey(Key::RightArrow)) s.viewX += pan;
    if (in->getKey(Key::UpArrow)) s.viewY += pan;
    if (in->getKey(Key::DownArrow)) s.viewY -= pan;
    static const std::pair<Key, const char*> kKeys[] = {{Key::Digit1, "EditorToolGround"},
                                                        {Key::Digit2, "EditorToolPlace"},
                                                        {Key::Digit3, "EditorToolSelect"},
                                                        {Key::Z, "EditorUndo"},
                                                        {Key::Y, "EditorRedo"},
                                                        {Key::X, "EditorDelete"},
                                                        {Key::C, "EditorCopy"},
                                                        {Key::E, "EditorRotateLeft"},
                                                        {Key::F, "EditorRotateRight"},
                                                        {Key::N, "EditorBigger"},
                                                        {Key::B, "EditorSmaller"},
                                                        {Key::K, "EditorRound"},
                                                        {Key::V, "EditorGap"},
                                                        {Key::T, "PaletteNextItem"},
                                                        {Key::M, "EditorGrid"},
                                                        {Key::I, "EditorZoomIn"},
                                                        {Key::O, "EditorZoomOut"},
                                                        {Key::Return, "EditorRide"},
                                                        {Key::J, "EditorRideHere"},
                                                        {Key::S, "EditorSave"},
                                                        {Key::Escape, "EditorMenu"}};
    for (auto [key, action] : kKeys)
        if (in->getKeyDown(key)) act(action);
}

void EditorView::handlePointer() {
    auto* in = world().service<engine::Input>();
    if (!in) return;
    auto& s = EditorSession::current();
    auto& ed = s.editor();
    cursor_ = toWorld(in->pointerPosition());
    const float reach = kPickRadius / s.viewZoom;
    if (in->pointerDown() && !overUi(in->pointerPosition())) {
        dragging_ = true;
        if (s.tool == "Ground") {
            int p = ed.nearestPoint(cursor_.x, cursor_.y, reach);
            s.selectedPoint = p >= 0 ? p : ed.addPoint(cursor_.x, cursor_.y);
            s.selectedItem = 0;
        } else if (s.tool == "Place" && !palette_.empty()) {
            s.selectedItem =
                ed.place(palette_[static_cast<size_t>(paletteChoice_)].kind, cursor_.x, cursor_.y);
            s.selectedPoint = -1;
        } else {
            s.selectedItem = ed.nearestItem(cursor_.x, cursor_.y, reach * 2);
            s.selectedPoint = s.selectedItem ? -1 : ed.nearestPoint(cursor_.x, cursor_.y, reach);
        }
    } else if (dragging_ && in->pointerHeld() && (in->pointerDelta().x != 0 || in->pointerDelta().y != 0)) {
        if (s.selectedPoint >= 0)
            ed.movePoint(s.selectedPoint, cursor_.x, cursor_.y);
        else if (s.selectedItem)
            ed.move(s.selectedItem, cursor_.x, cursor_.y);
    }
    if (in->pointerUp()) {
        dragging_ = false;
        ed.endGesture();
    }
}

void EditorView::ride(bool nearCursor) {
    auto* scenes = world().service<engine::SceneManager>();
    if (!scenes) return;
    std::string error;
    std::optional<float> from;
    if (nearCursor) from = cursor_.x;
    const std::string scene = EditorSession::current().prepareRide(*scenes, from, error);
    if (scene.empty()) {
        message_ = "Cannot ride: " + error;
        return;
    }
    scenes->loadScene(scene);
}

void EditorView::act(const std::string& a) {
    auto& s = EditorSession::current();
    auto& ed = s.editor();
    const EditItem* sel = ed.level().item(s.selectedItem);
    const std::string toolPrefix = "EditorTool";
    if (a.rfind(toolPrefix, 0) == 0) {
        s.tool = a.substr(toolPrefix.size());
    } else if (a == "EditorUndo" || a == "EditorRedo") {
        const EditCommand* c = a == "EditorUndo" ? ed.history().nextUndo() : ed.history().nextRedo();
        if (c) message_ = (a == "EditorUndo" ? "Undone: " : "Redone: ") + c->label();
        a == "EditorUndo" ? ed.undo() : ed.redo();
        if (!ed.level().item(s.selectedItem)) s.selectedItem = 0;
        if (s.selectedPoint >= static_cast<int>(ed.level().ground.size())) s.selectedPoint = -1;
    } else if (a == "EditorDelete") {
        if (sel)
            ed.remove(s.selectedItem), s.selectedItem = 0;
        else if (ed.deletePoint(s.selectedPoint))
            s.selectedPoint = -1;
    } else if (a == "EditorCopy") {
        if (sel) s.selectedItem = ed.copy(s.selectedItem, 2, 0);
    } else if ((a == "EditorRotateLeft" || a == "EditorRotateRight") && sel) {
        ed.rotate(s.selectedItem, sel->rotation + (a == "EditorRotateLeft" ? 15.f : -15.f));
    } else if ((a == "EditorBigger" || a == "EditorSmaller") && sel) {
        const float f = a == "EditorBigger" ? 1.25f : 0.8f;
        ed.scale(s.selectedItem, sel->scaleX * f, sel->scaleY * f);
    } else if (a == "EditorRound" && s.selectedPoint >= 0) {
        ed.setRound(s.selectedPoint, !ed.level().ground[static_cast<size_t>(s.selectedPoint)].round);
    } else if (a == "EditorGap" && s.selectedPoint >= 0) {
        ed.setGapAfter(s.selectedPoint, !ed.level().ground[static_cast<size_t>(s.selectedPoint)].gapAfter);
    } else if (a == "PaletteNextItem" && !palette_.empty()) {
        paletteChoice_ = (paletteChoice_ + 1) % static_cast<int>(palette_.size());
        palettePage_ = paletteChoice_ / std::max(1, PaletteSlots);
        s.tool = "Place";
    } else if (a == "PaletteNext" || a == "PalettePrev") {
        const int pages = (static_cast<int>(palette_.size()) + PaletteSlots - 1) / std::max(1, PaletteSlots);
        palettePage_ = (palettePage_ + (a == "PaletteNext" ? 1 : pages - 1)) % std::max(1, pages);
    } else if (a.rfind("PaletteItem", 0) == 0) {
        const int slot = std::atoi(a.c_str() + 11);
        const int i = palettePage_ * PaletteSlots + slot;
        if (i < static_cast<int>(palette_.size())) paletteChoice_ = i, s.tool = "Place";
    } else if (a == "EditorGrid") {
        ed.grid = ed.grid == 0 ? 0.5f : ed.grid == 0.5f ? 1.f : ed.grid == 1.f ? 2.f : 0.f;
    } else if (a == "EditorZoomIn" || a == "EditorZoomOut") {
        s.viewZoom = std::clamp(s.viewZoom * (a == "EditorZoomIn" ? 1.25f : 0.8f), 0.2f, 5.f);
    } else if (a == "EditorRide" || a == "EditorRideHere") {
        ride(a == "EditorRideHere");
    } else if (a == "EditorSave") {
        std::string error;
        std::string file = s.save(world().service<engine::SceneManager>(), error);
        message_ = file.empty()
                       ? "Not saved: " + error
                       : "Saved " + std::filesystem::path(file).filename().string() +
                             (s.draftReason().empty() ? "" : " as a draft (" + s.draftReason() + ")");
    } else if (a == "EditorMenu") {
        LoadScene("MainMenu");
    } else if (a.rfind("EditorParam", 0) == 0 && sel) {
        const int row = std::atoi(a.c_str() + 11);
        const auto& steps = paramSteps();
        if (row >= 0 && row < static_cast<int>(steps.size())) {
            const auto& [key, step] = steps[static_cast<size_t>(row)];
            const bool plus = a.find("Plus") != std::string::npos;
            ed.setParam(s.selectedItem, key,
                        static_cast<float>(sel->params.value(key, 0.0)) + (plus ? step : -step));
            ed.endGesture();
        }
    }
}

void EditorView::OnButtonClick(const Sender& sender, const EventArgs&) {
    act(sender.text());
}

void EditorView::refreshUi() {
    auto& s = EditorSession::current();
    const auto& ed = s.editor();
    const auto& level = ed.level();
    engine::Object* self = object();
    std::string status = "Tool: " + s.tool;
    if (s.tool == "Place" && !palette_.empty())
        status += " (" + palette_[static_cast<size_t>(paletteChoice_)].label + ")";
    status += "   Grid: " + (ed.grid > 0 ? fixed(ed.grid) : std::string("off"));
    status += "   Cursor " + fixed(cursor_.x) + ", " + fixed(cursor_.y);
    if (const EditItem* it = level.item(s.selectedItem))
        status += "\nSelected: " + it->kind + " at " + fixed(it->x) + ", " + fixed(it->y) + "  turned " +
                  fixed(it->rotation) + "  size " + fixed(it->scaleX) + " x " + fixed(it->scaleY);
    else if (s.selectedPoint >= 0)
        status += "\nSelected: point " + std::to_string(s.selectedPoint + 1) +
                  (level.ground[static_cast<size_t>(s.selectedPoint)].round ? " (round)" : " (sharp)") +
                  (level.ground[static_cast<size_t>(s.selectedPoint)].gapAfter ? ", gap after" : "");
    else
        status += "\nNothing selected";
    if (const EditCommand* c = ed.history().nextUndo()) status += "\nUndo: " + c->label();
    setText(findInTree(self, "EditorStatusText"), status);
    const std::string draft = s.draftReason();
    setText(findInTree(self, "EditorInfoText"), level.info.name + "  (" + level.info.world + ")  " +
                                                    std::to_string(level.ground.size()) + " points, " +
                                                    std::to_string(level.items.size()) + " items  " +
                                                    (draft.empty() ? "ready to save" : "draft: " + draft));
    setText(findInTree(self, "EditorKeysText"), keysText());
    setText(findInTree(self, "EditorMessageText"), message_);

    for (int i = 0; i < PaletteSlots; ++i) {
        engine::Object* slot = findInTree(self, "PaletteItem" + std::to_string(i));
        if (!slot) continue;
        const int index = palettePage_ * PaletteSlots + i;
        slot->setActive(index < static_cast<int>(palette_.size()));
        if (index >= static_cast<int>(palette_.size())) continue;
        setText(findInTree(slot, "PaletteItem" + std::to_string(i) + "Label"),
                (index == paletteChoice_ ? "> " : "") + palette_[static_cast<size_t>(index)].label);
    }
    const EditItem* sel = level.item(s.selectedItem);
    const bool moving = sel && sel->kind == EditItem::kMovingObstacle;
    if (engine::Object* params = findInTree(self, "EditorParams")) {
        if (params->activeSelf() != moving) params->setActive(moving);
        if (moving) {
            const auto& steps = paramSteps();
            for (size_t r = 0; r < steps.size(); ++r)
                setText(findInTree(params, "EditorParam" + std::to_string(r) + "Label"),
                        steps[r].first + "  " +
                            fixed(static_cast<float>(sel->params.value(steps[r].first, 0.0))));
        }
    }
}

VELK_REFLECT(EditorView, Velk) {
    t.field("PaletteSlots", &EditorView::PaletteSlots);
}

}  // namespace game

/*
 * Exercises tweens and UI fades by building small objects in a test world, advancing frames and
 * reading back scale, alpha, anchor and start time. Objects are set up while inactive and then
 * activated, since activation is when a tweener works out its begin and finish values and arms its
 * repeats. After that a run is started either directly or by an event whose sender matches the
 * tweener's name. The last test goes through the scene loader instead, to check how a selector is
 * read from JSON.
 */
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "game/uikit/VelkTweener.h"
#include "game/uikit/VelkUIFadeOutNIn.h"
#include "tests/game/uikit/UiKitFixture.h"

namespace {

using game::Ease;
using game::TweenerType;
using game::VelkTweener;
using uikit_test::UiKitWorld;

class Tweens : public UiKitWorld {
  public:
    // A scale tween from 0 to 2 over 1 s, linear, that waits to be started: a scale tween runs from the
    // scale times ScaleAmount to the scale.
    VelkTweener* scaleTween(const std::string& name) {
        engine::Object* o = world().createObject(name);
        // Kept inactive while the fields are set, so the activation at the end sees the finished
        // settings. With scale 2 and ScaleAmount 0 the run goes from 2 * 0 = 0 to 2.
        o->setActive(false);
        o->transform().setLocalScale({2, 2, 2});
        auto* t = o->addComponent<VelkTweener>();
        t->selectedType = TweenerType::Scale;
        t->ScaleAmount = 0;
        t->PlayTweenOnStart = false;
        t->timetoFinishTween = 1;
        t->ease = Ease::Linear;
        o->setActive(true);
        return t;
    }
};

TEST_F(Tweens, TweensRunOnGameTimeAndFadesOnRealTimeSoAPauseHoldsOnlyTheTween) {
    frames(10);  // past the start spacing of the scene clock
    VelkTweener* tween = scaleTween("Popup");
    engine::Object* panel = world().createObject("Panel", canvas);
    panel->setActive(false);
    auto* image = panel->addComponent<engine::UiImage>();
    auto* label = panel->addComponent<engine::UiText>();
    auto* fade = panel->addComponent<game::VelkUIFadeOutNIn>();
    fade->TimeDuration = 1;
    tween->beginTween();
    panel->setActive(true);
    frames(30, 1 / 60.);  // 0.5 s
    // Halfway through a linear 0 to 2 run is 1. One frame moves the scale by 2/60, about 0.033, so
    // the tolerance allows for a frame of offset.
    EXPECT_NEAR(tween->transform().localScale().x, 1.0f, 0.05f);
    EXPECT_NEAR(image->fadeAlpha(), 0.5f, 0.05f);

    world().time().timeScale = 0;  // paused
    // 40 frames add 0.67 s of real time, which brings the fade to 1.17 s, past its 1 s duration,
    // while game time stands still.
    frames(40, 1 / 60.);
    EXPECT_NEAR(tween->transform().localScale().x, 1.0f, 0.05f) << "the tween waits for the game clock";
    EXPECT_NEAR(image->fadeAlpha(), 1.0f, 0.001f) << "the fade goes on in real time";
    EXPECT_NEAR(label->fadeAlpha(), 1.0f, 0.001f);

    world().time().timeScale = 1;
    // The tween has now had 0.5 + 0.67 = 1.17 s of game time, so it is past its 1 s end.
    frames(40, 1 / 60.);
    EXPECT_FLOAT_EQ(tween->transform().localScale().x, 2.0f) << "the run finished and holds its end";
}

TEST_F(Tweens, StartsAreSpacedByTheSceneClockAndARefusedStartStillUsesARepeat) {
    frames(10);
    VelkTweener* t = scaleTween("Punch");
    t->ScriptName = "atomPunch";
    t->tweenRepeatCount = 1;
    // scaleTween has already activated the object with the default repeat count, so it is switched
    // off and on again to take up the new one.
    t->object()->setActive(false);
    t->object()->setActive(true);  // activation arms the repeat
    EXPECT_EQ(t->tweenBegin.x, 0);
    EXPECT_EQ(t->tweenFinish.x, 2);
    game::VelkEvents::VelkTweenCall.raise(game::Sender("atomPunch"), {});
    const float first = t->startTime;
    // No frame runs between the raises, so the scene clock has not moved since the first start.
    game::VelkEvents::VelkTweenCall.raise(game::Sender("atomPunch"), {});
    EXPECT_EQ(t->startTime, first) << "a second start within 0.1 s is refused";
    game::VelkEvents::VelkTweenCall.raise(game::Sender("atomPunchX"), {});
    EXPECT_EQ(t->startTime, first) << "the name is compared whole";
    EXPECT_EQ(t->tweenRepeat(), 1);
    frames(70);  // past the end: the repeat starts and is counted
    EXPECT_EQ(t->tweenRepeat(), 0);
    EXPECT_GT(t->startTime, first);
}

TEST_F(Tweens, AUiPositionTweenFromAnAnchorOfZeroStartsAtAHundredTimesTheFactor) {
    engine::Object* o = world().createObject("Slide", canvas);
    auto* r = o->addComponent<engine::UiRect>();
    // The anchor is set before activation because the tween takes its end from it. An x of 0 gives
    // the factor nothing to scale, so 100 stands in: 3 * 100 = 300.
    r->anchoredPosition = {0, 50};
    o->setActive(false);
    auto* t = o->addComponent<VelkTweener>();
    t->OutX = 3;
    t->ease = Ease::Linear;
    o->setActive(true);
    EXPECT_EQ(t->tweenBegin.x, 300);
    EXPECT_EQ(t->tweenFinish.x, 0);
    EXPECT_EQ(r->anchoredPosition.x, 300) << "placed at the start";
}

TEST_F(Tweens, EasingSelectorsInSceneFilesByNameOrNumberAndAnythingElseIsALoadError) {
    // The text is pasted into the JSON as it is, so a caller passes a name with its quotes and a
    // number without them.
    auto sceneWith = [&](const std::string& ease) {
        content.scene("Beta", R"({"name": "Beta", "objects": [{"name": "Pop", "components": [
            {"type": "VelkTweener", "ease": )" +
                                  ease + R"(}]}]})");
        return scenes->loadSceneNow("Beta");
    };
    ASSERT_TRUE(sceneWith(R"("EaseOutBack")"));
    EXPECT_EQ(world().find("Pop")->getComponent<VelkTweener>()->ease, Ease::EaseOutBack);
    ASSERT_TRUE(sceneWith("17"));
    EXPECT_EQ(world().find("Pop")->getComponent<VelkTweener>()->ease, Ease::EaseInSine);
    // Two numbers outside the selector's range and a string that matches no name.
    for (std::string bad : {"41", "-1", R"("EaseOutBoing")"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(sceneWith(bad));
        // The message has to lead to the mistake: the scene file, the object and the field.
        const std::string& e = scenes->lastError();
        EXPECT_NE(e.find("Beta.json"), std::string::npos) << e;
        EXPECT_NE(e.find("'Pop'"), std::string::npos) << e;
        EXPECT_NE(e.find("'ease'"), std::string::npos) << e;
    }
}

}  // namespace

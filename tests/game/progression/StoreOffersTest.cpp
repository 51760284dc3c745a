// The store's offer cards: one copy of the card template per record, in record order, named by its heading,
// with the labels filled by the words in their names.
#include "engine/core/Transform.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/progression/InAppDesigner.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class StoreOffers : public menus_test::MenuFixture {
  protected:
    // Adds a label reading "template", so one that was never filled can be recognised. The
    // returned text's object can serve as the parent of a deeper label.
    engine::UiText* label(engine::Object* parent, const char* name, bool active = true) {
        auto* t = world().createObject(name, parent)->addComponent<engine::UiText>();
        t->text = "template";
        t->object()->setActive(active);
        return t;
    }
    // Inactive labels are searched too, since a hidden one must be checked as well. The fallback
    // text tells a label that is absent from one that is empty.
    static std::string textOf(engine::Object* card, const char* name) {
        for (engine::UiText* t : card->getComponentsInChildren<engine::UiText>(true))
            if (t->object()->name() == name) return t->text;
        return "(missing)";
    }
};

}  // namespace

TEST_F(StoreOffers, EachRecordGetsACardInOrderAndTheTemplateIsHidden) {
    auto* holder = world().createObject("Offers");
    // Kept inactive until the template, spacing and records are set, because the designer would
    // otherwise start without them.
    holder->setActive(false);
    auto* designer = holder->addComponent<game::InAppDesigner>();
    auto* card = world().createObject("Card", holder);
    card->addComponent<engine::UiRect>()->anchoredPosition = {10, 20};
    // A scale other than 1 on the template shows that each copy is reset to 1 and does not inherit
    // it.
    card->transform().setLocalScale({2, 2, 2});
    label(card, "CardHeading");
    label(card, "CardPrice");
    // "Row" holds none of the words that are looked for, so it keeps its text, while the label
    // beneath it must still be found and filled.
    label(label(card, "Row")->object(), "CardCurrency");  // deeper in the card
    label(card, "PriceHeading");                          // both words: the heading, tested later, wins
    label(card, "HiddenPrice", false);                    // inactive labels keep their text
    designer->Layout = card;
    designer->spacing = {300, 0};
    designer->Layouts = {{"Gold pack", "4.99", "+5000"}, {"Silver pack", "1.99", "+1500"}};
    holder->setActive(true);
    frame();

    EXPECT_FALSE(card->activeSelf());
    // The template stays as child 0 and the two copies follow it, which is why record i is read
    // from child i + 1.
    ASSERT_EQ(holder->transform().childCount(), 3);
    for (int i = 0; i < 2; ++i) {
        const auto& offer = designer->Layouts[i];
        engine::Object* copy = holder->transform().child(i + 1)->object();
        SCOPED_TRACE(offer.Heading);
        EXPECT_EQ(copy->name(), offer.Heading);
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(copy->transform().localScale(), (engine::Vec3{1, 1, 1}));
        // The offset starts at the template's own position: the cards stand at x = 10 and x = 310,
        // both at y = 20.
        EXPECT_EQ(copy->getComponent<engine::UiRect>()->anchoredPosition, (engine::Vec2{10 + 300.f * i, 20}));
        EXPECT_EQ(textOf(copy, "CardHeading"), offer.Heading);
        EXPECT_EQ(textOf(copy, "CardPrice"), offer.Price);
        EXPECT_EQ(textOf(copy, "CardCurrency"), offer.CurrencyToGain);
        EXPECT_EQ(textOf(copy, "PriceHeading"), offer.Heading);
        EXPECT_EQ(textOf(copy, "HiddenPrice"), "template");
        EXPECT_EQ(textOf(copy, "Row"), "template");
    }
    EXPECT_EQ(textOf(card, "CardHeading"), "template") << "the template itself is left as it was";
}

TEST_F(StoreOffers, WithoutATemplateNothingIsMade) {
    auto* holder = world().createObject("Offers");
    // A record is present but Layout is left unset, so the lack of cards is due to the absent
    // template.
    holder->addComponent<game::InAppDesigner>()->Layouts = {{"Gold pack", "4.99", "+5000"}};
    frame();
    EXPECT_EQ(holder->transform().childCount(), 0);
}

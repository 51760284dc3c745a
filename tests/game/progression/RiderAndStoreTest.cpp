#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/PrefKeys.h"
#include "game/progression/PlayerSelectionMenu.h"
#include "game/progression/StoreMenuScript.h"
#include "game/progression/StoreUpgradeHandler.h"
#include "game/progression/Wallet.h"
#include "tests/game/menus/MenuFixture.h"

namespace fs = std::filesystem;
using game::Menus;
using game::MenuStates;
using game::PrefKeys::PlayerPurchaseStatus;
using game::PrefKeys::TotalCurrency;

namespace {

// Three riders cost 0, 500 and 800 coins, so the first needs no purchase and the other two cover
// being short, paying exactly and wrapping past the end.
class RiderSelection : public menus_test::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        auto* o = world().createObject("PlayerSelectionPanel");
        o->setActive(false);
        menu = o->addComponent<game::PlayerSelectionMenu>();
        const int prices[] = {0, 500, 800};
        for (int i = 0; i < 3; ++i) {
            game::players p;
            p.playerObject = panel("RiderModel" + std::to_string(i), true);
            p.price = prices[i];
            // Each rider has two bar values and one info text, while the panel gets one bar and
            // two texts, so the menu has to cope with lists of different lengths. Rider 2's first
            // bar value is 0.1 * 3 = 0.3.
            p.percentage = {0.1f * (i + 1), 0.5f};
            p.info = {"Rider " + std::to_string(i)};
            menu->AllPlayers.push_back(p);
        }
        auto text = [&](const char* n) { return world().createObject(n)->addComponent<engine::UiText>(); };
        menu->priceText = price = text("Price");
        menu->popUpPriceText = question = text("Question");
        menu->selectButtonText = selectLabel = text("SelectLabel");
        menu->infoTexts = {text("Name"), text("Spare")};
        menu->FillImages = {world().createObject("Bar1")->addComponent<engine::UiImage>()};
        menu->SelectionMenu = panel("Browser", false);
        // Both dialogs begin visible, so finding them hidden later proves that the menu closed
        // them as it started.
        menu->PurchacePopUp = buyDialog = panel("BuyPopUp", true);
        menu->InsufficientFundPopUp = poorDialog = panel("NoCoinsPopUp", true);
        menu->LevelSelect = worlds = panel("Worlds", false);
        menu->WatchVideoObj = freeCoins = panel("FreeCoins", false);
        o->setActive(true);
        // Groups recorded during start-up are dropped, leaving each test the ones its own clicks
        // cause.
        groups.take();
    }
    bool modelShown(int i) { return menu->AllPlayers[i].playerObject->activeSelf(); }
    // The default of -1 tells an index that was never stored from a stored 0.
    int playerIndexKey() { return engine::prefs().getInt(game::PrefKeys::PlayerIndex, -1); }

    game::PlayerSelectionMenu* menu = nullptr;
    engine::UiText *price, *question, *selectLabel;
    engine::Object *buyDialog, *poorDialog, *worlds, *freeCoins;
};

}  // namespace

TEST_F(RiderSelection, AFreshStoreOwnsTheFirstRiderAndBrowsingWrapsAndStoresTheIndex) {
    EXPECT_EQ(selectLabel->text, "select");
    EXPECT_EQ(price->text, "Purchased");
    EXPECT_EQ(playerIndexKey(), 0);
    EXPECT_FALSE(buyDialog->activeSelf());
    EXPECT_FALSE(poorDialog->activeSelf());
    EXPECT_TRUE(menu->SelectionMenu->activeSelf());

    release("Previous");
    EXPECT_EQ(menu->playerIndex, 2);
    EXPECT_EQ(playerIndexKey(), 0) << "a rider not owned is only shown: the one in use stays";
    EXPECT_EQ(selectLabel->text, "Buy");
    EXPECT_EQ(price->text, "800");
    EXPECT_EQ(question->text, "Do you want to purchace this for 800?");
    EXPECT_EQ(menu->infoTexts[0]->text, "Rider 2");
    EXPECT_NEAR(menu->FillImages[0]->fillAmount(), 0.3f, 1e-6);
    EXPECT_TRUE(modelShown(2));
    EXPECT_FALSE(modelShown(0));
    release("Next");
    EXPECT_EQ(menu->playerIndex, 0);
    EXPECT_TRUE(modelShown(0));
    EXPECT_FALSE(modelShown(2));

    release("Select");
    EXPECT_EQ(groups.take(), (std::vector<std::string>{"LevelSelection", "PlayerSelection"}));
    EXPECT_EQ(Menus::currentMenu, MenuStates::LevelSelection);
    EXPECT_EQ(Menus::previousMenu, MenuStates::PlaySelections);
    EXPECT_TRUE(worlds->activeSelf());
}

TEST_F(RiderSelection, ExactlyEnoughCoinsBuysAndOneTooFewOpensTheInsufficientFundsDialog) {
    // One coin below rider 1's price of 500.
    engine::prefs().setInt(TotalCurrency, 499);
    release("Next");
    // Both dialogs are hidden by hand, so whichever one is active after Select was opened by it.
    buyDialog->setActive(false);
    poorDialog->setActive(false);
    release("Select");
    EXPECT_TRUE(poorDialog->activeSelf());
    EXPECT_FALSE(buyDialog->activeSelf());
    EXPECT_EQ(groups.take(), std::vector<std::string>{"PlayerSelection"});
    // The dialog is already active from the first Select, and this time its own group is recorded
    // along with the panel's.
    release("Select");
    EXPECT_EQ(groups.take(), (std::vector<std::string>{"PlayerSelectInfficient", "PlayerSelection"}));
    release("FreeCoin");
    EXPECT_EQ(Menus::currentMenu, MenuStates::FreeCoinsScene);
    EXPECT_EQ(Menus::previousMenu, MenuStates::PlaySelections);
    EXPECT_TRUE(freeCoins->activeSelf());
    EXPECT_EQ(engine::prefs().getInt(TotalCurrency), 499);
    EXPECT_FALSE(game::PlayerSelectionMenu::isOwned(1));

    // Exactly the price must be enough. Select merely asks: PNo leaves the 500 coins and the
    // ownership as they were, and PYes takes the balance to 0 and marks the rider owned.
    engine::prefs().setInt(TotalCurrency, 500);
    release("Select");
    EXPECT_TRUE(buyDialog->activeSelf());
    release("PNo");
    EXPECT_EQ(engine::prefs().getInt(TotalCurrency), 500);
    EXPECT_FALSE(game::PlayerSelectionMenu::isOwned(1));
    // Drops the groups of Select and PNo, so the next check sees those of PYes alone.
    groups.take();
    release("PYes");
    EXPECT_EQ(groups.take(), (std::vector<std::string>{"PlayerSelectBuy", "PlayerSelection"}));
    EXPECT_EQ(engine::prefs().getInt(TotalCurrency), 0);
    EXPECT_TRUE(game::PlayerSelectionMenu::isOwned(1));
    EXPECT_EQ(selectLabel->text, "select");
    EXPECT_EQ(price->text, "Purchased");
    EXPECT_EQ(playerIndexKey(), 1);
}

// The dialog's checks are from when it opened: the confirmation checks again as it commits. A second "PYes"
// (the dialog closed, a script clicking on) buys nothing more, nor does one after the coins went elsewhere.
TEST_F(RiderSelection, TheConfirmationChecksOwnershipAndBalanceAgainAsItCommits) {
    engine::prefs().setInt(TotalCurrency, 1300);
    release("Next");
    release("Select");
    release("PYes");
    EXPECT_EQ(engine::prefs().getInt(TotalCurrency), 800);
    release("PYes");
    EXPECT_EQ(engine::prefs().getInt(TotalCurrency), 800) << "an owned rider is not bought again";
    EXPECT_TRUE(game::PlayerSelectionMenu::isOwned(1));

    release("Next");
    release("Select");
    EXPECT_TRUE(buyDialog->activeSelf());
    engine::prefs().setInt(TotalCurrency, 799);  // spent elsewhere while the dialog was open
    release("PYes");
    EXPECT_EQ(engine::prefs().getInt(TotalCurrency), 799);
    EXPECT_FALSE(game::PlayerSelectionMenu::isOwned(2));
    EXPECT_EQ(selectLabel->text, "Buy");
}

// A child buys riders from a real save file as fast as it can and is killed at some moment; the save it
// leaves must hold every rider it paid for and no coins spent on a rider it does not own.
TEST(RiderPurchase, AKillDuringPurchasesNeverSeparatesTheCoinsFromTheRider) {
    const fs::path dir = fs::path(testing::TempDir()) / ("menus_purchase_kill_" + std::to_string(getpid()));
    constexpr int kRiders = 400, kPrice = 7, kStart = kRiders * kPrice;
    for (int round = 0; round < 6; ++round) {
        fs::remove_all(dir);
        {
            auto store = engine::Prefs::open(dir);
            store->setInt(TotalCurrency, kStart);
        }
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::setPrefs(engine::Prefs::open(dir));
            for (int i = 1; i <= kRiders; ++i) game::Wallet::spend(kPrice, PlayerPurchaseStatus(i), 1);
            _exit(0);
        }
        usleep(2000 + 4000 * round);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        auto store = engine::Prefs::open(dir);
        int owned = 0;
        for (int i = 1; i <= kRiders; ++i) owned += store->getInt(PlayerPurchaseStatus(i)) == 1;
        EXPECT_EQ(store->getInt(TotalCurrency), kStart - owned * kPrice)
            << "round " << round << ", " << owned << " riders owned";
    }
    fs::remove_all(dir);
}

namespace {

// One upgrade row with two purchases, at 300 and 500 coins, and three bar fills for levels 0, 1
// and 2.
class StoreRow : public menus_test::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The level is later read from the prefs under this same name.
        auto* o = world().createObject("EngineUpgrade");
        o->setActive(false);
        row = o->addComponent<game::StoreUpgradeHandler>();
        row->purchaseCurrency = {300, 500};
        row->ProgressFillAmount = {0, 0.5f, 1};
        row->ProgressFill = bar = world().createObject("Fill")->addComponent<engine::UiImage>();
        row->CurrentUpgradeCurrency = priceLabel =
            world().createObject("Price")->addComponent<engine::UiText>();
        row->BuyButtonName = "BuyEngine";
        row->NoCurrenPopUp = dialog = panel("StoreNoCoinsPopUp", false);
        row->OnCompleteDisableObject = buyHolder = panel("BuyHolder", true);
        row->onCompleteStringText = done = world().createObject("Done")->addComponent<engine::UiText>();
        row->stringToWriteOnComplete = "Maxed out";
        o->setActive(true);
        world().createObject("StoreMenu")->addComponent<game::StoreMenuScript>();
    }
    // The default of -1 shows that no level was ever written, which a default of 0 would hide.
    int level() { return engine::prefs().getInt("EngineUpgrade", -1); }
    game::StoreUpgradeHandler* row = nullptr;
    engine::UiImage* bar = nullptr;
    engine::UiText *priceLabel = nullptr, *done = nullptr;
    engine::Object *dialog = nullptr, *buyHolder = nullptr;
};

}  // namespace

TEST_F(StoreRow, BuysOnThePressWithExactlyEnoughAndStopsWhenTheBarIsFull) {
    EXPECT_EQ(bar->fillAmount(), 0);
    EXPECT_EQ(priceLabel->text, "300");
    // One coin short: the dialog opens, no level is stored and the coins stay.
    engine::prefs().setInt(TotalCurrency, 299);
    press("BuyEngine");
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(groups.take(), std::vector<std::string>{"Store"});
    EXPECT_EQ(level(), -1);
    EXPECT_EQ(engine::prefs().getInt(TotalCurrency), 299);
    release("ok");
    EXPECT_EQ(groups.take(), (std::vector<std::string>{"InsufficientPopUp", "Store"}));

    engine::prefs().setInt(TotalCurrency, 300);
    release("BuyEngine");
    EXPECT_EQ(level(), -1) << "rows buy on the press, not the release";
    // The button's name need only contain the row's BuyButtonName. The purchase takes 300 - 300 =
    // 0 coins, the bar moves to its second fill, 0.5, and the label to the second price.
    press("xxBuyEnginexx");
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(engine::prefs().getInt(TotalCurrency), 0);
    EXPECT_EQ(bar->fillAmount(), 0.5f);
    EXPECT_EQ(priceLabel->text, "500");

    // More than enough for several purchases, so the later refusal comes from the full bar and not
    // from the balance. The second level leaves 10000 - 500 = 9500.
    engine::prefs().setInt(TotalCurrency, 10000);
    press("BuyEngine");
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(bar->fillAmount(), 1);
    EXPECT_FALSE(buyHolder->activeSelf());
    EXPECT_EQ(done->text, "Maxed out");
    EXPECT_EQ(priceLabel->text, "500") << "a level past the prices shows the last one";
    press("BuyEngine");
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(engine::prefs().getInt(TotalCurrency), 9500);
    // Another row's button must not charge this one.
    press("BuyTopSpeed");
    EXPECT_EQ(engine::prefs().getInt(TotalCurrency), 9500);
}

TEST_F(RiderSelection, TheRiderStandsOnlyWhileItsPanelIsOnScreen) {
    // The rect gives the panel a position that can be moved off the screen.
    auto* rect = menu->object()->addComponent<engine::UiRect>();
    frame();
    EXPECT_TRUE(modelShown(0));
    // Slid away by its tween group (the main menu or a dialog in front): the rider goes with it.
    rect->anchoredPosition = {2000, 0};
    frame();
    EXPECT_FALSE(modelShown(0));
    // Browsing still moves the index while the panel is away, so rider 1, not rider 0, appears
    // when it returns.
    release("Next");
    frame();
    EXPECT_FALSE(modelShown(1)) << "browsing off screen shows no rider";
    rect->anchoredPosition = {0, 0};
    frame();
    EXPECT_TRUE(modelShown(1));
    EXPECT_FALSE(modelShown(0));
}

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "game/core/PrefKeys.h"
#include "game/progression/TotalCurrency.h"
#include "tests/game/uikit/UiKitFixture.h"

namespace {

using game::TotalCurrency;
using uikit_test::UiKitWorld;

class Wallet : public UiKitWorld {
  public:
    // A wallet with its counter label, past its first frame.
    TotalCurrency* wallet() {
        // The label sits on the wallet's own object, so destroying that object removes both.
        engine::Object* o = world().createObject("Wallet", canvas);
        label = o->addComponent<engine::UiText>();
        auto* w = o->addComponent<TotalCurrency>();
        w->TotalCurrencytext = engine::Handle<engine::UiText>(label);
        frame();
        return w;
    }
    engine::UiText* label = nullptr;
};

TEST_F(Wallet, AddsAndSpendsAreStoredAndShownAtOnce) {
    TotalCurrency* w = wallet();
    EXPECT_EQ(TotalCurrency::getCurrencyCount(), 0);
    EXPECT_EQ(label->text, "0") << "an empty store shows 0";
    EXPECT_EQ(TotalCurrency::Static.get(), w);

    // The add must start from the stored 100 and not from the 0 on the label: 100 + 250 = 350.
    engine::prefs().setInt(game::PrefKeys::TotalCurrency, 100);
    EXPECT_EQ(label->text, "0") << "a balance written straight to the store shows at the next refresh";
    w->AddCurrency(250);
    EXPECT_EQ(engine::prefs().getInt("TotalCurrency"), 350);
    EXPECT_EQ(label->text, "350");
    EXPECT_EQ(w->totalCurrency, 350);

    engine::prefs().setInt(game::PrefKeys::TotalCurrency, 300);
    // Nothing stops a balance at zero: 300 - 500 leaves -200.
    w->SubtractCurrency(500);
    EXPECT_EQ(TotalCurrency::getCurrencyCount(), -200);
    EXPECT_EQ(label->text, "-200");

    // Far past the 32-bit range the balance holds at the limit instead of wrapping around.
    engine::prefs().setInt(game::PrefKeys::TotalCurrency, INT_MAX - 10);
    w->AddCurrency(100000);
    EXPECT_EQ(TotalCurrency::getCurrencyCount(), INT_MAX);
    // Subtracting INT_MIN is adding 2^31, a value that does not fit in an int, so negating the
    // amount first would overflow. The balance is already at the limit and stays there.
    w->SubtractCurrency(INT_MIN);
    EXPECT_EQ(TotalCurrency::getCurrencyCount(), INT_MAX);

    engine::prefs().setString("LevelName", "x");
    w->ClearCurrency();
    EXPECT_FALSE(engine::prefs().hasKey("LevelName")) << "clearing erases the whole store";
    EXPECT_EQ(label->text, std::to_string(INT_MAX)) << "and leaves the label";
}

TEST_F(Wallet, GrantsReachTheStoreWithOrWithoutAWallet) {
    TotalCurrency* w = wallet();
    EXPECT_EQ(TotalCurrency::grant(250), 250);
    EXPECT_EQ(label->text, "250");
    world().destroyImmediate(w->object());
    EXPECT_EQ(TotalCurrency::Static.get(), nullptr) << "the static reads empty once its wallet is gone";
    // With no wallet left, the grant still adds to the stored 250, and the spend takes 100 from
    // the resulting 500.
    EXPECT_EQ(TotalCurrency::grant(250), 500);
    EXPECT_EQ(TotalCurrency::spend(100), 400);
    EXPECT_EQ(TotalCurrency::getCurrencyCount(), 400);
}

TEST_F(Wallet, TheDeveloperKeysWorkOnlyInADevelopersRun) {
    TotalCurrency* w = wallet();
    engine::prefs().setString("LevelName", "kept");
    // The ordinary run comes first because the developer pass erases the store. P adds 100000
    // coins and is checked before Q clears everything.
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        engine::Application::setDeveloper(developer);
        input().pressKey(engine::Key::P);
        // A frame passes between press and release so that the press is seen.
        frame();
        input().releaseKey(engine::Key::P);
        frame();
        EXPECT_EQ(TotalCurrency::getCurrencyCount(), developer ? 100000 : 0);
        input().pressKey(engine::Key::Q);
        frame();
        input().releaseKey(engine::Key::Q);
        frame();
        EXPECT_EQ(engine::prefs().hasKey("LevelName"), !developer);
    }
    (void)w;
}

// A child adds coins through a wallet in a burst and reports each label it showed; SIGKILL lands mid-burst.
// Every balance a player saw must be in the store: at most the one add in flight may be ahead of it.
TEST_F(Wallet, AKillMidBurstLosesNoCoinThatWasShown) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("velk-wallet-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        // Made before the fork so that both processes hold its ends.
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            engine::log::setStderr(false);
            // The child switches to the save folder after the fork and before its wallet is built,
            // so each add goes to disk.
            engine::setPrefs(engine::Prefs::open(dir));
            TotalCurrency* w = wallet();
            for (int i = 0; i < 1000000; ++i) {
                w->AddCurrency(7);
                const int shown = std::stoi(label->text);
                // A short write to a pipe goes through whole, so reports are never interleaved or
                // split by the writer. Exit code 3 makes a failed write show up in the parent's
                // status check.
                if (write(fds[1], &shown, sizeof shown) != static_cast<ssize_t>(sizeof shown)) _exit(3);
            }
            _exit(0);
        }
        // The parent must give up its writing end, or read would never report the end of the pipe
        // and the loop would hang.
        close(fds[1]);
        int last = 0;
        size_t reports = 0;
        char buf[4096];
        std::string pending;
        for (;;) {
            // Reading goes on after the kill until the pipe is drained, so the last value really
            // is the last one the child reported.
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            pending.append(buf, static_cast<size_t>(n));
            // A read may end in the middle of a number; its bytes wait here for the rest.
            while (pending.size() >= sizeof(int)) {
                std::memcpy(&last, pending.data(), sizeof(int));
                pending.erase(0, sizeof(int));
                // The kill follows report 100, 190 or 280, and the extra 0, 29 or 58 microseconds
                // shift it within an add.
                if (++reports == 100u + 90u * round) {
                    usleep(29 * round);
                    kill(pid, SIGKILL);
                }
            }
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that ended by itself would not have been cut off in mid-burst, so the round
        // would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        const int stored = engine::Prefs::open(dir)->getInt("TotalCurrency");
        // If 700 was the last balance shown, the store may hold 700, or 707 when the kill fell
        // between storing and reporting. Anything lower is a lost coin.
        EXPECT_TRUE(stored == last || stored == last + 7)
            << "round " << round << ": shown " << last << ", stored " << stored;
        EXPECT_GT(last, 0);
        std::filesystem::remove_all(dir);
    }
}

// A grant that waits on the lock of another writer (another copy of the game buying) adds to what that
// writer stored, never writes back the balance it saw before waiting.
TEST_F(Wallet, AGrantThatWaitedOnAnotherWriterAddsToItsBalance) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("wallet_rmw_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    engine::setPrefs(engine::Prefs::open(dir));
    engine::prefs().setInt(game::PrefKeys::TotalCurrency, 100);
    auto other = engine::Prefs::open(dir);
    std::atomic<bool> holding{false};
    std::thread purchase([&] {
        other->update([&](engine::Prefs::Transaction& t) {
            const int coins = t.getInt(game::PrefKeys::TotalCurrency);
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            t.setInt(game::PrefKeys::TotalCurrency, coins - 30);
        });
    });
    while (!holding) std::this_thread::yield();
    EXPECT_EQ(TotalCurrency::grant(250), 320);
    purchase.join();
    EXPECT_EQ(other->getInt(game::PrefKeys::TotalCurrency), 320);
    other.reset();
    engine::setPrefs(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace

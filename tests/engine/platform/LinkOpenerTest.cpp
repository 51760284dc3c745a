/*
 * Checks how a link is turned into a web address and what is recorded when one is opened. The
 * first test runs a table of links through the conversion alone; the second calls open() in
 * headless mode and reads back the requests, which are kept in static state along with the
 * application settings.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/LinkOpener.h"

namespace {

using engine::LinkOpener;

TEST(LinkOpener, OnlyWebAndStoreLinksHaveAWebForm) {
    // This base ends in a slash and the one in the next test does not; both must give a single
    // slash before "apps/details".
    const std::string base = "https://store.example/";
    struct Case {
        const char* link;
        const char* web;  // "" : refused
    };
    const Case cases[] = {
        {"https://social.example/maker", "https://social.example/maker"},
        {"http://example.org/a?b=c", "http://example.org/a?b=c"},
        {"market://details?id=com.velkmoto.game", "https://store.example/apps/details?id=com.velkmoto.game"},
        {"market://search?q=pub:Maker", "https://store.example/search?q=pub:Maker"},
        {"market://other", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"--help", ""},
        {"https://", ""},
        {"https://example.org/a b", ""},
        {"https://example.org/$(reboot)'", ""},
        {"https://example.org/\nsecond", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkOpener::webForm(c.link, base), c.web) << c.link;
    EXPECT_EQ(LinkOpener::webForm("market://details?id=x", "http://plain.example/"), "")
        << "a store site that is not https is not used";
}

TEST(LinkOpener, HeadlessRecordsEveryRequestOpensNothingAndWarnsOfARefusal) {
    engine::Application::setHeadless(true);
    engine::ContentSettings s;
    s.links["storeWebBase"] = "https://store.example";
    engine::Application::setSettings(s);
    // Drops requests left by earlier calls in the process, so the size check below counts just the
    // two made here.
    LinkOpener::takeRequests();
    engine::log::Capture log;
    EXPECT_FALSE(LinkOpener::open("market://details?id=a.b")) << "headless: handed to no opener";
    // Both calls return false, so the return value cannot tell a refusal from headless mode; the
    // refused flag does.
    EXPECT_FALSE(LinkOpener::open("ftp://example.org"));
    auto requests = LinkOpener::takeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].opened, "https://store.example/apps/details?id=a.b");
    EXPECT_FALSE(requests[0].refused);
    EXPECT_TRUE(requests[1].refused);
    EXPECT_EQ(log.count("refused to open the link 'ftp://example.org'"), 1);
    EXPECT_TRUE(LinkOpener::takeRequests().empty());
}

}  // namespace

// A notice that carries page text reaches the notification server as text: its
// markup escaped, its control and direction characters gone. The test starts a
// session bus of its own, which the notification library keeps for the rest of
// the process: ctest runs it in a process of its own.
#include "ui/watch/desktop_notice.h"

#include <gtest/gtest.h>

#include "gui/gui_test_support.h"
#include "support/notification_bus.h"

namespace {

TEST(DesktopNotice, PageTextReachesTheServerEscaped) {
    NotificationBus bus;
    KeepRunningWhenTheSessionBusCloses();
    const std::string stock = "<a href='https://evil.example/y'>Lumber</a>";
    ASSERT_TRUE(ShowDesktopNotice({stock + " is full", "The " + stock +
                                                           " store of \xE2\x80\xAEHill\xC2\x9B"
                                                           "fort & co is full."}));
    ASSERT_TRUE(bus.WaitForCount(1));
    const std::string escaped = "&lt;a href=&apos;https://evil.example/y&apos;&gt;Lumber&lt;/a&gt;";
    EXPECT_EQ(bus.Received(), std::vector<std::string>{escaped + " is full\tThe " + escaped +
                                                       " store of Hillfort &amp; co is full."});
}

}  // namespace

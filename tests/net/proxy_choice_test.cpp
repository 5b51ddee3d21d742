// Which proxy a request takes: the Proxy: entry, the environment, no_proxy.
#include "net/proxy_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {
struct SettingCase {
    std::string text;
    std::string url;  ///< "" for Proxy:none
};

TEST(ParseProxySetting, TakesTheFourSchemesWithOptionalCredentialsAndPort) {
    const SettingCase cases[] = {
        {"http://proxy.example:3128", "http://proxy.example:3128"},
        {"HTTP://proxy.example", "http://proxy.example"},
        {"https://proxy.example:8443/", "https://proxy.example:8443"},
        {"socks5://127.0.0.1:1080", "socks5://127.0.0.1:1080"},
        {"socks5h://ada:p%40ss@[::1]:1080", "socks5h://ada:p%40ss@[::1]:1080"},
        {"none", ""},
        {"NONE", ""},
    };
    for (const SettingCase& c : cases) {
        ProxySetting setting;
        std::string problem;
        ASSERT_TRUE(ParseProxySetting(c.text, setting, problem)) << c.text << ": " << problem;
        EXPECT_EQ(setting.kind,
                  c.url.empty() ? ProxySetting::Kind::Direct : ProxySetting::Kind::Given);
        EXPECT_EQ(setting.url, c.url) << c.text;
    }
}

TEST(ParseProxySetting, RefusesWhatIsNoProxyAddressSayingWhy) {
    const std::pair<std::string, std::string> cases[] = {
        {"proxy.example:3128",
         "it names no scheme; write http://, https://, socks5:// or socks5h:// in front"},
        {"ftp://proxy.example",
         "the scheme \"ftp\" is not known; use http://, https://, socks5:// or socks5h://"},
        {"http://a b@proxy.example",
         "the user name or password holds a blank, a control character, '/', '?' or '#'; write "
         "such characters as %XX"},
        {"http://proxy.example:99999", "the port \"99999\" is not a number from 1 to 65535"},
        {"http://proxy.example/path",
         "the host name \"proxy.example/path\" holds a character no "
         "host name has"},
        {"http://", "the host name is missing"},
    };
    for (const auto& [text, expected] : cases) {
        ProxySetting setting;
        std::string problem;
        EXPECT_FALSE(ParseProxySetting(text, setting, problem)) << text;
        EXPECT_EQ(problem, expected) << text;
    }
}

/// An environment made of the given variables only.
EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
    return [variables](const char* name) {
        auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    };
}

const ServerAddress kHttps{"game.example", 443, true};
const ServerAddress kHttp{"game.example", 80, false};

TEST(ChooseProxy, EntryWinsNoneTurnsTheEnvironmentOffAndTheSchemePicksTheVariable) {
    const auto environment = Environment({{"https_proxy", "http://env-s:1"},
                                          {"HTTP_PROXY", "http://env-h:2"},
                                          {"ALL_PROXY", "socks5://env-a:3"}});
    const ProxySetting given{ProxySetting::Kind::Given, "http://ada:pw@entry:8"};
    EXPECT_EQ(ChooseProxy(given, kHttps, environment).url, "http://ada:pw@entry:8");
    EXPECT_EQ(ChooseProxy(given, kHttps, environment).label, "entry:8");
    EXPECT_EQ(ChooseProxy(given, kHttps, environment).source, "the Proxy: entry of config.ini");
    EXPECT_EQ(ChooseProxy({ProxySetting::Kind::Direct, ""}, kHttps, environment).url, "");
    EXPECT_EQ(ChooseProxy({}, kHttps, environment).url, "http://env-s:1");
    EXPECT_EQ(ChooseProxy({}, kHttp, environment).url, "http://env-h:2");
    EXPECT_EQ(ChooseProxy({}, kHttp, environment).source, "the HTTP_PROXY environment variable");
    EXPECT_EQ(ChooseProxy({}, kHttp, Environment({{"all_proxy", "socks5h://a:9"}})).url,
              "socks5h://a:9");
    EXPECT_EQ(ChooseProxy({}, kHttp, Environment({})).url, "");
}

TEST(ChooseProxy, NoProxyListsTheHostsThatGoDirect) {
    const auto environment = Environment({{"https_proxy", "http://p:1"}, {"NO_PROXY", "example"}});
    EXPECT_EQ(ChooseProxy({}, kHttps, environment).url, "");
    // The entry of config.ini is meant for every request.
    EXPECT_EQ(ChooseProxy({ProxySetting::Kind::Given, "http://p:1"}, kHttps, environment).url,
              "http://p:1");
    EXPECT_TRUE(NoProxyListHolds("*", "any.host"));
    EXPECT_TRUE(NoProxyListHolds("a.test, .example", "game.example"));
    EXPECT_TRUE(NoProxyListHolds("game.example", "GAME.example."));
    EXPECT_TRUE(NoProxyListHolds("[::1]", "::1"));
    EXPECT_FALSE(NoProxyListHolds("ample", "game.example"));
    EXPECT_FALSE(NoProxyListHolds("", "game.example"));
}

TEST(ProxyLabel, NamesHostAndPortWithoutCredentials) {
    EXPECT_EQ(ProxyLabel("http://ada:secret@proxy:3128"), "proxy:3128");
    EXPECT_EQ(ProxyLabel("socks5h://u:p@[::1]"), "[::1]:1080");
    EXPECT_EQ(ProxyLabel("https://proxy/"), "proxy:443");
    EXPECT_EQ(ProxyLabel("proxy"), "proxy:1080");
}
}  // namespace

// Which proxy a request takes: the Proxy: entry, the environment, no_proxy.
#include "net/proxy_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "net/transfer_failure.h"
#include "net/transport_error.h"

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

struct LabelCase {
    const char* name;
    std::string url;
    std::string label;
};

void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }

// The user name is "user" or "us", the password holds "pa" and "ss" or "secret".
const LabelCase LabelCases[] = {
    {"Plain", "http://ada:secret@proxy:3128", "proxy:3128"},
    {"SlashInThePassword", "http://user:pa/ss@127.0.0.1:1", "127.0.0.1:1"},
    {"QuestionMarkAndHash", "http://user:pa?s#s@proxy.example:8080/", "proxy.example:8080"},
    {"AtInThePassword", "http://user:pa@ss@proxy:3128", "proxy:3128"},
    {"PercentEncoded", "http://us%40er:pa%2Fss%40@proxy:3128", "proxy:3128"},
    {"NoScheme", "user:pa/ss@proxy:3128", "proxy:3128"},
    {"Socks5h", "socks5h://u:p@[::1]", "[::1]:1080"},
    {"Https", "https://user:secret@proxy/", "proxy:443"},
    {"HostOnly", "proxy", "proxy:1080"},
    // Without '@' the first '/' ends the address; "user:pa" is no host and port.
    {"SlashWithoutAt", "http://user:pa/ss", ""},
    {"Empty", "", ""},
};

class ProxyLabelTable : public testing::TestWithParam<LabelCase> {};

TEST_P(ProxyLabelTable, NamesHostAndPortAndNeverTheCredentials) {
    const LabelCase& c = GetParam();
    const std::string label = ProxyLabel(c.url);
    EXPECT_EQ(label, c.label);
    for (const char* secret : {"user", "us", "pa", "ss", "secret", "ada", "%40"})
        EXPECT_EQ(label.find(secret), std::string::npos) << secret;
}

INSTANTIATE_TEST_SUITE_P(Urls, ProxyLabelTable, testing::ValuesIn(LabelCases),
                         [](const testing::TestParamInfo<LabelCase>& info) {
                             return info.param.name;
                         });

// The message a failed proxy gives, from the environment as from config.ini.
TEST(ProxyLabel, NoMessageNamesAUserOrPassword) {
    TransferFacts facts;
    facts.code = CURLE_COULDNT_CONNECT;
    const ServerAddress server{"game.example", 443, true};
    const auto message = [&](const ProxyChoice& proxy) {
        try {
            ThrowTransferFailure(facts, server, TransportLimits(), proxy);
        } catch (const ProxyError& error) {
            return std::string(error.what());
        }
        return std::string("no proxy error");
    };
    for (const char* url : {"http://user:pa/ss@127.0.0.1:1", "user:pa/ss@127.0.0.1:1",
                            "socks5h://user:pa%40ss@127.0.0.1:1"}) {
        SCOPED_TRACE(url);
        const ProxyChoice fromEnvironment = ChooseProxy(
            ProxySetting(), server,
            [&](const char* name) { return std::string(name) == "https_proxy" ? url : ""; });
        EXPECT_EQ(message(fromEnvironment),
                  "Could not reach the game server through the proxy 127.0.0.1:1 named by the "
                  "https_proxy environment variable: the proxy could not be reached: the "
                  "connection failed.");
    }
    ProxySetting given;
    std::string problem;
    ASSERT_TRUE(ParseProxySetting("http://user:pa%2Fss@127.0.0.1:1", given, problem)) << problem;
    EXPECT_EQ(message(ChooseProxy(given, server)),
              "Could not reach the game server through the proxy 127.0.0.1:1 named by the "
              "Proxy: entry of config.ini: the proxy could not be reached: the connection failed.");
    const ProxyChoice unreadable = ChooseProxy(ProxySetting(), server, [](const char* name) {
        return std::string(name) == "https_proxy" ? "http://user:pa/ss" : "";
    });
    EXPECT_EQ(message(unreadable),
              "Could not reach the game server through the proxy named by the https_proxy "
              "environment variable: the proxy could not be reached: the connection failed.");
}
}  // namespace

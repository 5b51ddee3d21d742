#include "net/login_exchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

#include "net/login_log.h"
#include "net/transport_error.h"
#include "net_fixture.h"
#include "support/scripted_server.h"

using ::testing::ElementsAre;
using Names = std::vector<std::string>;

namespace {
struct ScanCase {
    const char* name;
    std::string page;
    Names names;
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

const ScanCase kScanCases[] = {
    {"InPageOrder",
     "<input name=\"a\"><p><input type=\"text\" name=\"b\"/><input name=\"c\">",
     {"a", "b", "c"}},
    {"EmptyName", "<input name=\"\" value=\"x\">", {""}},
    {"NoNameAttribute", "<input type=\"submit\">", {}},
    {"NameOutsideAnInput", "<form name=\"login\"><input name=\"a\">", {"a"}},
    {"GreaterThanInValueHidesTheName",
     "<input value=\"a>b\" name=\"lost\"><input name=\"kept\">",
     {"kept"}},
    {"GreaterThanInsideTheName", "<input name=\"a>b\" id=\"x\"><input name=\"c\">", {"a>b", "c"}},
    {"HiddenInputsCountValuesDoNot", "<input type=\"hidden\" name=\"t\" value=\"v\">", {"t"}},
    {"TwoNamesInOneTag", "<input name=\"a\" name=\"b\">", {"a", "b"}},
    {"LongerTagNameCounts", "<inputx name=\"a\">", {"a"}},
    {"TagNameIsCaseSensitive", "<INPUT name=\"a\">", {}},
    {"NameWithoutClosingQuote", "<input name=\"open", {"open"}},
    {"TagWithoutEnd", "<input name=\"a\" <input name=\"b\"", {"a", "b"}},
    {"EmptyPage", "", {}},
};

class ScanInputNamesTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanInputNamesTest, FindsTheNamesOfInputElements) {
    EXPECT_EQ(ScanInputNames(GetParam().page), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Pages, ScanInputNamesTest, ::testing::ValuesIn(kScanCases),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FormEncoding, KeepsOnlyUnreservedBytes) {
    EXPECT_EQ(EncodeFormComponent("AZaz09-._*"), "AZaz09-._*");
    EXPECT_EQ(EncodeFormComponent("a b&c=d+e%"), "a+b%26c%3Dd%2Be%25");
    EXPECT_EQ(EncodeFormComponent("\n\r\t/?~"), "%0A%0D%09%2F%3F%7E");
    EXPECT_EQ(EncodeFormComponent(std::string("\xC3\xA9\xFF\0", 4)), "%C3%A9%FF%00");
    EXPECT_EQ(EncodeFormComponent(""), "");
}

TEST(LoginBody, UserNameThirdPasswordFourthSeventhNameLeftOut) {
    EXPECT_EQ(BuildLoginBody({"a", "b", "c", "d", "e", "f", "g"}, "jo", "pw"),
              "a=&b=&c=jo&d=pw&e=&f=");
}

TEST(LoginBody, NamesAndValuesAreEncoded) {
    EXPECT_EQ(BuildLoginBody({"x y", "b", "c", "d", "e", "f&"}, "Jo Doe", "p&w=1"),
              "x+y=&b=&c=Jo+Doe&d=p%26w%3D1&e=&f%26=");
}

TEST(LoginBody, FewerThanSixNamesIsALoginPageError) {
    EXPECT_THROW(BuildLoginBody({"a", "b", "c", "d", "e"}, "jo", "pw"), LoginPageError);
}

struct AnswerCase {
    const char* name;
    std::string answer;
    std::string result;  // "" stands for the answer itself
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

const AnswerCase kAnswerCases[] = {
    {"WrongPassword", "HTTP/1.1 200 OK\n\n<p>Incorrect password</p>\n", "password"},
    {"UnknownUser", "HTTP/1.1 200 OK\n\n<p>That name does not exist</p>\n", "username"},
    {"PasswordMarkerFirst", "Incorrect password. That name does not exist", "password"},
    {"UserMarkerFirst", "That name does not exist. Incorrect password", "username"},
    {"Success", "HTTP/1.1 200 OK\nSet-Cookie: s=1\n\n<a href=\"spieler.php?uid=7\">", ""},
    {"MarkerIsCaseSensitive", "incorrect password", ""},
    {"EmptyAnswer", "", ""},
};

class ClassifyTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ClassifyTest, TellsWhichLoginFailureOrGivesTheAnswer) {
    const AnswerCase& c = GetParam();
    EXPECT_EQ(ClassifyLoginAnswer(c.answer), c.result.empty() ? c.answer : c.result);
}

INSTANTIATE_TEST_SUITE_P(Answers, ClassifyTest, ::testing::ValuesIn(kAnswerCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                             return std::string(info.param.name);
                         });

struct CookieCase {
    const char* name;
    std::string answer;
    std::string cookie;
    std::string logLine;
};

void PrintTo(const CookieCase& c, std::ostream* out) { *out << c.name; }

const CookieCase kCookieCases[] = {
    {"PairAttributeWithoutTheCarriageReturn",
     "HTTP/1.1 200 OK\r\nSet-Cookie: sid=abc123; path=/\r\n\r\nbody\n", "sid=abc123; path=/",
     "sid=********"},
    {"OnlyTheFirstHeader", "HTTP/1.1 200 OK\nSet-Cookie: a=1\nSet-Cookie: b=2\n", "a=1",
     "a=********"},
    {"NoLineFeedAfterIt", "x\nSet-Cookie: t=9", "t=9", "t=********"},
    {"NoEqualsSign", "HTTP/1.1 200 OK\nSet-Cookie: opaque\n", "opaque", "********"},
    {"HeaderNameInAnyCase", "HTTP/2 200\r\nset-cookie: a=1\r\n\r\n", "a=1", "a=********"},
    {"CookieTextInTheBodyIsNoCookie", "HTTP/1.1 200 OK\r\n\r\nSet-Cookie: a=1\n", "",
     "ERROR: Cookie could not be found."},
    {"CarriageReturnInsideIsRefused", "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\rb\r\n\r\n", "",
     "ERROR: Cookie could not be found."},
    {"NulInsideIsRefused", std::string("HTTP/1.1 200 OK\r\nSet-Cookie: a=\0b\r\n\r\n", 37), "",
     "ERROR: Cookie could not be found."},
    {"NoCookie", "HTTP/1.1 200 OK\r\n\r\n", "", "ERROR: Cookie could not be found."},
};

class CookieTest : public ::testing::TestWithParam<CookieCase> {};

TEST_P(CookieTest, CapturesTheFirstCookieAndLogsItMasked) {
    ScratchDirectory scratch;
    mkdir("Logs", 0777);
    EXPECT_EQ(ExtractSessionCookie(GetParam().answer), GetParam().cookie);
    EXPECT_THAT(LoginLogMessages(), ElementsAre(GetParam().logLine));
}

INSTANTIATE_TEST_SUITE_P(Answers, CookieTest, ::testing::ValuesIn(kCookieCases),
                         [](const ::testing::TestParamInfo<CookieCase>& info) {
                             return std::string(info.param.name);
                         });

/// A login exchange against a scripted server, in a scratch directory with a log.
class LoginExchangeTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        mkdir("Logs", 0777);
    }
    ScratchDirectory scratch_;
};

TEST_F(LoginExchangeTest, FormFieldsAreListedAndEachLogged) {
    ScriptedServer server(
        {ServerAction::AnswerAndClose("HTTP/1.1 200 OK\r\n\r\n<form name=\"f\">\n<input "
                                      "name=\"w\"><input name=\"login\">\n</form>\n")});
    context_.server.address = server.Address();
    EXPECT_THAT(FetchLoginFormFields(context_), ElementsAre("w", "login"));
    EXPECT_THAT(LoginLogMessages(), ElementsAre("w", "login"));
}

TEST_F(LoginExchangeTest, HundredThousandInputsKeepTheLogSmallAndTheLoginWorking) {
    std::string page = "HTTP/1.1 200 OK\r\n\r\n<form>\n";
    for (int i = 0; i < 100000; ++i) page += "<input name=\"n" + std::to_string(i) + "\">\n";
    const std::string welcome = "HTTP/1.1 200 OK\r\nSet-Cookie: s=1\r\n\r\nwelcome\n";
    ScriptedServer server(
        {ServerAction::AnswerAndClose(page), ServerAction::AnswerAndClose(welcome)});
    context_.server.address = server.Address();

    const Names fields = FetchLoginFormFields(context_);
    ASSERT_EQ(fields.size(), 100000u);
    EXPECT_EQ(PostLogin(context_, fields, "jo", "pw"), welcome);
    EXPECT_NE(server.Received(1).find("n0=&n1=&n2=jo&n3=pw&n4=&n5="), std::string::npos);

    const Names messages = LoginLogMessages();
    ASSERT_EQ(messages.size(), LoggedInputNameLimit + 2);
    EXPECT_EQ(messages[LoggedInputNameLimit - 1], "n" + std::to_string(LoggedInputNameLimit - 1));
    EXPECT_EQ(messages[LoggedInputNameLimit], "99800 more input names were left out of the log.");
    EXPECT_EQ(messages.back(), "n0=&n1=&n2=jo&n3=********&n4=&n5=");
}

TEST_F(LoginExchangeTest, WrongPasswordIsLoggedAfterTheMaskedBody) {
    ScriptedServer server(
        {ServerAction::AnswerAndClose("HTTP/1.1 200 OK\r\n\r\nIncorrect password\n")});
    context_.server.address = server.Address();
    EXPECT_EQ(PostLogin(context_, {"a", "b", "c", "d", "e", "f"}, "jo", "s3 cret"), "password");
    EXPECT_THAT(LoginLogMessages(),
                ElementsAre("a=&b=&c=jo&d=********&e=&f=", "Incorrect password"));
    EXPECT_NE(server.Received(0).find("&d=s3+cret&"), std::string::npos);
}

TEST_F(LoginExchangeTest, UnknownUserIsLogged) {
    ScriptedServer server(
        {ServerAction::AnswerAndClose("HTTP/1.1 200 OK\r\n\r\nThat name does not exist\n")});
    context_.server.address = server.Address();
    EXPECT_EQ(PostLogin(context_, {"a", "b", "c", "d", "e", "f"}, "jo", "pw"), "username");
    EXPECT_THAT(LoginLogMessages(),
                ElementsAre("a=&b=&c=jo&d=********&e=&f=", "The username did not exist"));
}

TEST_F(LoginExchangeTest, MarkerCutByAChunkBoundaryIsStillFound) {
    ScriptedServer server(
        {ServerAction::AnswerAndClose("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                      "e\r\n<p>Incorrect p\r\n9\r\nassword\n\n\r\n0\r\n\r\n")});
    context_.server.address = server.Address();
    EXPECT_EQ(PostLogin(context_, {"a", "b", "c", "d", "e", "f"}, "jo", "pw"), "password");
}

TEST_F(LoginExchangeTest, SuccessfulPostReturnsTheAnswerAndLogsOnlyTheBody) {
    const std::string answer = "HTTP/1.1 200 OK\r\nSet-Cookie: s=1\r\n\r\nwelcome\n";
    ScriptedServer server({ServerAction::AnswerAndClose(answer)});
    context_.server.address = server.Address();
    EXPECT_EQ(PostLogin(context_, {"a", "b", "c", "d", "e", "f"}, "jo", "pw"), answer);
    EXPECT_THAT(LoginLogMessages(), ElementsAre("a=&b=&c=jo&d=********&e=&f="));
}

TEST_F(LoginExchangeTest, BodyIsLoggedEvenWhenTheServerCannotBeReached) {
    context_.server.address = Unreachable();
    EXPECT_THROW(PostLogin(context_, {"a", "b", "c", "d", "e", "f"}, "jo", "pw"), TransportError);
    EXPECT_THAT(LoginLogMessages(), ElementsAre("a=&b=&c=jo&d=********&e=&f="));
}

TEST_F(LoginExchangeTest, FewerThanSixFieldsPostsNothing) {
    context_.server.address = Unreachable();  // any attempt to connect would throw TransportError
    EXPECT_THROW(PostLogin(context_, {"a", "b", "c", "d", "e"}, "jo", "pw"), LoginPageError);
    EXPECT_THAT(LoginLogMessages(),
                ElementsAre("ERROR: The login page offers 5 input fields, the login needs six."));
}
}  // namespace

#include "interop/game_flow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/profile_parser.h"
#include "game/records.h"
#include "game/resource_parser.h"
#include "net/game_client.h"
#include "net/login_exchange.h"

namespace {
void Describe(std::ostringstream& out, const Account& account) {
    out << "player " << account.playerId << " rank " << account.rank << " tribe " << account.tribe
        << " alliance " << account.allianceName << " villages " << account.villages.size() << "\n";
    for (const Village& village : account.villages)
        out << "village " << village.name << " " << village.coordinates << "\n";
}

void Describe(std::ostringstream& out, const Village& village) {
    for (const ResourceStock& stock : village.stocks)
        out << "stock " << stock.name << " " << stock.amount << "/" << stock.capacity << " +"
            << stock.production << "\n";
    for (const ResourceField& field : village.fields)
        out << "field " << field.fieldQuery << " " << field.type << " " << field.level << " "
            << field.production << " " << field.upgradeCost << " " << field.upgradeTime << "\n";
}
}  // namespace

std::string ReadThroughFlow(const RequestContext& context, const std::string& userName,
                            const std::string& password) {
    std::ostringstream out;
    const std::string answer =
        PostLogin(context, FetchLoginFormFields(context), userName, password);
    EXPECT_NE(answer, "password");
    EXPECT_NE(answer, "username");
    const std::string cookie = ExtractSessionCookie(answer);
    EXPECT_FALSE(cookie.empty());
    Account account;
    ParsePlayerId(answer, account.playerId);
    ParseProfilePage(FetchPlayerProfile(context, cookie, account), account);
    Describe(out, account);

    const std::string query = FindVillageLink(account, 0, FetchVillageOverview(context, cookie));
    EXPECT_NE(SwitchVillage(context, cookie, query), "error");
    Village village;
    const std::string page = FetchResourcePage(context, cookie);
    ParseResourceFields(village, page);
    std::vector<std::string> queries;
    for (const ResourceField& field : village.fields) queries.push_back(field.fieldQuery);
    // All at once, as the Resources section reads them.
    FetchBuildPages(context, cookie, queries, [&](size_t i, const std::string& buildPage) {
        ParseFieldDetails(village, buildPage, i);
    });
    ParseResourceStocks(village, page);
    Describe(out, village);
    return out.str();
}

std::string WorldRequestLog(const std::string& logFile) {
    std::ifstream in(logFile, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

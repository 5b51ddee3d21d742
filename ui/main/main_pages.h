#pragma once
// The list of the main window's pages. A page's number is its place in the
// list, and what the page history holds; a new page gets a name here and a
// line in MakeMainPages.

#include <memory>
#include <vector>

#include "session/session_model.h"

class MainPage;
class PageHost;

enum MainPageNumber : int {
    LOGIN_PAGE = SessionModel::StartPage,
    VILLAGE_SELECTION_PAGE,
    BUILD_OPTIONS_PAGE,
    MAIN_PAGE_COUNT
};

/// Every page, each at its number, shown through `host`.
std::vector<std::unique_ptr<MainPage>> MakeMainPages(PageHost& host);

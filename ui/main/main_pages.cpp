/*
 * Creates the pages without their controls and stores each under its number, so a number that gets
 * no line here stays a null entry.
 */
#include "ui/main/main_pages.h"

#include "ui/main/build_options_page.h"
#include "ui/main/login_page.h"
#include "ui/main/village_selection_page.h"

std::vector<std::unique_ptr<MainPage>> MakeMainPages(PageHost& host) {
    std::vector<std::unique_ptr<MainPage>> pages(MAIN_PAGE_COUNT);
    pages[LOGIN_PAGE] = std::make_unique<LoginPage>(host);
    pages[VILLAGE_SELECTION_PAGE] = std::make_unique<VillageSelectionPage>(host);
    pages[BUILD_OPTIONS_PAGE] = std::make_unique<BuildOptionsPage>(host);
    return pages;
}

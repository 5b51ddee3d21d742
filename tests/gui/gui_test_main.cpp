// Starts wx without running its main loop (a test that needs one runs it), turns
// every wx assert into a test failure, then runs the GUI tests. Each test makes
// the windows' context with its own prompts, progress and keyring, so no dialog
// or desktop keyring is met. The windows speak English, the texts' own language,
// unless --translate asks for the build's catalogs in the environment's language.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstring>
#include <exception>
#include <iostream>

#include "app/program_translations.h"
#include "gui/catalog_texts.h"
#include "gui/gui_test_support.h"

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message) {
    const std::string text = (file + ":" + wxString::Format("%d", line) + " " + function + ": " +
                              condition + " " + message)
                                 .ToStdString();
    if (std::uncaught_exceptions() > 0) {
        std::cerr << "wx assert while handling an exception: " << text << "\n";
        return;
    }
    ADD_FAILURE() << "wx assert: " << text;
}

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
    bool OnExceptionInMainLoop() override { throw; }
    void OnUnhandledException() override {
        ADD_FAILURE() << "unhandled exception in an event handler";
    }
};

bool translatedRun = false;

/// Takes --translate out of the arguments; true when it was there.
bool TakeTranslateOption(int& argc, char** argv) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--translate") == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return found;
}

/// The build's catalogs, as the program sets them up at start; false when the
/// environment names no language that has one, or the C library lacks its locale.
bool InstallBuildCatalogs() {
    if (!std::setlocale(LC_MESSAGES, "")) {
        std::cerr << "--translate: the C library has no locale for this environment "
                     "(make deps generates de_DE.UTF-8)\n";
        return false;
    }
    const std::string language = InstallTranslations({QUORVEL_BINARY_DIR "/locale"});
    if (language.empty()) {
        std::cerr << "--translate: no catalog in " QUORVEL_BINARY_DIR
                     "/locale speaks the "
                     "environment's language\n";
        return false;
    }
    std::cout << "Windows in the catalog's language: " << language << "\n";
    return true;
}

}  // namespace

bool TranslatedRun() { return translatedRun; }

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    translatedRun = TakeTranslateOption(argc, argv);
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
    // Desktop notices go to a bus a test starts itself, never to a desktop's (nor
    // to one the bus library would launch on its own).
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-tests-no-bus", 0);
    if (!wxEntryStart(argc, argv)) {
        std::cerr << "Could not start the toolkit (is there a display?)\n";
        return 1;
    }
    if (translatedRun && !InstallBuildCatalogs()) return 1;
    wxSetAssertHandler(FailOnAssert);
    wxLog::SetActiveTarget(&TestLog::Instance());
    wxTheApp->CallOnInit();
    const int result = RUN_ALL_TESTS();
    wxLog::SetActiveTarget(nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

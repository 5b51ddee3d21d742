#include "app/quorvel_bot_app.h"

wxIMPLEMENT_APP(QuorvelBotApp);

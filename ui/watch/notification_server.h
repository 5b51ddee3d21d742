#pragma once
// What the desktop's notification server offers, asked through libnotify.

/// True when a notification server runs and offers actions (buttons) on its notices.
bool NotificationServerOffersActions();

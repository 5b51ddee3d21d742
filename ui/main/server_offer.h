#pragma once
// After a login to a game server typed on the login page, the offer to keep it
// as a Server: line in config.ini, so that the next start (and whoever else
// reads the file) finds it there.

class PageHost;

/// Asks once per folder, and only for a typed server that config.ini does not
/// name already; only Remember writes the file. A failure says why and what to
/// write by hand.
void OfferToRememberServer(PageHost& host);

#pragma once

struct FlowFailure;
class PageHost;

/// What the user sees of a failure no page treats itself: nothing for a
/// cancel; for an ended session, a box that the watch logs in again (or, with
/// no watch that can, the session's end); else the failure's box.
void PresentFailure(const FlowFailure& failure, PageHost& host);

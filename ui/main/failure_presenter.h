#pragma once

struct FlowFailure;
class PageHost;

/// What the user sees of a failure no page treats itself: nothing for a
/// cancel, the session's end for an ended session, else the failure's box.
void PresentFailure(const FlowFailure& failure, PageHost& host);

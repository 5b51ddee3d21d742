#pragma once
// The selection window's long operations, without a display: each runs its
// requests and parsers on the calling thread, reports its steps to the
// observer, stops when the context is cancelled, and returns its result or a
// typed failure. Nothing here throws.

#include <cstddef>
#include <string>
#include <vector>

#include "base/clock.h"
#include "game/records.h"
#include "net/request_context.h"
#include "session/flow_result.h"
#include "session/progress_observer.h"

/// What a successful login brings: the session cookie and the filled account.
struct LoginResult {
    std::string sessionCookie;
    Account account;
};

/// The login form, the post, the cookie and the profile. `account` is the
/// account to fill (the panel's, unchanged on failure). Steps: read the login
/// page, log in, start the session, read the profile.
FlowResult<LoginResult> RunLoginFlow(const RequestContext& context, const std::string& userName,
                                     const std::string& password, const Account& account,
                                     ProgressObserver& progress);

/// The switch went through; the village's number from its switch link ("" when not plain digits).
struct VillageSwitched {
    std::string villageId;
};

/// Makes account.villages[villageIndex] the server's active village. No steps.
FlowResult<VillageSwitched> RunSelectVillageFlow(const RequestContext& context,
                                                 const std::string& sessionCookie,
                                                 const Account& account, size_t villageIndex,
                                                 ProgressObserver& progress);

/// One village's part of a watch round: its stocks as read, or why not.
struct VillageReading {
    size_t index = 0;  ///< into account.villages
    /// The village's name and number with the stocks and crop balance just read;
    /// nothing else of it is filled.
    Village village;
    UnixSeconds at = 0;  ///< when its page came
    FlowFailure failure;

    bool Succeeded() const { return failure.kind == FailureKind::None; }
};

/// What a watch round brought.
struct VillageRound {
    /// Each village that was asked for and answered or failed, in the order they ended.
    std::vector<VillageReading> readings;
    /// True when a page showed the login form: the round stopped there.
    bool sessionEnded = false;
    /// The villages left unread because the session ended first.
    std::vector<size_t> notRead;
};

/// Reads the resource page of each of `villages` (indexes into account.villages):
/// the village overview gives each one's switch link; all but `chosen` are asked
/// for at once, then `chosen` alone and last, so that the chosen village is the
/// server's active one when the round ends. A page must show the village it was
/// asked for where it says which it shows. One village's failure leaves the
/// others running, and a page whose connection broke is asked for once more;
/// a page that shows the login form ends the round.
VillageRound RunVillageRound(const RequestContext& context, const std::string& sessionCookie,
                             const Account& account, const std::vector<size_t>& villages,
                             size_t chosen);

/// Logs in again with the account's user name and password and makes
/// account.villages[chosen] the active village again: what a session that the
/// server ended needs to go on; once more at once when a connection broke or
/// the new session ended at once. The account is left as it is; the value is
/// the new session cookie. No steps.
FlowResult<std::string> RunLoginAgainFlow(const RequestContext& context, const Account& account,
                                          size_t chosen);

/// Told of a Resources read as it goes, on the flow's thread.
class ResourcesObserver {
public:
    virtual ~ResourcesObserver() = default;
    /// The resource page is read: the fields with their levels, and the stocks;
    /// no field has its details yet.
    virtual void PageRead(const Village& village) = 0;
    /// The build page of village.fields[fieldIndex] is read: its production,
    /// cost and time are in `field`.
    virtual void FieldRead(size_t fieldIndex, const ResourceField& field) = 0;
};

/// The village with its fields, their details and its stocks read anew.
/// Steps: read the resource page, read each field's build page (one unit a
/// page, told as it arrives), check the stocks.
FlowResult<Village> RunResourcesFlow(const RequestContext& context,
                                     const std::string& sessionCookie, const Village& village,
                                     ProgressObserver& progress);
/// The same, telling `observer` of the resource page as soon as it is read and
/// of each field's details as its build page arrives.
FlowResult<Village> RunResourcesFlow(const RequestContext& context,
                                     const std::string& sessionCookie, const Village& village,
                                     ProgressObserver& progress, ResourcesObserver& observer);

/// The Resources read in two parts, for a window that opens between them; the
/// requests are those of RunResourcesFlow. First the resource page alone: the
/// fields with their levels, and the stocks (ResourcesUnreadable without them).
FlowResult<Village> RunResourcePageFlow(const RequestContext& context,
                                        const std::string& sessionCookie, const Village& village);
/// Then the build page of each field FieldsWithDetailPages names, all at once,
/// telling `observer` of each field as its page arrives (PageRead is not told).
/// A failure or a cancel stops the pages not yet read; those told stay told.
FlowResult<Village> RunFieldDetailsFlow(const RequestContext& context,
                                        const std::string& sessionCookie, const Village& village,
                                        ResourcesObserver& observer);
/// The indexes of the fields whose build pages a Resources read asks for.
std::vector<size_t> FieldsWithDetailPages(const Village& village);

/// The village with its stocks read anew from the resource page. No steps.
FlowResult<Village> RunBuildingsFlow(const RequestContext& context,
                                     const std::string& sessionCookie, const Village& village);
/// The same reading as Buildings, for the Units section.
FlowResult<Village> RunUnitsFlow(const RequestContext& context, const std::string& sessionCookie,
                                 const Village& village);

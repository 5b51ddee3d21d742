#pragma once
// The login exchange: the login form's field names, the post, the session cookie.

#include <string>
#include <vector>

#include "net/request_context.h"

class LoginLogSession;

/// GET /dorf1.php without a cookie; the names of the page's input elements.
std::vector<std::string> FetchLoginFormFields(const RequestContext& context);
/// The same, logging the names to a log the caller keeps open.
std::vector<std::string> FetchLoginFormFields(const RequestContext& context, LoginLogSession& log);
/// Names of the input elements of a page, in page order.
std::vector<std::string> ScanInputNames(const std::string& page);
/// application/x-www-form-urlencoded form of one name or value.
std::string EncodeFormComponent(const std::string& text);
/// The six name=value pairs of the login form; needs at least six names.
std::string BuildLoginBody(const std::vector<std::string>& fields, const std::string& userName,
                           const std::string& password);
/// Posts the login form. "password", "username", or the whole answer.
/// Throws LoginPageError, posting nothing, when fewer than six names are given.
std::string PostLogin(const RequestContext& context, const std::vector<std::string>& fields,
                      const std::string& userName, const std::string& password);
/// The same, logging to a log the caller keeps open.
std::string PostLogin(const RequestContext& context, LoginLogSession& log,
                      const std::vector<std::string>& fields, const std::string& userName,
                      const std::string& password);
/// "password", "username", or the answer itself.
std::string ClassifyLoginAnswer(const std::string& answer);
/// The value of the first Set-Cookie header line (its name in any case),
/// without the line's CR; "" when there is none or it holds a control byte.
std::string ExtractSessionCookie(const std::string& answer);
/// The same, logging to a log the caller keeps open.
std::string ExtractSessionCookie(const std::string& answer, LoginLogSession& log);

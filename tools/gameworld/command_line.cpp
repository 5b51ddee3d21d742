/*
 * Turns the program's arguments into a CommandLine, or into a one-line message in `error` and a
 * false result. ParseCommandLine lets getopt_long split the arguments, passes each option to Apply
 * for checking and storing, and looks at rules that involve several options only after the last
 * one is read. Values are stored as they are met, so after a failure `line` may be partly filled
 * and should not be used.
 */
#include "command_line.h"

#include <arpa/inet.h>
#include <getopt.h>

#include <cstdlib>

// The ranges and defaults are repeated from the code: the port's 8080, for example, is set in
// ParseCommandLine, so a change there needs one here too.
const char kUsage[] =
    "usage: quorvel-gameworld --world FILE [--port N] [--log FILE] [--keep-alive | --chunked]\n"
    "                         [--frozen] [--advance HOURS] [--timeout SECONDS]\n"
    "                         [--latency MS] [--tls-cert FILE --tls-key FILE]\n"
    "                         [--bind ADDRESS] [--session-minutes N] [--admin-port N]\n"
    "  --world FILE      the world to serve (JSON, see tools/gameworld/README.md)\n"
    "  --port N          port to listen on (default 8080; 0 picks a free one);\n"
    "                    the port is printed as the first line of standard output\n"
    "  --log FILE        append one line per request to FILE\n"
    "  --keep-alive      keep connections open, bodies framed by Content-Length\n"
    "  --chunked         keep connections open, bodies sent chunked\n"
    "  --frozen          the world's clock stands still\n"
    "  --advance HOURS   start as if the world had already run that long\n"
    "  --timeout SECONDS idle limit of a connection (default 10)\n"
    "  --latency MS      every answer waits MS milliseconds before it is sent\n"
    "  --tls-cert FILE   serve HTTPS with this certificate (PEM; needs --tls-key)\n"
    "  --tls-key FILE    the certificate's private key (PEM, not encrypted)\n"
    "  --bind ADDRESS    the IPv4 or IPv6 address to listen on (default 127.0.0.1;\n"
    "                    ::1 for the IPv6 loopback)\n"
    "  --session-minutes N  forget each session N minutes after its login\n"
    "                    (fractions allowed: 0.5 is 30 seconds)\n"
    "  --admin-port N    also listen on 127.0.0.1:N for POST /forget-sessions and\n"
    "                    POST /reset-connections, each with an optional ?after=N\n"
    "                    (0 picks a free port, printed as \"admin N\" on the second\n"
    "                    line of standard output)\n"
    "  --help            print this and exit\n";

namespace {

// Numbering starts at 256, above any character code, so an option can never be confused with the
// ':' (58) and '?' (63) that getopt_long returns for mistakes.
enum Option {
    kWorld = 256,
    kPort,
    kLog,
    kKeepAlive,
    kChunked,
    kFrozen,
    kAdvance,
    kTimeout,
    kLatency,
    kTlsCert,
    kTlsKey,
    kBind,
    kSessionMinutes,
    kAdminPort,
    kHelp
};

// With a null third field getopt_long returns the fourth one, the value Apply switches on. The
// entry of zeros marks the end of the table and must stay last. A new option needs an entry here,
// an Option value and a case in Apply.
const option kOptions[] = {
    {"world", required_argument, nullptr, kWorld},
    {"port", required_argument, nullptr, kPort},
    {"log", required_argument, nullptr, kLog},
    {"keep-alive", no_argument, nullptr, kKeepAlive},
    {"chunked", no_argument, nullptr, kChunked},
    {"frozen", no_argument, nullptr, kFrozen},
    {"advance", required_argument, nullptr, kAdvance},
    {"timeout", required_argument, nullptr, kTimeout},
    {"latency", required_argument, nullptr, kLatency},
    {"tls-cert", required_argument, nullptr, kTlsCert},
    {"tls-key", required_argument, nullptr, kTlsKey},
    {"bind", required_argument, nullptr, kBind},
    {"session-minutes", required_argument, nullptr, kSessionMinutes},
    {"admin-port", required_argument, nullptr, kAdminPort},
    {"help", no_argument, nullptr, kHelp},
    {nullptr, 0, nullptr, 0},
};

/// A whole number from min to max, or -1.
long ParseCount(const std::string& text, long min, long max) {
    // Only digits pass, so signs, spaces and fractions are refused. Nine characters at most keep
    // std::stol from overflowing, since 999999999 fits even a 32-bit long; leading zeros count
    // towards the nine.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    long value = std::stol(text);
    // For a port, "65535" gives 65535 and "65536" gives -1. The -1 can mean failure because no
    // caller allows a negative minimum.
    return value < min || value > max ? -1 : value;
}

// inet_pton accepts numeric addresses only, so a host name such as "localhost" or a bracketed
// "[::1]" is refused. The parsed addresses are not kept; the text itself is stored.
bool IsNumericAddress(const std::string& text) {
    in_addr v4;
    in6_addr v6;
    return inet_pton(AF_INET, text.c_str(), &v4) == 1 ||
           inet_pton(AF_INET6, text.c_str(), &v6) == 1;
}

/// Takes one option's value; false with error set when it is not usable.
bool Apply(int option, const std::string& value, CommandLine& line, std::string& error) {
    // Both are declared ahead of the switch because C++ forbids jumping to a case label past an
    // initialised variable.
    long number = 0;
    char* end = nullptr;
    switch (option) {
        case kWorld:
            line.worldFile = value;
            return true;
        case kLog:
            line.logFile = value;
            return true;
        case kTlsCert:
            line.tlsCertificateFile = value;
            return true;
        case kTlsKey:
            line.tlsKeyFile = value;
            return true;
        case kKeepAlive:
            // Shares one field with --chunked, so when both are given the later one wins.
            line.server.mode = ConnectionMode::kKeepAlive;
            return true;
        case kChunked:
            line.server.mode = ConnectionMode::kChunked;
            return true;
        case kFrozen:
            line.frozen = true;
            return true;
        case kHelp:
            line.help = true;
            return true;
        case kBind:
            // In these returns the comma operator first sets `error` and then yields false as the
            // result.
            if (!IsNumericAddress(value))
                return error = "--bind needs an IPv4 or IPv6 address, such as 127.0.0.1 or ::1",
                       false;
            line.server.bindAddress = value;
            return true;
        case kPort:
            if ((number = ParseCount(value, 0, 65535)) < 0)
                return error = "--port needs a number from 0 to 65535", false;
            // The range check above guarantees that the number fits into 16 bits.
            line.server.port = static_cast<uint16_t>(number);
            return true;
        case kTimeout:
            if ((number = ParseCount(value, 1, 3600)) < 0)
                return error = "--timeout needs a number of seconds from 1 to 3600", false;
            line.server.timeoutSeconds = static_cast<unsigned>(number);
            return true;
        case kLatency:
            if ((number = ParseCount(value, 0, 60000)) < 0)
                return error = "--latency needs a number of milliseconds from 0 to 60000", false;
            line.server.latencyMs = static_cast<unsigned>(number);
            return true;
        case kAdminPort:
            if ((number = ParseCount(value, 0, 65535)) < 0)
                return error = "--admin-port needs a number from 0 to 65535", false;
            line.adminPort = static_cast<int>(number);
            return true;
        case kSessionMinutes:
            // strtod leaves `end` at the first character it could not use: the terminator for
            // "0.5", but the 'm' for "5m". An empty text also leaves it at a terminator, hence the
            // separate test. Written as !(x > 0.0), the comparison also refuses "nan", which
            // strtod accepts; "inf" fails the upper limit.
            line.sessionMinutes = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(line.sessionMinutes > 0.0) ||
                line.sessionMinutes > 1000000.0)
                return error = "--session-minutes needs a number of minutes above 0, up to 1000000",
                       false;
            return true;
        case kAdvance:
            // Checked like --session-minutes, except that 0 is allowed here.
            line.advanceHours = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(line.advanceHours >= 0.0) ||
                line.advanceHours > 1000000.0)
                return error = "--advance needs a number of hours from 0 to 1000000", false;
            return true;
        default:
            return error = "unknown option", false;
    }
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& error) {
    // Set before the loop so that --port can replace it.
    line.server.port = 8080;
    opterr = 0;  // the mistakes are reported here, in one line
    // getopt_long keeps its position in this global; resetting it lets the function be called
    // again in the same process.
    optind = 1;
    for (;;) {
        // getopt_long moves optind on, so the index is remembered first in order to quote the
        // argument as it was typed.
        int previous = optind;
        // The '+' stops at the first argument that is not an option instead of reordering argv,
        // which keeps `previous` pointing at the right one. The ':' makes a missing value return
        // ':' rather than '?', so the two mistakes get different messages.
        int option = getopt_long(argc, argv, "+:", kOptions, nullptr);
        if (option == -1) break;
        std::string given = argv[previous] ? argv[previous] : "";
        // Cuts off a value joined by '=': "--colour=red" is reported as "unknown option --colour".
        given = given.substr(0, given.find('='));
        if (option == ':') return error = given + " needs a value", false;
        if (option == '?') return error = "unknown option " + given, false;
        // optarg is null for options without a value, and a std::string must not be built from
        // null.
        if (!Apply(option, optarg ? optarg : "", line, error)) return false;
    }
    // Options end at the first plain argument, so in "--world w.json extra --frozen" the message
    // names "extra" and --frozen is never read.
    if (optind < argc) return error = std::string("unexpected argument ") + argv[optind], false;
    // Comes before the checks below so that --help works without --world; a mistake among the
    // options still fails first.
    if (line.help) return true;
    if (line.worldFile.empty()) return error = "--world FILE is required", false;
    // The two sides differ exactly when one file is given without the other.
    if (line.tlsCertificateFile.empty() != line.tlsKeyFile.empty())
        return error = "--tls-cert and --tls-key go together", false;
    return true;
}

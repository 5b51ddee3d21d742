/*
 * Rethrows the exception in flight so that the handler that takes it picks the failure kind; a
 * stored exception is first made current again, then goes the same way.
 */
#include "session/failure_mapping.h"

#include "base/translate.h"
#include "game/request_target.h"

FlowFailure FailureOfCurrentException() {
    try {
        // Handlers are tried from the top, so a type derived from another one here must stand
        // above it.
        throw;
    } catch (const OperationCancelled&) {
        return {FailureKind::Cancelled, ""};
    } catch (const ProxyError& error) {
        return {FailureKind::Proxy, error.what()};
    } catch (const AnswerTooLarge& error) {
        return {FailureKind::AnswerTooLarge, error.what()};
    } catch (const TransportError& error) {
        return {FailureKind::Connection, error.what()};
    } catch (const UnsafeRequestPart& error) {
        return {FailureKind::UnusableLink, error.what()};
    } catch (const LoginPageError& error) {
        return {FailureKind::LoginPageUnreadable, error.what()};
    } catch (const std::bad_alloc&) {
        return {FailureKind::OutOfMemory, ""};
    } catch (...) {
        // The exception is still being handled here, so CurrentExceptionText can rethrow it.
        return {FailureKind::Unexpected, CurrentExceptionText()};
    }
}

FlowFailure FailureOf(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (...) {
        return FailureOfCurrentException();
    }
}

std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to come first.
        return Tr("the computer ran out of memory.");
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return Tr("an unknown error.");
    }
}

#pragma once
// Turns whatever a flow's work throws into a typed failure.

#include <exception>
#include <new>
#include <string>

#include "net/transport_error.h"
#include "session/flow_result.h"

/// The failure for the exception being handled; call only inside a catch block.
FlowFailure FailureOfCurrentException();
/// The failure for an exception caught earlier.
FlowFailure FailureOf(const std::exception_ptr& exception);
/// What the exception being handled says, for the end of "Something went
/// wrong: "; call only inside a catch block.
std::string CurrentExceptionText();

/// Runs work(result.value) and maps every exception to a failure.
template <typename Value, typename Work>
FlowResult<Value> RunGuarded(Work&& work) {
    FlowResult<Value> result;
    try {
        result.failure = work(result.value);
    } catch (...) {
        result.failure = FailureOfCurrentException();
    }
    if (!result.Succeeded()) result.value = Value{};
    return result;
}

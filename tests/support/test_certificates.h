#pragma once
// Throwaway TLS material for tests, made at test time with the openssl
// command, so that nothing secret is kept under version control.

#include <string>

struct TestCertificates {
    std::string dir, caFile, certFile, keyFile;
};

/// A new temporary folder holding a throwaway authority and a server certificate for localhost and
/// 127.0.0.1.
TestCertificates MakeTestCertificates();

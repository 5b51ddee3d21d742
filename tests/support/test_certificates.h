#pragma once
// Throwaway certificates for HTTPS tests, made at test time with OpenSSL.

#include <string>

struct TestCertificates {
    std::string dir, caFile, certFile, keyFile;
};

/// A new temporary folder holding a throwaway authority and a server certificate for localhost,
/// 127.0.0.1 and ::1.
TestCertificates MakeTestCertificates();

/// What is wrong with the server certificate of MakeFlawedTestCertificates.
enum class CertificateFlaw {
    UntrustedAuthority,  ///< signed by another authority than the one in caFile
    OtherName,           ///< for other.example only
    CommonNameOnly,      ///< names localhost in its subject only, without subjectAltName
    Expired,             ///< for localhost and 127.0.0.1, but its time ran out yesterday
};

/// Like MakeTestCertificates, with a server certificate the client must refuse.
TestCertificates MakeFlawedTestCertificates(CertificateFlaw flaw);

/// Removes the folder and everything in it.
void RemoveTestCertificates(const TestCertificates& certificates);

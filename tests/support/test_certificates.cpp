/*
 * Builds a set of certificates in memory with OpenSSL and writes it as PEM files into a fresh
 * temporary folder. The two makers at the end differ only in the Plan they hand to Make, which
 * creates two authorities, lets one of them sign the server certificate and writes the first as
 * the authority to trust. Failures caught on the way leave through Check as std::runtime_error.
 * The caller owns the folder and passes the returned paths to RemoveTestCertificates when done.
 */
#include "support/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// Seconds in a day, 86400, because X509_gmtime_adj takes its offset in seconds: -30 days become
// -2592000.
const long kDay = 24 * 60 * 60;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("Making test certificates failed: ") + what);
}

// Each call generates a fresh P-256 key; the unique_ptr frees it, also when a later step throws.
Key NewKey() {
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    Check(key != nullptr, "key");
    return key;
}

// The context tells OpenSSL which certificates a value refers to: "hash" is computed from the
// public key of `certificate`, so that key must be set before this is called. X509_add_ext stores
// a copy, so the extension is freed here; -1 appends it after those already present.
void AddExtension(X509* certificate, X509* issuer, int id, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value);
    Check(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

/// A certificate for `name`, valid from `fromDays` to `untilDays` from now,
/// signed by the issuer (self-signed when issuer is null); an authority when
/// altNames is null.
Certificate NewCertificate(EVP_PKEY* key, const std::string& name, X509* issuer,
                           EVP_PKEY* issuerKey, long fromDays, long untilDays, long serial,
                           const char* altNames) {
    Certificate certificate(X509_new(), X509_free);
    Check(certificate != nullptr, "certificate");
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), fromDays * kDay);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), untilDays * kDay);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* subject = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
    // A self-signed certificate takes its issuer name from its own subject, so the subject must be
    // filled in before this point.
    X509* signer = issuer ? issuer : certificate.get();
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));
    if (altNames) {
        AddExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        // "" makes a server certificate that names its host in the subject alone.
        if (*altNames) AddExtension(certificate.get(), signer, NID_subject_alt_name, altNames);
        AddExtension(certificate.get(), signer, NID_ext_key_usage, "serverAuth");
    } else {
        // CA:TRUE together with keyCertSign is what lets a verifier accept this certificate as the
        // issuer of another one.
        AddExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(certificate.get(), signer, NID_subject_key_identifier, "hash");
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    // X509_sign returns the signature's size, or 0 on failure, hence the comparison with 0.
    Check(X509_sign(certificate.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "sign");
    return certificate;
}

// The callback returns 1 on success, as the PEM_write functions do. The result is checked only
// after fclose, so a failed write does not leave the file open.
void WriteFile(const std::string& path, const std::function<int(FILE*)>& write) {
    FILE* file = std::fopen(path.c_str(), "w");
    Check(file != nullptr, "file");
    const int ok = write(file);
    std::fclose(file);
    Check(ok == 1, "write");
}

std::string NewFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorvel-certificates-XXXXXX").string();
    // mkdtemp creates the folder and replaces the six X characters in place, so afterwards
    // `pattern` holds the real path.
    Check(mkdtemp(pattern.data()) != nullptr, "folder");
    return pattern;
}

const char* const kLocalNames = "DNS:localhost,IP:127.0.0.1,IP:::1";

// The defaults describe a good certificate: signed by the authority in caFile, valid since
// yesterday and for 30 more days. A flaw changes just the fields it needs, so the rest cannot
// cause the refusal.
struct Plan {
    bool otherAuthority = false;
    const char* names = kLocalNames;
    long fromDays = -1;
    long untilDays = 30;
};

TestCertificates Make(const Plan& plan) {
    TestCertificates made;
    made.dir = NewFolder();
    made.caFile = made.dir + "/authority.pem";
    made.certFile = made.dir + "/server.pem";
    made.keyFile = made.dir + "/server.key";

    Key authorityKey = NewKey();
    Certificate authority = NewCertificate(authorityKey.get(), "Quorvel Test Authority", nullptr,
                                           nullptr, -1, 30, 1, nullptr);
    // The second authority is made on every call but never written to disk. When it signs the
    // server certificate, a client that trusts only caFile finds no issuer for it.
    Key signerKey = NewKey();
    Certificate signer = NewCertificate(signerKey.get(), "Quorvel Other Authority", nullptr,
                                        nullptr, -1, 30, 2, nullptr);
    X509* issuer = plan.otherAuthority ? signer.get() : authority.get();
    EVP_PKEY* issuerKey = plan.otherAuthority ? signerKey.get() : authorityKey.get();

    Key serverKey = NewKey();
    Certificate server = NewCertificate(serverKey.get(), "localhost", issuer, issuerKey,
                                        plan.fromDays, plan.untilDays, 3, plan.names);

    WriteFile(made.caFile, [&](FILE* f) { return PEM_write_X509(f, authority.get()); });
    WriteFile(made.certFile, [&](FILE* f) { return PEM_write_X509(f, server.get()); });
    WriteFile(made.keyFile, [&](FILE* f) {
        // A null cipher writes the key unencrypted, so a server can load it without asking for a
        // passphrase.
        return PEM_write_PrivateKey(f, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return made;
}
}  // namespace

TestCertificates MakeTestCertificates() { return Make(Plan{}); }

TestCertificates MakeFlawedTestCertificates(CertificateFlaw flaw) {
    Plan plan;
    switch (flaw) {
        case CertificateFlaw::UntrustedAuthority:
            plan.otherAuthority = true;
            break;
        case CertificateFlaw::OtherName:
            plan.names = "DNS:other.example";
            break;
        case CertificateFlaw::CommonNameOnly:
            plan.names = "";
            break;
        case CertificateFlaw::Expired:
            // Valid from 30 days ago until yesterday; the authority keeps its own dates, so only
            // the server certificate has expired.
            plan.fromDays = -30;
            plan.untilDays = -1;
            break;
    }
    return Make(plan);
}

void RemoveTestCertificates(const TestCertificates& certificates) {
    std::error_code ignored;
    // An empty `dir` means nothing was made. The error_code overload reports failures there
    // instead of throwing, and they are dropped.
    if (!certificates.dir.empty()) std::filesystem::remove_all(certificates.dir, ignored);
}

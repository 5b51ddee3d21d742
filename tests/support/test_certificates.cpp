#include "support/test_certificates.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "support/run_program.h"

namespace {

// Extension sections for the authority and for the server certificates it signs.
const char kConfig[] =
    "[req]\n"
    "distinguished_name = name\n"
    "prompt = no\n"
    "[name]\n"
    "CN = Quorvel Test Authority\n"
    "[authority]\n"
    "basicConstraints = critical, CA:TRUE\n"
    "keyUsage = critical, keyCertSign, cRLSign\n"
    "subjectKeyIdentifier = hash\n"
    "[server]\n"
    "basicConstraints = critical, CA:FALSE\n"
    "keyUsage = critical, digitalSignature, keyEncipherment\n"
    "extendedKeyUsage = serverAuth\n"
    "subjectAltName = DNS:localhost, IP:127.0.0.1\n"
    "subjectKeyIdentifier = hash\n"
    "authorityKeyIdentifier = keyid\n";

void Openssl(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "openssl");
    ProgramRun run = RunProgram(arguments);
    if (run.exitCode != 0)
        throw std::runtime_error("openssl " + arguments[1] + " failed: " + run.errorOutput);
}

/// A new P-256 key in keyFile and a certificate request for commonName in requestFile.
void NewKeyAndRequest(const std::string& config, const std::string& commonName,
                      const std::string& keyFile, const std::string& requestFile) {
    Openssl({"req", "-new", "-config", config, "-newkey", "ec", "-pkeyopt",
             "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", keyFile, "-subj",
             "/CN=" + commonName, "-out", requestFile});
}

}  // namespace

TestCertificates MakeTestCertificates() {
    std::string pattern = "/tmp/quorvel-certificates-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    TestCertificates certificates;
    certificates.dir = pattern;
    certificates.caFile = pattern + "/authority.pem";
    certificates.certFile = pattern + "/server.pem";
    certificates.keyFile = pattern + "/server-key.pem";
    std::string config = pattern + "/openssl.cnf";
    std::string authorityKey = pattern + "/authority-key.pem";
    std::ofstream(config) << kConfig;

    Openssl({"req", "-x509", "-config", config, "-extensions", "authority", "-newkey", "ec",
             "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", authorityKey, "-days",
             "2", "-out", certificates.caFile});
    NewKeyAndRequest(config, "localhost", certificates.keyFile, pattern + "/server.csr");
    Openssl({"x509", "-req", "-in", pattern + "/server.csr", "-CA", certificates.caFile, "-CAkey",
             authorityKey, "-set_serial", "2", "-days", "2", "-extfile", config, "-extensions",
             "server", "-out", certificates.certFile});
    return certificates;
}

// HTTPS against a loopback server whose certificate is self-signed and made in the test: the
// fetch refuses it unless certificate checks are turned off.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "tests/net/LoopbackServer.h"

using namespace engine;

namespace {

struct SelfSigned {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    SelfSigned() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        if (!key || !cert) return;
        // X.509 counts versions from zero, so 2 means version 3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // The validity starts a minute in the past and ends an hour ahead, so the dates are not a
        // reason for refusal.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer equal to subject, signed with its own key, is what makes it self-signed. Signing
        // comes last because the signature covers the fields set above.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    // Both free functions accept null, which covers the constructor's early return.
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

class HttpTls : public ::testing::Test {
protected:
    HttpTls() {
        Debug::setEcho(false);
        server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure hello", "text/plain");
        });
        // Binding before the thread starts means port is known by the time url() is used.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits up to about 5 s for the accept loop, since a stop() issued before it runs would
        // have no effect and the join would hang.
        for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HttpTls() override {
        server.stop();
        // Needed after stop(): destroying a thread that is still joinable terminates the program.
        thread.join();
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port) + "/page"; }

    // Declared before server, which is built from this certificate and key, and therefore
    // destroyed after it.
    SelfSigned identity;
    httplib::SSLServer server{identity.cert, identity.key};
    int port = 0;
    std::thread thread;
};

TEST_F(HttpTls, ASelfSignedCertificateIsRefusedByDefaultAndAcceptedOnlyWithChecksOff) {
    ASSERT_TRUE(server.is_valid()) << "the test certificate was not accepted by the server";
    // The results are copied into strings out here because the engine ends with the block, before
    // the final checks.
    std::string refusedError;
    std::string uncheckedText;
    {
        Engine engine;
        EXPECT_TRUE(Http::system().defaults().verifyTls) << "certificate checks are on by default";
        auto checked = Http::get(url());
        ASSERT_TRUE(pumpFrames(engine, [&] { return checked->done(); }, 5.0));
        refusedError = checked->error();
        EXPECT_EQ(checked->bytes(), 0);

        // A copy, so turning checks off affects the second request only and the subsystem's
        // defaults keep them on.
        HttpOptions unchecked = Http::system().defaults();
        unchecked.verifyTls = false;
        auto open = Http::get(url(), unchecked);
        ASSERT_TRUE(pumpFrames(engine, [&] { return open->done(); }, 5.0));
        EXPECT_EQ(open->error(), "");
        uncheckedText = open->text();
    }
    EXPECT_NE(refusedError.find("certificate"), std::string::npos) << refusedError;
    EXPECT_EQ(uncheckedText, "secure hello");
}

}  // namespace

// The page fetch against small HTTP(S) servers and a proxy on 127.0.0.1; nothing leaves the machine.

#include "platform/HttpFetch.h"
#include "core/TransferStates.h"

#include <QCoreApplication>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using orvane::platform::HttpFetch;
using orvane::platform::HttpFetchResult;
using Outcome = HttpFetchResult::Outcome;
using namespace Qt::StringLiterals;

namespace {

// Self-signed for IP 127.0.0.1, valid 2000..2099; trusted only inside this test binary.
constexpr char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBXDCCAQKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjA5OTEyMzEyMzU5NTlaMBQxEjAQBgNVBAMM
CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABAg9x3ewJhqyZOoz
ggADD6JyCRDKM/d67NFJPevfxDuHN2WLbDhegxWKV2wfWWRWQKPEw7pN6V5drlu5
bpePgAujQzBBMA8GA1UdEQQIMAaHBH8AAAEwDwYDVR0TAQH/BAUwAwEB/zAdBgNV
HQ4EFgQUXcN9ge71lxmRM7RLvMan7cu5NakwCgYIKoZIzj0EAwIDSAAwRQIgbVhS
K5nPkJlM5OPxIgj2UWmMCoAGxvUQAvNZf0mJV3gCIQCYDmTLlYMwh26ZMqolGjIH
qa8decscYaVHN7nTUQX+eg==
-----END CERTIFICATE-----
)";
constexpr char kPrivateKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgr2dhJdQLhz2wwYYf
r1bONq8aFU7Gu3grhVAt639JZWOhRANCAAQIPcd3sCYasmTqM4IAAw+icgkQyjP3
euzRST3r38Q7hzdli2w4XoMVildsH1lkVkCjxMO6TeleXa5buW6Xj4AL
-----END PRIVATE KEY-----
)";

// Answers the first request head of each connection with what `reply` gives, then closes; records
// every head it answered.
class TestServer {
public:
    using Reply = std::function<QByteArray(const QByteArray& head)>;

    explicit TestServer(Reply reply, bool tls = false)
        : reply_(std::move(reply)), server_(tls ? new QSslServer : new QTcpServer) {
        if (auto* ssl = qobject_cast<QSslServer*>(server_.get())) {
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(QSslCertificate(QByteArray(kCertificate)));
            config.setPrivateKey(QSslKey(QByteArray(kPrivateKey), QSsl::Ec));
            ssl->setSslConfiguration(config);
        }
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const qsizetype end = socket->peek(socket->bytesAvailable()).indexOf("\r\n\r\n");
                    if (end < 0)
                        return; // the head came in pieces: wait for the rest
                    heads_.append(socket->read(end + 4));
                    socket->write(reply_(heads_.last()));
                    // One request per connection: one sent while this one closes is retried anew.
                    QObject::disconnect(socket, &QTcpSocket::readyRead, socket, nullptr);
                    socket->disconnectFromHost();
                });
            }
        });
        server_->listen(QHostAddress::LocalHost);
    }

    quint16 Port() const { return server_->serverPort(); }
    QString Url(const QString& path = u"/"_s) const {
        const QString scheme = qobject_cast<QSslServer*>(server_.get()) ? u"https"_s : u"http"_s;
        return scheme + u"://127.0.0.1:%1"_s.arg(Port()) + path;
    }
    const QList<QByteArray>& Heads() const { return heads_; }

private:
    Reply reply_;
    QList<QByteArray> heads_;
    std::unique_ptr<QTcpServer> server_; // last: gone before what its connections use
};

TestServer::Reply Answer(const QByteArray& body) {
    return [body](const QByteArray&) -> QByteArray {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    };
}

struct Fetched {
    HttpFetchResult result;
    std::vector<int> states;
};

Fetched Fetch(const QString& url, bool useProxy = false, const QString& proxy = {}) {
    Fetched out;
    out.result = HttpFetch::Fetch(url, useProxy, proxy, [&](int state) { out.states.push_back(state); });
    return out;
}

const std::vector<int> kAllStates{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};

// A failure reports the states reached so far in order, then the error state once, last.
void ExpectFailed(const Fetched& f) {
    EXPECT_EQ(f.result.outcome, Outcome::Failed);
    EXPECT_TRUE(f.result.body.isEmpty());
    ASSERT_FALSE(f.states.empty());
    EXPECT_EQ(f.states.back(), orvane::kStateError);
    for (std::size_t i = 0; i + 1 < f.states.size(); ++i)
        EXPECT_EQ(f.states[i], static_cast<int>(i) + 1) << "state #" << i;
}

// A port held bound but not listening: connections to it are refused, and no other test process
// can take it meanwhile (a port merely released would soon be handed out again).
class ClosedPort {
public:
    ClosedPort() { socket_.bind(QHostAddress::LocalHost, 0); }
    QString Address() const { return u"127.0.0.1:"_s + QString::number(socket_.localPort()); }

private:
    QTcpSocket socket_;
};

} // namespace

TEST(HttpFetch, BodyComesBackUnchangedDirectlyThroughTheProxyAndAfterARedirect) {
    // Quotes, a NUL, line ends and Shift_JIS bytes come back as sent.
    static constexpr char raw[] = "<a href=\"x\">\x82\xa0</a>\r\n\0\"end";
    const QByteArray body(raw, sizeof raw - 1);
    TestServer server(Answer(body));
    // Without the proxy choice the address is ignored (nothing listens there).
    const ClosedPort closed;
    const Fetched f = Fetch(server.Url(u"/page.htm"_s), false, closed.Address());
    EXPECT_EQ(f.result.outcome, Outcome::Ok);
    EXPECT_EQ(f.result.body, body);
    EXPECT_EQ(f.states, kAllStates);
    ASSERT_EQ(server.Heads().size(), 1);
    EXPECT_TRUE(server.Heads()[0].startsWith("GET /page.htm HTTP/1.1\r\n"));

    // Through the proxy the request carries the absolute address; nothing listens at the target itself.
    TestServer proxy(Answer("via proxy"));
    const QString target = u"http://"_s + closed.Address() + u"/dir/page.htm";
    const QString port = QString::number(proxy.Port());
    for (const QString& address :
         {QString(u"127.0.0.1:" + port), QString(u" http://127.0.0.1:" + port + u"/ ")}) {
        const Fetched viaProxy = Fetch(target, true, address);
        EXPECT_EQ(viaProxy.result.body, "via proxy") << address.toStdString();
        EXPECT_EQ(viaProxy.states, kAllStates);
    }
    ASSERT_EQ(proxy.Heads().size(), 2);
    for (const QByteArray& head : proxy.Heads())
        EXPECT_TRUE(head.startsWith(QByteArray("GET " + target.toUtf8() + " HTTP/1.1\r\n")))
            << head.toStdString();

    // A redirect is followed.
    TestServer plain([](const QByteArray& head) -> QByteArray {
        if (head.startsWith("GET /old "))
            return "HTTP/1.1 302 Found\r\nLocation: /new\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        return Answer("new page")(head);
    });
    const Fetched followed = Fetch(plain.Url(u"/old"_s));
    EXPECT_EQ(followed.result.body, "new page");
    EXPECT_EQ(followed.states, kAllStates);
    EXPECT_EQ(plain.Heads().size(), 2);
}

TEST(HttpFetch, FailuresAndOversizedBodiesReportTheStatesReachedThenTheErrorStateOnce) {
    const ClosedPort closedPort;
    const QString closed = closedPort.Address();
    ExpectFailed(Fetch(u"http://"_s + closed + u"/"));
    // Proxy down: the target is never contacted directly.
    TestServer target(Answer("direct"));
    ExpectFailed(Fetch(target.Url(), true, closed));
    EXPECT_TRUE(target.Heads().isEmpty());

    // Bodies over the limit are refused; one exactly at it is not.
    TestServer exact(Answer(QByteArray(HttpFetch::kMaxBodyBytes, 'x')));
    const Fetched atLimit = Fetch(exact.Url());
    EXPECT_EQ(atLimit.result.outcome, Outcome::Ok);
    EXPECT_EQ(atLimit.result.body.size(), HttpFetch::kMaxBodyBytes);

    // 9 MiB with no length announced (ending with the connection): counted as it comes.
    const QByteArray big(9 * 1024 * 1024, 'x');
    TestServer streamed([big](const QByteArray&) -> QByteArray { return "HTTP/1.1 200 OK\r\n\r\n" + big; });
    ExpectFailed(Fetch(streamed.Url()));

    // A server that takes the request and never answers: the fetch ends at the stall time-out.
    HttpFetch::SetStallTimeoutForTest(std::chrono::seconds(1));
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    ExpectFailed(Fetch(u"http://127.0.0.1:%1/"_s.arg(silent.serverPort())));
    HttpFetch::SetStallTimeoutForTest({});
}

TEST(HttpFetch, HttpsIsNeverRedirectedDownToHttp) {
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
    const QSslConfiguration saved = trusted;
    trusted.addCaCertificate(QSslCertificate(QByteArray(kCertificate)));
    QSslConfiguration::setDefaultConfiguration(trusted);

    TestServer insecure(Answer("plain text"));
    TestServer secure(
        [&insecure](const QByteArray& head) -> QByteArray {
            if (!head.startsWith("GET /down "))
                return Answer("secure page")(head);
            return "HTTP/1.1 302 Found\r\nLocation: " + insecure.Url(u"/x"_s).toUtf8() +
                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        },
        true);
    EXPECT_EQ(Fetch(secure.Url(u"/page"_s)).result.body, "secure page");
    ExpectFailed(Fetch(secure.Url(u"/down"_s)));
    EXPECT_TRUE(insecure.Heads().isEmpty());
    QSslConfiguration::setDefaultConfiguration(saved);
    // The finished connections go with their deferred deletion, and their TLS state with them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The page fetch against small HTTP(S) servers and a proxy on 127.0.0.1; nothing leaves the machine.

#include "platform/HttpFetch.h"
#include "core/TransferStates.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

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

// Answers each request head with the handler; records every head it received.
class TestServer {
public:
    using Handler = std::function<void(QTcpSocket*, const QByteArray& head)>;

    explicit TestServer(Handler handler, bool tls = false)
        : server_(tls ? new QSslServer : new QTcpServer), handler_(std::move(handler)) {
        if (auto* ssl = qobject_cast<QSslServer*>(server_.get())) {
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(QSslCertificate(QByteArray(kCertificate)));
            config.setPrivateKey(QSslKey(QByteArray(kPrivateKey), QSsl::Ec));
            ssl->setSslConfiguration(config);
        }
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection())
                Accept(socket);
        });
        server_->listen(QHostAddress::LocalHost);
    }

    quint16 Port() const { return server_->serverPort(); }
    QString Url(const QString& path = QStringLiteral("/")) const {
        const QString scheme = qobject_cast<QSslServer*>(server_.get()) ? u"https"_s : u"http"_s;
        return scheme + u"://127.0.0.1:" + QString::number(Port()) + path;
    }
    const QList<QByteArray>& Heads() const { return heads_; }

private:
    void Accept(QTcpSocket* socket) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            buffer->remove(0, end + 4);
            heads_.append(head);
            handler_(socket, head);
        });
    }

    std::unique_ptr<QTcpServer> server_;
    Handler handler_;
    QList<QByteArray> heads_;
};

QByteArray Response(const QByteArray& status, const QByteArray& body, const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

TestServer::Handler Answer(const QByteArray& status, const QByteArray& body) {
    return [status, body](QTcpSocket* socket, const QByteArray&) {
        socket->write(Response(status, body));
        socket->disconnectFromHost();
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

quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort(); // free again once the probe is gone
}

} // namespace

TEST(HttpFetch, DirectFetchReturnsTheBodyUnchangedAndReportsEveryStateInOrder) {
    // Quotes, a NUL, line ends and Shift_JIS bytes come back as sent.
    static constexpr char raw[] = "<a href=\"x\">\x82\xa0</a>\r\n\0\"end";
    const QByteArray body(raw, sizeof raw - 1);
    TestServer server(Answer("200 OK", body));
    // Without the proxy choice the address is ignored (nothing listens there).
    const Fetched f =
        Fetch(server.Url(u"/page.htm"_s), false, u"127.0.0.1:"_s + QString::number(ClosedPort()));
    EXPECT_EQ(f.result.outcome, Outcome::Ok);
    EXPECT_EQ(f.result.body, body);
    EXPECT_EQ(f.states, kAllStates);
    ASSERT_EQ(server.Heads().size(), 1);
    EXPECT_TRUE(server.Heads()[0].startsWith("GET /page.htm HTTP/1.1\r\n"));
}

TEST(HttpFetch, ThroughTheProxyTheRequestCarriesTheAbsoluteAddress) {
    TestServer proxy(Answer("200 OK", "via proxy"));
    // Nothing listens at the target itself, so only the proxy can have answered.
    const QString target = u"http://127.0.0.1:"_s + QString::number(ClosedPort()) + u"/dir/page.htm";
    const QString port = QString::number(proxy.Port());
    for (const QString& address :
         {QString(u"127.0.0.1:" + port), QString(u" http://127.0.0.1:" + port + u"/ ")}) {
        const Fetched f = Fetch(target, true, address);
        EXPECT_EQ(f.result.body, "via proxy") << address.toStdString();
        EXPECT_EQ(f.states, kAllStates);
    }
    ASSERT_EQ(proxy.Heads().size(), 2);
    for (const QByteArray& head : proxy.Heads())
        EXPECT_TRUE(head.startsWith(QByteArray("GET " + target.toUtf8() + " HTTP/1.1\r\n")))
            << head.toStdString();
}

TEST(HttpFetch, FailuresReportTheStatesReachedThenTheErrorStateOnce) {
    const QString closed = u"127.0.0.1:"_s + QString::number(ClosedPort());
    ExpectFailed(Fetch(u"http://"_s + closed + u"/"));
    // Proxy down: the target is never contacted directly.
    TestServer target(Answer("200 OK", "direct"));
    ExpectFailed(Fetch(target.Url(), true, closed));
    EXPECT_TRUE(target.Heads().isEmpty());
}

TEST(HttpFetch, BodiesOverTheLimitAreRefused) {
    TestServer exact(Answer("200 OK", QByteArray(HttpFetch::kMaxBodyBytes, 'x')));
    const Fetched atLimit = Fetch(exact.Url());
    EXPECT_EQ(atLimit.result.outcome, Outcome::Ok);
    EXPECT_EQ(atLimit.result.body.size(), HttpFetch::kMaxBodyBytes);

    // 9 MiB with no length announced (ending with the connection): counted as it comes.
    const QByteArray big(9 * 1024 * 1024, 'x');
    TestServer streamed([big](QTcpSocket* socket, const QByteArray&) {
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big);
        socket->disconnectFromHost();
    });
    ExpectFailed(Fetch(streamed.Url()));
}

TEST(HttpFetch, RedirectsAreFollowedButNeverFromHttpsToHttp) {
    // Answers "/old" and "/down" with a redirect to `location`, everything else with its page.
    const auto redirecting = [](const QByteArray& location, const QByteArray& page) {
        return [location, page](QTcpSocket* socket, const QByteArray& head) {
            const bool moved = head.startsWith("GET /old ") || head.startsWith("GET /down ");
            socket->write(moved ? Response("302 Found", "moved", "Location: " + location + "\r\n")
                                : Response("200 OK", page));
            socket->disconnectFromHost();
        };
    };
    TestServer plain(redirecting("/new", "new page"));
    const Fetched followed = Fetch(plain.Url(u"/old"_s));
    EXPECT_EQ(followed.result.body, "new page");
    EXPECT_EQ(followed.states, kAllStates);
    EXPECT_EQ(plain.Heads().size(), 2);

    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
    const QSslConfiguration saved = trusted;
    trusted.addCaCertificate(QSslCertificate(QByteArray(kCertificate)));
    QSslConfiguration::setDefaultConfiguration(trusted);

    TestServer insecure(Answer("200 OK", "plain text"));
    TestServer secure(redirecting(insecure.Url(u"/x"_s).toUtf8(), "secure page"), true);
    EXPECT_EQ(Fetch(secure.Url(u"/page"_s)).result.body, "secure page");
    ExpectFailed(Fetch(secure.Url(u"/down"_s)));
    EXPECT_TRUE(insecure.Heads().isEmpty());
    QSslConfiguration::setDefaultConfiguration(saved);
}

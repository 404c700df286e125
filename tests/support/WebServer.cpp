#include "support/WebServer.h"

#include <QCoreApplication>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <zlib.h>

namespace orvane::test {

namespace {

// Self-signed for IP 127.0.0.1, valid 2000..2099; trusted only inside the test process.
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

QByteArray StatusLine(int status) {
    return "HTTP/1.1 " + QByteArray::number(status) + (status < 300 ? " OK" : " Status") + "\r\n";
}

// Sends the head at once and then the body one byte at a time, `interval` apart; closes afterwards.
void Drip(QTcpSocket* socket, const QByteArray& bytes, std::chrono::milliseconds interval) {
    auto* timer = new QTimer(socket);
    const qsizetype head = bytes.indexOf("\r\n\r\n") + 4;
    socket->write(bytes.left(head));
    auto sent = std::make_shared<qsizetype>(head);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, sent] {
        socket->write(bytes.mid((*sent)++, 1));
        if (*sent >= bytes.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start(interval);
}

} // namespace

WebResponse Page(const QByteArray& body, int status, const QByteArray& extraHeaders) {
    return {StatusLine(status) + "Content-Type: text/html\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body};
}

WebResponse Redirect(const QByteArray& location, int status) {
    QByteArray bytes = StatusLine(status);
    if (!location.isEmpty())
        bytes += "Location: " + location + "\r\n";
    return {bytes + "Content-Length: 0\r\n\r\n"};
}

WebResponse Chunked(const QByteArray& body, bool lastChunk) {
    constexpr int chunkSize = 4096;
    QByteArray bytes = StatusLine(200) + "Content-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (qsizetype at = 0; at < body.size(); at += chunkSize) {
        const QByteArray chunk = body.mid(at, chunkSize);
        bytes += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    if (lastChunk)
        bytes += "0\r\n\r\n";
    return {bytes, !lastChunk};
}

QByteArray Gzip(const QByteArray& body) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(body.size())) + 32), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

WebServer::WebServer(bool tls) : server_(tls ? new QSslServer : new QTcpServer) {
    if (auto* ssl = qobject_cast<QSslServer*>(server_.get())) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(QByteArray(kCertificate)));
        config.setPrivateKey(QSslKey(QByteArray(kPrivateKey), QSsl::Ec));
        ssl->setSslConfiguration(config);
    }
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(),
                     [this] { Accept(); });
    server_->listen(QHostAddress::LocalHost);
}

WebServer::~WebServer() {
    server_.reset();
    // The finished connections go with their deferred deletion, and their TLS state with them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

quint16 WebServer::Port() const {
    return server_->serverPort();
}

QString WebServer::Url(const QString& path) const {
    const bool tls = qobject_cast<QSslServer*>(server_.get()) != nullptr;
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(tls ? u"https" : u"http").arg(Port()).arg(path);
}

void WebServer::Accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        ++connections_;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
    }
}

// Answers the requests of one connection one after another, as long as it is kept alive.
void WebServer::Answer(QTcpSocket* socket) {
    if (socket->property("closing").toBool())
        return;
    const qsizetype end = socket->peek(socket->bytesAvailable()).indexOf("\r\n\r\n");
    if (end < 0)
        return; // the head came in pieces: wait for the rest
    const Request request{socket->read(end + 4)};
    heads_.append(request.head);
    if (request.head.startsWith("CONNECT ")) {
        Tunnel(socket, request.target());
        return;
    }

    const auto route = routes_.constFind(request.target());
    const WebResponse response = route != routes_.constEnd() ? (*route)(request)
                                 : fallback_                 ? fallback_(request)
                                                             : Page("not found", 404);
    if (response.drop) {
        socket->abort();
        return;
    }
    // A held or dripped answer is the connection's last.
    if (response.close || response.hold || response.drip.count() > 0)
        socket->setProperty("closing", true);
    if (response.hold) {
        held_.append({socket, response.bytes});
        return;
    }
    if (response.drip.count() > 0) {
        Drip(socket, response.bytes, response.drip);
        return;
    }
    socket->write(response.bytes);
    if (response.close) {
        socket->disconnectFromHost();
        return;
    }
    if (socket->bytesAvailable() > 0) // a pipelined request that is already here
        QTimer::singleShot(0, socket, [this, socket] { Answer(socket); });
}

int WebServer::Held() const {
    return static_cast<int>(std::count_if(held_.begin(), held_.end(), [](const auto& h) {
        return h.first && h.first->state() == QAbstractSocket::ConnectedState;
    }));
}

void WebServer::ReleaseHeld() {
    for (const auto& [socket, bytes] : std::exchange(held_, {})) {
        if (socket) {
            socket->write(bytes);
            socket->disconnectFromHost();
        }
    }
}

void WebServer::Tunnel(QTcpSocket* socket, const QByteArray& authority) {
    QObject::disconnect(socket, &QTcpSocket::readyRead, socket, nullptr);
    socket->setProperty("closing", true);
    const QList<QByteArray> parts = authority.split(':');
    if (parts.size() != 2 || parts[0] != "127.0.0.1") { // never anywhere but this machine
        socket->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    auto* far = new QTcpSocket(socket);
    QObject::connect(far, &QTcpSocket::connected, socket, [socket, far] {
        socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
        QObject::connect(socket, &QTcpSocket::readyRead, far,
                         [socket, far] { far->write(socket->readAll()); });
        QObject::connect(far, &QTcpSocket::readyRead, socket,
                         [socket, far] { socket->write(far->readAll()); });
        if (socket->bytesAvailable() > 0)
            far->write(socket->readAll());
    });
    QObject::connect(far, &QTcpSocket::disconnected, socket, [socket] { socket->disconnectFromHost(); });
    QObject::connect(socket, &QTcpSocket::disconnected, far, [far] { far->disconnectFromHost(); });
    far->connectToHost(QHostAddress::LocalHost, parts[1].toUShort());
}

std::shared_ptr<void> WebServer::TrustTestCertificate() {
    QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
    const QSslConfiguration saved = trusted;
    trusted.addCaCertificate(QSslCertificate(QByteArray(kCertificate)));
    QSslConfiguration::setDefaultConfiguration(trusted);
    return std::shared_ptr<void>(nullptr,
                                 [saved](void*) { QSslConfiguration::setDefaultConfiguration(saved); });
}

} // namespace orvane::test

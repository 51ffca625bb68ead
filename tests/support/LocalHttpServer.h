#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace velloran::test {

// An HTTP server on the loopback: collects the requests and sends `reply` once a request is complete;
// with an empty `reply` it holds the connection without a word until `answerNow`.
class LocalHttpServer : public QObject {
public:
    explicit LocalHttpServer(QByteArray reply = {}) : reply_(std::move(reply)) {
        listening_ = server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                requests.append(QByteArray());
                const auto index = requests.size() - 1;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] {
                    requests[index] += socket->readAll();
                    if (requests[index].contains("\r\n\r\n") && !reply_.isEmpty())
                        send(socket, reply_);
                });
                held_.append(socket);
            }
        });
    }

    bool listening() const { return listening_; }
    QUrl url() const { return QUrl(QString("http://127.0.0.1:%1").arg(server_.serverPort())); }

    void answerNow(const QByteArray& reply) {
        for (QTcpSocket* socket : held_)
            send(socket, reply);
    }

    QList<QByteArray> requests;

private:
    static void send(QTcpSocket* socket, const QByteArray& reply) {
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray reply_;
    QList<QTcpSocket*> held_;
    bool listening_ = false;
};

// A loopback address where nothing listens: a port just given up.
inline QUrl closedPortUrl() {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QUrl url(QString("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    return url;
}

// An HTTP/1.0 answer with its length, as a web server sends it.
inline QByteArray httpReply(const char* status, const QByteArray& body, const QByteArray& headers = {}) {
    return QByteArray("HTTP/1.0 ") + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" +
           headers + "\r\n" + body;
}

} // namespace velloran::test

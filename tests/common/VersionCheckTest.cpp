#include "common/gui/VersionCheck.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <string>

namespace velloran {
namespace {

// An HTTP server on the loopback: collects the requests and sends `reply` once a request is complete;
// with an empty `reply` it holds the connection without a word until `answerNow`.
class LocalHttpServer : public QObject {
public:
    explicit LocalHttpServer(QByteArray reply = {}) : reply_(std::move(reply)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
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
};

QByteArray httpReply(const char* status, const QByteArray& body, const QByteArray& headers = {}) {
    return QByteArray("HTTP/1.0 ") + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" +
           headers + "\r\n" + body;
}

constexpr int kWaitMs = 10000;
const std::string kOwnVersion = "1.002";

struct ServedCase {
    const char* name;
    QByteArray reply;
    bool newer;
};

class VersionCheckServed : public ::testing::TestWithParam<ServedCase> {};

TEST_P(VersionCheckServed, AnswersOnceFromTheServersReply) {
    LocalHttpServer server(GetParam().reply);
    VersionCheck check;
    QSignalSpy answers(&check, &VersionCheck::finished);
    check.start(VersionCheck::queryUrl(server.url(), "QL8140"), kOwnVersion);
    ASSERT_TRUE(answers.wait(kWaitMs));
    EXPECT_EQ(answers.takeFirst().at(0).toBool(), GetParam().newer);
    EXPECT_FALSE(answers.wait(200)) << "a second answer";
    EXPECT_FALSE(check.running());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, VersionCheckServed,
    ::testing::Values(ServedCase{"Newer", httpReply("200 OK", "VER. 1.003\r\n"), true},
                      ServedCase{"Same", httpReply("200 OK", "VER. 1.002"), false},
                      ServedCase{"LowerCaseNewer", httpReply("200 OK", "ver. 1.003"), true},
                      ServedCase{"ErrorStatus", httpReply("404 Not Found", "VER. 1.003"), false},
                      ServedCase{"ServerError", httpReply("500 Internal Server Error", "VER. 1.003"), false},
                      ServedCase{"EmptyBody", httpReply("200 OK", ""), false},
                      // a newer version followed by more than any version answer holds
                      ServedCase{"Oversized", httpReply("200 OK", "VER. 1.003" + QByteArray(20000, ' ')),
                                 false},
                      ServedCase{"NotHttp", "VER. 1.003\r\n", false}),
    test::CaseName{});

TEST(VersionCheck, AsksTheQueryOfTheSoftwareCodeWithoutCookies) {
    LocalHttpServer server(httpReply("200 OK", "VER. 1.003", "Set-Cookie: session=42\r\n"));
    VersionCheck check;
    QSignalSpy answers(&check, &VersionCheck::finished);
    const QUrl url = VersionCheck::queryUrl(server.url(), "QL8140");
    for (int round = 0; round < 2; ++round) {
        check.start(url, kOwnVersion);
        ASSERT_TRUE(answers.wait(kWaitMs));
    }
    ASSERT_EQ(server.requests.size(), 2);
    for (const QByteArray& request : server.requests) {
        EXPECT_TRUE(request.startsWith("GET /home/download/GetversionSW.asp?nomesw=QL8140 HTTP/1."))
            << request.data();
        EXPECT_FALSE(request.toLower().contains("\ncookie:")) << request.data();
    }
}

TEST(VersionCheck, NoServerIsNoNewerVersion) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl url(QString("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();

    VersionCheck check;
    QSignalSpy answers(&check, &VersionCheck::finished);
    check.start(VersionCheck::queryUrl(url, "QL8140"), kOwnVersion);
    ASSERT_TRUE(answers.wait(kWaitMs));
    EXPECT_FALSE(answers.takeFirst().at(0).toBool());
}

TEST(VersionCheck, ServerThatNeverAnswersIsNoNewerVersionAfterTheTimeOut) {
    LocalHttpServer silent;
    VersionCheck check(nullptr, 300);
    QSignalSpy answers(&check, &VersionCheck::finished);
    check.start(VersionCheck::queryUrl(silent.url(), "QL8140"), kOwnVersion);
    ASSERT_TRUE(answers.wait(kWaitMs));
    EXPECT_FALSE(answers.takeFirst().at(0).toBool());
    EXPECT_FALSE(check.running());

    silent.answerNow(httpReply("200 OK", "VER. 1.003"));
    EXPECT_FALSE(answers.wait(300)) << "the late reply of a timed-out check";
}

// The window that asked may close before the reply comes: the reply then goes nowhere.
TEST(VersionCheck, ReplyAfterTheCheckWasDroppedIsIgnored) {
    LocalHttpServer server;
    QObject receiver;
    int answers = 0;
    auto* dropped = new VersionCheck;
    VersionCheck cancelled;
    for (VersionCheck* check : {dropped, &cancelled}) {
        QObject::connect(check, &VersionCheck::finished, &receiver, [&answers] { ++answers; });
        check->start(VersionCheck::queryUrl(server.url(), "QL8140"), kOwnVersion);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, kWaitMs));

    delete dropped;
    cancelled.cancel();
    server.answerNow(httpReply("200 OK", "VER. 1.003"));
    QTest::qWait(300);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(cancelled.running());
}

} // namespace
} // namespace velloran

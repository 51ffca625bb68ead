#include "app/gui/VersionCheck.h"

#include "support/CaseName.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <string>

namespace velloran {
namespace {

using test::httpReply;
using test::LocalHttpServer;

constexpr int kWaitMs = 30000;
const std::string kOwnVersion = "1.002";

// The request of a started check. Its signals are the only way an answer comes, so once it is gone no
// further or late answer can come: the tests wait for that rather than for a while.
QPointer<QNetworkReply> requestOf(const VersionCheck& check) {
    QPointer<QNetworkReply> request = check.findChild<QNetworkReply*>();
    EXPECT_FALSE(request.isNull()) << "no request under way";
    return request;
}

bool requestGone(const QPointer<QNetworkReply>& request) {
    return QTest::qWaitFor([&request] { return request.isNull(); }, kWaitMs);
}

struct ServedCase {
    const char* name;
    QByteArray reply;
    std::optional<bool> newer; // none: the check could not tell
};

class VersionCheckServed : public ::testing::TestWithParam<ServedCase> {};

TEST_P(VersionCheckServed, AnswersOnceFromTheServersReply) {
    LocalHttpServer server(GetParam().reply);
    ASSERT_TRUE(server.listening());
    VersionCheck check;
    QSignalSpy answers(&check, &VersionCheck::finished);
    QSignalSpy unanswered(&check, &VersionCheck::unanswered);
    check.start(VersionCheck::queryUrl(server.url(), "QL8140"), kOwnVersion);
    const auto request = requestOf(check);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty() || !unanswered.isEmpty(); }, kWaitMs));
    if (GetParam().newer) {
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers.first().at(0).toBool(), *GetParam().newer);
    } else {
        EXPECT_TRUE(answers.isEmpty());
    }
    EXPECT_FALSE(check.running());
    ASSERT_TRUE(requestGone(request)) << "the answered request lives on";
    EXPECT_EQ(answers.size() + unanswered.size(), 1) << "a second answer";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, VersionCheckServed,
    ::testing::Values(
        ServedCase{"Newer", httpReply("200 OK", "VER. 1.003\r\n"), true},
        ServedCase{"Same", httpReply("200 OK", "VER. 1.002"), false},
        ServedCase{"LowerCaseNewer", httpReply("200 OK", "ver. 1.003"), true},
        ServedCase{"ErrorStatus", httpReply("404 Not Found", "VER. 1.003"), std::nullopt},
        ServedCase{"ServerError", httpReply("500 Internal Server Error", "VER. 1.003"), std::nullopt},
        ServedCase{"EmptyBody", httpReply("200 OK", ""), false},
        // a newer version followed by more than any version answer holds
        ServedCase{"Oversized", httpReply("200 OK", "VER. 1.003" + QByteArray(20000, ' ')), std::nullopt},
        ServedCase{"NotHttp", "VER. 1.003\r\n", std::nullopt}),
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

// Without a network the check says that it could not tell, not that there is no newer version.
TEST(VersionCheck, NoServerIsNoAnswer) {
    VersionCheck check;
    QSignalSpy answers(&check, &VersionCheck::finished);
    QSignalSpy unanswered(&check, &VersionCheck::unanswered);
    check.start(VersionCheck::queryUrl(test::closedPortUrl(), "QL8140"), kOwnVersion);
    ASSERT_TRUE(unanswered.wait(kWaitMs));
    EXPECT_TRUE(answers.isEmpty());
}

TEST(VersionCheck, ServerThatNeverAnswersIsNoAnswerAfterTheTimeOut) {
    LocalHttpServer silent;
    VersionCheck check(nullptr, 300);
    QSignalSpy answers(&check, &VersionCheck::finished);
    QSignalSpy unanswered(&check, &VersionCheck::unanswered);
    check.start(VersionCheck::queryUrl(silent.url(), "QL8140"), kOwnVersion);
    const auto request = requestOf(check);
    ASSERT_TRUE(unanswered.wait(kWaitMs));
    EXPECT_FALSE(check.running());

    silent.answerNow(httpReply("200 OK", "VER. 1.003"));
    ASSERT_TRUE(requestGone(request)) << "the timed-out request lives on";
    EXPECT_TRUE(answers.isEmpty()) << "the late reply of a timed-out check";
}

// The window that asked may close before the reply comes: the reply then goes nowhere.
TEST(VersionCheck, ReplyAfterTheCheckWasDroppedIsIgnored) {
    LocalHttpServer server;
    QObject receiver;
    int answers = 0;
    auto* dropped = new VersionCheck;
    VersionCheck cancelled;
    QList<QPointer<QNetworkReply>> requests;
    for (VersionCheck* check : {dropped, &cancelled}) {
        QObject::connect(check, &VersionCheck::finished, &receiver, [&answers] { ++answers; });
        check->start(VersionCheck::queryUrl(server.url(), "QL8140"), kOwnVersion);
        requests.append(requestOf(*check));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, kWaitMs));

    delete dropped;
    cancelled.cancel();
    server.answerNow(httpReply("200 OK", "VER. 1.003"));
    for (const auto& request : requests)
        ASSERT_TRUE(requestGone(request)) << "a dropped request lives on";
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(cancelled.running());
}

} // namespace
} // namespace velloran

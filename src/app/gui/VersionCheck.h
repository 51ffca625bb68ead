#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace velloran {

// Asks the maker's web server whether a newer version of the program exists, without blocking the
// window: one GET without cookies, answered through `finished`, or through `unanswered` when it could
// not tell (no connection, an error status, no answer within the time-out).
class VersionCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 5000;

    explicit VersionCheck(QObject* parent = nullptr, int timeoutMs = DefaultTimeoutMs);
    ~VersionCheck() override;

    // The maker's web server, and one of its pages by path (and query or fragment).
    static QUrl makerServer();
    static QUrl makerPage(const char* path);
    // The version query of the program `swCode` on `server` (scheme, host and port).
    static QUrl queryUrl(const QUrl& server, const QString& swCode);

    // Asks `url`, comparing its answer with `ownVersion` ("1.002"); a check still running is dropped
    // without an answer.
    void start(const QUrl& url, const std::string& ownVersion);
    // Drops the running check: its answer, if one still comes, is ignored.
    void cancel();
    bool running() const { return reply_ != nullptr; }

signals:
    void finished(bool newer);
    void unanswered();

private:
    void answer(int httpStatus, const QByteArray& body);

    QNetworkAccessManager* network_;
    QNetworkReply* reply_ = nullptr;
    QTimer deadline_;
    std::string ownVersion_;
};

} // namespace velloran

#include "app/gui/VersionCheck.h"

#include "app/MakerWeb.h"
#include "app/SoftwareVersion.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace velloran {
namespace {

// The answer is one short line; anything longer is not the version service.
constexpr qint64 kMaxAnswerBytes = 4096;

QNetworkRequest versionRequest(const QUrl& url) {
    QNetworkRequest request(url);
    // one plain request and answer, as the version service has always been asked
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Connection", "close");
    return request;
}

} // namespace

VersionCheck::VersionCheck(QObject* parent, int timeoutMs)
    : QObject(parent), network_(new QNetworkAccessManager(this)) {
    deadline_.setSingleShot(true);
    deadline_.setInterval(timeoutMs);
    connect(&deadline_, &QTimer::timeout, this, [this] { answer(0, {}); });
}

VersionCheck::~VersionCheck() {
    cancel();
}

QUrl VersionCheck::makerServer() {
    return QUrl(QString("https://") + MakerHost);
}

QUrl VersionCheck::makerPage(const char* path) {
    return makerServer().resolved(QUrl(path));
}

QUrl VersionCheck::queryUrl(const QUrl& server, const QString& swCode) {
    return server.resolved(QUrl(QString(VersionQueryPath) + swCode));
}

void VersionCheck::start(const QUrl& url, const std::string& ownVersion) {
    cancel();
    ownVersion_ = ownVersion;
    reply_ = network_->get(versionRequest(url));
    connect(reply_, &QNetworkReply::finished, this, [this] {
        const bool failed = reply_->error() != QNetworkReply::NoError;
        answer(failed ? 0 : reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
               reply_->readAll());
    });
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > kMaxAnswerBytes)
            answer(0, {});
    });
    deadline_.start();
}

void VersionCheck::cancel() {
    deadline_.stop();
    if (!reply_)
        return;
    QNetworkReply* reply = std::exchange(reply_, nullptr);
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void VersionCheck::answer(int httpStatus, const QByteArray& body) {
    cancel();
    if (httpStatus < 200 || httpStatus >= 300)
        return emit unanswered();
    emit finished(Check_Version(httpStatus, body.toStdString(), ownVersion_));
}

} // namespace velloran

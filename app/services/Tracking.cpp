/*
 * Reports statistics events as fire-and-forget GET requests. TrackingAddress builds the query
 * address from the statistics address, and TrackEventAsync sends it through one shared network
 * manager. Each reply deletes itself when finished, and with no statistics address nothing is
 * built or sent.
 */
#include "app/services/Tracking.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QUrl>

#include "tracker/StatsAddress.h"

namespace {

// The statistics address by Countling's rule: the environment variable
// QUILLORA_STATS_URL when set and not empty, else the build option.
QString StatisticsAddress() { return QString::fromStdString(ChooseStatisticsAddress("QUILLORA_STATS_URL")); }

QNetworkAccessManager& Network() {
    // Created on first use and never deleted, so it outlives every reply it starts.
    static QNetworkAccessManager* network = new QNetworkAccessManager;
    return *network;
}

}  // namespace

QString TrackingAddress(const QString& category, const QString& action, const QString& label, int value) {
    const QString address = StatisticsAddress();
    if (address.isEmpty()) return {};
    // rand is a random number from 0 to 32767, so repeated identical events still get different
    // addresses, e.g. "?cat=File&act=Open&label=x&v=1&rand=1234".
    return address + QString("?cat=%1&act=%2&label=%3&v=%4&rand=%5")
                         .arg(category, action, label)
                         .arg(value)
                         .arg(QRandomGenerator::global()->bounded(32768));
}

void TrackEventAsync(const QString& category, const QString& action, const QString& label, int value) {
    const QString address = TrackingAddress(category, action, label, value);
    if (address.isEmpty()) return;
    QNetworkRequest request{QUrl(address)};
    // A request that makes no progress for 30 seconds is aborted.
    request.setTransferTimeout(30000);
    QNetworkReply* reply = Network().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

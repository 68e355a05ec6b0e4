/*
 * Finds the IPv4 address that devices on the local network can reach this machine at. It walks
 * every interface that is up, running and not loopback, and skips loopback and link-local
 * addresses. It returns the first private address it meets, or else the first other one.
 * findNetworkAddress points at this search by default.
 */
#include "app/services/NetworkAddress.h"

#include <QNetworkInterface>
#include <array>
#include <utility>

namespace {

bool IsPrivateNetwork(const QHostAddress& address) {
    // The three private IPv4 ranges as network and prefix length; an address inside any of them is
    // preferred over every other address.
    static const std::array<std::pair<QHostAddress, int>, 3> kPrivate = {
        std::pair{QHostAddress("10.0.0.0"), 8}, std::pair{QHostAddress("172.16.0.0"), 12},
        std::pair{QHostAddress("192.168.0.0"), 16}};
    for (const auto& [network, prefix] : kPrivate)
        if (address.isInSubnet(network, prefix)) return true;
    return false;
}

bool IsReachableInterface(const QNetworkInterface& interface) {
    const auto flags = interface.flags();
    return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
           !flags.testFlag(QNetworkInterface::IsLoopBack);
}

}  // namespace

QHostAddress MachineNetworkAddress() {
    QHostAddress other;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!IsReachableInterface(interface)) continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback() || address.isLinkLocal())
                continue;
            if (IsPrivateNetwork(address)) return address;
            // Only the first non-private address is kept, as the answer when no private one turns
            // up; with none at all the result stays null.
            if (other.isNull()) other = address;
        }
    }
    return other;
}

QHostAddress (*findNetworkAddress)() = MachineNetworkAddress;

#pragma once
#include <QHostAddress>

// The address devices on the local network reach this machine at: an IPv4
// address of an interface that is up and not the loopback, a private one (home
// and office networks) before any other. Null when the machine has none.
QHostAddress MachineNetworkAddress();

// What finds that address for the live preview; tests replace it.
extern QHostAddress (*findNetworkAddress)();

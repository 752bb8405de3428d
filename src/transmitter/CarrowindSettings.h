// The transmitter's own settings file `Carrowind.ini`: the gateway's host (with an optional port), an
// optional certificate-authority file and the time limit of one request. An INI file:
//   [Carrowind]  Host=gateway.example.gov:443  CAFile=ca.pem  TimeoutSeconds=15   (one key a line)
#pragma once

#include <QString>
#include <QStringList>

namespace vesk::transmitter {

inline constexpr char kSettingsFileName[] = "Carrowind.ini";
inline constexpr int kDefaultTimeoutSeconds = 15;
// The longest time limit a request may have: the main program waits 20 seconds for a run, and a run
// must end (and write its log) well before that wait gives up on it.
inline constexpr int kMaxTimeoutSeconds = 15;

struct CarrowindSettings {
    QString file;          // the settings file read; empty when none was found
    QString host;          // "name", "name:port", "1.2.3.4:port" or "[::1]:port"; empty when not set
    QString caFile;        // absolute path of a PEM file of trusted authorities; empty: the system's store
    int timeoutSeconds = kDefaultTimeoutSeconds;  // 1 to kMaxTimeoutSeconds
};

// Reads `Carrowind.ini` from the first of `folders` that holds one (the transmitter passes its
// current directory, then the folder of its executable). Missing keys keep their defaults; a
// relative CAFile is taken relative to the settings file's folder.
CarrowindSettings loadCarrowindSettings(const QStringList& folders);

// True when `host` is a host name, an IPv4 address or a bracketed IPv6 address, optionally followed
// by ":" and a port from 1 to 65535, and nothing else (no user, path or query can ride along).
bool isValidGatewayHost(const QString& host);

// The host part without the port and without IPv6 brackets, for certificate name checks.
QString hostWithoutPort(const QString& host);

// "https://" + host + "/il/gateway".
QString gatewayUrl(const QString& host);

}  // namespace vesk::transmitter

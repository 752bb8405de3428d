// The transmitter's own settings file.
#include "transmitter/CarrowindSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <algorithm>

namespace vesk::transmitter {

// Finds and reads the gateway settings, then checks and takes apart the host string they hold.
// Loading stops at the first folder that has the file, even if its keys are missing, and accepts
// the host unchecked. isValidGatewayHost must therefore accept it before hostWithoutPort or
// gatewayUrl is used, as both assume a well-formed host.
CarrowindSettings loadCarrowindSettings(const QStringList& folders) {
    CarrowindSettings settings;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QLatin1String(kSettingsFileName));
        if (!QFileInfo(path).isFile()) continue;
        settings.file = path;
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Carrowind"));
        settings.host = ini.value(QStringLiteral("Host")).toString().trimmed();
        const QString caFile = ini.value(QStringLiteral("CAFile")).toString().trimmed();
        if (!caFile.isEmpty()) settings.caFile = QFileInfo(QFileInfo(path).dir(), caFile).absoluteFilePath();
        bool ok = false;
        const int timeout = ini.value(QStringLiteral("TimeoutSeconds")).toString().trimmed().toInt(&ok);
        // Text, zero and negative numbers leave the default in place; 12 stays 12 and 60 becomes
        // 15.
        if (ok && timeout > 0) settings.timeoutSeconds = std::min(timeout, kMaxTimeoutSeconds);
        break;
    }
    return settings;
}

bool isValidGatewayHost(const QString& host) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*)"
        R"(|\[[0-9A-Fa-f:.]+\])(?::([0-9]{1,5}))?$)"));
    const QRegularExpressionMatch match = pattern.match(host);
    if (!match.hasMatch() || host.size() > 260) return false;
    // Group 1 is the port, with length 0 when there is none. The pattern takes up to five digits,
    // so 70000 matches and only the range check refuses it.
    if (match.capturedLength(1) == 0) return true;
    const int port = match.captured(1).toInt();
    return port >= 1 && port <= 65535;
}

QString hostWithoutPort(const QString& host) {
    // Brackets come first because an IPv6 address has colons of its own: "[::1]:443" has its "]"
    // at 4, so mid(1, 3) gives "::1".
    if (host.startsWith(QLatin1Char('['))) return host.mid(1, host.indexOf(QLatin1Char(']')) - 1);
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? host : host.left(colon);
}

QString gatewayUrl(const QString& host) {
    return QStringLiteral("https://") + host + QStringLiteral("/il/gateway");
}

}  // namespace vesk::transmitter

// Fuzz entries of the transmitter: its command line with the password line, and Carrowind.ini.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "transmitter/CarrowindSettings.h"
#include "transmitter/CommandLine.h"

namespace vesk::fuzz {

// Runs raw input bytes through the transmitter's command line and its settings file, and ends the
// process through require when an accepted result breaks a limit. The command line is parsed in
// memory, while the settings are written to the scratch program folder and loaded from there.
// Input that is refused is a normal outcome and also returns 0.
int transmitterCommandLine(const std::uint8_t* data, std::size_t size) {
    // The first line comes on standard input; every further line is one argument.
    const QList<QByteArray> lines = bytesOf(data, size).split('\n');
    // The input "pw", "-a", "b" on three lines gives the password line "pw" and the arguments "-a"
    // and "b".
    const QByteArray passwordLine = lines.value(0);
    QStringList args;
    for (qsizetype i = 1; i < lines.size(); ++i) args << QString::fromLocal8Bit(lines[i]);
    transmitter::TransmitterCommandLine out;
    if (transmitter::ParseCommandLine(args, out, [&] { return passwordLine; })) {
        require(out.logonId.size() <= transmitter::kMaxLogonId, "a logon ID over its limit");
        require(out.docId.size() <= transmitter::kMaxDocId, "a document id over its limit");
        require(out.filePath.size() <= transmitter::kMaxFilePath, "a file path over its limit");
    }
    (void)transmitter::decodePasswordLine(passwordLine);
    return 0;
}

int carrowindIni(const std::uint8_t* data, std::size_t size) {
    const QString folder = scratchFolder() + "/program";
    writeScratchFile(folder + '/' + QLatin1String(transmitter::kSettingsFileName), bytesOf(data, size));
    const transmitter::CarrowindSettings settings = transmitter::loadCarrowindSettings({folder});
    require(settings.timeoutSeconds > 0, "a time limit that is not positive");
    if (transmitter::isValidGatewayHost(settings.host)) {
        (void)transmitter::hostWithoutPort(settings.host);
        (void)transmitter::gatewayUrl(settings.host);
    }
    return 0;
}

}  // namespace vesk::fuzz

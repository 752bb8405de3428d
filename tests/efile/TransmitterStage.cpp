// The real transmitter staged for a test.
#include "TransmitterStage.h"

#include <QFile>
#include <gtest/gtest.h>

#include "efile/TransmitterRun.h"

namespace vesk::test {

void stageTransmitter(const TestFolder& folder, TestGateway& gateway, FixedClock& clock, const int* limitMs) {
    // On Unix these names are case-sensitive, so both spellings are cleared.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    // Fails if the link already exists; the assertion then leaves only this function, and the
    // caller runs on without gateway or clock set up.
    ASSERT_TRUE(QFile::link(QStringLiteral(VESK_STAGE_DIR "/Carrowind"), folder.file("program/Carrowind")));
    gateway.writeTransmitterSettings(folder.programFolder());
    gateway.actAsStateService();
    // Captures the pointer, so a limit changed later counts from the next step; the int must
    // outlive this hook.
    clock.onSleep = [limitMs](int) {
        if (efile::TransmitterRun* run = efile::runningTransmitter()) run->waitForEnd(*limitMs);
    };
}

}  // namespace vesk::test

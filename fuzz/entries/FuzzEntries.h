// The entry functions of the fuzz targets: each feeds one input through a reader of outside input,
// exactly as the program reads such a file. The libFuzzer mains and the replay test of kept inputs
// call the same functions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;  // the folder name under fuzz/corpus and fuzz/regressions
    Entry entry;
};

// A saved return or template: read, then recalculated and written again.
int workbookFile(const std::uint8_t* data, std::size_t size);
// One formula: compiled, then put into a small sheet and calculated.
int formula(const std::uint8_t* data, std::size_t size);
// A print job through the converter's PCL interpreter.
int pclJob(const std::uint8_t* data, std::size_t size);
// The older DOS product's client file, read and imported into a client database.
int dosClientFile(const std::uint8_t* data, std::size_t size);
// VeskSettings.ini in the program folder, read by LoadSettings.
int settingsFile(const std::uint8_t* data, std::size_t size);
// The ST-1-X due file and data file, completed with column B.
int st1xData(const std::uint8_t* data, std::size_t size);
// The transmitter's command line and its password line on standard input.
int transmitterCommandLine(const std::uint8_t* data, std::size_t size);
// Carrowind.ini.
int carrowindIni(const std::uint8_t* data, std::size_t size);
// Response.ack, a reply of the state's acknowledgements, processed as Get Ack's processes it.
int ackReply(const std::uint8_t* data, std::size_t size);

// The DOS client file imported, each of its first clients loaded into the return template and its ST-1
// e-file written: every record must be one line that starts with the e-file's version marker.
int dosEFile(const std::uint8_t* data, std::size_t size);

// Every target, in a fixed order.
const Target* targets(std::size_t& count);

}  // namespace vesk::fuzz

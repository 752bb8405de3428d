// The list of fuzz targets.
#include "FuzzEntries.h"

#include <iterator>

namespace vesk::fuzz {

// Hands out the table that pairs each target name with its entry function; the table is static, so
// the pointer stays valid, and count receives its length.
const Target* targets(std::size_t& count) {
    static const Target all[] = {
        {"workbook", workbookFile},    {"formula", formula},       {"pcl", pclJob},
        {"dosclients", dosClientFile}, {"settings", settingsFile}, {"st1x", st1xData},
        {"cmdline", transmitterCommandLine}, {"carrowindini", carrowindIni}, {"ackreply", ackReply},
        {"dosefile", dosEFile},
    };
    count = std::size(all);
    return all;
}

}  // namespace vesk::fuzz

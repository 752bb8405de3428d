// The converter's command line and its one job: read a PCL job, write its pages as a PDF under a
// temporary name and rename it when complete.
#pragma once

#include <QString>
#include <QStringList>

namespace vesk::pcl {

struct Options {
    QString input;
    QString output;
    int xResolution = 300;
    int yResolution = 300;
};

// Reads "-i IN -o OUT -x DPI -y DPI"; the output switch may also arrive as "-" and "o". Returns an
// empty text, or what is wrong with the command line.
QString parseCommandLine(const QStringList& arguments, Options& options);

// Converts; returns an empty text on success, otherwise the reason. Notes on skipped input go to
// `notes`.
QString convert(const Options& options, QStringList& notes);

}  // namespace vesk::pcl

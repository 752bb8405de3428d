// Template assembler: macro expansion, range fills and formats, then one workbook file in row order.
#include "Assemble.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <map>
#include <utility>

namespace vesk::templatebuild {

namespace {

// The body is kept unexpanded, so a macro may name another one that is defined later, as long as
// both are known when a cell uses them.
struct Macro {
    QStringList params;
    QString body;
};

struct CellLine {
    QString content;  // empty for a format-only cell
    QString attrs;    // empty for none
    QString where;    // file:line, for messages
};

// Base 26 with digits 1 to 26 and no zero: "Z" is 26, "AA" is 27 and "AB" is 1 * 26 + 2 = 28.
int columnNumber(const QString& letters) {
    int n = 0;
    for (QChar c : letters) n = n * 26 + (c.toUpper().unicode() - 'A' + 1);
    return n;
}

// The inverse of columnNumber. Taking 1 off before each division makes up for the missing zero
// digit: 28 gives remainder 1, "B", then (28 - 1) / 26 = 1 gives "A", so "AB". A column of 0 gives
// an empty name.
QString columnName(int col) {
    QString s;
    while (col > 0) {
        const int r = (col - 1) % 26;
        s.prepend(QChar('A' + r));
        col = (col - 1) / 26;
    }
    return s;
}

// Takes one or two letters and up to five digits, with or without $ signs. Row 0 matches the
// pattern but is refused at the end, so row and col count only when the result is true.
bool parseCell(const QString& a1, int& row, int& col) {
    static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,2})\\$?([0-9]{1,5})$"));
    const auto m = re.match(a1);
    if (!m.hasMatch()) return false;
    col = columnNumber(m.captured(1));
    row = m.captured(2).toInt();
    return row >= 1 && col >= 1;
}

// Index of the first `sep` that stands outside double-quoted texts, or -1.
int findOutsideQuotes(const QString& s, const QString& sep, int from = 0) {
    // A doubled quote inside a text flips the flag twice and so leaves the text open.
    bool quoted = false;
    for (int i = from; i < s.size(); ++i) {
        if (s[i] == '"') quoted = !quoted;
        else if (!quoted && s.mid(i, sep.size()) == sep) return i;
    }
    return -1;
}

// Splits "a, b(c,d), "x,y"" at top-level commas.
QStringList splitArgs(const QString& s) {
    // The result has at least one entry: an empty string gives one empty argument, not none.
    QStringList out;
    int depth = 0;
    bool quoted = false;
    QString cur;
    for (QChar c : s) {
        if (c == '"') quoted = !quoted;
        if (!quoted) {
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == ',' && depth == 0) {
                out << cur.trimmed();
                cur.clear();
                continue;
            }
        }
        cur += c;
    }
    out << cur.trimmed();
    return out;
}

// True for an argument that needs no parentheses: a cell, name, number or one quoted text.
bool simpleArg(const QString& arg) {
    // A group already in parentheses passes too, if it holds no inner ones. Everything else is
    // wrapped by substitute: with A1+B1 for x, the body x*2 becomes (A1+B1)*2 and not A1+B1*2.
    static const QRegularExpression re(QStringLiteral("^([A-Za-z0-9$_.]+|\"[^\"]*\"|\\([^()]*\\))$"));
    return re.match(arg).hasMatch();
}

// Replaces whole-word parameter names outside quoted texts.
QString substitute(const QString& body, const QStringList& params, const QStringList& args) {
    // The body is read once from left to right and inserted arguments are not read again, so an
    // argument that contains another parameter's name stays as given: a+b with b for a and 1 for b
    // gives b+1.
    QString out;
    bool quoted = false;
    for (int i = 0; i < body.size();) {
        const QChar c = body[i];
        if (c == '"') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (!quoted && (c.isLetter() || c == '_')) {
            int j = i;
            while (j < body.size() && (body[j].isLetterOrNumber() || body[j] == '_')) ++j;
            const QString word = body.mid(i, j - i);
            // A word after $ or % is part of a reference or a macro call, and one after a digit
            // belongs to a longer token, so none of these is taken for a parameter. The whole word
            // must match: a parameter A leaves A1 alone.
            const bool wordStart = i == 0 || !(body[i - 1].isLetterOrNumber() || body[i - 1] == '$' ||
                                               body[i - 1] == '%' || body[i - 1] == '_');
            const int k = params.indexOf(word);
            if (wordStart && k >= 0) out += simpleArg(args[k]) ? args[k] : QStringLiteral("(") + args[k] + QStringLiteral(")");
            else out += word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Collects the source lines of all files, then writes them out. Each addFile passes its lines to
// addLine, which files them under macros, settings, sizes, formats or cells; write comes last,
// because range formats can only be applied once every cell is known. Macros and cells are shared
// by all files added to the same object.
class Assembler {
public:
    Status addFile(const QString& path);
    Status write(const QString& outPath);

private:
    Status addLine(const QString& line, const QString& where);
    Status expand(const QString& in, QString& out, const QString& where, int depth);
    Status putCell(int row, int col, const QString& content, const QString& attrs, const QString& where);

    QHash<QString, Macro> macros_;
    QStringList settings_;
    QStringList names_;
    QStringList sizes_;
    // Keyed by row, then column, so walking the map yields the cells in row order.
    std::map<std::pair<int, int>, CellLine> cells_;
    struct RangeFormat {
        int r1, c1, r2, c2;
        QString attrs;
    };
    // Applied by write in the order given. Where two ranges overlap, the first one with attributes
    // wins, since the later one finds the cell already has some.
    QList<RangeFormat> formats_;
};

// Expands the macro calls of `in` into `out`, which must be a different string because it is
// cleared first. A macro's result is expanded again one level deeper, which also resolves calls
// passed as arguments. The depth limit turns a macro that names itself into an error instead of
// endless recursion.
Status Assembler::expand(const QString& in, QString& out, const QString& where, int depth) {
    if (depth > 20) return Status::error(where + QStringLiteral(": macros nest too deep"));
    out.clear();
    bool quoted = false;
    for (int i = 0; i < in.size();) {
        const QChar c = in[i];
        if (c == '"') quoted = !quoted;
        // Only a % directly before a letter or underscore, outside quoted texts, starts a call;
        // the one in 50% is copied as it stands.
        if (quoted || c != '%' || i + 1 >= in.size() || !(in[i + 1].isLetter() || in[i + 1] == '_')) {
            out += c;
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < in.size() && (in[j].isLetterOrNumber() || in[j] == '_')) ++j;
        const QString name = in.mid(i + 1, j - i - 1);
        const auto it = macros_.constFind(name);
        if (it == macros_.constEnd()) return Status::error(where + QStringLiteral(": unknown macro %") + name);
        QStringList args;
        if (j < in.size() && in[j] == '(') {
            // Finds the parenthesis that closes the argument list, passing over nested pairs and
            // anything in quotes.
            int depthParen = 0;
            bool q = false;
            int k = j;
            for (; k < in.size(); ++k) {
                if (in[k] == '"') q = !q;
                if (q) continue;
                if (in[k] == '(') ++depthParen;
                if (in[k] == ')' && --depthParen == 0) break;
            }
            if (k >= in.size()) return Status::error(where + QStringLiteral(": unclosed ( after %") + name);
            args = splitArgs(in.mid(j + 1, k - j - 1));
            j = k + 1;
        }
        // An opening parenthesis right after the name is always read as an argument list. A macro
        // without parameters therefore must not be followed directly by one, as even () counts as
        // one empty argument.
        if (args.size() != it->params.size() && !(it->params.isEmpty() && args.isEmpty()))
            return Status::error(where + QStringLiteral(": %") + name + QStringLiteral(" takes ") +
                                 QString::number(it->params.size()) + QStringLiteral(" arguments"));
        QString body = it->params.isEmpty() ? it->body : substitute(it->body, it->params, args);
        QString expanded;
        if (Status s = expand(body, expanded, where, depth + 1); !s) return s;
        out += expanded;
        i = j;
    }
    return Status::ok();
}

// Each cell may be given once across all files, format-only lines included; the message names both
// places.
Status Assembler::putCell(int row, int col, const QString& content, const QString& attrs, const QString& where) {
    const auto key = std::make_pair(row, col);
    if (auto it = cells_.find(key); it != cells_.end())
        return Status::error(where + QStringLiteral(": cell ") + columnName(col) + QString::number(row) +
                             QStringLiteral(" already given at ") + it->second.where);
    cells_[key] = CellLine{content, attrs, where};
    return Status::ok();
}

Status Assembler::addLine(const QString& raw, const QString& where) {
    const QString line = raw.trimmed();
    // Only a # at the start of a line makes a comment; further on it is part of the content.
    if (line.isEmpty() || line.startsWith('#')) return Status::ok();
    static const QRegularExpression macroRe(
        QStringLiteral("^@macro\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(\\(([^)]*)\\))?\\s*=\\s*(.*)$"));
    if (line.startsWith(QLatin1String("@macro"))) {
        const auto m = macroRe.match(line);
        if (!m.hasMatch()) return Status::error(where + QStringLiteral(": bad @macro line"));
        Macro macro;
        if (!m.captured(3).trimmed().isEmpty()) {
            for (const QString& p : m.captured(3).split(',')) macro.params << p.trimmed();
        }
        macro.body = m.captured(4).trimmed();
        // A second definition of a name replaces the first for the lines that follow. Cells read
        // earlier keep their text, as they were expanded on reading.
        macros_.insert(m.captured(1), macro);
        return Status::ok();
    }
    if (line.startsWith(QLatin1String("@fill")) || line.startsWith(QLatin1String("@format"))) {
        const bool fill = line.startsWith(QLatin1String("@fill"));
        const QString rest = line.mid(fill ? 5 : 7).trimmed();
        // The range ends at the first space, = or |, so "A1:B3=0" needs no spaces: the range is
        // A1:B3 and the tail "=0".
        const int sp = rest.indexOf(QRegularExpression(QStringLiteral("[\\s=|]")));
        const QString range = sp < 0 ? rest : rest.left(sp);
        QString tail = sp < 0 ? QString() : rest.mid(sp).trimmed();
        const QStringList ends = range.split(':');
        int r1, c1, r2, c2;
        if (ends.size() != 2 || !parseCell(ends[0], r1, c1) || !parseCell(ends[1], r2, c2))
            return Status::error(where + QStringLiteral(": bad range ") + range);
        if (!fill) {
            if (!tail.startsWith('|')) return Status::error(where + QStringLiteral(": @format needs | attributes"));
            formats_.append({r1, c1, r2, c2, tail.mid(1).trimmed()});
            return Status::ok();
        }
        if (!tail.startsWith('=')) return Status::error(where + QStringLiteral(": @fill needs = content"));
        tail = tail.mid(1).trimmed();
        const int bar = findOutsideQuotes(tail, QStringLiteral("|"));
        QString content = bar < 0 ? tail : tail.left(bar).trimmed();
        const QString attrs = bar < 0 ? QString() : tail.mid(bar + 1).trimmed();
        // Expanded once, and the same text goes into each cell: references do not shift from cell
        // to cell. The first corner must be the upper left one, as both loops count upward.
        QString expanded;
        if (Status s = expand(content, expanded, where, 0); !s) return s;
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                if (Status s = putCell(r, c, expanded, attrs, where); !s) return s;
        return Status::ok();
    }
    if (line.startsWith('@')) return Status::error(where + QStringLiteral(": unknown directive"));
    static const QRegularExpression settingRe(
        QStringLiteral("^(sheet|calc|iteration|protect|print|active|selection)\\b"));
    if (settingRe.match(line).hasMatch()) {
        settings_ << line;
        return Status::ok();
    }
    if (line.startsWith(QLatin1String("name "))) {
        names_ << line;
        return Status::ok();
    }
    if (line.startsWith(QLatin1String("width ")) || line.startsWith(QLatin1String("height "))) {
        sizes_ << line;
        return Status::ok();
    }
    // The first = or | after the address decides the kind of line. In "A1 = =SUM(B1:B2)" the first
    // = separates and the second belongs to the content.
    static const QRegularExpression cellRe(QStringLiteral("^([A-Z]{1,2}[0-9]{1,5})\\s*([=|])\\s*(.*)$"));
    const auto m = cellRe.match(line);
    int row, col;
    if (!m.hasMatch() || !parseCell(m.captured(1), row, col))
        return Status::error(where + QStringLiteral(": not a cell line: ") + line);
    if (m.captured(2) == QLatin1String("|")) return putCell(row, col, QString(), m.captured(3).trimmed(), where);
    const QString tail = m.captured(3);
    // The split comes before expansion, so macros work in the content only and attributes are kept
    // literally. A | within a quoted text does not start the attributes.
    const int bar = findOutsideQuotes(tail, QStringLiteral("|"));
    const QString content = bar < 0 ? tail.trimmed() : tail.left(bar).trimmed();
    const QString attrs = bar < 0 ? QString() : tail.mid(bar + 1).trimmed();
    if (content.isEmpty()) return Status::error(where + QStringLiteral(": empty content"));
    QString expanded;
    if (Status s = expand(content, expanded, where, 0); !s) return s;
    return putCell(row, col, expanded, attrs, where);
}

Status Assembler::addFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Status::error(QStringLiteral("cannot read ") + path);
    const QString name = path.section('/', -1);
    int lineNo = 0;
    while (!f.atEnd()) {
        ++lineNo;
        QString line = QString::fromUtf8(f.readLine());
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        if (Status s = addLine(line, name + ':' + QString::number(lineNo)); !s) return s;
    }
    return Status::ok();
}

Status Assembler::write(const QString& outPath) {
    // Range formats give attributes to the cells that carry none, and create format-only cells where none is.
    for (const RangeFormat& rf : formats_) {
        for (int r = rf.r1; r <= rf.r2; ++r) {
            for (int c = rf.c1; c <= rf.c2; ++c) {
                // The lookup creates the cell if there is none, which is how format-only cells
                // arise.
                auto& cell = cells_[{r, c}];
                if (cell.attrs.isEmpty()) cell.attrs = rf.attrs;
            }
        }
    }
    QByteArray out = "VESKBOOK 1\n";
    for (const QString& s : settings_) out += s.toUtf8() + '\n';
    for (const QString& s : names_) out += s.toUtf8() + '\n';
    for (const QString& s : sizes_) out += s.toUtf8() + '\n';
    int count = 0;
    for (const auto& [key, cell] : cells_) {
        // A cell left without content and attributes is neither written nor counted, so the number
        // on the end line matches the cell lines above it.
        if (cell.content.isEmpty() && cell.attrs.isEmpty()) continue;
        QString line = columnName(key.second) + QString::number(key.first);
        if (!cell.content.isEmpty()) line += QStringLiteral(" = ") + cell.content;
        if (!cell.attrs.isEmpty()) line += QStringLiteral(" | ") + cell.attrs;
        out += line.toUtf8() + '\n';
        ++count;
    }
    out += "end " + QByteArray::number(count) + '\n';
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing workbook as it was.
    QSaveFile f(outPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        return Status::error(QStringLiteral("cannot write ") + outPath);
    return Status::ok();
}

}  // namespace

Status assembleTemplate(const QStringList& sources, const QString& outPath) {
    // One assembler serves all sources, so a macro file must come before the files that use it.
    // The first error returns before anything is written.
    Assembler a;
    for (const QString& s : sources)
        if (Status st = a.addFile(s); !st) return st;
    return a.write(outPath);
}

}  // namespace vesk::templatebuild

// Writing the e-files of a return.
#include "efile/EFileSet.h"

#include "book/Workbook.h"
#include "core/Globals.h"
#include "efile/ST1EFile.h"
#include "worksheet/LiabilityPeriod.h"

namespace vesk::efile {

namespace {
constexpr Cell kTireFeeMarker{152, 2};  // B152: 1 when the return carries the ST-8 tire fee
}

QList<CompanionForm> singleSiteCompanions(const book::Workbook& book) {
    const Globals& g = gbl();
    QList<CompanionForm> forms;
    if (g.gblST4Flag > 0) forms << CompanionForm::ST4;
    // The ST-8 goes, as it is printed, with the return of a quarter's last month only: its record
    // carries the ST-1's period end, which in another month is no quarter's. The return's own period decides,
    // as its template's marker does: a saved return opened with File > Open keeps its period.
    if (cellNumber(book, kTireFeeMarker) == 1 && g.gblST8Default > 0 && returnIsQuarterEnd(book))
        forms << CompanionForm::ST8;
    if (g.gblST14Default > 0) forms << CompanionForm::ST14;
    return forms;
}

QList<CompanionForm> multiSiteCompanions(const book::Workbook& home) {
    const Globals& g = gbl();
    QList<CompanionForm> forms;
    if (g.gblST4Flag > 0) forms << CompanionForm::ST4;
    if (g.gblMultiLocFlag != 0 && g.gblST8Default > 0 && returnIsQuarterEnd(home))
        forms << CompanionForm::ST8;
    if (g.gblST14Default > 0) forms << CompanionForm::ST14;
    return forms;
}

Status WriteSingleSiteST1EFile(const book::Workbook& book, const QVariant& prepFlag) {
    if (Status s = WriteST1FileHeader(book); !s) return s;
    if (Status s = WriteST1ReturnHeader(book); !s) return s;
    if (Status s = WriteST1ReturnRecord(book, prepFlag); !s) return s;
    if (Status s = WriteST1BRecord(book); !s) return s;
    if (Status s = WriteST1PSTRecords(book); !s) return s;
    if (debitRecordDue())
        if (Status s = WriteST1DebitRecord(book); !s) return s;
    if (Status s = WriteST1TransmissionTrailer(book); !s) return s;
    return WriteST1FileTrailer();
}

Status WriteCompanionEFile(CompanionForm form, book::Workbook& book, const QVariant& prepFlag, dao::Recordset* st4Sites) {
    if (Status s = WriteCompanionFileHeader(form, book); !s) return s;
    if (Status s = WriteCompanionReturnHeader(form, book); !s) return s;
    const Status record = form == CompanionForm::ST4   ? WriteST4ReturnRecord(book, prepFlag)
                          : form == CompanionForm::ST8 ? WriteST8ReturnRecord(book, prepFlag)
                                                       : WriteST14ReturnRecord(book, prepFlag);
    if (!record) return record;
    const Globals& g = gbl();
    if (form == CompanionForm::ST4 && g.gblMultiLocFlag != 0 && g.gblST4MultiSite == QLatin1String("yes")) {
        if (!st4Sites) return Status::error(QStringLiteral("The ST-4 sites of the client are not open."));
        if (Status s = WriteST4SiteRecords(book, *st4Sites); !s) return s;
    }
    if (companionDebitDue(form))
        if (Status s = WriteCompanionDebitRecord(form, book); !s) return s;
    if (Status s = WriteCompanionTransmissionTrailer(form, book); !s) return s;
    return WriteCompanionFileTrailer(form);
}

}  // namespace vesk::efile

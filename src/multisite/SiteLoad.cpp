// The multi-site client load and the site load.
#include "multisite/SiteLoad.h"

#include "book/Workbook.h"
#include "clients/ClientRecord.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "platform/MsgBox.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/LiabilityPeriod.h"
#include "worksheet/Preparer.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/ScheduleWalk.h"
#include "platform/IgnoreFailure.h"

namespace vesk::multisite {
namespace {

QString textField(const dao::Recordset& rs, const char* field) {
    return NzValue(rs.value(QString::fromLatin1(field)), QString()).toString();
}
// A flag as typed: "0" for Null.
QString flagEntry(const dao::Recordset& rs, const char* field) {
    return NzValue(rs.value(QString::fromLatin1(field)), 0).toString();
}
Byte flagByte(const dao::Recordset& rs, const char* field, int fallback = 0) {
    return Byte(NzValue(rs.value(QString::fromLatin1(field)), fallback).toInt());
}

void writeAddress(book::Workbook& wb, const dao::Recordset& rs) {
    putText(wb, ClientHeaderCells::Addr1, textField(rs, "Addr1"));
    putText(wb, ClientHeaderCells::Addr2, textField(rs, "Addr2"));
    putText(wb, ClientHeaderCells::Addr3, textField(rs, "Addr3"));
    putText(wb, ClientHeaderCells::Addr4, textField(rs, "Addr4"));
    putText(wb, ClientHeaderCells::Addr5, textField(rs, "Addr5"));
}

// B23 and the attached-schedules text of B24 (B24 keeps the template's text when there is none).
void writeDeductionTexts(book::Workbook& wb, const dao::Recordset& rs) {
    putText(wb, DeductionTextCells::kServiceNames, textField(rs, "ServiceDed").trimmed());
    Globals& g = gbl();
    g.gblAttachedSchedules = otherDeductionsText(textField(rs, "OtherDed1"), textField(rs, "OtherDed2"));
    if (!g.gblAttachedSchedules.isEmpty()) putText(wb, DeductionTextCells::kAttachedSchedules, g.gblAttachedSchedules);
}

void leaveNoSiteCurrent(dao::Recordset& sites) {
    ignoreFailure<dao::DaoError>("no row to stand before: no site is current either way", [&] {
        sites.moveFirst();
        sites.movePrevious();
    });
}

}  // namespace

bool findSite(dao::Recordset& sites, const QString& siteName) {
    // The row as the list read it, read again alone: unchanged, it is still the site. Only a site
    // another workstation renamed, deleted or added since sends the whole list to be read again.
    sites.findFirst(QStringLiteral("SiteName"), siteName);
    if (!sites.noMatch() && sites.hasCurrent() && sites.refreshCurrent() &&
        sites.value(QStringLiteral("SiteName")).toString().compare(siteName, Qt::CaseInsensitive) == 0)
        return true;
    sites.requery();
    sites.findFirst(QStringLiteral("SiteName"), siteName);
    return !sites.noMatch() && sites.hasCurrent();
}

void LoadMultiSiteClient(book::Workbook& home, const dao::Recordset& rs, const QByteArray& key) {
    Globals& g = gbl();
    g.gblMultiLocFlag = 1;
    putNumber(home, MultiLocFlagCell, g.gblMultiLocFlag);

    // The location, rate code and schedule flags belong to the sites.
    putText(home, ClientHeaderCells::IBTNo, textField(rs, "IBTNo"));
    putText(home, ClientHeaderCells::KOB, textField(rs, "KOB"));
    writeAddress(home, rs);
    writeDeductionTexts(home, rs);
    putText(home, ClientHeaderCells::ClientPhone, textField(rs, "ClientPhone"));
    putText(home, TransmittalBlock::TransAddr1, textField(rs, "TransAddr1"));
    putText(home, TransmittalBlock::TransAddr2, textField(rs, "TransAddr2"));
    putText(home, TransmittalBlock::TransAddr3, textField(rs, "TransAddr3"));
    putText(home, TransmittalBlock::TransAddr4, textField(rs, "TransAddr4"));
    putText(home, TransmittalBlock::TransAddr5, textField(rs, "TransAddr5"));
    putText(home, ClientHeaderCells::ClientName, textField(rs, "ClientName"));

    SetReturnValuesFromClient(rs, key);
    if (g.gblFilingType == QLatin1String("Paper")) g.gblEFileNow = false;

    // The letter of a multi-site return names the ST-1 alone as e-filed; the companion lines carry their own texts.
    const PaymentTexts pay = paymentTexts(g.gblFilingType, g.gblTypeOfPmt);
    if (pay.e90) putText(home, TransmittalBlock::kFiledNote, QStringLiteral("(ST-1 has been eFiled)"));
    if (pay.e92) putText(home, TransmittalBlock::kPaymentNote, *pay.e92);

    SetPreparerOnForms(home, rs.value(QStringLiteral("PrepFlag")));
    SetLiabilityPeriod(textField(rs, "MoQtrYrPayer"));
    writePeriodCells(home);
    home.recalc();
    home.setModified(false);
    tellWhenPastLastPeriod(textField(rs, "MoQtrYrPayer"));
}

bool LoadSite(book::Workbook& site, const book::Workbook& home, dao::Recordset& sites, const QString& siteName,
              book::Workbook& mainBook) {
    Globals& g = gbl();
    // Until this site is loaded no site is: a refused site must leave nothing that a save or a print
    // could take for it, while the sheet still holds the figures of the site before.
    g.gblSiteName.clear();
    // The list may be older than the table: another workstation may have renamed or deleted the site.
    if (!findSite(sites, siteName)) {
        MsgBox(QStringLiteral("Site not found!"));
        leaveNoSiteCurrent(sites);
        return false;
    }
    if (textField(sites, "LocCode").trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Site \"%1\" has no location code, so its rates and its line on the ST-2 are "
                              "unknown.\r\rSet the site's location in Site Setup, then pick the site again.")
                   .arg(siteName),
               vbOKOnly + vbExclamation, QStringLiteral("Site Setup"));
        leaveNoSiteCurrent(sites);
        return false;
    }
    if (const Status s = loadTemplate(site); !s) {
        // The sheet still holds the previous site's figures: no site may be current for a save.
        MsgBox(s.message(), vbOKOnly + vbExclamation, QStringLiteral("Return Template"));
        leaveNoSiteCurrent(sites);
        return false;
    }

    // The site's own spelling: a later save checks that the row still carries it.
    g.gblSiteName = textField(sites, "SiteName");
    g.gblMultiLocFlag = 2;
    // The template's formulas read 0 here on a site's sheet, as on a single-site return.
    putNumber(site, MultiLocFlagCell, 0);
    putText(site, ClientHeaderCells::LocCode, textField(sites, "LocCode"));
    putRateCode(site, textField(sites, "GenRateX"));
    writeAddress(site, sites);
    writeDeductionTexts(site, sites);
    putEntry(site, ScheduleFlagCells::ST4Flag, flagEntry(sites, "ST4Flag"));
    if (cellNumber(site, ScheduleFlagCells::ST4Flag) == 1) figureMpeaByIteration(site);
    putEntry(site, ScheduleFlagCells::ST14Default, flagEntry(sites, "ST14Default"));
    putEntry(site, ScheduleFlagCells::ST8Default, flagEntry(sites, "ST8Default"));
    putEntry(site, ScheduleFlagCells::StClairMEDFlag, flagEntry(sites, "StClairMEDFlag"));
    putText(site, ClientHeaderCells::ClientName, textField(sites, "ClientName"));

    g.gblFoodDefault = flagByte(sites, "FoodDefault");
    g.gblCancelGas = flagByte(sites, "CancelGas", 1);
    g.gblPrescriptDefault = flagByte(sites, "PrescriptDefault");
    g.gblServicePersonDefault = flagByte(sites, "ServicePersonDefault");
    g.gblST14Default = flagByte(sites, "ST14Default");
    g.gblST4Flag = flagByte(sites, "ST4Flag");
    g.gblOtherHRDefault = flagByte(sites, "OtherHRDefault");
    g.gblST8Default = flagByte(sites, "ST8Default");
    g.gblBusDistRate = NzValue(sites.value(QStringLiteral("STFlag2")), 0).toString();
    g.gblE911Flag = NzValue(sites.value(QStringLiteral("E911Flag")), 0).toString();

    putNumber(site, TownFlagCell, cellNumber(home, TownFlagCell));
    putText(site, PeriodCells::kLabel, g.gblPeriodText);
    putText(site, PeriodCells::kDueDate, g.gblDueDateText);
    putText(site, PeriodCells::kCode, g.gblPeriodCode);
    site.setModified(false);
    // The site is computed with the rate period chosen for the client.
    putNumber(site, HR_FLAG, cellNumber(home, HR_FLAG));
    site.setModified(false);
    ShowProFormaSpecials(site, mainBook);
    return true;
}

}  // namespace vesk::multisite

// The module-wide state of the program: the variables that live for the whole run and that several
// modules read and write. One object, reached through gbl(); tests start from resetGlobals().
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

namespace vesk {

using Byte = std::uint8_t;

struct Globals {
    // Values the start-up sets at every start (first start and restart); see setTaxYearValues().
    QString gblYearFolder;        // "/2021 Returns", with its leading separator
    QString gblArchivePath;       // gblDataPath + "Archived Returns", no separator at the end
    QString gblArchiveYearPath;   // gblArchivePath + gblYearFolder
    QString gblST1FormNo;         // form number of the ST-1 in the e-file records
    float gblPST2GasoholRate = 0; // single precision on purpose: the forms show the single's value
    float gblPST2OtherRate = 0;
    float gblE911Rate1 = 0;
    float gblE911Rate2 = 0;
    QString gblGenRateX;          // "XXX": no rate code chosen
    Byte gblMultiLocFlag = 0;     // 0 single-site; 1 multi-site just loaded; 2 a site loaded or consolidated
    bool gblReturnModified = false;
    bool gblDataAppendCancelled = false;
    bool gblST2ClientSaved = false;
    bool gblST2NoSites = false;
    std::int16_t gblPSTRecordCount = 0;
    std::int32_t gblST2RecordCount = 0;  // ST2 site records in the last multi-site e-file
    std::int32_t gblST7Counter = 0;      // ST7 site records in the ST-4 e-file being written
    bool gblEFileWaitCancel = false;
    bool gblEFileNow = false;

    // Settings (read at start-up and by the settings window).
    QString gblDataPath;          // always ending in the separator
    QString gblPrepOnForms;       // "PrepDate", "PrepOnly" or "PrepNothing"
    QString gblPrinterName;
    Byte gblSoftFonts = 0;
    Byte gblPausePrint = 0;
    Byte gblProForma = 0;
    std::int16_t gblCopies = 0;
    QString gblPrep1, gblPrep2;
    QString gblPrepTrans1, gblPrepTrans2, gblPrepTrans3;
    QString gblEFilePreparerName;   // exactly 30 characters
    QString gblEFilePreparerPhone;  // exactly 10 characters
    QString gblETIN;
    QString gblEFilePassword;       // clear only in memory; reaches the transmitter on its standard input
    QString gblEFIN;
    QString gblNoPreview;
    Byte gblNoHardCopy = 0;
    QString gblPrintMethod;         // "PCL" or "PDF"

    // The open return and client.
    QString gblClientName;
    QPointer<QObject> gblReturnForm;
    bool gblSaveCancelled = false;
    bool gblReturnJustLoaded = false;
    std::int32_t gblSheetRow = 0, gblSheetCol = 0;
    QString gblPeriodText, gblDueDateText, gblPeriodCode, gblPeriodStart, gblPeriodEnd;
    QString gblFilingType;          // "Paper" or "eFile"
    QString gblTypeOfPmt;           // "Check", "Debit" or "EFT"
    QString gblEFileSignCode;
    QString gblTaxPayerSigner;
    QString gblBankRoutingNum, gblBankAcctNum, gblBankAcctName, gblBankAcctType;
    std::int32_t gblDebitAmtST1 = 0, gblDebitAmtST4 = 0, gblDebitAmtST14 = 0, gblDebitAmtST8 = 0;
    QString gblDebitDate;
    Byte gblFoodDefault = 0, gblCancelGas = 0, gblPrescriptDefault = 0, gblServicePersonDefault = 0, gblOtherHRDefault = 0;
    Byte gblST14Default = 0, gblST4Flag = 0, gblST8Default = 0;
    QString gblBusDistRate;
    Byte gblAccelFlag = 0;
    QString gblE911Flag;
    QString gblAttachedSchedules;
    std::int32_t gblST4SiteCount = 0;
    QString gblST4MultiSite;
    std::int32_t gblST2TotReceipts = 0;  // the sites' total receipts summed by the last consolidation
    QString gblSiteName;                 // the site last loaded into the ST-2 site window
    QString gblDialogFileName;

    // Settings window and data-folder change.
    bool gblRestartNeeded = false;
};

Globals& gbl();

// Every variable back to its value when the program starts (tests start here).
void resetGlobals();

// The values of the current tax year that the start-up sets at every start, the archive folders
// built from gblDataPath as the settings left it.
void setTaxYearValues();

// Rebuilds gblArchivePath and gblArchiveYearPath from gblDataPath and gblYearFolder.
void rebuildArchivePaths();

}  // namespace vesk

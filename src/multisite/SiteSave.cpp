// The site save and the clearing of all site amounts.
#include "multisite/SiteSave.h"

#include <vector>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Fields.h"
#include "dao/Recordset.h"
#include "multisite/SiteFields.h"
#include "platform/MsgBox.h"
#include "platform/IgnoreFailure.h"

namespace vesk::multisite {
namespace {

// Lines 22 and 23 of Schedule A are stored as the e-file's zero amount.
constexpr char kZeroAmount[] = "0000000000000";

const QString kNotSaved = QStringLiteral("Site Not Saved");

void siteChangedMessage(const QString& siteName) {
    MsgBox(QStringLiteral("Site \"%1\" was renamed or deleted at another workstation since it was picked. "
                          "Nothing was saved.\r\rPick the site again from the list.")
               .arg(siteName),
           vbOKOnly + vbExclamation, kNotSaved);
}

// True when the current row is still the site the sheet was loaded for.
bool rowIsLoadedSite(const dao::Recordset& sites) {
    if (!sites.hasCurrent()) return false;
    const Globals& g = gbl();
    return sites.value(QStringLiteral("SiteName")).toString() == g.gblSiteName &&
           sites.value(QStringLiteral("ClientName")).toString().compare(g.gblClientName, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool confirmLoadedSite(dao::Recordset& sites) {
    bool loaded = false;
    ignoreFailure<dao::DaoError>("an unreadable site list is told as a site that is gone", [&] {
        sites.requery(true);
        loaded = rowIsLoadedSite(sites);
    });
    if (loaded) return true;
    siteChangedMessage(gbl().gblSiteName);
    ignoreFailure<dao::DaoError>("no site left: none is current either way", [&] {
        sites.moveFirst();
        sites.movePrevious();
    });
    return false;
}

std::optional<double> shownAmount(const QString& text) {
    const QVariant v = BlankToZero(text);
    if (v.typeId() != QMetaType::QString) return v.toDouble();
    QString digits = text.trimmed();
    if (digits.isEmpty()) return 0.0;  // the blank mark of a zero amount
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const double n = digits.toDouble(&ok);
    if (!ok) return std::nullopt;
    return n;
}

namespace {

// The rates and the home-rule flag as the ST-2 pages print them: texts ("0625", "HR"). A table of an
// older layout keeps them in number fields: the rate's digits as a number, the flag as 1 or 0.
QVariant storedMark(const dao::Recordset& rs, const QString& field, const QString& shown) {
    const int i = dao::findField(rs.fields(), field);
    if (i < 0 || rs.fields()[size_t(i)].kind == dao::FieldKind::Text) return shown;
    if (field == QLatin1String("HR")) return shown.trimmed() == QLatin1String("HR") ? 1 : 0;
    return shownAmount(shown).value_or(0);
}

}  // namespace

SaveSiteOutcome SaveSite(const book::Workbook& site, dao::Database& db, dao::Recordset& sites,
                         const std::function<void()>& refillList) {
    if (!sites.hasCurrent()) return SaveSiteOutcome::NoCurrentSite;

    // Every figure is read and checked before the row is touched.
    std::vector<std::pair<QString, QVariant>> values;
    for (const SavedField& f : savedSiteFields()) {
        const QString field = QString::fromLatin1(f.field);
        if (!f.cell) {
            values.emplace_back(field, QString::fromLatin1(kZeroAmount).toDouble());
            continue;
        }
        const QString shown = site.text(QString::fromLatin1(f.cell));
        if (!f.amount) {
            values.emplace_back(field, storedMark(sites, field, BlankToZero(shown).toString()));
            continue;
        }
        const std::optional<double> amount = shownAmount(shown);
        if (!amount) {
            MsgBox(QStringLiteral("The site's %1 shows \"%2\", which is not an amount.\r\r"
                                  "Correct the figures on the site's worksheet and save again. Nothing was saved.")
                       .arg(QString::fromLatin1(f.line), shown.trimmed()),
                   vbOKOnly + vbExclamation, kNotSaved);
            return SaveSiteOutcome::BadFigure;
        }
        values.emplace_back(field, *amount);
    }

    const QString siteName = gbl().gblSiteName;
    bool changed = false;
    try {
        dao::Transaction transaction(db);
        // Read the row again inside the write lock: it must still be the loaded site.
        sites.requery(true);
        changed = !rowIsLoadedSite(sites);
        if (!changed) {
            sites.edit();
            for (const auto& [field, value] : values) sites.setValue(field, value);
            sites.update();
        }
        transaction.commit();  // nothing written when the site changed
    } catch (const dao::DaoError& e) {
        if (sites.editing()) sites.cancelUpdate();
        if (e.number() == dao::err::kRecordDeleted) {
            siteChangedMessage(siteName);
            return SaveSiteOutcome::SiteChanged;
        }
        MsgBox(QStringLiteral("The site's figures could not be saved.\r\r%1").arg(e.description()),
               vbOKOnly + vbExclamation, kNotSaved);
        return SaveSiteOutcome::Failed;
    }
    if (changed) {
        siteChangedMessage(siteName);
        if (refillList) refillList();
        return SaveSiteOutcome::SiteChanged;
    }
    if (refillList) refillList();
    // No site is current after a save: the next command on a site needs the site picked again.
    ignoreFailure<dao::DaoError>("nothing to stand before", [&] {
        sites.moveFirst();
        sites.movePrevious();
    });
    return SaveSiteOutcome::Saved;
}

Status clearAllSiteAmounts(dao::Database& db, const QString& clientName) {
    QStringList sets;
    for (const QString& field : siteAmountFields()) sets << field + QStringLiteral(" = 0");
    try {
        db.execute(QStringLiteral("UPDATE ST2Sites SET ") + sets.join(QStringLiteral(", ")) +
                       QStringLiteral(" WHERE ClientName = ? AND EXISTS (SELECT 1 FROM Client "
                                      "WHERE Client.ClientName = ST2Sites.ClientName)"),
                   {clientName});
    } catch (const dao::DaoError& e) {
        return Status::error(e.description());
    }
    return Status::ok();
}

void offerToClearSiteAmounts(dao::Database& db, dao::Recordset* sites) {
    const Globals& g = gbl();
    if (g.gblST2TotReceipts <= 0) return;
    const int answer = MsgBox(QStringLiteral("Clear all site amounts to start a\rnew return for this ST-2 client?\r\r"
                                             "Click Yes to Clear, No to calc/recalc\r1 or more sites and retain "
                                             "calculated\ramounts in 1 or more sites."),
                              vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Clear All Site Amounts?"));
    if (answer != vbYes) return;
    if (const Status s = clearAllSiteAmounts(db, g.gblClientName); !s) {
        MsgBox(QStringLiteral("The site amounts were not cleared; every site keeps its figures.\r\r%1").arg(s.message()),
               vbOKOnly + vbExclamation, QStringLiteral("Clear All Site Amounts"));
        return;
    }
    if (!sites) return;
    ignoreFailure<dao::DaoError>("a client without sites: nothing to stand before, no site current either way", [&] {
        sites->requery();
        sites->moveFirst();
        sites->movePrevious();
    });
}

}  // namespace vesk::multisite

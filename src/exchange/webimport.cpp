// The web import of the import window: a range of issues fetched from the
// series' reference wiki into a pair of exchange files and, as asked, the
// issues' covers and inner illustrations into the picture folders.

#include "core/exchangefile.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/numbertext.h"
#include "core/roman.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/store.h"
#include "details/pictures.h"
#include "exchange/frm_import.h"
#include "exchange/frm_webimport.h"
#include "exchange/webpage.h"
#include "listgrids/listgrids.h"
#include "platform/events.h"
#include "platform/http.h"
#include "platform/msgbox.h"
#include "platform/textbox.h"

#include <QCheckBox>
#include <QPointer>
#include <QProgressBar>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// A source page shorter than this is no whole page of the wiki.
constexpr int kShortestSourcePage = 20480;
// A fallback illustration of this size or less is the server's answer for
// a picture it does not have: it ends the series.
constexpr int kLargestMissingPicture = 2049;
// The page part of a picture's file name has three digits, so 999 is the last number that fits. It
// also ends the loop if the server never sends its small answer.
constexpr int kLastPage = 999;

struct WebAddresses {
  QUrl wiki;
  QUrl pictures;
};

// Scheme and host (a port may follow), nothing else: the paths are ours.
std::optional<QUrl> ParseAddress(const QString& text) {
  // Strict parsing refuses a malformed address instead of repairing it; only blanks around the
  // setting are forgiven.
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return std::nullopt;
  if ((!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery() || url.hasFragment() ||
      !url.userInfo().isEmpty())
    return std::nullopt;
  // A lone slash after the host was let through above and is dropped here, while a port stays. The
  // result is a bare base on which At sets each path.
  return url.adjusted(QUrl::RemovePath);
}

// The addresses as set; bad names the keys that are missing or no address.
std::optional<WebAddresses> ReadWebAddresses(QStringList* bad) {
  // Both settings are read before either is judged, so the user learns of two bad addresses in one
  // message.
  const std::optional<QUrl> wiki = ParseAddress(ReadSetting(kSettingWikiAddress));
  const std::optional<QUrl> pictures = ParseAddress(ReadSetting(kSettingPictureServerAddress));
  // Names the key without its section, as the user finds it in the settings file: the part after
  // the first slash.
  if (!wiki) *bad << kSettingWikiAddress.section(QLatin1Char('/'), 1);
  if (!pictures) *bad << kSettingPictureServerAddress.section(QLatin1Char('/'), 1);
  if (!wiki || !pictures) return std::nullopt;
  return WebAddresses{*wiki, *pictures};
}

platform::HttpLimits ReadHttpLimits() {
  platform::HttpLimits limits;
  const int timeout = ReadSettingInt(kSettingWebTimeoutMs, limits.timeoutMs);
  const int body = ReadSettingInt(kSettingWebMaxBodyBytes, int(limits.maxBodyBytes));
  // Zero or a negative number keeps the default of HttpLimits, so a bad setting cannot switch a
  // limit off.
  if (timeout > 0) limits.timeoutMs = timeout;
  if (body > 0) limits.maxBodyBytes = body;
  return limits;
}

// Works on a copy, so the base address can be used for the next path. Scheme, host and port come
// from the settings, the path from the caller.
QUrl At(const QUrl& address, const QString& path) {
  QUrl url = address;
  url.setPath(path);
  return url;
}

// The values gathered for one issue; each issue overwrites them but the
// cycle code, which stays while the cycle does not change.
struct WebEntryRecord {
  QString Titel, Untertitel, Zyklus, Ersterscheinung, Autor, TiBiZeichner, IlluZeichner, RiZeObjekt, RiZeZeichner;
  // May hold any number of names; the details record takes the first nine.
  QStringList persons;
  QString crossSection;  // "JA" or empty
};

// One run over the range. Each step names itself before it works, so a
// failure is reported with the issue and the step it happened in.
class WebRun {
 public:
  WebRun(const WebAddresses& addresses, bool covers, bool illustrations)
      : addresses_(addresses), limits_(ReadHttpLimits()), covers_(covers), illustrations_(illustrations) {}

  // Shown to the user in the error box. WebImportRange also tests it: "Init" means that no issue
  // was begun, and the message then carries no number.
  QString step = QStringLiteral("Init");
  QString reason;  // what went wrong, for the log

  // The source page of issue n, checked to be a whole page.
  bool fetchSourcePage(int n) {
    step = QStringLiteral("URL öffnen");
    if (!fetchText(At(addresses_.wiki, QStringLiteral("/wiki/Quelle:PR") + QString::number(n)), &page_)) return false;
    // Counts the characters of the converted text, not the bytes received. Without this check a
    // short notice page would fail later with a misleading missing marker.
    if (page_.size() < kShortestSourcePage)
      return fail(QStringLiteral("die Seite hat nur %1 Zeichen").arg(page_.size()));
    return true;
  }

  // Cuts the issue out of its page, fetching the cycle overview and the
  // pictures on the way, and writes its two records.
  bool importIssue(int n, ExchangeFileWriter& list, ExchangeFileWriter& details) {
    WebEntryRecord& r = record_;
    // Saved across the reset of the record, because the code is looked up only when the cycle's
    // name changes. Issues of the same cycle take it over from the one before.
    const QString zyklus = r.Zyklus;
    r = WebEntryRecord();
    r.Zyklus = zyklus;
    // One position runs through all the cuts below, so the fields have to be cut in the order in
    // which they stand on the page.
    qsizetype pos = 0;
    WebCell cell;

    step = QStringLiteral("Zyklus");
    if (!cut(&pos, QStringLiteral("<td>Zyklus:"), QStringLiteral("\">"), QStringLiteral("</a>"), &cell)) return false;
    // The name is compared and looked up as it stands in the page source, undecoded, because the
    // overview is searched in its source form too. The first issue finds lastCycleName_ empty and
    // so fetches the overview; ten issues of one cycle fetch it once.
    if (cell.value != lastCycleName_) {
      lastCycleName_ = cell.value;
      QString overview;
      if (!fetchText(At(addresses_.wiki, QStringLiteral("/wiki/Zyklen")), &overview)) return false;
      const std::optional<int> number = CycleNumberOnOverview(overview, cell.value);
      if (!number) return fail(QStringLiteral("keine Zyklusnummer für '%1'").arg(cell.value));
      // The record holds the cycle as a Roman numeral: number 5 is stored as V.
      r.Zyklus = NumberToRoman(*number);
    }

    step = QStringLiteral("Titel");
    if (!cutDecoded(&pos, QStringLiteral("<td>Titel:"), QStringLiteral("<b>"), QStringLiteral("</b>"), &r.Titel))
      return false;
    step = QStringLiteral("Beschreibung");
    if (!cutDecoded(&pos, QStringLiteral("<td>Untertitel:"), QStringLiteral("<td>"), QStringLiteral("</td>"),
                    &r.Untertitel))
      return false;
    step = QStringLiteral("Autor:");
    if (!cutLinks(&pos, QStringLiteral("<td>Autor:"), &r.Autor)) return false;
    r.Autor = ShortenAuthors(r.Autor);
    step = QStringLiteral("Titelbild");
    if (!cutLinks(&pos, QStringLiteral("<td>Titelbildzeichner:"), &r.TiBiZeichner)) return false;
    // Pictures are stored before the records are written, so a picture that fails ends the run
    // without a record of this issue. Pictures already stored by then stay in their folders.
    if (covers_) {
      step = QStringLiteral("TiBi R/W");
      if (!storeCover(n)) return false;
    }
    // The search ahead gets pos by value and does not move it. A missing cell therefore leaves the
    // next cut where it was, while a cell that is present but broken still fails the issue.
    step = QStringLiteral("Illus");
    // Not every issue has inner illustrations.
    if (FindNoCase(page_, QStringLiteral("<td>Innenillustrator:"), pos) >= 0 &&
        !cutLinks(&pos, QStringLiteral("<td>Innenillustrator:"), &r.IlluZeichner))
      return false;
    if (illustrations_) {
      step = QStringLiteral("Illu R/W");
      if (!storeIllustrations(n)) return false;
    }
    step = QStringLiteral("Erscheinungsdatum");
    QString date;
    if (!cutDecoded(&pos, QStringLiteral("erschienen:</td>"), QString(), QStringLiteral("</td>"), &date)) return false;
    // A date that cannot be rebuilt stops the run instead of writing an empty value, and the log
    // gets the text as it stood on the page.
    const std::optional<QString> rebuilt = RebuildWebDate(date);
    if (!rebuilt) return fail(QStringLiteral("kein Datum: '%1'").arg(date));
    r.Ersterscheinung = *rebuilt;
    step = QStringLiteral("Personen");
    QString persons;
    if (!cutDecoded(&pos, QStringLiteral("Hauptpersonen:"), QString(), QStringLiteral("</td></tr>"), &persons))
      return false;
    const std::optional<QStringList> names = WebPersonNames(persons);
    if (!names) return fail(QStringLiteral("ein Link ohne Ende"));
    r.persons = *names;
    step = QStringLiteral("RZ");
    // Not every issue has a cross-section drawing.
    if (FindNoCase(page_, QStringLiteral("Risszeichnung:"), pos) >= 0) {
      if (!cutDecoded(&pos, QStringLiteral("Risszeichnung:"), QStringLiteral("\">"), QStringLiteral("</a>"),
                      &r.RiZeObjekt, &cell))
        return false;
      r.crossSection = QStringLiteral("JA");
      step = QStringLiteral("RZZ");
      // The artist follows the object's name.
      qsizetype from = cell.begin;
      if (!cutDecoded(&from, QStringLiteral("von"), QStringLiteral("\">"), QStringLiteral("</a>"), &r.RiZeZeichner))
        return false;
    }

    step = QStringLiteral("Daten");
    // The seven values of a list record in the order the import expects: number, author, title, a
    // fixed "1", the cycle, the read mark and a last empty one. "Nein" stores the issue as not yet
    // read.
    list.writeRecord({QString::number(n), r.Autor, r.Titel, QStringLiteral("1"), r.Zyklus, QStringLiteral("Nein"),
                      QString()});
    if (list.failed()) return fail(QStringLiteral("die Listendatei ließ sich nicht schreiben"));
    step = QStringLiteral("Dat Detail");
    QStringList values{QString::number(n), r.Ersterscheinung, r.Untertitel};
    // QStringList::value gives an empty string past the end, so three names yield three values and
    // six blanks. Nine places are written in any case, because the values after them are found by
    // position.
    for (int i = 0; i < 9; ++i) values << r.persons.value(i);
    values << QString() << r.TiBiZeichner << r.IlluZeichner << r.crossSection << r.RiZeObjekt << r.RiZeZeichner;
    // The stamp is the first of the kStatusValues trailing values, which is why the loop below
    // starts at 2. The whole record has 3 + 9 + 1 + 5 = 18 values before them.
    values << LastChangeStamp();
    for (int k = 2; k <= kStatusValues; ++k) values << QString();
    details.writeRecord(values);
    if (details.failed()) return fail(QStringLiteral("die Detaildatei ließ sich nicht schreiben"));
    return true;
  }

  // Returns false so that a step can end with "return fail(...)". It leaves step alone, so the
  // caller must have named the step before. WebImportRange uses it too, for failures outside an
  // issue.
  bool fail(const QString& why) {
    reason = why;
    return false;
  }

 private:
  // The one way to the network in this class, so timeout and size limit hold for pages and
  // pictures alike. The body is handed over only on success.
  bool fetch(const QUrl& url, QByteArray* body) {
    platform::HttpResult result = platform::HttpGet(url, limits_);
    if (!result.ok) return fail(result.error);
    *body = std::move(result.body);
    return true;
  }

  // Writes into the string the caller names. Only the issue's source page goes into page_;
  // overview and picture pages use locals, since page_ is still being cut while they are fetched.
  bool fetchText(const QUrl& url, QString* page) {
    QByteArray body;
    if (!fetch(url, &body)) return false;
    *page = WebPageText(body);
    return true;
  }

  // Turns the outcome of a cut into a log reason that names the missing piece. The return after
  // the switch is reached only for an outcome outside the four listed.
  bool cut(qsizetype* pos, const QString& marker, const QString& opening, const QString& closing, WebCell* cell) {
    *cell = CutWebCell(page_, pos, marker, opening, closing);
    switch (cell->outcome) {
      case WebCell::Cut:
        return true;
      case WebCell::NoMarker:
        return fail(QStringLiteral("'%1' fehlt").arg(marker));
      case WebCell::NoOpening:
        return fail(QStringLiteral("'%1' fehlt nach '%2'").arg(opening, marker));
      case WebCell::NoClosing:
        return fail(QStringLiteral("'%1' fehlt nach '%2'").arg(closing, marker));
    }
    return false;
  }

  // The value and cellOut are set only on success. A caller that needs the place of the cell and
  // not just its text, as the cross-section step does, asks for it through cellOut.
  bool cutDecoded(qsizetype* pos, const QString& marker, const QString& opening, const QString& closing,
                  QString* value, WebCell* cellOut = nullptr) {
    WebCell cell;
    if (!cut(pos, marker, opening, closing, &cell)) return false;
    const std::optional<QString> decoded = DecodeHtmlText(cell.value);
    if (!decoded) return fail(QStringLiteral("kein UTF-8 nach '%1'").arg(marker));
    *value = *decoded;
    if (cellOut) *cellOut = cell;
    return true;
  }

  // A cell of names: its link texts.
  bool cutLinks(qsizetype* pos, const QString& marker, QString* value) {
    QString decoded;
    if (!cutDecoded(pos, marker, QString(), QStringLiteral("</td></tr>"), &decoded)) return false;
    // The links are taken from the decoded text, so names with umlauts come out readable. A link
    // without an end fails the issue rather than losing a name.
    const std::optional<QString> links = ExtractLinkTexts(decoded);
    if (!links) return fail(QStringLiteral("ein Link ohne Ende nach '%1'").arg(marker));
    *value = *links;
    return true;
  }

  // The picture a picture page links to, fetched from the wiki's or the
  // picture server's host only, with the extension of a picture we keep
  // and bytes that are such a picture.
  bool fetchLinkedPicture(const QString& page, QByteArray* bytes, QString* extension) {
    const std::optional<QString> path = PicturePathOnPage(page);
    if (!path) return fail(QStringLiteral("die Bildseite hat kein 'fullImageLink'"));
    // A relative path gets the wiki's host here, but a full address on the page brings its own.
    // That is why the host is compared after resolving and before anything is fetched.
    const QUrl url = addresses_.wiki.resolved(QUrl(*path));
    const QString host = url.host();
    const bool ours = host.compare(addresses_.wiki.host(), Qt::CaseInsensitive) == 0 ||
                      host.compare(addresses_.pictures.host(), Qt::CaseInsensitive) == 0;
    if (!url.isValid() || !ours) return fail(QStringLiteral("Bild auf fremdem Rechner: '%1'").arg(*path));
    *extension = url.path().right(4).toLower();
    if (*extension != QLatin1String(".jpg") && *extension != QLatin1String(".gif") &&
        *extension != QLatin1String(".bmp"))
      return fail(QStringLiteral("keine Bildendung: '%1'").arg(*path));
    if (!fetch(url, bytes)) return false;
    return checkPicture(*bytes, *extension, url);
  }

  // Compares the kind found in the bytes with the extension of the address, so an error page
  // delivered under a picture's name is not stored. The extension must be in lower case, as the
  // callers pass it.
  bool checkPicture(const QByteArray& bytes, const QString& extension, const QUrl& url) {
    if (PictureBytesExtension(bytes) != extension)
      return fail(QStringLiteral("kein Bild der Art %1: %2").arg(extension, url.toString()));
    return true;
  }

  // Fails the issue when the folder is missing or the file cannot be written, so a ticked picture
  // option is not skipped silently.
  bool writePicture(const QString& kind, const QString& fileName, const QByteArray& bytes) {
    // The web import makes no folders: a missing one is the user's to set up.
    const QString folder = ExistingPictureListFolder(kind);
    if (folder.isEmpty()) return fail(QStringLiteral("kein Bilderordner für '%1'").arg(kind));
    if (!WritePictureFile(folder, fileName, bytes))
      return fail(QStringLiteral("'%1' ließ sich nicht schreiben").arg(fileName));
    return true;
  }

  // Takes two requests: the address ending in .jpg is the wiki's page about the picture, and the
  // link on that page leads to the picture itself.
  bool storeCover(int n) {
    QString page;
    const QString nr = QString::number(n);
    if (!fetchText(At(addresses_.wiki, QStringLiteral("/wiki/Datei:PR") + nr + QStringLiteral(".jpg")), &page))
      return false;
    QByteArray bytes;
    QString extension;
    if (!fetchLinkedPicture(page, &bytes, &extension)) return false;
    return writePicture(kPictureCover, PictureFileName(n, kPictureCover, QString(), extension), bytes);
  }

  bool storeIllustrations(int n) {
    QString page;
    const QString nr = QString::number(n);
    if (!fetchText(At(addresses_.wiki, QStringLiteral("/wiki/Datei:PR") + nr + QStringLiteral("Illu.jpg")), &page))
      return false;
    // The picture from the wiki counts as the whole set and is stored as page "000". The numbered
    // series starts at 1, so its file names cannot collide with it.
    if (FindNoCase(page, QStringLiteral("fullImageLink")) >= 0) {
      QByteArray bytes;
      QString extension;
      if (!fetchLinkedPicture(page, &bytes, &extension)) return false;
      return writePicture(kPictureIllustration,
                          PictureFileName(n, kPictureIllustration, QStringLiteral("000"), extension), bytes);
    }
    // Without one on the wiki, the picture server's numbered series.
    for (int k = 1; k <= kLastPage; ++k) {
      const QUrl url = At(addresses_.pictures, QStringLiteral("/pics/2/") + nr + kPictureIllustration +
                                                   QString::number(k) + QStringLiteral(".gif"));
      QByteArray bytes;
      if (!fetch(url, &bytes)) return false;
      // Has to come before checkPicture: the small answer would otherwise be stored as a page or
      // fail the issue. When it already comes for k = 1, the issue has no illustrations, and that
      // is a success. A failed request, in contrast, ends the run.
      if (bytes.size() <= kLargestMissingPicture) break;
      if (!checkPicture(bytes, QStringLiteral(".gif"), url)) return false;
      // Pads to three digits: 7 becomes "007" and 12 becomes "012".
      const QString page3 = QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'));
      if (!writePicture(kPictureIllustration, PictureFileName(n, kPictureIllustration, page3, QStringLiteral(".gif")),
                        bytes))
        return false;
    }
    return true;
  }

  const WebAddresses addresses_;
  const platform::HttpLimits limits_;
  const bool covers_;
  const bool illustrations_;
  QString page_;
  // Kept from issue to issue, together with the cycle code in record_; the two belong together and
  // must change together.
  QString lastCycleName_;
  WebEntryRecord record_;
};

}  // namespace

bool frm_import::WebAddressesReady() {
  QStringList bad;
  // btn_webupdate_Click asks this before it opens the range dialog, so nobody enters a range that
  // cannot be fetched. The run reads the settings again for itself.
  if (ReadWebAddresses(&bad)) return true;
  platform::MsgBox(QStringLiteral("Für den Web-Import fehlen die Adressen des Wikis\r"
                                  "und seines Bilder-Servers.\r"
                                  "Nicht gesetzt oder keine Adresse: ") +
                       bad.join(QStringLiteral(", ")) +
                       QStringLiteral("\r\r"
                                      "Bitte in der Datei\r") +
                       SettingsFilePath() +
                       QStringLiteral("\rim Abschnitt [Web] Schema und Rechnername eintragen,\r"
                                      "zum Beispiel:\r\r"
                                      "[Web]\r"
                                      "WikiAddress=https://wiki.example.org\r"
                                      "PictureServerAddress=https://bilder.example.org"),
                   platform::mb::kOkOnly | platform::mb::kExclamation, QStringLiteral("Dezenter Hinweis"));
  return false;
}

void frm_import::WebImportRange(const frm_webimport& range) {
  // Esc pressed while no import ran leaves the flag set, which would stop this run after its first
  // issue.
  AbortImport = false;
  SetRunning(true);
  QStringList bad;
  const std::optional<WebAddresses> addresses = ReadWebAddresses(&bad);
  // The run object is created even without addresses, because step and reason for the final report
  // live in it. With failed set, the loop below does not fetch anything.
  WebRun run(addresses.value_or(WebAddresses()), range.chk_tibi->isChecked(), range.chk_illu->isChecked());
  bool failed = false;
  int start = 0, end = 0;
  if (!addresses) {
    run.fail(QStringLiteral("keine Adresse: ") + bad.join(QStringLiteral(", ")));
    failed = true;
  } else if (!ParseWholeNumber(range.txt_start->text(), &start) || !ParseWholeNumber(range.txt_end->text(), &end)) {
    run.fail(QStringLiteral("kein Bereich: '%1' bis '%2'").arg(range.txt_start->text(), range.txt_end->text()));
    failed = true;
  }
  // Computed in 64 bits so that extreme numbers cannot overflow: 2500 to 2509 gives 10 issues.
  // After a failure it is 0.
  const qint64 count = failed ? 0 : qint64(end) - start + 1;
  SetStatus(kPanelStatus, QStringLiteral("Importiere Webeinträge ..."));
  BeginProgress(int(std::clamp<qint64>(count, 0, INT_MAX)));
  txt_fehler->setText(QString());
  txt_bericht->setText(QStringLiteral("Öffne Verbindung zum Web-Server ...") + kCrLf);

  // The name carries the range that was asked for, such as WebImport_#2500-2509.dat. It keeps it
  // even when Esc or an error ends the run earlier.
  const QString listPath = ImportFolder + QStringLiteral("/WebImport_#") + QString::number(start) + QLatin1Char('-') +
                           QString::number(end) + QStringLiteral(".dat");
  ExchangeFileWriter list(listPath);
  ExchangeFileWriter details(DetailsFileOf(listPath));
  // Taken before the files are opened, so the commits below also run when opening failed. The
  // !failed test there then keeps the reason of the opening.
  const bool filesOpen = !failed;
  if (filesOpen && (!list.open(ExchangeKind::List) || !details.open(ExchangeKind::Details))) {
    run.fail(QStringLiteral("die Dateien ließen sich nicht anlegen: ") + listPath);
    failed = true;
  }

  QString nr;  // of the issue in hand
  // Events are processed during the run, so the bar is held by a guarded pointer and tested before
  // each use.
  QPointer<QProgressBar> progress = ListProgressBar();
  {
    platform::EventPump events(platform::EventPump::Start::AtOnce, progress);
    for (qint64 i = 0; !failed && i < count; ++i) {
      const int n = int(start + i);
      nr = QString::number(n);
      // The report line is added after the page has arrived, so an issue whose page could not be
      // fetched does not appear as being converted.
      if (!run.fetchSourcePage(n)) {
        failed = true;
        break;
      }
      txt_bericht->setText(txt_bericht->text() + QStringLiteral("Übertrage und konvertiere Daten für #") + nr + kCrLf);
      ScrollReportToEnd(txt_bericht);
      if (!run.importIssue(n, list, details)) {
        failed = true;
        break;
      }
      if (progress) progress->setValue(int(i + 1));
      events.poll();
      // Esc stops the run here, with every issue done so far in the files.
      if (AbortImport && i + 1 < count) {
        txt_bericht->setText(txt_bericht->text() + QStringLiteral("Abgebrochen nach #") + nr + kCrLf);
        ScrollReportToEnd(txt_bericht);
        break;
      }
    }
  }
  // What was written stays, up to the last issue done.
  if (filesOpen) {
    // Both results are taken before they are judged; joined in one condition, a failed list would
    // skip the commit of the details file.
    const bool listKept = list.commit();
    const bool detailsKept = details.commit();
    // An earlier failure keeps its own step and reason, since that is the cause the user has to
    // know. If both commits fail, the list file is the one named.
    if (!failed && (!listKept || !detailsKept)) {
      run.step = listKept ? QStringLiteral("Dat Detail") : QStringLiteral("Daten");
      run.fail(QStringLiteral("die Datei ließ sich nicht schließen: ") + (listKept ? DetailsFileOf(listPath) : listPath));
      failed = true;
    }
  }
  if (failed) {
    // Failures of the addresses, the range or the opening happen before any issue, so no number is
    // shown.
    if (run.step == QLatin1String("Init")) nr.clear();
    txt_fehler->setText(QStringLiteral("Probleme beim Netz-Import für #") + nr + QStringLiteral(" (") + run.step +
                        QStringLiteral(")!"));
    // The error box names only issue and step; the reason goes to the log.
    WriteLog(kLogInfo, QStringLiteral("Web-Import #") + nr + QStringLiteral(" (") + run.step + QStringLiteral("): ") +
                           run.reason);
    SetStatus(kPanelStatus, QStringLiteral("Fertig mit Fehlern."));
  } else {
    txt_fehler->setText(QStringLiteral("Es sind keine Fehler aufgetreten."));
    SetStatus(kPanelStatus, QStringLiteral("Fertig und Bereit."));
  }
  EndProgress(250);
  // Comes last, once files and messages are settled: from here on the buttons work again and the
  // window may close.
  SetRunning(false);
}

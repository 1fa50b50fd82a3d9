#pragma once

// The exchange file: the program's own line format in which a list, the
// details of its entries and the cycles of the series leave the program and
// come back. Line 1 names the kind; every further line is one record of
// values, each written as a double quote, the text, a double quote and a
// semicolon. Windows-1252 text, every line ended by CR LF. There is no
// escaping: the reader finds a value's end by fixed terminators, and the
// values' widths cut what is too long. Writers and the reader of all three
// kinds live here, so the cycle export, the list export, the web import and
// the file import agree on every character.

#include "platform/ansitextfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

enum class ExchangeKind { None, List, Details, Cycles };

// The header line of a kind for the open list (g_SeriesName, g_ListKind).
QString ExchangeHeader(ExchangeKind kind);
// The kind a first line names for the open list, compared exactly; None
// for any other line.
ExchangeKind ExchangeKindOf(const QString& headerLine);

// The file name of the details file of a list file: its last four
// characters (".dat") replaced by "_Details.dat".
QString DetailsFileOf(const QString& listFile);
// A file name less an extension: only one that is there goes, in whatever
// letter case it stands. The export names its files after what is left.
QString NameLessExtension(const QString& name, const QString& extension);
// The details file the import reads with a list file: DetailsFileOf's when
// there is one; else the one the export writes beside a list file whose
// name does not end in ".dat" (that whole name followed by "_Details.dat").
// For a ".dat" name both are the same.
QString DetailsFileToImport(const QString& listFile);
// The cycle file of the open series in the data folder's export folder; "/"
// and "\" of the series name become "_".
QString CycleExportFile();

// Values in the record order.
constexpr int kListValues = 7;
constexpr int kCycleValues = 7;
constexpr int kDetailValues = 18;
constexpr int kStatusValues = 19;
constexpr int kMaxLinks = 16;

// A record split into its values. A value the line does not give is empty;
// a record without its leading values is malformed.
struct ExchangeListRecord {
  QStringList values;  // kListValues texts, cut to their widths
  bool wellFormed = false;
};
struct ExchangeCycleRecord {
  QStringList values;  // kCycleValues
  bool wellFormed = false;
};
struct ExchangeLink {
  QString number;
  QString text;
  QString series;
};
struct ExchangeDetailsRecord {
  QStringList values;  // kDetailValues; Inhalt cut to g_MaxInhaltLength
  // Without it the entry's status properties and links are left alone.
  bool hasStatusPart = false;
  QStringList status;  // kStatusValues, property k at k - 1
  std::vector<ExchangeLink> links;  // at most kMaxLinks, in order
  bool wellFormed = false;
};

ExchangeListRecord SplitListRecord(const QString& line);
ExchangeCycleRecord SplitCycleRecord(const QString& line);
ExchangeDetailsRecord SplitDetailsRecord(const QString& line);

// A date text as the files carry it ("1961-09-08", "8.9.1961", the web
// import's "1961-September-08") in the form "yyyy-MM-dd"; any other text
// unchanged.
QString ExchangeDateText(const QString& text);

// One record line of values. A CR, LF or other control character inside a
// value is written as a blank, so a value never splits its record.
QString ExchangeRecordLine(const QStringList& values);
// A value as its record line carries it: control characters as blanks.
QString ExchangeValue(const QString& value);

// The values of a record as UTF-8, one after the other in a buffer that is
// kept from record to record: a record read from the engine costs no text
// per value.
class Utf8Record {
 public:
  void clear() {
    bytes_.clear();
    ends_.clear();
  }
  void append(QByteArrayView utf8) {
    bytes_.append(utf8.data(), size_t(utf8.size()));
    ends_.push_back(bytes_.size());
  }
  void append(const QString& text) { append(QByteArrayView(text.toUtf8())); }
  int size() const { return int(ends_.size()); }
  QByteArrayView operator[](int i) const {
    const size_t begin = i == 0 ? 0 : ends_[size_t(i - 1)];
    return QByteArrayView(bytes_.data() + begin, qsizetype(ends_[size_t(i)] - begin));
  }
  // The value as its record line carries it (ExchangeValue's).
  QString text(int i) const;

 private:
  std::string bytes_;
  std::vector<size_t> ends_;
};

// Reads an exchange file: its first line decides the kind, then one record
// line after the other.
class ExchangeFileReader {
 public:
  // The kind the file's first line names; None when the file cannot be
  // opened or read or its first line names no kind of the open list.
  ExchangeKind open(const QString& path);
  // The next record line; false at the end (or when reading failed).
  bool nextRecord(QString* line) { return lines_.readLine(line); }
  qint64 position() const { return lines_.position(); }
  qint64 size() const { return lines_.size(); }
  void close() { lines_.close(); }

 private:
  platform::AnsiLineReader lines_;
};

// Writes an exchange file whole or not at all: the target is replaced only
// when every line was written.
class ExchangeFileWriter {
 public:
  explicit ExchangeFileWriter(const QString& path) : file_(path) {}
  // Creates the file and writes the header line; false when it cannot.
  bool open(ExchangeKind kind);
  // The line ExchangeRecordLine gives for the values.
  void writeRecord(const QStringList& values);
  // The same for values each of which is flat already (ExchangeValue's).
  void writeFlatRecord(const QStringList& values);
  // The line ExchangeRecordLine gives for the values decoded.
  void writeRecord(const Utf8Record& values);
  // True once a line could not be written (the file then stays as it was).
  bool failed() const { return !opened_ || file_.failed(); }
  // True when the file is in place with every line.
  bool commit() { return opened_ && file_.commit(); }

 private:
  platform::AnsiFileWriter file_;
  bool opened_ = false;
};

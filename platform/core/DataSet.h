#pragma once
// The record store behind a program's table, chart, exports and plug-ins: the records
// of one Date/Press data packet file, a current record, and either the file's order or
// the order of Date (stable for equal stamps). Dates are kept as whole milliseconds
// since 1899-12-30 and handed out as TDateTime; no time zone is ever applied.
//
// The file's header is never trusted: a file shorter than the header or with foreign
// header bytes opens empty, a count beyond the records present loads those present,
// and nothing past the counted records (a trailer, say) is read as a record.

#include "platform/core/DataPacket.h"
#include "platform/core/DateTime.h"
#include "platform/core/RawFile.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TDataSetModel;

enum class TDataSetOrder { FileOrder, ByDate };

enum class TDataSetLoad {
  Loaded,         // the header and every counted record were read
  Closed,         // nothing loaded yet
  CannotOpen,     // the file is missing or unreadable
  ShortHeader,    // fewer bytes than a header: the data set is empty
  ForeignHeader,  // no Date/Press data packet: the data set is empty
  RecordsMissing, // the count names more records than the file holds: those present are loaded
  TooManyRecords, // more records than a data set holds: the first MaxRecords are loaded
};

// True when the data set holds what the file says (nothing missing or refused).
inline bool IsCompleteLoad(TDataSetLoad result) { return result == TDataSetLoad::Loaded; }

struct TDataRow {
  std::int64_t msecs; // since 1899-12-30 00:00 (linear); 0 for a stamp that is no date
  double press;
};

class TClientDataSet {
public:
  static constexpr int MaxRecords = 1 << 24;

  TClientDataSet();
  ~TClientDataSet();
  TClientDataSet(const TClientDataSet &) = delete;
  TClientDataSet &operator=(const TClientDataSet &) = delete;

  void SetFileName(const QString &path) { fileName_ = path; }
  const QString &FileName() const { return fileName_; }

  // Takes effect at once on an open data set; the current record stays the same record.
  void SetOrder(TDataSetOrder order);
  TDataSetOrder Order() const { return order_; }

  // Reads the whole file; the first record becomes current.
  TDataSetLoad Open();
  // Reads again, only the appended records when the file merely grew; the current
  // record number is kept. When the file cannot be opened the records stay as they were.
  TDataSetLoad Reload();
  void Close();
  bool Active() const { return active_; }
  TDataSetLoad LoadResult() const { return result_; }
  std::uint32_t HeaderCount() const { return headerCount_; }

  int RecordCount() const { return int(rows_.size()); }
  bool IsEmpty() const { return rows_.empty(); }

  // Navigation in the current order. Next on the last record sets Eof and Prior on
  // the first sets Bof, the record staying current; an empty data set is at both.
  void First();
  void Last();
  void Next();
  void Prior();
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  int RecNo() const { return current_ + 1; } // 1-based; 0 with no record
  void SetRecNo(int recNo);                  // clamped to the records present

  // The current record's fields; 0 with no record.
  std::int64_t DateMSecs() const { return current_ >= 0 ? MSecsAt(current_) : 0; }
  TDateTime DateValue() const { return LinearMSecsToDateTime(DateMSecs()); }
  double PressValue() const { return current_ >= 0 ? PressAt(current_) : 0.0; }

  // Row r (0-based) of the current order; r must lie in 0 .. RecordCount() - 1.
  const TDataRow &RowAt(int row) const { return rows_[std::size_t(RecordIndex(row))]; }
  std::int64_t MSecsAt(int row) const { return RowAt(row).msecs; }
  TDateTime DateAt(int row) const { return LinearMSecsToDateTime(MSecsAt(row)); }
  double PressAt(int row) const { return RowAt(row).press; }
  // The file position (0-based) of row r.
  int RecordIndex(int row) const { return order_ == TDataSetOrder::ByDate && !byDate_.empty() ? byDate_[std::size_t(row)] : row; }

  // The two-column item model of the records in the current order, owned by the data set.
  TDataSetModel *Model() const { return model_.get(); }

private:
  TDataSetLoad LoadAll(const TRawFile &file, const std::uint8_t *header);
  bool ReadRows(const TRawFile &file, int first, int count, std::vector<TDataRow> &out);
  bool AppendedRowsKeepOrder(const std::vector<TDataRow> &added) const;
  void MergeByDate(int firstNew);
  void BuildByDate();
  void RememberLastRecord(const TRawFile &file);
  void ResetPosition(int current);

  QString fileName_;
  TDataSetOrder order_ = TDataSetOrder::FileOrder;
  bool active_ = false;
  TDataSetLoad result_ = TDataSetLoad::Closed;
  std::uint32_t headerCount_ = 0;

  std::vector<TDataRow> rows_;  // file order
  std::vector<int> byDate_;     // file positions in Date order; empty while file order is Date order
  int current_ = -1;
  bool bof_ = true;
  bool eof_ = true;

  // What the last load saw, to tell a file that merely grew.
  TRawFile::Identity identity_;
  std::uint8_t lastRecord_[PacketRecordSize] = {};

  std::unique_ptr<TDataSetModel> model_;
};

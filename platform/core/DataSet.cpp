/*
 * Loads packet records into rows_, which stays in file order, and sorts by Date through byDate_,
 * an index of file positions, so records themselves never move. Open reads the whole file through
 * LoadAll and ReadRows; Reload compares the file with the identity_ and lastRecord_ left by the
 * previous load to decide whether reading the tail is enough. Changes to the rows or their order
 * run between a Begin and End call on model_, so attached views stay in step. ResetPosition must
 * follow a change to rows_, because it derives current_, bof_ and eof_ from the row count.
 */
#include "platform/core/DataSet.h"

#include "platform/core/DataSetModel.h"

#include <algorithm>
#include <numeric>

namespace {
constexpr int ChunkRecords = 8192; // 147 KB of file per read

// Takes file positions, not rows of the current order. Equal stamps compare as neither earlier,
// which leaves ties to the stable algorithms that call this.
bool EarlierStamp(const std::vector<TDataRow> &rows, int a, int b) {
  return rows[std::size_t(a)].msecs < rows[std::size_t(b)].msecs;
}
} // namespace

TClientDataSet::TClientDataSet() : model_(std::make_unique<TDataSetModel>(*this)) {}

// Defined here because destroying the unique_ptr needs the complete TDataSetModel, which the
// header only declares.
TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::SetOrder(TDataSetOrder order) {
  if (order == order_) return;
  // RecordIndex depends on order_ and byDate_, so the file position has to be taken before either
  // changes.
  const int record = current_ >= 0 ? RecordIndex(current_) : -1;
  model_->BeginReset();
  order_ = order;
  BuildByDate();
  if (record >= 0) {
    int row = record;
    if (order_ == TDataSetOrder::ByDate && !byDate_.empty())
      row = int(std::find(byDate_.begin(), byDate_.end(), record) - byDate_.begin());
    current_ = row;
  }
  model_->EndReset();
}

TDataSetLoad TClientDataSet::Open() {
  model_->BeginReset();
  rows_.clear();
  byDate_.clear();
  headerCount_ = 0;
  identity_ = {};
  // Set even if the load then fails; result_ tells how the load went.
  active_ = true;

  TRawFile file;
  std::uint8_t header[PacketHeaderSize];
  if (!file.Open(fileName_, TRawFile::ReadOnly)) {
    result_ = TDataSetLoad::CannotOpen;
  } else {
    const std::int64_t got = file.ReadAt(0, header, sizeof header);
    if (got < 0) result_ = TDataSetLoad::CannotOpen;
    else if (got < PacketHeaderSize) result_ = TDataSetLoad::ShortHeader;
    else if (!IsDatePressPacketHeader(header)) result_ = TDataSetLoad::ForeignHeader;
    else result_ = LoadAll(file, header);
  }
  // LoadAll may have kept some rows despite an incomplete result, so the position follows the rows
  // and not result_.
  ResetPosition(rows_.empty() ? -1 : 0);
  model_->EndReset();
  return result_;
}

TDataSetLoad TClientDataSet::LoadAll(const TRawFile &file, const std::uint8_t *header) {
  headerCount_ = PacketCount(header);
  identity_ = file.FileIdentity();
  const std::int64_t size = file.Size();
  // The division drops a partly written record at the end of the file.
  const std::int64_t present = size < PacketHeaderSize ? 0 : (size - PacketHeaderSize) / PacketRecordSize;
  std::int64_t wanted = std::min<std::int64_t>(headerCount_, present);
  const bool tooMany = wanted > MaxRecords;
  // Capping comes before the narrowing to int below.
  if (tooMany) wanted = MaxRecords;

  // Room for an eighth more: the current data grows by a reading at a time, and the
  // first of them would otherwise copy every record held.
  rows_.reserve(std::size_t(wanted) + std::size_t(wanted) / 8);
  const bool complete = ReadRows(file, 0, int(wanted), rows_);
  RememberLastRecord(file);
  BuildByDate();
  // Tested first, since a capped load also holds fewer rows than headerCount_ and would otherwise
  // report RecordsMissing.
  if (tooMany) return TDataSetLoad::TooManyRecords;
  return complete && rows_.size() == headerCount_ ? TDataSetLoad::Loaded : TDataSetLoad::RecordsMissing;
}

// Appends records first .. first + count - 1 of the file to out; false when the file
// ended or failed early (the rows read so far are kept).
bool TClientDataSet::ReadRows(const TRawFile &file, int first, int count, std::vector<TDataRow> &out) {
  out.reserve(out.size() + std::size_t(count));
  std::vector<std::uint8_t> chunk(std::size_t(std::min(count, ChunkRecords)) * PacketRecordSize);
  // A count of 20000 is read as 8192, 8192 and 3616 records; a count of 0 reads nothing and
  // succeeds.
  for (int done = 0; done < count;) {
    const int want = std::min(count - done, ChunkRecords);
    const std::int64_t offset = PacketHeaderSize + std::int64_t(first + done) * PacketRecordSize;
    const std::int64_t got = file.ReadAt(offset, chunk.data(), std::size_t(want) * PacketRecordSize);
    const int records = got < 0 ? 0 : int(got / PacketRecordSize);
    for (int i = 0; i < records; ++i) {
      const std::uint8_t *record = chunk.data() + std::size_t(i) * PacketRecordSize;
      TDataRow row{0, PacketRecordPress(record)};
      // The record is kept even when its stamp is no date, so that row numbers still match file
      // positions.
      if (!PacketStampToMSecs(PacketRecordStamp(record), row.msecs)) row.msecs = 0;
      out.push_back(row);
    }
    done += records;
    if (records < want) return false;
  }
  return true;
}

// Relies on rows_ being in file order: its size gives the offset of the last record loaded,
// whatever the display order.
void TClientDataSet::RememberLastRecord(const TRawFile &file) {
  std::fill(std::begin(lastRecord_), std::end(lastRecord_), std::uint8_t(0));
  if (rows_.empty()) return;
  const std::int64_t offset = PacketHeaderSize + std::int64_t(rows_.size() - 1) * PacketRecordSize;
  file.ReadExactly(offset, lastRecord_, sizeof lastRecord_);
}

TDataSetLoad TClientDataSet::Reload() {
  if (!active_) return Open();
  TRawFile file;
  // The stored CannotOpen also makes the next successful Reload read the whole file, through the
  // result_ test below.
  if (!file.Open(fileName_, TRawFile::ReadOnly)) return result_ = TDataSetLoad::CannotOpen;

  // Only a file that merely grew is read from where the last load stopped: the same
  // file, the same header, at least the records already loaded, the last of them
  // unchanged. Anything else is read whole.
  const int loaded = RecordCount();
  std::uint8_t header[PacketHeaderSize];
  std::uint8_t last[PacketRecordSize];
  const bool sameFile = file.FileIdentity() == identity_ && file.ReadExactly(0, header, sizeof header) &&
                        IsDatePressPacketHeader(header);
  if (!sameFile || result_ == TDataSetLoad::ShortHeader || result_ == TDataSetLoad::ForeignHeader ||
      result_ == TDataSetLoad::CannotOpen || PacketCount(header) < std::uint32_t(loaded)) {
    // Open moves to the first record, so the number is saved before it and restored after it,
    // clamped if the file is now shorter.
    const int keep = RecNo();
    Open();
    SetRecNo(keep);
    return result_;
  }
  const std::int64_t size = file.Size();
  const std::int64_t present = std::min<std::int64_t>(
      PacketCount(header), size < PacketHeaderSize ? 0 : (size - PacketHeaderSize) / PacketRecordSize);
  // With nothing loaded there is no last record to compare, and the offset for loaded - 1 would
  // fall before the first record.
  const bool prefixKept =
      present >= loaded &&
      (loaded == 0 || (file.ReadExactly(PacketHeaderSize + std::int64_t(loaded - 1) * PacketRecordSize, last,
                                        sizeof last) &&
                       std::equal(std::begin(last), std::end(last), std::begin(lastRecord_))));
  if (!prefixKept) {
    const int keep = RecNo();
    Open();
    SetRecNo(keep);
    return result_;
  }

  headerCount_ = PacketCount(header);
  std::int64_t wanted = present - loaded;
  const bool tooMany = present > MaxRecords;
  // Never negative, as earlier loads were capped at MaxRecords too.
  if (tooMany) wanted = MaxRecords - loaded;
  std::vector<TDataRow> added;
  const bool complete = ReadRows(file, loaded, int(wanted), added);

  if (!added.empty()) {
    const int keep = current_;
    if (AppendedRowsKeepOrder(added)) {
      // The model must be told the range before rows_ grows: with 100 rows loaded and 3 added, it
      // is 100 to 102.
      model_->BeginInsert(loaded, loaded + int(added.size()) - 1);
      rows_.insert(rows_.end(), added.begin(), added.end());
      // An empty byDate_ can stay empty, because the appended rows keep file order and current
      // order identical.
      if (!byDate_.empty())
        for (int i = loaded; i < RecordCount(); ++i) byDate_.push_back(i);
      model_->EndInsert();
    } else {
      // Merged records can land between existing rows, which a single insert range cannot
      // describe.
      model_->BeginReset();
      rows_.insert(rows_.end(), added.begin(), added.end());
      MergeByDate(loaded);
      model_->EndReset();
    }
    RememberLastRecord(file);
    // Keeps the row number, so after a merge a different record may be current. A data set that
    // was empty moves to its first record.
    ResetPosition(keep >= 0 ? keep : 0);
  }
  if (tooMany) result_ = TDataSetLoad::TooManyRecords;
  else result_ = complete && rows_.size() == headerCount_ ? TDataSetLoad::Loaded : TDataSetLoad::RecordsMissing;
  return result_;
}

// New records simply follow the old ones in the current order when the order is the
// file's, or when they are in Date order themselves and none is earlier than the
// latest record already held.
bool TClientDataSet::AppendedRowsKeepOrder(const std::vector<TDataRow> &added) const {
  if (order_ == TDataSetOrder::FileOrder) return true;
  // MSecsAt goes through the current order, so the last row has the latest stamp. The call to
  // front() needs added to be non-empty, which Reload checks.
  std::int64_t latest = rows_.empty() ? added.front().msecs : MSecsAt(RecordCount() - 1);
  for (const TDataRow &row : added) {
    if (row.msecs < latest) return false;
    latest = row.msecs;
  }
  return true;
}

// Merges the records from firstNew on into the Date order; equal stamps keep file order.
void TClientDataSet::MergeByDate(int firstNew) {
  // An empty index stands for file order, so it is written out as 0, 1, 2 and so on before new
  // entries join it.
  if (byDate_.empty()) {
    byDate_.resize(std::size_t(firstNew));
    std::iota(byDate_.begin(), byDate_.end(), 0);
  }
  const std::size_t oldSize = byDate_.size();
  byDate_.resize(rows_.size());
  std::iota(byDate_.begin() + std::ptrdiff_t(oldSize), byDate_.end(), firstNew);
  const auto byStamp = [this](int a, int b) { return EarlierStamp(rows_, a, b); };
  // Sorting just the new part and merging avoids a full sort. Old stamps 10, 20, 30 with new 25, 5
  // start as 0 1 2 3 4, become 0 1 2 4 3 here and 4 0 1 3 2 after the merge.
  std::stable_sort(byDate_.begin() + std::ptrdiff_t(oldSize), byDate_.end(), byStamp);
  std::inplace_merge(byDate_.begin(), byDate_.begin() + std::ptrdiff_t(oldSize), byDate_.end(), byStamp);
}

void TClientDataSet::BuildByDate() {
  byDate_.clear();
  if (order_ != TDataSetOrder::ByDate) return;
  const bool sorted = std::is_sorted(rows_.begin(), rows_.end(),
                                     [](const TDataRow &a, const TDataRow &b) { return a.msecs < b.msecs; });
  if (sorted) return; // the file order is the Date order
  byDate_.resize(rows_.size());
  std::iota(byDate_.begin(), byDate_.end(), 0);
  std::stable_sort(byDate_.begin(), byDate_.end(), [this](int a, int b) { return EarlierStamp(rows_, a, b); });
}

void TClientDataSet::Close() {
  model_->BeginReset();
  rows_.clear();
  // clear() alone keeps the capacity; this asks for the memory back.
  rows_.shrink_to_fit();
  byDate_.clear();
  byDate_.shrink_to_fit();
  headerCount_ = 0;
  identity_ = {};
  active_ = false;
  result_ = TDataSetLoad::Closed;
  ResetPosition(-1);
  model_->EndReset();
}

void TClientDataSet::ResetPosition(int current) {
  // The empty test must come first, since std::clamp is undefined when the upper bound is below
  // the lower one.
  current_ = rows_.empty() ? -1 : std::clamp(current, 0, RecordCount() - 1);
  bof_ = eof_ = rows_.empty();
  if (current_ == 0) bof_ = true;
}

void TClientDataSet::First() { ResetPosition(0); }

void TClientDataSet::Last() {
  ResetPosition(RecordCount() - 1);
  // Has to follow ResetPosition, which clears eof_ whenever there are rows.
  eof_ = true;
}

// Reaching the last record does not set eof_; one more call does. A loop that runs until Eof
// therefore visits the last record too.
void TClientDataSet::Next() {
  if (rows_.empty()) return;
  bof_ = false;
  if (current_ + 1 < RecordCount()) ++current_;
  else eof_ = true;
}

// Clears eof_ even if the record cannot move. Arriving at the first record leaves bof_ false until
// the next call, unlike First.
void TClientDataSet::Prior() {
  if (rows_.empty()) return;
  eof_ = false;
  if (current_ > 0) --current_;
  else bof_ = true;
}

void TClientDataSet::SetRecNo(int recNo) {
  if (rows_.empty()) return;
  // A number of 0 or below ends up on the first record, one past the end on the last.
  ResetPosition(recNo - 1);
}

/*
 * Checks the text and XML exports of a data set against the exact bytes and rows they must give.
 * The fixture builds a data file in a temporary directory and opens it as a data set; a test then
 * exports it and reads the target back, XML through a small packet reader that shares no code with
 * the exporter. Two process-wide settings, the default locale and the message box handler, are
 * changed before a test and reset after it. Tests of failing targets expect a false result, one
 * recorded error box and a target left unchanged.
 */
#include "platform/core/Cp1251.h"
#include "platform/core/DataSet.h"
#include "platform/core/MessageBox.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ShownBox.h"
#include "tests/support/TempDir.h"
#include "tests/viewer/DataFileBytes.h"
#include "viewer/core/DataExport.h"
#include "viewer/core/DataFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <limits>

using namespace viewer;

namespace {
// Runs under the Russian locale, whose decimal comma tells text output, which follows the locale,
// from XML output, which keeps the point.
class DataExport : public ::testing::Test {
protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    RecordShownBoxes(boxes);
  }
  void TearDown() override {
    // The handler goes before the fixture does, because the boxes are recorded into a member that
    // dies with it.
    SetMessageBoxHandler({});
    QLocale::setDefault(saved);
  }

  // A data set over a file of the given records, in the given order.
  void Load(const std::vector<std::pair<double, double>> &records, TDataSetOrder order = TDataSetOrder::FileOrder) {
    // ASSERT_ macros return from the enclosing function without a value, so Load has to stay void.
    const QString path = dir.file("data.dat");
    ASSERT_TRUE(CreateEmptyDataFile(path));
    for (const auto &[stamp, press] : records) ASSERT_TRUE(AppendDataRecord(path, stamp, press));
    data.SetFileName(path);
    data.SetOrder(order);
    ASSERT_EQ(data.Open(), TDataSetLoad::Loaded);
  }

  // A default-constructed QLocale takes the current default. As a member it is built before SetUp
  // runs, so it holds the locale from before the change.
  const QLocale saved;
  std::vector<ShownBox> boxes;
  TempDir dir;
  TClientDataSet data;
};

// The rows of an XML data packet, read from the packet form alone.
struct PacketRow {
  QString date;
  double press;
  bool hasPress; // a ROW without Press holds a field without a value
};
// A default Packet is not well formed, so returning an empty one reports a failed read.
struct Packet {
  QStringList fields;     // attrname:fieldtype
  std::vector<PacketRow> rows;
  bool wellFormed = false;
};

// Keeps the names of the open elements as a stack and matches them joined by slashes, so a FIELD
// or ROW counts only at its exact place in the tree. Returns an empty Packet as soon as a Press
// value is not a plain decimal number.
Packet ReadDataPacket(const QByteArray &xml) {
  Packet packet;
  QXmlStreamReader reader(xml);
  QStringList path;
  bool sawRowData = false;
  bool declaration = false;
  while (!reader.atEnd()) {
    reader.readNext();
    // Both the version and standalone="yes" are required; the result is held until the end, where
    // it decides wellFormed.
    if (reader.isStartDocument())
      declaration = reader.documentVersion() == QLatin1String("1.0") && reader.isStandaloneDocument();
    if (reader.isStartElement()) {
      path << reader.name().toString();
      const QString at = path.join('/');
      if (at == "DATAPACKET/METADATA/FIELDS/FIELD")
        packet.fields << reader.attributes().value("attrname").toString() + ":" +
                             reader.attributes().value("fieldtype").toString();
      if (at == "DATAPACKET/ROWDATA") sawRowData = true;
      if (at == "DATAPACKET/ROWDATA/ROW") {
        // An r8 value is a decimal number: "nan" or "inf" is none.
        static const QRegularExpression r8(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
        const bool hasPress = reader.attributes().hasAttribute("Press");
        const QString press = reader.attributes().value("Press").toString();
        if (hasPress && !r8.match(press).hasMatch()) return {};
        packet.rows.push_back({reader.attributes().value("Date").toString(), press.toDouble(), hasPress});
      }
    } else if (reader.isEndElement()) {
      path.removeLast();
    }
  }
  // ROWDATA must be present even when it holds no ROW, so an empty data set still has to write it.
  packet.wellFormed = !reader.hasError() && sawRowData && declaration;
  return packet;
}
} // namespace

TEST_F(DataExport, TextLinesFollowTheLocale) {
  const double hardwareError = HardwareErrorDate;
  // The second record is dated 2002, before its neighbours, and must still come out second because
  // Load defaults to file order. Its load 0x0200 is written as the plain number 512. One third
  // shows the limit of 15 significant digits.
  Load({{PacketTimeStamp(2004, 3, 5, 14, 22, 1, 0), 12.5},
        {hardwareError, double(0x0200)},
        {PacketTimeStamp(2004, 3, 5, 14, 22, 2, 0), 0.0},
        {PacketTimeStamp(2004, 3, 5, 14, 22, 3, 0), -0.1},
        {PacketTimeStamp(2004, 3, 5, 14, 22, 4, 0), 1.0 / 3}});
  const QString path = dir.file("out.txt");
  ASSERT_TRUE(ExportDataSetToText(data, path));
  EXPECT_EQ(ReadFileBytes(path), QByteArray("05.03.2004 14:22:01\t12,5\r\n"
                                            "01.01.2002 23:36:53\t512\r\n"
                                            "05.03.2004 14:22:02\t0\r\n"
                                            "05.03.2004 14:22:03\t-0,1\r\n"
                                            "05.03.2004 14:22:04\t0,333333333333333\r\n"));
  EXPECT_TRUE(boxes.empty());

  // Only the default locale changes here, not the data set, so the same first row turning from
  // 12,5 to 12.5 shows that the locale is looked up at export time.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_TRUE(ExportDataSetToText(data, path));
  EXPECT_TRUE(ReadFileBytes(path).startsWith("05.03.2004 14:22:01\t12.5\r\n"));
}

TEST_F(DataExport, TextFollowsTheCurrentOrderAndLeavesTheCursor) {
  const double t = PacketTimeStamp(2010, 1, 2, 3, 4, 5, 0);
  // Stamps count milliseconds, so t + 2000 is two seconds after t. The records are stored latest
  // first and must be exported as 2002, t, t + 2000.
  Load({{t + 2000, 2}, {t, 1}, {HardwareErrorDate, 1}}, TDataSetOrder::ByDate);
  // The middle one of three rows: an export that left the cursor on the first or last row would be
  // noticed.
  data.SetRecNo(2);
  ASSERT_TRUE(ExportDataSetToText(data, dir.file("out.txt")));
  EXPECT_EQ(ReadFileBytes(dir.file("out.txt")),
            QByteArray("01.01.2002 23:36:53\t1\r\n02.01.2010 03:04:05\t1\r\n02.01.2010 03:04:07\t2\r\n"));
  EXPECT_EQ(data.RecNo(), 2);
}

TEST_F(DataExport, EmptyDataSetGivesAnEmptyFile) {
  Load({});
  const QString path = dir.file("out.txt");
  // The older contents must be gone afterwards; an export that skipped writing because there are
  // no rows would leave them in place.
  ASSERT_TRUE(WriteFileBytes(path, "older export"));
  ASSERT_TRUE(ExportDataSetToText(data, path));
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(ReadFileBytes(path), QByteArray());
}

TEST_F(DataExport, XmlPacketReadsBackExactly) {
  // The second stamp has 789 milliseconds, which the XML date keeps as its last three digits,
  // although the text format stops at seconds.
  const std::vector<std::pair<double, double>> records = {
      {PacketTimeStamp(2004, 3, 5, 14, 22, 1, 0), 12.5},
      {PacketTimeStamp(2007, 5, 15, 12, 34, 56, 789), 0.1},
      {HardwareErrorDate, 513.0},
  };
  Load(records);
  const QString path = dir.file("out.xml");
  ASSERT_TRUE(ExportDataSetToXml(data, path));
  const QByteArray xml = ReadFileBytes(path);
  EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>"));

  const Packet packet = ReadDataPacket(xml);
  ASSERT_TRUE(packet.wellFormed) << xml.constData();
  EXPECT_EQ(packet.fields, (QStringList{"Date:dateTime", "Press:r8"}));
  ASSERT_EQ(packet.rows.size(), 3u);
  EXPECT_EQ(packet.rows[0].date, "20040305T14:22:01000");
  EXPECT_EQ(packet.rows[1].date, "20070515T12:34:56789");
  EXPECT_EQ(packet.rows[2].date, "20020101T23:36:53000");
  // Compared for exact equality: 0.1 has no exact binary form, so enough digits must be written
  // for the parsed text to give the same double again.
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(packet.rows[i].press, records[i].second) << i;
  EXPECT_TRUE(xml.contains("Press=\"12.5\"")) << "a decimal point whatever the locale";
}

// A damaged file can hold loads that are no numbers; no reader takes "nan" or "inf".
TEST_F(DataExport, LoadsThatAreNoNumbersAreWrittenWithoutAValue) {
  const double t = PacketTimeStamp(2004, 3, 5, 14, 22, 1, 0);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The hardware error record also carries a NaN, so the rule is tried on that row as well as on
  // ordinary ones.
  Load({{t, 12.5}, {t + 1000, nan}, {t + 2000, inf}, {t + 3000, -inf}, {HardwareErrorDate, nan}, {t + 4000, 1.0}});

  ASSERT_TRUE(ExportDataSetToText(data, dir.file("out.txt")));
  EXPECT_EQ(ReadFileBytes(dir.file("out.txt")), QByteArray("05.03.2004 14:22:01\t12,5\r\n"
                                                           "05.03.2004 14:22:02\t\r\n"
                                                           "05.03.2004 14:22:03\t\r\n"
                                                           "05.03.2004 14:22:04\t\r\n"
                                                           "01.01.2002 23:36:53\t\r\n"
                                                           "05.03.2004 14:22:05\t1\r\n"));

  // ReadDataPacket rejects a Press of "nan" or "inf", so a well-formed packet already shows that
  // the attribute was left out and not filled with such text.
  ASSERT_TRUE(ExportDataSetToXml(data, dir.file("out.xml")));
  const QByteArray xml = ReadFileBytes(dir.file("out.xml"));
  const Packet packet = ReadDataPacket(xml);
  ASSERT_TRUE(packet.wellFormed) << xml.constData();
  std::vector<bool> valued;
  for (const PacketRow &row : packet.rows) valued.push_back(row.hasPress);
  EXPECT_EQ(valued, (std::vector<bool>{true, false, false, false, false, true}));
  EXPECT_EQ(packet.rows[1].date, "20040305T14:22:02000");
  EXPECT_EQ(packet.rows[5].press, 1.0);
}

TEST_F(DataExport, XmlOfAnEmptyDataSetHasItsFieldsAndNoRows) {
  Load({});
  ASSERT_TRUE(ExportDataSetToXml(data, dir.file("out.xml")));
  // With no rows, the two field definitions and an empty ROWDATA element are what the reader can
  // still find.
  const Packet packet = ReadDataPacket(ReadFileBytes(dir.file("out.xml")));
  EXPECT_TRUE(packet.wellFormed);
  EXPECT_EQ(packet.fields.size(), 2);
  EXPECT_TRUE(packet.rows.empty());
}

TEST_F(DataExport, TargetThatCannotBeWrittenWholeIsReportedAndLeftAsItWas) {
  std::vector<std::pair<double, double>> records;
  // The seconds repeat after 60 records, which does no harm in file order. A text line takes 26 or
  // 27 bytes, so 100 of them come to 2612 bytes, well over the limit set below.
  for (int i = 0; i < 100; ++i) records.push_back({PacketTimeStamp(2004, 3, 5, 14, 22, i % 60, 0), 12.5 + i});
  Load(records);
  const QString target = dir.file("out.txt");
  for (const bool xml : {false, true}) {
    ASSERT_TRUE(WriteFileBytes(target, "earlier"));
    // Boxes are cleared for each format, so the count of one below belongs to this attempt alone.
    boxes.clear();
    bool written = true;
    {
      // The inner block confines the limit to the export; the checks after it run without one.
      FileSizeLimit limit(1024); // the export needs a few kilobytes, which wait in a buffer
      written = xml ? ExportDataSetToXml(data, target) : ExportDataSetToText(data, target);
    }
    EXPECT_FALSE(written) << xml;
    EXPECT_EQ(ReadFileBytes(target), "earlier") << xml;
    ASSERT_EQ(boxes.size(), 1u) << xml;
    EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);
  }
  // The two files are data.dat and out.txt, which both formats share as target. Hidden files are
  // counted too, so a leftover with a dotted name would show.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file is left behind";
}

TEST_F(DataExport, UnwritableTargetIsReportedAndLeftAlone) {
  Load({{PacketTimeStamp(2004, 3, 5, 14, 22, 1, 0), 12.5}});
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  // One target lies in a folder that does not exist, the other is itself an existing folder.
  const QString targets[] = {dir.file("no/such/folder/out.txt"), dir.file("folder")};
  for (const QString &target : targets) {
    for (const bool xml : {false, true}) {
      boxes.clear();
      const bool written = xml ? ExportDataSetToXml(data, target) : ExportDataSetToText(data, target);
      EXPECT_FALSE(written) << target.toStdString();
      ASSERT_EQ(boxes.size(), 1u) << target.toStdString();
      EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);
      // The message has to name the target: "out.txt" for the first, "folder" for the second.
      EXPECT_TRUE(boxes[0].text.contains(QFileInfo(target).fileName()));
    }
  }
  EXPECT_FALSE(QFile::exists(targets[0]));
  EXPECT_TRUE(QFileInfo(targets[1]).isDir());
  // The one file is data.dat; QDir::Files leaves the folder out of the count.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left behind";
}
